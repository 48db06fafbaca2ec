// The keyboard shortcuts from real key presses on the active window: each one triggers its own
// command exactly once, and the document keys move between, close and quit documents.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>

#include <string_view>

#include "document_fixture.h"

namespace {

struct KeyRow {
    const char* item;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// Alt+F4 closes the window, so it comes last.
const KeyRow Keys[] = {
    // item            key              modifiers
    {"M_undo",         Qt::Key_Z,       Qt::ControlModifier},
    {"Sel1",           Qt::Key_Escape,  Qt::NoModifier},
    {"M_ElimSel",      Qt::Key_Delete,  Qt::NoModifier},
    {"M_doc_sig",      Qt::Key_Tab,     Qt::ControlModifier},
    {"M_doc_ant",      Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    {"MuePan1",        Qt::Key_M,       Qt::ShiftModifier},
    {"M_N_calcular",   Qt::Key_C,       Qt::ControlModifier | Qt::ShiftModifier},
    {"M_N_funcion",    Qt::Key_F,       Qt::ControlModifier | Qt::ShiftModifier},
    {"M_N_parametro",  Qt::Key_P,       Qt::ControlModifier | Qt::ShiftModifier},
    {"M_listadoc",     Qt::Key_F11,     Qt::NoModifier},
    {"M_doc_cerrar",   Qt::Key_F4,      Qt::ControlModifier},
    {"Salir1",         Qt::Key_F4,      Qt::AltModifier},
};

class Shortcuts : public DocumentsTest {
protected:
    TForm1& activeForm() {
        TForm1& f = startForm();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }
};

TEST_F(Shortcuts, EveryKeyTriggersItsOwnCommandOnce) {
    TForm1& f = activeForm();
    f.B_NuevoClick();
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    std::vector<QAction*> items;
    for (const KeyRow& row : Keys) {
        auto* item = f.findChild<QAction*>(QString::fromLatin1(row.item));
        ASSERT_NE(item, nullptr) << row.item;
        items.push_back(item);
        spies.push_back(std::make_unique<QSignalSpy>(item, &QAction::triggered));
    }
    dialogs.drivers.push_back([](QDialog&) {});  // the plane mover (Shift+M), closed at once
    for (std::size_t i = 0; i < std::size(Keys); ++i) {
        SCOPED_TRACE(Keys[i].item);
        // The document list is a window of its own: closed at once, the keys go on to the main window.
        if (std::string_view(Keys[i].item) == "M_listadoc") dialogs.drivers.push_back([](QDialog& w) { w.reject(); });
        f.activateWindow();
        QTest::keyClick(&f, Keys[i].key, Keys[i].modifiers);
        for (std::size_t j = 0; j < spies.size(); ++j)
            EXPECT_EQ(spies[j]->count(), j <= i ? 1 : 0) << items[j]->objectName().toStdString();
    }
    EXPECT_FALSE(f.isVisible());  // Alt+F4 closed it: nothing was modified, nothing was asked
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(Shortcuts, DocumentKeysSwitchCloseAndQuit) {
    TForm1& f = activeForm();
    f.B_NuevoClick();
    f.B_NuevoClick();
    QTest::keyClick(&f, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(currentDocument, documentList[0].get());
    QTest::keyClick(&f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(currentDocument, documentList[2].get());
    QTest::keyClick(&f, Qt::Key_F4, Qt::ControlModifier);
    ASSERT_EQ(documentList.size(), 2u);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - Documento 2"));

    modifyCurrent();
    dialogs.answers.push_back(YesNoCancel::Cancel);
    QTest::keyClick(&f, Qt::Key_F4, Qt::AltModifier);
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(documentList.size(), 2u);
}

}  // namespace
