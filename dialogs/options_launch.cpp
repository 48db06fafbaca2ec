// The options dialogs' modal showing.
#include "dialogs/options_launch.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include "dialogs/window_helpers.h"
#include "mainwin/PRINCIP.h"

// Builds the button row and the modal showing that the options dialogs share. The buttons come
// back through ok and cancel unconnected, so the caller wires them, and the returned layout has no
// parent until the caller places it in its own.
QHBoxLayout* okCancelRow(QWidget* parent, QPushButton*& ok, const char* okName, QPushButton*& cancel,
                         const char* cancelName, bool okIsDefault) {
    ok = new QPushButton(QStringLiteral("OK"), parent);
    ok->setObjectName(QString::fromLatin1(okName));
    ok->setAutoDefault(false);
    ok->setDefault(okIsDefault);
    cancel = new QPushButton(QStringLiteral("Cancel"), parent);
    cancel->setObjectName(QString::fromLatin1(cancelName));
    cancel->setAutoDefault(false);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

// The size is settled before centring, which depends on it.
int showCentredModal(QDialog& dialog, TForm1& form) {
    dialog.adjustSize();
    centerOverControl(dialog, form);
    return dialogPort().runModal(dialog);
}
