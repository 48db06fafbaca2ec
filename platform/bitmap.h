// A bitmap of our own in place of the device-independent bitmaps of the back buffer, the trace
// layer and the element pictures: a QImage kept in Format_RGB32, with pixel access and the raster
// operations of bitBlt. Draw into it through a RasterCanvas made on it.
#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include "platform/canvas.h"

// 0x00BBGGRR <-> Qt colours. RGB32 pixels are 0xFFRRGGBB.
QColor toQColor(Colour c);
Colour fromQColor(const QColor& c);
constexpr QRgb toRgb32(Colour c) {
    return 0xFF000000u | (static_cast<QRgb>(redOf(c)) << 16) | (static_cast<QRgb>(greenOf(c)) << 8) |
           static_cast<QRgb>(blueOf(c));
}
constexpr Colour fromRgb32(QRgb p) {
    return rgbColour(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
                     static_cast<int>(p & 0xFF));
}

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = ColourWhite);
    // Any image; it is converted to RGB32 (an alpha channel is dropped against white).
    explicit Bitmap(const QImage& image);

    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    bool isNull() const { return image_.isNull(); }

    // New size; what fits of the old picture stays at the top left, the rest is `fill`.
    void resize(int width, int height, Colour fill = ColourWhite);
    void fill(Colour c);

    // Outside the bitmap pixel() answers black and setPixel does nothing.
    Colour pixel(int x, int y) const;
    void setPixel(int x, int y, Colour c);

    const QImage& image() const { return image_; }
    // The image itself, for a QPainter that draws into it (texts, the smooth path). Keep it RGB32.
    QImage& imageForPainting() { return image_; }
    // Writable pixels; the first call after a copy of the image detaches it.
    QRgb* scanLine(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }
    const QRgb* constScanLine(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }

    bool save(const QString& path, const char* format = nullptr) const;
    static Bitmap load(const QString& path);  // a null bitmap when the file cannot be read

private:
    QImage image_;
};

// destination(x.., y..) := destination op source(sx.., sy..) over width x height pixels, clipped to
// both bitmaps. Overlapping regions of one bitmap are handled as if the source were copied first.
void blitBitmap(Bitmap& destination, int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, RasterOp op);
// The same onto rows rowFrom..rowTo-1 of pixels fetched beforehand (row 0 at `bits`), as a band
// painted on its own thread does; the source must not be those pixels.
void blitIntoRows(QRgb* bits, int stride, int destinationWidth, int rowFrom, int rowTo, int x, int y, int width,
                  int height, const Bitmap& source, int sourceX, int sourceY, RasterOp op);
