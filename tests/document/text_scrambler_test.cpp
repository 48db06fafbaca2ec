// The built-in texts' scrambler: both variants undo each other, blanks keep the key index, and a
// worked example pins the key table so stored texts keep their meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "document/text_scrambler.h"

namespace {

TEST(TextScrambler, WorkedExampleWithTheKeyTable) {
    // 'a'-3, 'b'-7, blank, 'c'-2, then reversed.
    const std::string scrambled = std::string("a") + '\x01' + "[^";
    EXPECT_EQ(scrambleText("ab c"), scrambled);
    EXPECT_EQ(unscrambleText(scrambled), "ab c");
}

TEST(TextScrambler, ReservedByteBecomesABlankWithoutTakingAKeyByte) {
    // Reversed: 'X', blank byte, 'X'. The second 'X' takes key[1] (7), not key[2] (2).
    const std::string scrambled = std::string("X") + '\x01' + "X";
    EXPECT_EQ(unscrambleText(scrambled), std::string(1, 'X' + 3) + " " + std::string(1, 'X' + 7));
}

TEST(TextScrambler, KeyedRoundTripOverPrintableLatin1AndUtf8) {
    std::string all;
    for (int c = 0x20; c < 0x7F; ++c) all.push_back(static_cast<char>(c));
    for (const std::string& text : {std::string("https://zema.example.org/"), std::string("Geometría dinámica"),
                                    all, std::string("  two  blanks  "), std::string()}) {
        const std::string s = scrambleText(text);
        EXPECT_EQ(unscrambleText(s), text);
        EXPECT_EQ(s.find(' '), std::string::npos) << "blanks are stored as the reserved byte";
        EXPECT_EQ(s.find('\0'), std::string::npos);
    }
}

TEST(TextScrambler, KeyedWrapsModulo256) {
    const std::string text = "\x01\x02\xFF";  // below and above the key values
    EXPECT_EQ(static_cast<unsigned char>(scrambleText(text).back()), 0x01 - 3 + 256);
    const std::string wrapped = "\xFE";
    EXPECT_EQ(static_cast<unsigned char>(unscrambleText(wrapped)[0]), (0xFE + 3) % 256);
}

TEST(TextScrambler, SimpleIsReverseAndShift) {
    const std::string text = "Acerca de ZEMA";
    const std::string s = scrambleTextSimple(text);
    std::string expected = text;
    std::reverse(expected.begin(), expected.end());
    for (char& c : expected) c = static_cast<char>(c - ScramblerShift);
    EXPECT_EQ(s, expected);
    EXPECT_EQ(unscrambleTextSimple(s), text);
    EXPECT_EQ(unscrambleTextSimple(scrambleTextSimple("\x01\xFF")), "\x01\xFF");
}

TEST(TextScrambler, TextsAreCutAt255Bytes) {
    const std::string longText(300, 'q');
    EXPECT_EQ(scrambleText(longText).size(), ScrambledTextLimit);
    EXPECT_EQ(unscrambleText(scrambleText(longText)), std::string(ScrambledTextLimit, 'q'));
    EXPECT_EQ(scrambleTextSimple(longText).size(), ScrambledTextLimit);
}

}  // namespace
