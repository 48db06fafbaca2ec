// Qt's message boxes and file dialogs behind DialogPort, and the choice of the port in use.
#include "mainwin/dialog_port.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

#include "engine/texts/text_tables.h"

namespace {

// Each question, message or file choice runs a modal Qt dialog that lives on the stack for one
// call, and its outcome comes back as a plain value: an answer, a path, or an empty string when
// nothing was chosen. Callers go through dialogPort(), which looks at this pointer on each call,
// so a port given to setDialogPort serves from the next call on. The pointer does not own its
// port: whoever installs one keeps it alive until it is replaced.
DialogPort* installedPort = nullptr;

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    // Reached only by a value outside the three enumerators, such as a cast integer.
    return QMessageBox::NoIcon;
}

// "zem (*.zem)": the pattern in brackets is what QFileDialog filters by. A pattern "*.*" would
// need a dot in the name, which Linux file names often lack; it stands for every file.
QStringList nameFilters(std::span<const FileFilter> filters) {
    QStringList list;
    for (const FileFilter& f : filters) {
        const QString pattern = QString::fromLatin1(f.pattern) == QLatin1String("*.*") ? QStringLiteral("*")
                                                                                       : QString::fromLatin1(f.pattern);
        // Both arguments go in with one arg() call, so a "%2" inside a description stays as text
        // instead of being replaced by the pattern.
        list << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.description), pattern);
    }
    return list;
}

void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setNameFilters(nameFilters(request.filters));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialFolder.isEmpty()) dialog.setDirectory(request.initialFolder);
    // The folder is set first because a bare file name is taken relative to the dialog's folder.
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
}

QString chosenPath(QFileDialog& dialog) {
    // Cancelling and accepting with nothing selected both end as an empty string, so callers test
    // one case.
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

YesNoCancel QtDialogPort::askYesNoCancel(QWidget* owner, const QString& caption, const QString& text,
                                         MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    // Escape and the window's close button then count as Cancel, not as a No.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes: return YesNoCancel::Yes;
    case QMessageBox::No: return YesNoCancel::No;
    default: return YesNoCancel::Cancel;
    }
}

QString QtDialogPort::chooseOpenPath(QWidget* owner, const FileDialogRequest& request) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepare(dialog, request);
    return chosenPath(dialog);
}

QString QtDialogPort::chooseSavePath(QWidget* owner, const FileDialogRequest& request) {
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);  // asks before overwriting
    dialog.setFileMode(QFileDialog::AnyFile);
    prepare(dialog, request);
    return chosenPath(dialog);
}

void QtDialogPort::showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, owner);
    box.exec();
}

DialogPort& dialogPort() {
    // Built on the first call and kept until the program ends, so the reference stays valid while
    // another port is installed.
    static QtDialogPort qtPort;
    return installedPort ? *installedPort : qtPort;
}

DialogPort* setDialogPort(DialogPort* port) {
    // Handing the returned pointer back to this function restores the earlier state, also when it
    // is null.
    DialogPort* previous = installedPort;
    installedPort = port;
    return previous;
}

void showProgramMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon) {
    dialogPort().showMessage(owner, QStringLiteral("ZEMA"), QString::fromStdString(messageText(messageId)), icon);
}
