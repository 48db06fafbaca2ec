// The letters of the Symbol font: A..Z and a..z stand for the Greek capitals and small letters in
// the order that font has them (C is chi, F phi, J theta symbol, V final sigma...).
#include "render/symbol_text.h"

namespace {

constexpr char32_t Capitals[26] = {
    U'\u0391', U'\u0392', U'\u03A7', U'\u0394', U'\u0395', U'\u03A6', U'\u0393', U'\u0397', U'\u0399',
    U'\u03D1', U'\u039A', U'\u039B', U'\u039C', U'\u039D', U'\u039F', U'\u03A0', U'\u0398', U'\u03A1',
    U'\u03A3', U'\u03A4', U'\u03A5', U'\u03C2', U'\u03A9', U'\u039E', U'\u03A8', U'\u0396'};
constexpr char32_t Smalls[26] = {
    U'\u03B1', U'\u03B2', U'\u03C7', U'\u03B4', U'\u03B5', U'\u03C6', U'\u03B3', U'\u03B7', U'\u03B9',
    U'\u03D5', U'\u03BA', U'\u03BB', U'\u03BC', U'\u03BD', U'\u03BF', U'\u03C0', U'\u03B8', U'\u03C1',
    U'\u03C3', U'\u03C4', U'\u03C5', U'\u03D6', U'\u03C9', U'\u03BE', U'\u03C8', U'\u03B6'};

}  // namespace

bool isSymbolFontName(std::string_view fontName) { return fontName.substr(0, 6) == "Symbol"; }

char32_t symbolGlyphFor(char32_t stored) {
    if (stored >= U'A' && stored <= U'Z') return Capitals[stored - U'A'];
    if (stored >= U'a' && stored <= U'z') return Smalls[stored - U'a'];
    return stored;
}

char32_t storedLetterForGlyph(char32_t shown) {
    if (shown < 0x0391 || shown > 0x03D6) return shown;
    for (int i = 0; i < 26; ++i) {
        if (Capitals[i] == shown) return static_cast<char32_t>(U'A' + i);
        if (Smalls[i] == shown) return static_cast<char32_t>(U'a' + i);
    }
    return shown;
}

std::string symbolDisplayText(std::string_view stored) {
    std::string out;
    out.reserve(stored.size() * 2);
    // Only ASCII letters change, each into a Greek letter of two UTF-8 bytes (U+0391..U+03D6);
    // every other byte is copied as it is.
    for (char ch : stored) {
        const auto byte = static_cast<unsigned char>(ch);
        const char32_t shown = byte < 0x80 ? symbolGlyphFor(byte) : byte;
        if (shown == byte) {
            out.push_back(ch);
            continue;
        }
        out.push_back(static_cast<char>(0xC0 | (shown >> 6)));
        out.push_back(static_cast<char>(0x80 | (shown & 0x3F)));
    }
    return out;
}
