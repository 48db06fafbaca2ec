// The main window's commands that open a secondary window: each prepares the window (blinking
// paused, tool 0, a fresh drawing) before the window and refreshes after it. Also the two scroll
// bars, and the commands whose part of the program is still to come, which say so.
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "engine/model/documento.h"
#include "engine/constructions/construction_replay.h"
#include "engine/model/element_list.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas_binding.h"
#include "mainwin/commands/dialog_launchers.h"
#include "mainwin/commands/options_commands.h"
#include "mainwin/startup.h"
#include "render/redraw.h"

namespace {

constexpr std::int32_t MessageNoVisibleElements = 1010;

constexpr FileFilter BitmapFilter[] = {{"bmp", "*.bmp"}};

void redrawOnly() { redrawConstruction(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr); }

}  // namespace

CanvasBinding* TForm1::canvasBinding() const { return startup_ ? startup_->canvas.get() : nullptr; }

void TForm1::releaseConstructionButtons() {
    // Pressing Sel releases its radio group (the construction tools); then Sel itself comes up.
    pressSpeedButton(Sel);
    Sel->setChecked(false);
}

void TForm1::MuePan1Click() {
    const bool blinking = blinkTimer && blinkTimer->isActive();
    if (blinking) blinkTimer->stop();
    redrawOnly();
    FormPaint();
    planeMoverOpen = 1;
    openPlaneMover(this);
    planeMoverOpen = 0;
    if (blinking) blinkTimer->start();
}

void TForm1::M_PasoaPasoClick() {
    if (countShown() < 1) {
        showProgramMessage(this, MessageNoVisibleElements, MessageIcon::Information);
        return;
    }
    selectTool(ToolSel, Sel);  // hides the calculator and the animation window too
    redrawOnly();
    FormPaint();
    openStepByStepReplay(this);
}

void TForm1::M_op_LetClick() {
    selectTool(ToolSel, Sel);
    recomputeAndRepaint(0);
    openFontOptions(this);
    redrawOnly();
    FormPaint();
}

void TForm1::M_op_GenClick() {
    selectTool(ToolSel, Sel);
    recomputeAndRepaint(0);
    openGeneralOptions(this);
    recomputeAndRepaint(1);
}

void TForm1::M_op_aspClick() {
    selectTool(ToolSel, Sel);
    recomputeAndRepaint(0);
    openAppearanceOptions(this);
    recomputeAndRepaint(1);
}

void TForm1::AcercadeZEMA1Click() {
    const bool blinking = blinkTimer && blinkTimer->isActive();
    if (blinking) blinkTimer->stop();
    redrawOnly();
    FormPaint();
    openAboutBox(this);
    if (blinking) blinkTimer->start();
}

void TForm1::M_idiomaClick() {
    openLanguageWindow(this);
    selectTool(ToolSel, Sel);
}

void TForm1::Imprimir1Click() {
    selectTool(ToolSel, Sel);
    recomputeAndRepaint(0);
    openPrintPanel(this);
    redrawOnly();
    FormPaint();
}

void TForm1::B_listaClick() {
    selectTool(ToolSel, Sel);
    FormPaint();
    openConstructionList(this);
}

void TForm1::M_listadocClick() {
    selectTool(ToolSel, Sel);
    openDocumentList(this);
}

void TForm1::M_op_saveClick() { saveOptionsFromMenu(*this); }

void TForm1::SB_hScroll(int position) {
    if (CanvasBinding* b = canvasBinding()) b->scrollView(0, position);
}

void TForm1::SB_vScroll(int position) {
    if (CanvasBinding* b = canvasBinding()) b->scrollView(1, position);
}

void TForm1::connectScrollBars() {
    // Only the user's moves: the view sets the bars itself under a signal blocker.
    connect(SB_h, &QScrollBar::actionTriggered, this, [this] { SB_hScroll(SB_h->sliderPosition()); });
    connect(SB_v, &QScrollBar::actionTriggered, this, [this] { SB_vScroll(SB_v->sliderPosition()); });
}

std::int32_t TForm1::loadBitmapFile(std::vector<std::uint8_t>& bytes) {
    QString path;
    if (!askOpenFileName(path, getCurrentFolder(), QStringLiteral("bmp"), BitmapFilter, 0)) return 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    const QByteArray data = file.readAll();
    // Only a picture the reader can decode is taken (its size bounded by the reader's limit).
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull()) return -1;
    bytes.assign(data.begin(), data.end());
    return 1;
}
