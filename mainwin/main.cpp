// The program: the application object and the main window, shown as the options place it.
#include <QApplication>

#include "engine/program_options.h"
#include "mainwin/PRINCIP.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    TForm1 form;
    if (programOptions.savedWindowState == 2) form.showMaximized();
    else form.show();
    return app.exec();
}
