// The settings at start-up (the options file, or at a first start the defaults and a language
// choice; then the language) and "Guardar opciones". Plain functions over hooks: the windows plug
// in their dialogs, tests plug in answers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/options_file.h"

struct StartupSettingsHooks {
    // `chooseLanguage` with the language window; "" when none was chosen (or none exists, after
    // message 1014 and the request to end).
    std::function<std::string()> chooseLanguage;
    // Loads a language and applies it to the window: 1 loaded, 0 not. `loadLanguageFile` when
    // empty.
    std::function<int(const std::string& name)> loadLanguage;
    // Message boxes by message id, caption "ZEMA".
    std::function<void(std::int32_t messageId)> showInformation;
    std::function<void(std::int32_t messageId)> showWarning;
    // Tells the application to end.
    std::function<void()> terminate;
    // The options were replaced (read from the file or reset to the defaults): the window
    // recomputes the plane edges for the new plane size.
    std::function<void()> optionsReplaced;
};

enum class StartupSettingsResult : std::int32_t {
    Ready = 0,   // options and language in place
    Quit = 1,    // the application was told to end; start-up goes no further
};

// Run once at start-up, after `programOptions.optionsFilePath` and `programFolder` are set:
// 1. a usable options file is read; 2. otherwise the defaults are put in place, the user chooses a
// language (none: quit quietly) and the file is written; 3. the language is loaded; 4. when it
// cannot be and the file had been read, the user chooses again (none: quit), the file is written
// and the choice loaded; failing that, message 1014 and quit. 5. At a first start a language that
// cannot be loaded gives message 1014 and quit. A file that cannot be written is reported with
// message 1007 and start-up goes on.
StartupSettingsResult loadSettingsAtStartup(const StartupSettingsHooks& hooks);

struct SaveOptionsHooks {
    // Message 1011 with Yes / No; true for Yes.
    std::function<bool(std::int32_t messageId)> confirm;
    std::function<void(std::int32_t messageId)> showWarning;
};

// "Guardar opciones": after Yes to message 1011, the window's state and normal bounds become the
// saved placement, the options are written with the current document's colours and units, and the
// new-document defaults take those colours and units (not its smooth drawing nor its decimals). A
// failed write is reported with message 1007. Returns 1 when the file was written.
int saveOptionsCommand(const SaveOptionsHooks& hooks, const WindowBounds& window,
                       std::int32_t windowState);
