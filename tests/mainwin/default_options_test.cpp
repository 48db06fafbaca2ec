// The default options and the view settings on the real window: "Cargar opciones originales", the
// new-document defaults, bars and ticks from the option fields, a viewer document named on the
// command line, and a start in full screen.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

#include "document_fixture.h"

namespace {

// Checks how the global program options, the current document and the window's widgets influence
// one another. A test sets option fields, starts the window, runs a command or applies the view
// settings, and then compares the three. The order matters: fields set before the start shape the
// first document and window, while fields changed later reach the widgets through the call under
// test.
TEST_F(DocumentsTest, OriginalOptionsResetTheDocumentButNotTheDefaultsOfNewDocuments) {
    // As the options file may have left them.
    programOptions.defaultBackgroundColour = 0xFFFFFF;
    programOptions.defaultLengthUnit = UnitKm;
    programOptions.pickTolerance = 20;
    programOptions.planeSize = 9000.0;
    programOptions.languageName = "en";
    programOptions.savedWindowState = 0;
    TForm1& f = startForm();
    Documento_zema& d = *currentDocument;
    // Shows that the first document took its colour from the options, so the black expected later
    // must come from the command.
    ASSERT_EQ(d.backgroundColour, 0xFFFFFF);
    // These values differ from the ones expected after the reset, so a field left untouched would
    // show.
    d.traceLayerUsed = 1;
    d.coordinateSystem = CoordinatesPolar;

    f.M_op_orig->trigger();

    EXPECT_EQ(d.backgroundColour, 0x000000);
    EXPECT_EQ(d.selectionColour, 0xFFAAAA);
    EXPECT_EQ(d.hiddenColour, 0x00BEBE);
    EXPECT_EQ(d.lengthUnit, UnitCm);
    EXPECT_EQ(d.pixelsPerUnit, 40);
    EXPECT_EQ(d.coordinateSystem, CoordinatesRectangular);
    EXPECT_EQ(d.traceLayerUsed, 0);
    EXPECT_EQ(f.statusPanels[0]->text(), QStringLiteral("REC"));
    // The new-document defaults and the language survive, whereas the pick tolerance goes from 20
    // back to 8 and the plane size from 9000 to 3000.
    EXPECT_EQ(programOptions.defaultBackgroundColour, 0xFFFFFF);
    EXPECT_EQ(programOptions.defaultLengthUnit, UnitKm);
    EXPECT_EQ(programOptions.pickTolerance, 8);
    EXPECT_DOUBLE_EQ(programOptions.planeSize, 3000.0);
    EXPECT_EQ(programOptions.languageName, "en");
    EXPECT_EQ(documentList.size(), 1u);
    EXPECT_EQ(f.type, ToolSel);
    // The window placement of the default options: maximised, the document in the combo box.
    EXPECT_EQ(programOptions.savedWindowState, 2);
    EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
    ASSERT_EQ(f.CB_doc->count(), 1);
    EXPECT_EQ(f.CB_doc->currentIndex(), 0);

    // From here currentDocument is another document than d, and it starts with the white that the
    // reset left in the defaults.
    f.B_NuevoClick();
    EXPECT_EQ(currentDocument->backgroundColour, 0xFFFFFF);
}

TEST_F(DocumentsTest, OriginalOptionsForTheWindowResetTheNewDocumentDefaultsOnly) {
    TForm1& f = startForm();
    currentDocument->backgroundColour = 0x123456;
    programOptions.defaultBackgroundColour = 0xFFFFFF;
    programOptions.smoothDrawingDefault = 1;
    // With the argument 1 the effect is the reverse of the menu command above: the new-document
    // defaults are reset and the open document keeps its colour.
    f.loadOriginalOptions(1);
    EXPECT_EQ(programOptions.defaultBackgroundColour, 0x000000);
    EXPECT_EQ(programOptions.smoothDrawingDefault, 0);
    EXPECT_EQ(currentDocument->backgroundColour, 0x123456);
}

TEST_F(DocumentsTest, ViewSettingsFollowTheOptionFields) {
    programOptions.savedWindowState = 0;
    TForm1& f = startForm();
    // Changed after the start, so it takes the call to applyViewSettings to bring these into the
    // widgets.
    programOptions.buttonBarVisible = 0;
    programOptions.statusBarVisible = 0;
    programOptions.showHidden = 1;
    f.applyViewSettings();
    EXPECT_FALSE(f.Panel1->isVisible());
    // Its option was not touched, which shows that the bars are switched independently.
    EXPECT_TRUE(f.Panel2->isVisible());
    EXPECT_FALSE(f.StatusBar1->isVisible());
    EXPECT_FALSE(f.BarradeBotones1->isChecked());
    EXPECT_TRUE(f.BotEdit1->isChecked());
    EXPECT_FALSE(f.BarrEst->isChecked());
    EXPECT_TRUE(f.TodosElem1->isChecked());
    EXPECT_TRUE(f.B_todoelem->isChecked());
    EXPECT_FALSE(f.PantallaCom->isChecked());
    EXPECT_FALSE(f.M_modovisor->isChecked());
    EXPECT_TRUE(f.CB_doc->isVisible());  // hidden first, shown again by the button layout
    EXPECT_TRUE(f.B_doc_nuevo->isVisible());
    // With Panel2 visible the canvas starts at its right edge.
    EXPECT_EQ(f.canvasOrigin().x(), f.Panel2->width());
}

TEST_F(DocumentsTest, AViewerDocumentOnTheCommandLineSizesAndCentresTheWindow) {
    const QString path = pathIn(QStringLiteral("visor.zem"));
    // The size comes out as 500 wide and 300 high, so the height stands before the width here. The
    // leading 5 and 7 play no part in the final position, because the window is centred.
    const WindowPlacement stored{5, 7, 300, 500, 0};
    writeConstruction(path, 2, &stored);
    programOptions.fullScreen = 1;
    // makeForm is used because startForm would open the startup document at once, before the
    // command line is set.
    TForm1& f = makeForm();
    f.setCommandLine(path);
    f.applyViewSettings();
    f.openStartupDocument();

    EXPECT_EQ(f.size(), QSize(500, 300));
    // On a screen of 1280 by 1024 this gives (390, 362).
    EXPECT_EQ(f.pos(), QPoint((1280 - 500) / 2, (1024 - 300) / 2));
    EXPECT_EQ(programOptions.savedLeft, (1280 - 500) / 2);
    EXPECT_EQ(programOptions.savedTop, (1024 - 300) / 2);
    EXPECT_EQ(programOptions.savedWidth, 500);
    EXPECT_EQ(programOptions.savedHeight, 300);
    EXPECT_EQ(programOptions.savedWindowState, 0);
    EXPECT_EQ(programOptions.viewerMode, 1);
    // Was set to 1 before the start; the viewer document overrides it.
    EXPECT_EQ(programOptions.fullScreen, 0);
    EXPECT_FALSE(f.isFullScreen());
    EXPECT_TRUE(f.Panel3->isVisible());
    EXPECT_FALSE(f.Panel1->isVisible());
    EXPECT_TRUE(f.M_modovisor->isChecked());
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);

    // Later view settings (the default options) leave the user's window alone.
    f.resize(640, 480);
    programOptions.savedWindowState = 0;
    f.applyViewSettings();
    // The saved size is still 500 by 300, so applying it a second time would undo the resize.
    EXPECT_EQ(f.size(), QSize(640, 480));
}

TEST_F(DocumentsTest, AStartInFullScreenLeavesItForASmallWindowAtTheTopLeft) {
    programOptions.fullScreen = 1;
    programOptions.savedWindowState = 2;
    TForm1& f = startForm();
    f.applyViewSettings();
    EXPECT_TRUE(f.isFullScreen());
    EXPECT_FALSE(f.menuBar()->isVisible());
    EXPECT_TRUE(f.B_pancom->isChecked());
    EXPECT_TRUE(f.PantallaCom->isChecked());

    f.PantallaComClick();
    EXPECT_FALSE(f.isFullScreen());
    // The saved state 2 stands for maximised, yet leaving full screen does not go back to it.
    EXPECT_FALSE(f.isMaximized());
    EXPECT_EQ(f.geometry(), QRect(0, 0, 600, 400));
    EXPECT_TRUE(f.menuBar()->isVisible());
}

TEST_F(DocumentsTest, MenuSetUpClosesThePalettesAndDropsTheChosenColour) {
    TForm1& f = startForm();
    f.Panel_color->show();
    f.useChosenColour = 1;
    f.chosenColour = 0x00FF00;
    f.initMenus();
    EXPECT_FALSE(f.Panel_color->isVisible());
    EXPECT_EQ(f.useChosenColour, 0);
    EXPECT_EQ(f.chosenColour, 0x0000FF);
    EXPECT_TRUE(f.B_rojo->isChecked());
    // pixelSize() returns -1 for a font sized in points, so this also requires a size given in
    // pixels.
    EXPECT_EQ(f.StatusBar1->font().pixelSize(), 13);
    EXPECT_TRUE(f.StatusBar1->font().bold());
}

}  // namespace
