// The list of open documents on the real window: numbering, the limit of 99, switching from the
// buttons, menu and combo box, closing with each answer to the save question, closing all, the
// state with no document shown, and closing the window.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QToolButton>

#include "document_fixture.h"

namespace {

// Opens, switches and closes documents through buttons, menu items, the combo box and direct
// handler calls, then checks that the different views of the list still agree. The shared state is
// documentList, currentDocument and documentCounter, where a counter of -1 marks the state with no
// document shown. Questions and save dialogs are answered from queues in the fixture, so a test
// must fill them before it runs the command that asks. After most commands one helper compares the
// list with the combo box and the menu.
constexpr int FixedItems = 8;

// Document entries follow the fixed actions of the menu, so index 0 is action 8. A menu text
// doubles an ampersand to show one, and this turns it back: "A && B" is compared as "A & B".
QString menuName(const TForm1& f, int index) {
    return f.M_documento->actions().at(FixedItems + index)->text().replace(QLatin1String("&&"), QLatin1String("&"));
}

// Compares addresses without reading through d, and returns -1 when the document is not in the
// list.
int indexOf(const Documento_zema* d) {
    for (std::size_t i = 0; i < documentList.size(); ++i)
        if (documentList[i].get() == d) return static_cast<int>(i);
    return -1;
}

// The list, the combo box and the Documento menu hold the same documents in the same order, and
// the current one is selected and ticked in both.
void expectInStep(const TForm1& f, const std::vector<QString>& names) {
    // The sizes are asserted first because the loop below indexes by names. A failure here returns
    // from this helper only, and the calling test goes on.
    ASSERT_EQ(documentList.size(), names.size());
    ASSERT_EQ(f.CB_doc->count(), static_cast<int>(names.size()));
    ASSERT_EQ(f.M_documento->actions().size(), FixedItems + static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(f.CB_doc->itemText(static_cast<int>(i)), names[i]);
        EXPECT_EQ(menuName(f, static_cast<int>(i)), names[i]);
        EXPECT_EQ(f.documentTitle(documentList[i].get()), names[i]);
    }
    const int current = indexOf(currentDocument);
    // An index of -1 would otherwise pick action 7, one of the fixed items.
    ASSERT_GE(current, 0);
    EXPECT_EQ(f.CB_doc->currentIndex(), current);
    EXPECT_TRUE(f.M_documento->actions().at(FixedItems + current)->isChecked());
}

QString title(const char* name) { return QStringLiteral("ZEMA - ") + QString::fromUtf8(name); }

TEST_F(DocumentsTest, NewDocumentsAreNumberedAndCaptionedInOrder) {
    TForm1& f = startForm();
    QTest::mouseClick(f.B_doc_nuevo, Qt::LeftButton);
    f.Nuevo1->trigger();
    expectInStep(f, {"Documento 1", "Documento 2", "Documento 3"});
    // A new document is appended at the end and becomes the current one.
    EXPECT_EQ(currentDocument, documentList.back().get());
    EXPECT_EQ(f.windowTitle(), title("Documento 3"));
    EXPECT_EQ(currentDocument->backgroundColour, programOptions.defaultBackgroundColour);
    EXPECT_EQ(currentDocument->firstElement, nullptr);
    EXPECT_TRUE(currentDocument->filePath.empty());
}

TEST_F(DocumentsTest, ANewDocumentHasItsOriginAtTheCentreOfTheClientArea) {
    TForm1& f = startForm();
    const Documento_zema& d = *currentDocument;
    // World y grows upwards, so the top is positive. A client area of 600 by 400 gives left -300,
    // top 200, right 980 and bottom -824: the view spans 1280 by 1024 whatever the size of the
    // client area.
    EXPECT_DOUBLE_EQ(d.viewLeft, -f.clientArea->width() / 2.0);
    EXPECT_DOUBLE_EQ(d.viewTop, f.clientArea->height() / 2.0);
    EXPECT_DOUBLE_EQ(d.viewRight, d.viewLeft + 1280);
    EXPECT_DOUBLE_EQ(d.viewBottom, d.viewTop - 1024);
    EXPECT_EQ(f.statusPanels[0]->text(), QStringLiteral("REC"));
    EXPECT_EQ(f.statusPanels[1]->text(), QStringLiteral("RAD"));
}

TEST_F(DocumentsTest, TheHundredthDocumentIsRefusedAndUsesUpItsNumber) {
    TForm1& f = startForm();
    while (documentList.size() < static_cast<std::size_t>(MaxDocuments)) f.B_NuevoClick();
    EXPECT_TRUE(dialogs.messages.empty());
    // Refused, yet the counter moves on to 100 while the list and the title stay at 99.
    f.B_NuevoClick();
    EXPECT_EQ(documentList.size(), static_cast<std::size_t>(MaxDocuments));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.showed(1099, MessageIcon::Error));
    EXPECT_EQ(f.windowTitle(), title("Documento 99"));

    f.M_cerrardocClick();
    // Closing one document made room in the list. The new name comes from the counter and not from
    // the list size, hence 101.
    f.B_NuevoClick();
    EXPECT_EQ(f.documentTitle(currentDocument), QStringLiteral("Documento 101"));
}

TEST_F(DocumentsTest, NextAndPreviousWrapAroundTheList) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    f.B_NuevoClick();
    QTest::mouseClick(f.B_doc_sig, Qt::LeftButton);  // from the last to the first
    EXPECT_EQ(currentDocument, documentList[0].get());
    expectInStep(f, {"Documento 1", "Documento 2", "Documento 3"});
    EXPECT_EQ(f.windowTitle(), title("Documento 1"));
    QTest::mouseClick(f.B_doc_ant, Qt::LeftButton);  // from the first to the last
    EXPECT_EQ(currentDocument, documentList[2].get());
    // A plain step back from index 2 to 1, without wrapping.
    f.M_doc_ant->trigger();
    EXPECT_EQ(currentDocument, documentList[1].get());
    expectInStep(f, {"Documento 1", "Documento 2", "Documento 3"});
}

TEST_F(DocumentsTest, TheMenuItemAndTheComboBoxSwitchToTheirDocument) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    f.B_NuevoClick();
    f.M_documento->actions().at(FixedItems + 0)->trigger();
    EXPECT_EQ(currentDocument, documentList[0].get());
    // Qt emits activated for a user's choice and not for setCurrentIndex called from code, so the
    // test emits the signal itself.
    emit f.CB_doc->activated(1);  // the user's choice in the drop-down list
    EXPECT_EQ(currentDocument, documentList[1].get());
    expectInStep(f, {"Documento 1", "Documento 2", "Documento 3"});
}

// The combo box never takes the keyboard: a letter typed on it goes to the window, where the
// list's own search would otherwise jump to the first name starting with it.
TEST_F(DocumentsTest, ALetterTypedOnTheComboBoxDoesNotSwitchTheDocument) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    ASSERT_EQ(currentDocument, documentList[1].get());
    // Both names start with D, so the list's own search would move from Documento 2 to Documento
    // 1.
    QTest::keyClick(f.CB_doc, Qt::Key_D);
    EXPECT_EQ(currentDocument, documentList[1].get());
    expectInStep(f, {"Documento 1", "Documento 2"});
}

TEST_F(DocumentsTest, SwitchingEmptiesTheTraceLayerAndShowsTheDocumentsUnits) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    currentDocument->traceLayerUsed = 1;
    // Set on the document in the background, so the status panels can show these units only after
    // the switch.
    documentList[0]->coordinateSystem = CoordinatesPolar;
    documentList[0]->angleUnit = UnitGrads;
    // Wraps from the second document, the last one, to the first.
    f.M_doc_sigClick();
    EXPECT_EQ(currentDocument, documentList[0].get());
    EXPECT_EQ(documentList[1]->traceLayerUsed, 0);
    EXPECT_EQ(f.statusPanels[0]->text(), QStringLiteral("POL"));
    EXPECT_EQ(f.statusPanels[1]->text(), QStringLiteral("GRA"));
}

TEST_F(DocumentsTest, ClosingAMiddleDocumentKeepsListComboAndMenuInStep) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    f.B_NuevoClick();
    f.M_doc_antClick();  // Documento 2
    QTest::mouseClick(f.B_doc_cerrar, Qt::LeftButton);
    EXPECT_TRUE(dialogs.questions.empty());  // nothing to save
    // The document after the closed one becomes current. It keeps the name Documento 3, since
    // closing does not renumber the others.
    EXPECT_EQ(currentDocument, documentList.back().get());
    expectInStep(f, {"Documento 1", "Documento 3"});
}

// ---- The save question ---------------------------------------------------------------------------

struct CloseCase {
    const char* name;
    YesNoCancel answer;
    const char* saveAs;  // the save dialog's answer after Yes; "" cancels it; null: not asked
    bool closed;
    // Compared only when saveAs names a file; the other rows leave it false.
    bool fileWritten;
};

// googletest finds this overload through the argument's namespace and prints the row's name in
// failure messages instead of its raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class CloseQuestion : public DocumentsTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseQuestion, TheAnswerDecidesWhetherTheDocumentGoes) {
    const CloseCase c = GetParam();
    TForm1& f = startForm();
    // With a second document open, closing one leaves a real document behind and not the blank
    // placeholder.
    f.B_NuevoClick();
    modifyCurrent();
    // Kept for its address. Once the document has been closed the pointer dangles, so it is read
    // only in the branch where the document stays.
    Documento_zema* modified = currentDocument;
    dialogs.answers.push_back(c.answer);
    // A null saveAs queues nothing, so an unexpected save dialog fails the test. An empty string
    // queues an empty path, which cancels the dialog.
    if (c.saveAs) dialogs.savePaths.push_back(*c.saveAs ? pathIn(QString::fromUtf8(c.saveAs)) : QString());

    f.M_doc_cerrar->trigger();

    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("Cerrar - Documento 2"));
    EXPECT_EQ(dialogs.questions[0].text, ScriptedDialogs::text(1001));
    EXPECT_EQ(dialogs.questions[0].icon, MessageIcon::Warning);
    EXPECT_EQ(dialogs.saveRequests.size(), c.saveAs ? 1u : 0u);
    // The queued path must have been used up, which proves that the save dialog was really asked.
    EXPECT_TRUE(dialogs.savePaths.empty());
    if (c.closed) {
        expectInStep(f, {"Documento 1"});
    } else {
        ASSERT_EQ(documentList.size(), 2u);
        expectInStep(f, {"Documento 1", "Documento 2"});
        // Together with the size check this makes sure that the document still exists before its
        // fields are read.
        ASSERT_EQ(currentDocument, modified);
        EXPECT_EQ(modified->modified, 1);
        EXPECT_EQ(elementListLength(modified->firstElement), 1);
    }
    if (c.saveAs && *c.saveAs) {
        EXPECT_EQ(QFile::exists(pathIn(QString::fromUtf8(c.saveAs))), c.fileWritten);
    }
}

// The row names become the last part of the test names, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Answers, CloseQuestion,
                         ::testing::Values(
                             // name                 answer              save dialog       closed  written
                             CloseCase{"YesSaves",    YesNoCancel::Yes,    "kept.zem",       true,   true},
                             CloseCase{"YesThenCancelKeepsIt", YesNoCancel::Yes, "",         false,  false},
                             CloseCase{"NoDiscards",  YesNoCancel::No,     nullptr,          true,   false},
                             CloseCase{"CancelKeeps", YesNoCancel::Cancel, nullptr,          false,  false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, YesWithASaveThatFailsKeepsTheDocument) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    modifyCurrent();
    // A folder that is a file: no save can succeed there.
    writeConstruction(pathIn("file"), 0);
    dialogs.answers.push_back(YesNoCancel::Yes);
    dialogs.savePaths.push_back(pathIn("file/doc.zem"));
    f.M_cerrardocClick();
    // A failed save is reported and then treated like a cancelled one: the document stays open and
    // still counts as modified.
    EXPECT_TRUE(dialogs.showed(1007, MessageIcon::Warning));
    expectInStep(f, {"Documento 1", "Documento 2"});
    EXPECT_EQ(currentDocument->modified, 1);
}

TEST_F(DocumentsTest, CloseAllAsksOnlyAboutModifiedDocumentsAndStopsAtCancel) {
    TForm1& f = startForm();
    f.B_NuevoClick();
    modifyCurrent();
    f.B_NuevoClick();
    // Closing runs from the end of the list: Documento 3 is unmodified and goes, Documento 2 asks
    // and is kept, and Documento 1 is not reached.
    dialogs.answers.push_back(YesNoCancel::Cancel);
    f.M_cerrartodo->trigger();
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("Cerrar - Documento 2"));
    // Documento 3 went without a question; the one asked about is on screen.
    expectInStep(f, {"Documento 1", "Documento 2"});
    EXPECT_EQ(currentDocument, documentList[1].get());
    EXPECT_EQ(f.windowTitle(), title("Documento 2"));

    dialogs.answers.push_back(YesNoCancel::No);
    f.M_doc_cerrartodo->trigger();
    // The count includes the question of the first round. Now only Documento 2 asks, and the
    // unmodified Documento 1 goes silently.
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(documentCounter, -1);
    EXPECT_EQ(documentList.size(), 1u);  // the blank placeholder
}

TEST_F(DocumentsTest, ClosingTheOnlyDocumentHidesTheUserInterfaceUntilNew) {
    TForm1& f = startForm();
    f.M_cerrardoc->trigger();
    // The list is not empty even now, so the counter and not the list size tells that no document
    // is shown.
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(documentCounter, -1);
    EXPECT_EQ(currentDocument->backgroundColour, 0xABABAB);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA"));
    // The cast gives the braced list one common element type, which the range loop needs.
    for (QWidget* w : {f.Panel1, f.Panel2, static_cast<QWidget*>(f.StatusBar1), f.Panel_bh, f.Panel_bv})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (QAction* a : {f.Ver1->menuAction(), f.M_documento->menuAction(), f.Guardar, f.GuardarComo, f.M_cerrartodo})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(f.Nuevo1->isVisible());
    EXPECT_TRUE(f.Abrir1->isVisible());
    EXPECT_TRUE(f.close());  // nothing is asked while no document is shown
    // Closing hid the window, and a child widget reports itself visible only while its window is
    // shown.
    f.show();

    // Differs from the placeholder's 0xABABAB, so the check below proves that the new document
    // takes the current default.
    programOptions.defaultBackgroundColour = 0x102030;
    f.Nuevo1->trigger();
    expectInStep(f, {"Documento 1"});
    // Numbering starts again at 1 after the -1 state and goes on from there.
    EXPECT_EQ(documentCounter, 1);
    EXPECT_EQ(currentDocument->backgroundColour, 0x102030);
    EXPECT_EQ(f.windowTitle(), title("Documento 1"));
    for (QWidget* w : {f.Panel1, f.Panel2, static_cast<QWidget*>(f.StatusBar1), f.Panel_bh, f.Panel_bv})
        EXPECT_TRUE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(f.Guardar->isVisible());
    f.B_NuevoClick();
    EXPECT_EQ(f.documentTitle(currentDocument), QStringLiteral("Documento 2"));
}

struct LastCloseRow {
    const char* name;
    // The table is built before any window exists, so a row names its menu and item by pointer to
    // member, and the test applies them to its own form.
    QMenu* TForm1::*menu;
    QAction* TForm1::*item;
    int documentsBefore;
};

void PrintTo(const LastCloseRow& r, std::ostream* os) { *os << r.name; }

class LastClose : public DocumentsTest, public ::testing::WithParamInterface<LastCloseRow> {};

// The blank placeholder left behind is nobody's document: the box names none until New.
TEST_P(LastClose, TheComboBoxNamesNoDocumentUntilNew) {
    const LastCloseRow& r = GetParam();
    TForm1& f = startForm();
    // Counts from 1 because startForm has already opened the first document: a row with 3 adds two
    // more.
    for (int i = 1; i < r.documentsBefore; ++i) f.B_NuevoClick();
    chooseFromMenu(f, f.*r.menu, f.*r.item);
    ASSERT_EQ(documentCounter, -1);
    EXPECT_EQ(f.CB_doc->currentText().toStdString(), "");
    // The placeholder occupies a place in documentList, but the combo box must not select an entry
    // for it.
    EXPECT_EQ(f.CB_doc->currentIndex(), -1);
    EXPECT_FALSE(f.CB_doc->isEnabled());

    f.Nuevo1->trigger();
    expectInStep(f, {"Documento 1"});
    EXPECT_EQ(f.CB_doc->currentText().toStdString(), "Documento 1");
    EXPECT_TRUE(f.CB_doc->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Commands, LastClose,
                         ::testing::Values(
                             // name                      menu               item                   documents
                             LastCloseRow{"CloseAllOfThree", &TForm1::Archivo1, &TForm1::M_cerrartodo, 3},
                             LastCloseRow{"CloseAllOfOne", &TForm1::M_documento, &TForm1::M_doc_cerrartodo, 1},
                             LastCloseRow{"CloseTheOnly", &TForm1::Archivo1, &TForm1::M_cerrardoc, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, CancelWhileClosingTheWindowKeepsItOpenWithTheDocumentsLeft) {
    TForm1& f = startForm();
    modifyCurrent();
    f.B_NuevoClick();
    modifyCurrent();
    f.B_NuevoClick();
    modifyCurrent();
    // Windows close from the last document backwards, so No discards Documento 3 and Cancel stops
    // at Documento 2.
    dialogs.answers = {YesNoCancel::No, YesNoCancel::Cancel};
    // close() returns false when the window refuses the close event.
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    ASSERT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(dialogs.questions[0].caption, QStringLiteral("Cerrar - Documento 3"));
    EXPECT_EQ(dialogs.questions[1].caption, QStringLiteral("Cerrar - Documento 2"));
    expectInStep(f, {"Documento 1", "Documento 2"});  // the first one answered stays closed

    // Both remaining documents are modified, so two answers are needed, for Documento 2 and then
    // Documento 1.
    dialogs.answers = {YesNoCancel::No, YesNoCancel::No};
    EXPECT_TRUE(f.close());
}

}  // namespace
