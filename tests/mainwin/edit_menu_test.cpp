// The Edit menu on the started main window: copy and paste with their undo steps, paste into
// another document, cut with dependents, the value text on the platform clipboard, the menu's
// enabled items, undo and redo, select all and delete all.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>

#include "document/undo_redo.h"
#include "started_window_fixture.h"
#include "engine/constructions/create_element.h"
#include "engine/texts/display_texts.h"
#include "engine/recompute/recompute.h"
#include "mainwin/startup.h"

namespace {

// Drives the Edit menu's actions and handlers on a started window and then checks the element list
// of whichever document is current. The helpers build a small figure straight through the engine,
// taking an undo checkpoint before each creation, so only the command under test goes through the
// menu. Elements are found by their position in the list, and the lookup starts afresh from the
// current document each time. Positions therefore shift after a cut, and a lookup after an undo
// reads the list as it then stands.
class EditMenuTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
    }
    void TearDown() override {
        StartedWindowTest::TearDown();
        // The default locale belongs to the whole process, and one test switches it to Spanish;
        // without this reset later tests would format numbers with a comma.
        QLocale::setDefault(QLocale::c());
    }

    static elem* make(std::int32_t kind, double x, double y, elem* p1 = nullptr, elem* p2 = nullptr) {
        ConstructionRequest r;
        r.kind = kind;
        r.x = x;
        r.y = y;
        r.parent1 = p1;
        r.parent2 = p2;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // Two points and the segment between them, each with its checkpoint as the user makes them.
    static void segment() {
        // The checkpoint comes before the creation, so undoing returns to the state without the
        // new element.
        recordUndoStep();
        elem* a = make(KindPuntoLibre, 0, 0);
        recordUndoStep();
        elem* b = make(KindPuntoLibre, 30, 10);
        recordUndoStep();
        make(KindSegmento, 0, 0, a, b);
    }
    // Follows i links from the first element. An index past the end gives null, as at(3) does in a
    // list of three, so tests assert the count before they dereference.
    static elem* at(std::size_t i) {
        elem* e = currentDocument->firstElement;
        while (e && i--) e = e->nextElement;
        return e;
    }
    static std::size_t count() {
        std::size_t n = 0;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) ++n;
        return n;
    }
    static void selectAll() {
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) e->selected = 1;
    }

};

TEST_F(EditMenuTest, TwoPastesAreTwoIndependentCopiesAndOneUndoStepEach) {
    segment();
    selectAll();
    form->M_copiar->trigger();
    form->M_pegar->trigger();
    form->M_pegar->trigger();
    ASSERT_EQ(count(), 9u);
    // Each paste shifts by a further (20, -20). Positions 3 to 5 are the first copy, so (0, 0)
    // lands on (20, -20); position 7 is the second copy of (30, 10), shifted twice to (70, -30).
    EXPECT_DOUBLE_EQ(at(3)->x, 20);
    EXPECT_DOUBLE_EQ(at(3)->y, -20);
    EXPECT_DOUBLE_EQ(at(7)->x, 70);
    EXPECT_DOUBLE_EQ(at(7)->y, -30);
    // A copied segment must hang on the points of its own copy, not on the originals or on the
    // other paste.
    EXPECT_EQ(at(5)->parent1, at(3));
    EXPECT_EQ(at(8)->parent2, at(7));
    EXPECT_TRUE(currentDocument->modified);

    form->M_undo->trigger();
    EXPECT_EQ(count(), 6u);
    form->M_undo->trigger();
    EXPECT_EQ(count(), 3u);
    EXPECT_TRUE(form->M_redo->isEnabled());
    form->M_redo->trigger();
    EXPECT_EQ(count(), 6u);
    form->M_redo->trigger();
    EXPECT_EQ(count(), 9u);
    EXPECT_FALSE(form->M_redo->isEnabled());
}

TEST_F(EditMenuTest, PasteGoesIntoAnotherOpenDocument) {
    segment();
    selectAll();
    // Read before the new document becomes current, because the expected position needs the
    // corners of both views.
    const double left = currentDocument->viewLeft, top = currentDocument->viewTop;
    form->M_copiar->trigger();
    Documento_zema* first = currentDocument;
    form->B_NuevoClick();
    ASSERT_NE(currentDocument, first);
    ASSERT_EQ(count(), 0u);

    form->M_pegar->trigger();
    ASSERT_EQ(count(), 3u);
    // The first paste here is not shifted: only the copied document's count started at 1.
    EXPECT_DOUBLE_EQ(at(1)->x, 30 + currentDocument->viewLeft - left);
    EXPECT_DOUBLE_EQ(at(1)->y, 10 + currentDocument->viewTop - top);
    EXPECT_EQ(at(2)->parent1, at(0));
    // The source document must still end after its three elements.
    EXPECT_EQ(first->firstElement->nextElement->nextElement->nextElement, nullptr);
    form->M_undo->trigger();
    EXPECT_EQ(count(), 0u);
}

TEST_F(EditMenuTest, CutRemovesTheSelectionWithItsDependentsInOneStep) {
    segment();
    recordUndoStep();
    make(KindPuntoMedio, 0, 0, at(0), at(1));
    const std::int32_t before = currentDocument->history->current;
    form->SelClick();
    // Only the point is flagged; the segment and the midpoint depend on it and must go without
    // being selected.
    at(0)->selected = 1;
    form->M_cortar->trigger();
    ASSERT_EQ(count(), 1u);  // the segment and the midpoint went with their point
    EXPECT_DOUBLE_EQ(at(0)->x, 30);
    EXPECT_EQ(currentDocument->history->current, before + 1);

    form->M_pegar->trigger();  // what was cut is only the point itself
    ASSERT_EQ(count(), 2u);
    EXPECT_EQ(at(1)->kind, KindPuntoLibre);
    // The first undo takes back the paste, the second the cut: 2, then 1, then 4 elements.
    form->M_undo->trigger();
    form->M_undo->trigger();
    EXPECT_EQ(count(), 4u);
}

TEST_F(EditMenuTest, BorrarDoesNothingWhileAConstructionToolIsSelected) {
    segment();
    form->B_SegmentoClick();
    // Selecting after the tool is chosen ensures there is something to delete, so the unchanged
    // count is due to the tool.
    selectAll();
    form->M_ElimSel->trigger();
    EXPECT_EQ(count(), 3u);
}

TEST_F(EditMenuTest, CopyPutsTheValuesOnThePlatformClipboardWithADecimalPoint) {
    // Spanish writes a decimal comma, so text formatted with the default locale would fail the
    // checks below.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    segment();
    recordUndoStep();
    elem* length = make(KindLongitudSegmento, 0, 0, at(2));
    length->decimals = 2;
    recomputationPass();
    length->selected = 1;
    form->M_copiar->trigger();
    // The segment from (0, 0) to (30, 10), in the document's length unit.
    const QString text = QGuiApplication::clipboard()->text();
    ASSERT_EQ(text.size(), QString::fromStdString(valueText(length)).size() + 1) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QLatin1Char('\r')));
    EXPECT_FALSE(text.contains(QLatin1Char(',')));
    EXPECT_EQ(text.count(QLatin1Char('.')), 1);

    // Copying with nothing selected must empty the clipboard text, not leave the previous value
    // there.
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) e->selected = 0;
    form->M_copiar->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
}

TEST_F(EditMenuTest, TheMenuEnablesItsItemsByTheDocument) {
    form->Edicin1Click();
    EXPECT_FALSE(form->M_copiar->isEnabled());
    EXPECT_FALSE(form->M_pegar->isEnabled());
    EXPECT_FALSE(form->M_ElimTodo->isEnabled());
    // Qt ignores the shortcut of a disabled action, so the items have to be enabled again once the
    // menu closes.
    form->Edicin1Closed();
    EXPECT_TRUE(form->M_ElimSel->isEnabled());  // the Delete key works again

    segment();
    at(0)->selected = 1;
    form->Edicin1Click();
    EXPECT_TRUE(form->M_copiar->isEnabled());
    EXPECT_TRUE(form->M_cortar->isEnabled());
    EXPECT_TRUE(form->M_ElimTodo->isEnabled());
    EXPECT_FALSE(form->M_pegar->isEnabled());
    EXPECT_TRUE(form->M_undo->isEnabled());
    form->M_copiarClick();
    // The item states are worked out when the menu opens, so it is opened again to see the effect
    // of the copy.
    form->Edicin1Click();
    EXPECT_TRUE(form->M_pegar->isEnabled());
    form->Edicin1Closed();
}

TEST_F(EditMenuTest, SelectAllAndDeleteAllCanBeUndone) {
    segment();
    form->M_selec_todo->trigger();
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) EXPECT_EQ(e->selected, 1);
    // Deleting all must also empty this list, or it would keep pointers to elements that are gone.
    currentDocument->tracedElements.push_back(at(0));
    form->M_ElimTodo->trigger();
    EXPECT_EQ(count(), 0u);
    EXPECT_TRUE(currentDocument->tracedElements.empty());
    form->M_undo->trigger();
    EXPECT_EQ(count(), 3u);
    ASSERT_EQ(currentDocument->tracedElements.size(), 1u);
    // The undo must restore the trace as a pointer into the restored list, which is why at(0) is
    // looked up again here.
    EXPECT_EQ(currentDocument->tracedElements[0], at(0));
}

TEST_F(EditMenuTest, TheClipboardSurvivesClosingItsDocument) {
    segment();
    selectAll();
    form->M_copiar->trigger();
    form->B_NuevoClick();
    Documento_zema* second = currentDocument;
    // Steps back to the copied document so that it is the one closed, leaving the second as the
    // paste target.
    form->M_doc_antClick();
    currentDocument->modified = 0;  // closes without the save question
    ASSERT_EQ(form->closeCurrentDocument(0), 1);
    ASSERT_EQ(currentDocument, second);
    form->M_pegar->trigger();
    ASSERT_EQ(count(), 3u);
    // With the source closed, the paste can only work from elements the clipboard holds itself,
    // links included.
    EXPECT_EQ(at(2)->parent2, at(1));
}

}  // namespace
