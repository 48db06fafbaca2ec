// The document list window on the started main window with three documents, driven with real
// events: the selection switches documents, the buttons step, close and save, OK keeps and Cancel
// goes back.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/vlistadoc.h"

namespace {

// Starts from the inherited started window and brings the document count to three. Tests run the
// list window through openList with a callback that acts as the user, then compare currentDocument
// and documentList with what the clicks should have done.
class DocumentListTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        form->B_NuevoClick();
        form->B_NuevoClick();
        // Start-up leaves one document and the two clicks add the others, so doc(0) to doc(2) are
        // valid and the one added last is current.
        ASSERT_EQ(documentList.size(), 3u);
    }
    // The pointer is borrowed from documentList, so it goes stale once that document is closed.
    // The index is not checked.
    Documento_zema* doc(int i) const { return documentList[static_cast<std::size_t>(i)].get(); }
    // The window opened as "Lista documentos..." opens it, operated by `drive`; its result.
    int openList(std::function<void(TV_listadoc&)> drive) {
        int result = -1;
        // The driver is queued before the window runs and holds its own copy of `drive`. A `drive`
        // has to end by closing the window, through a button or Esc.
        dialogs.drivers.push_back([drive](QDialog& window) {
            auto* w = dynamic_cast<TV_listadoc*>(&window);
            // If some other window comes up, the assertion leaves the lambda before `drive` can
            // touch it.
            ASSERT_NE(w, nullptr);
            drive(*w);
        });
        runDocumentListWindow(*form);
        result = documentListWindow->result();
        // A driver still in the queue means that no window was shown to use it.
        EXPECT_TRUE(dialogs.drivers.empty());
        return result;
    }
    static QStringList lines(const TV_listadoc& w) {
        QStringList out;
        for (int i = 0; i < w.ListBox1->count(); ++i) out << w.ListBox1->item(i)->text();
        return out;
    }
};

TEST_F(DocumentListTest, MadeAtStartUpAndListsTheDocumentsWithTheCurrentOneSelected) {
    ASSERT_NE(documentListWindow, nullptr);
    // Kept to compare addresses after two uses, which shows that the window is reused and not
    // built again.
    const TV_listadoc* made = documentListWindow;
    openList([](TV_listadoc& w) {
        EXPECT_EQ(lines(w), (QStringList{QStringLiteral("Documento 1"), QStringLiteral("Documento 2"),
                                         QStringLiteral("Documento 3")}));
        EXPECT_EQ(w.ListBox1->currentRow(), 2);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Lista documentos"));
        EXPECT_EQ(w.B_cerrar->text(), QStringLiteral("Cerrar"));
        EXPECT_EQ(w.B_sig->text(), QStringLiteral("Siguiente"));
        click(w.B_ok);
    });
    openList([](TV_listadoc& w) { click(w.B_ok); });
    EXPECT_EQ(documentListWindow, made);  // the same window on each use
    EXPECT_EQ(dialogs.windowsShown, (QStringList{QStringLiteral("TV_listadoc"), QStringLiteral("TV_listadoc")}));
}

TEST_F(DocumentListTest, EachLineIsAsHighAsWgInTheListFont) {
    openList([](TV_listadoc& w) {
        for (const int pixels : {11, 19, 32}) {
            QFont font(QStringLiteral("Liberation Sans"));
            font.setPixelSize(pixels);
            w.ListBox1->setFont(font);
            // Measured from the font the list holds, so the expected height follows the face
            // really in use. It is ascent plus descent, without the font's leading.
            const QFontMetrics metrics(w.ListBox1->font());
            const int expected = metrics.ascent() + metrics.descent();
            for (int i = 0; i < w.ListBox1->count(); ++i)
                EXPECT_EQ(w.ListBox1->visualItemRect(w.ListBox1->item(i)).height(), expected) << pixels << "px, line " << i;
            // The lines follow each other with no gap between them.
            EXPECT_EQ(w.ListBox1->visualItemRect(w.ListBox1->item(1)).top(),
                      w.ListBox1->visualItemRect(w.ListBox1->item(0)).top() + expected);
        }
        click(w.B_ok);
    });
}

TEST_F(DocumentListTest, ArrowKeysShowEachDocumentInTurnAndCancelGoesBack) {
    const int result = openList([this](TV_listadoc& w) {
        QTest::keyClick(w.ListBox1, Qt::Key_Up);
        // Selection starts on row 2, so one Up reaches row 1, "Documento 2". The switch takes
        // effect at once, before OK or Cancel.
        EXPECT_EQ(currentDocument, doc(1));
        EXPECT_TRUE(form->windowTitle().endsWith(QStringLiteral("Documento 2")));
        QTest::keyClick(w.ListBox1, Qt::Key_Up);
        EXPECT_EQ(currentDocument, doc(0));
        EXPECT_EQ(form->CB_doc->currentIndex(), 0);
        click(w.B_cancel);
    });
    EXPECT_EQ(result, TV_listadoc::ResultCancel);
    // Cancel returns to the document that was current on opening, not to the one shown just
    // before.
    EXPECT_EQ(currentDocument, doc(2));

    openList([](TV_listadoc& w) {
        QTest::keyClick(w.ListBox1, Qt::Key_Up);
        QTest::keyClick(&w, Qt::Key_Escape);
    });
    EXPECT_EQ(currentDocument, doc(2));
}

TEST_F(DocumentListTest, OkKeepsTheDocumentChosenWithTheMouse) {
    openList([this](TV_listadoc& w) {
        const QRect line = w.ListBox1->visualItemRect(w.ListBox1->item(0));
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, line.center());
        EXPECT_EQ(currentDocument, doc(0));
        click(w.B_ok);
    });
    EXPECT_EQ(currentDocument, doc(0));
}

TEST_F(DocumentListTest, NextAndPreviousWrapAndMoveTheSelection) {
    openList([this](TV_listadoc& w) {
        // From row 2 of 0 to 2, next wraps to row 0, and previous from row 0 wraps back to row 2.
        click(w.B_sig);
        EXPECT_EQ(currentDocument, doc(0));
        EXPECT_EQ(w.ListBox1->currentRow(), 0);
        click(w.B_ant);
        EXPECT_EQ(currentDocument, doc(2));
        EXPECT_EQ(w.ListBox1->currentRow(), 2);
        click(w.B_ok);
    });
}

TEST_F(DocumentListTest, SaveIsOfferedForAModifiedDocumentOnly) {
    // Document 1 is marked but document 2 is current on opening, so the save button must start
    // disabled.
    doc(1)->modified = 1;
    const QString path = pathIn(QStringLiteral("second.zem"));
    // Queued in advance as the answer to the file dialog that the save button brings up.
    dialogs.savePaths.push_back(path);
    openList([this](TV_listadoc& w) {
        EXPECT_FALSE(w.B_guardar->isEnabled());
        QTest::keyClick(w.ListBox1, Qt::Key_Up);
        EXPECT_TRUE(w.B_guardar->isEnabled());
        click(w.B_guardar);
        EXPECT_EQ(doc(1)->modified, 0);
        EXPECT_FALSE(w.B_guardar->isEnabled());
        EXPECT_EQ(lines(w).at(1), QStringLiteral("second"));  // listed by its file name now
        click(w.B_ok);
    });
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(DocumentListTest, CloseRemovesTheCurrentDocumentAndCancelThenKeepsTheOneShown) {
    // Both pointers are taken before the close, because indices shift with it. Afterwards `last`
    // serves as an address to compare and is not dereferenced.
    Documento_zema* last = doc(2);
    Documento_zema* first = doc(0);
    openList([&](TV_listadoc& w) {
        click(w.B_cerrar);  // the window opened on it: it is gone now
        EXPECT_EQ(lines(w).size(), 2);
        EXPECT_NE(currentDocument, last);
        // Home goes to row 0 from either remaining row, so the check does not depend on which
        // document follows the closed one.
        QTest::keyClick(w.ListBox1, Qt::Key_Home);
        EXPECT_EQ(currentDocument, first);
        click(w.B_cancel);
    });
    EXPECT_EQ(documentList.size(), 2u);
    EXPECT_EQ(currentDocument, first);
}

TEST_F(DocumentListTest, ClosingTheLastDocumentClosesTheWindow) {
    form->M_cerrartodoClick();
    ASSERT_EQ(documentList.size(), 1u);
    bool closed = false;
    const int result = openList([&closed](TV_listadoc& w) {
        click(w.B_cerrar);
        // Read inside the driver, while the window's run is still in progress. Afterwards the
        // window would be hidden whatever had closed it.
        closed = !w.isVisible();
    });
    EXPECT_TRUE(closed);
    // The window reports OK here although neither OK nor Cancel was clicked.
    EXPECT_EQ(result, TV_listadoc::ResultOk);
    EXPECT_EQ(documentCounter, -1);
}

}  // namespace
