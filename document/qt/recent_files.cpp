// The recent-files list and the last folders in QSettings. QSettings has no unnamed default
// value under a key, so those values are plain keys ("Last Dir", "Last DirMac"). Store failures
// are ignored: a missing value gives an empty list or keeps the default folder.
#include "document/qt/recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

QString macroFolder;

namespace {

const QString RecentFilesGroup = QStringLiteral("Recent Files");
const QString LastDirKey = QStringLiteral("Last Dir");
const QString LastDirMacKey = QStringLiteral("Last DirMac");

QString fileKey(int index) { return QStringLiteral("File%1").arg(index); }

std::optional<QString> readString(const QString& key) {
    const auto settings = openProgramSettings();
    if (!settings->contains(key)) return std::nullopt;
    return settings->value(key).toString();
}

}  // namespace

std::unique_ptr<QSettings> openProgramSettings() {
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ZEMA"),
                                       QStringLiteral("ZEMA5"));
}

bool sameRecentPath(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty()) return canonicalA == canonicalB;
    // A file that is gone still matches its own spelling.
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

void addRecentPath(QStringList& newestFirst, const QString& path) {
    const QString entry = path;  // path may be one of the entries removed next
    newestFirst.removeIf([&entry](const QString& p) { return sameRecentPath(p, entry); });
    newestFirst.prepend(entry);
    while (newestFirst.size() > RecentFileLimit) newestFirst.removeLast();
}

QStringList readRecentFiles() {
    const auto settings = openProgramSettings();
    QStringList paths;
    settings->beginGroup(RecentFilesGroup);
    for (int i = 0; i < RecentFileLimit; ++i) {
        const QString path = settings->value(fileKey(i)).toString();
        if (!path.isEmpty()) paths.append(path);
    }
    settings->endGroup();
    return paths;
}

void writeRecentFiles(const QStringList& newestFirst) {
    if (newestFirst.isEmpty()) return;
    const auto settings = openProgramSettings();
    // Removed first, so a shorter list leaves no stale higher entries.
    settings->remove(RecentFilesGroup);
    settings->beginGroup(RecentFilesGroup);
    for (int i = 0; i < newestFirst.size() && i < RecentFileLimit; ++i) settings->setValue(fileKey(i), newestFirst[i]);
    settings->endGroup();
}

void deleteRecentFiles() { openProgramSettings()->remove(RecentFilesGroup); }

std::optional<QString> readLastDocumentFolder() { return readString(LastDirKey); }

std::optional<QString> readLastMacroFolder() { return readString(LastDirMacKey); }

void writeLastFolders(const QString& documentFolder, const QString& macroFolderPath) {
    const auto settings = openProgramSettings();
    settings->setValue(LastDirKey, documentFolder);
    settings->setValue(LastDirMacKey, macroFolderPath);
}
