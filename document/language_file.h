// Language files: "languages/<name>.lng" beside the program, one "id=text" line per text, which
// replace the built-in Spanish texts of the text tables and the window's captions and hints by id.
// Also the listing of the available languages and the choice the language window makes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

constexpr const char* LanguageFileExtension = ".lng";
constexpr const char* LanguagesFolderName = "languages";

// A language file larger than this is not a language file; it is refused unread.
constexpr std::size_t MaxLanguageFileBytes = std::size_t{4} << 20;

// The folder the language files are read from, with a final separator. Set at start-up
// (`findLanguagesFolder`, document/qt/settings_paths.h); while it is empty the folder is
// `programOptions.programFolder` + "languages/".
extern std::string languagesFolderPath;
std::string languagesFolder();

// Line syntax. Returns the offset of the text in line, or -1 for a line to skip: one without "=",
// or whose first blank-separated word begins with ";". id is the absolute value of the integer at
// the start of the line (0 when there is none, which addresses nothing); a number too large for
// any id gives an id that addresses nothing. The text runs from the first non-blank character after
// the "=" to the end of the line; only the blank separates, so tabs belong to the text.
int parseNumberedLine(std::string_view line, std::int32_t& id);

// Stores one text by the id map (a table slot, cut to its size, or a control's caption or hint);
// ids the map does not hold are ignored.
void setLanguageText(std::int32_t id, std::string_view text);

// The UTF-8 text of a language file's bytes: as they are when they are valid UTF-8 (less a leading
// byte-order mark), otherwise read as Windows-1252.
std::string decodeLanguageFileBytes(std::string_view bytes);

// Applies every line of a language file's contents (LF or CRLF line ends). Returns the number of
// lines that stored a text.
std::int32_t applyLanguageFileContents(std::string_view bytes);

// 1 when class words 0 and 1, trimmed and upper-cased, are "PUNTO" and "RECTA"; else 0.
int isSpanishLoaded();

// A name the program can use for a language file: not empty, at most LanguageNameMaxChars
// characters, only characters the options file's code page holds (so it reads back the same), and
// a bare file name (no separator, not "." or ".."), since it is spliced into a path.
bool isUsableLanguageName(std::string_view name);

// The names of the files in folder whose name ends with extension (letter case ignored), sorted
// case-insensitively. Empty when the folder is missing or holds none.
std::vector<std::string> listFiles(const std::string& folder, std::string_view extension);

// The languages on offer: the ".lng" files of `languagesFolder`, without that extension, leaving out
// names that are not usable (`isUsableLanguageName`). Sorted case-insensitively.
std::vector<std::string> listLanguageNames();

// Reads languages/<name>.lng into the text tables, derives the kind type names and the control
// texts again and sets the title and About texts of the language. 1 loaded; 0 when the name is not
// usable or the file cannot be read, and then nothing changes. The window then pushes
// `controlTexts` into its widgets and updates its caption.
int loadLanguageFile(const std::string& name);

// --- Texts that follow the language but are not in the language file ----------------------------

// Wording chosen by the program for the Spanish and the English set; the version is embedded.
struct AboutBoxTexts {
    std::string caption;
    std::string productLine;       // name and full version
    std::string description;
    std::string freeMemoryText;    // after the free physical memory in kilobytes
    std::string totalMemoryText;   // after the total physical memory in kilobytes
};

extern std::string programTitleText;   // the start of the main window's caption
extern AboutBoxTexts aboutBoxTexts;

// Puts the Spanish set in place when `isSpanishLoaded`, else the English one.
void setLanguageDependentTexts();

// --- The choice of a language -------------------------------------------------------------------

// What choosing a language needs from the windows.
struct LanguageChoiceHooks {
    // The language window: shows the names and returns the one chosen with OK, or "".
    std::function<std::string(const std::vector<std::string>& names)> pickLanguage;
    // A message box by message id, information icon, caption "ZEMA".
    std::function<void(std::int32_t messageId)> showInformation;
    // Tells the application to end once control returns to its event loop. Set at start-up only:
    // from the menu, ending would skip the save questions of the open documents.
    std::function<void()> terminate;
};

// The language the user chooses, or "". When no language file exists: message 1014, `terminate`
// when set, and "".
std::string chooseLanguage(const LanguageChoiceHooks& hooks);

// The "Idioma..." menu command once the choice is made: a non-empty choice becomes `languageName`
// and is loaded. The options file is not written here ("Guardar opciones" does it). Returns the
// result of `loadLanguageFile`, 0 for an empty choice.
int applyChosenLanguage(const std::string& name);
