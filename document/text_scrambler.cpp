// The built-in texts' scrambler: byte arithmetic modulo 256, so UTF-8 texts round-trip byte by byte.
#include "document/text_scrambler.h"

#include <algorithm>

namespace {

// Converts texts to and from their scrambled bytes, in a keyed and a plain variant, after cutting
// the input to the length limit. Both keyed directions step through the key in plain-text order:
// scrambling reverses last and unscrambling reverses first, so a character meets the same key byte
// both ways.
std::string limited(std::string_view text) {
    return std::string(text.substr(0, std::min(text.size(), ScrambledTextLimit)));
}

// Widened through an unsigned byte because `char` may be signed; 0xFE plus 3 wraps to 0x01.
char plus(char c, std::uint8_t amount) {
    return static_cast<char>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) + amount));
}

char minus(char c, std::uint8_t amount) {
    return static_cast<char>(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) - amount));
}

}  // namespace

std::string unscrambleText(std::string_view scrambled) {
    std::string s = limited(scrambled);
    std::reverse(s.begin(), s.end());
    std::size_t k = 0;
    for (char& c : s) {
        if (static_cast<std::uint8_t>(c) == ScramblerBlank) {
            c = ' ';
            continue;  // a blank takes no key byte
        }
        c = plus(c, ScramblerKey[k]);
        k = (k + 1) % ScramblerKey.size();
    }
    return s;
}

std::string scrambleText(std::string_view plain) {
    std::string s = limited(plain);
    std::size_t k = 0;
    for (char& c : s) {
        if (c == ' ') {
            c = static_cast<char>(ScramblerBlank);
            continue;
        }
        // "a b" becomes 0x5E, 0x01, 0x5B here ('a' minus 3, the blank, 'b' minus 7) and is stored
        // reversed.
        c = minus(c, ScramblerKey[k]);
        k = (k + 1) % ScramblerKey.size();
    }
    std::reverse(s.begin(), s.end());
    return s;
}

std::string unscrambleTextSimple(std::string_view scrambled) {
    std::string s = limited(scrambled);
    for (char& c : s) c = plus(c, ScramblerShift);
    std::reverse(s.begin(), s.end());
    return s;
}

std::string scrambleTextSimple(std::string_view plain) {
    std::string s = limited(plain);
    for (char& c : s) c = minus(c, ScramblerShift);
    std::reverse(s.begin(), s.end());
    return s;
}
