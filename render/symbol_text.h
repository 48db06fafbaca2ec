// Greek letters through the "Symbol" font: a text stores Latin letters in a font whose name starts
// with "Symbol", and is shown with the Greek letters that font puts at those letters. The screen,
// the printer and the text editor all show it through these functions, so they agree.
#pragma once

#include <string>
#include <string_view>

// True when the first six letters of the font name are "Symbol".
bool isSymbolFontName(std::string_view fontName);

// The Greek letter shown for a Latin letter in the Symbol font ('a' -> alpha); any other character
// is shown as it is.
char32_t symbolGlyphFor(char32_t stored);
// The stored Latin letter of a Greek letter shown in the Symbol font; any other character as it is.
char32_t storedLetterForGlyph(char32_t shown);

// A stored UTF-8 text as the Symbol font shows it.
std::string symbolDisplayText(std::string_view stored);
