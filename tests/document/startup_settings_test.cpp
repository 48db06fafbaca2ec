// The settings at start-up, with the language window and the message boxes answered by the test,
// and "Guardar opciones".
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/language_file.h"
#include "document/options_file.h"
#include "document/startup_settings.h"
#include "engine/model/documento.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

// What the windows answered and what they were asked.
struct Script {
    // Handed out from the front, one for each call of chooseLanguage. An empty string stands for a
    // window closed without a choice, and a call made after the list has run out gets the same
    // empty string.
    std::vector<std::string> choices{};       // answers of the language window, in turn
    std::set<std::string> loadable{};         // languages whose file loads
    // Doubles as the index of the next answer, so it counts answers handed out: a call that finds
    // the list used up returns before the increment.
    int asked = 0;
    std::vector<std::string> loaded{};        // every load attempted
    std::vector<std::int32_t> information{};
    std::vector<std::int32_t> warnings{};
    int terminated = 0;
    int replaced = 0;

    // The lambdas hold a pointer to this Script, so it must stay in place for as long as the
    // returned hooks may be called.
    StartupSettingsHooks hooks() {
        StartupSettingsHooks h;
        h.chooseLanguage = [this] {
            if (asked >= static_cast<int>(choices.size())) return std::string();
            return choices[static_cast<std::size_t>(asked++)];
        };
        // The name is recorded before the verdict, so failed attempts show up too and in order:
        // with "fr" stored and just "en" loadable, loaded ends as {"fr", "en"}. The result is 1
        // for a language that loads and 0 for one that does not.
        h.loadLanguage = [this](const std::string& name) {
            loaded.push_back(name);
            return loadable.count(name) ? 1 : 0;
        };
        h.showInformation = [this](std::int32_t id) { information.push_back(id); };
        h.showWarning = [this](std::int32_t id) { warnings.push_back(id); };
        h.terminate = [this] { ++terminated; };
        h.optionsReplaced = [this] { ++replaced; };
        return h;
    }
};

// SetUp names an options file in an empty scratch folder but does not create it, so a test that
// writes nothing first sees a first start.
class StartupSettings : public SettingsTest {
protected:
    void SetUp() override {
        // Has to run first: it assigns fresh ProgramOptions to the global, which would wipe a path
        // set before it.
        SettingsTest::SetUp();
        programOptions.optionsFilePath = folder_.file("zema.ini");
    }
    // An options file with the language name and a pick tolerance of its own, so a test can tell
    // whether it was read.
    void writeOptionsWith(const std::string& language, std::int32_t version = OptionsFileVersion) {
        ProgramOptions o;
        o.languageName = language;
        // Differs from 8, the value the tests expect once defaults are put in place, so 15 means
        // the file was read and 8 means it was not.
        o.pickTolerance = 15;
        std::vector<std::uint8_t> b = encodeOptionsFile(o, true, nullptr);
        // Overwrites bytes 4 to 7 of the encoded file with the version, lowest byte first: 400 is
        // 0x190 and becomes 90 01 00 00. The rest of the file stays as encoded.
        for (std::size_t k = 0; k < 4; ++k) b[4 + k] = static_cast<std::uint8_t>(version >> (8 * k));
        writeBytes(programOptions.optionsFilePath, b);
    }
    // The options file as it is on disk now, read into fresh options.
    ProgramOptions fileOnDisk() {
        ProgramOptions o;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. After a failed decode the test is marked as failed and still gets o
        // back.
        EXPECT_TRUE(decodeOptionsFile(readBytes(programOptions.optionsFilePath), o));
        return o;
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the options file lasts
    // for the whole test.
    ScratchFolder folder_;
};

}  // namespace

TEST_F(StartupSettings, AReadableFileAndLanguageAskNothing) {
    writeOptionsWith("en");
    const std::vector<std::uint8_t> before = readBytes(programOptions.optionsFilePath);
    Script s{.loadable = {"en"}};
    EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Ready);
    EXPECT_EQ(s.asked, 0);
    EXPECT_EQ(s.loaded, std::vector<std::string>{"en"});
    EXPECT_EQ(programOptions.pickTolerance, 15);
    EXPECT_EQ(s.replaced, 1);
    EXPECT_EQ(readBytes(programOptions.optionsFilePath), before) << "not rewritten";
    EXPECT_EQ(s.terminated, 0);
}

TEST_F(StartupSettings, FirstStartPutsDefaultsAsksAndWritesTheFile) {
    programOptions.pickTolerance = 3;  // whatever was there: the defaults replace it
    Script s{.choices = {"en"}, .loadable = {"en"}};
    EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Ready);
    EXPECT_EQ(s.asked, 1);
    EXPECT_EQ(programOptions.pickTolerance, 8);
    EXPECT_EQ(programOptions.languageName, "en");
    EXPECT_EQ(s.loaded, std::vector<std::string>{"en"});
    EXPECT_EQ(isOptionsFileValid(programOptions.optionsFilePath), 1);
    EXPECT_EQ(fileOnDisk().languageName, "en");
    EXPECT_EQ(fileOnDisk().pickTolerance, 8);
}

TEST_F(StartupSettings, DamagedOrOldFilesTakeTheFirstStartPath) {
    // A complete file in which just the version bytes differ, so the version alone must send
    // start-up down the first-start path.
    auto version400 = [this] { writeOptionsWith("es", 400); };
    auto truncated = [this] {
        writeOptionsWith("es");
        std::vector<std::uint8_t> b = readBytes(programOptions.optionsFilePath);
        b.resize(b.size() / 2);
        writeBytes(programOptions.optionsFilePath, b);
    };
    auto garbage = [this] { writeBytes(programOptions.optionsFilePath, std::string(500, '\xFF')); };
    for (const auto& [name, make] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"version 400", version400}, {"truncated", truncated}, {"garbage", garbage}}) {
        make();
        // The round before leaves "en" in the global options. Clearing it means the name has to
        // come from the answer given in this round.
        programOptions.languageName.clear();
        Script s{.choices = {"en"}, .loadable = {"en"}};
        EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Ready) << name;
        EXPECT_EQ(s.asked, 1) << name;
        // The first two files carry tolerance 15 and language "es", so 8 here and "en" below show
        // that nothing of them was kept.
        EXPECT_EQ(programOptions.pickTolerance, 8) << name;
        EXPECT_EQ(fileOnDisk().languageName, "en") << name;
        EXPECT_EQ(isOptionsFileValid(programOptions.optionsFilePath), 1) << name << ": rewritten as version 500";
    }
}

TEST_F(StartupSettings, NoChoiceAtTheFirstStartEndsQuietly) {
    Script s{.choices = {""}, .loadable = {"en"}};
    EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Quit);
    EXPECT_EQ(s.terminated, 1);
    EXPECT_TRUE(s.information.empty());
    EXPECT_TRUE(s.loaded.empty());
    // A start abandoned at the language window leaves no options file behind, so the next one is a
    // first start again.
    EXPECT_FALSE(std::filesystem::exists(programOptions.optionsFilePath));
}

TEST_F(StartupSettings, AStoredLanguageThatIsGoneIsAskedForAgain) {
    writeOptionsWith("fr");
    Script s{.choices = {"en"}, .loadable = {"en"}};
    EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Ready);
    EXPECT_EQ(s.asked, 1);
    EXPECT_EQ(s.loaded, (std::vector<std::string>{"fr", "en"}));
    EXPECT_EQ(fileOnDisk().languageName, "en");
    EXPECT_EQ(fileOnDisk().pickTolerance, 15) << "the options read are the ones rewritten";
}

TEST_F(StartupSettings, WhenNoLanguageLoadsTheProgramEnds) {
    struct Case {
        const char* name;
        bool fileFirst;
        std::vector<std::string> choices{};
        // Ids expected at showInformation. Message 1014 belongs to a chosen language that fails to
        // load; a stored language that fails leads to the question without a message, and an empty
        // answer ends without one.
        std::vector<std::int32_t> messages;
    };
    const Case cases[] = {
        {"stored and chosen languages fail", true, {"de"}, {1014}},
        {"stored language fails, no second choice", true, {""}, {}},
        {"first choice fails", false, {"de"}, {1014}},
    };
    for (const Case& c : cases) {
        // Clears what the previous round left, so a case with fileFirst false really has no file.
        // Removing a file that does not exist is no error.
        std::filesystem::remove(programOptions.optionsFilePath);
        if (c.fileFirst) writeOptionsWith("fr");
        Script s{.choices = c.choices, .loadable = {"en"}};
        EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Quit) << c.name;
        EXPECT_EQ(s.information, c.messages) << c.name;
        EXPECT_EQ(s.terminated, 1) << c.name;
    }
}

TEST_F(StartupSettings, AFileThatCannotBeWrittenIsReportedAndStartUpGoesOn) {
    // The subfolder "missing" is never created, so the path cannot be opened for writing.
    programOptions.optionsFilePath = folder_.file("missing/zema.ini");
    Script s{.choices = {"en"}, .loadable = {"en"}};
    EXPECT_EQ(loadSettingsAtStartup(s.hooks()), StartupSettingsResult::Ready);
    EXPECT_EQ(s.warnings, std::vector<std::int32_t>{1007});
    EXPECT_EQ(programOptions.languageName, "en");
}

TEST_F(StartupSettings, RealLanguageFilesLoadThroughTheDefaultLoader) {
    ScratchFolder languages;
    languagesFolderPath = languages.folder();
    writeBytes(languages.file("en.lng"), "1012=Document\r\n");
    LanguageChoiceHooks choice;
    // The folder holds just en.lng, so the first name offered is "en".
    choice.pickLanguage = [](const std::vector<std::string>& names) { return names.front(); };
    // loadLanguage is left unset, which leaves the loading to the default loader and a real file
    // on disk.
    StartupSettingsHooks h;
    h.chooseLanguage = [&] { return chooseLanguage(choice); };
    EXPECT_EQ(loadSettingsAtStartup(h), StartupSettingsResult::Ready);
    EXPECT_EQ(messageText(1012), "Document");
    EXPECT_EQ(fileOnDisk().languageName, "en");
}

TEST_F(StartupSettings, SavingOptionsTakesTheCurrentDocumentsColoursAndUnits) {
    Documento_zema doc;
    doc.backgroundColour = 0xFFFFFF;
    doc.hiddenColour = 0x111111;
    doc.selectionColour = 0x222222;
    doc.lengthUnit = UnitM;
    doc.angleUnit = UnitDegrees;
    doc.pixelsPerUnit = 25;
    doc.coordinateSystem = CoordinatesPolar;
    doc.smoothDrawing = 1;
    // The fixture does not restore this global, so the test puts it back itself before doc goes
    // out of scope. The checks in between are EXPECT ones because a fatal ASSERT would return
    // early and leave the pointer dangling.
    Documento_zema* const previous = currentDocument;
    currentDocument = &doc;
    programOptions.languageName = "es";
    // Set in the program options and not in the document, to show below that a save also carries
    // the settings that do not come from the document.
    programOptions.defaultDecimals = 4;

    std::vector<std::int32_t> asked, warnings;
    // Answers the question 1011 with no: the command returns 0, writes no file and leaves the
    // defaults as they were.
    SaveOptionsHooks no{[&](std::int32_t id) { asked.push_back(id); return false; }, nullptr};
    EXPECT_EQ(saveOptionsCommand(no, WindowBounds{1, 2, 3, 4}, 0), 0);
    EXPECT_EQ(asked, std::vector<std::int32_t>{1011});
    EXPECT_FALSE(std::filesystem::exists(programOptions.optionsFilePath));
    EXPECT_EQ(programOptions.defaultBackgroundColour, 0x000000);

    SaveOptionsHooks yes{[](std::int32_t) { return true; }, [&](std::int32_t id) { warnings.push_back(id); }};
    // The bounds run from left to width, with the width last: 5 comes back as savedLeft and 800 as
    // savedWidth. The final argument is the window state.
    EXPECT_EQ(saveOptionsCommand(yes, WindowBounds{5, 6, 700, 800}, 0), 1);
    EXPECT_TRUE(warnings.empty());
    // New documents get the white background in this run...
    EXPECT_EQ(programOptions.defaultBackgroundColour, 0xFFFFFF);
    EXPECT_EQ(programOptions.defaultHiddenColour, 0x111111);
    EXPECT_EQ(programOptions.defaultLengthUnit, UnitM);
    EXPECT_EQ(programOptions.defaultCoordinateSystem, CoordinatesPolar);
    EXPECT_EQ(programOptions.smoothDrawingDefault, 0) << "smooth drawing is not taken";
    EXPECT_EQ(programOptions.savedWindowState, 0);
    EXPECT_EQ(programOptions.savedWidth, 800);
    // ... and in later runs.
    const ProgramOptions saved = fileOnDisk();
    EXPECT_EQ(saved.defaultBackgroundColour, 0xFFFFFF);
    EXPECT_EQ(saved.defaultAngleUnit, UnitDegrees);
    EXPECT_EQ(saved.defaultPixelsPerUnit, 25);
    EXPECT_EQ(saved.defaultDecimals, 4);
    EXPECT_EQ(saved.savedWindowState, 0);
    EXPECT_EQ(saved.savedLeft, 5);

    programOptions.optionsFilePath = folder_.file("missing/zema.ini");
    // Agreeing is not enough for a result of 1: when the file cannot be written the command
    // returns 0 and warns with 1007, the same id start-up uses.
    EXPECT_EQ(saveOptionsCommand(yes, WindowBounds{5, 6, 700, 800}, 2), 0);
    EXPECT_EQ(warnings, std::vector<std::int32_t>{1007});
    currentDocument = previous;
}
