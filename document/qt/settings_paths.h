// Where the program's files are: the program folder, the per-user options file and the language
// files. The platform answers here (Qt); everything that reads or writes the files is std-only.
#pragma once

#include <string>
#include <vector>

#include <QString>

// `programOptions.programFolder`: the folder of the program file, with a final separator.
void findProgramFolder();

// `programOptions.optionsFilePath`: the per-user data folder + "Orvalis/ZEMA 5/zema.ini", the two
// folders created when missing; the program folder + "zema.ini" when there is no such folder or
// it cannot be created.
void buildOptionsFilePath();

// The rule of `buildOptionsFilePath` for a given data location ("" = none) and program folder.
std::string optionsFilePathFor(const QString& dataLocation, const std::string& programFolder);

// `languagesFolderPath`: the first of `languagesFolderCandidates` that is a folder, else the
// first candidate.
void findLanguagesFolder();

// Where the language files may be, each with a final separator: "languages" beside the program,
// then the shared data folder of an installed program ("../share/zema/languages").
std::vector<std::string> languagesFolderCandidates(const std::string& programFolder);
