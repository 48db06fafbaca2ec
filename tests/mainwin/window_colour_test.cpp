// The main window's own colour on the started window: it follows the document's background when a
// document is created and when the general options change that background, and it is what shows
// where the client area reaches past the screen-sized back buffer.
#include <QPushButton>
#include <QToolButton>

#include "dialogs/OP_GEN.h"
#include "platform/bitmap.h"
#include "render/redraw.h"
#include "started_window_fixture.h"

namespace {

class WindowColour : public StartedWindowTest {
protected:
    void SetUp() override {
        StartedWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // A screen smaller than the window: the canvas reaches past the back buffer.
        form->setScreenSize(QSize(300, 200));
        form->createBackBuffers();
        form->FormResize();
        ASSERT_GT(form->canvas->width(), 320);
        ASSERT_GT(form->canvas->height(), 220);
    }
    // What the canvas shows beyond the buffer, and inside it.
    Colour beyondBuffer() const { return shown(form->canvas->width() - 4, form->canvas->height() - 4); }
    Colour insideBuffer() const { return shown(5, 5); }
    Colour shown(int x, int y) const { return fromRgb32(form->canvas->grab().toImage().pixel(x, y)); }
};

TEST_F(WindowColour, ANewDocumentGivesTheWindowItsBackgroundColour) {
    EXPECT_EQ(beyondBuffer(), 0x000000u);
    programOptions.defaultBackgroundColour = 0xFFFFFF;
    QTest::mouseClick(form->B_doc_nuevo, Qt::LeftButton);
    ASSERT_EQ(currentDocument->backgroundColour, 0xFFFFFF);
    EXPECT_EQ(form->windowColour(), 0xFFFFFF);
    EXPECT_EQ(insideBuffer(), 0xFFFFFFu);
    EXPECT_EQ(beyondBuffer(), 0xFFFFFFu);
}

TEST_F(WindowColour, TheGeneralOptionsGiveTheWindowTheNewBackgroundOnOkOnly) {
    const auto chooseBackground = [this](std::int32_t colour, bool ok) {
        dialogs.colours.push_back(colour);
        dialogs.drivers.push_back([ok](QDialog& window) {
            auto* d = dynamic_cast<TOp_general*>(&window);
            ASSERT_NE(d, nullptr);
            QTest::mouseClick(d->Lab_colfon, Qt::LeftButton);
            QTest::mouseClick(ok ? d->Aceptar : d->Cancelar, Qt::LeftButton);
        });
        runGeneralOptionsDialog(*form);
        EXPECT_TRUE(dialogs.drivers.empty());
        EXPECT_TRUE(dialogs.colours.empty());
    };
    chooseBackground(0x00C000, false);
    EXPECT_EQ(currentDocument->backgroundColour, 0x000000);
    EXPECT_EQ(beyondBuffer(), 0x000000u);

    chooseBackground(0x00C000, true);
    EXPECT_EQ(currentDocument->backgroundColour, 0x00C000);
    EXPECT_EQ(insideBuffer(), 0x00C000u);
    EXPECT_EQ(beyondBuffer(), 0x00C000u);
}

}  // namespace
