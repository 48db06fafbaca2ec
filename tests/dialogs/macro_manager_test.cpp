// The macro manager over the real, started main window: the three visits that define a macro, the
// list operations, saving and loading macro files, copying from another document, and the initial
// and final elements surviving undo only as long as they exist and only in their own document.
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/MACROS.h"
#include "document/file_format.h"
#include "document/undo_redo.h"
#include "document/qt/recent_files.h"
#include "engine/constructions/macros.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "mainwin/canvas/canvas_state_machine.h"

namespace {

// Drives the macro manager through its own buttons and checks what this does to the current
// document's macro table and to the canvas state machine. A test queues a driver for the window,
// and any names or file paths it will ask for, before B_MacConClick shows it. Between visits the
// test writes the picked elements into the machine, and a later visit moves them into its initial
// and final lists. Those lists belong to one document, so the tests also follow them through undo,
// a change of document and closing.
class MacroManagerTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a window that may not have started.
        if (HasFatalFailure()) return;
        ASSERT_NE(currentDocument, nullptr);
        machine = form->canvasMachine();
        ASSERT_NE(machine, nullptr);
        // The save tests compare macroFolder with its starting value, so it is set to a known
        // folder here.
        macroFolder = folder.path();
    }

    // Recomputes right after creating, so the caller gets a point whose position is already up to
    // date.
    static elem* point(double x, double y) {
        ConstructionRequest r;
        r.kind = KindPuntoLibre;
        r.x = x;
        r.y = y;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }
    // The order of a and b is kept in parent1 and parent2. The apply test relies on it when it
    // matches the parents with the points in the order they were clicked.
    static elem* midpoint(elem* a, elem* b) {
        ConstructionRequest r;
        r.kind = KindPuntoMedio;
        r.parent1 = a;
        r.parent2 = b;
        elem* e = createElement(&r);
        recomputationPass();
        return e;
    }

    // One visit of the manager, operated by `drive` while it is shown.
    void visit(const std::function<void(TMacCon&)>& drive) {
        // The driver is queued first because the window is shown and finished inside
        // B_MacConClick. The cast is unchecked, so the next dialog to appear must be the manager;
        // a driver still queued afterwards means that no window came up.
        dialogs.drivers.push_back([drive](QDialog& w) { drive(static_cast<TMacCon&>(w)); });
        form->B_MacConClick();
        EXPECT_TRUE(dialogs.drivers.empty()) << "the manager was not shown";
    }

    // The canvas has picked these elements under the tool (the click steps fill the same list).
    void picked(ToolCode tool, const ElementPtrList& elements) {
        // The list is written after the tool is selected, so whatever the tool change does to it,
        // the next visit finds exactly these elements.
        form->selectTool(tool, form->B_MacCon);
        machine->pickedInputs = elements;
    }

    // The three visits that define a macro named `name` with these initial and final elements.
    void defineThroughTheManager(const ElementPtrList& initials, const ElementPtrList& finals, const QString& name) {
        // Each visit depends on what was picked since the one before: B_efin needs initial
        // elements and B_comp needs both lists. The name is queued before the last visit because
        // B_comp asks for it there. B_comp leaves the manager open, hence the click on B_no that
        // ends that visit.
        visit([](TMacCon& w) { QTest::mouseClick(w.B_eini, Qt::LeftButton); });
        picked(ToolMacroIniciales, initials);
        visit([](TMacCon& w) {
            EXPECT_TRUE(w.B_efin->isEnabled());
            QTest::mouseClick(w.B_efin, Qt::LeftButton);
        });
        picked(ToolMacroFinales, finals);
        dialogs.texts.push_back(name);
        visit([](TMacCon& w) {
            EXPECT_TRUE(w.B_comp->isEnabled());
            QTest::mouseClick(w.B_comp, Qt::LeftButton);
            QTest::mouseClick(w.B_no, Qt::LeftButton);
        });
    }

    // A file holding `bytes`, chosen with the manager's first load entry.
    void loadMacroFileHolding(const QByteArray& bytes) {
        const QString path = pathIn(QStringLiteral("loaded.mac"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closed before the visit, so that the buffered bytes are on disk when the manager reads
        // the file.
        f.close();
        dialogs.openPaths.push_back(path);
        visit([](TMacCon& w) {
            QTest::mouseClick(w.B_carmac, Qt::LeftButton);
            w.loadMenu->actions().front()->trigger();
            w.B_no->click();
        });
    }

    // Fills the table directly, without the manager: addMacros(3) gives m0, m1 and m2 in that
    // order. All of them are defined from the same two points and midpoint, so the tests tell them
    // apart by name.
    static void addMacros(int n) {
        elem* a = point(0, 0);
        elem* b = point(10, 0);
        elem* m = midpoint(a, b);
        for (int i = 0; i < n; ++i) defineMacro("m" + std::to_string(i), {a, b}, {m}, 2);
    }

    // Taken from the form in SetUp; the fixture does not delete it.
    CanvasStateMachine* machine = nullptr;
};

// Both m and c are picked as final, but c is a free point with no link to a or b, so it is dropped
// without refusing the macro. The macro's element chain then holds the midpoint alone, which also
// shows that the initial points are not in it. Completing empties both lists and marks the
// document as modified.
TEST_F(MacroManagerTest, ThreeVisitsDefineTheMidpointMacroAndDropAFinalTheInitialsDoNotDetermine) {
    elem* a = point(0, 0);
    elem* b = point(100, 40);
    elem* m = midpoint(a, b);
    elem* c = point(-50, -50);
    defineThroughTheManager({a, b}, {m, c}, QStringLiteral("mid"));
    ASSERT_EQ(currentDocument->macros.size(), 1u);
    const macro& mac = currentDocument->macros[0];
    EXPECT_EQ(mac.name, "mid");
    ASSERT_NE(mac.firstElement, nullptr);
    EXPECT_EQ(mac.firstElement->kind, KindPuntoMedio);
    EXPECT_EQ(mac.firstElement->nextElement, nullptr) << "the unrelated point is not part of it";
    EXPECT_TRUE(machine->macroInitialList.empty());
    EXPECT_TRUE(machine->macroFinalList.empty());
    EXPECT_EQ(currentDocument->modified, 1);
}

// The picked elements are the same valid ones as in the test above, so the name of three spaces is
// the sole reason for the refusal.
TEST_F(MacroManagerTest, ABlankNameIsRefusedWithItsMessageAndDefinesNothing) {
    elem* a = point(0, 0);
    elem* b = point(100, 40);
    elem* m = midpoint(a, b);
    defineThroughTheManager({a, b}, {m}, QStringLiteral("   "));
    EXPECT_TRUE(currentDocument->macros.empty());
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, ScriptedDialogs::text(1016));
}

// Takes one macro through definition, saving, loading into a second document and applying. The
// result is compared with a midpoint built directly from the same two points.
TEST_F(MacroManagerTest, SavedLoadedInAnotherDocumentAndAppliedItGivesTheBuiltMidpoint) {
    elem* a = point(0, 0);
    elem* b = point(100, 40);
    defineThroughTheManager({a, b}, {midpoint(a, b)}, QStringLiteral("mid"));
    ASSERT_EQ(currentDocument->macros.size(), 1u);
    const QString path = pathIn(QStringLiteral("mid.mac"));
    dialogs.savePaths.push_back(path);
    visit([](TMacCon& w) {
        // The line is selected before the text is typed, since the description belongs to the
        // selected macro.
        w.ListBox1->item(0)->setSelected(true);
        w.Memo1->setFocus();
        w.Memo1->setPlainText(QStringLiteral("midpoint of two points\nsecond line"));
        // The save follows the typing directly, with no step that confirms the description, and
        // both lines must still be in the file when it is loaded below.
        QTest::mouseClick(w.B_guarmac, Qt::LeftButton);
        w.B_no->click();
    });
    ASSERT_TRUE(QFileInfo::exists(path));
    // The proposed file name is the macro's name with the extension added: "mid" gives "mid.mac".
    EXPECT_EQ(dialogs.saveRequests.back().proposedName, QStringLiteral("mid.mac"));
    EXPECT_EQ(macroFolder, folder.path());

    form->B_NuevoClick();
    Documento_zema* second = currentDocument;
    // The macro table belongs to the document, so the new one starts empty and whatever appears in
    // it later came from the file.
    ASSERT_TRUE(second->macros.empty());
    dialogs.openPaths.push_back(path);
    visit([](TMacCon& w) {
        QTest::mouseClick(w.B_carmac, Qt::LeftButton);
        ASSERT_NE(w.loadMenu, nullptr);
        w.loadMenu->actions().front()->trigger();
        w.B_no->click();
    });
    ASSERT_EQ(second->macros.size(), 1u);
    EXPECT_EQ(second->macros[0].descriptionLines,
              (std::vector<std::string>{"midpoint of two points", "second line"}));

    // Applied with the apply tool to two new points clicked on the canvas.
    const double left = currentDocument->viewLeft;
    const double top = currentDocument->viewTop;
    // Placed relative to the view's top left corner so that the clicks fall on the visible canvas.
    // World y grows upwards, which is why a point below the top edge has a smaller y.
    elem* p = point(left + 120, top - 90);
    elem* q = point(left + 300, top - 210);
    visit([](TMacCon& w) {
        w.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(w.B_activar, Qt::LeftButton);
    });
    ASSERT_EQ(machine->type, ToolMacroAplicar);
    // Counted after p and q exist, so the one extra element expected below is what the macro made.
    const std::int32_t before = elementListLength(currentDocument->firstElement);
    for (elem* input : {p, q}) {
        int px = 0;
        int py = 0;
        mapWorldToScreen(input->x, input->y, px, py);
        QTest::mouseMove(form->canvas, QPoint(px, py));
        QTest::mouseClick(form->canvas, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    }
    ASSERT_EQ(elementListLength(currentDocument->firstElement), before + 1);
    elem* applied = currentDocument->lastElement;
    ASSERT_EQ(applied->kind, KindPuntoMedio);
    EXPECT_EQ(applied->parent1, p);
    EXPECT_EQ(applied->parent2, q);
    // Built after lastElement has been read, because a new element becomes the last one. With p at
    // (left + 120, top - 90) and q at (left + 300, top - 210), both midpoints should lie at (left
    // + 210, top - 150).
    elem* built = midpoint(p, q);
    EXPECT_DOUBLE_EQ(applied->x, built->x);
    EXPECT_DOUBLE_EQ(applied->y, built->y);
}

// The canvas takes as final only what follows from the initial elements; should the chosen finals
// no longer follow from them when the macro is completed, that is said and nothing is recorded.
TEST_F(MacroManagerTest, FinalsThatNoLongerFollowFromTheInitialsAreRefusedWithTheirMessage) {
    elem* a = point(0, 0);
    elem* b = point(100, 40);
    elem* c = point(-50, -50);
    visit([](TMacCon& w) { QTest::mouseClick(w.B_eini, Qt::LeftButton); });
    picked(ToolMacroIniciales, {a, b});
    visit([](TMacCon& w) { QTest::mouseClick(w.B_efin, Qt::LeftButton); });
    // Writing the list directly puts c there without passing the check the canvas makes on a
    // click.
    picked(ToolMacroFinales, {c});
    dialogs.texts.push_back(QStringLiteral("unrelated"));
    visit([](TMacCon& w) {
        // The button is enabled because both lists have elements; whether the finals follow from
        // the initials is judged when it is pressed.
        ASSERT_TRUE(w.B_comp->isEnabled());
        QTest::mouseClick(w.B_comp, Qt::LeftButton);
        w.B_no->click();
    });
    EXPECT_TRUE(currentDocument->macros.empty());
    EXPECT_TRUE(dialogs.showed(1009, MessageIcon::Warning));
}

TEST_F(MacroManagerTest, UndoingTheInitialElementsLeavesNothingToCompleteAndNothingDangling) {
    // One step is recorded before each creation, so three undos go back to the empty document.
    // That count also requires that the visits and picks in between record no step of their own.
    recordUndoStep();
    elem* a = point(0, 0);
    recordUndoStep();
    elem* b = point(100, 40);
    recordUndoStep();
    elem* m = midpoint(a, b);
    visit([](TMacCon& w) { QTest::mouseClick(w.B_eini, Qt::LeftButton); });
    picked(ToolMacroIniciales, {a, b});
    visit([](TMacCon& w) { QTest::mouseClick(w.B_efin, Qt::LeftButton); });
    // No visit follows this pick, so m is still in pickedInputs when the undo starts. That list
    // must be emptied as well as the two macro lists, or it would keep pointers to elements that
    // are gone.
    picked(ToolMacroFinales, {m});
    // The three elements go with undo before the final visit (each creation was its own step).
    for (int i = 0; i < 3; ++i) form->M_undoClick();
    ASSERT_EQ(elementListLength(currentDocument->firstElement), 0);
    EXPECT_TRUE(machine->macroInitialList.empty());
    EXPECT_TRUE(machine->macroFinalList.empty());
    EXPECT_TRUE(machine->pickedInputs.empty());
    visit([](TMacCon& w) {
        EXPECT_FALSE(w.B_comp->isEnabled());
        w.B_comp->click();  // even forced, it completes nothing
        w.B_no->click();
    });
    EXPECT_TRUE(currentDocument->macros.empty());
}

TEST_F(MacroManagerTest, TheElementsPickedInOneDocumentAreDroppedInAnother) {
    elem* a = point(0, 0);
    elem* b = point(100, 40);
    visit([](TMacCon& w) { QTest::mouseClick(w.B_eini, Qt::LeftButton); });
    picked(ToolMacroIniciales, {a, b});
    visit([](TMacCon& w) { QTest::mouseClick(w.B_efin, Qt::LeftButton); });
    ASSERT_EQ(machine->macroInitialList.size(), 2u);
    Documento_zema* first = currentDocument;
    form->B_NuevoClick();
    ASSERT_NE(currentDocument, first);
    // These two points keep the second document from being empty, so B_comp is not disabled merely
    // for want of elements.
    point(5, 5);
    point(6, 6);
    visit([this](TMacCon& w) {
        // Checked while the manager is open: the lists from the first document must be gone by the
        // time its buttons can be used.
        EXPECT_TRUE(machine->macroInitialList.empty());
        EXPECT_FALSE(w.B_comp->isEnabled());
        w.B_no->click();
    });
    // Picked again in the first document, then that document closes: nothing points into it.
    form->switchToDocument(first, 0);
    visit([](TMacCon& w) { QTest::mouseClick(w.B_eini, Qt::LeftButton); });
    // The first two elements of this document are the points a and b created above.
    picked(ToolMacroIniciales, {first->firstElement, first->firstElement->nextElement});
    visit([](TMacCon& w) { QTest::mouseClick(w.B_efin, Qt::LeftButton); });
    ASSERT_EQ(machine->macroListsDocument, first);
    ASSERT_EQ(machine->macroInitialList.size(), 2u);
    // With no unsaved change left, closing has nothing to ask about and returns 1.
    first->modified = 0;
    ASSERT_EQ(form->closeCurrentDocument(0), 1);
    EXPECT_EQ(machine->macroListsDocument, nullptr);
    EXPECT_TRUE(machine->macroInitialList.empty());
}

// Starts with m0, m1 and m2. Deleting row 1 moves m2 into it and keeps row 1 selected; deleting
// that last row selects row 0; deleting m0 leaves the list and the description empty and the
// buttons disabled. The checks run inside the driver because the list widget must agree with the
// table after each deletion, while the window is still open.
TEST_F(MacroManagerTest, DeletingShiftsTheTableAndKeepsASensibleSelection) {
    addMacros(3);
    visit([](TMacCon& w) {
        w.ListBox1->item(1)->setSelected(true);
        QTest::mouseClick(w.B_eliminar, Qt::LeftButton);
        ASSERT_EQ(currentDocument->macros.size(), 2u);
        EXPECT_EQ(currentDocument->macros[1].name, "m2");
        EXPECT_TRUE(w.ListBox1->item(1)->isSelected());
        QTest::mouseClick(w.B_eliminar, Qt::LeftButton);  // the last one: the one before is selected
        ASSERT_EQ(currentDocument->macros.size(), 1u);
        EXPECT_TRUE(w.ListBox1->item(0)->isSelected());
        QTest::mouseClick(w.B_eliminar, Qt::LeftButton);
        EXPECT_TRUE(currentDocument->macros.empty());
        EXPECT_EQ(w.ListBox1->count(), 0);
        EXPECT_TRUE(w.Memo1->toPlainText().isEmpty());
        EXPECT_FALSE(w.B_eliminar->isEnabled());
        EXPECT_FALSE(w.B_activar->isEnabled());
        w.B_no->click();
    });
}

TEST_F(MacroManagerTest, DeletingTheMacroBeingAppliedLeavesNoneApplied) {
    addMacros(2);
    visit([](TMacCon& w) {
        w.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(w.B_activar, Qt::LeftButton);
    });
    // currentMacro points into the document's own table. Deleting an entry shifts the ones after
    // it, so a pointer that was kept would then refer to another macro or to nothing.
    ASSERT_EQ(machine->currentMacro, &currentDocument->macros[0]);
    EXPECT_EQ(machine->type, ToolMacroAplicar);
    visit([](TMacCon& w) {
        w.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(w.B_eliminar, Qt::LeftButton);
        w.B_no->click();
    });
    EXPECT_EQ(machine->currentMacro, nullptr);
}

// The two queued names are used in order, one for each click on B_nombre. Three blanks are refused
// and m0 stays, while " x " is stored with its blanks, so the name is tested for being blank but
// not trimmed.
TEST_F(MacroManagerTest, RenamingKeepsBlanksAroundButRefusesABlankName) {
    addMacros(1);
    dialogs.texts.push_back(QStringLiteral("   "));
    dialogs.texts.push_back(QStringLiteral(" x "));
    visit([](TMacCon& w) {
        w.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(w.B_nombre, Qt::LeftButton);
        EXPECT_EQ(currentDocument->macros[0].name, "m0");
        QTest::mouseClick(w.B_nombre, Qt::LeftButton);
        EXPECT_EQ(currentDocument->macros[0].name, " x ");
        EXPECT_EQ(w.ListBox1->item(0)->text(), QStringLiteral(" x "));
        w.B_no->click();
    });
}

TEST_F(MacroManagerTest, ACopyFromAnotherDocumentIsDeepAndKeepsItsDescription) {
    addMacros(1);
    currentDocument->macros[0].descriptionLines = {"line one"};
    // The count is held apart from the vector and must be set to match its size.
    currentDocument->macros[0].descriptionLineCount = 1;
    Documento_zema* source = currentDocument;
    form->B_NuevoClick();
    visit([](TMacCon& w) {
        QTest::mouseClick(w.B_carmac, Qt::LeftButton);
        QMenu* sub = nullptr;
        // The first entry of the load menu reads a file, while the macros of another open document
        // hang from a submenu, so the entry that has a menu is looked for rather than taken by
        // position.
        for (QAction* a : w.loadMenu->actions())
            if (a->menu()) sub = a->menu();
        ASSERT_NE(sub, nullptr);
        sub->actions().front()->trigger();
        w.B_no->click();
    });
    ASSERT_EQ(currentDocument->macros.size(), 1u);
    macro& copy = currentDocument->macros[0];
    EXPECT_EQ(copy.descriptionLines, std::vector<std::string>{"line one"});
    EXPECT_NE(copy.firstElement, source->macros[0].firstElement);
    // Different addresses alone would not show that the contents are separate, so a value is
    // written through the source macro and must not appear in the copy.
    source->macros[0].firstElement->x = 12345.0;
    EXPECT_NE(copy.firstElement->x, 12345.0);
}

// The refusal must come before the file chooser is opened, which is why no path is queued and
// openRequests has to stay empty.
TEST_F(MacroManagerTest, AFullTableRefusesLoadingWithItsMessage) {
    addMacros(MaxMacros);
    visit([](TMacCon& w) {
        QTest::mouseClick(w.B_carmac, Qt::LeftButton);
        w.loadMenu->actions().front()->trigger();
        w.B_no->click();
    });
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, ScriptedDialogs::text(1120));
    EXPECT_TRUE(dialogs.openRequests.empty());
    EXPECT_EQ(currentDocument->macros.size(), static_cast<std::size_t>(MaxMacros));
}

TEST_F(MacroManagerTest, ADamagedMacroFileSaysSoAndLeavesTheTable) {
    loadMacroFileHolding(QByteArrayLiteral("not a macro file at all"));
    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.back().text, ScriptedDialogs::text(1098));
    EXPECT_TRUE(currentDocument->macros.empty());
}

TEST_F(MacroManagerTest, AFailedWriteAndANewerFileAreReportedAndChangeNothing) {
    addMacros(1);
    const QString before = macroFolder;
    // The folder in this path does not exist, so the file cannot be created.
    const QString unwritable = pathIn(QStringLiteral("no such folder/m0.mac"));
    dialogs.savePaths.push_back(unwritable);
    visit([](TMacCon& w) {
        w.ListBox1->item(0)->setSelected(true);
        QTest::mouseClick(w.B_guarmac, Qt::LeftButton);
        w.B_no->click();
    });
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, ScriptedDialogs::text(1007));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(QFileInfo::exists(unwritable));
    EXPECT_EQ(macroFolder, before) << "the folder of a failed save is not remembered";

    // A macro file of a later version of the program: the version first, then the macro kind.
    const std::int32_t header[2] = {FileFormatVersion + 100, FileKindMacro};
    // The file consists of these two 32-bit values and nothing more. The version has to be judged
    // before the contents are read, or the missing rest would make the file look damaged.
    loadMacroFileHolding(QByteArray(reinterpret_cast<const char*>(header), sizeof header));
    // The warning from the failed save is still in the list, so the message about the newer file
    // is the second one.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_FALSE(dialogs.messages[1].text.isEmpty());
    EXPECT_NE(dialogs.messages[1].text, ScriptedDialogs::text(1098)) << "not called damaged";
    EXPECT_EQ(dialogs.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(currentDocument->macros.size(), 1u);
}

TEST_F(MacroManagerTest, ARightPressOnAMacroRenamesIt) {
    addMacros(2);
    // Reset after the macros are added, so that the 1 checked at the end comes from the renaming.
    currentDocument->modified = 0;
    dialogs.texts.push_back(QStringLiteral("second"));
    visit([](TMacCon& w) {
        QListWidget* list = w.ListBox1;
        // Row 1 is not selected beforehand: the macro under the pointer is the one renamed, and m0
        // keeps its name.
        QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier,
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("second"));
        w.B_no->click();
    });
    EXPECT_EQ(currentDocument->macros[0].name, "m0");
    EXPECT_EQ(currentDocument->macros[1].name, "second");
    EXPECT_EQ(currentDocument->modified, 1);
}

TEST_F(MacroManagerTest, EscapeGoesBackToTheMoveTool) {
    visit([](TMacCon& w) { QTest::keyClick(&w, Qt::Key_Escape); });
    EXPECT_EQ(machine->type, ToolSel);
}

}  // namespace
