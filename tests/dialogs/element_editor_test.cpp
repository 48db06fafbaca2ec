// The element editor over the real, started main window, operated with real clicks and typing: the
// common attributes of one element of each class round-trip through OK, Cancel leaves the saved
// file byte-identical, and the class-specific fields (names and labels, sample and iteration
// counts, graph domain, decimals, table orientation, axes units, angle range, bitmap anchor, units)
// behave with their limits. The canvas opens it from the move tool's right click and the edit tool.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/EDITELEM.h"
#include "dialogs/vlista.h"
#include "document/file_format.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/constructions/iteration.h"
#include "engine/expr/expr_compiler.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// Creates an element as the canvas would: parents and position go in a request, a list of points
// goes through the shared creationContext. The result is a borrowed pointer into the current
// document. Unused parents stay null, and `points` serves kinds built from a list, such as
// polygons, tables and five-point conics.
elem* make(std::int32_t kind, elem* p1, elem* p2 = nullptr, elem* p3 = nullptr, double x = 0, double y = 0,
           std::vector<elem*> points = {}) {
    ConstructionRequest r;
    r.kind = kind;
    r.parent1 = p1;
    r.parent2 = p2;
    r.parent3 = p3;
    r.x = x;
    r.y = y;
    creationContext.pointList = points;
    elem* e = createElement(&r);
    // The list is shared by later creations, so it is emptied at once to keep these points out of
    // the next element.
    creationContext.pointList.clear();
    // Recomputed before returning, so the caller can read coordinates or build dependents on the
    // new element straight away.
    recomputationPass();
    return e;
}

// Gives each test three free points and the means to open the editor on an element and operate it.
// The points are the first elements of the document, in the order a, b, c, and several tests rely
// on this when they reach b as firstElement->nextElement.
class ElementEditorTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed assertion in the base SetUp returns from that function alone, so the failure
        // has to be checked before going on.
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        a = make(KindPuntoLibre, nullptr, nullptr, nullptr, 0, 0);
        b = make(KindPuntoLibre, nullptr, nullptr, nullptr, 160, 0);
        c = make(KindPuntoLibre, nullptr, nullptr, nullptr, 60, 110);
    }
    void TearDown() override {
        // creationContext outlives the test, so the point list is emptied before the window is
        // taken down.
        creationContext.pointList.clear();
        StartedWindowTest::TearDown();
    }

    // The document as the bytes a save would write. Comparing two of these covers whatever the
    // file format stores, without naming fields.
    static std::vector<std::uint8_t> saved() { return encodeDocumentFile(*currentDocument, nullptr); }

    // Opens the editor on e and lets `drive` operate it.
    std::int32_t edit(elem* e, const std::function<void(TEdit_elem&)>& drive) {
        // The driver is queued first because runElementEditor returns after the editor has closed.
        // The cast is unchecked, so the next window shown has to be the editor, and `drive` has to
        // close it.
        dialogs.drivers.push_back([drive](QDialog& w) { drive(static_cast<TEdit_elem&>(w)); });
        const std::int32_t result = runElementEditor(form.get(), e);
        EXPECT_TRUE(dialogs.drivers.empty()) << "the editor was not shown";
        return result;
    }
    // A hidden button fails the test here. The assertion returns from this helper alone, so the
    // calling driver carries on.
    static void click(QAbstractButton* b) {
        ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Goes through key events, so the field's own input handling runs as it does for a user. An
    // empty text just leaves the field cleared, which the label tests use.
    static void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
    // Every iteration flag of a new iteration toggled: own colour off first, which enables "cf".
    static void clickIterationFlags(TEdit_elem& w) {
        click(w.Bitc);
        // Holds if own colour was on beforehand. Were it off, the click above would turn it on and
        // "cf" would be disabled.
        ASSERT_TRUE(w.Bitcu->isEnabled());
        for (QToolButton* f : {w.Bitcu, w.Bitf, w.Bitp}) click(f);
    }

    elem* a = nullptr;
    elem* b = nullptr;
    elem* c = nullptr;
};

// The class-specific fields of a row: set while the editor is open, read back after OK.
struct Sample {
    // Shown in the failure trace to tell which row of the table failed.
    const char* what;
    // Makes the element to edit from the fixture's three points and returns it.
    std::function<elem*(ElementEditorTest&, elem*, elem*, elem*)> build;
    // Empty by default, as is `check`. The loop tests both before calling, so a row without
    // specific fields gives just a builder.
    std::function<void(TEdit_elem&)> drive = {};
    std::function<void(const elem*)> check = {};
};

// A locus of the midpoint of c and a point running on the circle about a through b.
elem* buildLocus(elem* a, elem* b, elem* c) {
    // Filled by hand because make has no argument for y2. This creation does not recompute, but
    // the make calls in the return statement do.
    ConstructionRequest r;
    r.kind = KindPuntoEnElemento;
    r.parent1 = make(KindCircunferenciaCentroPunto, a, b);
    r.y2 = 0.25;
    elem* driver = createElement(&r);
    // The same driver is a parent of the midpoint and the second parent of the locus: the traced
    // point has to depend on the point that runs.
    return make(KindLugarGeometrico, make(KindPuntoMedio, c, driver), driver);
}

// An iteration of depth 3 carrying a along the translation by a far-away vector.
elem* buildIteration(elem* a) {
    // The vector goes from (500, 500) to (520, 500), a shift of (20, 0), so a at (0, 0) has its
    // first image at (20, 0).
    elem* from = make(KindPuntoLibre, nullptr, nullptr, nullptr, 500, 500);
    elem* to = make(KindPuntoLibre, nullptr, nullptr, nullptr, 520, 500);
    // The first row holds the starting elements and the second their images in the same order.
    // Both travel in creationContext and are cleared after creation so that they do not reach a
    // later one.
    creationContext.iterationRows = {{a}, {make(KindPuntoTraslacion, a, from, to)}};
    creationContext.iterationCount = 3;
    elem* it = make(KindIteracion, nullptr);
    creationContext.iterationRows.clear();
    return it;
}

elem* buildGrid() {
    // The axes come back through the reference argument, and the grid takes them as its parent.
    elem* axes = nullptr;
    findOrCreateAxes(axes, 1);
    return make(KindCuadricula, axes);
}

// The font the label and function rows choose through the font button.
tFont chosenFont() {
    // Used both as the scripted answer and as the expected value, so the two cannot drift apart.
    tFont f;
    f.fontName = "Liberation Serif";
    f.fontColour = 0x0000FF;
    f.fontSize = 17;
    f.bold = 1;
    return f;
}

void chooseFont(TEdit_elem& w, ScriptedDialogs& dialogs) {
    // The answer must be queued before the click, which opens the font dialog. The queue being
    // empty afterwards shows that the dialog did ask for it.
    dialogs.fonts.push_back(chosenFont());
    ASSERT_TRUE(w.B_tiplet->isVisible());
    QTest::mouseClick(w.B_tiplet, Qt::LeftButton);
    EXPECT_TRUE(dialogs.fonts.empty());
}

// Compares the four font fields that chosenFont sets, and first requires that the element has a
// font of its own.
void expectChosenFont(const elem* e) {
    ASSERT_NE(e->font, nullptr);
    const tFont f = chosenFont();
    EXPECT_EQ(e->font->fontName, f.fontName);
    EXPECT_EQ(e->font->fontColour, f.fontColour);
    EXPECT_EQ(e->font->fontSize, f.fontSize);
    EXPECT_EQ(e->font->bold, f.bold);
}

// One element of each class the canvas creates, with the common attributes edited on it.
TEST_F(ElementEditorTest, CommonAttributesOfEveryClassRoundTripThroughOk) {
    const std::vector<Sample> samples = {
        {"point", [](auto&, elem* a, elem*, elem*) { return a; }},
        {"line", [](auto&, elem* a, elem* b, elem*) { return make(KindRectaPor2Puntos, a, b); }},
        {"ray", [](auto&, elem* a, elem* b, elem*) { return make(KindSemirectaPor2Puntos, a, b); }},
        {"segment", [](auto&, elem* a, elem* b, elem*) { return make(KindSegmento, a, b); }},
        {"polygon", [](auto&, elem* a, elem* b, elem* c) { return make(KindPoligono, nullptr, nullptr, nullptr, 0, 0, {a, b, c}); }},
        {"circle", [](auto&, elem* a, elem* b, elem*) { return make(KindCircunferenciaCentroPunto, a, b); }},
        {"arc", [](auto&, elem* a, elem* b, elem* c) { return make(KindArco3Puntos, a, c, b); }},
        {"angle", [](auto&, elem* a, elem* b, elem* c) { return make(KindAngulo, b, a, c); }},
        {"distance", [](auto&, elem* a, elem* b, elem*) { return make(KindDistanciaPuntoPunto, a, b); }},
        {"axes", [](auto&, elem*, elem*, elem*) {
             elem* axes = nullptr;
             findOrCreateAxes(axes, 1);
             recomputationPass();
             return axes;
         }},
        {"table", [](auto&, elem* a, elem* b, elem*) {
             // A table shows values, so it is built on a measurement and not directly on the
             // points.
             elem* d = make(KindDistanciaPuntoPunto, a, b);
             return make(KindTabla, nullptr, nullptr, nullptr, 0, 0, {d});
         }},
        {"equation", [](auto&, elem* a, elem* b, elem*) { return make(KindEcuacionRecta, make(KindRectaPor2Puntos, a, b)); }},
        {"coordinates", [](auto&, elem* a, elem*, elem*) { return make(KindCoordenadasPunto, a); }},
        {"check", [](auto&, elem* a, elem* b, elem* c) {
             return make(KindComprobadorParalelismo, make(KindRectaPor2Puntos, a, b), make(KindRectaPor2Puntos, a, c));
         }},
        {"conic", [](auto&, elem* a, elem* b, elem* c) {
             // Two more points complete the five this conic needs. They stay in the document for
             // the rows that follow.
             elem* d = make(KindPuntoLibre, nullptr, nullptr, nullptr, 10, 150);
             elem* e = make(KindPuntoLibre, nullptr, nullptr, nullptr, 170, 90);
             return make(KindConica5Puntos, nullptr, nullptr, nullptr, 0, 0, {a, b, c, d, e});
         }},
        {"vector", [](auto&, elem* a, elem* b, elem*) { return make(KindVector, a, b); }},
        {"button", [](auto&, elem* a, elem*, elem*) { return make(KindBotonOcultarVer, nullptr, nullptr, nullptr, 40, 40, {a}); }},
        {"bitmap", [](auto&, elem* a, elem*, elem*) { return make(KindBitmap, a); }},
        {"locus", [](auto&, elem* a, elem* b, elem* c) { return buildLocus(a, b, c); },
         [](TEdit_elem& w) { type(w.Ed_npLG, QStringLiteral("400")); },
         [](const elem* e) { EXPECT_EQ(static_cast<const CurveElement*>(e)->sampleCount, 400); }},
        {"grid-node locus", [](auto&, elem*, elem*, elem* c) {
             // The running point sits on a grid and not on a circle, which makes the editor offer
             // point styles and hide the sample count.
             elem* node = make(KindPuntoEnCuadricula, buildGrid());
             return make(KindLugarGeometrico, make(KindPuntoMedio, node, c), node);
         },
         [](TEdit_elem& w) {
             // Traced points on the grid's nodes: drawn as points, their count fixed by the grid.
             EXPECT_TRUE(w.pointStyles[0]->isVisible());
             EXPECT_FALSE(w.Ed_npLG->isVisible());
         }},
        {"label", [](auto&, elem*, elem*, elem*) {
             auto* label = static_cast<nombre*>(make(KindNombre, make(KindPuntoLibre, nullptr, nullptr, nullptr, 30, 70)));
             // The label gets a text before it is edited. The loop then replaces it with "Z9" like
             // any other name.
             label->labelText = "L";
             return label;
         },
         [this](TEdit_elem& w) { chooseFont(w, dialogs); },
         [](const elem* e) { expectChosenFont(e); }},
        {"function", [](auto&, elem*, elem*, elem*) { return make(KindFuncion, nullptr); },
         [this](TEdit_elem& w) {
             EXPECT_TRUE(w.windowTitle().contains(QStringLiteral(": ")));
             chooseFont(w, dialogs);
         },
         [](const elem* e) { expectChosenFont(e); }},
        {"graph", [](auto&, elem*, elem*, elem*) { return make(KindRepresentacionFuncion, make(KindFuncion, nullptr)); },
         [](TEdit_elem& w) {
             type(w.Ed_exta, QStringLiteral("-1"));
             type(w.Ed_extb, QStringLiteral("5"));
             type(w.Ed_npLG, QStringLiteral("250"));
         },
         [](const elem* e) {
             // A graph keeps the lower end of its domain in y and the upper end in x2.
             EXPECT_EQ(e->y, -1.0);
             EXPECT_EQ(e->x2, 5.0);
             EXPECT_EQ(static_cast<const CurveElement*>(e)->sampleCount, 250);
         }},
        {"grid", [](auto&, elem*, elem*, elem*) { return buildGrid(); }},
        {"iteration", [](auto&, elem* a, elem*, elem*) { return buildIteration(a); },
         [](TEdit_elem& w) {
             // A new iteration draws its copy points in its own colour; "cf" waits until that is off.
             EXPECT_FALSE(w.Bitcu->isEnabled());
             clickIterationFlags(w);
             type(w.Ed_npLG, QStringLiteral("2"));
         },
         [](const elem* e) {
             const auto* it = static_cast<const IterationElement*>(e);
             // Each flag was toggled once, so a new iteration starts with deepestOnly 0,
             // drawCopyPoints 1 and useOwnColour 1. The typed 2 replaces the depth of 3 it was
             // built with.
             EXPECT_EQ(it->deepestOnly, 1);
             EXPECT_EQ(it->drawCopyPoints, 0);
             EXPECT_EQ(it->useOwnColour, 0);
             EXPECT_EQ(it->aux, 111);
             EXPECT_EQ(it->depth, 2);
         }},
    };
    // Elements are not removed between rows, so the document grows and later rows are edited among
    // the earlier ones.
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.what);
        elem* e = s.build(*this, a, b, c);
        ASSERT_NE(e, nullptr);
        // The position is noted before editing so that the element can be found again from the
        // head of the list afterwards. The count is of elements before it: a gives 0, b gives 1.
        const std::int32_t index = [e] {
            std::int32_t i = 0;
            for (elem* x = currentDocument->firstElement; x && x != e; x = x->nextElement) ++i;
            return i;
        }();
        const std::int32_t oldStyle = e->style;
        std::int32_t newStyle = oldStyle;
        // Tables, equations and function graphs have no name field, so for them the field must be
        // hidden and the label checks are skipped.
        const bool named = classOfKind(e->kind) != ClassTabla && classOfKind(e->kind) != ClassEcuacion &&
                           e->kind != KindRepresentacionFuncion;
        edit(e, [&](TEdit_elem& w) {
            EXPECT_EQ(w.editedElement, e);
            click(w.paletteButtons[2]);  // green
            EXPECT_TRUE(w.paletteButtons[2]->isChecked());
            EXPECT_FALSE(w.paletteButtons[0]->isChecked());
            // Which set of style buttons shows depends on the class. The stored style is the
            // button's index plus one: button 1 gives 2, and angle button 2 gives 3. If no set is
            // visible, the style must stay as it was.
            for (auto* set : {w.pointStyles.data(), w.lineStyles.data()}) {
                if (set[1]->isVisible()) {
                    click(set[1]);
                    newStyle = 2;
                }
            }
            if (w.angleStyles[2]->isVisible()) {
                click(w.angleStyles[2]);
                newStyle = 3;
            }
            // Toggles visibility. The sample elements start visible, so after OK `visible` is
            // expected to be 0.
            click(w.verelem);
            EXPECT_EQ(w.ed_nom->isVisible(), named);
            if (named) type(w.ed_nom, QStringLiteral("Z9"));
            if (s.drive) s.drive(w);
            click(w.BAceptar);
        });
        // Walks to the noted position in the list as it is now, because a checkpoint taken during
        // the edit can replace the elements.
        elem* edited = currentDocument->firstElement;
        for (std::int32_t i = 0; i < index && edited; ++i) edited = edited->nextElement;
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->colour, 0x00FF00);
        // A colour picked from the palette is a fixed one, so no element may be left driving it.
        EXPECT_EQ(edited->colourDriver, nullptr);
        EXPECT_EQ(edited->style, newStyle);
        EXPECT_EQ(edited->visible, 0);
        // The name field writes to a different place for each class. A check stores the text of
        // the result it shows now, a button its caption and a label its own text. Other named
        // elements get an attached label that carries the name.
        if (classOfKind(edited->kind) == ClassPropiedad) {
            const auto* check = static_cast<comprop*>(edited);
            EXPECT_EQ(edited->mode == 1 ? check->trueText : check->falseText, "Z9");
        } else if (classOfKind(edited->kind) == ClassBoton) {
            EXPECT_EQ(static_cast<boton*>(edited)->caption, "Z9");
        } else if (edited->kind == KindNombre) {
            EXPECT_EQ(static_cast<nombre*>(edited)->labelText, "Z9");
        } else if (named) {
            ASSERT_NE(edited->label, nullptr);
            EXPECT_EQ(static_cast<nombre*>(edited->label)->labelText, "Z9");
        }
        if (s.check) s.check(edited);
        EXPECT_EQ(currentDocument->modified, 1);
    }
}

TEST_F(ElementEditorTest, CancelLeavesTheSavedFileByteIdentical) {
    elem* segment = make(KindSegmento, a, b);
    elem* distance = make(KindDistanciaPuntoPunto, a, b);
    elem* axes = nullptr;
    findOrCreateAxes(axes, 1);
    // Bejeuni1 makes yUnit equal to xUnit, so yUnit is given a value of its own for the cancelled
    // click to put at risk.
    static_cast<AxesElement*>(axes)->yUnit = 25.0;
    recomputationPass();
    auto* label = static_cast<nombre*>(make(KindNombre, c));
    label->labelText = "C";
    elem* locus = buildLocus(a, b, c);
    elem* function = make(KindFuncion, nullptr);
    elem* graph = make(KindRepresentacionFuncion, function);
    elem* grid = buildGrid();
    elem* iteration = buildIteration(a);
    // The cast gives the braced list a single element type, without which the loop's type could
    // not be deduced.
    for (elem* e : {segment, distance, axes, static_cast<elem*>(label), locus, function, graph, grid, iteration}) {
        SCOPED_TRACE(e->kind);
        // Taken anew for each element, so a difference is blamed on the edit that made it.
        const std::vector<std::uint8_t> before = saved();
        // One driver serves nine kinds of element, so it asks whether a control is visible before
        // using it and changes as much as the kind allows.
        edit(e, [](TEdit_elem& w) {
            click(w.paletteButtons[5]);
            if (w.lineStyles[3]->isVisible()) click(w.lineStyles[3]);
            if (w.pointStyles[3]->isVisible()) click(w.pointStyles[3]);
            click(w.verelem);
            if (w.Bitf->isVisible()) clickIterationFlags(w);
            if (w.Ed_npLG->isVisible()) type(w.Ed_npLG, QStringLiteral("123"));
            if (w.Ed_exta->isVisible()) {
                type(w.Ed_exta, QStringLiteral("-2"));
                type(w.Ed_extb, QStringLiteral("7"));
            }
            if (w.CB_ndec->isVisible()) {
                w.CB_ndec->setFocus();
                QTest::keyClick(w.CB_ndec, Qt::Key_Down);
            }
            if (w.Buni->isVisible()) click(w.Buni);
            if (w.Bejeuni1->isVisible()) click(w.Bejeuni1);
            if (w.vernom->isVisible()) click(w.vernom);
            if (w.ed_nom->isVisible()) type(w.ed_nom, QStringLiteral("nuevo"));
            click(w.BCancelar);
        });
        // Some controls write to the element while the editor is open, as the iteration flags do.
        // Equal bytes show that Cancel has put such values back too.
        EXPECT_EQ(saved(), before);
    }
    // Esc is Cancel too.
    const std::vector<std::uint8_t> before = saved();
    edit(segment, [](TEdit_elem& w) {
        // A change is made first, so that Esc has something to undo.
        click(w.paletteButtons[7]);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(saved(), before);
}

TEST_F(ElementEditorTest, NamesCreateChangeAndDeleteLabels) {
    edit(a, [](TEdit_elem& w) {
        type(w.ed_nom, QStringLiteral("P"));
        click(w.BAceptar);
    });
    // Point a had no label, so typing a name must create one and attach it to the point.
    ASSERT_NE(a->label, nullptr);
    elem* label = a->label;
    EXPECT_EQ(label->kind, KindNombre);
    EXPECT_EQ(static_cast<nombre*>(label)->labelText, "P");
    // The label hidden from the name toggle, applied on OK.
    edit(a, [](TEdit_elem& w) {
        EXPECT_EQ(w.ed_nom->text(), QStringLiteral("P"));
        click(w.vernom);
        click(w.BAceptar);
    });
    // Hiding keeps the label element and its text and clears just its visibility.
    EXPECT_EQ(a->label->visible, 0);
    // Emptied: the label goes.
    edit(a, [](TEdit_elem& w) {
        type(w.ed_nom, QString());
        click(w.BAceptar);
    });
    EXPECT_EQ(a->label, nullptr);
    // A label edited as itself and emptied is deleted and nothing else is applied.
    edit(b, [](TEdit_elem& w) {
        type(w.ed_nom, QStringLiteral("Q"));
        click(w.BAceptar);
    });
    ASSERT_NE(b->label, nullptr);
    // From here the label is the edited element, not the point that carries it.
    elem* q = b->label;
    const std::int32_t bColour = b->colour;
    edit(q, [](TEdit_elem& w) {
        EXPECT_EQ(w.ed_nom->text(), QStringLiteral("Q"));
        type(w.ed_nom, QString());
        click(w.BAceptar);
        // OK has deleted the label while the driver still holds the window, so the editor must
        // have dropped its pointer by now.
        EXPECT_EQ(w.editedElement, nullptr);
    });
    EXPECT_EQ(b->label, nullptr);
    EXPECT_EQ(b->colour, bColour);
    // The picking results could still name the deleted label, so the first entry is expected to be
    // null.
    EXPECT_EQ(hitList[0], nullptr);
}

TEST_F(ElementEditorTest, TheSampleCountIsHeldWithinItsBoundsAndBadTextChangesNothing) {
    auto* locus = static_cast<CurveElement*>(buildLocus(a, b, c));
    ASSERT_NE(locus, nullptr);
    ASSERT_EQ(locus->kind, KindLugarGeometrico);
    struct Case {
        const char* typed;
        std::int32_t expected;
    };
    const std::int32_t start = locus->sampleCount;
    // The cases share one locus, so order matters. 70000 is cut to the upper bound 50000. "05" and
    // "5x" are refused and leave that 50000 in place. 5 is accepted as a number and raised to the
    // lower bound 10, and 300 lies within the bounds and is stored unchanged.
    for (const Case& k : {Case{"70000", 50000}, Case{"05", 50000}, Case{"5x", 50000}, Case{"5", 10}, Case{"300", 300}}) {
        SCOPED_TRACE(k.typed);
        edit(locus, [&](TEdit_elem& w) {
            ASSERT_TRUE(w.Ed_npLG->isVisible());
            type(w.Ed_npLG, QString::fromLatin1(k.typed));
            click(w.BAceptar);
        });
        EXPECT_EQ(locus->sampleCount, k.expected);
    }
    EXPECT_NE(start, 0);
}

TEST_F(ElementEditorTest, DecimalsTableOrientationAxesUnitsAndTheAngleRange) {
    elem* distance = make(KindDistanciaPuntoPunto, a, b);
    // A stored 12 is shown as entry 2, and OK writes 2 back although the user chose nothing. One
    // Down in the next edit then moves from 2 to 3.
    distance->decimals = 12;
    edit(distance, [](TEdit_elem& w) {
        EXPECT_EQ(w.CB_ndec->currentIndex(), 2);
        click(w.BAceptar);
    });
    EXPECT_EQ(distance->decimals, 2);
    edit(distance, [](TEdit_elem& w) {
        w.CB_ndec->setFocus();
        QTest::keyClick(w.CB_ndec, Qt::Key_Down);
        click(w.BAceptar);
    });
    EXPECT_EQ(distance->decimals, 3);
    // A distance shows or hides its unit.
    const std::int32_t unit = distance->measureKind;
    // The unit must be on at the start, or the 0 expected after the click would prove nothing.
    ASSERT_NE(unit, 0);
    edit(distance, [](TEdit_elem& w) {
        click(w.Buni);
        click(w.BAceptar);
    });
    EXPECT_EQ(distance->measureKind, 0);

    elem* table = make(KindTabla, nullptr, nullptr, nullptr, 0, 0, {distance});
    // The table's orientation is kept in `mode` with the value-state constants: ValueUndefined
    // shows as a checked B_f_tabla, and unchecking it stores ValueValid.
    ASSERT_EQ(table->mode, ValueUndefined);
    edit(table, [](TEdit_elem& w) {
        EXPECT_TRUE(w.B_f_tabla->isChecked());
        EXPECT_FALSE(w.ed_nom->isVisible());
        click(w.B_f_tabla);
        click(w.BAceptar);
    });
    EXPECT_EQ(table->mode, ValueValid);

    elem* axes = nullptr;
    findOrCreateAxes(axes, 1);
    auto* ax = static_cast<AxesElement*>(axes);
    // Unequal units are what enables Bejeuni1. After the click they are equal, nothing is left to
    // do, and the button goes disabled.
    ax->yUnit = 20.0;
    edit(axes, [](TEdit_elem& w) {
        ASSERT_TRUE(w.Bejeuni1->isEnabled());
        click(w.Bejeuni1);
        EXPECT_FALSE(w.Bejeuni1->isEnabled());
        click(w.BAceptar);
    });
    EXPECT_EQ(ax->yUnit, ax->xUnit);

    // The range marker stays even on Cancel.
    elem* angle = make(KindAngulo, b, a, c);
    edit(angle, [](TEdit_elem& w) {
        click(w.B02pi);
        click(w.BCancelar);
    });
    // B02pi writes to the element on the click itself: -1111 in y2 when on, 0 when off.
    EXPECT_EQ(angle->y2, -1111.0);
    // Starts from the marker the cancelled edit left, so the button opens checked and this click
    // switches it off.
    edit(angle, [](TEdit_elem& w) {
        EXPECT_TRUE(w.B02pi->isChecked());
        click(w.B02pi);
        click(w.BAceptar);
    });
    EXPECT_EQ(angle->y2, 0.0);
}

TEST_F(ElementEditorTest, TheBitmapAnchorAndTheColourDialog) {
    elem* bitmap = make(KindBitmap, a);
    edit(bitmap, [](TEdit_elem& w) {
        EXPECT_TRUE(w.anchorButtons[0]->isChecked());
        // The anchor is stored as the button's index plus one, so button 8 gives mode 9.
        click(w.anchorButtons[8]);
        click(w.BAceptar);
    });
    EXPECT_EQ(bitmap->mode, 9);
    // This bitmap has no parent point to be anchored to, so its anchor buttons are shown but
    // disabled.
    elem* free = make(KindBitmap, nullptr, nullptr, nullptr, 50, 50);
    edit(free, [](TEdit_elem& w) {
        EXPECT_TRUE(w.anchorButtons[0]->isVisible());
        EXPECT_FALSE(w.anchorButtons[0]->isEnabled());
        click(w.BCancelar);
    });

    // The scripted answer for the colour dialog that Brgb opens. It matches no palette entry, so
    // no palette button may stay checked.
    dialogs.colours.push_back(0x123456);
    edit(a, [](TEdit_elem& w) {
        click(w.Brgb);
        for (QToolButton* p : w.paletteButtons) EXPECT_FALSE(p->isChecked());
        click(w.BAceptar);
    });
    EXPECT_EQ(a->colour, 0x123456);
    // The dialog has to be opened with the colour the point had before the change.
    EXPECT_EQ(dialogs.colourRequests.back(), 0x0000FF);
}

TEST_F(ElementEditorTest, IterationFlagsAndCountWithTheirLimit) {
    auto* it = static_cast<IterationElement*>(buildIteration(a));
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(it->kind, KindIteracion);
    // Kept in the order Bitf, Bitp, Bitc, the order in which both drivers below click the buttons.
    const std::int32_t flags[3] = {it->deepestOnly, it->drawCopyPoints, it->useOwnColour};
    const std::vector<std::uint8_t> before = saved();
    edit(it, [](TEdit_elem& w) {
        for (QToolButton* f : {w.Bitf, w.Bitp, w.Bitc}) click(f);
        click(w.BCancelar);
    });
    EXPECT_EQ(saved(), before) << "Cancel puts the flags back";
    edit(it, [](TEdit_elem& w) {
        EXPECT_EQ(w.Ed_npLG->text(), QStringLiteral("3"));
        for (QToolButton* f : {w.Bitf, w.Bitp, w.Bitc}) click(f);
        // Read from the element in the middle of the edit: the own-colour flag is already written
        // before OK, and "cf" is enabled exactly while that flag is 0.
        EXPECT_EQ(w.Bitcu->isEnabled(), static_cast<IterationElement*>(w.editedElement)->useOwnColour == 0);
        type(w.Ed_npLG, QStringLiteral("1000000"));
        click(w.BAceptar);
    });
    EXPECT_EQ(it->deepestOnly, 1 - flags[0]);
    EXPECT_EQ(it->drawCopyPoints, 1 - flags[1]);
    EXPECT_EQ(it->useOwnColour, 1 - flags[2]);
    // The upper limit is worked out for the iteration at hand, so the expected depth comes from
    // the same clamp and not from a fixed number.
    EXPECT_EQ(it->depth, clampIterationDepth(it, 1000000));
    edit(it, [](TEdit_elem& w) {
        type(w.Ed_npLG, QStringLiteral("0"));
        click(w.BAceptar);
    });
    // A typed 0 is raised to 1, the smallest depth.
    EXPECT_EQ(it->depth, 1);
}

TEST_F(ElementEditorTest, AGraphsDomainIsEvaluatedAndAnEmptyOneRefused) {
    elem* f = make(KindFuncion, nullptr);
    elem* graph = make(KindRepresentacionFuncion, f);
    ASSERT_EQ(graph->kind, KindRepresentacionFuncion);
    edit(graph, [](TEdit_elem& w) {
        EXPECT_FALSE(w.ed_nom->isVisible());
        EXPECT_TRUE(w.Lab_vi->text().startsWith(QStringLiteral("<= ")));
        // The fields take expressions as well as numbers. 2*pi is about 6.28, below the upper end
        // 10, so this domain is accepted.
        type(w.Ed_exta, QStringLiteral("2*pi"));
        type(w.Ed_extb, QStringLiteral("10"));
        click(w.BAceptar);
    });
    EXPECT_NEAR(graph->y, 2 * M_PI, 1e-12);
    EXPECT_EQ(graph->x2, 10.0);
    // From 3 to 3 has no width, so it is refused as a whole and both ends keep their values from
    // the edit before.
    edit(graph, [](TEdit_elem& w) {
        type(w.Ed_exta, QStringLiteral("3"));
        type(w.Ed_extb, QStringLiteral("3"));
        click(w.BAceptar);
    });
    EXPECT_NEAR(graph->y, 2 * M_PI, 1e-12);
    EXPECT_EQ(graph->x2, 10.0);
}

TEST_F(ElementEditorTest, AParametersUnitComesFromTheFourEntryMenu) {
    // The parameter's value goes in through the shared creationContext, since make has no argument
    // for it.
    creationContext.calcResult = 1.5;
    elem* p = make(KindParametro, nullptr);
    ASSERT_EQ(p->kind, KindParametro);
    edit(p, [](TEdit_elem& w) {
        click(w.Buni);
        // The menu must not block: the driver goes on running while it is open and works on its
        // entries.
        ASSERT_TRUE(w.unitMenu->isVisible());
        ASSERT_EQ(w.unitMenu->actions().size(), 4);
        for (QAction* entry : w.unitMenu->actions()) EXPECT_FALSE(entry->text().isEmpty());
        w.unitMenu->actions()[3]->trigger();
        // Triggering an action from code does not close its menu, so it is closed by hand before
        // OK is clicked.
        w.unitMenu->close();
        click(w.BAceptar);
    });
    EXPECT_EQ(p->measureKind, 3);
}

TEST_F(ElementEditorTest, TheEditedElementFollowsACheckpointTakenWhileTheEditorIsOpen) {
    // After an undo the live list is the history's own: the next checkpoint replaces it.
    recordUndoStep();
    // A difference from the recorded step, so that the undo has something to take back.
    b->colour = 0x111111;
    ASSERT_EQ(undoOneStep(), 1);
    // The undo has replaced the elements, so the old b is stale and is fetched again from its
    // place as the second element.
    b = currentDocument->firstElement->nextElement;
    const std::vector<std::uint8_t> before = saved();
    edit(b, [](TEdit_elem& w) {
        // Compared by address alone. After the checkpoint this pointer may no longer be
        // dereferenced.
        const elem* held = w.editedElement;
        recordUndoStep();
        EXPECT_NE(w.editedElement, held) << "the checkpoint replaced the live list";
        ASSERT_NE(w.editedElement, nullptr);
        // Walks the live list to show that the editor's new pointer is in it and still at position
        // 1, where b is. A pointer merely different from the old one would not prove that.
        std::int32_t i = 0;
        elem* live = currentDocument->firstElement;
        while (live && live != w.editedElement) {
            live = live->nextElement;
            ++i;
        }
        EXPECT_EQ(live, w.editedElement) << "the editor holds an element of the live list";
        EXPECT_EQ(i, 1);
        click(w.paletteButtons[9]);
        click(w.BAceptar);
    });
    // Looked up in the live list, because the checkpoint has made the test's own b stale.
    EXPECT_EQ(currentDocument->firstElement->nextElement->colour, 0xFF00FF);
    ASSERT_EQ(undoOneStep(), 1);
    // One undo brings back the exact bytes from before the edit, so the change was made on the
    // live list and not on the one kept in the history.
    EXPECT_EQ(saved(), before);
}

TEST_F(ElementEditorTest, AMeasurementsParentsBlinkWhileItIsEditedAndStopAfterwards) {
    elem* distance = make(KindDistanciaPuntoPunto, a, b);
    CanvasStateMachine* m = form->canvasMachine();
    ASSERT_NE(m, nullptr);
    edit(distance, [this, m](TEdit_elem& w) {
        EXPECT_TRUE(form->blinkTimer->isActive());
        // The canvas holds the measurement's parents, in the order they were given, as picked
        // inputs for as long as the editor is open.
        ASSERT_EQ(m->pickedInputs.size(), 2u);
        EXPECT_EQ(m->pickedInputs[0], a);
        EXPECT_EQ(m->pickedInputs[1], b);
        click(w.BAceptar);
    });
    // Closing must stop the timer and also empty the picked inputs, or the canvas would keep them
    // for its next tool.
    EXPECT_FALSE(form->blinkTimer->isActive());
    EXPECT_TRUE(m->pickedInputs.empty());
}

// While a measured angle is edited its angle is marked on the drawing; while a calculation is
// edited its operands carry their letters. Both go when the editor closes.
TEST_F(ElementEditorTest, AMeasuredAngleIsMarkedAndACalculationsOperandsLetteredWhileEdited) {
    // Masked to the low 24 bits because the pixels compared with it also carry an alpha byte.
    const Colour selection = static_cast<Colour>(currentDocument->selectionColour) & 0xFFFFFF;
    // Well inside the view: the vertex v, the arms reach p (160 away) and q (125 away), so the
    // mark's radius is 62.5.
    const double left = currentDocument->viewLeft, top = currentDocument->viewTop;
    elem* v = make(KindPuntoLibre, nullptr, nullptr, nullptr, left + 200, top - 300);
    elem* p = make(KindPuntoLibre, nullptr, nullptr, nullptr, left + 360, top - 300);
    elem* q = make(KindPuntoLibre, nullptr, nullptr, nullptr, left + 260, top - 190);
    // From v, p lies in direction 0 and q at atan2(110, 60), about 61.4 degrees, so the middle of
    // the angle is at about 30.7 degrees.
    const double middle = std::atan2(110.0, 60.0) / 2;
    int px = 0, py = 0;
    // The middle of the mark, about (53.7, 31.9) away from v in world units, turned into a pixel
    // position.
    mapWorldToScreen(v->x + 62.5 * std::cos(middle), v->y + 62.5 * std::sin(middle), px, py);
    const auto markedNear = [&] {
        // Searches a block of 5 by 5 pixels, which takes up rounding in the radius and in the
        // mapping to the screen.
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if ((redrawPipeline->backBuffer.pixel(px + dx, py + dy) & 0xFFFFFF) == selection) return true;
        return false;
    };
    // The mark takes the smaller side whichever arm comes first, unless the angle runs 0 to 2pi.
    struct Case {
        bool pFirst;
        double marker;
        bool markedInTheMiddle;
    };
    // With marker 0 both arm orders mark the side of about 61.4 degrees, which contains the tested
    // spot. With -1111 and q first the angle takes the other side, about 298.6 degrees, and the
    // spot stays clear.
    for (const Case& k : {Case{true, 0.0, true}, Case{false, 0.0, true}, Case{false, -1111.0, false}}) {
        SCOPED_TRACE(testing::Message() << k.pFirst << ' ' << k.marker);
        elem* angle = k.pFirst ? make(KindAnguloValor, p, v, q) : make(KindAnguloValor, q, v, p);
        // This kind keeps the range marker in y, while KindAngulo keeps it in y2. It is set
        // directly, so the angle has to be recomputed afterwards.
        angle->y = k.marker;
        recomputationPass();
        ASSERT_GT(std::fabs(angle->x), 0.1);
        form->recomputeAndRepaint(0);
        // The spot must be free of the selection colour before the editor opens, or the check
        // inside the driver could pass without a mark.
        ASSERT_FALSE(markedNear());
        edit(angle, [&](TEdit_elem& w) {
            EXPECT_EQ(markedNear(), k.markedInTheMiddle);
            click(w.BAceptar);
        });
        EXPECT_FALSE(markedNear());
    }

    elem* distance = make(KindDistanciaPuntoPunto, a, b);
    CompiledExpression compiled;
    // The letter a in the expression stands for the first operand, the distance. Text, postfix
    // codes, operands and function type then all reach the new element through creationContext.
    ASSERT_EQ(compileExpressionText("a*2", "A", 0, FunctionCalculation, compiled), 1);
    creationContext.calcOperands = {distance};
    creationContext.calcExpressionText = "a*2";
    creationContext.calcPostfixCodes = compiled.postfixCodes;
    creationContext.currentFunctionType = FunctionCalculation;
    elem* twice = make(KindCalculo, nullptr);
    // Emptied so that the one operand found while the editor is open must have been put there by
    // the editor.
    creationContext.calcOperands.clear();
    ASSERT_EQ(twice->kind, KindCalculo);
    form->recomputeAndRepaint(0);
    // A copy of its own, since the back buffer is drawn over while the editor is open.
    const QImage plain = redrawPipeline->backBuffer.image().copy();
    edit(twice, [&](TEdit_elem& w) {
        ASSERT_EQ(creationContext.calcOperands.size(), 1u);
        EXPECT_EQ(creationContext.calcOperands[0], distance);
        EXPECT_NE(redrawPipeline->backBuffer.image(), plain) << "the operand's letter is drawn";
        click(w.BCancelar);
    });
    EXPECT_TRUE(creationContext.calcOperands.empty());
    // The picture must be the same pixel for pixel, so closing has to repaint without the letter
    // and not just forget the operands.
    EXPECT_EQ(redrawPipeline->backBuffer.image(), plain);
}

TEST_F(ElementEditorTest, TheCaptionNamesTheKindAndWhatSetsItApart) {
    const auto description = [](std::int32_t kind) { return QString::fromStdString(KindDescriptionTexts[kind]); };
    elem* rectangular = make(KindCoordenadasPunto, a);
    elem* polar = make(KindCoordenadasPunto, b);
    // For coordinates, ValueUndefined in `mode` selects the polar form. The other element keeps
    // the mode it was created with, which reads as rectangular.
    polar->mode = ValueUndefined;
    struct Case {
        elem* e;
        QString caption;
    };
    const Case cases[] = {
        {a, description(KindPuntoLibre)},
        {rectangular, description(KindCoordenadasPunto) + QStringLiteral("/rectangulares (x,y)")},
        {polar, description(KindCoordenadasPunto) + QStringLiteral("/polares (r,theta)")},
    };
    for (const Case& k : cases) {
        edit(k.e, [&k](TEdit_elem& w) {
            EXPECT_EQ(w.windowTitle(), k.caption);
            click(w.BCancelar);
        });
    }
    // A graph is named by its function.
    elem* function = make(KindFuncion, nullptr);
    elem* graph = make(KindRepresentacionFuncion, function);
    edit(graph, [&](TEdit_elem& w) {
        EXPECT_EQ(w.windowTitle(), description(KindRepresentacionFuncion) + QStringLiteral(": ") +
                                       QString::fromStdString(functionDisplayText(static_cast<funcion*>(function))));
        click(w.BCancelar);
    });
}

TEST_F(ElementEditorTest, TheParametricColourButtonHandsTheElementToTheParametricColourTool) {
    edit(a, [](TEdit_elem& w) {
        click(w.Bcolorpar);
        EXPECT_FALSE(w.isVisible());
        // The button closes the editor by itself with code 1, without OK or Cancel being clicked.
        EXPECT_EQ(w.closeCode, 1);
    });
    CanvasStateMachine* m = form->canvasMachine();
    EXPECT_EQ(m->type, ToolColorPar);
    EXPECT_TRUE(form->B_colorpar->isChecked());
    // The edited point is already filled in as the tool's first input, which is why the tool
    // stands at step 1 and not at the start.
    EXPECT_EQ(constructionRequest->parent1, a);
    EXPECT_EQ(m->stepIndex, 1) << "the tool waits for the number that drives the colour";
}

TEST_F(ElementEditorTest, TheParametricColourButtonClosesTheConstructionListItWasOpenedFrom) {
    ASSERT_NE(constructionListWindow, nullptr);
    bool listClosed = false;
    dialogs.drivers.push_back([&](QDialog& w) {
        auto& list = static_cast<TV_lista&>(w);
        // Queued from inside the list's driver, once the list is up, so that the next window to
        // open, the editor, takes it.
        dialogs.drivers.push_back([](QDialog& editor) { click(static_cast<TEdit_elem&>(editor).Bcolorpar); });
        QListWidget* lines = list.ListBox1;
        ASSERT_GE(lines->count(), 1);
        const QPoint first = lines->visualItemRect(lines->item(0)).center();
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        // The single click selects the line and the double click opens the editor, whose whole run
        // is over when this call returns.
        QTest::mouseDClick(lines->viewport(), Qt::LeftButton, Qt::NoModifier, first);
        EXPECT_TRUE(dialogs.drivers.empty()) << "the editor was not shown";
        // Noted while the list's driver is still running, to show that the button closed the list
        // and not the end of this test step.
        listClosed = !list.isVisible();
    });
    form->M_lista->trigger();
    EXPECT_TRUE(dialogs.drivers.empty()) << "the construction list was not shown";
    EXPECT_TRUE(listClosed) << "the list stays over the canvas the tool picks on";
    EXPECT_EQ(constructionListWindow->highlightedElement, nullptr);
    // The first line of the list was clicked, and it stands for the first element of the document.
    elem* point = currentDocument->firstElement;
    EXPECT_EQ(point->selected, 0) << "the list's highlight does not come back";
    CanvasStateMachine* m = form->canvasMachine();
    EXPECT_EQ(m->type, ToolColorPar);
    EXPECT_EQ(constructionRequest->parent1, point);
    EXPECT_EQ(m->stepIndex, 1);
}

TEST_F(ElementEditorTest, DeletingFromTheEditorTakesTheDependentsAndClosesSafely) {
    // Makes a fourth element that depends on a. Deleting a must take it along, which leaves b and
    // c.
    make(KindSegmento, a, b);
    edit(a, [](TEdit_elem& w) {
        click(w.Bborrar);
        EXPECT_FALSE(w.isVisible());
        // The window object is still in use by the driver after the deletion, so it must not keep
        // a pointer to the deleted point.
        EXPECT_EQ(w.editedElement, nullptr);
    });
    std::int32_t n = 0;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) ++n;
    EXPECT_EQ(n, 2) << "the point and its segment are gone";
}

TEST_F(ElementEditorTest, TheCanvasOpensItFromTheMoveToolsRightClickAndTheEditTool) {
    form->activateWindow();
    // Activation comes from the window system and takes time, so the test waits for it and stops
    // if it does not happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    int px = 0, py = 0;
    mapWorldToScreen(b->x, b->y, px, py);
    const QPoint at(px, py);
    // A mouse move with no button down, sent straight to the canvas. It brings the element under
    // the pointer into hitList before a click is made.
    const auto hover = [this, at] {
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(form->canvas->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(form->canvas, &move);
    };
    // There may be no history yet, which counts as step 0. Later checks are relative to this
    // number.
    const std::int32_t stepsBefore = currentDocument->history ? currentDocument->history->current : 0;
    hover();
    ASSERT_EQ(hitList[0], b);
    dialogs.drivers.push_back([](QDialog& w) {
        EXPECT_EQ(w.objectName(), QStringLiteral("Edit_elem"));
        click(static_cast<TEdit_elem&>(w).paletteButtons[3]);
        click(static_cast<TEdit_elem&>(w).BAceptar);
    });
    QTest::mouseClick(form->canvas, Qt::RightButton, Qt::NoModifier, at);
    EXPECT_TRUE(dialogs.drivers.empty());
    // Fetched from the live list by position, since b is its second element and the edit may have
    // replaced the elements.
    elem* edited = currentDocument->firstElement->nextElement;
    EXPECT_EQ(edited->colour, 0x008000);
    EXPECT_EQ(currentDocument->history->current, stepsBefore + 1) << "one undo step for the edit";

    QTest::mouseClick(form->B_editelem, Qt::LeftButton);
    ASSERT_EQ(form->type, ToolEditElem);
    // Moves again after the change of tool, so that picking is done under the edit tool before its
    // left click.
    hover();
    dialogs.drivers.push_back([](QDialog& w) {
        click(static_cast<TEdit_elem&>(w).paletteButtons[4]);
        click(static_cast<TEdit_elem&>(w).BAceptar);
    });
    QTest::mouseClick(form->canvas, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(dialogs.drivers.empty());
    edited = currentDocument->firstElement->nextElement;
    EXPECT_EQ(edited->colour, 0xFFFF00);
    EXPECT_EQ(currentDocument->history->current, stepsBefore + 2);
    ASSERT_EQ(undoOneStep(), 1);
    // The undo goes back to the colour of the first edit and not to the original one, so the two
    // edits are separate steps.
    EXPECT_EQ(currentDocument->firstElement->nextElement->colour, 0x008000) << "one undo step undoes the edit";
}

}  // namespace
