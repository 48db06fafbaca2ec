// The About box: the memory read from /proc/meminfo's text, the system line, Ctrl+B's picture, the
// links handed to the desktop and Esc, on the started main window with real events.
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <vector>

#include "../mainwin/started_window_fixture.h"
#include "dialog_driving.h"
#include "dialogs/Acerca.h"
#include "dialogs/clickable_label.h"
#include "document/qt/help.h"

namespace {

// Parses literal meminfo texts through parseMemInfo, then drives a real TAcerca on the started
// window. Each box test hands openAbout a function, which is queued in dialogs.drivers before
// runAboutBox starts and has to end the box itself, with OK or Esc. For the length of a test the
// fixture replaces the URL opener, so clicked links land in opened and can be compared once the
// box has closed.
TEST(AboutMemory, MemInfoGivesTheAvailableAndTotalKilobytes) {
    struct Case {
        const char* text;
        std::optional<std::uint64_t> freeKb;
        std::optional<std::uint64_t> totalKb;
    };
    // Where both keys stand in the text, MemAvailable wins: the first row expects 2000000, not the
    // 100000 of MemFree. The MemTotalX row checks that a longer key with the same beginning is no
    // match, and that a total without digits counts as none.
    const Case cases[] = {
        {"MemTotal:        4194304 kB\nMemFree:          100000 kB\nMemAvailable:    2000000 kB\n", 2000000, 4194304},
        {"MemTotal: 16777216 kB\nMemFree: 123 kB\n", 123, 16777216},        // an old kernel: no MemAvailable
        {"MemTotal: 67108864000 kB\nMemAvailable: 5 kB\n", 5, 67108864000},  // beyond 32 bits
        {"MemFree: 100 kB\n", std::nullopt, std::nullopt},                  // no total
        {"MemTotalX: 5 kB\nMemTotal: x kB\n", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<PhysicalMemory> m = parseMemInfo(c.text);
        // Presence is judged by totalKb alone, so a row that gives a total must give freeKb too:
        // both are dereferenced once m holds a value.
        ASSERT_EQ(m.has_value(), c.totalKb.has_value()) << c.text;
        if (m) {
            EXPECT_EQ(m->freeKb, *c.freeKb) << c.text;
            EXPECT_EQ(m->totalKb, *c.totalKb) << c.text;
        }
    }
}

class AboutBoxTest : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        // setUrlOpener hands back the opener it replaces, which is kept for TearDown. Returning
        // true reports the link as opened although no program starts.
        previousOpener_ = setUrlOpener([this](const QUrl& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The installed lambda holds this fixture's address, so it has to be taken out before the
        // fixture is destroyed.
        setUrlOpener(previousOpener_);
        StartedWindowTest::TearDown();
    }
    int openAbout(std::function<void(TAcerca&)> drive) {
        dialogs.drivers.push_back([drive](QDialog& window) {
            auto* box = dynamic_cast<TAcerca*>(&window);
            // An ASSERT inside the lambda leaves only the lambda, which is enough to keep drive
            // from being called on a null box.
            ASSERT_NE(box, nullptr);
            drive(*box);
        });
        return runAboutBox(*form);
    }
    std::vector<QUrl> opened;

private:
    UrlOpener previousOpener_;
};

TEST_F(AboutBoxTest, ShowsTheSystemAndItsMemoryAndOkCloses) {
    const int result = openAbout([](TAcerca& box) {
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Acerca de ZEMA"));
        EXPECT_TRUE(box.Label1->text().startsWith(QStringLiteral("ZEMA")));
        EXPECT_TRUE(box.Lab_version->text().startsWith(QSysInfo::prettyProductName()));
        EXPECT_TRUE(box.Lab_version->text().contains(QSysInfo::kernelVersion()));
        const std::optional<PhysicalMemory> memory = readPhysicalMemory();
        ASSERT_TRUE(memory.has_value());
        EXPECT_GT(memory->totalKb, 0u);
        // The free amount moves between two readings; the total and the texts do not.
        EXPECT_TRUE(box.Lab_memoria->text().contains(QStringLiteral(" KB de memoria física libres de ")));
        EXPECT_TRUE(box.Lab_memoria->text().endsWith(QString::number(memory->totalKb) + QStringLiteral(" KB en total")));
        click(box.Button1);
    });
    EXPECT_EQ(result, QDialog::Accepted);
}

TEST_F(AboutBoxTest, CtrlBShowsTheOtherPictureWhileHeld) {
    openAbout([](TAcerca& box) {
        EXPECT_EQ(box.alternativePicture, 0);
        // A press without its release, so that the held state can be looked at before the keys
        // come up.
        QTest::keyPress(&box, Qt::Key_B, Qt::ControlModifier);
        EXPECT_EQ(box.alternativePicture, 1);
        // Ctrl comes up first: the picture goes back too.
        QTest::keyRelease(&box, Qt::Key_Control, Qt::NoModifier);
        EXPECT_EQ(box.alternativePicture, 0);
        QTest::keyPress(&box, Qt::Key_B, Qt::NoModifier);
        EXPECT_EQ(box.alternativePicture, 0);  // B alone does nothing
        QTest::keyClick(&box, Qt::Key_Escape);
        EXPECT_FALSE(box.isVisible());
    });
}

TEST_F(AboutBoxTest, TheLinksOpenInTheDesktopsPrograms) {
    openAbout([](TAcerca& box) {
        QTest::mouseClick(box.Label7, Qt::LeftButton);
        QTest::mouseClick(box.Label9, Qt::LeftButton);
        click(box.Button1);
    });
    // Stops the test here if a link is missing, since the next lines index opened. The order is
    // that of the clicks: Label7, then Label9.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(productWebAddress()));
    EXPECT_EQ(opened[1].scheme(), QStringLiteral("mailto"));
}

}  // namespace
