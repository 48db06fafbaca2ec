// The options file's layout, its reader and writer, and the checks a file passes before its values
// replace the program's options. Bytes after the last field are ignored: files that carry some
// are still files of this version.
#include "document/options_file.h"

#include <cmath>
#include <utility>

#include "document/byte_stream.h"
#include "document/file_layout.h"
#include "document/language_file.h"
#include "engine/model/documento.h"
#include "engine/model/utf8_text.h"

namespace {

// Carries settings between ProgramOptions and a fixed sequence of binary fields, with a flat
// record in between. Writing fills the record from the options, and partly from the open document,
// and one transfer routine passes it to a writer. Reading runs the same routine with a reader,
// checks the finished record and only then installs it, so a refused file changes no option.
// Encoding and decoding take the options as a parameter, while the two functions that touch the
// disk work on the shared programOptions.
constexpr std::int32_t FontCount = 5;   // text, names, numbers, cursor messages, list

// The file's fields in file order.
struct OptionsRecord {
    // These two initial values are what a written file carries, since recordFromOptions never sets
    // them. When reading, they are overwritten by the file's own values before the check.
    std::int32_t magic = OptionsFileMagic;
    std::int32_t version = OptionsFileVersion;
    std::string languageName;
    WindowBounds window;
    std::int32_t windowState = 0;
    std::int32_t backgroundColour = 0;
    std::int32_t hiddenColour = 0;
    std::int32_t selectionColour = 0;
    std::int32_t smoothDrawing = 0;
    // The zero is outside the range isUsableRecord accepts, as are the zeros of pixelsPerUnit and
    // locusPoints, so a record left at its initial values is refused.
    double planeSize = 0.0;
    std::int32_t buttonBar = 0;
    std::int32_t editBar = 0;
    std::int32_t statusBar = 0;
    std::int32_t fullScreen = 0;
    std::int32_t showHidden = 0;
    tFont fonts[FontCount];
    std::int32_t listColour = 0;
    double angleMarkFactor = 0.0;
    std::int32_t pickTolerance = 0;
    std::int32_t labelDistance = 0;
    std::int32_t hintInElementColour = 0;
    std::int32_t largeButtons = 0;
    std::int32_t lengthUnit = 0;
    std::int32_t angleUnit = 0;
    std::int32_t pixelsPerUnit = 0;
    std::int32_t coordinateSystem = 0;
    std::int32_t decimals = 0;
    std::int32_t locusPoints = 0;
    std::int32_t hideMacroIntermediates = 0;
    std::int32_t replayFromFirstStep = 0;
    std::int32_t classColours[StoredClassCount] = {};
    std::int32_t classStyles[StoredClassCount] = {};
};

// One routine serves both directions, so reader and writer cannot disagree about order or width. R
// is deduced as a const record for writing and a mutable one for reading. The order of the calls
// is the file format: moving, adding or dropping one makes existing files decode into the wrong
// fields unless OptionsFileVersion changes too.
template <class Ar, class R>
void transferOptionsRecord(Ar& ar, R& r) {
    ar.i32(r.magic);
    ar.i32(r.version);
    ar.str(r.languageName);
    ar.i32(r.window.left);
    ar.i32(r.window.top);
    ar.i32(r.window.height);
    ar.i32(r.window.width);
    ar.i32(r.windowState);
    ar.i32(r.backgroundColour);
    ar.i32(r.hiddenColour);
    ar.i32(r.selectionColour);
    ar.i32(r.smoothDrawing);
    ar.f64(r.planeSize);
    ar.i32(r.buttonBar);
    ar.i32(r.editBar);
    ar.i32(r.statusBar);
    ar.i32(r.fullScreen);
    ar.i32(r.showHidden);
    for (auto& font : r.fonts) file_layout::transferFont(ar, font);
    ar.i32(r.listColour);
    ar.f64(r.angleMarkFactor);
    ar.i32(r.pickTolerance);
    ar.i32(r.labelDistance);
    ar.i32(r.hintInElementColour);
    ar.i32(r.largeButtons);
    ar.i32(r.lengthUnit);
    ar.i32(r.angleUnit);
    ar.i32(r.pixelsPerUnit);
    ar.i32(r.coordinateSystem);
    ar.i32(r.decimals);
    ar.i32(r.locusPoints);
    ar.i32(r.hideMacroIntermediates);
    ar.i32(r.replayFromFirstStep);
    for (auto& colour : r.classColours) ar.i32(colour);
    for (auto& style : r.classStyles) ar.i32(style);
}

// The fonts in file order.
tFont ProgramOptions::* const kFontFields[FontCount] = {
    &ProgramOptions::textFont, &ProgramOptions::namesFont, &ProgramOptions::numbersFont,
    &ProgramOptions::hintFont, &ProgramOptions::listFont,
};

// Only 1 counts as set, so a stored 2 or -1 becomes 0. The writing side differs: there any
// non-zero font flag is stored as 1.
std::int32_t flagOf(std::int32_t v) { return v == 1 ? 1 : 0; }

bool inRange(std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; }
// NaN and the infinities are refused as well as values outside the bounds. Both ends are included.
bool inRange(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

// What the program could not use: values that index a table, divide, size an allocation or reach
// a font, and doubles that are not finite. The bounds are wider than the dialogs allow, so every
// file the program wrote passes.
bool isUsableRecord(const OptionsRecord& r) {
    // Tested first because the other fields mean nothing in a file of another kind or version.
    if (r.magic != OptionsFileMagic || r.version != OptionsFileVersion) return false;
    // The name becomes a file name: one the language loader would refuse (a NUL, a separator) is
    // damage. An empty name means none was chosen yet.
    if (!r.languageName.empty() && !isUsableLanguageName(r.languageName)) return false;
    if (!inRange(r.windowState, 0, 2)) return false;
    if (!inRange(r.planeSize, 1.0, 1e8)) return false;
    if (!inRange(r.angleMarkFactor, 0.0, 100.0)) return false;
    for (const tFont& f : r.fonts)
        if (!inRange(f.fontSize, 1, 1000)) return false;
    // One value out of range refuses the whole file; nothing is clamped. With decimals 8 and
    // locusPoints 10 a record passes, with 9 decimals or 9 points it does not.
    return inRange(r.pickTolerance, 0, 1000) && inRange(r.labelDistance, 0, 100000) &&
           inRange(r.lengthUnit, UnitMm, UnitKm) && inRange(r.angleUnit, UnitRadians, UnitGrads) &&
           inRange(r.pixelsPerUnit, 1, 1000) &&
           inRange(r.coordinateSystem, CoordinatesRectangular, CoordinatesPolar) &&
           inRange(r.decimals, 0, 8) && inRange(r.locusPoints, 10, 50000);
}

OptionsRecord recordFromOptions(const ProgramOptions& o, bool fromDefaults, const Documento_zema* document) {
    OptionsRecord r;
    // Cut to the length isUsableLanguageName allows, since a longer name would make the file fail
    // its own check when read back.
    r.languageName = std::string(utf8Prefix(o.languageName, LanguageNameMaxChars));
    r.window = {o.savedLeft, o.savedTop, o.savedHeight, o.savedWidth};
    r.windowState = o.savedWindowState;
    // Colours, units, scale and coordinate system come from the document when there is one and
    // defaults were not asked for. A null document falls back to the defaults. Decimals and locus
    // points are taken from the defaults in either case.
    const bool fromDocument = !fromDefaults && document;
    r.backgroundColour = fromDocument ? document->backgroundColour : o.defaultBackgroundColour;
    r.hiddenColour = fromDocument ? document->hiddenColour : o.defaultHiddenColour;
    r.selectionColour = fromDocument ? document->selectionColour : o.defaultSelectionColour;
    r.smoothDrawing = o.smoothDrawingDefault;
    r.planeSize = o.planeSize;
    // In viewer mode the bar settings kept aside in the viewerSaved fields are stored instead of
    // the current ones, unless defaults were asked for.
    const bool viewerBars = !fromDefaults && o.viewerMode != 0;
    r.buttonBar = viewerBars ? o.viewerSavedButtonBar : o.buttonBarVisible;
    r.editBar = viewerBars ? o.viewerSavedEditBar : o.editBarVisible;
    r.statusBar = viewerBars ? o.viewerSavedStatusBar : o.statusBarVisible;
    r.fullScreen = o.fullScreen;
    r.showHidden = o.showHidden;
    for (std::int32_t i = 0; i < FontCount; ++i) {
        // A copy, so that normalising the flags to 0 or 1 leaves the program's own fonts
        // untouched.
        tFont f = o.*kFontFields[i];
        f.bold = f.bold != 0;
        f.italic = f.italic != 0;
        f.underline = f.underline != 0;
        f.strikeOut = f.strikeOut != 0;
        r.fonts[i] = std::move(f);
    }
    r.listColour = o.listColour;
    r.angleMarkFactor = o.angleMarkFactor;
    r.pickTolerance = o.pickTolerance;
    r.labelDistance = o.labelDistance;
    r.hintInElementColour = o.hintInElementColour;
    r.largeButtons = o.largeButtons;
    r.lengthUnit = fromDocument ? document->lengthUnit : o.defaultLengthUnit;
    r.angleUnit = fromDocument ? document->angleUnit : o.defaultAngleUnit;
    r.pixelsPerUnit = fromDocument ? document->pixelsPerUnit : o.defaultPixelsPerUnit;
    r.coordinateSystem = fromDocument ? document->coordinateSystem : o.defaultCoordinateSystem;
    r.decimals = o.defaultDecimals;
    r.locusPoints = o.defaultLocusPoints;
    r.hideMacroIntermediates = o.hideMacroIntermediates;
    r.replayFromFirstStep = o.replayFromFirstStep;
    for (std::int32_t i = 0; i < StoredClassCount; ++i) {
        // Position i in the file belongs to class StoredClasses[i], not to class i. Reordering
        // that table would give the colours and styles of existing files to other classes.
        r.classColours[i] = o.classColour[StoredClasses[i]];
        r.classStyles[i] = o.classStyle[StoredClasses[i]];
    }
    return r;
}

// Expects a record that isUsableRecord has accepted, as it copies the numbers without checking
// them again. Only font names are cut and font flags normalised here.
void installRecord(const OptionsRecord& r, ProgramOptions& o) {
    o.languageName = r.languageName;
    o.savedLeft = r.window.left;
    o.savedTop = r.window.top;
    o.savedHeight = r.window.height;
    o.savedWidth = r.window.width;
    o.savedWindowState = r.windowState;
    o.defaultBackgroundColour = r.backgroundColour;
    o.defaultHiddenColour = r.hiddenColour;
    o.defaultSelectionColour = r.selectionColour;
    o.smoothDrawingDefault = r.smoothDrawing;
    o.planeSize = r.planeSize;
    o.buttonBarVisible = r.buttonBar;
    o.editBarVisible = r.editBar;
    o.statusBarVisible = r.statusBar;
    o.fullScreen = r.fullScreen;
    o.showHidden = r.showHidden;
    for (std::int32_t i = 0; i < FontCount; ++i) {
        const tFont& stored = r.fonts[i];
        tFont& f = o.*kFontFields[i];
        f.fontName = std::string(utf8Prefix(stored.fontName, OptionsFontNameMaxChars));
        f.fontColour = stored.fontColour;
        f.fontSize = stored.fontSize;
        f.bold = flagOf(stored.bold);
        f.italic = flagOf(stored.italic);
        f.underline = flagOf(stored.underline);
        f.strikeOut = flagOf(stored.strikeOut);
    }
    o.listColour = r.listColour;
    o.angleMarkFactor = r.angleMarkFactor;
    o.pickTolerance = r.pickTolerance;
    o.labelDistance = r.labelDistance;
    o.hintInElementColour = r.hintInElementColour;
    o.largeButtons = r.largeButtons;
    o.defaultLengthUnit = r.lengthUnit;
    o.defaultAngleUnit = r.angleUnit;
    o.defaultPixelsPerUnit = r.pixelsPerUnit;
    o.defaultCoordinateSystem = r.coordinateSystem;
    o.defaultDecimals = r.decimals;
    o.defaultLocusPoints = r.locusPoints;
    o.hideMacroIntermediates = r.hideMacroIntermediates;
    o.replayFromFirstStep = r.replayFromFirstStep;
    for (std::int32_t i = 0; i < StoredClassCount; ++i) {
        o.classColour[StoredClasses[i]] = r.classColours[i];
        o.classStyle[StoredClasses[i]] = r.classStyles[i];
    }
    // Vectors take the segment's colour and style. This has to follow the loop, which may just
    // have replaced the segment's values.
    o.classColour[ClassVector] = o.classColour[ClassSegmento];
    o.classStyle[ClassVector] = o.classStyle[ClassSegmento];
}

}  // namespace

std::vector<std::uint8_t> encodeOptionsFile(const ProgramOptions& o, bool fromDefaults,
                                            const Documento_zema* document) {
    OptionsRecord r = recordFromOptions(o, fromDefaults, document);
    FileWriter writer;
    // The const view selects the read-only form of the record for the writer.
    transferOptionsRecord(writer, std::as_const(r));
    return writer.bytes();
}

bool decodeOptionsFile(std::span<const std::uint8_t> bytes, ProgramOptions& o) {
    OptionsRecord r;
    FileReader reader(bytes);
    transferOptionsRecord(reader, r);
    // The reader's state is asked once, after the last field, so a file that ends early is noticed
    // here and its partly filled record is dropped.
    if (!reader.ok() || !isUsableRecord(r)) return false;
    // Starting from a copy keeps the options that the file does not hold, such as optionsFilePath
    // and viewerMode.
    ProgramOptions updated = o;
    installRecord(r, updated);
    o = std::move(updated);
    return true;
}

int isOptionsFileValid(const std::string& path) {
    std::vector<std::uint8_t> head;
    // Eight bytes are the two 32-bit integers at the start of the file. A shorter file gives 0.
    if (!readFileStart(path, 8, head) || head.size() < 8) return 0;
    FileReader reader(head);
    std::int32_t magic = 0, version = 0;
    reader.i32(magic);
    reader.i32(version);
    // Only the header is judged, so a file can pass here and still be refused by readOptionsFile
    // for a value out of range.
    return reader.ok() && magic == OptionsFileMagic && version == OptionsFileVersion ? 1 : 0;
}

int writeOptionsFile(int fromDefaults, const WindowBounds* window) {
    // The bounds go into programOptions first because the encoder reads them from there. They stay
    // changed even if the write then fails. A null window stores the bounds saved earlier.
    if (window) {
        programOptions.savedLeft = window->left;
        programOptions.savedTop = window->top;
        programOptions.savedHeight = window->height;
        programOptions.savedWidth = window->width;
    }
    const std::vector<std::uint8_t> bytes = encodeOptionsFile(programOptions, fromDefaults != 0, currentDocument);
    return writeFileAtomically(programOptions.optionsFilePath, bytes) ? 1 : 0;
}

// Returns 0 both when the file cannot be read and when its contents are refused; in either case
// programOptions keeps its values.
int readOptionsFile() {
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(programOptions.optionsFilePath, bytes, MaxOptionsFileBytes)) return 0;
    return decodeOptionsFile(bytes, programOptions) ? 1 : 0;
}
