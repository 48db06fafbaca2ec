// The hit test of the pop-out palettes' sub-buttons: a button's rectangle in its parent's
// coordinates, and whether a point in those coordinates is on it (two pixels of margin at the top
// and the bottom, so that a pointer between two rows presses neither).
#pragma once

#include <QRect>

class QWidget;

// (left, top, left + width, top + height) of `button`, as four integers.
struct ButtonRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
ButtonRect buttonRect(const QWidget& button);
bool pointInSpeedButton(const QWidget& button, int x, int y);
