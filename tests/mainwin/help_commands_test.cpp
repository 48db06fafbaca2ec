// The Help menu of the main window: pages by tool and language opened through the desktop, the
// missing-help message through the dialog port, the web link, and the message when the desktop
// opens nothing. No browser is ever started.
#include <QDir>
#include <QFile>

#include "document/language_file.h"
#include "document/qt/help.h"
#include "document_fixture.h"

namespace {

// Replaces the function that opens addresses with one that records them, so a help command is
// judged by what reaches opened and by the messages in dialogs. The program folder starts without
// any help pages; a test that needs them creates them with page(), starts the window and then
// triggers the menu item.
class HelpMenu : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        // setUrlOpener hands back the opener it replaces, kept for TearDown. The lambda reads
        // desktopOpens at each call, so a test may still change it after SetUp.
        previous_ = setUrlOpener([this](const QUrl& u) {
            opened.push_back(u);
            return desktopOpens;
        });
        programOptions.programFolder = pathIn(QStringLiteral("program")).toStdString() + "/";
        // The help folder below it is deliberately left out: the missing-help test relies on that.
        ASSERT_TRUE(QDir().mkpath(pathIn(QStringLiteral("program"))));
    }
    void TearDown() override {
        // The recording lambda holds a pointer to this fixture, so it has to be gone before the
        // fixture is destroyed.
        setUrlOpener(std::move(previous_));
        DocumentsTest::TearDown();
        // Some tests overwrite the class names or apply the English file. These texts are global,
        // so without the reload a later test would not start in Spanish.
        loadBuiltInTexts();
    }
    // Creates an empty page, enough where only the address is checked. A failed ASSERT here leaves
    // this helper only, and the calling test goes on.
    void page(const char* language, const char* name) {
        const QString dir = pathIn(QStringLiteral("program/help/")) + QString::fromLatin1(language);
        ASSERT_TRUE(QDir().mkpath(dir));
        QFile f(QDir(dir).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // In order of request, including the addresses the desktop refuses.
    std::vector<QUrl> opened;
    bool desktopOpens = true;  // false: no browser or launcher takes the address

private:
    UrlOpener previous_;
};

TEST_F(HelpMenu, MissingHelpFolderShowsTheMessageAndOpensNothing) {
    TForm1& f = startForm();
    // Neither command finds a page, so each must stop before the opener and show its own message,
    // which makes two.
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
    // The pages exist in Spanish only; in another language the checks below would fail for an
    // unrelated reason.
    ASSERT_EQ(isSpanishLoaded(), 1);
    f.selectTool(ToolPuntoInter, f.B_Punto_Inter);
    f.Pagact_hlp->trigger();
    f.selectTool(ToolSel, f.Sel);
    f.Pagact_hlp->trigger();
    // No button goes with the tool here: the topic follows from the tool alone.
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
    // Replacing these two class names is enough for isSpanishLoaded() to answer 0; no language
    // file is needed. Both indexes exist, so the path shows which language was chosen.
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

// Without a browser or a launcher the desktop refuses the address: the user is told, in a box.
struct RefusedRow {
    const char* name;
    // A pointer to member, because the rows are built before any window exists; the test resolves
    // it with f.*r.item.
    QAction* TForm1::*item;
    bool spanish;
    const char* text;  // the text shown; the web address is appended to the web link's
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const RefusedRow& r, std::ostream* os) { *os << r.name; }

class RefusedByTheDesktop : public HelpMenu, public ::testing::WithParamInterface<RefusedRow> {};

TEST_P(RefusedByTheDesktop, SaysSoInAMessageBox) {
    const RefusedRow& r = GetParam();
    // With the pages present in both languages, the message can only come from the desktop's
    // refusal, not from a missing file.
    for (const char* language : {"es", "en"}) {
        page(language, "index.html");
        page(language, "edit.html");
    }
    desktopOpens = false;
    TForm1& f = startForm();
    if (!r.spanish) {
        ClassNameTexts.set(0, "point");
        ClassNameTexts.set(1, "line");
    }
    ASSERT_EQ(isSpanishLoaded(), r.spanish ? 1 : 0);
    chooseFromMenu(f, f.Ayuda1, f.*r.item);
    // A refused address is recorded too, so one entry proves that it was tried, and tried once.
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const ScriptedDialogs::Shown& m = dialogs.messages[0];
    EXPECT_EQ(m.caption.toStdString(), "ZEMA");
    EXPECT_EQ(m.icon, MessageIcon::Warning);
    // Only the web link's text ends with the address; the help texts must match whole.
    const bool web = f.*r.item == f.M_novedades;
    EXPECT_EQ(m.text.toStdString(), std::string(r.text) + (web ? productWebAddress().toStdString() : ""));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedByTheDesktop,
    ::testing::Values(
        // name               item                      Spanish text
        RefusedRow{"Contents", &TForm1::Contenidos_hlp, true,  "No se ha encontrado el archivo de ayuda"},
        RefusedRow{"CurrentPage", &TForm1::Pagact_hlp,  true,  "No se ha encontrado el archivo de ayuda"},
        RefusedRow{"News",     &TForm1::M_novedades,    true,  "No se ha podido abrir el navegador. La página está en "},
        RefusedRow{"NewsInEnglish", &TForm1::M_novedades, false, "The web browser could not be started. The page is at "}),
    [](const auto& info) { return std::string(info.param.name); });

// The shipped pages beside the program: Spanish at start, English once the shipped English
// language file is applied, each at the section of the current tool.
TEST_F(HelpMenu, ShippedPagesFollowTheLoadedLanguageFile) {
    // Replaces the temporary program folder with the real tree, three levels above the fixtures,
    // before the window starts.
    programOptions.programFolder = QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../..")).toStdString() + "/";
    TForm1& f = startForm();
    ASSERT_EQ(isSpanishLoaded(), 1);
    f.selectTool(ToolPuntoInter, f.B_Punto_Inter);
    f.Pagact_hlp->trigger();
    QFile english(QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../languages/en.lng")));
    ASSERT_TRUE(english.open(QIODevice::ReadOnly));
    // Applied while the window is open: the same tool, not selected again, must now lead to the
    // English page at the same section, c2015.
    applyLanguageFileContents(english.readAll().toStdString());
    ASSERT_EQ(isSpanishLoaded(), 0);
    f.Pagact_hlp->trigger();
    f.Contenidos_hlp->trigger();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_TRUE(dialogs.messages.empty());
    // Both arrays run parallel to opened. The heading proves that the page's content, not just its
    // path, is in the expected language.
    const char* expected[] = {"/help/es/construct.html", "/help/en/construct.html", "/help/en/index.html"};
    const char* heading[] = {">Intersección</h2>", ">Intersection</h2>", "<h1>ZEMA help</h1>"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(opened[i].toLocalFile().endsWith(QLatin1String(expected[i]))) << opened[i].toString().toStdString();
        QFile page(opened[i].toLocalFile());
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(page.readAll()).contains(QString::fromUtf8(heading[i]))) << i;
    }
    EXPECT_EQ(opened[1].fragment(), QStringLiteral("c2015"));
    EXPECT_TRUE(opened[2].fragment().isEmpty());
}

TEST_F(HelpMenu, ShippedPagesHaveAnAnchorForEveryToolInBothLanguages) {
    const QString shipped = QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../help"));
    for (const char* language : {"es", "en"}) {
        // -1 stands for the contents page and 0 to 78 are tool numbers, so each language gets 80
        // lookups.
        for (int tool = -1; tool < 79; ++tool) {
            const std::int32_t id = tool < 0 ? HelpContentsTopic : helpContextOfTool(tool);
            const QUrl url = helpTopicUrl(shipped, QLatin1String(language) == QLatin1String("es"), id);
            ASSERT_FALSE(url.isEmpty()) << language << " " << id;
            QFile file(url.toLocalFile());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (id != HelpContentsTopic) {
                // For topic 2015 the text sought is id="c2015"; the closing quote keeps a shorter
                // number such as 201 from matching it. The contents page needs no anchor and only
                // has to open.
                EXPECT_TRUE(file.readAll().contains(QByteArray("id=\"c") + QByteArray::number(id) + '"'))
                    << language << " " << id;
            }
        }
    }
}

}  // namespace
