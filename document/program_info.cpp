// The program's version texts and the folder part of a path.
#include "document/program_info.h"

void versionText(std::string& major, std::string& full) {
    major = std::to_string(ProgramVersionMajor);
    full = major + "." + std::to_string(ProgramVersionMinor) + "." + std::to_string(ProgramVersionRelease);
}

void folderOfPath(const std::string& path, std::string& out) {
    const auto slash = path.find_last_of('/');
    out = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
