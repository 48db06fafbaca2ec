// The canvas every drawing routine talks to: GDI's model of a device context (selected pen,
// brush, font, background mode and colour, text alignment, current position) with its pixel rules.
// Backends: RasterCanvas (pixels in a Bitmap) and RecordingCanvas (a call log for tests).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class Bitmap;

// A 24-bit colour as the documents store it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

constexpr Colour rgbColour(int red, int green, int blue) {
    return static_cast<Colour>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}
constexpr int redOf(Colour c) { return static_cast<int>(c & 0xFF); }
constexpr int greenOf(Colour c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int blueOf(Colour c) { return static_cast<int>((c >> 16) & 0xFF); }

constexpr Colour ColourBlack = 0x000000;
constexpr Colour ColourWhite = 0xFFFFFF;

// Which canvas this is. The drawing code branches on it (edge set, real texts or boxes, selection
// highlights, trace merge, printer colour map).
enum class CanvasKind : std::int32_t {
    Back = 0,     // backCanvas: the main view's back buffer
    Trace = 1,    // traceCanvas: the trace layer
    Printer = 2,  // the printer's canvas
    Other = 3,    // export bitmaps, the plane mover's overview, scratch bitmaps
};

enum class PenStyle : std::int32_t {
    Solid = 0,
    Dot = 1,      // width-1 pens only; wider pens draw solid, as GDI's geometric pens do
    DashDot = 2,  // width-1 pens only
    Clear = 3,    // no outline; boxes filled without a pen lose their right column and bottom row
};

enum class BrushStyle : std::int32_t { Solid = 0, Clear = 1 };

// OPAQUE fills the gaps of broken lines and the cell behind a text with the background colour.
enum class BackgroundMode : std::int32_t { Transparent = 0, Opaque = 1 };

// Where textOut's y lies: the top of the text cell (GDI's default) or its baseline.
// Horizontally text always starts at x.
enum class TextAlign : std::int32_t { Top = 0, Baseline = 1 };

// Raster operations of bitBlt between bitmaps.
enum class RasterOp : std::int32_t {
    Copy = 0,  // SRCCOPY: destination := source
    And = 1,   // SRCAND: destination := destination AND source
    Or = 2,    // SRCPAINT: destination := destination OR source
};

// The drawing calls of a canvas, as the recording canvas and the drawing lists keep them.
enum class CanvasOp : std::int32_t {
    MoveTo = 0,
    LineTo = 1,
    Polyline = 2,
    SetPixel = 3,
    Rectangle = 4,
    Ellipse = 5,
    Arc = 6,
    Pie = 7,
    Polygon = 8,
    PatBlt = 9,
    TextOut = 10,
    Draw = 11,
    StretchDraw = 12,
    BitBlt = 13,
};

struct PixelPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PixelPoint&) const = default;
};

struct Pen {
    Colour colour = ColourBlack;
    int width = 1;  // 1 is GDI's cosmetic pen; 3 and 5 are geometric pens with round ends and joins
    PenStyle style = PenStyle::Solid;
    bool operator==(const Pen&) const = default;
};

struct Brush {
    Colour colour = ColourWhite;
    BrushStyle style = BrushStyle::Solid;
    bool operator==(const Brush&) const = default;
};

// A font as the elements describe it; `size` is in points, as TFont.Size.
struct CanvasFont {
    std::string name = "Arial";
    int size = 10;
    Colour colour = ColourBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const CanvasFont&) const = default;
};

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};

// Pixels per inch of the screen: fixed, as on the systems the documents were made on, so that
// font sizes and text boxes never depend on the display.
constexpr int ScreenPixelsPerInch = 96;

// The em height in pixels of a font of `points` at `pixelsPerInch`: round(points * ppi / 72), at
// least 1; sizes are clamped to 1..1000 points so a bad file cannot ask for giant glyphs.
int fontPixelSize(int points, int pixelsPerInch);

// Text metrics where no font system answers (the recording canvas; a raster canvas without a
// QGuiApplication): with p = fontPixelSize, each character (UTF-8 code point) advances
// (p + 1) / 2 pixels, one more in bold; the ascent is p and the descent (p + 3) / 4.
struct NominalMetrics {
    static TextSize extent(const CanvasFont& font, int pixelsPerInch, std::string_view utf8);
    static int ascent(const CanvasFont& font, int pixelsPerInch);
    static int descent(const CanvasFont& font, int pixelsPerInch);
};

// Public calls keep the GDI state and its conventions (current position, normalised boxes) and
// hand the drawing to the protected hooks each backend implements.
class Canvas {
public:
    explicit Canvas(CanvasKind kind);
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    CanvasKind kind() const { return kind_; }
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Pixels per inch for font sizes: 96 on screen canvases, the device's on a printer canvas.
    int pixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int ppi);

    // Selected objects: they stay until changed, and some drawing routines rely on that.
    const Pen& pen() const { return pen_; }
    void setPen(const Pen& pen) {
        pen_ = pen;
        setPenWidth(pen.width);
    }
    void setPenColour(Colour c) { pen_.colour = c; }
    void setPenWidth(int width) { pen_.width = width < 1 ? 1 : width; }
    void setPenStyle(PenStyle style) { pen_.style = style; }

    const Brush& brush() const { return brush_; }
    void setBrush(const Brush& brush) { brush_ = brush; }
    void setBrushColour(Colour c) { brush_.colour = c; }
    void setBrushStyle(BrushStyle style) { brush_.style = style; }

    BackgroundMode backgroundMode() const { return backgroundMode_; }
    void setBackgroundMode(BackgroundMode mode) { backgroundMode_ = mode; }
    Colour backgroundColour() const { return backgroundColour_; }
    void setBackgroundColour(Colour c) { backgroundColour_ = c; }

    const CanvasFont& font() const { return font_; }
    void setFont(const CanvasFont& font);
    void setFontColour(Colour c) { font_.colour = c; }
    TextAlign textAlign() const { return textAlign_; }
    void setTextAlign(TextAlign align) { textAlign_ = align; }

    PixelPoint penPosition() const { return position_; }

    // Lines with the current pen. lineTo leaves out its last pixel and moves the current position
    // there; polyline neither uses nor moves it and leaves out only the very last pixel.
    void moveTo(int x, int y);
    void lineTo(int x, int y);
    void polyline(std::span<const PixelPoint> points);
    void polyline(std::initializer_list<PixelPoint> points) { polyline(std::span(points.begin(), points.size())); }
    void setPixel(int x, int y, Colour colour);

    // Boxes are left, top, right, bottom with right and bottom exclusive (swapped into order
    // first). Outline with the pen, inside with the brush.
    void rectangle(int left, int top, int right, int bottom);
    void ellipse(int left, int top, int right, int bottom);
    // Counter-clockwise on screen from the radial through (xStart, yStart) to the radial through
    // (xEnd, yEnd); equal radials give the whole ellipse. pie adds the two radii and the fill.
    void arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    void pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
    // Closed polygon, filled by the alternate (even-odd) rule, sides with the pen.
    void polygon(std::span<const PixelPoint> points);
    void polygon(std::initializer_list<PixelPoint> points) { polygon(std::span(points.begin(), points.size())); }

    // PATCOPY: fills width x height pixels from (x, y) with a solid brush's colour; a clear brush
    // paints nothing.
    void patBlt(int x, int y, int width, int height);
    void fillRect(int left, int top, int right, int bottom) { patBlt(left, top, right - left, bottom - top); }

    // Text in the current font and font colour, from x, with y at the top or the baseline; an
    // opaque background first fills the text's cell (its extent) with the background colour.
    void textOut(int x, int y, std::string_view utf8);
    // Width of the string and cell height (ascent + descent) in the current font.
    TextSize textExtent(std::string_view utf8);
    int textWidth(std::string_view utf8) { return textExtent(utf8).width; }
    int textHeight(std::string_view utf8) { return textExtent(utf8).height; }
    int fontAscent();
    int fontDescent();
    // TFont.Height: minus the em height in pixels (character height without internal leading).
    int fontHeight() const { return -fontPixelSize(font_.size, pixelsPerInch_); }

    // Bitmaps: natural size with the top-left at (x, y); stretched into a box (right and bottom
    // exclusive; a reversed box mirrors); and a block transfer with a raster operation.
    void draw(int x, int y, const Bitmap& bitmap);
    void stretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap);
    void bitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX, int sourceY,
                RasterOp op);

protected:
    virtual void doMoveTo(PixelPoint to) { (void)to; }
    virtual void doLineTo(PixelPoint from, PixelPoint to) = 0;
    virtual void doPolyline(std::span<const PixelPoint> points) = 0;
    virtual void doSetPixel(int x, int y, Colour colour) = 0;
    virtual void doRectangle(int left, int top, int right, int bottom) = 0;
    virtual void doEllipse(int left, int top, int right, int bottom) = 0;
    virtual void doArc(int left, int top, int right, int bottom, PixelPoint start, PixelPoint end,
                       bool pie) = 0;
    virtual void doPolygon(std::span<const PixelPoint> points) = 0;
    virtual void doPatBlt(int x, int y, int width, int height) = 0;
    virtual void doTextOut(int x, int y, std::string_view utf8) = 0;
    virtual TextSize doTextExtent(std::string_view utf8) = 0;
    virtual int doFontAscent() = 0;
    virtual int doFontDescent() = 0;
    virtual void doDraw(int x, int y, const Bitmap& bitmap) = 0;
    virtual void doStretchDraw(int left, int top, int right, int bottom, const Bitmap& bitmap) = 0;
    virtual void doBitBlt(int x, int y, int width, int height, const Bitmap& source, int sourceX,
                          int sourceY, RasterOp op) = 0;
    // Called after the font or the pixels per inch changed, so a backend can drop cached metrics.
    virtual void fontChanged() {}

private:
    CanvasKind kind_;
    int pixelsPerInch_ = ScreenPixelsPerInch;
    Pen pen_;
    Brush brush_;
    BackgroundMode backgroundMode_ = BackgroundMode::Opaque;  // GDI's default
    Colour backgroundColour_ = ColourWhite;
    CanvasFont font_;
    TextAlign textAlign_ = TextAlign::Top;
    PixelPoint position_;
};
