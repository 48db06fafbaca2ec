// Help pages and the web link. The tool-to-context table follows the tool codes row by row; a
// context id's thousands pick its page, the id itself its anchor ("c2015").
#include "document/qt/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include <array>

#include "document/text_scrambler.h"
#include "engine/options/tool_codes.h"

namespace {

constexpr std::int32_t GeneralContext = 1001;

// Tool code -> context id.
constexpr std::array<std::int32_t, ToolCodeCount> ToolContextTable = {
    // tools 0..9
    1001, 2001, 2004, 2005, 2017, 2006, 2007, 2010, 2011, 2002,
    // 10..19
    2003, 2018, 2019, 2020, 2008, 2014, 2012, 2013, 2015, 2016,
    // 20..29
    4001, 4002, 4003, 4004, 4005, 4006, 4007, 4008, 4009, 4011,
    // 30..39
    4010, 3009, 3010, 3016, 3001, 3003, 3002, 3011, 3017, 3004,
    // 40..49
    3005, 3012, 3006, 3013, 3014, 3015, 6002, 6003, 6004, 6005,
    // 50..59
    3007, 5001, 5002, 5002, 6001, 2009, 6007, 6008, 6006, 5100,
    // 60..69
    1002, 1004, 1003, 1006, 1002, 1002, 1005, 1005, 1002, 1002,
    // 70..78
    1002, 1002, 1002, 1002, 1002, 1002, 1002, 1002, 1002,
};

// Context-id group (id / 1000) -> page.
constexpr const char* GroupPages[] = {
    "index.html",      // 0: none
    "edit.html",       // 1xxx: moving, editing, attributes
    "construct.html",  // 2xxx: constructions
    "measure.html",    // 3xxx: measures, coordinates, calculations
    "transform.html",  // 4xxx: transformations and checks
    "macros.html",     // 5xxx: macros and iteration
    "tools.html",      // 6xxx: traces, animation, zoom, texts, buttons, pictures
};

// "https://zema.example.org/", scrambled.
constexpr char ScrambledWebAddress[] =
    "\x2C\x62\x70\x68\x2B\x60\x6A\x69\x6A\x5C\x76\x5E\x2B\x5C\x6B\x5E\x77\x2A\x2D\x33\x70\x6B\x72\x6D\x65";

UrlOpener& urlOpener() {
    static UrlOpener opener;
    return opener;
}

}  // namespace

std::int32_t helpContextOfTool(std::int32_t tool) {
    if (!isValidToolCode(tool)) return GeneralContext;
    return ToolContextTable[static_cast<std::size_t>(tool)];
}

QString helpPageName(std::int32_t topic) {
    const std::int32_t group = topic >= 1000 && topic < 7000 ? topic / 1000 : 0;
    return QString::fromLatin1(GroupPages[group]);
}

std::vector<QString> helpFolderCandidates(const std::string& programFolder) {
    const QDir base(QString::fromStdString(programFolder));
    return {QDir::cleanPath(base.filePath(QStringLiteral("help"))),
            QDir::cleanPath(base.filePath(QStringLiteral("../share/zema/help")))};
}

QString findHelpFolder(const std::string& programFolder) {
    if (programFolder.empty()) return {};
    for (const QString& candidate : helpFolderCandidates(programFolder))
        if (QFileInfo(candidate).isDir()) return candidate;
    return {};
}

QUrl helpTopicUrl(const QString& helpFolder, bool spanish, std::int32_t topic) {
    if (helpFolder.isEmpty()) return {};
    const QString language = spanish ? QStringLiteral("es") : QStringLiteral("en");
    const QString file = QDir(helpFolder).filePath(language + QLatin1Char('/') + helpPageName(topic));
    if (!QFileInfo(file).isFile()) return {};
    QUrl url = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
    if (topic != HelpContentsTopic && helpPageName(topic) != QLatin1String("index.html"))
        url.setFragment(QStringLiteral("c%1").arg(topic));
    return url;
}

UrlOpener setUrlOpener(UrlOpener opener) {
    UrlOpener previous = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return previous;
}

bool openUrlExternally(const QUrl& url) {
    if (urlOpener()) return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

QString productWebAddress() {
    return QString::fromStdString(unscrambleText(std::string_view(ScrambledWebAddress, sizeof ScrambledWebAddress - 1)));
}

QString webPageNotOpenedText(bool spanish, const QString& address) {
    return (spanish ? QStringLiteral("No se ha podido abrir el navegador. La página está en ")
                    : QStringLiteral("The web browser could not be started. The page is at ")) +
           address;
}
