// Start-up and shut-down of the real main window with its files in a temporary folder: first start,
// missing languages, close questions, what the start-up makes, the splash, and a construction built
// with real clicks, dragged, undone, saved and opened again.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <cmath>
#include <memory>
#include <set>

#include "dialogs/p_inicio.h"
#include "document/language_file.h"
#include "document/options_file.h"
#include "document/undo_redo.h"
#include "document_fixture.h"
#include "engine/geometry/coordinates.h"
#include "engine/constructions/create_element.h"
#include "engine/model/engine_hooks.h"
#include "mainwin/frame/cursors.h"
#include "mainwin/engine_hooks_impl.h"
#include "mainwin/startup.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

// Each window test fills a temporary program folder with language and options files, lets
// startProgram run FormCreate on it, and then checks the window together with the globals that
// start-up installs. Dialogs are answered from queues that a test fills beforehand, so the order
// of the answers matters. Those globals outlive a test, which is why TearDown clears them and why
// the shut-down tests check that pointers become null. EndToEndTest adds real mouse events and
// reads pixels back, while the cursor and splash tests run without the main window.
class StartupTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // Kept before a language file can be read, because reading one replaces both globals for
        // the whole process.
        savedTitle_ = programTitleText;
        savedAbout_ = aboutBoxTexts;
        programFolder = pathIn(QStringLiteral("program"));
        languages = QDir(programFolder).filePath(QStringLiteral("languages"));
        ASSERT_TRUE(QDir().mkpath(languages));
        env.programFolder = programFolder.toStdString();
        env.optionsFilePath = QDir(programFolder).filePath(QStringLiteral("zema.ini")).toStdString();
        env.languagesFolder = languages.toStdString();
        // The first start's language window is driven by the tests that look at it.
        env.pickLanguage = [](const std::vector<std::string>& names) { return names.front(); };
    }
    void TearDown() override {
        DocumentsTest::TearDown();
        // These lists hold plain element pointers in a global, so entries left by one test would
        // still be there, pointing at dead elements, in the next.
        creationContext.pointList.clear();
        creationContext.calcOperands.clear();
        creationContext.calcFunctions.clear();
        creationContext.iterationRows.clear();
        languagesFolderPath.clear();
        // The built-in texts go in first and the two saved values afterwards, so the saved values
        // are the ones that remain.
        loadBuiltInTexts();
        // A loaded language also sets the texts that follow it.
        programTitleText = savedTitle_;
        aboutBoxTexts = savedAbout_;
    }

    void writeLanguage(const QString& name, const QByteArray& contents) {
        // The file object is local, so its destructor flushes and closes the file before the
        // caller starts the program. An ASSERT here returns from this helper only, and the calling
        // test goes on.
        QFile f(QDir(languages).filePath(name + QStringLiteral(".lng")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contents);
    }
    // An options file as "Guardar opciones" leaves it, then the options back to their defaults so
    // that only the file can bring the values back.
    void writeOptions(const std::string& language, std::int32_t pickTolerance, std::int32_t windowState) {
        // writeOptionsFile takes its path and values from the global programOptions, so the path
        // has to be set before the call.
        programOptions.optionsFilePath = env.optionsFilePath;
        programOptions.languageName = language;
        programOptions.pickTolerance = pickTolerance;
        programOptions.savedWindowState = windowState;
        programOptions.savedLeft = 50;
        programOptions.savedTop = 60;
        programOptions.savedWidth = 640;
        programOptions.savedHeight = 500;
        ASSERT_EQ(writeOptionsFile(1), 1);
        // This also drops the path and the language name, so start-up has to find the file through
        // env.optionsFilePath.
        programOptions = ProgramOptions{};
    }

    // The window as the entry makes it: built, given its command line, started.
    StartupStatus startProgram(const QString& commandLine = {}) {
        // The order counts: the screen size and the command line must be in place before
        // FormCreate, which sizes the drawing buffers from the first and opens the document named
        // by the second.
        form = std::make_unique<TForm1>();
        form->setScreenSize(QSize(1280, 1024));
        form->setCommandLine(commandLine);
        return form->FormCreate(env);
    }
    void showForm() {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    static QString currentTitle() {
        // With no document or no window this gives an empty string, so a title check fails as a
        // comparison rather than by following a null pointer.
        return currentDocument && Form1 ? Form1->documentTitle(currentDocument) : QString();
    }

    QString programFolder;
    QString languages;
    StartupEnvironment env;

private:
    std::string savedTitle_;
    AboutBoxTexts savedAbout_;
};

// ---- Start-up -------------------------------------------------------------------------------------

TEST_F(StartupTest, ReadsTheOptionsFileAndItsLanguageThenOpensOneNewDocument) {
    // Entry 1012 is the word put before the document's number, so "Hoja" gives the title "Hoja 1".
    // A word found in no other test file shows that this very file was read.
    writeLanguage(QStringLiteral("prueba"), "; test language\r\n1012=Hoja\r\n");
    writeOptions("prueba", 13, 0);

    ASSERT_EQ(startProgram(), StartupStatus::Running);

    EXPECT_EQ(programOptions.languageName, "prueba");
    EXPECT_EQ(programOptions.pickTolerance, 13);
    // Fatal, unlike the checks around it, because the lines below rely on there being a current
    // document.
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(currentTitle(), QStringLiteral("Hoja 1"));  // the language's word for a document
    EXPECT_EQ(form->CB_doc->count(), 1);
    EXPECT_EQ(form->CB_doc->itemText(0), QStringLiteral("Hoja 1"));
    EXPECT_EQ(form->geometry(), QRect(50, 60, 640, 500));  // the saved normal bounds
    EXPECT_FALSE(form->isEnabled());                        // until the splash's first tick
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(StartupTest, FirstStartOffersTheLanguagesChoosesOneAndWritesTheOptionsFile) {
    writeLanguage(QStringLiteral("en"), "1012=Sheet\n");
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    // Captured by reference in the picker, so it has to be declared before the start-up that fills
    // it.
    std::vector<std::string> offered;
    env.pickLanguage = [&offered](const std::vector<std::string>& names) {
        offered = names;
        return std::string("en");
    };

    ASSERT_EQ(startProgram(), StartupStatus::Running);

    // The picker receives names without the .lng ending, in alphabetical order.
    EXPECT_EQ(offered, (std::vector<std::string>{"en", "es"}));
    EXPECT_EQ(currentTitle(), QStringLiteral("Sheet 1"));
    ASSERT_EQ(isOptionsFileValid(env.optionsFilePath), 1);
    // The name is still in memory from the start-up, so it is cleared first; only a value read
    // from the disk can then satisfy the last check.
    programOptions.languageName.clear();
    ASSERT_EQ(readOptionsFile(), 1);
    EXPECT_EQ(programOptions.languageName, "en");
}

TEST_F(StartupTest, WithoutAnOptionsFileTheFirstStartShowsTheLanguageWindow) {
    // Written in reverse order on purpose: the window must list "aa" before "zz" whatever the
    // order of creation.
    writeLanguage(QStringLiteral("zz"), "1012=Last\n");
    writeLanguage(QStringLiteral("aa"), "1012=First\n");
    // An empty picker makes start-up open its real language window, which the driver queued below
    // then operates.
    env.pickLanguage = nullptr;
    QStringList offered;
    dialogs.drivers.push_back([&offered](QDialog& window) {
        auto* list = window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // ASSERT returns from the lambda only, which is possible because the lambda returns void.
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list. Item 1 is the second line, "zz", which shows that the choice counts and not
        // merely the first entry.
        const QRect line = list->visualItemRect(list->item(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });

    ASSERT_EQ(startProgram(), StartupStatus::Running);

    EXPECT_EQ(dialogs.windowsShown, QStringList{QStringLiteral("TV_selidioma")});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("aa"), QStringLiteral("zz")}));
    EXPECT_EQ(programOptions.languageName, "zz");
    EXPECT_EQ(currentTitle(), QStringLiteral("Last 1"));
    ASSERT_EQ(isOptionsFileValid(env.optionsFilePath), 1);
}

TEST_F(StartupTest, LeavingTheFirstLanguageWindowWithEscEndsTheProgramQuietly) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    env.pickLanguage = nullptr;
    // QDialog treats Esc as a rejection, so the window closes without a language having been
    // chosen.
    dialogs.drivers.push_back([](QDialog& window) { QTest::keyClick(&window, Qt::Key_Escape); });

    EXPECT_EQ(startProgram(), StartupStatus::Quit);

    EXPECT_TRUE(dialogs.messages.empty());
    // A cancelled choice must not leave a valid options file, since that would count as a
    // completed first start.
    EXPECT_EQ(isOptionsFileValid(env.optionsFilePath), 0);
}

TEST_F(StartupTest, AStoredLanguageWhoseFileIsGoneIsChosenAgain) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    // The options file itself is valid; only the language it names has no file in the folder.
    writeOptions("gone", 8, 2);
    int asked = 0;
    env.pickLanguage = [&asked](const std::vector<std::string>& names) {
        ++asked;
        return names.front();
    };

    ASSERT_EQ(startProgram(), StartupStatus::Running);

    // Exactly one question: the stored name must not be accepted silently, nor the choice be
    // offered twice.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(programOptions.languageName, "es");
    EXPECT_EQ(currentTitle(), QStringLiteral("Documento 1"));
}

TEST_F(StartupTest, NoLanguageFileShowsTheMessageAndReportsQuitWithoutADocument) {
    // The languages folder exists but is empty. The fixture's picker calls front(), which is
    // undefined on an empty list, so start-up has to stop before it asks for a language.
    ASSERT_EQ(startProgram(), StartupStatus::Quit);

    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("No se encuentran ficheros de lenguaje"));
    EXPECT_EQ(dialogs.messages[0].caption, QStringLiteral("ZEMA"));
    EXPECT_EQ(dialogs.messages[0].icon, MessageIcon::Information);
    EXPECT_TRUE(documentList.empty());
    EXPECT_FALSE(form->isVisible());

    // Leaving the program from there frees what the start-up had made.
    form.reset();
    // FormClose was not called here, so these pointers were cleared by destroying the window after
    // a start-up that ended early.
    EXPECT_EQ(engineHooks, nullptr);
    EXPECT_EQ(undoHost, nullptr);
    EXPECT_EQ(redrawPipeline, nullptr);
}

TEST_F(StartupTest, AQuotedCommandLineOfSeveralArgumentsOpensThatDocument) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    const QString path = pathIn(QStringLiteral("con blancos.zem"));
    writeConstruction(path, 3);
    // The shell split the quoted path at the blank; the program joins the arguments again.
    const QStringList arguments{QStringLiteral("zema"), QLatin1Char('"') + pathIn(QStringLiteral("con")),
                                QStringLiteral("blancos.zem\""), QStringLiteral("  ")};

    // The opening quote sits on one argument and the closing quote on the next, followed by an
    // argument of blanks. Joining has to restore the single blank inside the name, and neither the
    // quotes nor the trailing blanks may end up in the path.
    ASSERT_EQ(startProgram(commandLineFrom(arguments)), StartupStatus::Running);

    ASSERT_EQ(documentList.size(), 1u);
    // Three elements were written, so a length of 3 shows that the document was read and not just
    // created under that name.
    EXPECT_EQ(elementListLength(currentDocument->firstElement), 3);
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
}

TEST_F(StartupTest, ACommandLineNamingAMissingFileReportsItAndLeavesOneNewDocument) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");

    // A bad path is not fatal to the start: the result is still Running, with one message and an
    // empty document in place of the requested one.
    ASSERT_EQ(startProgram(pathIn(QStringLiteral("missing.zem"))), StartupStatus::Running);

    EXPECT_EQ(dialogs.messages.size(), 1u);
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(currentDocument->firstElement, nullptr);
    EXPECT_EQ(currentTitle(), QStringLiteral("Documento 1"));
}

TEST_F(StartupTest, MakesTheSevenTimersStoppedWithTheirIntervals) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);

    struct Expected {
        QTimer* timer;
        int interval;
        bool singleShot;
    };
    // Only the blink timer repeats, every 180 ms; the other six fire once per start. Each row
    // follows the member order of Expected: timer, interval, single shot.
    const Expected expected[] = {
        {form->blinkTimer, 180, false},         {form->colourPaletteTimer, 200, true},
        {form->checkPaletteTimer, 200, true},   {form->shapePaletteTimer, 200, true},
        {form->axesPaletteTimer, 200, true},    {form->vectorPaletteTimer, 200, true},
        {form->movementReleaseTimer, 150, true},
    };
    for (const Expected& e : expected) {
        // A missing timer stops the test here, before its name and settings are read through the
        // pointer.
        ASSERT_NE(e.timer, nullptr);
        EXPECT_EQ(e.timer->interval(), e.interval) << e.timer->objectName().toStdString();
        EXPECT_EQ(e.timer->isSingleShot(), e.singleShot) << e.timer->objectName().toStdString();
        EXPECT_FALSE(e.timer->isActive()) << e.timer->objectName().toStdString();
    }
}

TEST_F(StartupTest, InstallsTheHostsTheBuffersTheTablesAndTheCursors) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);

    ASSERT_NE(mainWindowEngineHooks(), nullptr);
    // The global the engine calls through and the window's own accessor must give the same object,
    // because listeners are added through the accessor.
    EXPECT_EQ(engineHooks, mainWindowEngineHooks());
    EXPECT_NE(undoHost, nullptr);
    EXPECT_NE(creationContext.host, nullptr);
    ASSERT_NE(redrawPipeline, nullptr);
    // Both buffers are one pixel larger than the screen each way: 1280 x 1024 gives 1281 x 1025.
    EXPECT_EQ(redrawPipeline->backBuffer.width(), 1281);
    EXPECT_EQ(redrawPipeline->backBuffer.height(), 1025);
    EXPECT_EQ(redrawPipeline->traceLayer.width(), 1281);
    EXPECT_EQ(redrawPipeline->traceLayer.height(), 1025);
    ASSERT_NE(constructionRequest, nullptr);
    EXPECT_EQ(KindClassTable[KindCircunferenciaCentroPunto], ClassCircunferencia);
    EXPECT_FALSE(programCursor(CursorCon).pixmap().isNull());
    EXPECT_EQ(programCursor(CursorCon).hotSpot(), QPoint(15, 15));
    EXPECT_EQ(form->Panel3->isHidden(), true);
    // The first document starts with the move tool: its prompt and its cursor.
    EXPECT_EQ(form->type, ToolSel);
    EXPECT_EQ(form->statusPanels[2]->text(), QStringLiteral("Mover los elementos libres o editar"));
    // The pixmaps are turned into images because QImage compares its contents pixel by pixel.
    EXPECT_EQ(form->canvas->cursor().pixmap().toImage(), drawProgramCursor(CursorSelec).toImage());
}

TEST_F(StartupTest, TheUndoHostKeepsTheUndoAndRedoControlsInStep) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    ASSERT_NE(form->B_undo, nullptr);
    form->setEnabled(true);  // as the splash's first tick does

    // This adds one element to the empty document, so a single undo must bring the list back to
    // null and leave nothing more to undo.
    modifyCurrent();
    EXPECT_TRUE(form->B_undo->isEnabled());
    EXPECT_TRUE(form->M_undo->isEnabled());
    EXPECT_FALSE(form->B_redo->isEnabled());
    // After the only step is undone the two pairs swap: undo is disabled and redo enabled, for the
    // button and the menu entry alike.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(currentDocument->firstElement, nullptr);
    EXPECT_FALSE(form->B_undo->isEnabled());
    EXPECT_TRUE(form->B_redo->isEnabled());
    EXPECT_TRUE(form->M_redo->isEnabled());
}

TEST_F(StartupTest, HintsWaitFourHundredMillisecondsAndStayTenSecondsOnWhite) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    // The tooltip palette belongs to the whole application, so it is kept here and put back at the
    // end. The checks in between are EXPECTs, which do not leave the test early, so the last line
    // is reached even when one of them fails.
    const QPalette before = QToolTip::palette();

    applyHintSettings(*form);

    EXPECT_EQ(form->B_Punto->toolTipDuration(), HintHidePauseMs);
    EXPECT_EQ(form->B_doc_nuevo->toolTipDuration(), HintHidePauseMs);
    EXPECT_EQ(QToolTip::palette().color(QPalette::ToolTipBase), QColor(Qt::white));
    // The caller owns the returned style. It is asked directly and not installed, so the
    // application's style stays as it was.
    const std::unique_ptr<QStyle> style(makeHintTimingStyle());
    EXPECT_EQ(style->styleHint(QStyle::SH_ToolTip_WakeUpDelay), 400);
    QToolTip::setPalette(before);
}

TEST_F(StartupTest, ADisplayChangeToASmallerScreenRebuildsTheBuffersAndShrinksTheWindow) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    form->setWindowState(Qt::WindowNoState);
    // Larger than the coming 800 x 600 screen in both directions, so both sides have to shrink.
    form->resize(1200, 1000);
    showForm();

    // The new size only takes effect through the display-change handler called next, which must
    // rebuild both buffers, again with one extra pixel: 801 x 601.
    form->setScreenSize(QSize(800, 600));
    form->onDisplayChange();

    EXPECT_EQ(redrawPipeline->backBuffer.width(), 801);
    EXPECT_EQ(redrawPipeline->backBuffer.height(), 601);
    EXPECT_EQ(redrawPipeline->traceLayer.width(), 801);
    EXPECT_LE(form->width(), 800);
    EXPECT_LE(form->height(), 600);
    EXPECT_EQ(form->CB_doc->currentIndex(), 0);
}

TEST_F(StartupTest, AMenuOpeningTakesTheHoverHintAwayAndCancelsPanAndDrag) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    // The four flags are set by hand to stand for a hover, a pan and a drag under way at once; no
    // mouse event is needed.
    hoverActiveFlag() = 1;
    severalCandidates = 1;
    redrawPipeline->panning = 1;
    redrawPipeline->dragging = 1;

    // Emitting the signal runs the connected handlers at once without opening a menu, which would
    // wait for the user.
    emit form->Edicin1->aboutToShow();

    EXPECT_EQ(hoverActiveFlag(), 0);
    EXPECT_EQ(severalCandidates, 0);
    EXPECT_EQ(redrawPipeline->panning, 0);
    EXPECT_EQ(redrawPipeline->dragging, 0);
}

// ---- Shut-down ------------------------------------------------------------------------------------

TEST_F(StartupTest, ClosingWithAModifiedDocumentAsksAndCancelKeepsTheProgramRunning) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    showForm();
    modifyCurrent();
    // Each question takes one scripted answer, so the number of answers has to match the questions
    // expected.
    dialogs.answers = {YesNoCancel::Cancel};

    // QWidget::close returns false when the close event is refused, which is how Cancel shows
    // itself to the caller.
    EXPECT_FALSE(form->close());

    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, ScriptedDialogs::text(1001));
    EXPECT_EQ(dialogs.questions[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(form->isVisible());
    ASSERT_EQ(documentList.size(), 1u);
    // The modified document must survive with its one element: asking comes before anything is
    // discarded.
    EXPECT_EQ(elementListLength(currentDocument->firstElement), 1);
    EXPECT_NE(redrawPipeline, nullptr);  // nothing was freed
    EXPECT_NE(form->blinkTimer, nullptr);
}

TEST_F(StartupTest, AnsweringYesSavesTheDocumentBeforeTheWindowCloses) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    showForm();
    modifyCurrent();
    const QString path = pathIn(QStringLiteral("saved at close.zem"));
    dialogs.answers = {YesNoCancel::Yes};
    // The document has no file yet, so answering Yes leads on to a request for a path, which is
    // answered here.
    dialogs.savePaths = {path};

    // Closing settles the documents and hides the window but does not free the engine state;
    // FormClose does that. The same form can therefore still open the saved file below.
    EXPECT_TRUE(form->close());

    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(QFile::exists(path));
    // What was saved reads back as the one point of the document.
    ASSERT_NE(form->openDocumentFile(path), 0);
    EXPECT_EQ(elementListLength(currentDocument->firstElement), 1);
}

TEST_F(StartupTest, CancellingTheSecondOfThreeModifiedDocumentsLeavesTheFirstClosed) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    showForm();
    modifyCurrent();
    // Together with the start-up document this makes three, each modified so that each would have
    // to be asked about.
    for (int i = 0; i < 2; ++i) {
        ASSERT_NE(form->newDocument(1), nullptr);
        modifyCurrent();
    }
    ASSERT_EQ(documentList.size(), 3u);
    // No discards the first document asked about and Cancel stops at the second. The third is not
    // reached, hence two questions and 3 - 1 = 2 documents left.
    dialogs.answers = {YesNoCancel::No, YesNoCancel::Cancel};

    EXPECT_FALSE(form->close());

    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_EQ(documentList.size(), 2u);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(StartupTest, AfterTheCloseShutDownFreesEverythingOnceAndLeavesNoHostBehind) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    showForm();
    modifyCurrent();
    dialogs.answers = {YesNoCancel::No};
    // A refused close would leave a document open, so the shut-down below is only tried once the
    // close has succeeded.
    ASSERT_TRUE(form->close());

    form->FormClose();

    EXPECT_EQ(form->blinkTimer, nullptr);
    EXPECT_EQ(form->movementReleaseTimer, nullptr);
    // The checks above look at the members; this one looks for the object itself. A timer whose
    // pointer was cleared without deleting it would still be found among the window's children.
    EXPECT_TRUE(form->findChildren<QTimer*>(QStringLiteral("blinkTimer")).isEmpty());
    EXPECT_EQ(redrawPipeline, nullptr);
    EXPECT_EQ(engineHooks, nullptr);
    EXPECT_EQ(undoHost, nullptr);
    // The creation context is a global that outlives the window, so its host pointer must not keep
    // referring to the window's part.
    EXPECT_EQ(creationContext.host, nullptr);
    EXPECT_TRUE(documentList.empty());
    EXPECT_EQ(currentDocument, nullptr);
    EXPECT_TRUE(programCursor(CursorCon).pixmap().isNull());  // the table is empty again
    form->FormClose();  // a second run finds nothing to free
    form.reset();       // nor does the destructor's
    EXPECT_EQ(engineHooks, nullptr);
}

// ---- The engine hooks -----------------------------------------------------------------------------

TEST_F(StartupTest, ADestroyedElementLeavesEveryPointerHeldOutsideTheLists) {
    writeLanguage(QStringLiteral("es"), "1012=Documento\n");
    ASSERT_EQ(startProgram(), StartupStatus::Running);
    // Neither element is put into a document's list, so the pointers set up below are the only
    // places where they are held.
    elem* a = allocateElem();
    elem* b = allocateElem();
    a->kind = b->kind = KindPuntoLibre;
    // Each element is held in several places, and both share pointList, so destroying one must
    // remove its own entries and keep those of the other.
    creationContext.pointList = {a, b};
    creationContext.calcOperands = {b};
    creationContext.calcFunctions = {};
    creationContext.iterationRows = {{b}, {a}};
    constructionRequest->parent1 = a;
    constructionRequest->parent2 = b;
    form->activeMovementButton = a;
    hoveredElement = a;
    std::vector<elem*> told;
    // The listener captures a local vector by reference, so it has to be removed before this test
    // returns. The handle is the means to do that.
    const int handle = mainWindowEngineHooks()->addListener([&told](elem* e) { told.push_back(e); });

    destroyElement(a);

    // Only the entry of a goes, and the list closes up around b.
    EXPECT_EQ(creationContext.pointList, (ElementPtrList{b}));
    EXPECT_EQ(creationContext.calcOperands, (ElementPtrList{b}));  // not one of its operands
    EXPECT_TRUE(creationContext.iterationRows.empty());            // columns would shift: emptied
    EXPECT_EQ(constructionRequest->parent1, nullptr);
    // The request's parents are cleared one by one: the first becomes null while the second still
    // names a living element.
    EXPECT_EQ(constructionRequest->parent2, b);
    EXPECT_EQ(form->activeMovementButton, nullptr);
    EXPECT_EQ(hoveredElement, nullptr);
    EXPECT_EQ(told, (std::vector<elem*>{a}));

    // Removed before b is destroyed, so the count of told elements staying at 1 proves that
    // removal works.
    mainWindowEngineHooks()->removeListener(handle);
    destroyElement(b);
    EXPECT_EQ(told.size(), 1u);                        // no longer told
    EXPECT_TRUE(creationContext.calcOperands.empty());  // its letter is gone: both lists emptied
    EXPECT_TRUE(creationContext.pointList.empty());
    EXPECT_EQ(constructionRequest->parent2, nullptr);
}

// ---- Cursors ----------------------------------------------------------------------------------------

TEST(ProgramCursors, TwentyFourDistinctPicturesVisibleOnBlackAndOnWhite) {
    // A set drops equal entries, so reaching the full count at the end means that no two pictures
    // are the same.
    std::set<QByteArray> pictures;
    for (std::int32_t id = 1; id <= ProgramCursorCount; ++id) {
        // The fixed format gives unpremultiplied colours for the grey test and four bytes per
        // pixel, so rows carry no padding that could make equal pictures look different.
        const QImage image = drawProgramCursor(id).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(ProgramCursorSize, ProgramCursorSize)) << programCursorName(id);
        int black = 0;
        int white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Partly transparent pixels are skipped, since how dark they look depends on what
                // lies behind them.
                if (qAlpha(p) < 255) continue;
                // Greys from 64 to 192 count for neither side: a pixel of grey 50 is black, one of
                // 200 is white, one of 128 is ignored.
                if (qGray(p) < 64) ++black;
                if (qGray(p) > 192) ++white;
            }
        EXPECT_GT(black, 10) << programCursorName(id);
        EXPECT_GT(white, 10) << programCursorName(id);
        // A hot spot must be a pixel of the picture, so each coordinate runs from 0 to
        // ProgramCursorSize - 1.
        const QPoint hot = programCursorHotSpot(id);
        EXPECT_TRUE(image.rect().contains(hot)) << programCursorName(id);
        pictures.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(pictures.size(), static_cast<std::size_t>(ProgramCursorCount));
}

TEST(ProgramCursors, LoadedUnderTheirIdsWithTheArrowOutsideTheTable) {
    EXPECT_STREQ(programCursorName(CursorCon), "CON");
    EXPECT_STREQ(programCursorName(CursorSelArr), "SELARR");
    EXPECT_STREQ(programCursorName(CursorMacFin), "MACFIN");
    // Ids run from 1 to 24, so 25 is the first one past the end; it gives an empty name, not a
    // null pointer.
    EXPECT_STREQ(programCursorName(25), "");
    // This holds only while the shared table is empty, so whatever loaded cursors earlier must
    // have released them.
    EXPECT_EQ(programCursor(CursorZoom).shape(), Qt::ArrowCursor);  // nothing loaded yet

    loadProgramCursors();
    for (std::int32_t id = 1; id <= ProgramCursorCount; ++id) {
        const QCursor c = programCursor(id);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor) << programCursorName(id);
        EXPECT_EQ(c.pixmap().toImage(), drawProgramCursor(id).toImage()) << programCursorName(id);
        EXPECT_EQ(c.hotSpot(), programCursorHotSpot(id)) << programCursorName(id);
    }
    EXPECT_EQ(programCursor(CursorSelec).hotSpot(), QPoint(1, 1));  // the arrow's tip
    // Ids just below, well below and just above the range fall back to the arrow even with the
    // table loaded.
    for (const std::int32_t id : {0, -1, 25}) EXPECT_EQ(programCursor(id).shape(), Qt::ArrowCursor) << id;
    // The table is shared by the whole process, so it is emptied for the tests that follow.
    releaseProgramCursors();
    EXPECT_EQ(programCursor(CursorZoom).shape(), Qt::ArrowCursor);
}

// ---- The splash -------------------------------------------------------------------------------------

TEST(Splash, ShowsItsPictureAndItsFirstTickHidesItAndEnablesTheMainWindow) {
    QWidget mainWindow;
    // Start-up leaves the main window disabled, and the splash's tick is what must enable it.
    mainWindow.setEnabled(false);
    TV_inicio splash;
    // No show() was called: the constructor makes the splash visible itself.
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(SplashWidth, SplashHeight));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // With this attribute set, closing the splash as the last visible window could end the
    // application.
    EXPECT_FALSE(splash.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_EQ(splash.Timer1->interval(), 1000);
    // Both sides go to RGB32, so a difference in pixel format or alpha cannot decide the
    // comparison.
    EXPECT_EQ(splash.grab().toImage().convertToFormat(QImage::Format_RGB32),
              splash.Image1.toImage().convertToFormat(QImage::Format_RGB32));

    // The main window is handed over before the timer starts, because the tick needs it in order
    // to enable it.
    splash.setMainWindow(&mainWindow);
    splash.Timer1->start();
    EXPECT_FALSE(mainWindow.isEnabled());
    // qWaitFor runs the event loop, without which the timer could not fire. The tick is due after
    // 1000 ms, so 3000 ms leaves room for a slow machine.
    EXPECT_TRUE(QTest::qWaitFor([&splash] { return !splash.isVisible(); }, 3000));

    EXPECT_FALSE(splash.Timer1->isActive());
    EXPECT_FALSE(splash.isEnabled());
    EXPECT_TRUE(mainWindow.isEnabled());
}

// ---- End to end -----------------------------------------------------------------------------------

// The program as a user drives it: tool buttons and canvas clicks with real mouse events, then the
// picture read back from the back buffer.
class EndToEndTest : public StartupTest {
protected:
    void SetUp() override {
        // The base comes first because it makes the languages folder that writeLanguage writes
        // into.
        StartupTest::SetUp();
        // The fixtures folder need not exist: the path is cleaned before it is opened.
        QFile shipped(QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../languages/es.lng")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        writeLanguage(QStringLiteral("es"), shipped.readAll());
        ASSERT_EQ(startProgram(), StartupStatus::Running);
        form->setWindowState(Qt::WindowNoState);
        // A fixed size, set after start-up has applied its own, keeps the canvas large enough for
        // the pixel positions used below.
        form->setGeometry(20, 20, 1000, 760);
        showForm();
        form->setEnabled(true);  // as the splash's first tick does
    }

    QWidget* canvasWidget() const { return form->canvas; }
    static QPoint pixelOf(Point w) {
        int x = 0;
        int y = 0;
        // The result is in whole pixels, so anything finer than a pixel is lost. Tests compare
        // clicked points as pixels and computed points as world coordinates.
        mapWorldToScreen(w.x, w.y, x, y);
        return {x, y};
    }
    static Point worldOf(QPoint p) { return mapScreenToWorld(p.x(), p.y()); }

    // The pointer over p with no button down (the hover pick runs), as the window system sends it.
    void hover(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
        // Qt reports a move with NoButton as the button and the held ones in the button state, so
        // a drag differs from a hover only by the buttons argument.
        QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(canvasWidget()->mapToGlobal(p)), Qt::NoButton,
                         buttons, Qt::NoModifier);
        // sendEvent delivers at once and does not take ownership, so an event on the stack is fine
        // and its effects are complete on return.
        QCoreApplication::sendEvent(canvasWidget(), &move);
    }
    void click(QPoint p) {
        // The move comes first so that the element under p has been picked before the press acts
        // on it.
        hover(p);
        QTest::mousePress(canvasWidget(), Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(canvasWidget(), Qt::LeftButton, Qt::NoModifier, p);
    }
    void drag(QPoint from, QPoint to) {
        hover(from);
        QTest::mousePress(canvasWidget(), Qt::LeftButton, Qt::NoModifier, from);
        const int steps = 8;
        // Multiplying before dividing makes the last step land exactly on the target. From
        // (260,110) to (330,60) the first step is (70,-50) / 8, rounded to (9,-6), giving
        // (269,104); the eighth gives (330,60).
        for (int i = 1; i <= steps; ++i) hover(from + (to - from) * i / steps, Qt::LeftButton);
        QTest::mouseRelease(canvasWidget(), Qt::LeftButton, Qt::NoModifier, to);
    }
    void press(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    static std::vector<std::int32_t> kinds() {
        std::vector<std::int32_t> out;
        for (elem* e = currentDocument->firstElement; e; e = e->nextElement) out.push_back(e->kind);
        return out;
    }
    static elem* element(int index) {
        // Returns null when the index is past the end, so callers check the list of kinds before
        // following the result.
        elem* e = currentDocument->firstElement;
        for (int i = 0; e && i < index; ++i) e = e->nextElement;
        return e;
    }
    // Whether the back buffer shows `colour` within a pixel of p.
    static bool shows(QPoint p, Colour colour) {
        // The 3 x 3 neighbourhood absorbs the rounding between a computed curve point and the
        // pixel drawn. The mask drops the top byte, so only the three colour channels are
        // compared.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((redrawPipeline->backBuffer.pixel(p.x() + dx, p.y() + dy) & 0xFFFFFF) == (colour & 0xFFFFFF))
                    return true;
        return false;
    }
    static Point circumcentre(Point a, Point b, Point c) {
        // The divisor is four times the triangle's signed area, so it is zero for points on one
        // line and they must not be passed. For (0,0), (2,0), (0,2) it is 8 and the centre is
        // (8/8, 8/8) = (1,1).
        const double d = 2.0 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
        const double a2 = a.x * a.x + a.y * a.y;
        const double b2 = b.x * b.x + b.y * b.y;
        const double c2 = c.x * c.x + c.y * c.y;
        return {(a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d,
                (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d};
    }
    // Points of the circle through the three vertices, away from the vertices themselves.
    static std::vector<QPoint> circlePixels(Point a, Point b, Point c) {
        const Point o = circumcentre(a, b, c);
        const double r = std::hypot(a.x - o.x, a.y - o.y);
        std::vector<QPoint> out;
        // Angles in radians, 1.2 apart, spread over the full turn of about 6.28, so that a circle
        // drawn only in part would be noticed.
        for (const double t : {0.5, 1.7, 2.9, 4.1, 5.3})
            out.push_back(pixelOf({o.x + r * std::cos(t), o.y + r * std::sin(t)}));
        return out;
    }
    static Point at(const elem* e) { return {e->x, e->y}; }
};

TEST_F(EndToEndTest, TriangleAndCircleThroughItsVerticesFollowADragUndoRedoAndASavedFile) {
    const QPoint pa(150, 320), pb(420, 300), pc(260, 110);

    // A triangle with the polygon tool: three clicks, then the first vertex again.
    press(form->B_Poligono);
    ASSERT_EQ(form->type, ToolPoligono);
    // The fourth click falls on the first vertex and closes the polygon; it must not make a fourth
    // point, as the list of kinds then confirms.
    for (const QPoint& p : {pa, pb, pc, pa}) click(p);
    ASSERT_EQ(kinds(), (std::vector<std::int32_t>{KindPuntoLibre, KindPuntoLibre, KindPuntoLibre, KindPoligono}));
    elem* a = element(0);
    elem* c = element(2);
    // Points are stored in world coordinates, so mapping them back must give the very pixel that
    // was clicked.
    EXPECT_EQ(pixelOf(at(a)), pa);
    EXPECT_EQ(pixelOf(at(c)), pc);
    EXPECT_EQ(currentDocument->history->current, 1);  // one checkpoint for the whole polygon

    // Its circumcircle: two perpendicular bisectors, the point where they cross, the circle
    // through a vertex about it.
    press(form->B_Mediatriz);
    // The tool takes its points in pairs and stays active: the first two clicks make one bisector,
    // the next two the other.
    for (const QPoint& p : {pa, pb, pb, pc}) click(p);
    press(form->B_Punto);
    const Point o = circumcentre(at(element(0)), at(element(1)), at(element(2)));
    // The click can only hit the crossing to within a pixel. The point must still become an
    // intersection of the two bisectors, which the 1e-6 checks on its coordinates confirm.
    click(pixelOf(o));
    press(form->B_Circunf);
    click(pixelOf(o));
    click(pa);
    // The order of creation gives the indexes used from here on: vertices 0 to 2, polygon 3,
    // bisectors 4 and 5, centre 6, circle 7.
    ASSERT_EQ(kinds(), (std::vector<std::int32_t>{KindPuntoLibre, KindPuntoLibre, KindPuntoLibre, KindPoligono,
                                                  KindMediatriz, KindMediatriz, KindPuntoInterseccion,
                                                  KindCircunferenciaCentroPunto}));
    a = element(0);
    elem* b = element(1);
    c = element(2);
    elem* centre = element(6);
    elem* circle = element(7);
    EXPECT_EQ(circle->parent1, centre);
    EXPECT_EQ(circle->parent2, a);
    EXPECT_NEAR(centre->x, o.x, 1e-6);
    EXPECT_NEAR(centre->y, o.y, 1e-6);
    // Taken once while the circle is at hand; the colour is reused after undo, redo and reopening,
    // where this pointer is no longer used.
    const Colour circleColour = drawingColour(circle);
    for (const QPoint& p : circlePixels(at(a), at(b), at(c))) EXPECT_TRUE(shows(p, circleColour)) << p.x() << "," << p.y();

    // Dragging a vertex: the circle follows it.
    const std::vector<QPoint> before = circlePixels(at(a), at(b), at(c));
    press(form->Sel);
    const QPoint moved(330, 60);
    drag(pc, moved);
    // Elements are looked up again by index after the drag, so the test does not depend on earlier
    // pointers staying valid.
    c = element(2);
    EXPECT_EQ(pixelOf(at(c)), moved);
    const std::vector<QPoint> after = circlePixels(at(element(0)), at(element(1)), at(c));
    for (const QPoint& p : after) EXPECT_TRUE(shows(p, circleColour)) << p.x() << "," << p.y();
    // The old and the new circle both pass through the two vertices that did not move, and two
    // different circles share at most two points. A sample away from those vertices must therefore
    // have lost the circle's colour.
    EXPECT_FALSE(shows(before[0], circleColour));
    const Point o2 = circumcentre(at(element(0)), at(element(1)), at(c));
    // The centre was not touched by the mouse: it follows because it depends on the bisectors,
    // which depend on the vertices.
    EXPECT_NEAR(element(6)->x, o2.x, 1e-6);
    EXPECT_NEAR(element(6)->y, o2.y, 1e-6);

    // Undo takes the drag back, redo brings it again.
    ASSERT_EQ(undoOneStep(), 1);
    EXPECT_EQ(pixelOf(at(element(2))), pc);
    for (const QPoint& p : before) EXPECT_TRUE(shows(p, circleColour)) << p.x() << "," << p.y();
    ASSERT_EQ(redoOneStep(), 1);
    EXPECT_EQ(pixelOf(at(element(2))), moved);
    for (const QPoint& p : after) EXPECT_TRUE(shows(p, circleColour)) << p.x() << "," << p.y();

    // Saved, closed and opened again: the same construction, drawn the same.
    std::vector<Point> saved;
    // Positions and kinds are copied out because closing the document destroys its elements.
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) saved.push_back(at(e));
    const std::vector<std::int32_t> savedKinds = kinds();
    const QString path = pathIn(QStringLiteral("triángulo.zem"));
    dialogs.savePaths = {path};
    form->GuardarComoClick();
    ASSERT_TRUE(QFile::exists(path));
    form->M_cerrardocClick();
    // Saving cleared the modified state, so closing must not ask anything.
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_NE(form->openDocumentFile(path), 0);
    // Fatal, because equal lists of kinds also mean equal lengths, which keeps the index into
    // saved within range below.
    ASSERT_EQ(kinds(), savedKinds);
    int i = 0;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement, ++i) {
        EXPECT_NEAR(e->x, saved[static_cast<std::size_t>(i)].x, 1e-9) << i;
        EXPECT_NEAR(e->y, saved[static_cast<std::size_t>(i)].y, 1e-9) << i;
        EXPECT_EQ(e->defined, 1) << i;
    }
    // Parents must be linked to the newly read elements, so they are compared with the current
    // list and not with pointers from before the close.
    EXPECT_EQ(element(7)->parent1, element(6));
    EXPECT_EQ(element(7)->parent2, element(0));
    // The same pixels are expected only because the reopened document is shown with the same scale
    // and origin as before.
    for (const QPoint& p : after) EXPECT_TRUE(shows(p, circleColour)) << p.x() << "," << p.y();
}

}  // namespace
