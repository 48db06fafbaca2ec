// The Help menu: the contents, the page of the current tool and the product's web page, all shown
// by the user's browser. There is no help library to load: the help folder beside the program
// stands for it, and a missing page is reported as a missing help file. When the desktop opens
// nothing, the user is told.
#include "document/language_file.h"
#include "document/qt/help.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"

namespace {

constexpr std::int32_t MessageHelpFileMissing = 1013;

}  // namespace

void TForm1::showHelpTopic(QWidget* owner, std::int32_t topic) {
    const QString folder = findHelpFolder(programOptions.programFolder);
    const QUrl page = helpTopicUrl(folder, isSpanishLoaded() != 0, topic);
    if (page.isEmpty()) {
        showProgramMessage(owner, MessageHelpFileMissing, MessageIcon::Warning);
        return;
    }
    // The page is there but nothing on the desktop would show it (no browser, no launcher): to the
    // user that is help that cannot be found, and saying nothing would look like a dead menu item.
    if (!openUrlExternally(page)) showProgramMessage(owner, MessageHelpFileMissing, MessageIcon::Warning);
}

void TForm1::Pagact_hlpClick() { showHelpTopic(this, helpContextOfTool(type)); }

void TForm1::Contenidos_hlpClick() { showHelpTopic(this, HelpContentsTopic); }

void TForm1::M_novedadesClick() {
    const QString address = productWebAddress();
    if (openUrlExternally(QUrl(address))) return;
    dialogPort().showMessage(this, QStringLiteral("ZEMA"), webPageNotOpenedText(isSpanishLoaded() != 0, address),
                             MessageIcon::Warning);
}
