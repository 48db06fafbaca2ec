// The language files shipped in languages/: each is well formed, sets every id the built-in texts
// set and no id outside the map, the two set the same ids, Spanish repeats the built-in texts, and
// loading Spanish after English gives back exactly what Spanish alone gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "document/language_file.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"
#include "settings_test_support.h"

using namespace settings_test;

namespace {

std::string shippedLanguagesFolder() {
    // ZEMA_FIXTURES is tests/document/fixtures; the shipped files are at the top of the tree.
    const std::filesystem::path fixtures(ZEMA_FIXTURES);
    return (fixtures.parent_path().parent_path().parent_path() / "languages").string() + "/";
}

const char* const kShipped[] = {"es", "en"};

// id -> text of a shipped file, with the problems found on the way.
struct ParsedFile {
    std::map<std::int32_t, std::string> texts;
    std::vector<std::string> problems;
};

ParsedFile parseShipped(const std::string& name) {
    ParsedFile out;
    const std::vector<std::uint8_t> bytes = readBytes(shippedLanguagesFolder() + name + ".lng");
    const std::string raw(bytes.begin(), bytes.end());
    if (raw.empty()) out.problems.push_back("missing or empty");
    if (decodeLanguageFileBytes(raw) != raw) out.problems.push_back("not plain UTF-8");
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < raw.size()) {
        auto end = raw.find('\n', start);
        if (end == std::string::npos) end = raw.size();
        const std::string line = raw.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::string where = name + ":" + std::to_string(lineNumber) + " ";
        if (line.empty() || line[0] == ';') continue;
        std::int32_t id = 0;
        const int offset = parseNumberedLine(line, id);
        if (offset < 0) {
            out.problems.push_back(where + "not a text line");
            continue;
        }
        const std::string text = line.substr(static_cast<std::size_t>(offset));
        if (textSlotForId(id).target == TextTarget::None) out.problems.push_back(where + "id outside the map");
        if (!out.texts.emplace(id, text).second) out.problems.push_back(where + "id given twice");
        if (text.empty() || text.back() == ' ' || text.find_first_of("\r\t") != std::string::npos)
            out.problems.push_back(where + "empty text or stray blank");
        const TextTarget target = textSlotForId(id).target;
        const std::size_t limit = target == TextTarget::Message || target == TextTarget::StepPrompt ? 127 : 79;
        if (target != TextTarget::Control && utf8Length(text) > limit)
            out.problems.push_back(where + "longer than its slot");
    }
    return out;
}

// The built-in text an id addresses, "" when it has none.
std::string builtInTextOf(std::int32_t id) {
    const TextSlotRef slot = textSlotForId(id);
    switch (slot.target) {
    case TextTarget::None: return "";
    case TextTarget::ClassName: return ClassNameTexts[slot.index];
    case TextTarget::KindDescription: return KindDescriptionTexts[slot.index];
    case TextTarget::ToolPrompt: return ToolPromptTexts[slot.index];
    case TextTarget::UnitWord: return unitWordText.text();
    case TextTarget::Message: return MessageTexts[slot.index];
    case TextTarget::StepPrompt: return StepPromptTexts[slot.index];
    case TextTarget::Control: {
        const ControlTargets targets = controlsForId(id);
        const std::string* t = findControlText(targets.targets[0].control, targets.targets[0].property);
        return t ? *t : "";
    }
    }
    return "";
}

class ShippedLanguages : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        languagesFolderPath = shippedLanguagesFolder();
    }
};

}  // namespace

TEST_F(ShippedLanguages, EachFileIsWellFormed) {
    for (const char* name : kShipped) {
        const ParsedFile f = parseShipped(name);
        EXPECT_TRUE(f.problems.empty()) << name << ": " << ::testing::PrintToString(f.problems);
    }
}

TEST_F(ShippedLanguages, EachFileSetsEveryIdTheBuiltInTextsSet) {
    std::map<std::int32_t, std::string> builtIn;
    for (std::int32_t id = 0; id < 2200; ++id)
        if (std::string t = builtInTextOf(id); !t.empty()) builtIn[id] = t;
    ASSERT_GT(builtIn.size(), 250u);
    for (const char* name : kShipped) {
        const ParsedFile f = parseShipped(name);
        for (const auto& [id, text] : builtIn) EXPECT_TRUE(f.texts.count(id)) << name << " lacks id " << id;
    }
}

TEST_F(ShippedLanguages, BothFilesSetTheSameIds) {
    const ParsedFile es = parseShipped("es"), en = parseShipped("en");
    std::set<std::int32_t> esIds, enIds;
    for (const auto& [id, text] : es.texts) esIds.insert(id);
    for (const auto& [id, text] : en.texts) enIds.insert(id);
    EXPECT_EQ(esIds, enIds);
}

TEST_F(ShippedLanguages, SpanishRepeatsTheBuiltInTexts) {
    for (const auto& [id, text] : parseShipped("es").texts) {
        const std::string builtIn = builtInTextOf(id);
        if (!builtIn.empty()) {
            EXPECT_EQ(text, builtIn) << "id " << id;
        }
    }
}

TEST_F(ShippedLanguages, SpanishAfterEnglishRestoresTheSpanishTexts) {
    const TextsSnapshot builtIn = captureTexts();
    ASSERT_EQ(loadLanguageFile("es"), 1);
    const TextsSnapshot spanish = captureTexts();
    EXPECT_EQ(isSpanishLoaded(), 1);
    // Spanish only fills what the built-in texts leave empty ("..." is the suffix of a caption
    // that mirrors an empty message).
    for (const auto& [where, text] : builtIn)
        if (!text.empty() && text != "...") {
            EXPECT_EQ(spanish.at(where), text) << where;
        }

    ASSERT_EQ(loadLanguageFile("en"), 1);
    EXPECT_EQ(isSpanishLoaded(), 0);
    EXPECT_EQ(messageText(1012), "Document");
    EXPECT_NE(captureTexts(), spanish);

    ASSERT_EQ(loadLanguageFile("es"), 1);
    EXPECT_EQ(captureTexts(), spanish);
    EXPECT_EQ(isSpanishLoaded(), 1);
}

TEST_F(ShippedLanguages, BothAreOffered) {
    EXPECT_EQ(listLanguageNames(), (std::vector<std::string>{"en", "es"}));
}

// Texts a teacher reads in English: the prompts that had no id, the words of the checks and the
// measurements, and the label of the length unit, which has a text apart from the Options menu.
TEST_F(ShippedLanguages, EnglishReplacesEverySpanishPromptAndWord) {
    ASSERT_EQ(loadLanguageFile("en"), 1);
    EXPECT_EQ(ToolPromptTexts[ToolFont], "Font");
    EXPECT_EQ(ToolPromptTexts[ToolColorPar], "Parametric colour");
    EXPECT_EQ(ToolPromptTexts[ToolColorRellenoPar], "Parametric fill colour");
    EXPECT_EQ(KindDescriptionTexts[KindIteracion], "Iteration");
    EXPECT_EQ(ClassNameTexts[ClassWordPertenece], "lies on");
    EXPECT_EQ(ClassNameTexts[ClassWordNoAlineados], "not collinear");
    EXPECT_EQ(ToolPromptTexts[ToolProporcion], "Ratio");
    EXPECT_EQ(messageText(1092), "undefined");
    EXPECT_EQ(messageText(1049), "Length unit");
    EXPECT_EQ(messageText(1050), "Options");
    const std::string* optionsMenu = findControlText("M_opciones", ControlProperty::Caption);
    ASSERT_NE(optionsMenu, nullptr);
    EXPECT_EQ(*optionsMenu, "Options");
}

// Two texts of one tool family in two orders read as two tools.
TEST_F(ShippedLanguages, EnglishNamesHideAndShowInOneOrder) {
    const ParsedFile en = parseShipped("en");
    for (const auto& [id, text] : en.texts) EXPECT_EQ(text.find("Show/Hide"), std::string::npos) << "id " << id;
}
