// Bitmap storage and the block transfer with SRCCOPY / SRCAND / SRCPAINT as plain loops over
// 32-bit pixels: QPainter's raster-op composition modes would do the same, but only on some paint
// engines, and the loop is exact on every one.
#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <QPainter>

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

void blitBitmap(Bitmap& destination, int x, int y, int width, int height, const Bitmap& source, int sourceX,
                int sourceY, RasterOp op) {
    if (destination.isNull() || source.isNull() || width <= 0 || height <= 0)
        return;
    // Clip against the source, then the destination, moving both origins together. Work in 64 bits:
    // callers may pass off-screen coordinates near the int limits.
    long long dx = x, dy = y, sx = sourceX, sy = sourceY, w = width, h = height;
    auto clipAxis = [](long long& d, long long& s, long long& n, long long sourceSize, long long destSize) {
        if (s < 0) {
            d -= s;
            n += s;
            s = 0;
        }
        if (d < 0) {
            s -= d;
            n += d;
            d = 0;
        }
        n = std::min({n, sourceSize - s, destSize - d});
    };
    clipAxis(dx, sx, w, source.width(), destination.width());
    clipAxis(dy, sy, h, source.height(), destination.height());
    if (w <= 0 || h <= 0)
        return;

    // One bitmap onto itself: take the source rows first so that overlaps read unchanged pixels.
    std::vector<QRgb> copy;
    const bool same = &destination == &source;
    if (same) {
        copy.resize(static_cast<std::size_t>(w * h));
        for (long long row = 0; row < h; ++row)
            std::memcpy(copy.data() + row * w, source.constScanLine(static_cast<int>(sy + row)) + sx,
                        static_cast<std::size_t>(w) * sizeof(QRgb));
    }
    for (long long row = 0; row < h; ++row) {
        const QRgb* from = same ? copy.data() + row * w : source.constScanLine(static_cast<int>(sy + row)) + sx;
        QRgb* to = destination.scanLine(static_cast<int>(dy + row)) + dx;
        switch (op) {
        case RasterOp::Copy:
            std::memcpy(to, from, static_cast<std::size_t>(w) * sizeof(QRgb));
            break;
        case RasterOp::And:
            for (long long i = 0; i < w; ++i)
                to[i] &= from[i];
            break;
        case RasterOp::Or:
            for (long long i = 0; i < w; ++i)
                to[i] |= from[i];
            break;
        }
    }
}
