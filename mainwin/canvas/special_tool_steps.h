// The click steps of the measuring, checking, number, macro, text, button, bitmap, trace,
// animation, redefinition, iteration and parametric-colour tools, installed behind
// `CanvasExtensions::specialToolClickStep`, and the tool-selection extras of some of them.
#pragma once

#include <cstdint>

#include "engine/model/point.h"

class CanvasStateMachine;
struct CanvasExtensions;
struct elem;

// The click step of the machine's current tool at world point p (tools 26..59, 66, 67; the
// others, and a click with nothing the step needs under the pointer, do nothing).
void runSpecialToolStep(CanvasStateMachine& m, Point p);

// One arm per tool group. H is `hitList[0]`, read again after every checkpoint.
void stepCheck(CanvasStateMachine& m, Point p);              // 26..30
void stepDisplacedPoint(CanvasStateMachine& m);             // 31
void stepPointWithCoordinates(CanvasStateMachine& m);       // 32
void stepPlotPoints(CanvasStateMachine& m);                 // 33
void stepLengthOrDistance(CanvasStateMachine& m, Point p);  // 34
void stepAngleMeasure(CanvasStateMachine& m, Point p);      // 35
void stepArea(CanvasStateMachine& m, Point p);              // 36
void stepSlope(CanvasStateMachine& m, Point p);             // 37
void stepProportion(CanvasStateMachine& m, Point p);        // 38
void stepEquationOrCoordinates(CanvasStateMachine& m, Point p);  // 40
void stepGrid(CanvasStateMachine& m);                       // 41
void stepCalculatorOperand(CanvasStateMachine& m);          // 42..44
void stepFunctionGraph(CanvasStateMachine& m);              // 45
void stepBindPoint(CanvasStateMachine& m, Point p);         // 46
void stepTrace(CanvasStateMachine& m);                      // 47
void stepAnimation(CanvasStateMachine& m);                  // 48
void stepTable(CanvasStateMachine& m, Point p);             // 50
void stepApplyMacro(CanvasStateMachine& m, Point p);        // 51
void stepMacroElements(CanvasStateMachine& m);              // 52, 53
void stepText(CanvasStateMachine& m, Point p);              // 54
void stepShowHideButton(CanvasStateMachine& m, Point p);    // 56
void stepMovementButton(CanvasStateMachine& m, Point p);    // 57
void stepBitmap(CanvasStateMachine& m, Point p);            // 58
void stepIterationRows(CanvasStateMachine& m);              // 59
void stepParametricColour(CanvasStateMachine& m);           // 66, 67

// The first step of the parametric colour tools on the request's `parent1`: the checkpoint, the
// element blinking, numbers and coordinates offered for the driver. The element editor starts the
// tools here too.
void paso1colorpar(CanvasStateMachine& m);

// --- Tool selection with more than `selectTool` -------------------------------------------------
// Tool 47: the checkpoint of the whole tracing session, the traced elements blinking.
void selectTraceTool(CanvasStateMachine& m, const char* button);
// Tool 48: the table loses elements that can no longer move; the animation window shows.
void selectAnimationTool(CanvasStateMachine& m, const char* button);
// Tools 42, 43, 44: the calculator shows on a new expression.
void selectCalculatorTool(CanvasStateMachine& m, std::int32_t code, const char* button);
// Tool 59 and its window; Cancel ends the tool.
void openIterationTool(CanvasStateMachine& m);
// Tool 51 and the macro manager; Cancel ends the macro tools.
void openMacroTool(CanvasStateMachine& m);
// The point-by-coordinates window for a plotted point or (null) for new points; ends in tool 0.
void openPointByCoordinates(CanvasStateMachine& m, elem* plottedPoint);
// Tool 33 from its button: with two or more axes the user picks one, otherwise the window opens.
void selectPlotPointsTool(CanvasStateMachine& m, const char* button);

// The steps above and the window hooks of the double click and the editor, into `extensions`.
void installSpecialToolSteps(CanvasExtensions& extensions);
