// "Guardar opciones" on the main window.
#include "mainwin/commands/options_commands.h"

#include <QRect>

#include "document/startup_settings.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/commands/dialog_port.h"

void saveOptionsFromMenu(TForm1& form) {
    SaveOptionsHooks hooks;
    hooks.confirm = [&form](std::int32_t id) {
        return dialogPort().askYesNo(&form, QStringLiteral("ZEMA"), QString::fromStdString(messageText(id)),
                                     MessageIcon::Information);
    };
    hooks.showWarning = [&form](std::int32_t id) { showProgramMessage(&form, id, MessageIcon::Warning); };
    // Maximised or full screen, the bounds to come back to are the normal ones.
    const QRect normal = form.isMaximized() || form.isFullScreen() ? form.normalGeometry() : form.geometry();
    const WindowBounds bounds{normal.left(), normal.top(), normal.height(), normal.width()};
    const std::int32_t state = form.isMaximized() ? 2 : form.isMinimized() ? 1 : 0;
    saveOptionsCommand(hooks, bounds, state);
}
