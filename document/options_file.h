// The options file "zema.ini": the program options between runs in one binary record ("ZEMA",
// version 500, fixed field order, little-endian, Windows-1252 strings). A file is read into a copy
// of the options and checked before it is installed, so a damaged file changes nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/options/program_options.h"

struct Documento_zema;

constexpr const char* OptionsFileName = "zema.ini";
constexpr std::int32_t OptionsFileVersion = 500;
// "ZEMA" read as a little-endian int32.
constexpr std::int32_t OptionsFileMagic = 'Z' | 'E' << 8 | 'M' << 16 | 'A' << 24;
// A font name read from the file keeps at most this many characters.
constexpr std::size_t OptionsFontNameMaxChars = 31;
// Larger than any options file; a bigger file is refused unread.
constexpr std::size_t MaxOptionsFileBytes = 64 * 1024;

// The classes whose colour and style the file holds, in file order. Vectors (23) are not stored:
// they take the segment's colour and style when the file is read.
constexpr std::int32_t StoredClassCount = 11;
constexpr std::int32_t StoredClasses[StoredClassCount] = {
    ClassPunto, ClassRecta, ClassSemirecta, ClassSegmento, ClassCircunferencia, ClassArco,
    ClassPoligono, ClassAngulo, ClassLugarGeometrico, ClassEjes, ClassIteracion,
};

// The main window's normal (not maximised) bounds, in the file's order.
struct WindowBounds {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
};

// The bytes of the file for options o. The colours and units come from the new-document defaults
// when fromDefaults is set or document is null, else from document; the bars come from the visible
// flags, or, in viewer mode without fromDefaults, from the ones saved before viewer mode.
std::vector<std::uint8_t> encodeOptionsFile(const ProgramOptions& o, bool fromDefaults,
                                            const Documento_zema* document);

// Reads a file's bytes into o. All or nothing: false, with o untouched, for a wrong magic or
// version, a short file, a language name longer than 40 characters or a value out of its range.
// The caller recomputes the plane edges for the new plane size.
bool decodeOptionsFile(std::span<const std::uint8_t> bytes, ProgramOptions& o);

// 1 when the file at path exists and begins with "ZEMA" and version 500; else 0.
int isOptionsFileValid(const std::string& path);

// Writes `programOptions` to `programOptions.optionsFilePath`, through a temporary file renamed
// into place. window, when given, becomes the saved placement first. With fromDefaults clear the
// colours and units come from `currentDocument`. 1 written; 0 on any error, the old file kept.
int writeOptionsFile(int fromDefaults, const WindowBounds* window = nullptr);

// Reads `programOptions.optionsFilePath` into `programOptions`. 1 read; 0 rejected, and then
// nothing changed.
int readOptionsFile();
