// The light scrambling of a few built-in texts (web address, About texts): a keyed variant that
// keeps blanks apart, and a plain shift. It only keeps the texts from being read in the binary;
// it protects nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The four key bytes, used cyclically; the byte that stands for a blank; the simple variant's
// shift. Small keys and a control code for the blank mean that only control codes can scramble
// into the blank or into a 0 byte, and no stored text holds control codes.
constexpr std::array<std::uint8_t, 4> ScramblerKey = {3, 7, 2, 5};
constexpr std::uint8_t ScramblerBlank = 0x01;
constexpr std::uint8_t ScramblerShift = 3;

// Texts are at most this many bytes; longer input is cut there.
constexpr std::size_t ScrambledTextLimit = 255;

// Reversed, then every byte plus the key (the blank byte becomes a blank and keeps the key index).
std::string unscrambleText(std::string_view scrambled);
// The inverse: blanks become the blank byte, other bytes minus the key, then the whole reversed.
std::string scrambleText(std::string_view plain);
// Every byte plus the shift, then reversed; and its inverse.
std::string unscrambleTextSimple(std::string_view scrambled);
std::string scrambleTextSimple(std::string_view plain);
