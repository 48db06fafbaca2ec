// Windows-1252 at the file boundary: every byte survives a round trip through UTF-8, and what the
// code page lacks becomes "?".
#include <gtest/gtest.h>

#include "document/cp1252.h"

TEST(Cp1252, EveryByteReadsAndWritesBackUnchanged) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(all)), all);
}

TEST(Cp1252, ConvertsTheCharactersThatDifferFromLatin1) {
    struct Case {
        const char* bytes;
        const char* utf8;
    };
    const Case cases[] = {
        {"\x80", "\u20AC"},        {"\x8A\x9A", "\u0160\u0161"}, {"\x93x\x94", "\u201Cx\u201D"},
        {"\x9F", "\u0178"},        {"\xE1\xF1", "\u00E1\u00F1"}, {"\x81\x9D", "\u0081\u009D"},
        {"ABC", "ABC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
    }
}

TEST(Cp1252, CharactersTheCodePageLacksBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1252("a\u0394b"), "a?b");          // Greek capital delta
    EXPECT_EQ(utf8ToCp1252("\U0001F600"), "?");           // outside the basic plane: one character
    EXPECT_EQ(utf8ToCp1252("\u0080"), "?");               // a control the code page does not hold
    EXPECT_EQ(utf8ToCp1252("x\xC3"), "x?");               // truncated sequence
    EXPECT_EQ(utf8ToCp1252("\xC0\xAF"), "??");            // overlong form: each byte
    EXPECT_EQ(utf8ToCp1252("\xED\xA0\x80"), "???");       // a surrogate
}
