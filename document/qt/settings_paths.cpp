// The platform's folders for the program, its options file and its language files.
#include "document/qt/settings_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "document/language_file.h"
#include "document/options_file.h"
#include "engine/options/program_options.h"

namespace {

// Works out where the options file and the language files are, starting from the program's folder.
// findProgramFolder has to run before buildOptionsFilePath and findLanguagesFolder, because both
// read programOptions.programFolder. Folder strings get a final slash so that a name can be
// appended directly; an empty string stays empty, since a lone slash would mean the root folder.
std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

}  // namespace

void findProgramFolder() {
    programOptions.programFolder = withSeparator(QCoreApplication::applicationDirPath().toStdString());
}

std::string optionsFilePathFor(const QString& dataLocation, const std::string& programFolder) {
    if (!dataLocation.isEmpty()) {
        const QString folder = QDir(dataLocation).filePath(QStringLiteral("Orvalis/ZEMA 5"));
        // mkpath also succeeds when the folder already exists. If it cannot be created, the path
        // falls back to the program's own folder.
        if (QDir().mkpath(folder))
            return QDir(folder).filePath(QString::fromLatin1(OptionsFileName)).toStdString();
    }
    return withSeparator(programFolder) + OptionsFileName;
}

void buildOptionsFilePath() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    programOptions.optionsFilePath = optionsFilePathFor(location, programOptions.programFolder);
}

std::vector<std::string> languagesFolderCandidates(const std::string& programFolder) {
    const std::string base = withSeparator(programFolder);
    return {
        base + LanguagesFolderName + "/",
        base + "../share/zema/" + LanguagesFolderName + "/",
    };
}

void findLanguagesFolder() {
    const std::vector<std::string> candidates = languagesFolderCandidates(programOptions.programFolder);
    // Set before the search, so that the path still names the folder beside the program when no
    // candidate exists.
    languagesFolderPath = candidates.front();
    for (const std::string& c : candidates) {
        if (QFileInfo(QString::fromStdString(c)).isDir()) {
            languagesFolderPath = c;
            return;
        }
    }
}
