// The language window on the started main window with the shipped Spanish and English files,
// driven with real events: English chosen from the menu reaches the menus, the hints, the status
// line and the other windows at once; OK or Enter without a line does nothing; Esc keeps Spanish.
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/vidioma.h"
#include "dialogs/vlistadoc.h"

namespace {

class LanguageWindowTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        QFile shipped(QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../languages/en.lng")));
        ASSERT_TRUE(shipped.copy(QDir(QString::fromStdString(env.languagesFolder)).filePath(QStringLiteral("en.lng"))));
    }
    static void chooseLine(TV_selidioma& w, int row) {
        const QRect line = w.ListBox1->visualItemRect(w.ListBox1->item(row));
        QTest::mouseClick(w.ListBox1->viewport(), Qt::LeftButton, {}, line.center());
    }
    int openLanguages(std::function<void(TV_selidioma&)> drive) {
        dialogs.drivers.push_back([drive](QDialog& window) {
            auto* w = dynamic_cast<TV_selidioma*>(&window);
            ASSERT_NE(w, nullptr);
            drive(*w);
        });
        const int loaded = runLanguageWindow(*form);
        EXPECT_TRUE(dialogs.drivers.empty());
        return loaded;
    }
};

TEST_F(LanguageWindowTest, EnglishReachesTheMenusTheHintsAndTheStatusLineAtOnce) {
    ASSERT_EQ(form->M_op_Gen->text(), QStringLiteral("Opciones generales..."));
    ASSERT_EQ(form->statusPanels[2]->text(), QStringLiteral("Mover los elementos libres o editar"));
    const int loaded = openLanguages([](TV_selidioma& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("ZEMA - Language"));
        ASSERT_EQ(w.ListBox1->count(), 2);
        EXPECT_EQ(w.ListBox1->item(0)->text(), QStringLiteral("en"));
        EXPECT_EQ(w.ListBox1->item(1)->text(), QStringLiteral("es"));
        chooseLine(w, 0);
        click(w.Button1);
    });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(programOptions.languageName, "en");
    EXPECT_EQ(form->M_op_Gen->text(), QStringLiteral("General options..."));
    EXPECT_EQ(form->Archivo1->title(), QStringLiteral("&File"));
    EXPECT_EQ(form->B_Punto->toolTip(), QStringLiteral("Free point or point on element"));
    EXPECT_EQ(form->statusPanels[2]->text(), QStringLiteral("Move the free elements or edit"));
    EXPECT_TRUE(form->windowTitle().startsWith(QString::fromStdString(programTitleText)));
    // A window that lives on takes the language at once, before it is shown again.
    ASSERT_NE(documentListWindow, nullptr);
    EXPECT_EQ(documentListWindow->B_cerrar->text(), QStringLiteral("Close"));
    // Only "Guardar opciones" writes the choice.
    EXPECT_EQ(optionsOnDisk(env.optionsFilePath).languageName, "es");
}

TEST_F(LanguageWindowTest, OkOrEnterWithoutALineDoNothingAndEscKeepsTheLanguage) {
    const int loaded = openLanguages([](TV_selidioma& w) {
        w.ListBox1->setCurrentRow(-1);
        click(w.Button1);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.ListBox1, Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
        QTest::keyClick(w.ListBox1, Qt::Key_Escape);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), TV_selidioma::ResultCancel);
    });
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(programOptions.languageName, "es");
    EXPECT_EQ(form->M_op_Gen->text(), QStringLiteral("Opciones generales..."));
}

TEST_F(LanguageWindowTest, EnterOnAChosenLineIsOk) {
    const int loaded = openLanguages([](TV_selidioma& w) {
        chooseLine(w, 0);
        QTest::keyClick(w.ListBox1, Qt::Key_Return);
        EXPECT_EQ(w.result(), TV_selidioma::ResultOk);
    });
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(messageText(1012), "Document");
}

}  // namespace
