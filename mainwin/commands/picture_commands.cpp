// The main window's picture commands: print the screen as a bitmap, copy it to the clipboard or
// into a BMP file, paste the clipboard's picture as a bitmap element, and the printer set-up.
#include <QPageSetupDialog>

#include "dialogs/imprPan.h"
#include "dialogs/window_helpers.h"
#include "document/language_file.h"
#include "document/qt/printing.h"
#include "engine/constructions/create_element.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

// Turns the drawing on screen into a bitmap for the printer, a BMP file or the clipboard, and
// brings a clipboard picture back in as an element. The outgoing commands share one path: clear
// the selection, redraw the back buffer, repaint, then let copyScreenRegion cut the picture from
// that buffer. Pasting goes the other way, through creationContext and constructionRequest to the
// canvas machine, which commits the element.
constexpr std::int32_t MessageWriteError = 1007;
constexpr std::int32_t PrintBitmapQuestion = 1150;
constexpr FileFilter BitmapExportFilter[] = {{"bmp", "*.bmp"}};

void redrawBackBuffer() {
    if (redrawPipeline) redrawConstruction(redrawPipeline->backCanvas.get(), nullptr);
}

}  // namespace

// Gives a null image when there is no pipeline or the region is empty, so callers test isNull().
// Without a canvas machine the rectangle counts as undefined. QImage::copy takes its own pixels,
// so later redraws leave the result alone.
QImage TForm1::copyScreenRegion() {
    if (!redrawPipeline) return {};
    const CanvasStateMachine* m = canvasMachine();
    const QImage& buffer = redrawPipeline->backBuffer.image();
    const QRect region = pictureRegion(m && m->rectangleDefined, m ? m->rubberBandAnchor : Point{},
                                       m ? m->rubberBandCorner : Point{}, screenSize(), buffer.size());
    if (region.isEmpty()) return {};
    return buffer.copy(region);
}

void TForm1::M_print_btmClick() {
    const QString caption = QString::fromStdString(programTitleText);
    const QString question = textForId(PrintBitmapQuestion, "¿Imprimir el dibujo tal como se ve en pantalla?");
    // No and Cancel both end the command here, before the selection is touched.
    if (dialogPort().askYesNoCancel(this, caption, question, MessageIcon::Warning) != YesNoCancel::Yes) return;
    if (!ensurePrinterSelected(*this)) return;
    // The bitmap is read from the back buffer, so deselecting and redrawing must come before
    // copyScreenRegion; otherwise the page would show the drawing as it last stood.
    setAllSelected(0);
    redrawBackBuffer();
    FormPaint();
    const QImage bitmap = copyScreenRegion();
    if (!bitmap.isNull()) {
        const QString title = currentDocument ? fileTitleOf(QString::fromStdString(currentDocument->filePath)) : QString();
        const bool printed = printBitmapPage(programPrinter(), bitmap, title);
        if (!printed) showNoPrinterMessage(this);
    }
    redrawBackBuffer();
    FormPaint();
}

void TForm1::M_copia_portClick(QObject* sender) {
    setAllSelected(0);
    redrawBackBuffer();
    FormPaint();
    const QImage bitmap = copyScreenRegion();
    if (bitmap.isNull()) return;
    // Any sender but M_export_dib, a null one included, means the clipboard.
    if (sender && sender == M_export_dib) exportBitmapFile(bitmap);
    else putImageOnClipboard(bitmap);
}

void TForm1::exportBitmapFile(const QImage& bitmap) {
    Documento_zema* d = currentDocument;
    if (!d) return;
    QString path = d->filePath.empty() ? documentTitle(d) : fileTitleOf(QString::fromStdString(d->filePath));
    if (!askSaveFileName(path, getCurrentFolder(), QStringLiteral("bmp"), BitmapExportFilter, 0)) return;
    if (!writeBmpFile(bitmap, path)) showProgramMessage(this, MessageWriteError, MessageIcon::Error);
}

void TForm1::M_pegar_portClick() {
    elem* selected = nullptr;
    if (currentDocument)
        for (elem* e = currentDocument->firstElement; e && !selected; e = e->nextElement)
            if (e->selected) selected = e;
    selectTool(ToolSel, Sel);
    // Encoded before the checks: with no picture to paste, the command ends below with the tool
    // already changed to Sel.
    creationContext.pastedImage = encodeBmp(clipboardImage());
    CanvasStateMachine* m = canvasMachine();
    if (creationContext.pastedImage.empty() || !m || !currentDocument || !constructionRequest) return;
    *constructionRequest = ConstructionRequest{};
    // -1 stands for no selection. A selected point, segment or vector becomes the bitmap's parent;
    // otherwise the bitmap is placed at the view's left and top.
    const std::int32_t c = selected ? classOfKind(selected->kind) : -1;
    if (c == ClassPunto || c == ClassSegmento || c == ClassVector) {
        constructionRequest->parent1 = selected;
    } else {
        constructionRequest->x = currentDocument->viewLeft;
        constructionRequest->y = currentDocument->viewTop;
    }
    constructionRequest->kind = KindBitmap;
    m->commitConstruction();
}

void TForm1::M_op_impresionClick() {
    QPageSetupDialog setup(&programPrinter(), this);
    setup.setObjectName(QStringLiteral("printerSetup"));
    dialogPort().runModal(setup);
}
