// Bitmap storage and the block transfer with SRCCOPY / SRCAND / SRCPAINT as plain loops over
// 32-bit pixels: QPainter's raster-op composition modes would do the same, but only on some paint
// engines, and the loop is exact on every one.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QPainter>

// Keeps pictures as opaque 32-bit images and copies or combines rectangles between them.
// Construction and loading bring an image to RGB32, so the pixel accessors and the transfers can
// treat a row as an array of QRgb. Both transfers clip through clipBlit and then hand each row to
// combineRow; resize takes the same path to carry the old picture over. A null image stands for an
// empty or unreadable bitmap: transfers and fills leave it alone and reading a pixel from it gives
// black.
QColor toQColor(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

Colour fromQColor(const QColor& c) { return rgbColour(c.red(), c.green(), c.blue()); }

Bitmap::Bitmap(int width, int height, Colour fill) {
    if (width > 0 && height > 0) {
        image_ = QImage(width, height, QImage::Format_RGB32);
        image_.fill(toRgb32(fill));
    }
}

Bitmap::Bitmap(const QImage& image) {
    if (image.isNull())
        return;
    if (image.format() == QImage::Format_RGB32) {
        image_ = image;
    } else if (image.hasAlphaChannel()) {
        image_ = QImage(image.size(), QImage::Format_RGB32);
        // A new QImage has undefined pixels and the painter blends over what is there, so the
        // white must come first.
        image_.fill(Qt::white);
        QPainter painter(&image_);
        painter.drawImage(0, 0, image);
    } else {
        image_ = image.convertToFormat(QImage::Format_RGB32);
    }
}

void Bitmap::resize(int width, int height, Colour fill) {
    if (width == this->width() && height == this->height())
        return;
    // The copy asks for the new size and lets clipping cut it to the old one: going from 10 x 10
    // to 20 x 5 carries over 10 columns and 5 rows. The old image is replaced only afterwards,
    // because the copy reads from it.
    Bitmap resized(width, height, fill);
    if (!resized.isNull() && !isNull())
        blitBitmap(resized, 0, 0, width, height, *this, 0, 0, RasterOp::Copy);
    image_ = resized.image_;
}

void Bitmap::fill(Colour c) {
    if (!isNull())
        image_.fill(toRgb32(c));
}

Colour Bitmap::pixel(int x, int y) const {
    // The row access below does no column check, so the bounds are tested here; a null bitmap has
    // width 0 and always ends here.
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return ColourBlack;
    return fromRgb32(constScanLine(y)[x]);
}

void Bitmap::setPixel(int x, int y, Colour c) {
    if (x < 0 || y < 0 || x >= width() || y >= height())
        return;
    scanLine(y)[x] = toRgb32(c);
}

bool Bitmap::save(const QString& path, const char* format) const { return !isNull() && image_.save(path, format); }

Bitmap Bitmap::load(const QString& path) {
    QImage image;
    if (!image.load(path))
        return Bitmap();
    return Bitmap(image);
}

namespace {

// Clips against the source, then the destination's columns 0..destWidth-1 and rows
// rowFrom..rowTo-1, moving both origins together. Works in 64 bits: callers may pass off-screen
// coordinates near the int limits. False when nothing is left.
bool clipBlit(long long& dx, long long& dy, long long& sx, long long& sy, long long& w, long long& h,
              const Bitmap& source, long long destWidth, long long rowFrom, long long rowTo) {
    // Cuts one axis: first what lies before the source, then what lies before the destination,
    // then the far ends of both. With d = -5, s = -2, n = 10 and low = 0, the source step gives d
    // = -3, s = 0, n = 8 and the destination step d = 0, s = 3, n = 5. The count can end up zero
    // or negative, which the caller reads as nothing to do.
    auto clipAxis = [](long long& d, long long& s, long long& n, long long sourceSize, long long low, long long high) {
        if (s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        if (d < low) {
            s += low - d;
            n -= low - d;
            d = low;
        }
        n = std::min({n, sourceSize - s, high - d});
    };
    clipAxis(dx, sx, w, source.width(), 0, destWidth);
    clipAxis(dy, sy, h, source.height(), rowFrom, rowTo);
    return w > 0 && h > 0;
}

// And and Or work on whole pixels; the top byte is 0xFF on both sides in RGB32 and so stays 0xFF.
// The two rows must not overlap, since Copy uses memcpy.
void combineRow(QRgb* to, const QRgb* from, long long w, RasterOp op) {
    switch (op) {
    case RasterOp::Copy:
        std::memcpy(to, from, static_cast<std::size_t>(w) * sizeof(QRgb));
        return;
    case RasterOp::And:
        for (long long i = 0; i < w; ++i)
            to[i] &= from[i];
        return;
    case RasterOp::Or:
        for (long long i = 0; i < w; ++i)
            to[i] |= from[i];
        return;
    }
}

}  // namespace

void blitBitmap(Bitmap& destination, int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, RasterOp op) {
    if (destination.isNull() || source.isNull() || width <= 0 || height <= 0)
        return;
    long long dx = x, dy = y, sx = sourceX, sy = sourceY, w = width, h = height;
    if (!clipBlit(dx, dy, sx, sy, w, h, source, destination.width(), 0, destination.height()))
        return;

    // One bitmap onto itself: take the source rows first so that overlaps read unchanged pixels.
    std::vector<QRgb> copy;
    const bool same = &destination == &source;
    if (same) {
        // Sized after clipping, so the buffer is never larger than the bitmap, whatever size was
        // asked for.
        copy.resize(static_cast<std::size_t>(w * h));
        for (long long row = 0; row < h; ++row)
            std::memcpy(copy.data() + row * w, source.constScanLine(static_cast<int>(sy + row)) + sx,
                        static_cast<std::size_t>(w) * sizeof(QRgb));
    }
    for (long long row = 0; row < h; ++row) {
        const QRgb* from = same ? copy.data() + row * w : source.constScanLine(static_cast<int>(sy + row)) + sx;
        combineRow(destination.scanLine(static_cast<int>(dy + row)) + dx, from, w, op);
    }
}

// The stride counts pixels, not bytes, because it is added to a QRgb pointer. Clipping to the
// band's rows keeps threads with separate bands out of each other's pixels: a block at y = 10 of
// height 30, painted for rows 20 to 39, starts at source row sourceY + 10 and covers 20 rows, if
// the source has them.
void blitIntoRows(QRgb* bits, int stride, int destinationWidth, int rowFrom, int rowTo, int x, int y, int width,
                  int height, const Bitmap& source, int sourceX, int sourceY, RasterOp op) {
    if (bits == nullptr || source.isNull() || width <= 0 || height <= 0)
        return;
    long long dx = x, dy = y, sx = sourceX, sy = sourceY, w = width, h = height;
    if (!clipBlit(dx, dy, sx, sy, w, h, source, destinationWidth, rowFrom, rowTo))
        return;
    for (long long row = 0; row < h; ++row)
        combineRow(bits + (dy + row) * stride + dx, source.constScanLine(static_cast<int>(sy + row)) + sx, w, op);
}
