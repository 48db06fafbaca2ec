// The general options dialog on the started main window, driven with real events: the integer
// test, what OK stores (program, document, new documents, the options file after "Guardar
// opciones"), Cancel, each field's check and the colour squares.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/OP_GEN.h"
#include "dialogs/integer_text.h"
#include "dialogs/up_down.h"
#include "engine/options/program_options.h"
#include "mainwin/commands/options_commands.h"
#include "render/redraw.h"

namespace {

// A text passes when it is exactly what printing the integer would give, apart from blanks around
// it, so a plus sign, a leading zero, a minus zero or a decimal point makes it fail. The 32-bit
// limits are tried on both sides: 2147483647 passes and 2147483648 does not. The twenty-digit row
// overflows even 64 bits.
TEST(IntegerText, OnlyTheDecimalFormOfA32BitIntegerPasses) {
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"-5", 1},  {"150", 1}, {" 7 ", 1},        {"0", 1},          {"", 0},           {"+5", 0},
        {"05", 0},  {"5x", 0},  {"7.0", 0},        {"-0", 0},         {"2147483647", 1}, {"-2147483648", 1},
        {"2147483648", 0},      {"-2147483649", 0}, {"99999999999999999999", 0},          {"abc", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(isIntegerText(c.text), c.expected) << '"' << c.text << '"';
    EXPECT_EQ(integerTextValue(" 42\t"), 42);
}

class GeneralOptionsTest : public StartedWindowTest {
protected:
    // The driver receives a plain QDialog, so the cast checks that the launcher really opened this
    // dialog. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    TOp_general& general(QDialog& window) {
        auto* d = dynamic_cast<TOp_general*>(&window);
        EXPECT_NE(d, nullptr);
        return *d;
    }
    // The dialog opened as its launcher opens it, operated by `drive`.
    void openGeneralOptions(std::function<void(TOp_general&)> drive) {
        // The driver must be queued before the launcher runs, because the launcher returns after
        // the dialog is finished and the open dialog can be operated only from inside the driver.
        // `drive` is captured by value, so the queued driver holds its own copy.
        dialogs.drivers.push_back([this, drive](QDialog& window) { drive(general(window)); });
        runGeneralOptionsDialog(*form);
        // A driver left in the queue means that the dialog was not shown. Without this check the
        // expectations inside `drive` would be skipped and the test would still pass.
        EXPECT_TRUE(dialogs.drivers.empty());
    }
    // A pixel of the drawing far from every element.
    Colour backgroundPixel() const { return redrawPipeline->backBuffer.pixel(5, 5); }
};

TEST_F(GeneralOptionsTest, OkStoresTheOptionsAndSavedOptionsReachNewDocumentsAndTheFile) {
    Documento_zema* edited = currentDocument;
    // The starting value has to differ from the 50 typed below, or the later checks could not tell
    // a stored value from an untouched one.
    ASSERT_EQ(edited->pixelsPerUnit, 40);
    openGeneralOptions([](TOp_general& d) {
        EXPECT_EQ(d.PageControl1->currentIndex(), 0);
        typeInto(d.Edit1, QStringLiteral("12"));
        chooseTab(d.PageControl1, 1);
        typeInto(d.Ed_npLG, QStringLiteral("12000"));  // beyond the arrows' 10000
        click(d.UD_npLG->upButton);                     // the arrows stop at their maximum
        EXPECT_EQ(d.Ed_npLG->text(), QStringLiteral("10000"));
        // Typed again because the arrow click pulled the value down to 10000. The field's own
        // check runs from 10 to 50000, wider than the arrows, so OK has to store 12000 as it
        // stands.
        typeInto(d.Ed_npLG, QStringLiteral("12000"));
        typeInto(d.Ed_elong_nom, QStringLiteral("30"));
        click(d.O_efin_mac);
        chooseTab(d.PageControl1, 2);
        typeInto(d.Ed_pixl, QStringLiteral("50"));
        // The boxes are set by position: index 2 here must end as UnitM, and index 1 in the other
        // two as UnitDegrees and CoordinatesPolar. Reordering the entries of a box breaks the
        // expectations below.
        d.CB_unilong->setCurrentIndex(2);
        d.unidad_angulo->setCurrentIndex(1);
        typeInto(d.Ed_numdec, QStringLiteral("4"));
        d.sistcoord->setCurrentIndex(1);
        click(d.Aceptar);
    });

    const ProgramOptions& o = programOptions;
    EXPECT_EQ(o.pickTolerance, 12);
    EXPECT_EQ(o.defaultLocusPoints, 12000);
    EXPECT_EQ(o.labelDistance, 30);
    EXPECT_EQ(o.hideMacroIntermediates, 0);
    // The decimals go to the program options although they are typed on the same tab as the pixels
    // per unit, which go to the document.
    EXPECT_EQ(o.defaultDecimals, 4);
    EXPECT_EQ(edited->pixelsPerUnit, 50);
    EXPECT_EQ(edited->lengthUnit, UnitM);
    EXPECT_EQ(edited->angleUnit, UnitDegrees);
    EXPECT_EQ(edited->coordinateSystem, CoordinatesPolar);
    EXPECT_EQ(edited->modified, 1);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(form->statusPanels[0]->text(), QStringLiteral("POL"));
    EXPECT_EQ(form->statusPanels[1]->text(), QStringLiteral("DEG"));

    // The document's units are its own until the options are saved.
    form->B_NuevoClick();
    EXPECT_EQ(currentDocument->pixelsPerUnit, 40);
    // The new document is now the current one, with 40 pixels per unit. The save takes the units
    // from the current document, so the edited one must be in front again for 50 to become the
    // default.
    form->switchToDocument(edited, 0);
    // The question is asked inside saveOptionsFromMenu, so its answer has to be waiting before the
    // call.
    dialogs.answers.push_back(YesNoCancel::Yes);
    saveOptionsFromMenu(*form);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, QStringLiteral("¿ Guardar las opciones actuales ?"));
    form->B_NuevoClick();
    EXPECT_EQ(currentDocument->pixelsPerUnit, 50);
    EXPECT_EQ(currentDocument->coordinateSystem, CoordinatesPolar);

    // Read back from the file, since programOptions in memory would show these values even if
    // nothing had been written.
    const ProgramOptions saved = optionsOnDisk(env.optionsFilePath);
    EXPECT_EQ(saved.pickTolerance, 12);
    EXPECT_EQ(saved.defaultLocusPoints, 12000);
    EXPECT_EQ(saved.defaultDecimals, 4);
    EXPECT_EQ(saved.defaultPixelsPerUnit, 50);
    EXPECT_EQ(saved.defaultLengthUnit, UnitM);
}

TEST_F(GeneralOptionsTest, UntickingTheReplayBoxStartsTheReplayAtTheFirstStep) {
    // The box shows the opposite of the option: 0 appears as ticked, and unticking it stores 1.
    programOptions.replayFromFirstStep = 0;
    openGeneralOptions([](TOp_general& d) {
        EXPECT_TRUE(d.chb_inipp->isChecked());
        EXPECT_FALSE(d.chb_inipp->text().isEmpty());  // a language-only text has its fallback
        chooseTab(d.PageControl1, 1);
        click(d.chb_inipp);
        click(d.Aceptar);
    });
    EXPECT_EQ(programOptions.replayFromFirstStep, 1);
    EXPECT_EQ(currentDocument->modified, 0);  // no document option changed
}

// OK wipes the traces: they were drawn with the options that OK may have changed. Cancel keeps them.
TEST_F(GeneralOptionsTest, OkWipesTheTracesAndCancelKeepsThem) {
    Bitmap& traces = redrawPipeline->traceLayer;
    const Colour clear = traces.pixel(40, 40);
    // Flipping the 24 colour bits gives a colour that differs from the cleared one whatever that
    // is; 0x000000 would become 0xFFFFFF.
    const Colour traced = clear ^ 0x00FFFFFF;
    redrawPipeline->traceCanvas->setPixel(40, 40, traced);
    // The pixel was put on the layer directly, so the document's flag is set by hand to match. OK
    // must reset both.
    currentDocument->traceLayerUsed = 1;
    // Cancel goes first so that one trace serves both halves of the test; after OK it would be
    // gone.
    openGeneralOptions([](TOp_general& d) { click(d.Cancelar); });
    EXPECT_EQ(traces.pixel(40, 40), traced);
    EXPECT_EQ(currentDocument->traceLayerUsed, 1);
    openGeneralOptions([](TOp_general& d) { click(d.Aceptar); });
    EXPECT_EQ(traces.pixel(40, 40), clear);
    EXPECT_EQ(currentDocument->traceLayerUsed, 0);
}

TEST_F(GeneralOptionsTest, CancelPutsTheColourBackAndStoresNothing) {
    const Colour black = backgroundPixel();
    ASSERT_EQ(currentDocument->backgroundColour, 0x000000);
    // This is the colour that the colour dialog will return when the square is clicked.
    dialogs.colours.push_back(0xFFFFFF);
    openGeneralOptions([this](TOp_general& d) {
        typeInto(d.Edit1, QStringLiteral("15"));
        click(d.Lab_colfon);
        // Taken at once, and drawn.
        EXPECT_EQ(currentDocument->backgroundColour, 0xFFFFFF);
        EXPECT_EQ(backgroundPixel(), Colour{0xFFFFFF});
        click(d.Cancelar);
    });
    // There was one request, and it carried the colour the document had before the click.
    EXPECT_EQ(dialogs.colourRequests, std::vector<std::int32_t>{0x000000});
    EXPECT_EQ(currentDocument->backgroundColour, 0x000000);
    EXPECT_EQ(backgroundPixel(), black);
    // The 15 typed in the dialog is dropped and the starting value 8 remains.
    EXPECT_EQ(programOptions.pickTolerance, 8);
    // A colour that was applied and then put back does not count as a change to the document.
    EXPECT_EQ(currentDocument->modified, 0);
}

TEST_F(GeneralOptionsTest, EscCancelsAndTheSelectionColourIsKeptOnOk) {
    dialogs.colours.push_back(0x123456);
    openGeneralOptions([](TOp_general& d) {
        click(d.Lab_col_sel);
        // The key goes to the dialog itself and must act like the Cancel button: the colour taken
        // a moment before is undone.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(currentDocument->selectionColour, 0xFFAAAA);

    // The first dialog used up its queued colour, so it is queued again. Colours are handed out in
    // the order of the clicks, the selection square first and the hidden one second.
    dialogs.colours.push_back(0x123456);
    dialogs.colours.push_back(std::nullopt);  // the hidden colour's dialog cancelled
    openGeneralOptions([](TOp_general& d) {
        click(d.Lab_col_sel);
        click(d.Lab_col_oc);
        click(d.Aceptar);
    });
    EXPECT_EQ(currentDocument->selectionColour, 0x123456);
    EXPECT_EQ(currentDocument->hiddenColour, 0x00BEBE);
    EXPECT_EQ(currentDocument->modified, 1);
}

// One row per check: the field typed over, the box shown, the tab brought forward and the field
// focused; the dialog stays open and nothing is stored. The screen is 1280 pixels wide.
TEST_F(GeneralOptionsTest, EachInvalidFieldGetsItsMessageAndKeepsTheDialogOpen) {
    struct Case {
        // A pointer to member names the field before a dialog exists; each row opens its own
        // dialog and applies the pointer to it.
        QLineEdit* TOp_general::*field;
        int tab;
        const char* typed;
        const char* message;
        const char* title;
    };
    // The lower limit of the plane size is the screen width plus one, 1280 + 1 = 1281, so 1280 and
    // 10282 lie just outside the range. Texts that are no 32-bit integer, such as an empty one,
    // 7.0 or 2147483648, get the same range message as a number out of bounds.
    const Case cases[] = {
        {&TOp_general::Edit1, 0, "25", "Solo valen enteros entre 2 y 20", "Distancia máxima de detección (píxels)"},
        {&TOp_general::Edit2, 0, "1280", "Solo valen enteros entre 1281 y 10281", "Ancho y Alto del plano (píxels)"},
        {&TOp_general::Edit2, 0, "10282", "Solo valen enteros entre 1281 y 10281", "Ancho y Alto del plano (píxels)"},
        {&TOp_general::Ed_npLG, 1, "60000", "Solo valen enteros entre 10 y 50000",
         "Número de puntos en un nuevo lugar geométrico"},
        {&TOp_general::Ed_elong_nom, 1, "7.0", "Solo valen enteros entre 20 y 100",
         "Distancia máxima nombre-elemento (pixels)"},
        {&TOp_general::Ed_numdec, 2, "9", "Solo valen enteros entre 0 y 8", "Número de decimales en pantalla"},
        {&TOp_general::Ed_pixl, 2, "", "Solo valen enteros entre 1 y 1000", "Píxels por unidad de longitud"},
        {&TOp_general::Ed_pixl, 2, "2147483648", "Solo valen enteros entre 1 y 1000", "Píxels por unidad de longitud"},
    };
    for (const Case& c : cases) {
        // Messages pile up from one dialog to the next, so they are cleared for the count of one
        // and index 0 below to refer to this row.
        dialogs.messages.clear();
        openGeneralOptions([&c](TOp_general& d) {
            chooseTab(d.PageControl1, c.tab == 0 ? 2 : 0);  // the field's tab is not the one in front
            typeInto(d.*c.field, QString::fromUtf8(c.typed));
            click(d.Aceptar);
            EXPECT_TRUE(d.isVisible()) << c.typed;
            EXPECT_EQ(d.PageControl1->currentIndex(), c.tab) << c.typed;
            // focusWidget gives the child that holds the focus within the dialog, which does not
            // depend on the window being the active one on the desktop.
            EXPECT_EQ(d.focusWidget(), d.*c.field) << c.typed;
            // The refused OK left the dialog open, so it must be closed here for the launcher to
            // return.
            click(d.Cancelar);
        });
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.typed;
        EXPECT_EQ(dialogs.messages[0].text, QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(dialogs.messages[0].caption, QString::fromUtf8(c.title)) << c.typed;
        EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Warning);
    }
    EXPECT_EQ(programOptions.pickTolerance, 8);
    EXPECT_EQ(programOptions.planeSize, 3000.0);
    EXPECT_EQ(programOptions.defaultLocusPoints, 80);
}

TEST_F(GeneralOptionsTest, OnlyTheFirstFailingFieldIsReportedAndNothingIsStored) {
    openGeneralOptions([](TOp_general& d) {
        typeInto(d.Edit1, QStringLiteral("25"));
        typeInto(d.Edit2, QStringLiteral("500"));
        // Both wrong fields are on tab 0. Another tab is brought forward first, so that finding
        // tab 0 in front shows that the failed check switched to it.
        chooseTab(d.PageControl1, 1);
        click(d.Aceptar);
        EXPECT_EQ(d.PageControl1->currentIndex(), 0);
        // Corrected, the next field's check follows.
        typeInto(d.Edit1, QStringLiteral("9"));
        // The checks start over from the first field: 9 lies within 2 to 20, so this time the
        // plane size of 500 is the one reported.
        click(d.Aceptar);
        EXPECT_TRUE(d.isVisible());
        typeInto(d.Edit2, QStringLiteral("4000"));
        click(d.Aceptar);
        EXPECT_FALSE(d.isVisible());
    });
    // Three clicks on OK give two messages, because the last one finds both fields valid.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Solo valen enteros entre 2 y 20"));
    EXPECT_EQ(dialogs.messages[1].text, QStringLiteral("Solo valen enteros entre 1281 y 10281"));
    EXPECT_EQ(programOptions.pickTolerance, 9);
    EXPECT_EQ(programOptions.planeSize, 4000.0);
}

// A plane size the screen no longer allows, or one the program grew to, is shown as a whole number
// and does not block OK while it is left alone.
TEST_F(GeneralOptionsTest, AnUntouchedPlaneSizeNeverBlocksOk) {
    form->setScreenSize(QSize(3200, 1024));
    // The size 3000.5 is shown rounded, as 3001. That is below 3201, the smallest size for a
    // screen 3200 pixels wide, so OK passes because the text was not edited, not because the
    // number is in range.
    programOptions.planeSize = 3000.5;
    openGeneralOptions([](TOp_general& d) {
        EXPECT_EQ(d.Edit2->text(), QStringLiteral("3001"));
        click(d.Aceptar);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(programOptions.planeSize, 3201.0);  // never smaller than the screen
}

TEST_F(GeneralOptionsTest, LargeButtonsChangeTheLayoutOnlyWhenChanged) {
    ASSERT_EQ(programOptions.largeButtons, 1);
    // The width is measured before the change and compared with the later one, so the test does
    // not depend on exact button sizes.
    const int largeWidth = form->Sel->width();
    openGeneralOptions([](TOp_general& d) {
        EXPECT_TRUE(d.chk_botgran->isEnabled());
        click(d.chk_botgran);
        EXPECT_FALSE(d.chk_botgran->isChecked());
        click(d.Aceptar);
    });
    EXPECT_EQ(programOptions.largeButtons, 0);
    EXPECT_LT(form->Sel->width(), largeWidth);

    // With a screen 700 pixels high the choice of large buttons is not offered, and the box is
    // disabled.
    form->setScreenSize(QSize(1280, 700));
    openGeneralOptions([](TOp_general& d) {
        EXPECT_FALSE(d.chk_botgran->isEnabled());
        click(d.Cancelar);
    });
}

}  // namespace
