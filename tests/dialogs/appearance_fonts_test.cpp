// The appearance and font options dialogs on the started main window, driven with real events:
// what OK stores and how new elements, new documents and the options file show it; Cancel; the
// state of the buttons per category; the program's font dialog with its colour and size limit.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/OP_ASP.h"
#include "dialogs/OP_LETRA.h"
#include "dialogs/clickable_label.h"
#include "dialogs/font_dialog.h"
#include "engine/options/program_options.h"
#include "mainwin/commands/options_commands.h"

namespace {

// Runs the options dialogs through their real launchers and compares programOptions before and
// after. A test queues the answers for nested dialogs (fonts, colours, yes or no) in dialogs, then
// calls open with a function that drives the dialog and closes it; what was stored is checked
// after the launcher returns, and saveOptions with optionsOnDisk carries the check on to the file.
// Two tests go without a launcher: one draws the preview straight into a bitmap, the other shows a
// FontDialog directly.
class OptionsDialogsTest : public StartedWindowTest {
protected:
    // Callers name Dialog explicitly, because it can't be deduced from a lambda passed as a
    // std::function.
    template <typename Dialog>
    void open(int (*launcher)(TForm1&), std::function<void(Dialog&)> drive) {
        dialogs.drivers.push_back([drive](QDialog& window) {
            auto* d = dynamic_cast<Dialog*>(&window);
            ASSERT_NE(d, nullptr);
            drive(*d);
        });
        launcher(*form);
        // A driver still queued means the dialog never appeared, and then none of the checks
        // inside drive have run; without this line such a test would pass unnoticed.
        EXPECT_TRUE(dialogs.drivers.empty());
    }
    // The Yes is queued first because the menu command asks before it writes.
    void saveOptions() {
        dialogs.answers.push_back(YesNoCancel::Yes);
        saveOptionsFromMenu(*form);
    }
    // Finds the button by its object name. ASSERT_NE can't be used in a function that returns a
    // value, so an unknown name is reported by EXPECT_NE and null is returned.
    static QToolButton* button(QDialog& d, const char* name) {
        auto* b = d.findChild<QToolButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    // Collects the distinct colours of a picture, so a test can ask whether a colour occurs at all
    // without depending on where it is drawn. fromRgb32 turns Qt's pixels into the Colour form of
    // the constants compared with them.
    static std::set<Colour> coloursIn(const QPixmap& picture) {
        std::set<Colour> out;
        const QImage image = picture.toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) out.insert(fromRgb32(image.pixel(x, y)));
        return out;
    }
};

// ---- Appearance ------------------------------------------------------------------------------

TEST_F(OptionsDialogsTest, AppearanceOkGivesNewElementsAndDocumentsTheChoiceAndIsSaved) {
    open<TOp_aspecto>(&runAppearanceOptionsDialog, [](TOp_aspecto& d) {
        d.ComboBox1->setFocus();
        QTest::keyClick(d.ComboBox1, Qt::Key_Down);  // "recta"
        ASSERT_EQ(d.selectedClass(), ClassRecta);
        click(button(d, "B_azul"));
        EXPECT_TRUE(button(d, "B_azul")->isChecked());
        EXPECT_FALSE(button(d, "B_gris2")->isChecked());
        EXPECT_TRUE(coloursIn(d.Image1->pixmap()).count(0xFFFF00));  // the preview's line
        QTest::keyClick(d.ComboBox1, Qt::Key_Down);
        // Two steps down from entry 1 reach entry 3, passing over the entry between, which keeps
        // its settings.
        QTest::keyClick(d.ComboBox1, Qt::Key_Down);  // "segmento"
        ASSERT_EQ(d.selectedClass(), ClassSegmento);
        click(button(d, "B_naranja"));
        click(button(d, "B_ligran"));
        click(d.CkB_AA_nd);
        click(d.Aceptar);
    });
    const ProgramOptions& o = programOptions;
    EXPECT_EQ(o.classColour[ClassRecta], 0xFFFF00);
    EXPECT_EQ(o.classColour[ClassEjes], 0xFFFF00);  // axes follow lines
    EXPECT_EQ(o.classColour[ClassSegmento], 0x0080FF);
    EXPECT_EQ(o.classColour[ClassVector], 0x0080FF);  // vectors follow segments
    EXPECT_EQ(o.classStyle[ClassSegmento], 2);
    // A class that was neither chosen nor tied to a chosen one keeps its colour.
    EXPECT_EQ(o.classColour[ClassCircunferencia], 0xFF0000);
    EXPECT_EQ(o.smoothDrawingDefault, 1);
    // The choice belongs to the program's options, so the open document must not count as changed.
    EXPECT_EQ(currentDocument->modified, 0);

    // A segment drawn with the tool takes the new colour and style.
    QTest::mouseClick(form->B_Segmento, Qt::LeftButton);
    clickCanvas(*form, QPoint(200, 200));
    clickCanvas(*form, QPoint(320, 260));
    // A new element goes to the end of the list, so the segment is the last one after its second
    // click.
    const elem* segment = currentDocument->lastElement;
    ASSERT_NE(segment, nullptr);
    EXPECT_EQ(segment->kind, KindSegmento);
    EXPECT_EQ(segment->colour, 0x0080FF);
    EXPECT_EQ(segment->style, 2);
    form->B_NuevoClick();
    EXPECT_EQ(currentDocument->smoothDrawing, 1);

    saveOptions();
    // Read back from the file, as programOptions in memory would show the new values even if
    // nothing had been written.
    const ProgramOptions saved = optionsOnDisk(env.optionsFilePath);
    EXPECT_EQ(saved.classColour[ClassRecta], 0xFFFF00);
    EXPECT_EQ(saved.classColour[ClassSegmento], 0x0080FF);
    EXPECT_EQ(saved.classColour[ClassVector], 0x0080FF);
    EXPECT_EQ(saved.classStyle[ClassSegmento], 2);
    EXPECT_EQ(saved.smoothDrawingDefault, 1);
}

TEST_F(OptionsDialogsTest, AppearanceCancelStoresNothing) {
    const ProgramOptions before = programOptions;
    open<TOp_aspecto>(&runAppearanceOptionsDialog, [](TOp_aspecto& d) {
        click(button(d, "B_verde"));
        click(button(d, "B_pungran"));
        // The click has changed only the dialog's own copy; Esc then drops that copy, so
        // programOptions needs no restoring. No entry was picked, so the change falls on the first
        // one, the points.
        EXPECT_EQ(d.colourCopy[ClassPunto], 0x00FF00);
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    for (int c = 0; c < ElementClassCount; ++c) {
        EXPECT_EQ(programOptions.classColour[c], before.classColour[c]) << c;
        EXPECT_EQ(programOptions.classStyle[c], before.classStyle[c]) << c;
    }
}

// Per entry: which palette button is down, which style set is shown and which of it is down.
TEST_F(OptionsDialogsTest, EachEntryShowsItsColourAndItsStyleSet) {
    // Set before the dialog opens, so that it starts out from these values.
    programOptions.classColour[ClassArco] = 0x123456;  // not in the palette
    programOptions.classStyle[ClassAngulo] = 4;        // no angle button for it
    programOptions.classStyle[ClassCircunferencia] = 3;
    struct Case {
        int entry;
        const char* paletteDown;  // null: none
        const char* shownStyle;   // one button of the set shown
        const char* styleDown;    // null: none
    };
    const Case cases[] = {
        {0, "B_rojo", "B_punor", "B_punor"},
        {5, "B_azul2", "B_linor", "B_liray"},  // circles use the line set
        {6, nullptr, "B_linor", "B_linor"},
        {7, "B_gris2", "B_ang1", nullptr},
        {9, "B_azmarino", "B_linor", "B_linor"},
    };
    open<TOp_aspecto>(&runAppearanceOptionsDialog, [&cases](TOp_aspecto& d) {
        EXPECT_EQ(d.ComboBox1->itemText(5), QStringLiteral("circunferencia/cónica"));
        for (const Case& c : cases) {
            d.ComboBox1->setCurrentIndex(c.entry);
            // Counting every palette button also catches a second one left down from the entry
            // shown before. The arc's 0x123456 must give 0.
            int down = 0;
            for (QToolButton* b : d.paletteButtons) down += b->isChecked() ? 1 : 0;
            EXPECT_EQ(down, c.paletteDown ? 1 : 0) << c.entry;
            if (c.paletteDown) {
                EXPECT_TRUE(button(d, c.paletteDown)->isChecked()) << c.entry;
            }
            EXPECT_TRUE(button(d, c.shownStyle)->isVisibleTo(&d)) << c.entry;
            int shownDown = 0;
            // Only buttons of the visible set count, since a hidden set may still have one
            // checked. For entry 7, style 4 has no button among the angle styles, so the sum is 0.
            for (auto* set : {&d.pointStyleButtons, &d.lineStyleButtons, &d.angleStyleButtons})
                for (QToolButton* b : *set)
                    if (b->isVisibleTo(&d) && b->isChecked()) ++shownDown;
            EXPECT_EQ(shownDown, c.styleDown ? 1 : 0) << c.entry;
            if (c.styleDown) {
                EXPECT_TRUE(button(d, c.styleDown)->isChecked()) << c.entry;
            }
        }
        click(d.Cancelar);
    });
}

TEST_F(OptionsDialogsTest, ThePreviewShowsEveryCategoryOnTheDocumentBackground) {
    std::int32_t colours[ElementClassCount] = {};
    std::int32_t styles[ElementClassCount] = {};
    for (int i = 0; i < AppearanceEntries; ++i) {
        // Gives every entry a colour of its own, none equal to the background: entry 0 gets
        // 0x0F0010, entry 1 gets 0x0F0020. A category missing from the preview therefore shows up
        // as a missing colour.
        colours[AppearanceEntryClass[i]] = 0x000010 * (i + 1) + 0x0F0000;
        styles[AppearanceEntryClass[i]] = 1;
    }
    const Bitmap preview = drawAppearancePreview(colours, styles, 0x202020);
    ASSERT_EQ(preview.width(), AppearancePreviewSize);
    std::set<Colour> seen;
    for (int y = 0; y < preview.height(); ++y)
        for (int x = 0; x < preview.width(); ++x) seen.insert(preview.pixel(x, y));
    EXPECT_TRUE(seen.count(0x202020));
    for (int i = 0; i < AppearanceEntries; ++i)
        EXPECT_TRUE(seen.count(static_cast<Colour>(colours[AppearanceEntryClass[i]]))) << "entry " << i;
}

// ---- Fonts -----------------------------------------------------------------------------------

TEST_F(OptionsDialogsTest, FontsOkKeepsTheChosenFontAndSavesIt) {
    const tFont chosen{"Courier New", 0x0000FF, 14, 1, 0, 0, 0};
    // Queued before the dialog opens, as the answer the font dialog will give when the sample
    // label is clicked.
    dialogs.fonts.push_back(chosen);
    open<TOp_fon>(&runFontOptionsDialog, [](TOp_fon& d) {
        EXPECT_EQ(d.ListBox1->currentRow(), 0);
        EXPECT_EQ(d.ListBox1->item(3)->text(), QStringLiteral("Texto"));
        d.ListBox1->setFocus();
        QTest::keyClick(d.ListBox1, Qt::Key_Down);  // names: lime
        EXPECT_EQ(d.Label1->palette().color(QPalette::WindowText), QColor(0, 255, 0));
        EXPECT_EQ(d.Label1->font().pointSize(), 10);
        QTest::mouseClick(d.Label1, Qt::LeftButton);
        EXPECT_EQ(d.Label1->font().pointSize(), 14);
        // Colours are stored with red in the lowest byte, so 0x0000FF appears as QColor(255, 0,
        // 0).
        EXPECT_EQ(d.Label1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        click(d.Aceptar);
    });
    ASSERT_EQ(dialogs.fontRequests.size(), 1u);
    // The font dialog is offered the font in use, not the one chosen afterwards, together with the
    // size limit of 72.
    EXPECT_EQ(dialogs.fontRequests[0].fontName, "Arial");
    EXPECT_EQ(dialogs.fontSizeLimits, std::vector<std::int32_t>{72});
    EXPECT_EQ(programOptions.namesFont.fontName, "Courier New");
    EXPECT_EQ(programOptions.namesFont.fontSize, 14);
    EXPECT_EQ(programOptions.namesFont.bold, 1);
    EXPECT_EQ(programOptions.hintFont.fontName, "System");

    saveOptions();
    const ProgramOptions saved = optionsOnDisk(env.optionsFilePath);
    EXPECT_EQ(saved.namesFont.fontName, "Courier New");
    EXPECT_EQ(saved.namesFont.fontColour, 0x0000FF);
    EXPECT_EQ(saved.namesFont.fontSize, 14);
}

TEST_F(OptionsDialogsTest, FontsCancelPutsEveryFontBackAndACancelledFontDialogChangesNothing) {
    const ProgramOptions before = programOptions;
    // Answers are used in order: the first Return meets a cancelled font dialog, the second gets
    // Times New Roman at 20.
    dialogs.fonts.push_back(std::nullopt);
    dialogs.fonts.push_back(tFont{"Times New Roman", 0xFFFFFF, 20});
    open<TOp_fon>(&runFontOptionsDialog, [](TOp_fon& d) {
        d.ListBox1->setFocus();
        QTest::keyClick(d.ListBox1, Qt::Key_Down);
        QTest::keyClick(d.ListBox1, Qt::Key_Down);  // numbers
        QTest::keyClick(d.ListBox1, Qt::Key_Return);
        EXPECT_EQ(programOptions.numbersFont.fontSize, 12);  // the font dialog was cancelled
        QTest::keyClick(d.ListBox1, Qt::Key_Return);
        // Unlike the appearance dialog, this one writes to programOptions at once, before OK.
        // Cancel therefore has to put the old fonts back, which the checks after the dialog
        // verify.
        EXPECT_EQ(programOptions.numbersFont.fontSize, 20);
        click(d.Cancelar);
    });
    EXPECT_EQ(programOptions.numbersFont.fontName, before.numbersFont.fontName);
    EXPECT_EQ(programOptions.numbersFont.fontSize, 12);
    EXPECT_EQ(programOptions.numbersFont.fontColour, before.numbersFont.fontColour);
}

TEST_F(OptionsDialogsTest, TheFontDialogLimitsTheSizeAndTakesItsColourFromTheColourDialog) {
    // The starting size of 90 lies above the limit of 72, so the size box has to open at 72.
    FontDialog dialog(form.get(), tFont{"Arial", 0xC0C0C0, 90, 0, 1, 0, 0}, 72);
    dialog.show();
    EXPECT_EQ(dialog.sizeBox->maximum(), 72);
    EXPECT_EQ(dialog.sizeBox->value(), 72);
    EXPECT_TRUE(dialog.italicBox->isChecked());
    dialogs.colours.push_back(0x00FF00);
    click(dialog.colourButton);
    click(dialog.boldBox);
    dialog.sizeBox->setFocus();
    // Selects the old number so that the typed digits replace it instead of being added to it.
    dialog.sizeBox->selectAll();
    QTest::keyClicks(dialog.sizeBox, QStringLiteral("99"));  // typed beyond the limit
    QTest::mouseClick(dialog.buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const tFont f = dialog.chosenFont();
    EXPECT_EQ(dialogs.colourRequests, std::vector<std::int32_t>{0xC0C0C0});
    EXPECT_EQ(f.fontColour, 0x00FF00);
    EXPECT_EQ(f.fontName, "Arial");  // the stored name stays while no other family is picked
    // Only the bound is checked, as the size left after typing 99 depends on which keys the box
    // accepts.
    EXPECT_LE(f.fontSize, 72);
    EXPECT_EQ(f.bold, 1);
    EXPECT_EQ(f.italic, 1);
}

}  // namespace
