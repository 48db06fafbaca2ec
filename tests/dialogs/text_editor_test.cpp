// The text editor over the real, started main window: a text typed with two fonts, a colour and
// Greek letters through the text tool survives saving and reopening; editing a hidden text leaves
// it hidden; blanks delete a text; only plain text is pasted; the Symbol font from the font dialog
// turns the Greek button on.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include <string>
#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialogs/TEXTO.h"
#include "dialogs/window_helpers.h"
#include "engine/geometry/coordinates.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/display_texts.h"
#include "mainwin/commands/dialog_launchers.h"

namespace {

// Tests drive the modal text editor through a callback and then check the text element it leaves
// in the document. A test first queues the answers for the font, colour and save dialogs and a
// driver for the editor; then it clicks with the text tool or calls editTextElement, which opens
// the editor and runs the driver before returning. The driver works on the real widgets and closes
// the editor itself. Afterwards the stored lines and font runs are compared, often position by
// position. currentDocument and programOptions are global, so a changed option is put back at the
// end of its test.
const tFont TimesRedBold{"Times New Roman", 0x0000FF, 16, 1, 0, 0, 0};
constexpr std::int32_t Green = 0x00FF00;

class TextEditorTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a form that may not exist.
        if (HasFatalFailure()) return;
        form->activateWindow();
        // Activation is asynchronous, and the tests send key presses and clicks that need an
        // active window, so setup waits for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_NE(currentDocument, nullptr);
    }

    // Queues steps for the next dialog and returns at once; they run when the editor opens, so
    // this call must come before the one that opens it. The cast is unchecked: the next dialog to
    // take a driver has to be a TVTexto. The steps must also end by closing the editor, or the
    // opening call does not return.
    void drive(const std::function<void(TVTexto&)>& steps) {
        dialogs.drivers.push_back([steps](QDialog& w) { steps(static_cast<TVTexto&>(w)); });
    }
    // The text tool: its button, then a click on the canvas at world (x, y).
    void textToolAt(double x, double y) {
        QTest::mouseClick(form->B_Texto, Qt::LeftButton);
        int px = 0, py = 0;
        mapWorldToScreen(x, y, px, py);
        QTest::mouseClick(form->canvas, Qt::LeftButton, Qt::NoModifier, QPoint(px, py));
    }
    // Relies on a new text being appended at the end of the list. The result is null without a
    // document, with an empty list, or when the last element is of another kind; the kind is
    // checked first because the cast itself checks nothing.
    static TextElement* lastText() {
        elem* e = currentDocument ? currentDocument->lastElement : nullptr;
        return e && e->kind == KindTexto ? static_cast<TextElement*>(e) : nullptr;
    }
    static std::int32_t count() { return elementListLength(currentDocument->firstElement); }
    // A text made as creation makes one, then given its lines and a single run.
    static TextElement* makeText(const std::vector<std::string>& lines) {
        ConstructionRequest r;
        r.kind = KindTexto;
        // World y grows upwards, so subtracting from viewTop puts the text 50 units below the top
        // edge, inside the view.
        r.x = currentDocument->viewLeft + 50;
        r.y = currentDocument->viewTop - 50;
        auto* t = static_cast<TextElement*>(createElement(&r));
        t->baseFont = std::make_unique<tFont>(programOptions.textFont);
        t->lines = lines;
        // In a text element mode carries the number of lines, so it has to change together with
        // lines.
        t->mode = static_cast<std::int32_t>(lines.size());
        std::int32_t n = 0;
        // A line counts its characters plus two positions for its break, the last line included:
        // {"uno", "dos"} gives 5 + 5 = 10.
        for (const std::string& l : lines) n += static_cast<std::int32_t>(l.size()) + 2;
        t->runs = {FWordTxt{n, programOptions.textFont}};
        t->runCount = 1;
        // The pass comes last, so that it works on the finished lines, runs and font.
        recomputationPass();
        return t;
    }
    // The font of every run position of a text, line breaks included.
    static std::vector<tFont> fontsOf(const TextElement& t) {
        std::vector<tFont> fonts;
        std::int32_t n = 0;
        for (const FWordTxt& r : t.runs) n += r.runLength;
        // Spreading the runs out to one font per position lets a test compare fonts without
        // depending on where runs are split. Runs of 2, 4, 2 and 1 give nine entries, the third to
        // sixth of them equal.
        for (std::int32_t c = 0; c < n; ++c) fonts.push_back(t.runs[static_cast<std::size_t>(runIndexAt(t.runs, t.runCount, c))].runFont);
        return fonts;
    }
    static void expectSameFont(const tFont& a, const tFont& b) { EXPECT_EQ(fontRecordsEqual(a, b), 1) << a.fontName << " / " << b.fontName; }
    // Positions lie between characters, so 1 to 3 in "xab" selects "ab", and equal positions leave
    // just a caret. The first setPosition moves the anchor too, the second leaves it behind.
    // textCursor() returns a copy, so the change has no effect until it is set back.
    static void select(TVTexto& w, int from, int to) {
        QTextCursor c = w.Memo1->textCursor();
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        w.Memo1->setTextCursor(c);
    }
};

TEST_F(TextEditorTest, TwoFontsAColourAndGreekLettersSurviveTheEditorSavingAndReopening) {
    // The editor shows real Greek characters, while the element stores the Latin letters a and b
    // in the Symbol font; this is the shown form, and "abx" below is the stored one.
    const QString shownText = QStringLiteral("Abcd\n") + QChar(0x03B1) + QChar(0x03B2) + QStringLiteral("x");
    dialogs.fonts.push_back(TimesRedBold);
    dialogs.colours.push_back(Green);
    drive([&](TVTexto& w) {
        QTest::keyClicks(w.Memo1, QStringLiteral("Ab"));
        QTest::mouseClick(w.B_font, Qt::LeftButton);  // the typing position takes Times
        QTest::keyClicks(w.Memo1, QStringLiteral("cd"));
        // The break takes the font of the typing position, still Times, and fills two run
        // positions.
        QTest::keyClick(w.Memo1, Qt::Key_Return);
        QTest::mouseClick(w.B_Lgriega, Qt::LeftButton);
        EXPECT_TRUE(w.B_Lgriega->isChecked());
        QTest::keyClicks(w.Memo1, QStringLiteral("ab"));
        // Releasing the button changes the font name alone: x keeps the red, the size and the bold
        // of Times, which is what arialRedBold below describes.
        QTest::mouseClick(w.B_Lgriega, Qt::LeftButton);  // back to the text font's name
        QTest::keyClicks(w.Memo1, QStringLiteral("x"));
        // Ctrl+Home and two Shift+Right select "Ab", so the colour reaches these two letters and
        // leaves the red ones as they are.
        QTest::keyClick(w.Memo1, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(w.Memo1, Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(w.Memo1, Qt::Key_Right, Qt::ShiftModifier);
        QTest::mouseClick(w.B_color, Qt::LeftButton);
        EXPECT_EQ(w.Memo1->toPlainText(), shownText);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    textToolAt(currentDocument->viewLeft + 60, currentDocument->viewTop - 60);
    // An empty queue proves that the editor did open; otherwise the expectations inside the driver
    // would be skipped without a failure.
    EXPECT_TRUE(dialogs.drivers.empty());
    // Placing one text ends the text tool and brings back the selection tool.
    EXPECT_EQ(form->type, ToolSel);
    TextElement* made = lastText();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->lines, (std::vector<std::string>{"Abcd", "abx"}));

    tFont arialGreen = programOptions.textFont;
    arialGreen.fontColour = Green;
    tFont symbol = TimesRedBold;
    symbol.fontName = "Symbol";
    tFont arialRedBold = TimesRedBold;
    arialRedBold.fontName = programOptions.textFont.fontName;
    // Nine positions: 0 and 1 are "Ab", 2 and 3 "cd", 4 and 5 the line break, 6 and 7 the Greek
    // letters, 8 the x. No break is counted after the last line.
    const std::vector<tFont> expected = {arialGreen,   arialGreen,   TimesRedBold, TimesRedBold, TimesRedBold,
                                         TimesRedBold, symbol,       symbol,       arialRedBold};
    const std::vector<tFont> made_fonts = fontsOf(*made);
    ASSERT_EQ(made_fonts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        expectSameFont(made_fonts[i], expected[i]);
    }
    // The runs are 2, 4, 2 and 1 long: the break has the same font as "cd" and shares its run.
    EXPECT_EQ(made->runCount, 4);

    const QString saved = pathIn(QStringLiteral("texto.zem"));
    dialogs.savePaths.push_back(saved);
    form->GuardarComoClick();
    // The copy is opened under another name while the first document stays open, because made is
    // still compared with the reopened text below.
    ASSERT_TRUE(QFile::copy(saved, pathIn(QStringLiteral("copia.zem"))));
    ASSERT_EQ(form->openDocumentFile(pathIn(QStringLiteral("copia.zem"))), 1);
    TextElement* reopened = lastText();
    ASSERT_NE(reopened, nullptr);
    // Makes sure the checks below read the text loaded from the file and not the one still in
    // memory.
    ASSERT_NE(reopened, made);
    EXPECT_EQ(reopened->lines, made->lines);
    const std::vector<tFont> reopened_fonts = fontsOf(*reopened);
    ASSERT_EQ(reopened_fonts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expectSameFont(reopened_fonts[i], expected[i]);

    // The editor shows the reopened text as it was typed, and Cancel leaves it alone.
    drive([&](TVTexto& w) {
        EXPECT_EQ(w.Memo1->toPlainText(), shownText);
        QTest::mouseClick(w.B_cancelar, Qt::LeftButton);
    });
    EXPECT_EQ(editTextElement(form.get(), reopened), ModalResultCancel);
    EXPECT_EQ(reopened->lines, made->lines);
    EXPECT_EQ(reopened->runCount, 4);
}

TEST_F(TextEditorTest, AHiddenTextStaysHiddenAfterCancelEscAndOkAndAShownOneIsHiddenOnlyMeanwhile) {
    TextElement* t = makeText({"uno"});
    t->visible = VisibilityHidden;
    // The order matters: Cancel and Esc must leave "uno", so OK, which stores "unos", comes last.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        drive([way](TVTexto& w) {
            // The caret goes to the end first, so that the typed letter gives "unos".
            QTest::keyClick(w.Memo1, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(w.Memo1, QStringLiteral("s"));
            if (way == 0) QTest::mouseClick(w.B_cancelar, Qt::LeftButton);
            if (way == 1) QTest::keyClick(&w, Qt::Key_Escape);
            if (way == 2) QTest::mouseClick(w.B_OK, Qt::LeftButton);
        });
        editTextElement(form.get(), t);
        EXPECT_EQ(t->visible, VisibilityHidden);
        EXPECT_EQ(t->lines[0], way == 2 ? "unos" : "uno");
    }
    t->visible = VisibilityShown;
    // Cleared here so that the 1 expected at the end comes from this edit. The driver changes no
    // letter, so OK alone marks the document as modified.
    currentDocument->modified = 0;
    drive([t](TVTexto& w) {
        // A shown text is hidden while its editor is open, and its former state comes back on
        // closing.
        EXPECT_EQ(t->visible, VisibilityHidden);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    editTextElement(form.get(), t);
    EXPECT_EQ(t->visible, VisibilityShown);
    EXPECT_EQ(currentDocument->modified, 1);
}

TEST_F(TextEditorTest, OkWithOnlyBlanksDeletesTheTextAndANewBlankTextIsNotMade) {
    TextElement* t = makeText({"uno", "dos"});
    // Counted after makeText, so the number includes t and falls by one when OK deletes it.
    const std::int32_t before = count();
    drive([](TVTexto& w) {
        w.Memo1->selectAll();
        // Typing over the full selection replaces both lines with two blanks.
        QTest::keyClicks(w.Memo1, QStringLiteral("  "));
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    EXPECT_EQ(editTextElement(form.get(), t), ModalResultOk);
    // The element has left the list, so t must not be used from here on.
    EXPECT_EQ(count(), before - 1);
    drive([](TVTexto& w) {
        QTest::keyClicks(w.Memo1, QStringLiteral(" "));
        QTest::keyClick(w.Memo1, Qt::Key_Return);
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    textToolAt(0, 0);
    // A blank and a line break count as no text too: the tool adds no element.
    EXPECT_EQ(count(), before - 1);
}

TEST_F(TextEditorTest, PastingTakesThePlainTextInTheTypingFontAndGreekInTheSymbolFont) {
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b style='color:#ff0000;font-family:Courier'>ab</b>"));
    mime->setText(QStringLiteral("ab"));
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(mime);
    drive([](TVTexto& w) {
        QTest::mouseClick(w.Memo1->viewport(), Qt::LeftButton);
        // Called directly to bring the menu items up to date without opening the menu. With text
        // on the clipboard, an empty editor and no selection, paste is the one item of these three
        // that is enabled.
        w.PMenu1Popup();
        EXPECT_TRUE(w.MP_pegar->isEnabled());
        EXPECT_FALSE(w.MP_copiar->isEnabled());
        EXPECT_FALSE(w.MP_seltodo->isEnabled());
        // The two ways to paste are both covered: the keyboard here, the menu item after the Greek
        // button is pressed.
        QTest::keyClick(w.Memo1, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(w.B_Lgriega, Qt::LeftButton);
        w.MP_pegar->trigger();
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("ab") + QChar(0x03B1) + QChar(0x03B2));
        // Stored letters stay Latin, so the second paste adds "ab" again; its Symbol font at
        // positions 2 and 3 makes it show as Greek.
        EXPECT_EQ(w.line(0), "abab");
        expectSameFont(w.formatAt(0), programOptions.textFont);
        expectSameFont(w.formatAt(1), programOptions.textFont);
        EXPECT_EQ(w.formatAt(2).fontName, "Symbol");
        QTest::mouseClick(w.B_cancelar, Qt::LeftButton);
    });
    textToolAt(0, 0);
    // The clipboard is shared by the whole application, so nothing is left in it for later tests.
    QGuiApplication::clipboard()->clear();
}

TEST_F(TextEditorTest, TheSymbolFontFromTheFontDialogTurnsTheGreekButtonOnAndSelectedLettersFollowIt) {
    tFont symbol = programOptions.textFont;
    symbol.fontName = "Symbol";
    dialogs.fonts.push_back(symbol);
    TextElement* t = makeText({"xab"});
    drive([](TVTexto& w) {
        select(w, 1, 3);
        QTest::mouseClick(w.B_font, Qt::LeftButton);
        EXPECT_TRUE(w.B_Lgriega->isChecked());
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("x") + QChar(0x03B1) + QChar(0x03B2));
        select(w, 0, 3);
        // Bold applied to a selection of mixed fonts changes the style and keeps the names, so the
        // Greek letters stay Greek.
        QTest::mouseClick(w.B_bold, Qt::LeftButton);
        EXPECT_EQ(w.formatAt(0).bold, 1);
        EXPECT_EQ(w.formatAt(2).bold, 1);
        select(w, 2, 3);
        // The selected letter is in Symbol, so the button is down and this click releases it; b
        // becomes Latin again and stays bold.
        QTest::mouseClick(w.B_Lgriega, Qt::LeftButton);  // released: the text font's name again
        EXPECT_EQ(w.Memo1->toPlainText(), QStringLiteral("x") + QChar(0x03B1) + QStringLiteral("b"));
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    editTextElement(form.get(), t);
    EXPECT_EQ(t->lines[0], "xab");
    const std::vector<tFont> fonts = fontsOf(*t);
    EXPECT_EQ(fonts[1].fontName, "Symbol");
    EXPECT_EQ(fonts[2].fontName, programOptions.textFont.fontName);
    EXPECT_EQ(fonts[2].bold, 1);
}

TEST_F(TextEditorTest, NewTypingShowsAtTheDrawingsPixelSizeOnAnyScreenAndKeepsItsStoredSize) {
    struct Case {
        int pixelsPerInch;
        int shownPoints;  // 14 points made for 96 pixels per inch
    };
    const tFont before = programOptions.textFont;
    programOptions.textFont.fontSize = 14;
    // The shown size is 14 * 96 / pixels per inch, rounded: 120 gives 11.2, shown as 11; 144 gives
    // 9.33, shown as 9; 72 gives 18.67, shown as 19.
    for (const Case c : {Case{96, 14}, Case{120, 11}, Case{144, 9}, Case{72, 19}}) {
        SCOPED_TRACE(c.pixelsPerInch);
        setScreenPixelsPerInchForWindows(c.pixelsPerInch);
        drive([c](TVTexto& w) {
            EXPECT_EQ(w.Memo1->font().pointSize(), c.shownPoints);
            QTest::keyClicks(w.Memo1, QStringLiteral("Wg"));
            // The typed line is laid out in the shown size (to whole pixels and the leading).
            const QTextBlock line = w.Memo1->document()->begin();
            QFont shown = w.Memo1->font();
            shown.setPointSize(c.shownPoints);
            EXPECT_NEAR(line.layout()->lineAt(0).height(), QFontMetricsF(shown).height(), 1.5);
            QTest::mouseClick(w.B_OK, Qt::LeftButton);
        });
        textToolAt(currentDocument->viewLeft + 80, currentDocument->viewTop - 80);
        EXPECT_TRUE(dialogs.drivers.empty());
        TextElement* made = lastText();
        ASSERT_NE(made, nullptr);
        ASSERT_GE(made->runCount, 1);
        // The conversion is for display alone: a shown 11 or 19 must not find its way into the
        // stored font.
        for (std::int32_t i = 0; i < made->runCount; ++i) EXPECT_EQ(made->runs[static_cast<std::size_t>(i)].runFont.fontSize, 14);
    }
    // Both the injected resolution and the text font are global and would change the sizes seen by
    // later tests.
    setScreenPixelsPerInchForWindows(std::nullopt);
    programOptions.textFont = before;
}

TEST_F(TextEditorTest, ItOpensInTheDrawingsBackgroundWithTheMainMenusCaptionsAndItsMenuAfterAPress) {
    currentDocument->backgroundColour = 0x203040;
    // Document colours hold red in the lowest byte, so 0x203040 means red 0x40, green 0x30, blue
    // 0x20.
    const QColor background(0x40, 0x30, 0x20);
    drive([&](TVTexto& w) {
        EXPECT_EQ(w.palette().color(QPalette::Window), background);
        EXPECT_EQ(w.Memo1->palette().color(QPalette::Base), background);
        // Reads a painted pixel, since a correct palette alone does not prove that the window is
        // filled with it.
        EXPECT_EQ(w.grab().toImage().pixelColor(0, 0), background);
        EXPECT_EQ(w.windowTitle(), QString::fromStdString(ToolPromptTexts[ToolTexto]));
        EXPECT_FALSE(w.B_font->toolTip().isEmpty());
        const std::pair<QAction*, QAction*> items[] = {{w.MP_cortar, form->M_cortar},
                                                       {w.MP_copiar, form->M_copiar},
                                                       {w.MP_pegar, form->M_pegar},
                                                       {w.MP_delete, form->M_ElimSel},
                                                       {w.MP_seltodo, form->M_selec_todo}};
        for (const auto& [own, main] : items) EXPECT_EQ(own->text(), main->text());
        // The menu opens on request only once the mouse was pressed in the editor.
        const QPoint inside = w.Memo1->viewport()->rect().center();
        QContextMenuEvent early(QContextMenuEvent::Keyboard, inside, w.Memo1->viewport()->mapToGlobal(inside));
        QCoreApplication::sendEvent(w.Memo1->viewport(), &early);
        EXPECT_FALSE(w.PMenu1->isVisible());
        QTest::keyClicks(w.Memo1, QStringLiteral("ab"));
        // The click counts as the press that the menu waits for, and leaves a caret without a
        // selection; so cut stays disabled while the typed "ab" enables select all.
        QTest::mouseClick(w.Memo1->viewport(), Qt::LeftButton, Qt::NoModifier, inside);
        QContextMenuEvent later(QContextMenuEvent::Mouse, inside, w.Memo1->viewport()->mapToGlobal(inside));
        QCoreApplication::sendEvent(w.Memo1->viewport(), &later);
        EXPECT_TRUE(w.PMenu1->isVisible());
        EXPECT_TRUE(w.MP_seltodo->isEnabled());
        EXPECT_FALSE(w.MP_cortar->isEnabled());
        // An open popup takes the mouse, so it is closed before the Cancel button is clicked.
        w.PMenu1->hide();
        QTest::mouseClick(w.B_cancelar, Qt::LeftButton);
    });
    textToolAt(0, 0);
    EXPECT_TRUE(dialogs.drivers.empty());
}

TEST_F(TextEditorTest, StyleButtonsStyleTheSelectionOrTheTypingAndShowTheStyleAtTheCaret) {
    drive([](TVTexto& w) {
        QTest::keyClicks(w.Memo1, QStringLiteral("abc"));
        select(w, 1, 2);
        QTest::mouseClick(w.B_bold, Qt::LeftButton);
        QTest::mouseClick(w.B_under, Qt::LeftButton);
        select(w, 3, 3);  // the end: typing goes on in italic
        // The caret stands after the plain c, so the buttons no longer show the bold of b.
        EXPECT_FALSE(w.B_bold->isChecked());
        QTest::mouseClick(w.B_italic, Qt::LeftButton);
        QTest::keyClicks(w.Memo1, QStringLiteral("d"));
        select(w, 1, 2);
        EXPECT_TRUE(w.B_bold->isChecked());
        EXPECT_TRUE(w.B_under->isChecked());
        EXPECT_FALSE(w.B_italic->isChecked());
        select(w, 0, 1);
        EXPECT_FALSE(w.B_bold->isChecked());
        EXPECT_FALSE(w.B_under->isChecked());
        QTest::mouseClick(w.B_OK, Qt::LeftButton);
    });
    textToolAt(currentDocument->viewLeft + 90, currentDocument->viewTop - 90);
    TextElement* made = lastText();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->lines, (std::vector<std::string>{"abcd"}));
    const std::vector<tFont> fonts = fontsOf(*made);
    ASSERT_GE(fonts.size(), 4u);
    struct Styles {
        std::int32_t bold, italic, underline;
    };
    // One row per letter of "abcd": a plain, b bold and underlined, c plain, d italic.
    const Styles expected[] = {{0, 0, 0}, {1, 0, 1}, {0, 0, 0}, {0, 1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts[i].bold, expected[i].bold);
        EXPECT_EQ(fonts[i].italic, expected[i].italic);
        EXPECT_EQ(fonts[i].underline, expected[i].underline);
    }
}

}  // namespace
