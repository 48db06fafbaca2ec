// The pop-out palettes and the attribute tools on the real, started main window with real mouse
// events: every palette entry applied to a selection changes exactly its attribute and undoes in one
// step; without a selection the tool applies per click; the delete, font and fill special cases.
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

#include "document/file_format.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/attribute_tools.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/frame/palettes.h"
#include "render/picking.h"
#include "started_window_fixture.h"

namespace {

// Drives the attribute tools through the real main window and compares the document before and
// after. The fixture creates seven elements whose list positions serve as addresses: points at 0
// to 2, then a segment, a circle, an angle and a distance. A palette choice goes from press and
// hold through a move to the release, then either changes the selected elements at once or leaves
// the tool active for clicks on the canvas. Tests fetch elements again by position after an
// operation instead of relying on old pointers. Answers for the font and colour dialogs are queued
// before the action that opens them.
class AttributeTools : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function alone, so it has to be
        // looked for here before the document is used.
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        // Creation order is list order, which gives these points the positions 0, 1 and 2. `c`
        // lies 90 above the middle of `a`-`b`, so the segment can be clicked at its middle away
        // from all three.
        a = make(KindPuntoLibre, nullptr, nullptr, nullptr, 0, 0);
        b = make(KindPuntoLibre, nullptr, nullptr, nullptr, 120, 0);
        c = make(KindPuntoLibre, nullptr, nullptr, nullptr, 60, 90);
        make(KindSegmento, a, b);
        make(KindCircunferenciaCentroPunto, a, c);
        make(KindAngulo, b, a, c);
        make(KindDistanciaPuntoPunto, a, b);
        // The positions hold only if the document started empty, so any other count stops the test
        // here.
        ASSERT_EQ(count(), 7);
    }

    // Recomputes after each creation, so an element built on this one next finds its parent up to
    // date.
    static elem* make(std::int32_t kind, elem* p1, elem* p2 = nullptr, elem* p3 = nullptr, double x = 0,
                      double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.parent3 = p3;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    static std::int32_t count() {
        std::int32_t n = 0;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) ++n;
        return n;
    }
    // Counts from 0 in list order; past the end the walk stops and null comes back.
    static elem* nth(std::int32_t i) {
        elem* e = currentDocument->firstElement;
        while (e && i-- > 0) e = e->nextElement;
        return e;
    }
    // The whole document as file bytes: comparing two of them shows a change in any saved
    // attribute, not just in the one a test looks at.
    static std::vector<std::uint8_t> saved() { return encodeDocumentFile(*currentDocument, nullptr); }
    // A document without a history counts as 0, so a test can take its start value before the
    // first step exists.
    static std::int32_t steps() { return currentDocument->history ? currentDocument->history->current : 0; }

    // Searches by object name anywhere under the form. A missing button is reported with its name
    // and comes back as null.
    QToolButton* button(const char* name) const {
        auto* b = form->findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static void moveOver(QWidget* held, QWidget* target) {
        const QPoint global = target->mapToGlobal(target->rect().center());
        // While a button is held, Qt sends the moves to the widget that was pressed. The event
        // therefore goes to `held`, with the left button down and the centre of `target` converted
        // into the coordinates of `held`.
        QMouseEvent move(QEvent::MouseMove, QPointF(held->mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(held, &move);
    }
    // Holds `parent` until its palette shows, moves onto `choice` (none: stays on the parent) and
    // releases there.
    void holdAndChoose(QToolButton* parent, QToolButton* choice) {
        QTest::mousePress(parent, Qt::LeftButton, Qt::NoModifier, parent->rect().center());
        QWidget* palette = form->paletteOf(parent);
        ASSERT_NE(palette, nullptr);
        // The palette need not be up right after the press, so the event loop runs until it shows,
        // for at most 3 seconds.
        ASSERT_TRUE(QTest::qWaitFor([palette] { return palette->isVisible(); }, 3000)) << "palette not shown";
        if (choice) moveOver(parent, choice);
        // The release is sent at the parent's centre even after a move onto a choice, so what gets
        // chosen has to come from the last move.
        QTest::mouseRelease(parent, Qt::LeftButton, Qt::NoModifier, parent->rect().center());
        EXPECT_FALSE(palette->isVisible());
    }

    elem* a = nullptr;
    elem* b = nullptr;
    elem* c = nullptr;
};

struct PaletteEntry {
    const char* parent;
    const char* choice;
    std::int32_t target;  // list index of the selected element
    // Returns a reference, so one function serves to read the attribute, preset it and put it
    // back.
    std::function<std::int32_t&(elem*)> field;
    std::int32_t expected;
};

std::int32_t& colourOf(elem* e) { return e->colour; }
std::int32_t& styleOf(elem* e) { return e->style; }
// The fill colour is kept in `mode`, where -1 means no fill.
std::int32_t& fillOf(elem* e) { return e->mode; }

TEST_F(AttributeTools, EveryPaletteEntryChangesOnlyItsAttributeOnTheSelectionAndUndoesInOneStep) {
    // Colours hold red in the low byte: red is 0x0000FF and 0xFF0000 is blue. `B_verde` appears
    // under both colour parents, and the parent that was pressed decides whether it goes into
    // `colour` or `mode`.
    const std::vector<PaletteEntry> entries = {
        {"B_color", "B_rojo2", 3, colourOf, 0x000080},   {"B_color", "B_verde", 3, colourOf, 0x00FF00},
        {"B_color", "B_verde2", 3, colourOf, 0x008000},  {"B_color", "B_azul", 3, colourOf, 0xFFFF00},
        {"B_color", "B_azul2", 3, colourOf, 0xFF0000},   {"B_color", "B_amar", 3, colourOf, 0x00FFFF},
        {"B_color", "B_amar2", 3, colourOf, 0x008080},   {"B_color", "B_gris", 3, colourOf, 0xC0C0C0},
        {"B_color", "B_gris2", 3, colourOf, 0x808080},   {"B_color", "B_blanco", 3, colourOf, 0xFFFFFF},
        {"B_color", "B_negro", 3, colourOf, 0x000000},   {"B_color", "B_violeta", 3, colourOf, 0xFF8080},
        {"B_color", "B_azmarino", 3, colourOf, 0xC08000}, {"B_color", "B_naranja", 3, colourOf, 0x0080FF},
        {"B_color", "B_rosado", 3, colourOf, 0xFF00FF},  {"B_color", "B_rojo", 3, colourOf, 0x0000FF},
        {"B_color_relleno", "B_verde", 4, fillOf, 0x00FF00},
        {"B_edit_forma_punto", "B_edit_pcruz", 0, styleOf, 4}, {"B_edit_forma_punto", "B_edit_pgran", 0, styleOf, 2},
        {"B_edit_forma_punto", "B_edit_pgran2", 0, styleOf, 3}, {"B_edit_forma_punto", "B_edit_pnor", 0, styleOf, 1},
        {"B_edit_forma_linea", "B_edit_lipun", 3, styleOf, 3},  {"B_edit_forma_linea", "B_edit_lipray", 3, styleOf, 4},
        {"B_edit_forma_linea", "B_edit_ligran", 3, styleOf, 2}, {"B_edit_forma_linea", "B_edit_linor", 3, styleOf, 1},
        {"B_edit_forma_angulo", "B_edit_ang2", 5, styleOf, 2},  {"B_edit_forma_angulo", "B_edit_ang3", 5, styleOf, 3},
        {"B_edit_forma_angulo", "B_edit_ang1", 5, styleOf, 1},
    };
    for (const PaletteEntry& entry : entries) {
        SCOPED_TRACE(std::string(entry.parent) + " / " + entry.choice);
        elem* target = nth(entry.target);
        // A value the entry will change.
        const bool shape = std::string(entry.parent).starts_with("B_edit_forma");
        // The preset must differ from the expected value, or a tool that did nothing would pass.
        // Shapes start at 1, or at 2 when 1 is expected; colours get the lowest bit of each byte
        // flipped, so 0x000080 starts as 0x010181.
        entry.field(target) = shape ? (entry.expected == 1 ? 2 : 1) : (entry.expected ^ 0x010101);
        // Taken after the preset and before the selection. The comparison after the undo runs with
        // the element selected again, so the selection must not be part of the saved bytes.
        const std::vector<std::uint8_t> before = saved();
        const std::int32_t original = entry.field(target);
        const std::int32_t stepsBefore = steps();
        // Just this element may be selected. Each round ends by clearing the selection, because an
        // element left over would take the next entry's change as well.
        target->selected = 1;
        holdAndChoose(button(entry.parent), button(entry.choice));
        target = nth(entry.target);
        EXPECT_EQ(entry.field(target), entry.expected);
        EXPECT_EQ(target->selected, 0);
        EXPECT_EQ(form->type, ToolSel) << "the move tool returns";
        EXPECT_EQ(steps(), stepsBefore + 1);
        // Exactly that attribute: put back, the document is what it was.
        const std::int32_t changed = entry.field(target);
        // With this one field set back by hand, bytes that still differ would mean the tool
        // touched something else. The changed value then goes in again, so the undo starts from
        // the state the tool left.
        entry.field(target) = original;
        EXPECT_EQ(saved(), before);
        entry.field(target) = changed;
        ASSERT_EQ(undoOneStep(), 1);
        EXPECT_EQ(saved(), before) << "one undo step restores it";
        // The step was taken with the element selected, and comes back so.
        setAllSelected(0);
    }
}

TEST_F(AttributeTools, ThePlainClickOfAPaletteParentTakesTheLastChoice) {
    CanvasStateMachine* m = form->canvasMachine();
    ASSERT_NE(m, nullptr);
    // Nothing is selected, so the choice stays active as the current tool instead of being applied
    // and ended.
    holdAndChoose(form->B_edit_forma_linea, button("B_edit_lipun"));
    EXPECT_EQ(form->type, ToolFormaLinea3);
    // Going to the move tool in between shows that the next click brings back a remembered choice,
    // not a tool that was still active.
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    QTest::mouseClick(form->B_edit_forma_linea, Qt::LeftButton);
    EXPECT_EQ(form->type, ToolFormaLinea3);
    // The form and the canvas machine each hold the current tool, and the two have to agree.
    EXPECT_EQ(m->type, ToolFormaLinea3);
    // A plain click on the check button gives the check tool used last.
    QTest::mouseClick(form->B_comp_1, Qt::LeftButton);
    EXPECT_EQ(m->type, ToolCompPar);
    holdAndChoose(form->B_comp_1, button("B_comp_eq"));
    EXPECT_EQ(m->type, ToolCompEq);
    QTest::mouseClick(form->Sel, Qt::LeftButton);
    QTest::mouseClick(form->B_comp_1, Qt::LeftButton);
    EXPECT_EQ(m->type, ToolCompEq);
}

TEST_F(AttributeTools, WithoutASelectionTheToolAppliesToEachClickedElementWithOneStepEach) {
    CanvasStateMachine* m = form->canvasMachine();
    ASSERT_NE(m, nullptr);
    holdAndChoose(form->B_color, button("B_verde"));
    ASSERT_EQ(m->type, ToolColor);
    EXPECT_EQ(m->chosenColour, 0x00FF00);
    const std::int32_t stepsBefore = steps();
    // The segment, under the pointer.
    int px = 0, py = 0;
    // The middle of the segment. The circle around `a` through `c` has a radius of about 108, so
    // it crosses the segment well to the right of here.
    mapWorldToScreen(60, 0, px, py);
    QMouseEvent move(QEvent::MouseMove, QPointF(px, py), QPointF(form->canvas->mapToGlobal(QPoint(px, py))),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    // Picking follows the pointer: the move fills `hitList`, and the click acts on its first
    // entry. Another element on top would stop the test at the check below.
    QCoreApplication::sendEvent(form->canvas, &move);
    ASSERT_EQ(hitList[0], nth(3));
    QTest::mouseClick(form->canvas, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    EXPECT_EQ(nth(3)->colour, 0x00FF00);
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(m->type, ToolColor) << "the tool stays for the next click";
    EXPECT_NE(nth(0)->colour, 0x00FF00);
}

TEST_F(AttributeTools, TheDeleteButtonWithASelectionOnlyDeselectsAndHideShowTogglesThree) {
    for (std::int32_t i : {0, 1, 2}) nth(i)->selected = 1;
    const std::int32_t stepsBefore = steps();
    QTest::mouseClick(form->B_elimelem, Qt::LeftButton);
    EXPECT_EQ(count(), 7);
    EXPECT_EQ(steps(), stepsBefore);
    for (std::int32_t i : {0, 1, 2}) EXPECT_EQ(nth(i)->selected, 0);

    // The delete button cleared the selection, so the points are selected again for the second
    // half.
    for (std::int32_t i : {0, 1, 2}) nth(i)->selected = 1;
    QTest::mouseClick(form->B_vernover, Qt::LeftButton);
    for (std::int32_t i : {0, 1, 2}) {
        EXPECT_EQ(nth(i)->visible, 0);
        EXPECT_EQ(nth(i)->selected, 0);
    }
    // The segment joins two points that are now hidden and still stays visible: hiding is not
    // passed on to dependent elements.
    EXPECT_EQ(nth(3)->visible, 1);
    EXPECT_EQ(form->type, ToolSel);
    EXPECT_EQ(steps(), stepsBefore + 1);
}

TEST_F(AttributeTools, EachAttributeButtonShowsItsPromptWithTheStepTextOfTheLoadedLanguage) {
    const struct {
        const char* button;
        // Null stands for the tool's own text in `ToolPromptTexts`; otherwise this is the exact
        // text expected.
        const char* prompt;
    } cases[] = {
        {"B_vernover", "Ocultar/Ver - Selecciona un elemento"},
        {"B_editelem", "Editar elemento - Selecciona un elemento"},
        {"B_elimelem", "Eliminar elemento - Selecciona un elemento"},
        // No step text for these: their own prompt stays.
        {"B_font", nullptr},
        {"B_color", "Cambiar la apariencia de un elemento"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Back to the move tool first, so each prompt comes from its own click and not from the
        // case before.
        QTest::mouseClick(form->Sel, Qt::LeftButton);
        QTest::mouseClick(button(c.button), Qt::LeftButton);
        const QString expected = c.prompt ? QString::fromUtf8(c.prompt)
                                          : QString::fromStdString(ToolPromptTexts[ToolFont]);
        // An empty expectation would match an empty status panel and prove nothing.
        EXPECT_FALSE(expected.isEmpty());
        EXPECT_EQ(form->statusPanels[2]->text(), expected);
    }
}

TEST_F(AttributeTools, TheSameFillColourTwiceRemovesTheFill) {
    CanvasStateMachine* m = form->canvasMachine();
    elem* circle = nth(4);
    // Starts without a fill. The first round fills the circle with the chosen colour; the second
    // finds that same colour there and takes the fill away, back to -1.
    circle->mode = -1;
    m->chosenColour = 0x00FF00;
    for (std::int32_t expected : {0x00FF00, -1}) {
        // Selected anew in each round, so the second call has something to act on even if the
        // first cleared the selection.
        nth(4)->selected = 1;
        applyAttributeToSelection(*m, ToolColorRelleno);
        EXPECT_EQ(nth(4)->mode, expected);
    }
}

TEST_F(AttributeTools, AFontWhoseColourIsTheBackgroundKeepsTheElementsColour) {
    CanvasStateMachine* m = form->canvasMachine();
    elem* distance = nth(6);
    ASSERT_TRUE(distance->font);
    distance->colour = 0x0000FF;
    distance->font->fontColour = 0x0000FF;
    tFont chosen = *distance->font;
    chosen.fontName = "Liberation Serif";
    // Text in the background colour could not be seen. Coming from the dialog, that colour means
    // the old one stays, while the font name is still taken.
    chosen.fontColour = currentDocument->backgroundColour;
    dialogs.fonts.push_back(chosen);
    m->type = ToolFont;
    // The tool is called directly, without a click, so its element has to be put into the hit list
    // by hand.
    hitList[0] = distance;
    applyEditToolToElement(*m);
    distance = nth(6);
    EXPECT_EQ(distance->font->fontName, "Liberation Serif");
    EXPECT_EQ(distance->colour, 0x0000FF);
    EXPECT_EQ(distance->font->fontColour, 0x0000FF);
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // For a single element the dialog opens with that element's own colour; for a selection the
    // next test expects black or white.
    EXPECT_EQ(dialogs.fontRequests[0].fontColour, 0x0000FF);
}

TEST_F(AttributeTools, TheFontButtonAsksOnceForTheWholeSelection) {
    // Becomes position 7, a second text beside the one at 6. The segment at 3 is selected along
    // with them as an element the font cannot apply to.
    make(KindDistanciaPuntoPunto, b, c);
    for (std::int32_t i : {3, 6, 7}) nth(i)->selected = 1;
    tFont chosen = *nth(6)->font;
    chosen.fontName = "Liberation Mono";
    chosen.fontColour = 0x00AA00;
    dialogs.fonts.push_back(chosen);
    const std::int32_t segmentColour = nth(3)->colour;
    const std::int32_t stepsBefore = steps();
    QTest::mouseClick(form->B_font, Qt::LeftButton);
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // The dialog opens with white on a black background and with black on any other. The two can
    // never be equal, so confirming the offered colour is not mistaken for keeping the old ones.
    EXPECT_EQ(dialogs.fontRequests[0].fontColour, currentDocument->backgroundColour == 0 ? 0xFFFFFF : 0x000000);
    for (std::int32_t i : {6, 7}) {
        EXPECT_EQ(nth(i)->font->fontName, "Liberation Mono");
        EXPECT_EQ(nth(i)->colour, 0x00AA00);
    }
    EXPECT_EQ(nth(3)->colour, segmentColour) << "a segment has no font";
    EXPECT_EQ(steps(), stepsBefore + 1);
    EXPECT_EQ(form->type, ToolSel);
}

TEST_F(AttributeTools, TheColourDialogEntryTakesItsColourAndCancelGoesBackToRed) {
    CanvasStateMachine* m = form->canvasMachine();
    // The queue holds optional colours: a value is the colour picked, `std::nullopt` a cancelled
    // dialog.
    dialogs.colours.push_back(0x336699);
    holdAndChoose(form->B_color, button("B_rgb"));
    EXPECT_EQ(m->chosenColour, 0x336699);
    EXPECT_EQ(dialogs.colourRequests.back(), 0x0000FF);
    // This entry opens a dialog and is no fixed colour itself, so it must not stay down
    // afterwards.
    EXPECT_FALSE(button("B_rgb")->isChecked());
    // Cancelling also drops the 0x336699 of the first round: the choice falls back to red, and the
    // red button shows it.
    dialogs.colours.push_back(std::nullopt);
    holdAndChoose(form->B_color, button("B_rgb"));
    EXPECT_EQ(m->chosenColour, 0x0000FF);
    EXPECT_TRUE(button("B_rojo")->isChecked());
}

TEST(SpeedButtonHitTest, TheMarginsAtTopAndBottomBelongToNoButton) {
    QWidget parent;
    QWidget b(&parent);
    b.setGeometry(10, 20, 28, 28);
    // The bottom is top plus height, 20 + 28 = 48, one more than `QRect::bottom()` would give.
    const ButtonRect r = buttonRect(b);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.bottom, 48);
    // Points are in the parent's coordinates. The right edge, 10 + 28 = 38, still hits and 39
    // misses. Vertically the hits run from 22 to 46, so 21 and 47 miss although they lie within
    // the button's rectangle.
    EXPECT_TRUE(pointInSpeedButton(b, 10, 22));
    EXPECT_TRUE(pointInSpeedButton(b, 38, 46));
    EXPECT_FALSE(pointInSpeedButton(b, 20, 21));
    EXPECT_FALSE(pointInSpeedButton(b, 20, 47));
    EXPECT_FALSE(pointInSpeedButton(b, 39, 30));
}

}  // namespace
