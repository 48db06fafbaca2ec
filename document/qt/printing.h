// The drawing on paper and in pictures: the program's printer object, the part of the back buffer
// the picture commands take, where a printed bitmap goes on the page, the print job with its
// failure path, the construction drawn through the printer canvas, and BMP encoding.
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/model/point.h"

class QPainter;
class QPrinter;

// The one printer object of the program (created on first use): the set-up dialog and every job
// use it, so the chosen printer and page stay for the run.
QPrinter& programPrinter();
// True when the platform knows a default printer (none on a machine without a print system).
bool hasDefaultPrinter();
// Makes the printer object print to the default printer, or into a PDF file at `pdfPath` when
// there is none; false when neither can be had (no printer and no file named).
bool selectPrinterOrPdf(QPrinter& printer, const QString& pdfPath);

// The region of the back buffer the picture commands take: inside a kept rubber-band rectangle
// (its anchor one pixel in, its sides one pixel shorter), else the whole screen from (0, 0); in
// both cases clipped to the buffer (a rectangle scrolled partly off it keeps what is on it).
QRect pictureRegion(bool rectangleDefined, Point anchor, Point corner, QSize screenSize, QSize bufferSize);

// Where a bitmap of `bitmap` size is stretched on a page of `page` pixels: 10 % margins left, right
// and top and the height in proportion; a bitmap too tall for that is scaled to fit the page
// height between equal top and bottom margins, centred across. Empty for an empty bitmap.
QRect bitmapPagePlacement(QSize bitmap, QSize page);

// The page size in whole millimetres (the full sheet) and in device pixels, of the printer's
// current page.
QSize pageSizeMillimetres(const QPrinter& printer);
// The size the construction is drawn at for one page: the sheet in device pixels, held to at most
// 300 dots per inch so a high-resolution device never needs a huge raster.
QSize printRasterSize(const QPrinter& printer);

// Begins a job titled `title`, calls drawPage for each of `copies` pages (a new page between) and
// ends it. False, with nothing printed, when the printer cannot begin (QPainter::begin fails).
bool runPrintJob(QPrinter& printer, const QString& title, std::int32_t copies,
                 const std::function<void(QPainter&)>& drawPage);

// The screen picture stretched over the page where bitmapPagePlacement puts it, in a job of one
// page; false when the job could not begin.
bool printBitmapPage(QPrinter& printer, const QImage& bitmap, const QString& title);
// `copies` pages, each the whole sheet covered by `page`; false when the job could not begin.
bool printSheetImage(QPrinter& printer, const QImage& page, const QString& title, std::int32_t copies);
// The sheet in the printer's device pixels (the target of printSheetImage).
QRect sheetRect(const QPrinter& printer);

// The platform clipboard's picture (null when it holds none), and a picture put on it.
QImage clipboardImage();
void putImageOnClipboard(const QImage& image);

// The current document drawn through the printer canvas onto a white raster of `rasterSize`
// (grey, silver and white print black); the caller has set the view and `viewScale` for it.
QImage drawConstructionForPrinter(QSize rasterSize);

// The picture as a complete BMP file; empty for a null image.
std::vector<std::uint8_t> encodeBmp(const QImage& image);
// Writes the picture as a BMP file; false when the file cannot be written. A read-only file of
// that name is made writable first (the user chose to replace it); a failed write leaves it as it was.
bool writeBmpFile(const QImage& image, const QString& path);
