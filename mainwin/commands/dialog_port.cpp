// Qt's message boxes and file dialogs behind DialogPort, and the choice of the port in use.
#include "mainwin/commands/dialog_port.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QStringList>

#include "dialogs/font_dialog.h"
#include "engine/texts/text_tables.h"
#include "platform/bitmap.h"

namespace {

// Puts questions, messages and file, colour and font choices to the user through Qt's modal
// dialogs, behind an interface that can be replaced at run time. Callers go through
// `dialogPort()`, which gives the port held in this pointer, or one shared `QtDialogPort` while it
// is null. The Qt methods wait for the user and turn a dismissed dialog into Cancel, false, an
// empty path or `nullopt`. The base class answers its optional questions as if the user had
// cancelled. The pointer does not own the port, which must live for as long as it is installed.
DialogPort* installedPort = nullptr;

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error: return QMessageBox::Critical;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Information: return QMessageBox::Information;
    }
    // Reached only by a value outside the enum; the box then has no icon.
    return QMessageBox::NoIcon;
}

// "zem (*.zem)": the pattern in brackets is what QFileDialog filters by. A pattern "*.*" would
// need a dot in the name, which Linux file names often lack; it stands for every file.
QStringList nameFilters(std::span<const FileFilter> filters) {
    QStringList list;
    for (const FileFilter& f : filters) {
        const QString pattern = QString::fromLatin1(f.pattern) == QLatin1String("*.*") ? QStringLiteral("*")
                                                                                       : QString::fromLatin1(f.pattern);
        // The two-argument `arg` replaces both marks in one pass, so a "%2" inside a description
        // stays text. Descriptions are read as UTF-8, patterns as Latin-1.
        list << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(f.description), pattern);
    }
    return list;
}

// Applies the request to a dialog whose accept and file modes are already set. An empty folder or
// name leaves Qt's own default. The folder is set before the name, so that a bare file name is
// taken in that folder.
void prepare(QFileDialog& dialog, const FileDialogRequest& request) {
    dialog.setNameFilters(nameFilters(request.filters));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.initialFolder.isEmpty()) dialog.setDirectory(request.initialFolder);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
}

// Runs the dialog and gives the first selected path. An empty string means that nothing was
// chosen, so callers need no separate flag for cancelling.
QString chosenPath(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) return {};
    const QStringList files = dialog.selectedFiles();
    return files.isEmpty() ? QString() : files.first();
}

}  // namespace

YesNoCancel QtDialogPort::askYesNoCancel(QWidget* owner, const QString& caption, const QString& text,
                                         MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, owner);
    // Escape and the box's close button count as Cancel, never as No.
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
    // Only the name of a file that exists is accepted.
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

// A port that overrides only the three-way question gets this one from it, with Cancel counted as
// no.
bool DialogPort::askYesNo(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) {
    return askYesNoCancel(owner, caption, text, icon) == YesNoCancel::Yes;
}

// The default for a port without a colour dialog: the caller sees a cancelled choice and keeps its
// colour.
std::optional<std::int32_t> DialogPort::chooseColour(QWidget*, std::int32_t) { return std::nullopt; }

std::optional<tFont> DialogPort::chooseFont(QWidget*, const tFont&, std::int32_t) { return std::nullopt; }

std::optional<QString> DialogPort::askText(QWidget*, const QString&, const QString&, const QString&) {
    return std::nullopt;
}

// The window is not run at all; the caller gets the result of a rejected one.
int DialogPort::runModal(QDialog&) { return QDialog::Rejected; }

bool QtDialogPort::askYesNo(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) {
    QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    // With no Cancel button, Escape and closing the box mean No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

std::optional<std::int32_t> QtDialogPort::chooseColour(QWidget* owner, std::int32_t initial) {
    // Colours are 24-bit: whatever the dialog returns loses its alpha and stays non-negative.
    QColorDialog dialog(toQColor(static_cast<Colour>(initial) & 0xFFFFFFu), owner);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    // The mask keeps the low 24 bits: 0xFF0000FF would be negative as a signed 32-bit number, but
    // becomes 255.
    return static_cast<std::int32_t>(fromQColor(dialog.selectedColor()) & 0xFFFFFFu);
}

std::optional<tFont> QtDialogPort::chooseFont(QWidget* owner, const tFont& initial, std::int32_t maxPointSize) {
    FontDialog dialog(owner, initial, maxPointSize);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenFont();
}

std::optional<QString> QtDialogPort::askText(QWidget* owner, const QString& caption, const QString& label,
                                             const QString& initial) {
    // Tells an accepted empty text from a cancelled dialog, since `getText` returns an empty
    // string for both.
    bool ok = false;
    const QString text = QInputDialog::getText(owner, caption, label, QLineEdit::Normal, initial, &ok);
    if (!ok) return std::nullopt;
    return text;
}

int QtDialogPort::runModal(QDialog& window) { return window.exec(); }

DialogPort& dialogPort() {
    static QtDialogPort qtPort;
    // Chosen anew at each call, so a newly installed port answers from the next question on. The
    // Qt port is created at the first call and kept until the program ends.
    return installedPort ? *installedPort : qtPort;
}

// Returns the port that was installed before, so a caller can replace it for a while and then put
// it back. Null brings the Qt port back into use.
DialogPort* setDialogPort(DialogPort* port) {
    DialogPort* previous = installedPort;
    installedPort = port;
    return previous;
}

void showProgramMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon) {
    // Looks the text up by its id and sends it through the current port, so an installed port
    // receives program messages too.
    dialogPort().showMessage(owner, QStringLiteral("ZEMA"), QString::fromStdString(messageText(messageId)), icon);
}
