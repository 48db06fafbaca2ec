// What the program knows about itself: its version (a constant of the build, not a resource of
// the program file) and the folder part of a path.
#pragma once

#include <cstdint>
#include <string>

constexpr std::int32_t ProgramVersionMajor = 5;
constexpr std::int32_t ProgramVersionMinor = 0;
constexpr std::int32_t ProgramVersionRelease = 0;

// major: "5"; full: major "." minor "." release, "5.0.0".
void versionText(std::string& major, std::string& full);

// The folder of a path with its final separator ("/home/u/m.mac" gives "/home/u/"); "" for a bare
// file name.
void folderOfPath(const std::string& path, std::string& out);
