// The construction list over the real, started main window: each element with its number and
// parents, hidden ones numbered but listed only on request, the highlight following the chosen
// line, OK keeping it and any other close taking it away, the copied text, and a double click
// reaching the element editor without leaving a selection in the undo history.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/vlista.h"
#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/recompute/recompute.h"
#include "mainwin/commands/dialog_launchers.h"

namespace {

// Fixture for a window that is shown modally, so a test cannot act on it after opening it.
// showList therefore queues the steps first and then triggers the menu action; the steps run while
// the window is up and end by closing it, and control then returns to the test. Elements are built
// directly with make and named, and what the window did is read afterwards from their selected
// flags and from the options.
class ConstructionListTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        ASSERT_NE(constructionListWindow, nullptr);
    }

    static elem* make(std::int32_t kind, elem* p1 = nullptr, elem* p2 = nullptr, double x = 0, double y = 0) {
        ConstructionRequest r;
        r.kind = kind;
        r.parent1 = p1;
        r.parent2 = p2;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // Adds a label element under e but returns e itself, so the call can wrap make. The label
    // joins the document as an element of its own, yet it takes no number in the list.
    static elem* named(elem* e, const char* name) {
        auto* label = static_cast<nombre*>(make(KindNombre, e));
        label->labelText = name;
        return e;
    }
    // Reads the program's own table, so the expected texts follow its wording. The kind is used as
    // an index and must lie within the table.
    static std::string description(std::int32_t kind) { return KindDescriptionTexts[kind]; }
    void showList(const std::function<void(TV_lista&)>& steps) {
        // The steps are captured by value because the driver is stored and run later. The cast
        // relies on the construction list being the next window to appear.
        dialogs.drivers.push_back([steps](QDialog& w) { steps(static_cast<TV_lista&>(w)); });
        form->M_lista->trigger();
        // Showing a window uses up its driver. One still queued means that nothing opened and the
        // checks inside the steps never ran.
        EXPECT_TRUE(dialogs.drivers.empty()) << "the construction list was not shown";
    }
    static void clickLine(TV_lista& w, int line) {
        QListWidget* list = w.ListBox1;
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget around it. The line must exist, as item returns null past the end.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(list->item(line)).center());
    }
};

TEST_F(ConstructionListTest, ParentsAreNamedByKindAndUnnamedOnesShowAsUnderscores) {
    elem* a = named(make(KindPuntoLibre, nullptr, nullptr, 0, 0), "A");
    elem* b = make(KindPuntoLibre, nullptr, nullptr, 50, 0);
    elem* c = named(make(KindPuntoLibre, nullptr, nullptr, 0, 50), "C =");
    elem* ab = make(KindSegmento, a, b);
    elem* bb = make(KindSegmento, b, b);
    // A button takes its targets from this list when it is created. It is emptied right afterwards
    // so that they do not carry over into later elements.
    creationContext.pointList = {a, c};
    elem* button = make(KindBotonOcultarVer, nullptr, nullptr);
    creationContext.pointList.clear();
    auto* text = static_cast<TextElement*>(make(KindTexto));
    struct Case {
        const char* name;
        std::function<void()> change;
        const elem* e;
        std::string parents;
    };
    // The rows run in order and share one text element, so each change builds on the last. For a
    // text, mode is set to the number of lines along with the lines themselves. With more than one
    // line the first is shown followed by "...". A text without lines gives "_", but a point
    // without parents gives an empty string.
    const Case cases[] = {
        {"named and unnamed ends", [] {}, ab, "A,_"},
        {"both unnamed", [] {}, bb, "_,_"},
        {"a button's targets without the =", [] {}, button, "A,C"},
        {"a text without lines", [] {}, text, "_"},
        {"a text of one line", [text] { text->lines = {"uno"}, text->mode = 1; }, text, "uno"},
        {"a text of two lines", [text] { text->lines = {"uno", "dos"}, text->mode = 2; }, text, "uno..."},
        {"a free point", [] {}, a, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        EXPECT_EQ(parentsText(c.e), c.parents);
    }
    EXPECT_EQ(elementListText(a), description(KindPuntoLibre) + " A");
    EXPECT_EQ(elementListText(c), description(KindPuntoLibre) + " C");
    // Without a name the description stands alone, with no trailing space.
    EXPECT_EQ(elementListText(b), description(KindPuntoLibre));
}

TEST_F(ConstructionListTest, HiddenElementsKeepTheirNumbersTheHighlightFollowsTheLineAndOkKeepsIt) {
    elem* a = named(make(KindPuntoLibre, nullptr, nullptr, 0, 0), "A");
    elem* b = make(KindPuntoLibre, nullptr, nullptr, 50, 0);
    elem* ab = make(KindSegmento, a, b);
    b->visible = VisibilityHidden;
    // The hidden point keeps number 2, so the list goes from 1 to 3. Lines end in a carriage
    // return, and the colon appears where there are parents to name: A for the first end and "_"
    // for the unnamed one.
    const std::string expected = "1. " + elementListText(a) + "\r3. " + elementListText(ab) + ": A,_\r";
    showList([&](TV_lista& w) {
        ASSERT_EQ(w.ListBox1->count(), 2);  // the label is never listed, the hidden point not yet
        EXPECT_EQ(w.ListBox1->currentRow(), -1);
        EXPECT_EQ(w.listText().toStdString(), expected);
        w.M_copiar->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), expected);

        QTest::mouseClick(w.B_vertodo, Qt::LeftButton);
        ASSERT_EQ(w.ListBox1->count(), 3);
        std::int32_t number = 0;
        // With everything shown, row 1 is the hidden point. Rows count from 0 and numbers from 1.
        EXPECT_EQ(w.elementAtListIndex(1, &number), b);
        EXPECT_EQ(number, 2);

        clickLine(w, 2);
        EXPECT_EQ(ab->selected, 1);
        QTest::mouseClick(w.B_pri, Qt::LeftButton);
        EXPECT_EQ(a->selected, 1);
        // Moving to another line takes the highlight off the one before, so a single element is
        // marked at a time.
        EXPECT_EQ(ab->selected, 0);
        QTest::mouseClick(w.B_ant, Qt::LeftButton);  // stays on the first line
        EXPECT_EQ(w.ListBox1->currentRow(), 0);
        QTest::mouseClick(w.B_ult, Qt::LeftButton);
        QTest::mouseClick(w.B_sig, Qt::LeftButton);  // stays on the last line
        EXPECT_EQ(w.ListBox1->currentRow(), 2);
        // Closes with the last line chosen, which is the segment, so that is the highlight
        // expected to remain.
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(ab->selected, 1);
    EXPECT_EQ(a->selected, 0);

    // Opened again: nothing chosen; Esc takes the highlight away.
    showList([&](TV_lista& w) {
        EXPECT_EQ(w.ListBox1->currentRow(), -1);
        clickLine(w, 0);
        EXPECT_EQ(a->selected, 1);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(a->selected, 0);
}

TEST_F(ConstructionListTest, ItsButtonsOpenTheSameWindowWithTheMoveTool) {
    for (QToolButton* button : {form->B_lista, form->B_visor_listac}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Starts from another tool, so that finding the move tool at the end proves the button
        // changed it.
        form->selectTool(ToolPunto, form->B_Punto);
        dialogs.drivers.push_back([](QDialog& w) { w.reject(); });
        button->click();
        EXPECT_TRUE(dialogs.drivers.empty());
        EXPECT_EQ(dialogs.windowsShown.back(), QStringLiteral("TV_lista"));
        EXPECT_EQ(form->type, ToolSel);
    }
}

TEST_F(ConstructionListTest, TheListFontAndBackgroundComeFromTheirDialogsAndStayOptions) {
    make(KindPuntoLibre);
    // The options are global and outlive this test, so both values are kept here and put back at
    // the end.
    const tFont before = programOptions.listFont;
    const std::int32_t background = programOptions.listColour;
    tFont chosen = before;
    chosen.fontSize = 20;
    // Queued answers stand in for the user in the font and colour dialogs, so they must be in
    // place before the buttons are clicked.
    dialogs.fonts.push_back(chosen);
    dialogs.colours.push_back(0xFFFFFF);
    showList([&](TV_lista& w) {
        // Measured before the font changes, to compare with the row height after it.
        const int small = w.ListBox1->visualItemRect(w.ListBox1->item(0)).height();
        QTest::mouseClick(w.B_font, Qt::LeftButton);
        EXPECT_GT(w.ListBox1->visualItemRect(w.ListBox1->item(0)).height(), small);
        // A line is as high as "Wg" in the list's font, no more.
        EXPECT_EQ(w.ListBox1->visualItemRect(w.ListBox1->item(0)).height(), listLineHeight(w.ListBox1->font()));
        QTest::mouseClick(w.B_colfon, Qt::LeftButton);
        w.done(ModalResultOk);
    });
    EXPECT_EQ(programOptions.listFont.fontSize, 20);
    EXPECT_EQ(programOptions.listColour, 0xFFFFFF);
    programOptions.listFont = before;
    programOptions.listColour = background;
}

TEST_F(ConstructionListTest, ADoubleClickOpensTheElementEditorAndTheHighlightFollowsTheLiveList) {
    named(make(KindPuntoLibre, nullptr, nullptr, 0, 0), "A");
    make(KindPuntoLibre, nullptr, nullptr, 40, 40);
    // Mid-history: the next checkpoint continues on a fresh copy of the list.
    recordUndoStep();
    make(KindPuntoLibre, nullptr, nullptr, 80, 80);
    // Stepping back leaves a later state still in the history, which is the position this test
    // needs before the editor is opened.
    ASSERT_EQ(undoOneStep(), 1);
    showList([&](TV_lista& w) {
        // The element editor is shown modally when it exists, else its notice comes.
        dialogs.drivers.push_back([](QDialog& editor) { editor.reject(); });
        clickLine(w, 0);
        QTest::mouseDClick(w.ListBox1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           w.ListBox1->visualItemRect(w.ListBox1->item(0)).center());
        const bool editorShown = dialogs.drivers.empty();
        const bool noticeShown = dialogs.showed(WindowNotAvailableMessage, MessageIcon::Information);
        EXPECT_TRUE(editorShown || noticeShown);
        // If the notice came instead of the editor, the queued driver is still there and would act
        // on the next window shown.
        dialogs.drivers.clear();
        EXPECT_EQ(w.ListBox1->currentRow(), 0);
        // The document may be working on a new copy of its elements by now, so the window has to
        // hold the live first element and not the one it had when it opened.
        ASSERT_EQ(w.highlightedElement, currentDocument->firstElement);
        EXPECT_EQ(currentDocument->firstElement->selected, 1);
        // Never an element of a stored state, which the list must not write to: the state stored
        // by the checkpoint keeps the highlight it held then.
        const c_undoredo& h = *currentDocument->history;
        // Compares addresses across all stored states. An equal pointer would mean that changing
        // the highlight also changes history.
        for (const auto& snapshot : h.snapshots)
            for (elem* e = snapshot->firstElement; e; e = e->nextElement) EXPECT_NE(e, w.highlightedElement);
        // The index below is current - 1, which would wrap around to a huge value if current were
        // 0.
        ASSERT_GE(h.current, 1);
        EXPECT_EQ(h.snapshots[static_cast<std::size_t>(h.current - 1)]->firstElement->selected, 1);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(currentDocument->firstElement->selected, 0);
}

TEST_F(ConstructionListTest, ItOpensAlongTheRightToolBarFromBelowTheMenusAndAtLeast300High) {
    make(KindPuntoLibre);
    // The screen is larger than the main window placed at (100, 80) with size 1000 by 700, so its
    // edges do not push the list from its place.
    setScreenForWindows(QRect(0, 0, 1600, 1200));
    form->setGeometry(100, 80, 1000, 700);
    showList([&](TV_lista& w) {
        const QRect main = form->geometry();
        const QRect frame = w.frameGeometry();
        EXPECT_EQ(frame.top(), main.top() + form->menuBar()->height());
        const int panel = form->Panel_bv->isVisible() ? form->Panel_bv->width() : 0;
        // QRect's right() is left + width - 1, so the main window ends at 1099 here. Both sides
        // use the same convention, and the side panel's width counts only while it is visible.
        EXPECT_EQ(frame.right(), main.right() - panel);
        // One element would need far less height, so this checks the minimum and not the content.
        EXPECT_GE(frame.height(), 300);
        EXPECT_LE(frame.bottom(), main.bottom());
        w.done(ModalResultOk);
    });
    // This fixture has no TearDown of its own, so the test takes back the screen it set.
    setScreenForWindows(std::nullopt);
}

}  // namespace
