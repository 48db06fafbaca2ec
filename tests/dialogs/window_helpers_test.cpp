// The shared placement rules of the dialog windows on an injected screen, texts by language-file id
// with their fallback, and the "ZEMA" boxes through the dialog port.
#include <QStatusBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../mainwin/form_fixture.h"
#include "dialogs/window_helpers.h"
#include "engine/texts/text_tables.h"

namespace {

// Checks window placement, text lookup and message boxes against injected surroundings, so the
// results do not depend on the real monitor or on a user. This guard sets a made-up screen for the
// placement functions and withdraws it when its scope ends, even after a failed ASSERT. The text
// tests start from the built-in table, and the message test swaps the dialog port for one that
// records. Screen, table and port are global, so each test that changes one puts it back.
class ScreenOverride {
public:
    explicit ScreenOverride(QRect screen) { setScreenForWindows(screen); }
    ~ScreenOverride() { setScreenForWindows(std::nullopt); }
};

struct KeepCase {
    QRect start;
    QPoint expected;
};

TEST(WindowHelpers, KeepOnScreenPullsEachEdgeInside) {
    // The bottom limit is 600 - 20 = 580, while the right limit is the full 800. For the 900 x 700
    // window these limits alone would give (-100, -120); raising to 0 must therefore have the last
    // word, so that the top-left corner stays reachable.
    ScreenOverride screen(QRect(0, 0, 800, 600));
    const std::vector<KeepCase> cases = {
        {QRect(100, 100, 200, 100), QPoint(100, 100)},  // inside: unchanged
        {QRect(100, 490, 200, 100), QPoint(100, 480)},  // bottom past 600 - 20
        {QRect(100, 480, 200, 100), QPoint(100, 480)},  // bottom exactly at the limit
        {QRect(700, 100, 200, 100), QPoint(600, 100)},  // right edge past the screen
        {QRect(-30, -40, 200, 100), QPoint(0, 0)},      // top and left raised to 0
        {QRect(10, 10, 900, 700), QPoint(0, 0)},        // larger than the screen: top-left corner
    };
    for (const KeepCase& c : cases) {
        QWidget w(nullptr, Qt::Tool);
        w.setGeometry(c.start);
        // setGeometry places the area inside the frame, but pos() includes the frame, so the start
        // is set again with move to compare like with like.
        w.move(c.start.topLeft());
        keepOnScreen(w);
        EXPECT_EQ(w.pos(), c.expected) << c.start.x() << "," << c.start.y();
    }
}

class PlacementTest : public FormTest {};

TEST_F(PlacementTest, PlaceAtBottomSitsAboveTheStatusBarAndStaysOnScreen) {
    ScreenOverride screen(QRect(0, 0, 1280, 1024));
    TForm1& main = makeForm(QSize(1280, 1024), QRect(40, 30, 700, 720));
    // Built from the frame size, so the expected positions hold with or without window
    // decorations.
    const QRect m(main.pos(), main.frameGeometry().size());
    const int status = main.StatusBar1->height();
    // With a status bar of height 0 the cases below could not show that its height is taken off.
    ASSERT_GT(status, 0);
    struct Case {
        QSize own;
        QPoint expected;
    };
    // Without a frame, the 400 wide window gets x = 40 + (700 - 400) / 2 = 190. The 900 wide one
    // would be centred at -60 and gets 40 + 8 = 48 instead.
    const std::vector<Case> cases = {
        {QSize(400, 60), QPoint(m.left() + (m.width() - 400) / 2, m.top() + m.height() - 60 - status)},
        // wider than the main window: never left of main.left + 8
        {QSize(900, 60), QPoint(m.left() + 8, m.top() + m.height() - 60 - status)},
    };
    for (const Case& c : cases) {
        QWidget w(&main, Qt::Tool);
        w.resize(c.own);
        placeAtBottom(w, main);
        EXPECT_EQ(w.pos(), c.expected) << c.own.width();
    }
    // A main window reaching below the screen: the window is pulled up to screen height - 20.
    ScreenOverride small(QRect(0, 0, 800, 600));
    QWidget w(&main, Qt::Tool);
    w.resize(400, 60);
    placeAtBottom(w, main);
    EXPECT_EQ(w.pos().y(), 600 - 20 - 60);
}

TEST_F(PlacementTest, CenterOverControlCentresThenKeepsOnScreen) {
    ScreenOverride screen(QRect(0, 0, 1280, 1024));
    TForm1& main = makeForm(QSize(1280, 1024), QRect(40, 30, 700, 720));
    QWidget w(&main, Qt::Tool);
    // Odd sizes show the rounding: without a frame, (700 - 301) / 2 is cut to 199 and (720 - 101)
    // / 2 to 309.
    w.resize(301, 101);
    centerOverControl(w, main);
    const QRect m(main.pos(), main.frameGeometry().size());
    EXPECT_EQ(w.pos(), QPoint(m.left() + (m.width() - 301) / 2, m.top() + (m.height() - 101) / 2));
}

TEST(WindowHelpers, TextForIdReadsTheTableAtTheMomentOfUseElseTheFallback) {
    loadBuiltInTexts();
    EXPECT_EQ(textForId(1018, "x"), QStringLiteral("la expresión no es válida"));
    EXPECT_EQ(textForId(1076, "fallback"), QStringLiteral("fallback"));  // no built-in text
    EXPECT_EQ(textForId(1, "x"), QStringLiteral("punto"));               // a class word
    // The same id now gives the new text, so a caller must not expect a string fetched earlier to
    // change with the table.
    ASSERT_TRUE(setTextById(1018, "replaced"));
    EXPECT_EQ(textForId(1018, "x"), QStringLiteral("replaced"));
    EXPECT_EQ(textForId(-5, "none"), QStringLiteral("none"));
    // Undoes the replaced text, which would otherwise stay in the global table for later tests.
    loadBuiltInTexts();
}

// Stores what showMessage receives in three parallel lists, one entry per call in each; the
// questions answer as if the user had cancelled.
class RecordingPort final : public DialogPort {
public:
    YesNoCancel askYesNoCancel(QWidget*, const QString&, const QString&, MessageIcon) override {
        return YesNoCancel::Cancel;
    }
    QString chooseOpenPath(QWidget*, const FileDialogRequest&) override { return {}; }
    QString chooseSavePath(QWidget*, const FileDialogRequest&) override { return {}; }
    void showMessage(QWidget*, const QString& caption, const QString& text, MessageIcon icon) override {
        captions.push_back(caption);
        texts.push_back(text);
        icons.push_back(icon);
    }
    std::vector<QString> captions, texts;
    std::vector<MessageIcon> icons;
};

TEST(WindowHelpers, ZemaMessagesGoThroughTheDialogPort) {
    loadBuiltInTexts();
    RecordingPort port;
    DialogPort* previous = setDialogPort(&port);
    showZemaMessage(nullptr, 1091);
    showZemaMessage(nullptr, 1076, "sin texto", MessageIcon::Error);
    // Put back before the checks, because a failed ASSERT leaves the test and would keep the
    // global pointer on a destroyed local port.
    setDialogPort(previous);
    ASSERT_EQ(port.texts.size(), 2u);
    EXPECT_EQ(port.captions[0], QStringLiteral("ZEMA"));
    EXPECT_EQ(port.texts[0], QStringLiteral("Datos de entrada no válidos"));
    // The first call names no icon, so this checks the default.
    EXPECT_EQ(port.icons[0], MessageIcon::Warning);
    EXPECT_EQ(port.texts[1], QStringLiteral("sin texto"));
    EXPECT_EQ(port.icons[1], MessageIcon::Error);
}

}  // namespace
