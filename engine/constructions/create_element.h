// The one factory of new elements, `createElement`, and the helpers creation uses: texts from the
// editor, table rows, the locus driver, coordinate axes, check texts and curve sample counts.
// What it reads from the windows comes through `creationContext`; calls back up through a host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model/element_list.h"
#include "engine/model/elem.h"
#include "engine/model/point.h"

// What the windows hold that creation reads is kept up to date by the main window and filled by
// hand in tests; the few calls back up go through `CreationHost`.

// The text editor window's rich edit, as creation reads it. Positions count characters (not
// bytes), two for each line break between two lines, as the text drawing counts them.
class TextEditorSource {
public:
    virtual ~TextEditorSource() = default;
    virtual tFont editorFont() const = 0;
    virtual std::int32_t lineCount() const = 0;          // 0 for an empty editor
    virtual std::string line(std::int32_t i) const = 0;  // UTF-8, without its line break
    virtual void setLine(std::int32_t i, const std::string& text) = 0;
    virtual std::int32_t characterCount() const = 0;     // the whole text, line breaks included
    virtual tFont formatAt(std::int32_t position) const = 0;
};

// The calls creation makes back up into the windows. Every one may be left as it is in tests.
class CreationHost {
public:
    virtual ~CreationHost() = default;
    // Applies a button as a click on it does (a new show/hide button is pressed once, state 1).
    virtual void pressButtonElement(boton* button, std::int32_t state) { (void)button, (void)state; }
    // Sets a new graph's domain from the visible window.
    virtual void setDefaultGraphDomain(CurveElement* graph) { (void)graph; }
    // Recomputes the whole document and redraws it on the back buffer (no hover refresh).
    virtual void recomputeAndRedraw() {}
    // The centre of the visible window, where new axes put their hidden origin.
    virtual Point viewCentre() const { return {}; }
    virtual TextEditorSource* textEditor() { return nullptr; }
};

// What the windows hold that creation reads. Defaults of the program options come from
// `programOptions`.
struct CreationContext {
    std::int32_t currentTool = 0;        // ToolCode
    std::int32_t useChosenColour = 0;
    std::int32_t chosenColour = 0;
    ElementPtrList pointList;            // polygon vertices, conic points, table columns, targets
    // The calculator: operands (numbers) and functions picked, the expression as typed, its
    // compiled postfix codes ending in 0, its current result, and the function type chosen.
    ElementPtrList calcOperands;
    ElementPtrList calcFunctions;
    std::string calcExpressionText;
    std::vector<std::int32_t> calcPostfixCodes;
    double calcResult = 0.0;
    std::int32_t currentFunctionType = FunctionCalculation;
    // The iteration table: row 0 the sources, row j the j-th image set (entry i the image of
    // source i); used rows are the leading non-empty ones.
    std::vector<ElementPtrList> iterationRows;
    std::int32_t iterationCount = 3;
    elem* iterationCountElement = nullptr;
    std::vector<std::uint8_t> pastedImage;  // a complete BMP file
    std::int32_t lastMouseX = 0;         // canvas pixels
    std::int32_t lastMouseY = 0;
    CreationHost* host = nullptr;
};

extern CreationContext creationContext;

// Allocates the element the request describes with its defaults and kind-specific set-up, appends
// it at the tail of the current document and clears the request (parents null, x..y2 0, mode -1).
// Neither recomputes nor draws. Null, with the request cleared, when there is no current document
// or the record cannot be allocated (a polygon without vertices).
elem* createElement(ConstructionRequest* request);

// Fills a text element from the text editor: font, lines (an empty line becomes " " in the editor
// and here) and formatting runs, one run per stretch of characters in one format.
void loadTextFromEditor(TextElement* text);

// Table rows: each column's current value into row `row` (+infinity for a value that cannot be
// computed); 1 when a column's value differs from the last stored row.
void storeTableRow(TableElement* table, std::int32_t row);
std::int32_t hasTableRowChanged(const TableElement* table);

// The driver whose parameter a locus ultimately sweeps: its own driver, or when that lies on a
// locus, that locus's ultimate driver.
elem* findUltimateDriver(elem* locus);

// The coordinate axes of the current document: with exactly one visible, that one and 1; else the
// first one and their number. With none and `create` 1, new axes on a hidden origin at the centre
// of the view, recomputed, and 1; with none and `create` 0, 0.
std::int32_t findOrCreateAxes(elem*& out, std::int32_t create);

// A check's colour and its two result texts.
void setupCheckerTexts(comprop* check);

// Sample counts of curves: at least 5 for a curve of a locus, else 10, at most 50000.
constexpr std::int32_t MaxCurveSamples = 50000;
std::int32_t minimumSampleCount(const CurveElement* curve);
void setSampleCount(CurveElement* curve, std::int32_t n);
void resampleCurve(CurveElement* curve);
