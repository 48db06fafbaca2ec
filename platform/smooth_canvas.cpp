// The smooth path on QPainter: one painter per primitive, opened on the bitmap at end() and closed
// before the plain canvas writes again, so the two never hold the image at the same time.
#include "platform/smooth_canvas.h"

#include <algorithm>
#include <utility>

#include <QList>
#include <QPainter>
#include <QPen>

namespace {

// Pixel (x, y) is the integer point (x, y) on the plain canvas but the square [x, x+1) x [y, y+1)
// for QPainter's antialiased drawing: shift by half a pixel so both put a point in the same place.
constexpr double PixelCentre = 0.5;

bool stippleBit(std::uint16_t pattern, int i) { return ((pattern >> (i & 15)) & 1) != 0; }

}  // namespace

SmoothCanvas::SmoothCanvas(Bitmap& target) : target_(target) {}

void SmoothCanvas::setViewport(int width, int height) {
    viewportWidth_ = width;
    viewportHeight_ = height;
}

void SmoothCanvas::setLineWidth(double width) { lineWidth_ = std::clamp(width, 0.1, 100.0); }

void SmoothCanvas::setPointSize(double size) { pointSize_ = std::clamp(size, 0.1, 100.0); }

void SmoothCanvas::setLineStipple(int factor, std::uint16_t pattern) {
    stippleFactor_ = std::clamp(factor, 1, 256);
    stipplePattern_ = pattern;
}

std::vector<double> SmoothCanvas::stippleDashes(int factor, std::uint16_t pattern, double width, double& offset) {
    offset = 0.0;
    if (pattern == 0 || pattern == 0xFFFF)
        return {};
    // Start the dash list at the beginning of an on run: bit k on, bit k-1 off.
    int k = 0;
    while (!(stippleBit(pattern, k) && !stippleBit(pattern, k + 15)))
        ++k;
    std::vector<double> dashes;
    int run = 0;
    bool on = true;
    for (int i = 0; i < 16; ++i) {
        const bool bit = stippleBit(pattern, k + i);
        if (bit != on) {
            dashes.push_back(run * factor / width);
            run = 0;
            on = bit;
        }
        ++run;
    }
    dashes.push_back(run * factor / width);
    // The line starts at bit 0, which lies 16 - k bits into the rotated list.
    offset = ((16 - k) % 16) * factor / width;
    return dashes;
}

void SmoothCanvas::begin(SmoothPrimitive primitive) {
    primitive_ = primitive;
    vertices_.clear();
    inPrimitive_ = true;
}

void SmoothCanvas::vertex(double x, double y) {
    if (inPrimitive_)
        vertices_.emplace_back(x + PixelCentre, y + PixelCentre);
}

void SmoothCanvas::end() {
    if (!inPrimitive_)
        return;
    inPrimitive_ = false;
    if (recorder_) {
        SmoothBatch batch{primitive_, colour_, lineWidth_, pointSize_, stipple_, stippleFactor_, stipplePattern_, {}};
        batch.vertices.reserve(vertices_.size());
        for (const QPointF& v : vertices_) batch.vertices.emplace_back(v.x() - PixelCentre, v.y() - PixelCentre);
        recorder_->push_back(std::move(batch));
    }
    if (target_.isNull() || vertices_.empty())
        return;
    if (stipple_ && stipplePattern_ == 0 && primitive_ != SmoothPrimitive::Points)
        return;  // a stipple of no bits draws nothing

    QPainter painter(&target_.imageForPainting());
    painter.setRenderHint(QPainter::Antialiasing, blending_);
    if (viewportWidth_ > 0 && viewportHeight_ > 0)
        painter.setClipRect(0, 0, viewportWidth_, viewportHeight_);
    const QColor colour = toQColor(colour_);

    if (primitive_ == SmoothPrimitive::Points) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        const double r = pointSize_ / 2.0;
        for (const QPointF& v : vertices_) {
            if (blending_)
                painter.drawEllipse(v, r, r);
            else
                painter.fillRect(QRectF(v.x() - r, v.y() - r, pointSize_, pointSize_), colour);
        }
        vertices_.clear();
        return;
    }

    QPen pen(colour);
    pen.setWidthF(lineWidth_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::BevelJoin);
    if (stipple_) {
        double offset = 0.0;
        const std::vector<double> dashes = stippleDashes(stippleFactor_, stipplePattern_, lineWidth_, offset);
        if (!dashes.empty()) {
            pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
            pen.setDashOffset(offset);
        }
    }
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qsizetype n = static_cast<qsizetype>(vertices_.size());
    switch (primitive_) {
    case SmoothPrimitive::Lines:
        for (qsizetype i = 0; i + 1 < n; i += 2)
            painter.drawLine(vertices_[static_cast<std::size_t>(i)], vertices_[static_cast<std::size_t>(i + 1)]);
        break;
    case SmoothPrimitive::LineStrip:
        if (n >= 2)
            painter.drawPolyline(vertices_.data(), static_cast<int>(n));
        break;
    case SmoothPrimitive::LineLoop:
        if (n >= 2)
            painter.drawPolygon(vertices_.data(), static_cast<int>(n));
        break;
    case SmoothPrimitive::Points:
        break;
    }
    vertices_.clear();
}
