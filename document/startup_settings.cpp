// Settings at start-up and "Guardar opciones".
#include "document/startup_settings.h"

#include "document/language_file.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"

namespace {

// Puts the options and the language in place at start-up and writes them back on command. Both
// paths work on the shared `programOptions` and reach the user only through hooks, each tested
// before it is called. The options come first, from the file or from the defaults, because the
// language to load is named in them. A start-up that ends without a loaded language goes through
// `quit`, so the caller has to stop on that result.
constexpr std::int32_t MessageWriteError = 1007;
constexpr std::int32_t MessageSaveOptions = 1011;
constexpr std::int32_t MessageNoLanguageFiles = 1014;

class StartupRun {
public:
    explicit StartupRun(const StartupSettingsHooks& hooks) : h_(hooks) {}

    StartupSettingsResult run() {
        // A file that fails the validity test is not read at all. The result is kept because it
        // later decides whether a second language choice is offered.
        const bool fileRead = isOptionsFileValid(programOptions.optionsFilePath) && readOptionsFile();
        if (fileRead) {
            replaced();
        } else {
            setDefaultProgramOptions(programOptions);
            replaced();
            if (!chooseAndStore()) return quit();
        }
        if (load(programOptions.languageName)) return StartupSettingsResult::Ready;
        if (fileRead) {
            // The stored language is gone: one more choice.
            if (!chooseAndStore()) return quit();
            if (load(programOptions.languageName)) return StartupSettingsResult::Ready;
        }
        inform(MessageNoLanguageFiles);
        return quit();
    }

private:
    // The user's choice becomes the language and the file is written; false for no choice.
    bool chooseAndStore() {
        const std::string choice = h_.chooseLanguage ? h_.chooseLanguage() : std::string();
        // An empty answer and a name that `setLanguageName` refuses both count as no choice, and
        // nothing is written then.
        if (choice.empty() || !setLanguageName(programOptions, choice)) return false;
        if (!writeOptionsFile(1) && h_.showWarning) h_.showWarning(MessageWriteError);
        return true;
    }
    int load(const std::string& name) {
        return h_.loadLanguage ? h_.loadLanguage(name) : loadLanguageFile(name);
    }
    void replaced() {
        if (h_.optionsReplaced) h_.optionsReplaced();
    }
    void inform(std::int32_t id) {
        if (h_.showInformation) h_.showInformation(id);
    }
    StartupSettingsResult quit() {
        if (h_.terminate) h_.terminate();
        return StartupSettingsResult::Quit;
    }

    // A reference, so the hooks must outlive the run; the temporary in `loadSettingsAtStartup`
    // ends before its argument does.
    const StartupSettingsHooks& h_;
};

}  // namespace

StartupSettingsResult loadSettingsAtStartup(const StartupSettingsHooks& hooks) {
    return StartupRun(hooks).run();
}

int saveOptionsCommand(const SaveOptionsHooks& hooks, const WindowBounds& window, std::int32_t windowState) {
    // Without a confirm hook the answer counts as No.
    if (!hooks.confirm || !hooks.confirm(MessageSaveOptions)) return 0;
    programOptions.savedWindowState = windowState;
    const int written = writeOptionsFile(0, &window);
    if (!written && hooks.showWarning) hooks.showWarning(MessageWriteError);
    // This runs after a failed write too, so the new defaults hold for this session either way.
    if (const Documento_zema* d = currentDocument) {
        programOptions.defaultBackgroundColour = d->backgroundColour;
        programOptions.defaultSelectionColour = d->selectionColour;
        programOptions.defaultHiddenColour = d->hiddenColour;
        programOptions.defaultLengthUnit = d->lengthUnit;
        programOptions.defaultAngleUnit = d->angleUnit;
        programOptions.defaultPixelsPerUnit = d->pixelsPerUnit;
        programOptions.defaultCoordinateSystem = d->coordinateSystem;
    }
    return written;
}
