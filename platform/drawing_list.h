// Drawing calls of a plain canvas kept in order with the pen, brush, background and font each one
// met, so that they can be painted afterwards into horizontal bands of the bitmap, each band on
// its own thread drawing every call clipped to its rows: the same pixels as painting them at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/canvas.h"

// One call. The four numbers are the box (left, top, right, bottom) of Rectangle, Ellipse, Arc,
// Pie and StretchDraw; (x, y, width, height) of PatBlt and BitBlt; (x, y) of SetPixel, TextOut,
// Draw; from and to of LineTo, to of MoveTo. `start`/`end` are Arc's and Pie's radials and
// BitBlt's source origin. `first`/`count` index the list's points (Polyline, Polygon); `item`
// indexes its texts (TextOut), bitmaps (Draw, StretchDraw, BitBlt).
struct DrawingCall {
    CanvasOp op = CanvasOp::MoveTo;
    RasterOp rasterOp = RasterOp::Copy;
    BackgroundMode backgroundMode = BackgroundMode::Opaque;
    TextAlign textAlign = TextAlign::Top;
    std::int32_t layer = 0;
    Pen pen;
    Brush brush;
    Colour backgroundColour = ColourWhite;
    Colour colour = 0;  // SetPixel
    int a = 0, b = 0, c = 0, d = 0;
    PixelPoint start, end;
    std::uint32_t first = 0, count = 0, item = 0;
};

struct DrawingText {
    std::string utf8;
    CanvasFont font;
    int pixelsPerInch = ScreenPixelsPerInch;
};

struct DrawingList {
    std::vector<DrawingCall> calls;
    std::vector<PixelPoint> points;
    std::vector<DrawingText> texts;
    std::vector<Bitmap> bitmaps;  // shared copies: a later change of the source bitmap leaves them be

    void clear() {
        calls.clear();
        points.clear();
        texts.clear();
        bitmaps.clear();
    }
};
