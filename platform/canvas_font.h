// Fonts of the canvas: the Windows font names that documents carry mapped to packaged fonts with
// the same metrics, and sizes in points turned into pixel sizes at the canvas's own pixels per
// inch, so that text boxes never depend on the screen the offscreen platform pretends to have.
#pragma once

#include <string_view>

#include <QFont>
#include <QString>

#include "platform/canvas.h"

// "Arial" -> "Liberation Sans", "Times New Roman" -> "Liberation Serif", "Courier New" ->
// "Liberation Mono" and their relatives; other names are passed on for fontconfig to match.
QString resolveFontFamily(std::string_view windowsName);

// The QFont drawn for `font` at `pixelsPerInch`: pixel size fontPixelSize(size, ppi), full hinting
// and no kerning (GDI's TextOut does neither fractional advances nor kerning, and texts drawn run
// by run must measure as the sum of their runs).
// Needs a QGuiApplication.
QFont makeQFont(const CanvasFont& font, int pixelsPerInch);
