// Language files: the line syntax, the two encodings and CRLF, bad lines skipped, slot limits,
// loading from the languages folder, the listing and the choice of a language.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "document/language_file.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

// Follows language texts from a single line up to the choice of a language, with results read from
// the global text tables. parseNumberedLine splits a line into an id and the offset of its text,
// textSlotForId tells which table and index an id addresses, and applyLanguageFileContents stores
// the texts of a whole file. Above these, loadLanguageFile takes a bare name and reads the
// matching .lng file in languagesFolderPath, while chooseLanguage and applyChosenLanguage decide
// which name to use. The tables, the folder path and programOptions are shared state, and some
// tests count on the built-in Spanish texts being in place when they start.
class LanguageFile : public SettingsTest {};

// The count is of copies, not bytes: 127 copies of "é" take 254 bytes in UTF-8. A count of zero or
// less gives an empty string.
std::string repeated(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

}  // namespace

TEST_F(LanguageFile, ParsesTheIdAndFindsTheText) {
    struct Case {
        std::string line;
        int expectedId;          // -1: the line is skipped
        const char* text;
    };
    // The sign of an id is dropped, so -1012 and 1012 address the same text. Blanks right after
    // the "=" are skipped: in "  500 =   text" the "=" is at index 6 and the offset returned is
    // 10, that of the "t".
    const Case cases[] = {
        {"  500 =   text",   500,  "text"},
        {"-1012=Document",   1012, "Document"},
        {"+30=unit",         30,   "unit"},
        {"1012=Doc = x",     1012, "Doc = x"},       // only the first "=" separates
        {"7=\ttab",          7,    "\ttab"},         // a tab is part of the text
        {"7=a  b  ",         7,    "a  b  "},        // inner and trailing blanks stay
        {"7=",               7,    ""},
        {"12ab=x",           12,   "x"},             // the leading integer, as the C library reads it
        {"500;=x",           500,  "x"},             // the first word does not begin with ";"
        {"abc=x",            0,    "x"},             // no number: id 0, which addresses nothing
        {"; 1012=x",         -1,   nullptr},
        {"   ;1012=x",       -1,   nullptr},
        {"1012 Document",    -1,   nullptr},         // no "="
        {"",                 -1,   nullptr},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a parser that forgot to set the id would be noticed.
        std::int32_t id = -7;
        const int offset = parseNumberedLine(c.line, id);
        // For a skipped line only the offset is checked; what the id holds then is left open.
        if (c.expectedId < 0) {
            EXPECT_EQ(offset, -1) << c.line;
            continue;
        }
        // Has to stop the test on a negative offset: cast to size_t it would become huge and
        // substr would throw.
        ASSERT_GE(offset, 0) << c.line;
        EXPECT_EQ(id, c.expectedId) << c.line;
        // For "7=" the offset equals the length of the line, which substr accepts and answers with
        // an empty text.
        EXPECT_EQ(c.line.substr(static_cast<std::size_t>(offset)), c.text) << c.line;
    }
}

TEST_F(LanguageFile, NumbersTooLargeForAnyIdAddressNothing) {
    // The second number is the awkward one: -2147483648 has no positive counterpart in 32 bits, so
    // plainly negating it to drop the sign would overflow. The first and last do not fit in 32
    // bits at all.
    for (const char* line : {"99999999999=x", "-2147483648=x", "2147483647=x", "1000000000000000000000=x"}) {
        std::int32_t id = 0;
        // The line itself still parses and gives a positive id. It is the slot lookup that turns
        // the number away.
        ASSERT_GE(parseNumberedLine(line, id), 0) << line;
        EXPECT_GT(id, 0) << line;
        EXPECT_EQ(textSlotForId(id).target, TextTarget::None) << line;
    }
}

TEST_F(LanguageFile, StoresTheTextOfEachLineByItsId) {
    struct Case {
        const char* name;
        std::string contents;
        std::int32_t id;
        std::string expected;
    };
    // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
    // digit after it, here the "1" of the id. The case with a NUL passes its length, 10, since the
    // string would otherwise end at the NUL.
    const Case cases[] = {
        {"valid line",            "1012=Document\n",                      1012, "Document"},
        {"negative id",           "-1012=Document\n",                     1012, "Document"},
        {"CRLF line end",         "1=point\r\n2=line\r\n",                2,    "line"},
        {"no final line end",     "1012=Doc",                             1012, "Doc"},
        {"leading blanks",        "  500 =   Move",                       500,  "Move"},
        {"Windows-1252 bytes",    "8=\xE1ngulo\r\n",                      8,    "ángulo"},
        {"Windows-1252 euro",     "1000=\x80 y \x93x\x94",                1000, "€ y “x”"},
        {"UTF-8 text",            "8=ángulo\n",                           8,    "ángulo"},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "1=punto nuevo\n",       1,    "punto nuevo"},
        {"unit word",             "30=unit\n",                            30,   "unit"},
        {"NUL ends the text",     std::string("1012=Do\0c\n", 10),        1012, "Do"},
        {"step prompt",           "2099=last step\n",                     2099, "last step"},
        {"later line wins",       "1012=A\n1012=B\n",                     1012, "B"},
    };
    for (const Case& c : cases) {
        // Several cases write the same id, some with the same word, so the tables are reset each
        // time; otherwise a text left by one case could let the next pass.
        loadBuiltInTexts();
        applyLanguageFileContents(c.contents);
        std::string got;
        // The id alone decides which table is read below. The unit word is a single text, so its
        // slot needs no index, and an id without a slot ends in the default branch as a failure.
        const TextSlotRef slot = textSlotForId(c.id);
        switch (slot.target) {
        case TextTarget::ClassName: got = ClassNameTexts[slot.index]; break;
        case TextTarget::ToolPrompt: got = ToolPromptTexts[slot.index]; break;
        case TextTarget::UnitWord: got = unitWordText.text(); break;
        case TextTarget::Message: got = MessageTexts[slot.index]; break;
        case TextTarget::StepPrompt: got = StepPromptTexts[slot.index]; break;
        default: FAIL() << c.name;
        }
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST_F(LanguageFile, OneInvalidByteMakesTheWholeFileWindows1252) {
    // A file is read in one encoding: the UTF-8 line of a file that is not all UTF-8 is read as
    // Windows-1252 too.
    applyLanguageFileContents("1=ángulo\n2=\xE1ngulo\n");
    // "á" is the bytes C3 A1 in UTF-8, and Windows-1252 reads those as "Ã" and "¡". The lone E1 of
    // the second line is what makes the contents invalid as UTF-8.
    EXPECT_EQ(ClassNameTexts[0], "Ã¡ngulo");
    EXPECT_EQ(ClassNameTexts[1], "ángulo");
}

TEST_F(LanguageFile, BadLinesChangeNothing) {
    // Taken once for all the contents below, which are applied one after another without a reset,
    // so a change made by any of them shows.
    const TextsSnapshot before = captureTexts();
    const std::string contents[] = {
        "; 1012=Comentario\n",
        ";1012=Comentario\r\n",
        "1012 Document\n",
        "abc=x\n",
        "1200=outside the messages\n183=after the kinds\n499=before the prompts\n",
        "0=zero\n40=no class word\n11=gap\n2100=after the steps\n",
        "99999999999=huge\n-2147483648=min\n",
        "\n\r\n   \n",
        std::string("\xFF\xFE" "1\0=\0x\0", 8),  // UTF-16 is not a language file: no usable line
    };
    for (const std::string& c : contents) {
        applyLanguageFileContents(c);
        EXPECT_EQ(captureTexts(), before) << c;
    }
}

TEST_F(LanguageFile, OverlongTextsAreCutAtTheSlotLimit) {
    applyLanguageFileContents("1000=" + repeated("é", 200) + "\n1=" + repeated("ñ", 100) + "\n30=" +
                              repeated("u", 90) + "\n2000=" + repeated("x", 300) + "\n");
    // The limits count characters, not bytes, and no character is split: 127 for messages and step
    // prompts, 79 for class words and the unit word.
    EXPECT_EQ(MessageTexts[0], repeated("é", 127));
    EXPECT_EQ(ClassNameTexts[0], repeated("ñ", 79));
    EXPECT_EQ(unitWordText.text(), repeated("u", 79));
    EXPECT_EQ(StepPromptTexts[0], repeated("x", 127));
}

TEST_F(LanguageFile, RandomBytesNeverBreakTheReader) {
    // The fixed seed gives the same 3000 inputs on every run, so a failure can be repeated.
    std::mt19937 random(12345);
    // Mostly digits, separators and line ends, so that many inputs come close to real lines. C3
    // followed by A9 is a valid "é", while FF is never valid UTF-8, so both encodings get used.
    const char alphabet[] = "0123456789=;- \t\r\n-=\xE1\xC3\xA9\x80\xFFx";
    for (int round = 0; round < 3000; ++round) {
        std::string contents;
        const int length = static_cast<int>(random() % 64);
        // The -1 leaves out the literal's closing NUL, so no input contains one.
        for (int i = 0; i < length; ++i) contents.push_back(alphabet[random() % (sizeof alphabet - 1)]);
        applyLanguageFileContents(contents);
    }
    // The loop itself only has to survive; this checks afterwards that no message outgrew its
    // slot.
    for (std::int32_t i = 0; i < MessageSlots; ++i) EXPECT_LE(utf8Length(MessageTexts[i]), 127u);
}

TEST_F(LanguageFile, SpanishIsRecognisedByTheFirstTwoClassWords) {
    struct Case {
        const char* point;
        const char* line;
        int spanish;
    };
    // Letter case and surrounding blanks do not matter, but the word must match whole: "puntos" is
    // not "punto".
    const Case cases[] = {
        {"punto", "recta", 1},   {" punto ", "Recta", 1}, {"PUNTO", "recta  ", 1},
        {"point", "line", 0},    {"punto", "", 0},        {"puntos", "recta", 0},
    };
    for (const Case& c : cases) {
        // Indexes 0 and 1 are the texts that a language file sets with ids 1 and 2.
        ClassNameTexts.set(0, c.point);
        ClassNameTexts.set(1, c.line);
        EXPECT_EQ(isSpanishLoaded(), c.spanish) << c.point << "/" << c.line;
    }
}

TEST_F(LanguageFile, LoadingAFileAppliesItEverywhereAtOnce) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    // Some of these ids feed more than one control: 540 is both the caption of M_undo and the hint
    // of B_undo, 602 is the hint of three shape buttons, and 500 reaches Sel and Sel1.
    writeBytes(folder.file("xx.lng"), "1=point\r\n2=line\r\n1012=Document\r\n540=Undo\r\n602=Shape\r\n"
                                      "23=axes\r\n500=Move or edit\r\n");
    // The name is given without its extension. The checks below mean nothing unless the load
    // succeeds, hence the ASSERT.
    ASSERT_EQ(loadLanguageFile("xx"), 1);
    EXPECT_EQ(messageText(1012), "Document");
    // Captions and hints, the ones set directly and the ones that mirror them.
    EXPECT_EQ(*findControlText("M_undo", ControlProperty::Caption), "Undo");
    EXPECT_EQ(*findControlText("B_undo", ControlProperty::Hint), "Undo");
    for (const char* shape : {"B_edit_forma_angulo", "B_edit_forma_linea", "B_edit_forma_punto"})
        EXPECT_EQ(*findControlText(shape, ControlProperty::Hint), "Shape") << shape;
    EXPECT_EQ(*findControlText("Sel", ControlProperty::Hint), "Move or edit");
    EXPECT_EQ(*findControlText("Sel1", ControlProperty::Caption), "Move or edit");
    // Kind type names derived again: a point kind takes the new word, kind 65 its description.
    EXPECT_EQ(KindTypeNameTexts[KindPuntoMedio], "point");
    EXPECT_EQ(KindTypeNameTexts[KindRepresentacionFuncion], KindDescriptionTexts[KindRepresentacionFuncion]);
    EXPECT_FALSE(KindTypeNameTexts[KindRepresentacionFuncion].empty());
    // The word of id 23 is also kept in a derived form, with a blank on each side, which has to be
    // rebuilt on loading.
    EXPECT_EQ(axesWordPadded.text(), " axes ");
    // Not Spanish any more: the English title and About texts.
    EXPECT_EQ(isSpanishLoaded(), 0);
    EXPECT_EQ(programTitleText, "ZEMA 5");
    EXPECT_EQ(aboutBoxTexts.caption, "About ZEMA");
    EXPECT_EQ(aboutBoxTexts.productLine, "ZEMA version 5.0.0");
}

TEST_F(LanguageFile, AFileThatCannotBeReadChangesNothing) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    writeBytes(folder.file("ok.lng"), "1012=Document\n");
    std::filesystem::create_directory(folder.path / "folder.lng");
    std::filesystem::create_directory(folder.path / "sub");
    writeBytes(folder.file("sub/inner.lng"), "1012=Inner\n");
    const TextsSnapshot before = captureTexts();
    // 41 characters is too long for a language name, even though the file written below exists and
    // holds a usable line.
    const std::string tooLong(41, 'a');
    writeBytes(folder.file(tooLong + ".lng"), "1012=Long\n");
    // "sub/inner" and the path through ".." lead to files that exist and could be read, so it is
    // the separator in the name that gets them refused. "folder" matches a directory called
    // folder.lng.
    for (const std::string& name :
         {std::string("missing"), std::string("folder"), std::string(""), std::string("sub/inner"),
          std::string("../") + folder.path.filename().string() + "/ok", tooLong, std::string("..")}) {
        EXPECT_EQ(loadLanguageFile(name), 0) << name;
        EXPECT_EQ(captureTexts(), before) << name;
    }
}

TEST_F(LanguageFile, ListsTheLanguagesSortedWithOnlyTheExtensionRemoved) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    for (const char* name : {"b.lng", "A.lng", "pt.br.lng", "c.LNG", "notes.txt", "lng", "Español.lng"})
        writeBytes(folder.file(name), "1=x\n");
    writeBytes(folder.file(std::string(41, 'z') + ".lng"), "1=x\n");    // too long to store
    writeBytes(folder.file("\xCE\x94\xCE\xB5.lng"), "1=x\n");          // Greek: not in the code page
    std::filesystem::create_directory(folder.path / "d.lng");
    // The order ignores letter case: by bytes "Español" would come before "b". "c.LNG" shows that
    // the extension may be in capitals, "pt.br" that only the last one is removed, and the
    // directory d.lng is left out.
    const std::vector<std::string> expected = {"A", "b", "c", "Español", "pt.br"};
    EXPECT_EQ(listLanguageNames(), expected);

    // A folder that does not exist gives an empty list, not an error.
    languagesFolderPath = folder.folder() + "missing/";
    EXPECT_TRUE(listLanguageNames().empty());
}

TEST_F(LanguageFile, ChoosingWithoutLanguageFilesReportsAndEnds) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    std::vector<std::int32_t> messages;
    int terminated = 0;
    bool windowShown = false;
    LanguageChoiceHooks hooks;
    // Would answer "es" if it were asked, so both the flag and the returned name reveal a window
    // opened over an empty list.
    hooks.pickLanguage = [&](const std::vector<std::string>&) { windowShown = true; return std::string("es"); };
    hooks.showInformation = [&](std::int32_t id) { messages.push_back(id); };
    // Only counts the call and returns, so chooseLanguage must still come back with a result after
    // asking for the end.
    hooks.terminate = [&] { ++terminated; };
    EXPECT_EQ(chooseLanguage(hooks), "");
    EXPECT_EQ(messages, std::vector<std::int32_t>{1014});
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(windowShown);
}

TEST_F(LanguageFile, TheWindowChoosesAmongTheListedNames) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    writeBytes(folder.file("es.lng"), "1=punto\n");
    writeBytes(folder.file("en.lng"), "1=point\n");
    struct Case {
        const char* answer;
        const char* result;
    };
    // An answer counts only if it is one of the offered names. "../en" is refused although en.lng
    // exists, and "fr" was never offered.
    for (const Case& c : {Case{"en", "en"}, Case{"", ""}, Case{"fr", ""}, Case{"../en", ""}}) {
        std::vector<std::string> offered;
        LanguageChoiceHooks hooks;
        hooks.pickLanguage = [&](const std::vector<std::string>& names) {
            offered = names;
            return std::string(c.answer);
        };
        EXPECT_EQ(chooseLanguage(hooks), c.result) << c.answer;
        // The files were written with es first, so this also shows that the names reach the window
        // sorted.
        EXPECT_EQ(offered, (std::vector<std::string>{"en", "es"}));
    }
}

TEST_F(LanguageFile, TheMenuChoiceIsKeptOnlyWhenItLoads) {
    ScratchFolder folder;
    languagesFolderPath = folder.folder();
    writeBytes(folder.file("en.lng"), "1012=Document\n");
    programOptions.languageName = "es";
    EXPECT_EQ(applyChosenLanguage(""), 0);
    // No fr.lng exists, so the load fails, and neither the stored name nor the texts may move.
    EXPECT_EQ(applyChosenLanguage("fr"), 0);
    EXPECT_EQ(programOptions.languageName, "es");
    EXPECT_EQ(messageText(1012), "Documento");
    // On success both change together: the texts come from the file and the name goes into the
    // options.
    EXPECT_EQ(applyChosenLanguage("en"), 1);
    EXPECT_EQ(programOptions.languageName, "en");
    EXPECT_EQ(messageText(1012), "Document");
}

TEST_F(LanguageFile, TheDefaultFolderIsBesideTheProgram) {
    // The folder name is simply appended, so programFolder must end with a slash.
    programOptions.programFolder = "/opt/zema/";
    EXPECT_EQ(languagesFolder(), "/opt/zema/languages/");
    // A path that has been set wins over the program's folder and is returned as it stands.
    languagesFolderPath = "/usr/share/zema/languages/";
    EXPECT_EQ(languagesFolder(), "/usr/share/zema/languages/");
}
