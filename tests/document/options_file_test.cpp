// The options file: its byte layout, the round trip of every stored field, where the colours, units
// and bars come from, what reading normalises, and that a damaged file is refused whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "document/options_file.h"
#include "engine/model/documento.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

// Checks how program options become bytes and come back. encodeOptionsFile builds the bytes from a
// ProgramOptions and, if asked, a document; decodeOptionsFile reads them into another
// ProgramOptions. writeOptionsFile and readOptionsFile do the same between the global
// programOptions and the file at its optionsFilePath. Small helpers read and patch single fields
// in the bytes without going through the code under test, at offsets that hold only for the
// default file with a two-byte language name.
class OptionsFile : public SettingsTest {};

// Every stored field away from its default, each with a value of its own.
ProgramOptions unusualOptions() {
    // A field whose value equals its default would pass a round trip even if it were never stored,
    // so a newly stored field needs an unusual value here too.
    ProgramOptions o;
    o.languageName = "Español";
    o.savedLeft = -20;
    o.savedTop = 31;
    o.savedHeight = 702;
    o.savedWidth = 1003;
    o.savedWindowState = 0;
    o.defaultBackgroundColour = 0xFFFFFF;
    o.defaultHiddenColour = 0x123456;
    o.defaultSelectionColour = 0x654321;
    o.smoothDrawingDefault = 1;
    o.planeSize = 4321.5;
    o.buttonBarVisible = 0;
    o.editBarVisible = 1;
    o.statusBarVisible = 0;
    o.fullScreen = 1;
    o.showHidden = 1;
    // The pattern of flags differs from font to font, so two fonts or two flags exchanged on the
    // way would show.
    o.textFont = tFont{"Liberation Serif", 0x010203, 14, 1, 0, 1, 0};
    o.namesFont = tFont{"DejaVu Sans", 0x040506, 9, 0, 1, 0, 1};
    o.numbersFont = tFont{"Courier", 0x070809, 16, 1, 1, 0, 0};
    o.hintFont = tFont{"Ñandú", 0x0A0B0C, 8, 0, 0, 1, 1};
    o.listFont = tFont{"", 0x0D0E0F, 20, 0, 0, 0, 1};
    o.listColour = 0x202020;
    o.angleMarkFactor = 0.25;
    o.pickTolerance = 12;
    o.labelDistance = 70;
    o.hintInElementColour = 0;
    o.largeButtons = 0;
    o.defaultLengthUnit = UnitKm;
    o.defaultAngleUnit = UnitGrads;
    o.defaultPixelsPerUnit = 999;
    o.defaultCoordinateSystem = CoordinatesPolar;
    o.defaultDecimals = 7;
    o.defaultLocusPoints = 4000;
    o.hideMacroIntermediates = 0;
    o.replayFromFirstStep = 0;
    for (std::int32_t c = 0; c < ElementClassCount; ++c) {
        // Each class gets a colour of its own, while the styles run through 1 to 4: class 13 has
        // colour 0x10D and style 1 + 13 % 4 = 2.
        o.classColour[c] = 0x100 + c;
        o.classStyle[c] = 1 + c % 4;
    }
    return o;
}

// Reads four bytes with the lowest first, whatever the byte order of the machine: F4 01 00 00
// gives 500. The sum is kept unsigned so that shifting into the top bit is well defined, and at()
// throws if the field runs past the end.
std::int32_t i32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t u = 0;
    for (int k = 3; k >= 0; --k) u = u << 8 | b.at(at + static_cast<std::size_t>(k));
    return static_cast<std::int32_t>(u);
}

// Gathers the eight bytes as an integer in the same order, then copies its bits into a double, so
// that NaN and infinity come through unchanged.
double f64At(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint64_t u = 0;
    for (int k = 7; k >= 0; --k) u = u << 8 | b.at(at + static_cast<std::size_t>(k));
    double d;
    std::memcpy(&d, &u, 8);
    return d;
}

// The reverse of i32At. It overwrites four existing bytes and never changes the size, so all later
// offsets stay valid; -1 becomes four bytes FF.
void putI32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int k = 0; k < 4; ++k) b.at(at + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(u >> (8 * k));
}

// Patches the exact bit pattern, which lets the damage cases plant a NaN or an infinity.
void putF64(std::vector<std::uint8_t>& b, std::size_t at, double v) {
    std::uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int k = 0; k < 8; ++k) b.at(at + static_cast<std::size_t>(k)) = static_cast<std::uint8_t>(u >> (8 * k));
}

// Offsets of the fields in a file of the default options with the language "es" (n = 2; fonts
// "Arial", "Arial", "Arial", "System", "Arial").
namespace at {
// Each offset is the one before it plus the size of what lies between: the name starts at 12 and
// has 2 bytes, so the window is at 14, and its five integers end at 34.
constexpr std::size_t magic = 0, version = 4, nameLength = 8, name = 12, window = 14;
// A font takes 28 bytes plus its name: the name's length, colour, size and four flags of 4 bytes
// each. Four times "Arial" and one "System" make 4 * 33 + 34 = 166, which leads from 78 to
// listColour at 244.
constexpr std::size_t colours = 34, smooth = 46, planeSize = 50, bars = 58, firstFont = 78;
constexpr std::size_t listColour = 244, angleMark = 248, pickTolerance = 256, units = 272;
// Eleven classes of 4 bytes make 44, so the styles start at 304 + 44 = 348 and the file ends at
// 392. A longer language or font name moves everything behind it.
constexpr std::size_t decimals = 288, locusPoints = 292, classColours = 304, classStyles = 348;
constexpr std::size_t end = 392;
}  // namespace at

// The only bytes for which all the offsets above hold: default options, a two-letter name and no
// document.
std::vector<std::uint8_t> defaultFileWithSpanish() {
    ProgramOptions o;
    o.languageName = "es";
    return encodeOptionsFile(o, true, nullptr);
}

}  // namespace

TEST_F(OptionsFile, DefaultLayoutByteByByte) {
    const std::vector<std::uint8_t> b = defaultFileWithSpanish();
    // Comes first because every offset below depends on it; a wrong size means that some field has
    // moved.
    ASSERT_EQ(b.size(), at::end);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "ZEMA");
    EXPECT_EQ(i32At(b, at::version), 500);
    EXPECT_EQ(i32At(b, at::nameLength), 2);
    EXPECT_EQ(std::string(b.begin() + at::name, b.begin() + at::name + 2), "es");
    const std::int32_t window[] = {10, 10, 440, 610, 2};  // left, top, height, width, state
    for (int i = 0; i < 5; ++i) EXPECT_EQ(i32At(b, at::window + 4 * i), window[i]) << i;
    EXPECT_EQ(i32At(b, at::colours), 0x000000);
    EXPECT_EQ(i32At(b, at::colours + 4), 0x00BEBE);
    EXPECT_EQ(i32At(b, at::colours + 8), 0xFFAAAA);
    EXPECT_EQ(f64At(b, at::planeSize), 3000.0);
    EXPECT_EQ(i32At(b, at::firstFont), 5);
    EXPECT_EQ(std::string(b.begin() + at::firstFont + 4, b.begin() + at::firstFont + 9), "Arial");
    // The font's colour follows its name: 4 bytes of length and 5 of "Arial" put it at +9, and the
    // size at +13.
    EXPECT_EQ(i32At(b, at::firstFont + 9), 0xC0C0C0);
    EXPECT_EQ(i32At(b, at::firstFont + 13), 11);
    // An exact comparison is right here, since the double is stored bit by bit and never turned
    // into text.
    EXPECT_EQ(f64At(b, at::angleMark), 0.13);
    EXPECT_EQ(i32At(b, at::pickTolerance), 8);
    // Length unit, angle unit, pixels per unit and coordinate system, in that order.
    const std::int32_t units[] = {1, 0, 40, 0};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i32At(b, at::units + 4 * i), units[i]) << i;
    EXPECT_EQ(i32At(b, at::decimals), 2);
    EXPECT_EQ(i32At(b, at::locusPoints), 80);
    // Classes 0, 1, 2, 3, 5, 6, 4, 7, 8, 13, 24.
    const std::int32_t colours[] = {0x0000FF, 0x808080, 0x808080, 0xFF0000, 0xFF0000, 0x808080,
                                    0xFF0000, 0x808080, 0xC08000, 0x808080, 0xC08000};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(i32At(b, at::classColours + 4 * i), colours[i]) << i;
        EXPECT_EQ(i32At(b, at::classStyles + 4 * i), 1) << i;
    }
}

TEST_F(OptionsFile, ClassesAreStoredInTheirFileOrder) {
    const ProgramOptions o = unusualOptions();
    const std::vector<std::uint8_t> b = encodeOptionsFile(o, true, nullptr);
    // Counted from the end, because the longer names in these options make the fixed offsets
    // useless: eleven colours and eleven styles of 4 bytes are the last 88 bytes.
    const std::size_t colours = b.size() - 88;
    // Class 4 comes after 5 and 6. Position 4 therefore holds class 5, with colour 0x105 and style
    // 1 + 5 % 4 = 2. Changing this order would give the colours of existing files to the wrong
    // classes.
    const std::int32_t order[] = {0, 1, 2, 3, 5, 6, 4, 7, 8, 13, 24};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(i32At(b, colours + 4 * i), 0x100 + order[i]) << i;
        EXPECT_EQ(i32At(b, colours + 44 + 4 * i), 1 + order[i] % 4) << i;
    }
}

TEST_F(OptionsFile, RoundTripKeepsEveryStoredField) {
    const ProgramOptions written = unusualOptions();
    ProgramOptions read;
    read.programFolder = written.programFolder;
    ASSERT_TRUE(decodeOptionsFile(encodeOptionsFile(written, true, nullptr), read));
    // What the file does not hold: the viewer flags, viewer mode, the classes without defaults,
    // and vectors, which follow segments.
    ProgramOptions expected = written;
    expected.viewerSavedButtonBar = read.viewerSavedButtonBar;
    expected.viewerSavedEditBar = read.viewerSavedEditBar;
    expected.viewerSavedStatusBar = read.viewerSavedStatusBar;
    expected.viewerMode = read.viewerMode;
    for (std::int32_t c = 0; c < ElementClassCount; ++c) {
        bool stored = false;
        for (std::int32_t s : StoredClasses) stored = stored || s == c;
        if (!stored) {
            expected.classColour[c] = read.classColour[c];
            expected.classStyle[c] = read.classStyle[c];
        }
    }
    expectSameOptions(read, expected);
    // The loop above copied the vector's values from the result, so the comparison cannot judge
    // them. They are checked here against the segment's, from which reading fills them.
    EXPECT_EQ(read.classColour[ClassVector], written.classColour[ClassSegmento]);
    EXPECT_EQ(read.classStyle[ClassVector], written.classStyle[ClassSegmento]);
}

TEST_F(OptionsFile, ColoursUnitsAndBarsComeFromTheirSources) {
    ProgramOptions o;
    o.languageName = "es";  // the offsets in `at` are for a two-byte name
    // Viewer mode stays on for all three encodings below. The visible bars are 0 and the saved
    // ones 1, so the stored value tells which set was used.
    o.viewerMode = 1;
    o.buttonBarVisible = o.editBarVisible = o.statusBarVisible = 0;
    o.viewerSavedButtonBar = o.viewerSavedEditBar = o.viewerSavedStatusBar = 1;
    Documento_zema doc;
    doc.backgroundColour = 0xFFFFFF;
    doc.hiddenColour = 0x111111;
    doc.selectionColour = 0x222222;
    doc.lengthUnit = UnitMm;
    doc.angleUnit = UnitDegrees;
    doc.pixelsPerUnit = 17;
    doc.coordinateSystem = CoordinatesPolar;
    doc.smoothDrawing = 1;

    // With false and a document, colours and units come from the document, and in viewer mode the
    // bars come from the saved set.
    const std::vector<std::uint8_t> fromDocument = encodeOptionsFile(o, false, &doc);
    EXPECT_EQ(i32At(fromDocument, at::colours), 0xFFFFFF);
    EXPECT_EQ(i32At(fromDocument, at::colours + 4), 0x111111);
    EXPECT_EQ(i32At(fromDocument, at::colours + 8), 0x222222);
    EXPECT_EQ(i32At(fromDocument, at::smooth), 0) << "smooth drawing always from the default";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i32At(fromDocument, at::bars + 4 * i), 1) << "viewer-saved bar " << i;
    const std::int32_t docUnits[] = {UnitMm, UnitDegrees, 17, CoordinatesPolar};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(i32At(fromDocument, at::units + 4 * i), docUnits[i]) << i;

    // With true the defaults win although the same document is passed, and the visible bars are
    // stored although viewer mode is still on.
    const std::vector<std::uint8_t> fromDefaults = encodeOptionsFile(o, true, &doc);
    EXPECT_EQ(i32At(fromDefaults, at::colours), 0x000000);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(i32At(fromDefaults, at::bars + 4 * i), 0) << "visible bar " << i;
    // Pixels per unit: the default 40, not the document's 17.
    EXPECT_EQ(i32At(fromDefaults, at::units + 8), 40);

    // Asking for the document's values without a document falls back to the defaults.
    const std::vector<std::uint8_t> noDocument = encodeOptionsFile(o, false, nullptr);
    EXPECT_EQ(i32At(noDocument, at::colours), 0x000000);
}

TEST_F(OptionsFile, ReadingCutsFontNamesAndReadsFlagsAsSetOnlyWhenOne) {
    ProgramOptions o;
    o.languageName = "es";
    o.textFont.fontName = std::string(40, 'F');
    std::vector<std::uint8_t> b = encodeOptionsFile(o, true, nullptr);
    // The first font's flags follow its 40-byte name, colour and size.
    const std::size_t flags = at::firstFont + 4 + 40 + 8;
    putI32(b, flags, 2);       // bold: 2 is not "set"
    putI32(b, flags + 4, 1);   // italic
    putI32(b, flags + 8, -1);  // underline
    putI32(b, flags + 12, 1);  // strike-out
    ProgramOptions read;
    ASSERT_TRUE(decodeOptionsFile(b, read));
    EXPECT_EQ(read.textFont.fontName, std::string(31, 'F'));
    // Only the value 1 counts as set, so both 2 and -1 read as 0.
    EXPECT_EQ(read.textFont.bold, 0);
    EXPECT_EQ(read.textFont.italic, 1);
    EXPECT_EQ(read.textFont.underline, 0);
    EXPECT_EQ(read.textFont.strikeOut, 1);
}

TEST_F(OptionsFile, TheLanguageNameIsStoredInTheCodePage) {
    ProgramOptions o;
    o.languageName = "Español";
    const std::vector<std::uint8_t> b = encodeOptionsFile(o, true, nullptr);
    // Seven bytes for seven characters; in UTF-8 the "ñ" would take two and make it eight.
    EXPECT_EQ(i32At(b, at::nameLength), 7);
    EXPECT_EQ(b.at(at::name + 4), 0xF1);  // ñ in Windows-1252
    ProgramOptions read;
    ASSERT_TRUE(decodeOptionsFile(b, read));
    EXPECT_EQ(read.languageName, "Español");
}

TEST_F(OptionsFile, BytesAfterTheLastFieldAreIgnored) {
    std::vector<std::uint8_t> b = defaultFileWithSpanish();
    // The reader stops after the last field it knows and does not ask for an exact size.
    b.insert(b.end(), {1, 2, 3});
    ProgramOptions read;
    EXPECT_TRUE(decodeOptionsFile(b, read));
}

TEST_F(OptionsFile, DamagedFilesAreRefusedWithNothingInstalled) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as none of the lambdas captures anything.
        void (*damage)(std::vector<std::uint8_t>&);
    };
    // The case with name length 41 also appends 39 bytes, the 41 announced minus the 2 present, so
    // that the file is not refused merely for running out of data.
    const Case cases[] = {
        {"wrong magic",            [](auto& b) { b[3] = 'B'; }},
        {"version 400",            [](auto& b) { putI32(b, at::version, 400); }},
        {"version 501",            [](auto& b) { putI32(b, at::version, 501); }},
        {"name length 41",         [](auto& b) { putI32(b, at::nameLength, 41); b.resize(b.size() + 39, 'x'); }},
        {"name length -1",         [](auto& b) { putI32(b, at::nameLength, -1); }},
        {"font name length 5000",  [](auto& b) { putI32(b, at::firstFont, 5000); }},
        {"font name length -5",    [](auto& b) { putI32(b, at::firstFont, -5); }},
        {"window state 3",         [](auto& b) { putI32(b, at::window + 16, 3); }},
        {"plane size NaN",         [](auto& b) { putF64(b, at::planeSize, std::nan("")); }},
        {"plane size 0",           [](auto& b) { putF64(b, at::planeSize, 0.0); }},
        {"plane size infinite",    [](auto& b) { putF64(b, at::planeSize, HUGE_VAL); }},
        {"angle mark factor NaN",  [](auto& b) { putF64(b, at::angleMark, std::nan("")); }},
        {"font size 0",            [](auto& b) { putI32(b, at::firstFont + 13, 0); }},
        {"pick tolerance -1",      [](auto& b) { putI32(b, at::pickTolerance, -1); }},
        {"length unit 4",          [](auto& b) { putI32(b, at::units, 4); }},
        {"angle unit -1",          [](auto& b) { putI32(b, at::units + 4, -1); }},
        {"pixels per unit 0",      [](auto& b) { putI32(b, at::units + 8, 0); }},
        {"coordinate system 2",    [](auto& b) { putI32(b, at::units + 12, 2); }},
        {"decimals 9",             [](auto& b) { putI32(b, at::decimals, 9); }},
        {"locus points 0",         [](auto& b) { putI32(b, at::locusPoints, 0); }},
        {"locus points 10 million",[](auto& b) { putI32(b, at::locusPoints, 10000000); }},
    };
    // Differs from the defaults and from the file in nearly every field, so a value installed
    // before the refusal would show.
    const ProgramOptions before = unusualOptions();
    for (const Case& c : cases) {
        std::vector<std::uint8_t> b = defaultFileWithSpanish();
        c.damage(b);
        ProgramOptions o = before;
        EXPECT_FALSE(decodeOptionsFile(b, o)) << c.name;
        // Matters most for damage near the end: the locus points stand at 292, so all the sound
        // fields before them have been passed when the bad one turns up.
        expectSameOptions(o, before);
    }
}

TEST_F(OptionsFile, ATruncatedFileIsRefusedAtEveryLength) {
    ScratchFolder folder;
    programOptions = unusualOptions();
    programOptions.optionsFilePath = folder.file("zema.ini");
    // Taken after the path is set, so that the path too compares equal.
    const ProgramOptions before = programOptions;
    const std::vector<std::uint8_t> whole = defaultFileWithSpanish();
    // Runs from the empty file to 391 bytes, one short of the whole, so every field is cut off at
    // each of its bytes.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        const std::vector<std::uint8_t> prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        writeBytes(programOptions.optionsFilePath, prefix);
        ASSERT_EQ(readOptionsFile(), 0) << length;
        expectSameOptions(programOptions, before);
    }
    // The same bytes in full are accepted, so the refusals above came from the length alone. The
    // tolerance changes from 12 to the file's 8.
    writeBytes(programOptions.optionsFilePath, whole);
    EXPECT_EQ(readOptionsFile(), 1);
    EXPECT_EQ(programOptions.languageName, "es");
    EXPECT_EQ(programOptions.pickTolerance, 8);
}

TEST_F(OptionsFile, ValidityLooksAtTheMagicAndTheVersion) {
    ScratchFolder folder;
    const std::vector<std::uint8_t> good = defaultFileWithSpanish();
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        int valid;
    };
    // Being valid asks for less than being readable: the first 8 bytes are enough here, while
    // readOptionsFile refuses the same prefix. A caller still has to check the result of reading.
    std::vector<Case> cases = {
        {"whole file", good, 1},
        {"only magic and version", std::vector<std::uint8_t>(good.begin(), good.begin() + 8), 1},
        {"seven bytes", std::vector<std::uint8_t>(good.begin(), good.begin() + 7), 0},
        {"empty", {}, 0},
        {"lower-case magic", good, 0},
        {"version 400", good, 0},
    };
    // Entries 4 and 5 are damaged by position, so a case added before them means changing these
    // indexes.
    cases[4].bytes[0] = 'z';
    putI32(cases[5].bytes, at::version, 400);
    for (const Case& c : cases) {
        writeBytes(folder.file("zema.ini"), c.bytes);
        EXPECT_EQ(isOptionsFileValid(folder.file("zema.ini")), c.valid) << c.name;
    }
    EXPECT_EQ(isOptionsFileValid(folder.file("missing.ini")), 0);
    EXPECT_EQ(isOptionsFileValid(folder.path.string()), 0) << "a folder";
}

TEST_F(OptionsFile, WritingStoresTheWindowAndReadsBackEqual) {
    ScratchFolder folder;
    programOptions = unusualOptions();
    programOptions.optionsFilePath = folder.file("zema.ini");
    // The order is left, top, height, width, with the height before the width, as the checks on
    // the saved fields show.
    const WindowBounds window{100, 50, 600, 800};
    // The bounds go into programOptions as well as into the file, so the running program and the
    // next start agree.
    ASSERT_EQ(writeOptionsFile(1, &window), 1);
    EXPECT_EQ(programOptions.savedLeft, 100);
    EXPECT_EQ(programOptions.savedHeight, 600);
    EXPECT_EQ(programOptions.savedWidth, 800);
    const ProgramOptions written = programOptions;

    // Back to the defaults with only the path kept, so that the values checked below can come from
    // nowhere but the file.
    programOptions = ProgramOptions{};
    programOptions.optionsFilePath = written.optionsFilePath;
    ASSERT_EQ(isOptionsFileValid(programOptions.optionsFilePath), 1);
    ASSERT_EQ(readOptionsFile(), 1);
    EXPECT_EQ(programOptions.savedTop, 50);
    EXPECT_EQ(programOptions.savedWidth, 800);
    EXPECT_EQ(programOptions.languageName, written.languageName);
    EXPECT_EQ(programOptions.hintFont.fontName, "Ñandú");
    // The default is 80, so 4000 must have been read.
    EXPECT_EQ(programOptions.defaultLocusPoints, 4000);
    // Nothing but the file is left in the folder: the temporary file was renamed into place.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path)) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(OptionsFile, AFileThatCannotBeWrittenIsReportedAndNothingIsReplaced) {
    ScratchFolder folder;
    // The folder is missing, and writing does not create it: the call returns 0 and nothing
    // appears at the path.
    programOptions.optionsFilePath = folder.file("missing/zema.ini");
    EXPECT_EQ(writeOptionsFile(1), 0);
    EXPECT_FALSE(std::filesystem::exists(programOptions.optionsFilePath));

    // A folder where the file should be is never replaced.
    std::filesystem::create_directory(folder.path / "zema.ini");
    programOptions.optionsFilePath = folder.file("zema.ini");
    EXPECT_EQ(writeOptionsFile(1), 0);
    EXPECT_TRUE(std::filesystem::is_directory(programOptions.optionsFilePath));

    // Without a path there is nowhere to write, which is reported as 0 like the other failures.
    programOptions.optionsFilePath.clear();
    EXPECT_EQ(writeOptionsFile(1), 0);
}
