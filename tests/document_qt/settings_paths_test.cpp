// The program, options and language folders as the platform gives them.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "document/language_file.h"
#include "document/qt/settings_paths.h"
#include "engine/options/program_options.h"

namespace {

// Checks how the program, options and language folders are derived and which fallback applies when
// a folder is missing. The QCoreApplication that applicationDirPath needs is built once, on first
// use; its argc and argv are static because Qt keeps referring to them. The fixture saves the
// global options and language path that the tests overwrite, and restores them afterwards.
QCoreApplication& application() {
    static int argc = 1;
    static char name[] = "test_document_qt";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

class SettingsPaths : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        // Saved before the assertion, because TearDown runs even when SetUp fails and would
        // otherwise write default values into the globals.
        saved_ = programOptions;
        savedLanguages_ = languagesFolderPath;
        ASSERT_TRUE(scratch_.isValid());
    }
    void TearDown() override {
        programOptions = saved_;
        languagesFolderPath = savedLanguages_;
    }
    std::string scratch(const char* sub = "") const { return QDir(scratch_.path()).filePath(sub).toStdString(); }

    QTemporaryDir scratch_;
    ProgramOptions saved_;
    std::string savedLanguages_;
};

}  // namespace

TEST_F(SettingsPaths, TheProgramFolderIsTheExecutablesWithASeparator) {
    findProgramFolder();
    EXPECT_EQ(programOptions.programFolder, QCoreApplication::applicationDirPath().toStdString() + "/");
}

TEST_F(SettingsPaths, TheOptionsFileLivesInTheUsersDataFolder) {
    const QString data = QString::fromStdString(scratch("data"));
    // The data folder does not exist yet, so the call has to create the whole chain of folders,
    // though not the options file itself.
    const std::string path = optionsFilePathFor(data, "/opt/zema/");
    EXPECT_EQ(path, scratch("data") + "/Orvalis/ZEMA 5/zema.ini");
    EXPECT_TRUE(QFileInfo(QString::fromStdString(scratch("data/Orvalis/ZEMA 5"))).isDir()) << "folders created";
}

TEST_F(SettingsPaths, WithoutADataFolderTheOptionsFileIsBesideTheProgram) {
    EXPECT_EQ(optionsFilePathFor(QString(), "/opt/zema/"), "/opt/zema/zema.ini");
    EXPECT_EQ(optionsFilePathFor(QString(), "/opt/zema"), "/opt/zema/zema.ini");
    // A data "folder" that is a file cannot hold the folders.
    QFile file(QString::fromStdString(scratch("plain-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // No folder can be created beneath a plain file, so the result falls back to the program
    // folder.
    EXPECT_EQ(optionsFilePathFor(file.fileName(), "/opt/zema/"), "/opt/zema/zema.ini");
}

TEST_F(SettingsPaths, BuildOptionsFilePathAsksThePlatform) {
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(scratch("xdg")));
    buildOptionsFilePath();
    // The environment belongs to the whole process, so the variable is removed before later tests
    // can see it.
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(programOptions.optionsFilePath, scratch("xdg") + "/Orvalis/ZEMA 5/zema.ini");
}

TEST_F(SettingsPaths, LanguageFilesAreFoundBesideOrInTheSharedDataFolder) {
    programOptions.programFolder = scratch("prefix/bin") + "/";
    // bin has to exist for the system to resolve bin/../share in the second step.
    QDir().mkpath(QString::fromStdString(scratch("prefix/bin")));
    findLanguagesFolder();
    EXPECT_EQ(languagesFolderPath, scratch("prefix/bin") + "/languages/") << "none exists: beside the program";

    QDir().mkpath(QString::fromStdString(scratch("prefix/share/zema/languages")));
    findLanguagesFolder();
    EXPECT_EQ(languagesFolderPath, scratch("prefix/bin") + "/../share/zema/languages/");

    QDir().mkpath(QString::fromStdString(scratch("prefix/bin/languages")));
    findLanguagesFolder();
    EXPECT_EQ(languagesFolderPath, scratch("prefix/bin") + "/languages/") << "beside the program comes first";
}
