// The one instance of the program options and the routines that put their defaults in place.
#include "engine/options/program_options.h"

#include <utility>

#include "engine/model/utf8_text.h"

ProgramOptions programOptions;

void setNewDocumentDefaults(ProgramOptions& o) {
    const ProgramOptions d;
    o.defaultBackgroundColour = d.defaultBackgroundColour;
    o.defaultSelectionColour = d.defaultSelectionColour;
    o.defaultHiddenColour = d.defaultHiddenColour;
    o.defaultLengthUnit = d.defaultLengthUnit;
    o.defaultAngleUnit = d.defaultAngleUnit;
    o.defaultPixelsPerUnit = d.defaultPixelsPerUnit;
    o.defaultCoordinateSystem = d.defaultCoordinateSystem;
    o.smoothDrawingDefault = d.smoothDrawingDefault;
}

void setWindowWideDefaults(ProgramOptions& o) {
    // Start from a default record and carry over what the defaults never touch, so a field added
    // later is reset without anyone remembering to list it here.
    ProgramOptions d;
    d.languageName = std::move(o.languageName);
    d.programFolder = std::move(o.programFolder);
    d.optionsFilePath = std::move(o.optionsFilePath);
    d.viewerSavedButtonBar = o.viewerSavedButtonBar;
    d.viewerSavedEditBar = o.viewerSavedEditBar;
    d.viewerSavedStatusBar = o.viewerSavedStatusBar;
    d.defaultBackgroundColour = o.defaultBackgroundColour;
    d.defaultSelectionColour = o.defaultSelectionColour;
    d.defaultHiddenColour = o.defaultHiddenColour;
    d.defaultLengthUnit = o.defaultLengthUnit;
    d.defaultAngleUnit = o.defaultAngleUnit;
    d.defaultPixelsPerUnit = o.defaultPixelsPerUnit;
    d.defaultCoordinateSystem = o.defaultCoordinateSystem;
    d.smoothDrawingDefault = o.smoothDrawingDefault;
    o = std::move(d);
    // The list font follows the cursor-message font's style, less bold and italic.
    o.listFont.bold = 0;
    o.listFont.italic = 0;
    o.listFont.underline = o.hintFont.underline;
    o.listFont.strikeOut = o.hintFont.strikeOut;
}

void setDefaultProgramOptions(ProgramOptions& o) {
    setWindowWideDefaults(o);
    setNewDocumentDefaults(o);
}

bool setLanguageName(ProgramOptions& o, std::string_view name) {
    if (utf8Length(name) > LanguageNameMaxChars) return false;
    o.languageName = std::string(name);
    return true;
}
