// Character counts and cuts of UTF-8 texts.
#include "engine/model/utf8_text.h"

namespace {

// For "é", 0xC3 masks to 0xC0 and starts a character, while 0xA9 masks to 0x80 and continues it.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (i == 0 || !isContinuationByte(s[i])) ++n;
    return n;
}

std::string_view utf8Prefix(std::string_view s, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (i == 0 || !isContinuationByte(s[i])) {
            // Checked before counting, so the cut waits for the next character's first byte and
            // keeps the last one whole; with maxChars 0 it is empty.
            if (chars == maxChars) return s.substr(0, i);
            ++chars;
        }
    }
    return s;
}
