// Font-name table and QFont construction for the canvas.
#include "platform/canvas_font.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

struct FontAlias {
    const char* windowsName;  // compared without regard to case
    const char* family;
};

// Liberation fonts are metric-compatible with the first three families of Windows; the old
// bitmap sans-serif fonts are closest in width to Liberation Sans, the wide ones to DejaVu Sans.
constexpr FontAlias FontAliases[] = {
    // Windows name            packaged family
    {"Arial",                  "Liberation Sans"},
    {"Helvetica",              "Liberation Sans"},
    {"MS Sans Serif",          "Liberation Sans"},
    {"Microsoft Sans Serif",   "Liberation Sans"},
    {"MS Shell Dlg",           "Liberation Sans"},
    {"MS Shell Dlg 2",         "Liberation Sans"},
    {"System",                 "Liberation Sans"},
    {"Tahoma",                 "DejaVu Sans"},
    {"Verdana",                "DejaVu Sans"},
    {"Times New Roman",        "Liberation Serif"},
    {"Times",                  "Liberation Serif"},
    {"MS Serif",               "Liberation Serif"},
    {"Courier New",            "Liberation Mono"},
    {"Courier",                "Liberation Mono"},
    {"Lucida Console",         "Liberation Mono"},
};

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

}  // namespace

QString resolveFontFamily(std::string_view windowsName) {
    const std::string_view name = trimmed(windowsName);
    if (name.empty())
        return QStringLiteral("Liberation Sans");
    for (const FontAlias& alias : FontAliases)
        if (sameName(name, alias.windowsName))
            return QString::fromLatin1(alias.family);
    return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QFont makeQFont(const CanvasFont& font, int pixelsPerInch) {
    const QString family = resolveFontFamily(font.name);
    QFont f(family);
    // Only used when the family is missing: keep the kind of face the document asked for.
    if (family.contains(QLatin1String("Mono")))
        f.setStyleHint(QFont::Monospace);
    else if (family.contains(QLatin1String("Serif")) && !family.contains(QLatin1String("Sans")))
        f.setStyleHint(QFont::Serif);
    else
        f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(fontPixelSize(font.size, pixelsPerInch));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    f.setKerning(false);
    // Hinted glyphs have whole-pixel advances, as GDI's have, so widths add up glyph by glyph.
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}
