// Windows-1252, the 8-bit code page of document, macro and options files, converted to and from the
// program's UTF-8 at the file boundary with a table of our own (no iconv: its tables and its
// handling of the five unassigned bytes differ between systems).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every byte becomes one character. The five bytes the code page leaves unassigned (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) become the control characters of the same number, as Windows converts them,
// so any byte string reads and writes back unchanged.
std::string cp1252ToUtf8(std::string_view bytes);

// Every character becomes one byte; a character the code page lacks, and each byte of malformed
// UTF-8, becomes "?".
std::string utf8ToCp1252(std::string_view text);

// The code-page byte of one code point, or -1 when the code page lacks it.
std::int32_t cp1252ByteOf(char32_t codePoint);
