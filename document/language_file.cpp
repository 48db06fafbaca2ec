// Reading language files into the text tables, listing them and the language choice. The file is
// read whole and decoded once: per-line guessing of the encoding would let one stray byte change
// how the rest of a line reads, so a file is either all UTF-8 or all Windows-1252.
#include "document/language_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "document/byte_stream.h"
#include "document/cp1252.h"
#include "document/program_info.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"

std::string languagesFolderPath;
std::string programTitleText;
AboutBoxTexts aboutBoxTexts;

namespace {

// Larger than every id of the map, so a longer number stays out of it without overflowing.
constexpr std::int32_t IdBeyondMap = 1000000;

bool isBlank(char c) { return c == ' '; }

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        if (b0 < 0x80) len = 1;
        else if (b0 >= 0xC2 && b0 <= 0xDF) len = 2;
        else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            if (b0 == 0xE0) lo = 0xA0;
            if (b0 == 0xED) hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            if (b0 == 0xF0) lo = 0x90;
            if (b0 == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (len > s.size() - i) return false;
        if (len > 1) {
            const auto b1 = static_cast<unsigned char>(s[i + 1]);
            if (b1 < lo || b1 > hi) return false;
            for (std::size_t k = 2; k < len; ++k)
                if (!isContinuation(static_cast<unsigned char>(s[i + k]))) return false;
        }
        i += len;
    }
    return true;
}

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string trimmedUpper(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    std::string out(s.substr(first, last - first + 1));
    std::transform(out.begin(), out.end(), out.begin(), asciiUpper);
    return out;
}

// Case-insensitive order of the platform's string lists, made total by the bytes.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char ca = asciiUpper(a[i]), cb = asciiUpper(b[i]);
        if (ca != cb) return static_cast<unsigned char>(ca) < static_cast<unsigned char>(cb);
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

bool endsWithIgnoringCase(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    const std::string_view tail = s.substr(s.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i)
        if (asciiUpper(tail[i]) != asciiUpper(suffix[i])) return false;
    return true;
}

}  // namespace

std::string languagesFolder() {
    if (!languagesFolderPath.empty()) return languagesFolderPath;
    return programOptions.programFolder + LanguagesFolderName + "/";
}

int parseNumberedLine(std::string_view line, std::int32_t& id) {
    id = 0;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return -1;
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i < line.size() && line[i] == ';') return -1;

    // The id as the C library reads an integer: leading white space, a sign, digits.
    std::size_t p = 0;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) ++p;
    std::int32_t value = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        if (value < IdBeyondMap) value = value * 10 + (line[p] - '0');
        ++p;
    }
    id = std::min(value, IdBeyondMap);

    std::size_t text = equals + 1;
    while (text < line.size() && isBlank(line[text])) ++text;
    return static_cast<int>(text);
}

void setLanguageText(std::int32_t id, std::string_view text) { setTextById(id, text); }

std::string decodeLanguageFileBytes(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
        return std::string(bytes);
    }
    return cp1252ToUtf8(bytes);
}

std::int32_t applyLanguageFileContents(std::string_view bytes) {
    const std::string text = decodeLanguageFileBytes(bytes);
    const std::string_view all(text);
    std::int32_t stored = 0;
    std::size_t start = 0;
    while (start < all.size()) {
        auto end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Table slots hold zero-terminated texts: a NUL ends the text.
        const auto nul = line.find('\0');
        if (nul != std::string_view::npos) line = line.substr(0, nul);
        std::int32_t id = 0;
        const int offset = parseNumberedLine(line, id);
        if (offset < 0) continue;
        if (setTextById(id, line.substr(static_cast<std::size_t>(offset)))) ++stored;
    }
    return stored;
}

int isSpanishLoaded() {
    return trimmedUpper(ClassNameTexts[0]) == "PUNTO" && trimmedUpper(ClassNameTexts[1]) == "RECTA" ? 1
                                                                                                   : 0;
}

bool isUsableLanguageName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (utf8Length(name) > LanguageNameMaxChars) return false;
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // Stored in the options file in the code page: the name must come back unchanged.
    return cp1252ToUtf8(utf8ToCp1252(name)) == name;
}

std::vector<std::string> listFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) return names;
    for (const std::filesystem::directory_entry& entry : it) {
        std::error_code typeError;
        if (!entry.is_regular_file(typeError)) continue;  // follows links
        std::string name = entry.path().filename().string();
        if (endsWithIgnoringCase(name, extension)) names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), lessIgnoringCase);
    return names;
}

std::vector<std::string> listLanguageNames() {
    const std::string_view extension(LanguageFileExtension);
    std::vector<std::string> names;
    for (const std::string& file : listFiles(languagesFolder(), extension)) {
        // Only the extension goes: "pt.br.lng" is the language "pt.br".
        std::string name = file.substr(0, file.size() - extension.size());
        if (isUsableLanguageName(name)) names.push_back(std::move(name));
    }
    return names;
}

int loadLanguageFile(const std::string& name) {
    if (!isUsableLanguageName(name)) return 0;
    const std::string path = languagesFolder() + name + LanguageFileExtension;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return 0;
    std::vector<std::uint8_t> bytes;
    if (!readWholeFile(path, bytes, MaxLanguageFileBytes)) return 0;
    applyLanguageFileContents(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    buildKindTypeNames();
    deriveControlTexts();
    setLanguageDependentTexts();
    return 1;
}

void setLanguageDependentTexts() {
    std::string major, full;
    versionText(major, full);
    programTitleText = "ZEMA " + major;
    if (isSpanishLoaded()) {
        aboutBoxTexts = AboutBoxTexts{
            "Acerca de ZEMA",
            "ZEMA versión " + full,
            "Geometría dinámica en el plano",
            " KB de memoria física libres de ",
            " KB en total",
        };
    } else {
        aboutBoxTexts = AboutBoxTexts{
            "About ZEMA",
            "ZEMA version " + full,
            "Dynamic plane geometry",
            " KB of physical memory free of ",
            " KB in all",
        };
    }
}

std::string chooseLanguage(const LanguageChoiceHooks& hooks) {
    const std::vector<std::string> names = listLanguageNames();
    if (names.empty()) {
        if (hooks.showInformation) hooks.showInformation(1014);
        if (hooks.terminate) hooks.terminate();
        return {};
    }
    if (!hooks.pickLanguage) return {};
    std::string choice = hooks.pickLanguage(names);
    // Only a name from the list counts: the window can offer nothing else.
    if (std::find(names.begin(), names.end(), choice) == names.end()) return {};
    return choice;
}

int applyChosenLanguage(const std::string& name) {
    if (name.empty()) return 0;
    // The name is kept only when its file loads, so "Guardar opciones" never stores a language
    // that cannot be read back.
    if (!loadLanguageFile(name)) return 0;
    setLanguageName(programOptions, name);
    return 1;
}
