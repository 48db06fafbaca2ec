// The recent-files submenu, the last folders and the Macros menu of the main window, against a
// settings store under a temporary folder. The store is redirected for the whole test program,
// since start-up and shut-down read and write it too: the user's own settings are never touched.
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QToolButton>

#include <memory>

#include "document/qt/recent_files.h"
#include "document_fixture.h"
#include "engine/texts/text_tables.h"
#include "mainwin/startup.h"

namespace {

// Drives a real form's menus and compares their actions with the settings store, which is read
// back through separate functions. The global environment redirects QSettings before the tests
// run, and the RecentFilesMenu fixture empties that store and the global macroFolder around each
// test, so no list leaks from one test into the next. MacrosMenu inherits this clean state and
// adds macros straight to the documents. A test usually seeds the store or the documents first,
// then calls or triggers the form, and last reads the menu or the store.
class SettingsSandbox final : public ::testing::Environment {
public:
    void SetUp() override {
        folder_ = std::make_unique<QTemporaryDir>();
        // A fatal failure here makes GoogleTest skip the tests altogether, so none of them runs
        // with the default settings path.
        ASSERT_TRUE(folder_->isValid());
        // setPath affects only QSettings objects created afterwards, so it has to run before a
        // form or a test opens the store. Both formats are redirected, so it does not matter which
        // of them the program uses.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder_->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder_->path());
    }
    // Destroying the QTemporaryDir deletes the folder with the settings files in it, after the
    // last test has finished.
    void TearDown() override { folder_.reset(); }

private:
    // Created in SetUp and not with the object, because the object itself is built during static
    // initialisation, before main.
    std::unique_ptr<QTemporaryDir> folder_;
};

// Registered during static initialisation, so the test program needs no main of its own for it.
// GoogleTest takes ownership of the environment and deletes it; the variable exists only to make
// the call happen.
[[maybe_unused]] ::testing::Environment* const sandbox = ::testing::AddGlobalTestEnvironment(new SettingsSandbox);

class RecentFilesMenu : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        openProgramSettings()->clear();
        // macroFolder is a global, so clearing the store does not reset it.
        macroFolder.clear();
    }
    void TearDown() override {
        DocumentsTest::TearDown();
        // The store is cleared after the base tear-down, so that whatever that step may write is
        // erased as well.
        openProgramSettings()->clear();
        macroFolder.clear();
    }

    // Takes the paths from the actions' data, because a caption also carries a number and doubled
    // ampersands. The header is not filtered out: with an empty list it would appear here as one
    // entry.
    static QStringList shownPaths(const TForm1& f) {
        QStringList paths;
        for (QAction* a : f.M_abrir_recientes->actions()) paths.append(a->data().toString());
        return paths;
    }
    static QStringList shownCaptions(const TForm1& f) {
        QStringList captions;
        for (QAction* a : f.M_abrir_recientes->actions()) captions.append(a->text());
        return captions;
    }
    // Writes a real file, for tests that open it. Tests that only call addRecentFile pass paths
    // that do not exist.
    QString construction(const QString& name) {
        const QString path = pathIn(name);
        writeConstruction(path, 2);
        return path;
    }
};

TEST_F(RecentFilesMenu, TheStoreIsTheSandbox) {
    // Looks at the file the program really opens, so a redirection that failed shows up here.
    EXPECT_FALSE(openProgramSettings()->fileName().startsWith(QDir::homePath() + QStringLiteral("/.config")));
}

TEST_F(RecentFilesMenu, EleventhFileDropsTheFirstAndCaptionsAreNumberedNewestFirst) {
    TForm1& f = startForm();
    // Eleven files, f0 to f10, go into a list that holds ten.
    for (int i = 0; i < 11; ++i) f.addRecentFile(pathIn(QStringLiteral("f%1.zem").arg(i)));
    const QStringList captions = shownCaptions(f);
    ASSERT_EQ(captions.size(), 10);
    // Position 0 shows f10 and position 9 shows f1. The number is filled in before the path is
    // joined on, so a percent sign in the path cannot be taken for a placeholder.
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(captions[k], QStringLiteral("&%1 ").arg(k) + pathIn(QStringLiteral("f%1.zem").arg(10 - k)));
    EXPECT_FALSE(shownPaths(f).contains(pathIn(QStringLiteral("f0.zem"))));
    // The header stands in the menu only while the list is empty.
    EXPECT_FALSE(f.M_abrir_recientes->actions().contains(f.recentFilesHeader));
}

TEST_F(RecentFilesMenu, OpeningAFileAddsItAndReopeningFromTheMenuMovesItToTheTop) {
    TForm1& f = startForm();
    const QString a = construction(QStringLiteral("a.zem"));
    const QString b = construction(QStringLiteral("b.zem"));
    ASSERT_EQ(f.openDocumentFile(a), 1);
    ASSERT_EQ(f.openDocumentFile(b), 1);
    EXPECT_EQ(shownPaths(f), QStringList({b, a}));

    // The list is b, a at this point, so index 1 is the older file.
    QAction* itemOfA = f.M_abrir_recientes->actions().at(1);
    itemOfA->trigger();
    EXPECT_EQ(shownPaths(f), QStringList({a, b}));
    // Three documents are the one present at the start plus a and b; reading a again would have
    // made four.
    EXPECT_EQ(documentList.size(), 3u);  // the open document was switched to, not read again
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), a);
}

TEST_F(RecentFilesMenu, APathWithAnAmpersandIsShownVerbatimAndOpenedExactly) {
    TForm1& f = startForm();
    const QString path = construction(QStringLiteral("x & y.zem"));
    f.addRecentFile(path);
    QAction* item = f.M_abrir_recientes->actions().front();
    // In a Qt menu text a single ampersand marks the shortcut letter and a doubled one is shown as
    // itself. Only the path is doubled, giving "x && y.zem", while the one before the 0 stays a
    // shortcut. The replacement works on a copy, since path is compared again below.
    EXPECT_EQ(item->text(), QStringLiteral("&0 ") + QString(path).replace(QStringLiteral("&"), QStringLiteral("&&")));
    item->trigger();
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
}

TEST_F(RecentFilesMenu, ClearingShowsOnlyTheHeaderDeletesTheKeyAndWritesNothingAtExit) {
    TForm1& f = startForm();
    f.addRecentFile(pathIn(QStringLiteral("1.zem")));
    f.addRecentFile(pathIn(QStringLiteral("2.zem")));
    // Saved first, so that clearing has a stored group to delete.
    f.saveRecentFiles();
    ASSERT_EQ(readRecentFiles().size(), 2);

    f.M_borrar_recientes->trigger();
    ASSERT_EQ(f.M_abrir_recientes->actions().size(), 1);
    EXPECT_EQ(f.M_abrir_recientes->actions().front(), f.recentFilesHeader);
    EXPECT_FALSE(f.recentFilesHeader->isEnabled());
    // The group must be gone, not merely empty.
    EXPECT_FALSE(openProgramSettings()->childGroups().contains(QStringLiteral("Recent Files")));
    // The item objects outlive the clearing; only their texts are blanked.
    for (QAction* item : f.recentFileItems) EXPECT_TRUE(item->text().isEmpty());

    // Saving an empty list must not bring the group back.
    f.saveRecentFiles();
    EXPECT_FALSE(openProgramSettings()->childGroups().contains(QStringLiteral("Recent Files")));
    // The list starts again from the first file added.
    f.addRecentFile(pathIn(QStringLiteral("3.zem")));
    EXPECT_EQ(shownCaptions(f), QStringList({QStringLiteral("&0 ") + pathIn(QStringLiteral("3.zem"))}));
}

TEST_F(RecentFilesMenu, LoadKeepsTheStoredOrderAndSaveWritesTheMenuBack) {
    const QStringList stored = {pathIn("p0.zem"), pathIn("p1.zem"), pathIn("p2.zem")};
    writeRecentFiles(stored);
    TForm1& f = startForm();
    f.loadRecentFiles();
    // Adding the stored paths one by one as new files would show them reversed, p2 first, so
    // loading has to keep the order.
    EXPECT_EQ(shownPaths(f), stored);

    // p2 is already third in the list: it moves to the top without a second entry, giving p2, p0,
    // p1.
    f.addRecentFile(pathIn("p2.zem"));
    f.saveRecentFiles();
    EXPECT_EQ(readRecentFiles(), QStringList({pathIn("p2.zem"), pathIn("p0.zem"), pathIn("p1.zem")}));
}

TEST_F(RecentFilesMenu, WithoutStoredFoldersTheMacroFolderIsTheProgramFolder) {
    // Must be set before loadLastFolders, which falls back to it because the fixture has left the
    // store empty.
    programOptions.programFolder = "/opt/zema/";
    TForm1& f = startForm();
    const QString before = f.getCurrentFolder();
    f.loadLastFolders();
    EXPECT_EQ(macroFolder, QStringLiteral("/opt/zema/"));
    EXPECT_EQ(f.getCurrentFolder(), before);
}

TEST_F(RecentFilesMenu, LastFoldersPersistAcrossAReloadOfTheStore) {
    TForm1& f = startForm();
    // Only the document folder is created: it has to exist to be accepted on loading, whereas the
    // macro folder is taken without that check.
    ASSERT_TRUE(QDir().mkpath(pathIn(QStringLiteral("docs"))));
    f.currentFolder = pathIn(QStringLiteral("docs"));
    macroFolder = pathIn(QStringLiteral("macros"));
    f.saveLastFolders();

    // Both values are emptied, so what loadLastFolders gives back can only come from the store.
    f.currentFolder.clear();
    macroFolder.clear();
    // A second settings object on the same file checks the key name itself, independently of
    // loadLastFolders.
    QSettings reloaded(openProgramSettings()->fileName(), QSettings::NativeFormat);
    EXPECT_EQ(reloaded.value(QStringLiteral("Last Dir")).toString(), pathIn(QStringLiteral("docs")));
    f.loadLastFolders();
    EXPECT_EQ(f.getCurrentFolder(), pathIn(QStringLiteral("docs")));
    EXPECT_EQ(macroFolder, pathIn(QStringLiteral("macros")));  // a macro folder is kept as stored
}

TEST_F(RecentFilesMenu, AStoredDocumentFolderThatIsGoneIsNotUsed) {
    writeLastFolders(pathIn(QStringLiteral("gone")), QString());
    TForm1& f = startForm();
    // An existing folder is set first, so that keeping it can be told apart from ending up with
    // none.
    f.currentFolder = folder.path();
    f.loadLastFolders();
    EXPECT_EQ(f.getCurrentFolder(), folder.path());
}

// ---- Start-up and shut-down ---------------------------------------------------------------------

TEST_F(RecentFilesMenu, StartUpReadsTheStoreAndShutDownWritesItBack) {
    const QString program = pathIn(QStringLiteral("program"));
    const QString languages = QDir(program).filePath(QStringLiteral("languages"));
    ASSERT_TRUE(QDir().mkpath(languages));
    {
        // The inner block closes the file, which flushes the text to disk before FormCreate reads
        // the folder.
        QFile lng(QDir(languages).filePath(QStringLiteral("es.lng")));
        ASSERT_TRUE(lng.open(QIODevice::WriteOnly));
        lng.write("1012=Documento\n");
    }
    StartupEnvironment env;
    env.programFolder = program.toStdString();
    env.optionsFilePath = QDir(program).filePath(QStringLiteral("zema.ini")).toStdString();
    env.languagesFolder = languages.toStdString();
    // Answers the language question without a window. front() needs a non-empty list; es.lng is
    // the one language file in the folder.
    env.pickLanguage = [](const std::vector<std::string>& names) { return names.front(); };
    const QString opened = construction(QStringLiteral("cmd.zem"));
    writeRecentFiles({pathIn("old0.zem"), pathIn("old1.zem")});
    ASSERT_TRUE(QDir().mkpath(pathIn(QStringLiteral("last"))));
    writeLastFolders(pathIn(QStringLiteral("last")), pathIn(QStringLiteral("mac")));

    // The form is built by hand here, because the screen size and the command line have to be set
    // before FormCreate runs.
    form = std::make_unique<TForm1>();
    form->setScreenSize(QSize(1280, 1024));
    form->setCommandLine(opened);
    ASSERT_EQ(form->FormCreate(env), StartupStatus::Running);
    // The file from the command line lands above the stored ones, so the store is loaded before
    // that file is added.
    EXPECT_EQ(shownPaths(*form), QStringList({opened, pathIn("old0.zem"), pathIn("old1.zem")}));
    // Opening cmd.zem, which lies one level higher, does not move the current folder away from the
    // stored one.
    EXPECT_EQ(form->getCurrentFolder(), pathIn(QStringLiteral("last")));
    EXPECT_EQ(macroFolder, pathIn(QStringLiteral("mac")));

    // Both folders are changed from their stored values, so the checks after FormClose cannot pass
    // on the old ones.
    form->currentFolder = folder.path();
    macroFolder = pathIn(QStringLiteral("mac2"));
    form->FormClose();
    EXPECT_EQ(readRecentFiles(), QStringList({opened, pathIn("old0.zem"), pathIn("old1.zem")}));
    EXPECT_EQ(readLastDocumentFolder(), folder.path());
    EXPECT_EQ(readLastMacroFolder(), pathIn(QStringLiteral("mac2")));
}

// ---- The Macros menu -----------------------------------------------------------------------------

class MacrosMenu : public RecentFilesMenu {
protected:
    // Changes the documents only; the menu shows the new macros after the next buildMacrosMenu.
    static void addMacros(Documento_zema* doc, std::initializer_list<const char*> names) {
        for (const char* n : names) {
            doc->macros.emplace_back();
            doc->macros.back().name = n;
        }
    }
    static QList<QAction*> entries(const QMenu* menu) { return menu->actions(); }
};

TEST_F(MacrosMenu, WithoutMacrosOnlyTheManagerItemStays) {
    TForm1& f = startForm();
    // Built twice, to show that a rebuild neither adds leftovers nor removes the manager item.
    f.buildMacrosMenu();
    f.buildMacrosMenu();
    ASSERT_EQ(entries(f.M_MacCon).size(), 1);
    EXPECT_EQ(entries(f.M_MacCon).front(), f.M_macros);
}

TEST_F(MacrosMenu, TagsRunThroughTheCurrentDocumentThenTheOthersAndTheChosenMacroIsApplied) {
    TForm1& f = startForm();
    Documento_zema* first = currentDocument;
    Documento_zema* second = f.newDocument(1);
    ASSERT_NE(second, nullptr);
    Documento_zema* empty = f.newDocument(1);  // no macros: no submenu
    ASSERT_NE(empty, nullptr);
    addMacros(first, {"Centro", "Baricentro"});
    addMacros(second, {"Uno", "Dos", "Tres"});
    // A new document becomes the current one, so the first has to be made current again for its
    // macros to be listed first.
    f.switchToDocument(first, 0);

    f.buildMacrosMenu();
    f.buildMacrosMenu();  // rebuilding leaves one copy
    const QList<QAction*> top = entries(f.M_MacCon);
    // Eight entries: the manager item, a separator, a header, two macros, a separator, a header
    // and one submenu. The document without macros adds nothing.
    ASSERT_EQ(top.size(), 8);
    EXPECT_EQ(top[0], f.M_macros);
    EXPECT_TRUE(top[1]->isSeparator());
    EXPECT_EQ(top[2]->text(), QString::fromStdString(messageText(1118)));
    EXPECT_FALSE(top[2]->isEnabled());
    EXPECT_EQ(top[3]->text(), QStringLiteral("Centro"));
    EXPECT_EQ(top[3]->data().toInt(), 0);
    EXPECT_EQ(top[4]->text(), QStringLiteral("Baricentro"));
    EXPECT_EQ(top[4]->data().toInt(), 1);
    EXPECT_TRUE(top[5]->isSeparator());
    EXPECT_EQ(top[6]->text(), QString::fromStdString(messageText(1119)));
    EXPECT_FALSE(top[6]->isEnabled());
    QMenu* other = top[7]->menu();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->title(), f.documentTitle(second));
    const QList<QAction*> inner = entries(other);
    ASSERT_EQ(inner.size(), 3);
    // The tags continue from the current document's 0 and 1, so the second document's macros carry
    // 2, 3 and 4.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(inner[i]->data().toInt(), 2 + i);

    // Tag 3 minus the first document's two macros gives index 1 of the second. Five macros use the
    // tags 0 to 4, so 5 and -1 find nothing.
    EXPECT_EQ(f.findMacroByMenuIndex(3), &second->macros[1]);
    EXPECT_EQ(f.findMacroByMenuIndex(1), &first->macros[1]);
    EXPECT_EQ(f.findMacroByMenuIndex(5), nullptr);
    EXPECT_EQ(f.findMacroByMenuIndex(-1), nullptr);

    inner[1]->trigger();
    EXPECT_EQ(f.currentMacro, &second->macros[1]);
    EXPECT_EQ(f.type, ToolMacroAplicar);
    EXPECT_TRUE(f.B_MacCon->isChecked());
}

TEST_F(MacrosMenu, OnlyOtherDocumentsWithMacrosGiveTheOtherHeaderFirst) {
    TForm1& f = startForm();
    Documento_zema* first = currentDocument;
    Documento_zema* second = f.newDocument(1);
    addMacros(first, {"A"});
    // The current document has no macros, so the menu goes straight to the header for the others.
    ASSERT_EQ(currentDocument, second);
    f.buildMacrosMenu();
    const QList<QAction*> top = entries(f.M_MacCon);
    ASSERT_EQ(top.size(), 4);
    EXPECT_EQ(top[2]->text(), QString::fromStdString(messageText(1119)));
    ASSERT_NE(top[3]->menu(), nullptr);
    // The current document uses up no tags, so the first macro of the other one starts at 0.
    EXPECT_EQ(top[3]->menu()->actions().front()->data().toInt(), 0);
    EXPECT_EQ(f.findMacroByMenuIndex(0), &first->macros[0]);
}

}  // namespace
