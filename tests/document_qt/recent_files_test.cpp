// The recent-files list and the last folders in the settings store. Every test has its own store
// under a temporary folder: the user's own settings are never read or written.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "document/qt/recent_files.h"

namespace {

// Tests a most-recent-first list of paths and its storage through QSettings. The list functions
// work on a plain QStringList in memory, while the read, write and delete functions reach the
// settings store themselves, so several tests write through one side and check the raw keys on the
// other. The store has to be redirected before a test first opens it. The second temporary folder
// supplies real files where a test depends on them existing.
class RecentFilesStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store_.isValid());
        ASSERT_TRUE(files_.isValid());
        // setPath affects only QSettings objects created afterwards, so the redirection has to
        // come before the first openProgramSettings call.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, store_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, store_.path());
    }

    QString file(const QString& name) const { return files_.filePath(name); }
    QString touch(const QString& name) const {
        QFile f(file(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return file(name);
    }

    QTemporaryDir store_;
    QTemporaryDir files_;
};

TEST_F(RecentFilesStore, TheStoreIsTheTemporaryOne) {
    openProgramSettings()->setValue(QStringLiteral("probe"), 1);
    EXPECT_TRUE(openProgramSettings()->fileName().startsWith(store_.path()));
}

TEST_F(RecentFilesStore, EleventhFileDropsTheOldest) {
    QStringList list;
    // d0 to d10 are eleven additions. With the newest first, d10 ends up in front and d1 last,
    // which makes ten entries. The files are not created, so adding a path must not require it to
    // exist.
    for (int i = 0; i < 11; ++i) addRecentPath(list, file(QStringLiteral("d%1.zem").arg(i)));
    ASSERT_EQ(list.size(), RecentFileLimit);
    EXPECT_EQ(list.front(), file(QStringLiteral("d10.zem")));
    EXPECT_EQ(list.back(), file(QStringLiteral("d1.zem")));
    EXPECT_FALSE(list.contains(file(QStringLiteral("d0.zem"))));
}

TEST_F(RecentFilesStore, ReopeningMovesToTopWithoutDuplicate) {
    QStringList list;
    for (const char* n : {"a.zem", "b.zem", "c.zem"}) addRecentPath(list, touch(QString::fromLatin1(n)));
    addRecentPath(list, file(QStringLiteral("a.zem")));
    EXPECT_EQ(list, QStringList({file("a.zem"), file("c.zem"), file("b.zem")}));
    // Another spelling of the same file is the same entry.
    addRecentPath(list, files_.path() + QStringLiteral("/./b.zem"));
    EXPECT_EQ(list.size(), 3);
    // Which spelling the list keeps is left open, so canonical paths are compared.
    // canonicalFilePath is empty for a missing file, which is why touch created them first.
    EXPECT_EQ(QFileInfo(list.front()).canonicalFilePath(), QFileInfo(file("b.zem")).canonicalFilePath());
    // Re-adding the newest changes nothing.
    const QStringList before = list;
    addRecentPath(list, list.front());
    EXPECT_EQ(list, before);
}

// The two names are two separate files only on a case-sensitive file system.
TEST_F(RecentFilesStore, LetterCaseNamesAnotherFile) {
    QStringList list;
    addRecentPath(list, touch(QStringLiteral("Doc.zem")));
    addRecentPath(list, touch(QStringLiteral("doc.zem")));
    EXPECT_EQ(list.size(), 2);
}

TEST_F(RecentFilesStore, ListRoundTripsInOrderUnderFileKeys) {
    const QStringList paths = {file("x.zem"), file("y & z.zem"), file("ü.zem")};
    writeRecentFiles(paths);
    EXPECT_EQ(readRecentFiles(), paths);
    const auto s = openProgramSettings();
    EXPECT_EQ(s->value(QStringLiteral("Recent Files/File0")).toString(), paths[0]);
    EXPECT_EQ(s->value(QStringLiteral("Recent Files/File2")).toString(), paths[2]);
    EXPECT_FALSE(s->contains(QStringLiteral("Recent Files/File3")));
}

TEST_F(RecentFilesStore, ShorterListLeavesNoStaleEntriesAndEmptyListWritesNothing) {
    writeRecentFiles({file("1"), file("2"), file("3")});
    // File1 and File2 of the longer list must be gone after this write, or reading would return
    // them behind the new entry.
    writeRecentFiles({file("4")});
    EXPECT_EQ(readRecentFiles(), QStringList({file("4")}));
    // Writing an empty list keeps the stored one; clearing the store takes deleteRecentFiles.
    writeRecentFiles({});
    EXPECT_EQ(readRecentFiles(), QStringList({file("4")}));
}

TEST_F(RecentFilesStore, DeleteRemovesTheKey) {
    writeRecentFiles({file("1")});
    deleteRecentFiles();
    EXPECT_TRUE(readRecentFiles().isEmpty());
    EXPECT_FALSE(openProgramSettings()->childGroups().contains(QStringLiteral("Recent Files")));
}

TEST_F(RecentFilesStore, GapsInStoredValuesAreSkipped) {
    {
        const auto s = openProgramSettings();
        s->setValue(QStringLiteral("Recent Files/File0"), file("first"));
        s->setValue(QStringLiteral("Recent Files/File4"), file("later"));
        // The gap at File1 to File3 does not end the reading, and the result closes up over it.
        // Slot 12 lies beyond the ten entries a list can hold.
        s->setValue(QStringLiteral("Recent Files/File12"), file("ignored"));
    }
    EXPECT_EQ(readRecentFiles(), QStringList({file("first"), file("later")}));
}

TEST_F(RecentFilesStore, LastFoldersPersistAcrossAReload) {
    // A folder that was never stored reads as an empty optional, not as an empty string.
    EXPECT_FALSE(readLastDocumentFolder().has_value());
    EXPECT_FALSE(readLastMacroFolder().has_value());
    writeLastFolders(QStringLiteral("/srv/docs"), QStringLiteral("/srv/macros"));
    // A store opened afresh from its file, as the next run opens it.
    QSettings reloaded(openProgramSettings()->fileName(), QSettings::NativeFormat);
    EXPECT_EQ(reloaded.value(QStringLiteral("Last Dir")).toString(), QStringLiteral("/srv/docs"));
    EXPECT_EQ(reloaded.value(QStringLiteral("Last DirMac")).toString(), QStringLiteral("/srv/macros"));
    EXPECT_EQ(readLastDocumentFolder(), QStringLiteral("/srv/docs"));
    EXPECT_EQ(readLastMacroFolder(), QStringLiteral("/srv/macros"));
}

}  // namespace
