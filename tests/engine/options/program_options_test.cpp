// The program options' defaults: every field after a reset, what the resets leave alone, and the
// language-name limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/options/program_options.h"

namespace {

// Every field set to something no default uses, so a field the reset forgets shows up.
ProgramOptions scribbledOptions() {
    // The value 77 appears nowhere in the expected tables, so a number still at 77 after a reset
    // was not written by it. The tests that check what a reset leaves alone use the same value the
    // other way round: there 77 is the expected result. A new option needs a line here, or a reset
    // that skips it could go unnoticed.
    ProgramOptions o;
    o.languageName = "Español";
    o.savedLeft = o.savedTop = o.savedHeight = o.savedWidth = o.savedWindowState = 77;
    o.defaultBackgroundColour = o.defaultHiddenColour = o.defaultSelectionColour = 77;
    o.smoothDrawingDefault = 77;
    o.planeSize = 77.0;
    o.buttonBarVisible = o.editBarVisible = o.statusBarVisible = 77;
    o.viewerSavedButtonBar = o.viewerSavedEditBar = o.viewerSavedStatusBar = 77;
    o.fullScreen = o.showHidden = o.viewerMode = 77;
    // The four style flags are set to 1 so that a reset font must also clear them: expectDefaults
    // adds them up and wants 0, while a forgotten font gives 4.
    for (tFont* f : {&o.textFont, &o.namesFont, &o.numbersFont, &o.hintFont, &o.listFont})
        *f = tFont{"Courier", 77, 77, 1, 1, 1, 1};
    o.listColour = 77;
    o.angleMarkFactor = 77.0;
    o.pickTolerance = o.labelDistance = o.hintInElementColour = o.largeButtons = 77;
    o.defaultLengthUnit = o.defaultAngleUnit = o.defaultPixelsPerUnit = 77;
    o.defaultCoordinateSystem = o.defaultDecimals = o.defaultLocusPoints = 77;
    o.hideMacroIntermediates = o.replayFromFirstStep = 77;
    for (std::int32_t c = 0; c < ElementClassCount; ++c) o.classColour[c] = o.classStyle[c] = 77;
    // The two paths and the language name are not covered by expectDefaults. They are filled in so
    // that a separate test can show they outlive the full reset.
    o.programFolder = "/opt/zema/";
    o.optionsFilePath = "/home/u/.local/share/Orvalis/ZEMA 5/zema.ini";
    return o;
}

// One row of the integer table. The pointer to member names a field without tying it to a record,
// so one loop can check the whole table against whichever record it is given, and the name tells
// which row failed.
struct IntOption {
    const char* name;
    std::int32_t ProgramOptions::*field;
    std::int32_t expected;
};

// field                                                 default
const IntOption kIntDefaults[] = {
    {"savedLeft",               &ProgramOptions::savedLeft,               10},
    {"savedTop",                &ProgramOptions::savedTop,                10},
    {"savedHeight",             &ProgramOptions::savedHeight,             440},
    {"savedWidth",              &ProgramOptions::savedWidth,              610},
    {"savedWindowState",        &ProgramOptions::savedWindowState,        2},
    {"defaultBackgroundColour", &ProgramOptions::defaultBackgroundColour, 0x000000},
    {"defaultHiddenColour",     &ProgramOptions::defaultHiddenColour,     0x00BEBE},
    {"defaultSelectionColour",  &ProgramOptions::defaultSelectionColour,  0xFFAAAA},
    {"smoothDrawingDefault",    &ProgramOptions::smoothDrawingDefault,    0},
    {"buttonBarVisible",        &ProgramOptions::buttonBarVisible,        1},
    {"editBarVisible",          &ProgramOptions::editBarVisible,          1},
    {"statusBarVisible",        &ProgramOptions::statusBarVisible,        1},
    {"fullScreen",              &ProgramOptions::fullScreen,              0},
    {"showHidden",              &ProgramOptions::showHidden,              0},
    {"viewerMode",              &ProgramOptions::viewerMode,              0},
    {"listColour",              &ProgramOptions::listColour,              0x000000},
    {"pickTolerance",           &ProgramOptions::pickTolerance,           8},
    {"labelDistance",           &ProgramOptions::labelDistance,           50},
    {"hintInElementColour",     &ProgramOptions::hintInElementColour,     1},
    {"largeButtons",            &ProgramOptions::largeButtons,            1},
    {"defaultLengthUnit",       &ProgramOptions::defaultLengthUnit,       1},  // cm
    {"defaultAngleUnit",        &ProgramOptions::defaultAngleUnit,        0},  // radians
    {"defaultPixelsPerUnit",    &ProgramOptions::defaultPixelsPerUnit,    40},
    {"defaultCoordinateSystem", &ProgramOptions::defaultCoordinateSystem, 0},  // rectangular
    {"defaultDecimals",         &ProgramOptions::defaultDecimals,         2},
    {"defaultLocusPoints",      &ProgramOptions::defaultLocusPoints,      80},
    {"hideMacroIntermediates",  &ProgramOptions::hideMacroIntermediates,  1},
    {"replayFromFirstStep",     &ProgramOptions::replayFromFirstStep,     1},
};

// The same scheme for fonts. The style flags have no column because all five fonts are expected to
// be plain, which expectDefaults checks directly.
struct FontOption {
    const char* name;
    tFont ProgramOptions::*field;
    const char* fontName;
    std::int32_t colour;
    std::int32_t size;
};

// Colours hold red in the lowest byte, then green, then blue: 0x00FFFF is red plus green, hence
// yellow, and 0x0000FF would be pure red.
const FontOption kFontDefaults[] = {
    {"textFont",    &ProgramOptions::textFont,    "Arial",  0xC0C0C0, 11},  // silver
    {"namesFont",   &ProgramOptions::namesFont,   "Arial",  0x00FF00, 10},  // lime
    {"numbersFont", &ProgramOptions::numbersFont, "Arial",  0xC0C0C0, 12},  // silver
    {"hintFont",    &ProgramOptions::hintFont,    "System", 0x00FFFF, 10},  // yellow
    {"listFont",    &ProgramOptions::listFont,    "Arial",  0xFFFFFF, 11},  // white
};

// Compares a record with the full set of defaults. It uses EXPECT rather than ASSERT, so one run
// reports all the differing fields. Language name, folders and the viewer's saved bars are left
// out on purpose: the reset does not own them, and a scribbled record still holds its own values
// there.
void expectDefaults(const ProgramOptions& o) {
    for (const IntOption& row : kIntDefaults) EXPECT_EQ(o.*row.field, row.expected) << row.name;
    EXPECT_DOUBLE_EQ(o.planeSize, 3000.0);
    EXPECT_DOUBLE_EQ(o.angleMarkFactor, 0.13);
    for (const FontOption& row : kFontDefaults) {
        // The member pointer is bound to the record once, and the four checks below read the same
        // font through this reference.
        const tFont& f = o.*row.field;
        EXPECT_EQ(f.fontName, row.fontName) << row.name;
        EXPECT_EQ(f.fontColour, row.colour) << row.name;
        EXPECT_EQ(f.fontSize, row.size) << row.name;
        EXPECT_EQ(f.bold + f.italic + f.underline + f.strikeOut, 0) << row.name << " is plain";
    }
    // colour and style of each class, in ElementClass order; 0 = no default
    const std::int32_t colours[ElementClassCount] = {
        0x0000FF, 0x808080, 0x808080, 0xFF0000, 0xFF0000, 0xFF0000, 0x808080, 0x808080, 0xC08000,
        0, 0, 0, 0, 0x808080, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF0000, 0xC08000};
    // A style of 1 stands exactly where the colour table has a non-zero entry: classes 0 to 8, 13,
    // 23 and 24. Both tables are indexed by class number, so a class inserted in the middle shifts
    // the later entries in both. A class added at the end would silently get 0 here, because
    // missing initialisers are zero.
    const std::int32_t styles[ElementClassCount] = {
        1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1};
    for (std::int32_t c = 0; c < ElementClassCount; ++c) {
        EXPECT_EQ(o.classColour[c], colours[c]) << "class " << c;
        EXPECT_EQ(o.classStyle[c], styles[c]) << "class " << c;
    }
}

}  // namespace

// Covers the initial values of the record itself, with no reset called, so these and the values
// written by setDefaultProgramOptions must agree with the same tables.
TEST(ProgramOptions, AFreshRecordHoldsTheDefaults) {
    expectDefaults(ProgramOptions{});
}

TEST(ProgramOptions, DefaultsReplaceEveryOptionOfAScribbledRecord) {
    ProgramOptions o = scribbledOptions();
    setDefaultProgramOptions(o);
    expectDefaults(o);
}

TEST(ProgramOptions, DefaultsMakeNewPointsRedAndNewSegmentsBlue) {
    ProgramOptions o = scribbledOptions();
    setDefaultProgramOptions(o);
    // Looks classes up by their enumerator instead of by position, so a reordering of the class
    // numbers shows here even if the tables above were shifted along with it.
    EXPECT_EQ(o.classColour[ClassPunto], 0x0000FF);
    EXPECT_EQ(o.classStyle[ClassPunto], 1);
    EXPECT_EQ(o.classColour[ClassSegmento], 0xFF0000);
    EXPECT_EQ(o.classColour[ClassLugarGeometrico], 0xC08000);
}

TEST(ProgramOptions, DefaultsNeverTouchLanguageFoldersOrViewerSavedBars) {
    ProgramOptions o = scribbledOptions();
    setDefaultProgramOptions(o);
    // These are the values written by scribbledOptions, so the two must be changed together.
    EXPECT_EQ(o.languageName, "Español");
    EXPECT_EQ(o.programFolder, "/opt/zema/");
    EXPECT_EQ(o.optionsFilePath, "/home/u/.local/share/Orvalis/ZEMA 5/zema.ini");
    EXPECT_EQ(o.viewerSavedButtonBar, 77);
    EXPECT_EQ(o.viewerSavedEditBar, 77);
    EXPECT_EQ(o.viewerSavedStatusBar, 77);
}

// "Cargar opciones originales" resets the window-wide options only: new documents keep the
// colours and units read from the options file.
TEST(ProgramOptions, WindowWideDefaultsKeepTheNewDocumentDefaults) {
    ProgramOptions o = scribbledOptions();
    setWindowWideDefaults(o);
    EXPECT_EQ(o.defaultBackgroundColour, 77);
    EXPECT_EQ(o.defaultHiddenColour, 77);
    EXPECT_EQ(o.defaultSelectionColour, 77);
    EXPECT_EQ(o.defaultLengthUnit, 77);
    EXPECT_EQ(o.defaultAngleUnit, 77);
    EXPECT_EQ(o.defaultPixelsPerUnit, 77);
    EXPECT_EQ(o.defaultCoordinateSystem, 77);
    EXPECT_EQ(o.smoothDrawingDefault, 77);
    // decimals and locus points are window-wide, though they also go to new elements
    EXPECT_EQ(o.defaultDecimals, 2);
    EXPECT_EQ(o.defaultLocusPoints, 80);
    // The defaults found here show that the reset did run, so the 77s above were really spared.
    EXPECT_EQ(o.pickTolerance, 8);
}

// The mirror image of the previous test: what setWindowWideDefaults keeps is reset here, and
// decimals, pick tolerance and fonts must still hold the scribbled values.
TEST(ProgramOptions, NewDocumentDefaultsChangeNothingElse) {
    ProgramOptions o = scribbledOptions();
    setNewDocumentDefaults(o);
    EXPECT_EQ(o.defaultBackgroundColour, 0x000000);
    EXPECT_EQ(o.defaultSelectionColour, 0xFFAAAA);
    EXPECT_EQ(o.defaultLengthUnit, UnitCm);
    EXPECT_EQ(o.smoothDrawingDefault, 0);
    EXPECT_EQ(o.defaultDecimals, 77);
    EXPECT_EQ(o.pickTolerance, 77);
    EXPECT_EQ(o.textFont.fontName, "Courier");
}

// The limit counts characters, not bytes. In UTF-8 each ñ takes two bytes, so 40 of them make 80
// bytes and are accepted, while 41 are refused just like 41 plain letters. The empty name is
// accepted too.
TEST(ProgramOptions, LanguageNameIsLimitedTo40Characters) {
    struct Case {
        std::string name;
        bool stored;
    };
    const Case cases[] = {
        {"", true},
        {"English", true},
        {std::string(40, 'a'), true},
        {std::string(41, 'a'), false},
        {[] { std::string s; for (int i = 0; i < 40; ++i) s += "ñ"; return s; }(), true},  // 80 bytes
        {[] { std::string s; for (int i = 0; i < 41; ++i) s += "ñ"; return s; }(), false},
    };
    for (const Case& c : cases) {
        // A fresh record with a known name for each case, so that a refused name can be told from
        // a stored one.
        ProgramOptions o;
        o.languageName = "Español";
        EXPECT_EQ(setLanguageName(o, c.name), c.stored) << c.name;
        // A refused name must leave the previous one whole, not cut to 40 characters or emptied.
        EXPECT_EQ(o.languageName, c.stored ? c.name : std::string("Español")) << c.name;
    }
}
