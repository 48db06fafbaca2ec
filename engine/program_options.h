// The program-wide options: defaults for new documents and elements, program fonts, picking
// distances, plane size, window placement and a few switches. The main window owns the one
// instance; creation, drawing, picking and the files read it, so it is plain data kept here.
#pragma once

#include <cstdint>
#include <string>

#include "engine/elem.h"

struct ProgramOptions {
    std::string languageName;            // at most 40 characters; chosen at the first start
    std::int32_t savedLeft = 10;
    std::int32_t savedTop = 10;
    std::int32_t savedHeight = 440;
    std::int32_t savedWidth = 610;
    std::int32_t savedWindowState = 2;   // 0 normal, 1 minimised, 2 maximised
    std::int32_t defaultBackgroundColour = 0x000000;
    std::int32_t defaultHiddenColour = 0x00BEBE;
    std::int32_t defaultSelectionColour = 0xFFAAAA;
    std::int32_t smoothDrawingDefault = 0;
    double planeSize = 3000.0;
    std::int32_t buttonBarVisible = 1;
    std::int32_t editBarVisible = 1;
    std::int32_t statusBarVisible = 1;
    std::int32_t viewerSavedButtonBar = 0;
    std::int32_t viewerSavedEditBar = 0;
    std::int32_t viewerSavedStatusBar = 0;
    std::int32_t fullScreen = 0;
    std::int32_t showHidden = 0;
    std::int32_t viewerMode = 0;         // not stored in the options file
    tFont textFont;
    tFont namesFont;
    tFont numbersFont;
    tFont hintFont;
    tFont listFont;
    std::int32_t listColour = 0x000000;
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
    std::int32_t classColour[ElementClassCount] = {};
    std::int32_t classStyle[ElementClassCount] = {};
    std::string programFolder;           // ends with a separator; set at start-up
    std::string optionsFilePath;         // set at start-up
};

extern ProgramOptions programOptions;
