// The per-user settings kept between runs: the ten recent documents and the last folders of the
// document and macro dialogs, in QSettings (organisation "ZEMA", application "ZEMA5").
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

constexpr int RecentFileLimit = 10;

// The folder the macro file dialogs start in; set at start-up, kept at exit.
extern QString macroFolder;

// The program's settings in the user's scope, native format.
std::unique_ptr<QSettings> openProgramSettings();

// Two paths name one recent document when they resolve to one file. Linux names are
// case-sensitive, so letter case is never ignored.
bool sameRecentPath(const QString& a, const QString& b);

// path at the top of a newest-first list: an entry for the same file moves up instead of being
// repeated, and the oldest beyond RecentFileLimit is dropped.
void addRecentPath(QStringList& newestFirst, const QString& path);

// "Recent Files/File0..File9", newest first; values that are missing or empty are skipped.
QStringList readRecentFiles();
// Replaces the stored list; an empty list leaves the store untouched.
void writeRecentFiles(const QStringList& newestFirst);
void deleteRecentFiles();

// "Last Dir" and "Last DirMac"; nullopt when the value was never written.
std::optional<QString> readLastDocumentFolder();
std::optional<QString> readLastMacroFolder();
void writeLastFolders(const QString& documentFolder, const QString& macroFolderPath);
