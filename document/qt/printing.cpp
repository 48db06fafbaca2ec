// Printing and pictures on Qt: QPrinter (a PDF file where the machine has no printer), QPainter
// for the job, and QImage for BMP files. The construction is drawn by the redraw pipeline onto a
// raster through the printer canvas, and the raster is stretched over the sheet.
#include "document/qt/printing.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/geometry/coordinates.h"
#include "platform/raster_canvas.h"
#include "render/redraw.h"

namespace {

// Selects the output, runs print jobs, places pictures on the sheet and encodes them as BMP. Print
// pages go through runPrintJob, which owns the painter; printBitmapPage and printSheetImage supply
// only the drawing and its target rectangle. drawConstructionForPrinter gives a raster that
// printSheetImage can stretch over the sheet, and printRasterSize gives a size for it. Sheet sizes
// are read from the printer's layout at the moment of the call, so a printer or page chosen
// afterwards is not reflected in them.
constexpr int MaxRasterDpi = 300;

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN and infinity give 0, because converting
// them to int is undefined; a finite value has to fit in an int.
int truncated(double v) { return std::isfinite(v) ? static_cast<int>(std::trunc(v)) : 0; }

}  // namespace

QPrinter& programPrinter() {
    // Built at the first call, not during static initialisation, because a QPrinter needs the
    // application object to exist.
    static std::unique_ptr<QPrinter> printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer;
}

bool hasDefaultPrinter() { return !QPrinterInfo::defaultPrinter().isNull(); }

bool selectPrinterOrPdf(QPrinter& printer, const QString& pdfPath) {
    if (hasDefaultPrinter()) {
        // A printer chosen in the set-up dialog stays; otherwise the default one.
        if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty()) {
            // Reached when an earlier PDF choice is still in force or no printer has been named
            // yet.
            printer.setOutputFormat(QPrinter::NativeFormat);
            printer.setPrinterName(QPrinterInfo::defaultPrinter().printerName());
        }
        return true;
    }
    if (pdfPath.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    return true;
}

QRect pictureRegion(bool rectangleDefined, Point anchor, Point corner, QSize screenSize, QSize bufferSize) {
    QRect region(0, 0, screenSize.width(), screenSize.height());
    if (rectangleDefined) {
        int ax = 0;
        int ay = 0;
        mapWorldToScreen(anchor.x, anchor.y, ax, ay);
        // World differences serve directly as pixel counts. An anchor at pixel column 100 and a
        // width of 40 give 39 columns, 101 to 139, which leaves out both border lines. A side
        // shorter than 2 becomes 0 and the region is empty.
        const int w = std::max(0, std::abs(truncated(corner.x - anchor.x)) - 1);
        const int h = std::max(0, std::abs(truncated(anchor.y - corner.y)) - 1);
        // An anchor off the screen (OffScreenPixel) leaves nothing on the buffer.
        region = QRect(ax + 1, ay + 1, w, h);
    }
    return region.intersected(QRect(QPoint(0, 0), bufferSize));
}

QRect bitmapPagePlacement(QSize bitmap, QSize page) {
    if (bitmap.width() <= 0 || bitmap.height() <= 0 || page.width() <= 0 || page.height() <= 0) return {};
    const int W = page.width();
    // On a page of 1000 by 1400, a 400 by 300 bitmap gets left and top 100, right 900 and bottom
    // 100 + 800 * 300 / 400 = 700, which fits above the limit of 1300.
    const int left = truncated(0.1 * W);
    const int top = left;
    const int right = truncated(0.9 * W);
    const int bottom = truncated(top + static_cast<double>(right - left) * bitmap.height() / bitmap.width());
    if (bottom <= page.height() - top) return QRect(QPoint(left, top), QPoint(right, bottom));
    // Too tall for the page: the height between equal margins, the width in proportion.
    const int height = page.height() - 2 * top;
    // The margin comes from the page width, so a very wide, low page can have no height left
    // between its margins.
    if (height <= 0) return {};
    // On the same page a 400 by 800 bitmap would end at 1700, so its height becomes 1200, its
    // width 600 and its left edge 200.
    const int width = truncated(static_cast<double>(height) * bitmap.width() / bitmap.height());
    const int x = (W - width) / 2;
    return QRect(QPoint(x, top), QPoint(x + width, top + height));
}

QSize pageSizeMillimetres(const QPrinter& printer) {
    const QRectF mm = printer.pageLayout().fullRect(QPageLayout::Millimeter);
    // Adding 0.5 before the cut rounds to the nearest millimetre: 209.9 gives 210, not 209.
    return QSize(truncated(mm.width() + 0.5), truncated(mm.height() + 0.5));
}

QSize printRasterSize(const QPrinter& printer) {
    const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
    const int dpi = std::max(1, printer.resolution());
    if (dpi <= MaxRasterDpi) return full.size();
    // One factor for both sides keeps the sheet's proportions: at 1200 dpi it is 0.25, and 9600 by
    // 13200 pixels become 2400 by 3300.
    const double k = static_cast<double>(MaxRasterDpi) / dpi;
    return QSize(std::max(1, truncated(full.width() * k)), std::max(1, truncated(full.height() * k)));
}

bool runPrintJob(QPrinter& printer, const QString& title, std::int32_t copies,
                 const std::function<void(QPainter&)>& drawPage) {
    // The name has to be set before the painter begins, since that is when the job starts.
    printer.setDocName(title);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    for (std::int32_t i = 0; i < std::max(1, copies); ++i) {
        // A new page is requested only between copies, so no blank sheet follows the last. If the
        // request fails, the loop stops but the job is still ended below.
        if (i > 0 && !printer.newPage()) break;
        drawPage(painter);
    }
    return painter.end();
}

bool printBitmapPage(QPrinter& printer, const QImage& bitmap, const QString& title) {
    const QRect target = bitmapPagePlacement(bitmap.size(), sheetRect(printer).size());
    return runPrintJob(printer, title, 1, [&](QPainter& painter) {
        // With an empty target the job still runs and its page stays blank.
        if (!target.isEmpty()) painter.drawImage(target, bitmap);
    });
}

bool printSheetImage(QPrinter& printer, const QImage& page, const QString& title, std::int32_t copies) {
    const QRect sheet = sheetRect(printer);
    return runPrintJob(printer, title, copies, [&](QPainter& painter) { painter.drawImage(sheet, page); });
}

QRect sheetRect(const QPrinter& printer) { return printer.pageLayout().fullRectPixels(printer.resolution()); }

QImage clipboardImage() { return QGuiApplication::clipboard()->image(); }

void putImageOnClipboard(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

QImage drawConstructionForPrinter(QSize rasterSize) {
    Bitmap page(rasterSize.width(), rasterSize.height(), ColourWhite);
    RasterCanvas canvas(page, CanvasKind::Printer);
    // Without a pipeline the result is a plain white page, not a null image.
    if (!redrawPipeline) return page.image();
    // The pipeline knows the printer canvas only while the page is drawn.
    Canvas* previous = redrawPipeline->printerCanvas;
    redrawPipeline->printerCanvas = &canvas;
    redrawConstruction(&canvas, nullptr);
    // The canvas is a local object, so a pointer left in the pipeline would dangle after the
    // return.
    redrawPipeline->printerCanvas = previous;
    return page.image();
}

std::vector<std::uint8_t> encodeBmp(const QImage& image) {
    if (image.isNull()) return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives the same empty result as a null image.
    if (!image.save(&buffer, "BMP")) return {};
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

bool writeBmpFile(const QImage& image, const QString& path) {
    if (image.isNull() || path.isEmpty()) return false;
    QFile existing(path);
    // QSaveFile refuses to open over an existing file that is not writable, so the owner's write
    // permission is added first.
    if (existing.exists() && !(existing.permissions() & QFileDevice::WriteOwner))
        existing.setPermissions(existing.permissions() | QFileDevice::WriteOwner);
    // Through a temporary file beside it: a failed write never loses the file it would replace.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    // The target is replaced only here; a write error that went unnoticed until now also makes
    // this return false.
    return file.commit();
}
