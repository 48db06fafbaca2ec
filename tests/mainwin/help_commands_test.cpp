// The Help menu of the main window: pages by tool and language opened through the desktop, the
// missing-help message through the dialog port, and the web link. No browser is ever started.
#include <QDir>
#include <QFile>

#include "document/language_file.h"
#include "document/qt/help.h"
#include "document_fixture.h"

namespace {

class HelpMenu : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        previous_ = setUrlOpener([this](const QUrl& u) {
            opened.push_back(u);
            return true;
        });
        programOptions.programFolder = pathIn(QStringLiteral("program")).toStdString() + "/";
        ASSERT_TRUE(QDir().mkpath(pathIn(QStringLiteral("program"))));
    }
    void TearDown() override {
        setUrlOpener(std::move(previous_));
        DocumentsTest::TearDown();
        loadBuiltInTexts();
    }
    void page(const char* language, const char* name) {
        const QString dir = pathIn(QStringLiteral("program/help/")) + QString::fromLatin1(language);
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(QDir(dir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    std::vector<QUrl> opened;

private:
    UrlOpener previous_;
};

TEST_F(HelpMenu, MissingHelpFolderShowsTheMessageAndOpensNothing) {
    TForm1& f = startForm();
    f.Contenidos_hlp->trigger();
    f.Pagact_hlp->trigger();
    EXPECT_TRUE(opened.empty());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.showed(1013, MessageIcon::Warning));
}

TEST_F(HelpMenu, CurrentPageFollowsTheToolInTheLoadedLanguage) {
    page("es", "construct.html");
    page("es", "edit.html");
    TForm1& f = startForm();
    ASSERT_EQ(isSpanishLoaded(), 1);
    f.selectTool(ToolPuntoInter, f.B_Punto_Inter);
    f.Pagact_hlp->trigger();
    f.selectTool(ToolSel, f.Sel);
    f.Pagact_hlp->trigger();
    f.selectTool(ToolColor, nullptr);
    f.Pagact_hlp->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("help/es/construct.html")));
    EXPECT_EQ(opened[0].fragment(), QStringLiteral("c2015"));
    EXPECT_EQ(opened[1].fragment(), QStringLiteral("c1001"));
    EXPECT_EQ(opened[2].fragment(), QStringLiteral("c1002"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HelpMenu, ContentsOfAnotherLanguageOpenTheEnglishIndex) {
    page("es", "index.html");
    page("en", "index.html");
    TForm1& f = startForm();
    ClassNameTexts.set(0, "point");
    ClassNameTexts.set(1, "line");
    ASSERT_EQ(isSpanishLoaded(), 0);
    f.Contenidos_hlp->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toLocalFile().endsWith(QStringLiteral("help/en/index.html")));
}

TEST_F(HelpMenu, NewsOpensTheWebAddress) {
    TForm1& f = startForm();
    f.M_novedades->trigger();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl(productWebAddress()));
    EXPECT_EQ(opened[0].scheme(), QStringLiteral("https"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HelpMenu, ShippedPagesHaveAnAnchorForEveryToolInBothLanguages) {
    const QString shipped = QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../help"));
    for (const char* language : {"es", "en"}) {
        for (int tool = -1; tool < 79; ++tool) {
            const std::int32_t id = tool < 0 ? HelpContentsTopic : helpContextOfTool(tool);
            const QUrl url = helpTopicUrl(shipped, QLatin1String(language) == QLatin1String("es"), id);
            ASSERT_FALSE(url.isEmpty()) << language << " " << id;
            QFile file(url.toLocalFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (id != HelpContentsTopic) {
                EXPECT_TRUE(file.readAll().contains(QByteArray("id=\"c") + QByteArray::number(id) + '"'))
                    << language << " " << id;
            }
        }
    }
}

}  // namespace
