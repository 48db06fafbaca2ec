// Helpers for the tests of the language files, the options file and the start-up settings: a
// scratch folder, files written byte for byte, a picture of every text the tables and controls
// hold, and a field-by-field comparison of two sets of program options.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "document/language_file.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"

namespace settings_test {

// A scratch folder removed at the end of the test.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        static int counter = 0;
        path = std::filesystem::temp_directory_path() /
               ("zema-settings-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const std::string& name) const { return (path / name).string(); }
    // The folder as the language code expects it, with a final separator.
    std::string folder() const { return path.string() + "/"; }
};

inline void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    writeBytes(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every text of the tables and every control text, keyed by where it lives.
using TextsSnapshot = std::map<std::string, std::string>;

template <class Table>
void addTable(TextsSnapshot& s, const char* name, const Table& t) {
    for (std::int32_t i = 0; i < Table::slotCount; ++i)
        s[std::string(name) + "[" + std::to_string(i) + "]"] = t[i];
}

inline TextsSnapshot captureTexts() {
    TextsSnapshot s;
    addTable(s, "ToolPromptTexts", ToolPromptTexts);
    addTable(s, "ClassNameTexts", ClassNameTexts);
    addTable(s, "KindTypeNameTexts", KindTypeNameTexts);
    addTable(s, "KindDescriptionTexts", KindDescriptionTexts);
    addTable(s, "MessageTexts", MessageTexts);
    addTable(s, "StepPromptTexts", StepPromptTexts);
    s["unitWordText"] = unitWordText.text();
    s["axesWordPadded"] = axesWordPadded.text();
    s["unitWordPadded"] = unitWordPadded.text();
    for (const auto& [control, text] : controlTexts.captions) s["caption " + control] = text;
    for (const auto& [control, text] : controlTexts.hints) s["hint " + control] = text;
    return s;
}

// Every field of the options compared one by one, so a test names the field that differs.
inline void expectSameOptions(const ProgramOptions& a, const ProgramOptions& b) {
#define ZEMA_SAME(field) EXPECT_EQ(a.field, b.field) << #field
    ZEMA_SAME(languageName);
    ZEMA_SAME(savedLeft);
    ZEMA_SAME(savedTop);
    ZEMA_SAME(savedHeight);
    ZEMA_SAME(savedWidth);
    ZEMA_SAME(savedWindowState);
    ZEMA_SAME(defaultBackgroundColour);
    ZEMA_SAME(defaultHiddenColour);
    ZEMA_SAME(defaultSelectionColour);
    ZEMA_SAME(smoothDrawingDefault);
    ZEMA_SAME(planeSize);
    ZEMA_SAME(buttonBarVisible);
    ZEMA_SAME(editBarVisible);
    ZEMA_SAME(statusBarVisible);
    ZEMA_SAME(viewerSavedButtonBar);
    ZEMA_SAME(viewerSavedEditBar);
    ZEMA_SAME(viewerSavedStatusBar);
    ZEMA_SAME(fullScreen);
    ZEMA_SAME(showHidden);
    ZEMA_SAME(viewerMode);
    for (tFont ProgramOptions::*f : {&ProgramOptions::textFont, &ProgramOptions::namesFont,
                                     &ProgramOptions::numbersFont, &ProgramOptions::hintFont,
                                     &ProgramOptions::listFont}) {
        EXPECT_EQ((a.*f).fontName, (b.*f).fontName);
        EXPECT_EQ((a.*f).fontColour, (b.*f).fontColour);
        EXPECT_EQ((a.*f).fontSize, (b.*f).fontSize);
        EXPECT_EQ((a.*f).bold, (b.*f).bold);
        EXPECT_EQ((a.*f).italic, (b.*f).italic);
        EXPECT_EQ((a.*f).underline, (b.*f).underline);
        EXPECT_EQ((a.*f).strikeOut, (b.*f).strikeOut);
    }
    ZEMA_SAME(listColour);
    ZEMA_SAME(angleMarkFactor);
    ZEMA_SAME(pickTolerance);
    ZEMA_SAME(labelDistance);
    ZEMA_SAME(hintInElementColour);
    ZEMA_SAME(largeButtons);
    ZEMA_SAME(defaultLengthUnit);
    ZEMA_SAME(defaultAngleUnit);
    ZEMA_SAME(defaultPixelsPerUnit);
    ZEMA_SAME(defaultCoordinateSystem);
    ZEMA_SAME(defaultDecimals);
    ZEMA_SAME(defaultLocusPoints);
    ZEMA_SAME(hideMacroIntermediates);
    ZEMA_SAME(replayFromFirstStep);
    for (std::int32_t c = 0; c < ElementClassCount; ++c) {
        EXPECT_EQ(a.classColour[c], b.classColour[c]) << "classColour " << c;
        EXPECT_EQ(a.classStyle[c], b.classStyle[c]) << "classStyle " << c;
    }
    ZEMA_SAME(programFolder);
    ZEMA_SAME(optionsFilePath);
#undef ZEMA_SAME
}

// Keeps the global options and text tables of a test from leaking into the next one.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedOptions_ = programOptions;
        savedLanguagesFolder_ = languagesFolderPath;
        programOptions = ProgramOptions{};
        languagesFolderPath.clear();
        loadBuiltInTexts();
    }
    void TearDown() override {
        programOptions = savedOptions_;
        languagesFolderPath = savedLanguagesFolder_;
        loadBuiltInTexts();
    }

private:
    ProgramOptions savedOptions_;
    std::string savedLanguagesFolder_;
};

}  // namespace settings_test
