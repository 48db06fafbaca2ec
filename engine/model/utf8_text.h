// Character counts and cuts of UTF-8 texts. Text limits are in characters, so a cut never splits a
// multi-byte character and an accented word holds as many letters as an unaccented one.
#pragma once

#include <cstddef>
#include <string_view>

// Number of characters (code points) in s. A stray continuation byte counts with the character
// before it, so invalid input never makes the count larger than the byte count.
std::size_t utf8Length(std::string_view s);

// The longest prefix of s with at most maxChars characters.
std::string_view utf8Prefix(std::string_view s, std::size_t maxChars);
