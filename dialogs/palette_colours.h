// The sixteen colours of the options and editing dialogs' palettes: the button's name and the
// colour it stands for (0x00BBGGRR), in the order the palette shows them.
#pragma once

#include <cstdint>

struct PaletteColour {
    const char* button;
    std::int32_t colour;
};

constexpr PaletteColour DialogPalette[] = {
    {"B_rojo", 0x0000FF},  {"B_verde", 0x00FF00},   {"B_azul", 0xFFFF00},     {"B_amar", 0x00FFFF},
    {"B_gris", 0xC0C0C0},  {"B_blanco", 0xFFFFFF},  {"B_rojo2", 0x000080},    {"B_verde2", 0x008000},
    {"B_azul2", 0xFF0000}, {"B_amar2", 0x008080},   {"B_gris2", 0x808080},    {"B_negro", 0x000000},
    {"B_violeta", 0xFF8080}, {"B_azmarino", 0xC08000}, {"B_naranja", 0x0080FF}, {"B_rosado", 0xFF00FF},
};
