// Help pages and the web link. The tool-to-context table follows the tool codes row by row; the
// topic table gives each context id its page, the id itself its anchor ("c2015").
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

// Context id -> page. Every id a tool, a window or a key asks for has its row; the anchor on the
// page is "c" + the id. An id without a row opens the contents.
struct HelpTopicRow {
    std::int32_t context;
    const char* page;
};
constexpr HelpTopicRow HelpTopicTable[] = {
    // id    page               what
    {1001, "edit.html"},       // moving, selecting, editing
    {1002, "edit.html"},       // hide/show, colours, point, line and angle styles
    {1003, "edit.html"},       // deleting
    {1004, "edit.html"},       // element editor
    {1005, "edit.html"},       // parametric colours
    {1006, "edit.html"},       // fonts
    {2001, "construct.html"},  // point
    {2002, "construct.html"},  // segment
    {2003, "construct.html"},  // polygon
    {2004, "construct.html"},  // line
    {2005, "construct.html"},  // ray
    {2006, "construct.html"},  // circle
    {2007, "construct.html"},  // circle by a radius of two points
    {2008, "construct.html"},  // arc through three points
    {2009, "construct.html"},  // angle
    {2010, "construct.html"},  // parallel
    {2011, "construct.html"},  // perpendicular
    {2012, "construct.html"},  // angle bisector
    {2013, "construct.html"},  // perpendicular bisector
    {2014, "construct.html"},  // midpoint
    {2015, "construct.html"},  // intersection
    {2016, "construct.html"},  // locus
    {2017, "construct.html"},  // conic through five points
    {2018, "construct.html"},  // regular polygon
    {2019, "construct.html"},  // vector
    {2020, "construct.html"},  // vector sum
    {3001, "measure.html"},    // length, distance
    {3002, "measure.html"},    // area
    {3003, "measure.html"},    // angle measure
    {3004, "measure.html"},    // axes
    {3005, "measure.html"},    // equations and coordinates
    {3006, "measure.html"},    // calculator
    {3007, "measure.html"},    // table of values
    {3009, "measure.html"},    // point moved by a number
    {3010, "measure.html"},    // point by coordinates
    {3011, "measure.html"},    // slope
    {3012, "measure.html"},    // grid
    {3013, "measure.html"},    // parameter
    {3014, "measure.html"},    // function
    {3015, "measure.html"},    // graph of a function
    {3016, "measure.html"},    // plotted points
    {3017, "measure.html"},    // ratio
    {4001, "transform.html"},  // central symmetry
    {4002, "transform.html"},  // reflection
    {4003, "transform.html"},  // translation
    {4004, "transform.html"},  // rotation
    {4005, "transform.html"},  // dilation
    {4006, "transform.html"},  // inversion
    {4007, "transform.html"},  // check parallel
    {4008, "transform.html"},  // check perpendicular
    {4009, "transform.html"},  // check incidence
    {4010, "transform.html"},  // check collinear
    {4011, "transform.html"},  // check equidistant
    {5001, "macros.html"},     // applying a macro
    {5002, "macros.html"},     // defining a macro
    {5003, "macros.html"},     // macro manager
    {5100, "macros.html"},     // iteration
    {6001, "tools.html"},      // texts
    {6002, "tools.html"},      // binding a point
    {6003, "tools.html"},      // traces
    {6004, "tools.html"},      // animation
    {6005, "tools.html"},      // zoom
    {6006, "tools.html"},      // pictures
    {6007, "tools.html"},      // hide/show buttons
    {6008, "tools.html"},      // movement buttons
};

constexpr const HelpTopicRow* findTopic(std::int32_t context) {
    for (const HelpTopicRow& row : HelpTopicTable)
        if (row.context == context) return &row;
    return nullptr;
}

// Every tool's context has its row, so "Página actual" never falls back to the contents.
constexpr bool everyToolHasATopic() {
    for (std::int32_t id : ToolContextTable)
        if (findTopic(id) == nullptr) return false;
    return true;
}
static_assert(everyToolHasATopic());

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
    const HelpTopicRow* row = findTopic(topic);
    return QString::fromLatin1(row != nullptr ? row->page : "index.html");
}

std::vector<std::int32_t> helpContextIds() {
    std::vector<std::int32_t> ids;
    for (const HelpTopicRow& row : HelpTopicTable) ids.push_back(row.context);
    return ids;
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
    if (findTopic(topic) != nullptr) url.setFragment(QStringLiteral("c%1").arg(topic));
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
