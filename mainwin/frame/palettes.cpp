// The pop-out palettes of the main window: holding a palette's parent button for 200 ms shows the
// palette, moving over it presses a sub-button, releasing takes that choice; a plain click takes the
// choice the palette gave last. The colour palette also opens the colour dialog.
#include "mainwin/frame/palettes.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/commands/dialog_launchers.h"
#include "mainwin/frame/glyphs.h"
#include "mainwin/frame/tool_buttons.h"

namespace {

using ButtonMember = QToolButton* TForm1::*;

// The buttons are held as pointers to members, so the table can be constexpr and exist before any
// window; a reader resolves one with `this->*s.button`.
struct Swatch {
    ButtonMember button;
    int red, green, blue;
};

// The colour palette's swatches with their colours.
constexpr Swatch Swatches[] = {
    {&TForm1::B_rojo, 255, 0, 0},      {&TForm1::B_rojo2, 128, 0, 0},    {&TForm1::B_verde, 0, 255, 0},
    {&TForm1::B_verde2, 0, 128, 0},    {&TForm1::B_azul, 0, 255, 255},   {&TForm1::B_azul2, 0, 0, 255},
    {&TForm1::B_amar, 255, 255, 0},    {&TForm1::B_amar2, 128, 128, 0},  {&TForm1::B_gris, 192, 192, 192},
    {&TForm1::B_gris2, 128, 128, 128}, {&TForm1::B_blanco, 255, 255, 255}, {&TForm1::B_negro, 0, 0, 0},
    {&TForm1::B_violeta, 128, 128, 255}, {&TForm1::B_azmarino, 0, 128, 192}, {&TForm1::B_naranja, 255, 128, 0},
    {&TForm1::B_rosado, 255, 0, 255},
};

// Red sits in the low byte and blue in the third: B_naranja's 255, 128, 0 gives 255 | 128 << 8 =
// 0x0080FF. Each part must stay within 0 to 255, or it would spill into its neighbour.
constexpr std::int32_t programColour(const Swatch& s) { return s.red | (s.green << 8) | (s.blue << 16); }

// A tool code with its sub-button. The order of a table matters: takeShapeChoice falls back on the
// first row when no sub-button is down.
struct ShapeChoice {
    int code;
    ButtonMember button;
};
constexpr ShapeChoice PointShapes[] = {
    {ToolFormaPunto1, &TForm1::B_edit_pnor}, {ToolFormaPunto4, &TForm1::B_edit_pcruz},
    {ToolFormaPunto2, &TForm1::B_edit_pgran}, {ToolFormaPunto3, &TForm1::B_edit_pgran2},
};
constexpr ShapeChoice LineShapes[] = {
    {ToolFormaLinea1, &TForm1::B_edit_linor}, {ToolFormaLinea3, &TForm1::B_edit_lipun},
    {ToolFormaLinea4, &TForm1::B_edit_lipray}, {ToolFormaLinea2, &TForm1::B_edit_ligran},
};
constexpr ShapeChoice AngleShapes[] = {
    {ToolFormaAngulo1, &TForm1::B_edit_ang1}, {ToolFormaAngulo2, &TForm1::B_edit_ang2},
    {ToolFormaAngulo3, &TForm1::B_edit_ang3},
};
// The code of the sub-button that is down, or `fallback`.
int downChoice(const TForm1& form, std::span<const ShapeChoice> choices, int fallback) {
    for (const ShapeChoice& c : choices)
        if ((form.*c.button)->isChecked()) return c.code;
    return fallback;
}

QToolButton* buttonOf(const TForm1& form, std::span<const ShapeChoice> choices, int code) {
    for (const ShapeChoice& c : choices)
        if (c.code == code) return form.*c.button;
    return nullptr;
}

QPixmap glyphOf(const QToolButton* button) { return button->icon().pixmap(button->iconSize()); }

// Watches the palette parents' mouse: the press, moves and release of a hold go to the window
// instead of the button, which would otherwise treat them as a click of its own.
class PaletteHold final : public QObject {
public:
    explicit PaletteHold(TForm1& form) : QObject(&form), form_(form) {}

    // True ends the event here, so the button never sees it; false lets it through, as for
    // painting or key events.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        // Qt sends a double-click event in place of the second press of two quick clicks, so
        // without this case the second click would start no hold and its release would be ignored.
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton) form_.paletteMouseDown(button);
            return true;
        }
        case QEvent::MouseMove:
            if (form_.heldPaletteParent == button)
                form_.paletteMouseMove(button, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && form_.heldPaletteParent == button)
                form_.paletteMouseUp(button);
            return true;
        default: return false;
        }
    }

private:
    TForm1& form_;
};

}  // namespace

ButtonRect buttonRect(const QWidget& button) {
    const QRect g = button.geometry();
    return {g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
}

// The edges count as inside. A 28-pixel button at (2, 2) has the rectangle 2, 2, 30, 30 and
// accepts x from 2 to 30 and y from 4 to 28; a neighbour starting at x 30 shares that column, and
// the caller's search order decides.
bool pointInSpeedButton(const QWidget& button, int x, int y) {
    const ButtonRect r = buttonRect(button);
    return r.left <= x && x <= r.right && r.top + 2 <= y && y <= r.bottom - 2;
}

void TForm1::installPaletteHolds() {
    auto* hold = new PaletteHold(*this);
    for (QToolButton* b : {B_color, B_color_relleno, B_comp_1, B_hejes_1, B_hvector_1, B_edit_forma_punto,
                           B_edit_forma_linea, B_edit_forma_angulo})
        if (b) b->installEventFilter(hold);
}

QWidget* TForm1::paletteOf(const QToolButton* parent) const {
    if (parent == B_color || parent == B_color_relleno) return Panel_color;
    if (parent == B_comp_1) return Panel_comp;
    if (parent == B_hejes_1) return Panel_hejes;
    if (parent == B_hvector_1) return Panel_hvector;
    if (parent == B_edit_forma_punto) return Panel_forma_punto;
    if (parent == B_edit_forma_linea) return Panel_forma_linea;
    if (parent == B_edit_forma_angulo) return Panel_forma_angulo;
    return nullptr;
}

void TForm1::showPalette(QToolButton* parent, bool show) {
    QWidget* panel = paletteOf(parent);
    if (!panel) return;
    const bool shapes = panel == Panel_forma_punto || panel == Panel_forma_linea || panel == Panel_forma_angulo;
    if (!show) {
        if (shapes) {
            for (QWidget* p : {Panel_forma_punto, Panel_forma_linea, Panel_forma_angulo}) p->hide();
        } else {
            panel->hide();
        }
        return;
    }
    const QToolButton* anchor = panel == Panel_color ? B_color : parent;
    QWidget* area = panel->parentWidget();
    // The palettes' first row lies at y 2, so raising the panel by 2 puts that row level with the
    // anchor button.
    const int top = anchor->mapTo(area, QPoint(0, 0)).y() - 2;
    // With sample widths of 60 for Panel1 and 28 for the parent, the checks and vectors open at x
    // 93 when Panel2 is shown and at 60 when it is hidden; the axes open at 62 and 29. The shape
    // palettes keep the x they have.
    const bool editBar = !Panel2->isHidden();
    int left = panel->x();
    if (panel == Panel_color) left = Panel2->width();
    else if (panel == Panel_comp || panel == Panel_hvector)
        left = editBar ? Panel1->width() + parent->width() + 5 : Panel1->width();
    else if (panel == Panel_hejes)
        left = editBar ? Panel1->width() + 2 : Panel1->width() - parent->width() - 3;
    panel->move(left, top);
    panel->show();
    panel->raise();
}

void TForm1::paletteMouseDown(QToolButton* parent) {
    if (CanvasStateMachine* m = canvasMachine()) {
        m->resetConstruction();
        m->port().hideCalculatorWindow();
        m->port().hideAnimationWindow();
    }
    heldPaletteParent = parent;
    QTimer* timer = colourPaletteTimer;
    if (parent == B_comp_1) timer = checkPaletteTimer;
    else if (parent == B_hejes_1) timer = axesPaletteTimer;
    else if (parent == B_hvector_1) timer = vectorPaletteTimer;
    else if (parent == B_edit_forma_punto || parent == B_edit_forma_linea || parent == B_edit_forma_angulo) {
        timer = shapePaletteTimer;
        // Tag records which shape parent started the shared timer: 1 point, 2 line, 3 angle. It is
        // set before the timer starts.
        if (timer) timer->setProperty("Tag", parent == B_edit_forma_punto ? 1 : parent == B_edit_forma_linea ? 2 : 3);
    }
    // The timers exist once the window is started.
    if (timer) timer->start();
}

void TForm1::paletteMouseMove(QToolButton* parent, QPoint globalPosition) {
    QWidget* panel = paletteOf(parent);
    // A palette not shown yet cannot be aimed at.
    if (!panel || panel->isHidden()) return;
    // From the screen to the panel's parent, then to the panel itself, where the sub-buttons'
    // geometry is given: (100, 60) in the parent with the panel at (62, 40) becomes (38, 20).
    const QPoint at = panel->parentWidget()->mapFromGlobal(globalPosition) - panel->pos();
    for (QToolButton* sub : panel->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (pointInSpeedButton(*sub, at.x(), at.y())) {
            // Without this test every small move inside one sub-button would press it again. A
            // pointer that is on no sub-button presses nothing, so the last one stays down and is
            // what a release takes.
            if (!sub->isChecked()) pressSpeedButton(sub);
            return;
        }
    }
}

void TForm1::paletteMouseUp(QToolButton* parent) {
    // The timers stop first; one still running after a quick click would open the palette when the
    // button is no longer held.
    for (QTimer* t : {colourPaletteTimer, checkPaletteTimer, shapePaletteTimer, axesPaletteTimer, vectorPaletteTimer})
        if (t) t->stop();
    // Cleared before the choice is acted on, since that may open the colour dialog, and moves
    // arriving meanwhile must not count as part of the hold.
    heldPaletteParent = nullptr;
    showPalette(parent, false);
    // The sub-button down gives the tool, else the one the palette gave last.
    const auto down = [](auto buttonFor, std::initializer_list<int> codes, int fallback) {
        for (int code : codes)
            if (QToolButton* b = buttonFor(code); b && b->isChecked()) return code;
        return fallback;
    };
    if (parent == B_comp_1)
        chooseCheckTool(down([this](int code) { return checkButtonFor(code); },
                             {ToolCompPar, ToolCompPer, ToolComp3pa, ToolCompPert, ToolCompEq}, lastCheckTool));
    else if (parent == B_hejes_1)
        chooseAxesTool(down([this](int code) { return axesButtonFor(code); },
                            {ToolEjes, ToolEcoord, ToolPuncoord, ToolRepPun, ToolCuadricula}, lastAxesTool));
    else if (parent == B_hvector_1)
        chooseVectorTool(down([this](int code) { return vectorButtonFor(code); }, {ToolVector, ToolVectorSuma},
                              lastVectorTool));
    else if (parent == B_color || parent == B_color_relleno) takeColourChoice(parent);
    else takeShapeChoice(parent);
}

void TForm1::takeShapeChoice(QToolButton* parent) {
    // The point shapes are the default for a parent that is neither line nor angle. `last` points
    // at the matching member, so the shared code below updates the remembered tool of the right
    // palette.
    std::span<const ShapeChoice> choices = PointShapes;
    std::int32_t* last = &lastPointShapeTool;
    if (parent == B_edit_forma_linea) {
        choices = LineShapes;
        last = &lastLineShapeTool;
    } else if (parent == B_edit_forma_angulo) {
        choices = AngleShapes;
        last = &lastAngleShapeTool;
    }
    *last = downChoice(*this, choices, choices.front().code);
    QToolButton* sub = buttonOf(*this, choices, *last);
    pressSpeedButton(sub);
    QPixmap glyph = glyphOf(sub);
    drawDropDownMark(glyph, palette().color(QPalette::Button));
    parent->setIcon(glyph);
    BotEditClick(parent);
}

void TForm1::takeColourChoice(QToolButton* held) {
    QPixmap glyph;
    const Swatch* swatch = nullptr;
    for (const Swatch& s : Swatches)
        if ((this->*s.button)->isChecked()) swatch = &s;
    if (swatch) {
        chosenColour = programColour(*swatch);
        glyph = glyphOf(this->*swatch->button);
    } else if (B_rgb->isChecked()) {
        // Left down, it would send the next plain click into this branch and open the dialog
        // again; with no button down, the last branch reuses paletteGlyph and keeps chosenColour.
        B_rgb->setChecked(false);
        // The dialog works on a copy, so chosenColour changes only once a colour is accepted.
        std::int32_t colour = chosenColour;
        if (chooseRgbColour(this, colour)) {
            chosenColour = colour;
            const bool large = programOptions.largeButtons != 0;
            // A QRect built from two corners includes both, hence to - 1: large fills pixels 3 to
            // 19, a 17-pixel square, and small 2 to 15, a 14-pixel square. The black fill remains
            // as the border.
            const int from = large ? 3 : 2;
            const int to = large ? 20 : 16;
            paletteGlyph.fill(Qt::black);
            QPainter painter(&paletteGlyph);
            painter.fillRect(QRect(QPoint(from, from), QPoint(to - 1, to - 1)),
                             QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
            painter.end();
            glyph = paletteGlyph;
        } else {
            // With no colour accepted the choice falls back on red; 0x0000FF is what programColour
            // gives for 255, 0, 0.
            pressSpeedButton(B_rojo);
            chosenColour = 0x0000FF;
            glyph = glyphOf(B_rojo);
        }
    } else {
        // Neither case changes chosenColour. The mark is drawn on the copy in `glyph`, so
        // paletteGlyph stays unmarked for the next use.
        glyph = B_colorpar->isChecked() ? glyphOf(B_colorpar) : paletteGlyph;
    }
    drawDropDownMark(glyph, palette().color(QPalette::Button));
    B_color->setIcon(glyph);
    // The canvas machine gets the colour before BotEditClick runs, so the new value is in place by
    // then.
    shareChosenColour();
    BotEditClick(held);
}

void TForm1::shareChosenColour() {
    if (CanvasStateMachine* m = canvasMachine()) m->chosenColour = chosenColour;
}
