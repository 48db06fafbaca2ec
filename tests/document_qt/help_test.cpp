// Help pages by context id: the tool table, the page and anchor of a topic, the language folder,
// and the installed folder as the only place looked in.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "document/qt/help.h"

namespace {

// Pins how a tool code becomes a page: helpContextOfTool gives a context id, helpPageName its
// group page, and helpTopicUrl joins folder, language, page and anchor into a local URL. The
// folder tests build a small help tree in a temporary program folder, so they do not depend on the
// shipped pages. The last test replaces the URL opener to see what would be opened.
TEST(HelpContext, ToolTableMatchesEveryRow) {
    // Tools run from 0 to 78. The values just outside, -1 and 79, get the same id as tool 0
    // instead of failing.
    const std::pair<int, int> rows[] = {
        {0, 1001},  {-1, 1001}, {79, 1001}, {1, 2001},  {2, 2004},  {3, 2005},  {4, 2017},  {5, 2006},
        {6, 2007},  {7, 2010},  {8, 2011},  {9, 2002},  {10, 2003}, {11, 2018}, {12, 2019}, {13, 2020},
        {14, 2008}, {15, 2014}, {16, 2012}, {17, 2013}, {18, 2015}, {19, 2016}, {20, 4001}, {28, 4009},
        {29, 4011}, {30, 4010}, {31, 3009}, {32, 3010}, {33, 3016}, {34, 3001}, {35, 3003}, {36, 3002},
        {37, 3011}, {38, 3017}, {39, 3004}, {40, 3005}, {41, 3012}, {42, 3006}, {43, 3013}, {44, 3014},
        {45, 3015}, {50, 3007}, {46, 6002}, {47, 6003}, {48, 6004}, {49, 6005}, {54, 6001}, {56, 6007},
        {57, 6008}, {58, 6006}, {51, 5001}, {52, 5002}, {53, 5002}, {55, 2009}, {59, 5100}, {61, 1004},
        {62, 1003}, {63, 1006}, {66, 1005}, {67, 1005}, {60, 1002}, {64, 1002}, {65, 1002}, {68, 1002},
        {78, 1002},
    };
    for (const auto& [tool, id] : rows) EXPECT_EQ(helpContextOfTool(tool), id) << "tool " << tool;
    // Fills the gap between tools 20 and 28 in the rows: 21 gives 4002 and 27 gives 4008.
    for (int tool = 21; tool <= 27; ++tool) EXPECT_EQ(helpContextOfTool(tool), 4001 + tool - 20);
}

TEST(HelpContext, EveryToolIdHasAGroupPage) {
    for (int tool = 0; tool < 79; ++tool)
        EXPECT_NE(helpPageName(helpContextOfTool(tool)), QStringLiteral("index.html")) << tool;
    EXPECT_EQ(helpPageName(HelpContentsTopic), QStringLiteral("index.html"));
    EXPECT_EQ(helpPageName(2015), QStringLiteral("construct.html"));
    EXPECT_EQ(helpPageName(5100), QStringLiteral("macros.html"));
    // An id that belongs to no group falls back to the contents page.
    EXPECT_EQ(helpPageName(9999), QStringLiteral("index.html"));
}

class HelpFolder : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(program_.isValid()); }
    // Creates an empty page, which is enough because only its existence decides whether a topic
    // has a URL. The return type is void because the fatal assertions need it, and a failed one
    // leaves only this helper, not the calling test.
    void page(const QString& language, const QString& name) {
        ASSERT_TRUE(QDir(program_.path()).mkpath(QStringLiteral("help/") + language));
        QFile f(program_.filePath(QStringLiteral("help/") + language + QLatin1Char('/') + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    std::string programFolder() const { return program_.path().toStdString() + "/"; }
    // Each test gets a new fixture and so an empty folder of its own, deleted with the fixture.
    QTemporaryDir program_;
};

TEST_F(HelpFolder, MissingFolderGivesNoPage) {
    EXPECT_TRUE(findHelpFolder(programFolder()).isEmpty());
    // An empty folder passes through as an empty URL, so callers can chain the two calls without a
    // check in between.
    EXPECT_TRUE(helpTopicUrl(findHelpFolder(programFolder()), true, HelpContentsTopic).isEmpty());
    EXPECT_TRUE(findHelpFolder("").isEmpty());
}

TEST_F(HelpFolder, TopicOpensItsGroupPageAtItsAnchorInTheLanguage) {
    page(QStringLiteral("es"), QStringLiteral("construct.html"));
    page(QStringLiteral("en"), QStringLiteral("index.html"));
    const QString folder = findHelpFolder(programFolder());
    ASSERT_EQ(folder, QDir::cleanPath(program_.filePath(QStringLiteral("help"))));
    const QUrl es = helpTopicUrl(folder, true, 2015);
    ASSERT_TRUE(es.isLocalFile());
    EXPECT_TRUE(es.toLocalFile().endsWith(QStringLiteral("/help/es/construct.html")));
    EXPECT_EQ(es.fragment(), QStringLiteral("c2015"));
    const QUrl en = helpTopicUrl(folder, false, HelpContentsTopic);
    EXPECT_TRUE(en.toLocalFile().endsWith(QStringLiteral("/help/en/index.html")));
    EXPECT_TRUE(en.fragment().isEmpty());
    // A page the language lacks is missing, not taken from the other language.
    EXPECT_TRUE(helpTopicUrl(folder, false, 2015).isEmpty());
}

TEST_F(HelpFolder, CurrentFolderIsNeverSearched) {
    // A complete decoy: the current folder has help/es while the program folder has none, so a hit
    // could come only from searching the current folder.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir(elsewhere.path()).mkpath(QStringLiteral("help/es")));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_TRUE(findHelpFolder(programFolder()).isEmpty());
    // The current folder belongs to the whole process, so it is restored for later tests and
    // before the temporary folder is deleted.
    QDir::setCurrent(saved);
}

TEST(HelpWebLink, AddressIsAnHttpsUrlAndGoesThroughTheOpener) {
    const QString address = productWebAddress();
    EXPECT_EQ(address, QStringLiteral("https://zema.example.org/"));
    QUrl seen;
    // Stands in for the system browser, so nothing opens during the test. The lambda holds seen by
    // reference, so the previous opener must be put back before seen goes out of scope.
    UrlOpener previous = setUrlOpener([&seen](const QUrl& u) {
        seen = u;
        return true;
    });
    EXPECT_TRUE(openUrlExternally(QUrl(address)));
    setUrlOpener(std::move(previous));
    EXPECT_EQ(seen, QUrl(address));
}

}  // namespace
