// The help pages shipped in the source tree: every context id and every tool lands on a page of
// both languages that has its anchor and says something, and every page is a whole UTF-8 HTML
// document whose tags close and whose internal links all lead somewhere.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <set>

#include "document/qt/help.h"
#include "engine/options/tool_codes.h"

namespace {

// Checks the real help pages as plain text against the functions that open them. Each HelpPages
// test runs once per language folder: it asks helpTopicUrl for a page, reads it with readPage,
// cuts out one topic with sectionOf and measures what withoutTags leaves. Anchors tie the two
// sides together, "c" plus a context id for a section and "t" plus a tool code for a paragraph
// inside it. The other checks read whole pages for tag nesting, links and equal anchors in both
// languages.
const QString& shippedHelp() {
    static const QString folder = QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../help"));
    return folder;
}

// A file that cannot be opened gives an empty string, which callers take as a missing page.
// Invalid bytes are replaced silently here, so the UTF-8 check decodes the raw bytes itself.
QString readPage(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The text of the section that starts at the element with id="c<context>", up to the next <h2.
QString sectionOf(const QString& page, std::int32_t context) {
    // The closing quote belongs to the search, so a shorter id cannot match the start of a longer
    // one.
    const qsizetype start = page.indexOf(QStringLiteral("id=\"c%1\"").arg(context));
    if (start < 0) return {};
    // The search starts at the id attribute, already past the "<h2" of the section's own heading,
    // so it finds the next heading. Without one, the section runs to the end of the page.
    const qsizetype end = page.indexOf(QStringLiteral("<h2"), start);
    return page.mid(start, end < 0 ? -1 : end - start);
}

// Collapses white space after removing the tags, so indentation and line breaks in the source do
// not count towards the minimum lengths.
QString withoutTags(QString text) { return text.remove(QRegularExpression(QStringLiteral("<[^>]*>"))).simplified(); }

class HelpPages : public ::testing::TestWithParam<const char*> {
protected:
    bool spanish() const { return QLatin1String(GetParam()) == QLatin1String("es"); }
    QString language() const { return QString::fromLatin1(GetParam()); }
    QString folder() const { return shippedHelp() + QLatin1Char('/') + language(); }
};

TEST_P(HelpPages, EveryContextIdOpensItsOwnSectionWithText) {
    const std::vector<std::int32_t> ids = helpContextIds();
    ASSERT_FALSE(ids.empty());
    // The ids asked for outside the tool table: the macro manager and the iteration window (F1).
    for (std::int32_t asked : {5003, 5100}) EXPECT_NE(std::find(ids.begin(), ids.end(), asked), ids.end()) << asked;
    for (std::int32_t id : ids) {
        const QUrl url = helpTopicUrl(shippedHelp(), spanish(), id);
        // A topic whose page does not exist gives an empty URL, which is not a local file, so this
        // fails before anything is read.
        ASSERT_TRUE(url.isLocalFile()) << GetParam() << " " << id;
        EXPECT_EQ(url.fragment(), QStringLiteral("c%1").arg(id));
        // index.html is also the answer for ids without a group, so getting it here would mean the
        // id is unknown to the page table.
        EXPECT_NE(helpPageName(id), QStringLiteral("index.html")) << id;
        const QString section = sectionOf(readPage(url.toLocalFile()), id);
        ASSERT_FALSE(section.isEmpty()) << GetParam() << " " << id;
        // A heading and at least a sentence under it.
        EXPECT_GT(withoutTags(section).size(), 40) << GetParam() << " " << id;
    }
}

TEST_P(HelpPages, EveryToolIsDescribedInTheSectionOfItsContext) {
    for (std::int32_t tool = 0; tool < ToolCodeCount; ++tool) {
        const std::int32_t id = helpContextOfTool(tool);
        const QUrl url = helpTopicUrl(shippedHelp(), spanish(), id);
        ASSERT_TRUE(url.isLocalFile()) << GetParam() << " tool " << tool;
        const QString section = sectionOf(readPage(url.toLocalFile()), id);
        // Several tools can share one context id, so finding the section is not enough; each tool
        // needs an anchor of its own within it.
        const QString anchor = QStringLiteral("id=\"t%1\"").arg(tool);
        const qsizetype at = section.indexOf(anchor);
        ASSERT_GE(at, 0) << GetParam() << " tool " << tool << " not under c" << id;
        const qsizetype close = section.indexOf(QStringLiteral("</p>"), at);
        ASSERT_GT(close, at);
        // The slice starts inside the opening tag, at id="t5"> for tool 5. Taking what follows the
        // first '>' drops that remainder, so the attribute does not count as description.
        EXPECT_GT(withoutTags(section.mid(at, close - at).section(QLatin1Char('>'), 1)).size(), 20)
            << GetParam() << " tool " << tool;
    }
}

TEST_P(HelpPages, ContentsLinkEveryPage) {
    const QUrl url = helpTopicUrl(shippedHelp(), spanish(), HelpContentsTopic);
    ASSERT_TRUE(url.toLocalFile().endsWith(QStringLiteral("/index.html")));
    const QString index = readPage(url.toLocalFile());
    // The link must carry both page and anchor, as in construct.html#c2015; a link to the page
    // alone does not pass.
    for (std::int32_t id : helpContextIds())
        EXPECT_TRUE(index.contains(QStringLiteral("href=\"%1#c%2\"").arg(helpPageName(id)).arg(id))) << id;
}

// The checks a browser would not make for us: the same pages and anchors in both languages, valid
// UTF-8 with its meta, the skeleton, every non-void tag closed in order, every link resolving.
TEST_P(HelpPages, EveryPageIsWellFormed) {
    const QDir dir(folder());
    const QStringList pages = dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    const QStringList other = QDir(shippedHelp() + (spanish() ? QStringLiteral("/en") : QStringLiteral("/es")))
                                  .entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    // Both lists are sorted by name, so they are equal only if each language has exactly the pages
    // of the other.
    EXPECT_EQ(pages, other);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.html")));
    // Elements without a closing tag, which the nesting check skips. A void element missing from
    // this set would stay on the stack and be reported as left open.
    const std::set<QString> voids = {QStringLiteral("meta"), QStringLiteral("br"), QStringLiteral("img"),
                                     QStringLiteral("hr"), QStringLiteral("link")};
    // A letter must follow '<' or '</', which keeps the doctype line out of the matches.
    const QRegularExpression tagPattern(QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*>"));
    const QRegularExpression hrefPattern(QStringLiteral("href=\"([^\"]*)\""));
    for (const QString& name : pages) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        QStringDecoder utf8(QStringDecoder::Utf8);
        // The conversion to QString is what runs the decoder, so hasError has an answer only after
        // this line.
        const QString page = utf8.decode(bytes);
        EXPECT_FALSE(utf8.hasError()) << name.toStdString() << " is not UTF-8";
        const std::string where = GetParam() + std::string("/") + name.toStdString();
        EXPECT_TRUE(page.startsWith(QStringLiteral("<!DOCTYPE html>"))) << where;
        EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"%1\">").arg(language()))) << where;
        EXPECT_TRUE(page.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << where;
        EXPECT_TRUE(page.contains(QStringLiteral("<title>"))) << where;

        // A stack of the tags not yet closed, next to a list of all opened ones that is used for
        // counting html and body.
        std::vector<QString> open;
        std::vector<QString> seen;
        QString body = page;
        // Markup inside comments would disturb the stack. The lazy match ends at the first "-->",
        // and the option lets a comment span several lines.
        body.remove(QRegularExpression(QStringLiteral("<!--.*?-->"), QRegularExpression::DotMatchesEverythingOption));
        for (auto it = tagPattern.globalMatch(body); it.hasNext();) {
            const auto m = it.next();
            const QString tag = m.captured(2).toLower();
            if (voids.count(tag) != 0) continue;
            if (m.captured(1).isEmpty()) {
                open.push_back(tag);
                seen.push_back(tag);
            } else {
                // Checked first because back() on an empty vector is undefined. The next check
                // catches crossed tags: in <p><b>x</p> the top is b when p closes. End tags that
                // HTML lets authors omit are required here.
                ASSERT_FALSE(open.empty()) << where << ": </" << tag.toStdString() << "> closes nothing";
                ASSERT_EQ(open.back(), tag) << where << ": </" << tag.toStdString() << "> closes <"
                                            << open.back().toStdString() << ">";
                open.pop_back();
            }
        }
        EXPECT_TRUE(open.empty()) << where << ": " << open.size() << " tags left open";
        EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("html")), 1) << where;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), QStringLiteral("body")), 1) << where;

        for (auto it = hrefPattern.globalMatch(page); it.hasNext();) {
            const QString href = it.next().captured(1);
            // "construct.html#c2015" splits into file and fragment. "#t5" has an empty file part
            // and is looked up in the page itself.
            const QString file = href.section(QLatin1Char('#'), 0, 0);
            const QString fragment = href.section(QLatin1Char('#'), 1);
            // A colon before the '#' means a scheme such as https or mailto, so pages may link
            // only to files in the help folders.
            ASSERT_FALSE(file.contains(QLatin1Char(':'))) << where << ": outside link " << href.toStdString();
            const QString target = file.isEmpty() ? page : readPage(dir.filePath(file));
            EXPECT_FALSE(target.isEmpty()) << where << ": " << href.toStdString();
            if (!fragment.isEmpty()) {
                EXPECT_TRUE(target.contains(QStringLiteral("id=\"%1\"").arg(fragment)))
                    << where << ": " << href.toStdString();
            }
        }
    }
}

// The two languages carry the same anchors, so a topic found in one is found in the other.
TEST(HelpPagesBothLanguages, HoldTheSameAnchors) {
    const QRegularExpression idPattern(QStringLiteral("id=\"([^\"]*)\""));
    for (const QString& name : QDir(shippedHelp() + QStringLiteral("/es")).entryList({QStringLiteral("*.html")})) {
        // The anchors are compared as ordered lists, so a different order or a repeated id fails
        // too. A page missing in English reads as empty and yields no anchors.
        std::vector<QString> ids[2];
        int k = 0;
        for (const char* language : {"/es/", "/en/"}) {
            const QString page = readPage(shippedHelp() + QLatin1String(language) + name);
            for (auto it = idPattern.globalMatch(page); it.hasNext();) ids[k].push_back(it.next().captured(1));
            ++k;
        }
        EXPECT_EQ(ids[0], ids[1]) << name.toStdString();
    }
}

// The language becomes the suffix of each test name, so a failure shows which folder it came from.
INSTANTIATE_TEST_SUITE_P(Languages, HelpPages, ::testing::Values("es", "en"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
