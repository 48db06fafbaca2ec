// The program-wide options: defaults for new documents and elements, program fonts, picking
// distances, plane size, window placement and a few switches. The main window owns the one
// instance; creation, drawing, picking and the files read it, so it is plain data kept here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/model/elem.h"

// Longest language name the options file can hold.
constexpr std::size_t LanguageNameMaxChars = 40;

struct ProgramOptions {
    std::string languageName;            // at most 40 characters; chosen at the first start
    std::int32_t savedLeft = 10;
    std::int32_t savedTop = 10;
    std::int32_t savedHeight = 440;
    std::int32_t savedWidth = 610;
    std::int32_t savedWindowState = 2;   // 0 normal, 1 minimised, 2 maximised
    // New-document defaults (colours 0x00BBGGRR).
    std::int32_t defaultBackgroundColour = 0x000000;
    std::int32_t defaultHiddenColour = 0x00BEBE;
    std::int32_t defaultSelectionColour = 0xFFAAAA;
    std::int32_t smoothDrawingDefault = 0;
    double planeSize = 3000.0;
    std::int32_t buttonBarVisible = 1;
    std::int32_t editBarVisible = 1;
    std::int32_t statusBarVisible = 1;
    // The bar flags as they were when viewer mode was entered; the defaults leave them alone.
    std::int32_t viewerSavedButtonBar = 0;
    std::int32_t viewerSavedEditBar = 0;
    std::int32_t viewerSavedStatusBar = 0;
    std::int32_t fullScreen = 0;
    std::int32_t showHidden = 0;
    std::int32_t viewerMode = 0;         // not stored in the options file
    // Sizes in points. "System" is kept as the stored name; the platform layer maps it to its
    // default sans font.
    tFont textFont{"Arial", 0xC0C0C0, 11};    // text elements: silver
    tFont namesFont{"Arial", 0x00FF00, 10};   // name labels: lime
    tFont numbersFont{"Arial", 0xC0C0C0, 12}; // numbers: silver
    tFont hintFont{"System", 0x00FFFF, 10};   // cursor messages: yellow
    tFont listFont{"Arial", 0xFFFFFF, 11};    // construction list window: white, hintFont's style
                                              // without bold and italic
    std::int32_t listColour = 0x000000;       // background of that list
    double angleMarkFactor = 0.13;
    std::int32_t pickTolerance = 8;
    std::int32_t labelDistance = 50;
    std::int32_t hintInElementColour = 1;
    std::int32_t largeButtons = 1;
    std::int32_t defaultLengthUnit = UnitCm;
    std::int32_t defaultAngleUnit = UnitRadians;
    std::int32_t defaultPixelsPerUnit = 40;
    std::int32_t defaultCoordinateSystem = CoordinatesRectangular;
    std::int32_t defaultDecimals = 2;
    std::int32_t defaultLocusPoints = 80;
    std::int32_t hideMacroIntermediates = 1;
    std::int32_t replayFromFirstStep = 1;
    // Colour and style of new elements by ElementClass. Only the classes with a value here have
    // defaults (and are stored in the options file); the others get theirs at creation.
    std::int32_t classColour[ElementClassCount] = {
        0x0000FF, 0x808080, 0x808080, 0xFF0000, 0xFF0000,  // point line ray segment polygon
        0xFF0000, 0x808080, 0x808080, 0xC08000, 0,         // circle arc angle locus text
        0,        0,        0,        0x808080, 0,         // name number function axes table
        0,        0,        0,        0,        0,         // equation coordinates check conic inters.
        0,        0,        0,        0xFF0000, 0xC08000,  // grid button bitmap vector iteration
    };
    std::int32_t classStyle[ElementClassCount] = {
        1, 1, 1, 1, 1,
        1, 1, 1, 1, 0,
        0, 0, 0, 1, 0,
        0, 0, 0, 0, 0,
        0, 0, 0, 1, 1,
    };
    std::string programFolder;           // ends with a separator; set at start-up
    std::string optionsFilePath;         // set at start-up
};

extern ProgramOptions programOptions;

// The colours, units and smooth drawing given to new documents take their defaults.
void setNewDocumentDefaults(ProgramOptions& o);

// Every other option takes its default, except `languageName`, `programFolder`, `optionsFilePath`
// and the three viewer-saved bar flags. "Cargar opciones originales" uses this alone, so the
// new-document defaults read from the options file survive it. The caller recomputes the plane
// edges for the new `planeSize`.
void setWindowWideDefaults(ProgramOptions& o);

// Both of the above: the options of a first start.
void setDefaultProgramOptions(ProgramOptions& o);

// Stores a language name; a name longer than LanguageNameMaxChars characters could not be written
// to the options file, so it is refused (false) and the current name stays.
bool setLanguageName(ProgramOptions& o, std::string_view name);
