// Help as HTML pages shipped in the program's help folder (es/ and en/), one page per group of
// context ids with an anchor per id, opened in the user's browser; and the product's web page.
#pragma once

#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The topic that opens the contents page.
constexpr std::int32_t HelpContentsTopic = -1;

// The context id of a tool's help page; 1001 for tool 0 and every code outside 1..78.
std::int32_t helpContextOfTool(std::int32_t tool);

// The page a topic lives on, relative to a language folder: "index.html" for the contents and
// for ids without a page of their own.
QString helpPageName(std::int32_t topic);
// Every context id with a page of its own, in the order of the topic table.
std::vector<std::int32_t> helpContextIds();

// Where the help folder may be: "help" beside the program, then the installed data folder. Only
// the program's own folders: a page planted beside a document is never shown.
std::vector<QString> helpFolderCandidates(const std::string& programFolder);
// The first candidate that is a folder; empty when there is none.
QString findHelpFolder(const std::string& programFolder);

// The page of topic in the language's folder, with the id's anchor; an empty URL when the page
// file is missing.
QUrl helpTopicUrl(const QString& helpFolder, bool spanish, std::int32_t topic);

// Hands a URL to the desktop (the browser). Tests install their own opener; an empty one goes
// back to QDesktopServices. Returns the opener it replaces.
using UrlOpener = std::function<bool(const QUrl&)>;
UrlOpener setUrlOpener(UrlOpener opener);
bool openUrlExternally(const QUrl& url);

// The product's web address, kept scrambled among the built-in texts.
QString productWebAddress();

// What the user reads when the desktop would not open the web address (no browser, no launcher):
// the address itself is in it, to be typed elsewhere. The language follows the help pages'.
QString webPageNotOpenedText(bool spanish, const QString& address);
