// The Help menu: the contents, the page of the current tool and the product's web page, all shown
// by the user's browser. There is no help library to load: the help folder beside the program
// stands for it, and a missing page is reported as a missing help file.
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
    openUrlExternally(page);
}

void TForm1::Pagact_hlpClick() { showHelpTopic(this, helpContextOfTool(type)); }

void TForm1::Contenidos_hlpClick() { showHelpTopic(this, HelpContentsTopic); }

// A failure of the desktop to open the address is not reported.
void TForm1::M_novedadesClick() { openUrlExternally(QUrl(productWebAddress())); }
