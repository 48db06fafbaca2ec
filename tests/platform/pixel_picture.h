// Pixel tests read a region of a bitmap as text, one character per pixel, so that an expected
// shape is written as a small picture and a failure prints the picture it got.
#pragma once

#include <string>

#include "platform/bitmap.h"

constexpr Colour Red = 0x0000FF;
constexpr Colour Green = 0x00FF00;
constexpr Colour Blue = 0xFF0000;

// '.' white, '#' black, 'r' red, 'g' green, 'b' blue, '?' anything else; rows end with '\n'.
inline std::string picture(const Bitmap& bitmap, int left, int top, int right, int bottom) {
    std::string s;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            switch (bitmap.pixel(x, y)) {
            case ColourWhite: s += '.'; break;
            case ColourBlack: s += '#'; break;
            case Red: s += 'r'; break;
            case Green: s += 'g'; break;
            case Blue: s += 'b'; break;
            default: s += '?'; break;
            }
        }
        s += '\n';
    }
    return s;
}

inline std::string row(const Bitmap& bitmap, int y, int left, int right) {
    std::string s = picture(bitmap, left, y, right, y + 1);
    s.pop_back();
    return s;
}

inline int countNot(const Bitmap& bitmap, Colour c) {
    int n = 0;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x)
            n += bitmap.pixel(x, y) != c ? 1 : 0;
    return n;
}
