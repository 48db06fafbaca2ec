// The printing panel. The print area is the sheet (the full page, so A4 at the default scale is 840
// x 1188 world units) divided by the print scale; printing sets the view to the area and the scale
// to the raster's pixels per world unit, and the panel puts everything back when it closes.
#include "dialogs/imprPan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "dialogs/integer_text.h"
#include "dialogs/window_helpers.h"
#include "document/qt/printing.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/cursors.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// Lets the user place a print area on an overview of the whole plane and prints the part of the
// construction under it. The panel works on the program's shared view: FormShow saves it and
// switches to the whole plane, the handlers turn overview pixels into world positions through it,
// and printing sets it to the chosen area. FormClose gives it back, and runs for OK, Cancel and
// destruction alike. printAreaPos is in overview pixels while the area's width and height are in
// world units, so the frame must be recomputed when either scale changes.
constexpr int PreviewOffset = 4;
// The slider's whole travel raises the print scale by one third above MinPrintScale; the factor 3
// in FormShow is its inverse.
constexpr double PrintScaleSpan = 1.0 / 3.0;
constexpr int MaxCopies = 999;
constexpr FileFilter PdfFilter[] = {{"pdf", "*.pdf"}};
constexpr const char* NoPrinterText = "There is no default printer currently selected";

void setPanning(std::int32_t on) {
    if (redrawPipeline) redrawPipeline->panning = on;
}

QString documentFileTitle() {
    return currentDocument ? fileTitleOf(QString::fromStdString(currentDocument->filePath)) : QString();
}

}  // namespace

void showNoPrinterMessage(QWidget* owner) {
    dialogPort().showMessage(owner, QStringLiteral("ZEMA"), QString::fromLatin1(NoPrinterText), MessageIcon::Error);
}

bool ensurePrinterSelected(TForm1& main) {
    QPrinter& printer = programPrinter();
    printer.setFullPage(true);  // page sizes and placements are of the whole sheet
    if (hasDefaultPrinter()) return selectPrinterOrPdf(printer, QString());
    // No print system on this machine: the job goes into a PDF file.
    const QString title = documentFileTitle();
    // A document without a file title gets its display title as the proposed name.
    QString path = (title.isEmpty() ? main.documentTitle(currentDocument) : title) + QStringLiteral(".pdf");
    // A cancelled dialog must not leave the proposed name in use, so the path is emptied and
    // selectPrinterOrPdf decides on that.
    if (!main.askSaveFileName(path, main.getCurrentFolder(), QStringLiteral("pdf"), PdfFilter, 0)) path.clear();
    if (!selectPrinterOrPdf(printer, path)) {
        showNoPrinterMessage(&main);
        return false;
    }
    return true;
}

TV_imp::TV_imp(TForm1& main, QPrinter& printer) : QDialog(&main), main_(main), printer_(printer) {
    setObjectName(QStringLiteral("V_imp"));
    setWindowTitle(textForId(1086, "Imprimir"));
    setCursor(programCursor(CursorSelec));
    overview = new PlaneOverview(this);
    overview->move(PreviewOffset, PreviewOffset);
    overview->mouseDown = [this](QPoint at) { FormMouseDown(at); };
    overview->mouseMove = [this](QPoint at) { FormMouseMove(at); };
    overview->mouseUp = [this] { FormMouseUp(); };
    const int x = OverviewSize + 2 * PreviewOffset + 6;
    const auto label = [this, x](const char* name, QString text, int y) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(x, y, 180, 20);
        return l;
    };
    const auto slider = [this, x](const char* name, int y) {
        auto* s = new QSlider(Qt::Horizontal, this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 1000);
        s->setTickPosition(QSlider::NoTicks);
        s->setGeometry(x, y, 180, 24);
        return s;
    };
    Label1 = label("Label1", textForId(1085, "Tamaño del plano"), 4);
    TrackBar1 = slider("TrackBar1", 24);
    Label2 = label("Label2", textForId(1089, "Escala"), 56);
    TrackBar2 = slider("TrackBar2", 76);
    Lab_ncop = label("Lab_ncop", textForId(1088, "Copias"), 112);
    Ed_ncop = new QLineEdit(QStringLiteral("1"), this);
    Ed_ncop->setObjectName(QStringLiteral("Ed_ncop"));
    // Up to three digits, and an empty field is allowed so the user can clear it while typing.
    Ed_ncop->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Ed_ncop));
    Ed_ncop->setGeometry(x, 132, 50, 24);
    UD_ncop = new QSpinBox(this);
    UD_ncop->setObjectName(QStringLiteral("UD_ncop"));
    UD_ncop->setRange(1, MaxCopies);
    // Only wide enough for the arrows; the number is read in the line edit beside it.
    UD_ncop->setGeometry(x + 52, 132, 18, 24);
    UD_ncop->setFocusPolicy(Qt::NoFocus);
    const auto button = [this, x](const char* name, QString text, int y) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(x, y, 180, 28);
        return b;
    };
    bot_opc = button("bot_opc", textForId(1087, "Configurar..."), 180);
    bot_print = button("bot_print", textForId(1086, "Imprimir"), 270);
    bot_cancel = button("bot_cancel", QStringLiteral("Cancelar"), 304);
    setFixedSize(x + 190, OverviewSize + 2 * PreviewOffset);

    connect(TrackBar1, &QSlider::valueChanged, this, [this] { TrackBar1Change(); });
    connect(TrackBar2, &QSlider::valueChanged, this, [this] { TrackBar2Change(); });
    connect(UD_ncop, &QSpinBox::valueChanged, this, [this](int v) {
        // The blockers here and in the next handler keep the two controls from echoing each other.
        // Otherwise typing 0 would set the spin box to 1, which would at once rewrite the text
        // being typed.
        const QSignalBlocker quiet(Ed_ncop);
        Ed_ncop->setText(QString::number(v));
    });
    connect(Ed_ncop, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::optional<std::int32_t> n = integerTextValue(text.toStdString());
        if (!n) return;
        const QSignalBlocker quiet(UD_ncop);
        UD_ncop->setValue(std::clamp<std::int32_t>(*n, 1, MaxCopies));
    });
    connect(bot_opc, &QPushButton::clicked, this, &TV_imp::bot_opcClick);
    connect(bot_print, &QPushButton::clicked, this, &TV_imp::bot_printClick);
    connect(bot_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A panel destroyed while open still gives the view back.
TV_imp::~TV_imp() { FormClose(); }

QSize TV_imp::previewAreaSize() const {
    // World units times the current viewScale, fractions dropped: 840 x 1188 at 0.125 gives 105 x
    // 148. The result fits the overview only while the view is the whole plane.
    return QSize(static_cast<int>(printAreaWidth * viewScale), static_cast<int>(printAreaHeight * viewScale));
}

bool TV_imp::overArea(QPoint at) const { return isInsideFrame(at, printAreaPos, previewAreaSize()); }

void TV_imp::computePrintArea() {
    // The page is read from the printer on each call, so a new paper size counts from the next
    // one. A page of 210 x 297 mm at print scale 0.25 gives 840 x 1188; a larger scale gives a
    // smaller area.
    const QSize mm = pageSizeMillimetres(printer_);
    printAreaWidth = static_cast<std::int32_t>(mm.width() / printScale);
    printAreaHeight = static_cast<std::int32_t>(mm.height() / printScale);
}

void TV_imp::drawPrintArea() { overview->drawFrame(printAreaPos, previewAreaSize()); }

void TV_imp::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Show events from the window system, such as after minimising, are skipped: running FormShow
    // again would save the whole-plane view over the user's own and reset the print scale.
    if (!event->spontaneous()) FormShow();
}

void TV_imp::FormShow() {
    closed_ = false;
    areaDragging = 0;
    // Must come before showWholePlane, or closing would restore the overview instead of the user's
    // view.
    saved = saveView();
    printAreaOrigin = {saved.left, saved.top};
    showWholePlane();
    int x = 0;
    int y = 0;
    // Done after the switch, so the corner of the saved view lands on its pixel in the overview.
    mapWorldToScreen(printAreaOrigin.x, printAreaOrigin.y, x, y);
    printAreaPos = QPoint(x, y);
    printScale = DefaultPrintScale;
    computePrintArea();
    overview->drawPlane(true);
    drawPrintArea();
    // Set under blockers: a position the bar cannot show must not change the plane meanwhile.
    const QSignalBlocker quiet1(TrackBar1);
    const QSignalBlocker quiet2(TrackBar2);
    TrackBar1->setValue(planeSizeSliderPosition(programOptions.planeSize, main_.screenSize().width()));
    // Inverse of TrackBar2Change: a scale one sixth above the minimum sits at 500.
    TrackBar2->setValue(static_cast<int>(std::trunc((printScale - MinPrintScale) * 3 * 1000)));
}

void TV_imp::TrackBar1Change() {
    programOptions.planeSize = planeSizeForSliderPosition(TrackBar1->value(), main_.screenSize().width());
    setPlaneBounds();
    showWholePlane();
    int x = 0;
    int y = 0;
    // The old pixel position belongs to the former plane size, so the frame is placed again from
    // its world corner and then kept inside the overview.
    mapWorldToScreen(printAreaOrigin.x, printAreaOrigin.y, x, y);
    printAreaPos = keepInsideOverview(QPoint(x, y), QSizeF(previewAreaSize()));
    overview->drawPlane(false);
    drawPrintArea();
}

void TV_imp::TrackBar2Change() {
    // Position 500 adds one sixth to MinPrintScale.
    printScale = TrackBar2->value() / 1000.0 * PrintScaleSpan + MinPrintScale;
    computePrintArea();
    drawPrintArea();
}

void TV_imp::bot_opcClick() {
    QPageSetupDialog setup(&printer_, this);
    setup.setObjectName(QStringLiteral("printerSetup"));
    dialogPort().runModal(setup);
    // Recomputed however the setup closed; if the page did not change, the area comes out the
    // same.
    computePrintArea();
    drawPrintArea();
}

void TV_imp::FormMouseDown(QPoint at) {
    if (!overArea(at)) return;
    areaDragging = 1;
    setPanning(1);
    overview->setCursor(programCursor(CursorArr));
    // The drag is measured from these two starting points, not from the previous move, so
    // positions held back at the edge do not add up to an offset from the mouse.
    dragMouse_ = at;
    dragPos_ = printAreaPos;
}

void TV_imp::FormMouseMove(QPoint at) {
    if (!areaDragging) {
        overview->setCursor(programCursor(overArea(at) ? CursorSelArr : CursorSelec));
        return;
    }
    // With the frame at (40, 30) and the press at (50, 50), a mouse at (60, 45) asks for (50, 25).
    printAreaPos = keepInsideOverview(dragPos_ + (at - dragMouse_), QSizeF(previewAreaSize()));
    drawPrintArea();
}

void TV_imp::FormMouseUp() {
    areaDragging = 0;
    overview->setCursor(programCursor(CursorSelec));
}

void TV_imp::bot_printClick() {
    hide();
    // A drag raises the panning flag and FormMouseUp leaves it up, so it is lowered before the
    // drawing for the printer.
    setPanning(0);
    const std::optional<std::int32_t> typed = integerTextValue(Ed_ncop->text().toStdString());
    // Text without an integer value counts as one copy, and 0 is raised to 1.
    const std::int32_t copies = std::clamp<std::int32_t>(typed.value_or(1), 1, MaxCopies);
    Documento_zema* d = currentDocument;
    if (d && printAreaWidth > 0 && printAreaHeight > 0) {
        double wx = 0.0;
        double wy = 0.0;
        // Has to run while the overview's mapping is still in force, since applyViewRectangle
        // below replaces the view.
        mapScreenToWorld(printAreaPos.x(), printAreaPos.y(), wx, wy);
        d->viewLeft = wx;
        d->viewTop = wy;
        d->viewRight = wx + printAreaWidth;
        // World y grows upwards, so the bottom edge is the top minus the height.
        d->viewBottom = wy - printAreaHeight;
        applyViewRectangle(d, 1);
        const QSize raster = printRasterSize(printer_);
        // The cast keeps the fraction: 2480 pixels over 840 units is about 2.95, where integer
        // division would give 2. The test on the area above rules out a zero divisor.
        viewScale = static_cast<double>(raster.width()) / printAreaWidth;
        printedPage = drawConstructionForPrinter(raster);
        printedPageRect = sheetRect(printer_);
        const bool printed = printSheetImage(printer_, printedPage, documentFileTitle(), copies);
        if (!printed) showNoPrinterMessage(&main_);
    } else {
        // A printer that reports no page cannot take the drawing.
        showNoPrinterMessage(&main_);
    }
    // The panel closes even when printing failed; accept leads through done to FormClose, which
    // restores the view.
    accept();
}

void TV_imp::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TV_imp::FormClose() {
    // Both done and the destructor arrive here. Without the guard the second call would put the
    // saved view back again and repaint once more.
    if (closed_) return;
    closed_ = true;
    setPanning(0);
    restoreView(saved);
    // Comes after restoreView so that the repaint shows the user's own view.
    main_.recomputeAndRepaint(0);
}

// False means no output could be selected and the panel was not shown; true says only that it ran,
// even if it was cancelled.
bool runPrintPanel(TForm1& main) {
    if (!ensurePrinterSelected(main)) return false;
    TV_imp panel(main, programPrinter());
    centerOverControl(panel, main);
    dialogPort().runModal(panel);
    return true;
}
