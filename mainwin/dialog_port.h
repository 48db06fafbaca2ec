// The modal questions, messages and file dialogs of the main window go through one small interface,
// so that tests answer them from a script while the program shows QMessageBox and QFileDialog.
#pragma once

#include <QString>

#include <cstdint>
#include <span>

class QWidget;

enum class MessageIcon : std::int32_t { Error = 0, Warning = 1, Information = 2 };

enum class YesNoCancel : std::int32_t { Yes = 0, No = 1, Cancel = 2 };

// One entry of a file dialog's filter list: what the user reads and the pattern it stands for.
struct FileFilter {
    const char* description;
    const char* pattern;
};

struct FileDialogRequest {
    QString initialFolder;
    QString proposedName;       // save dialogs: the name the dialog starts with
    QString defaultExtension;   // without the dot; added to a name typed without one
    std::span<const FileFilter> filters;
};

class DialogPort {
public:
    virtual ~DialogPort() = default;
    virtual YesNoCancel askYesNoCancel(QWidget* owner, const QString& caption, const QString& text,
                                       MessageIcon icon) = 0;
    // The chosen path, or empty when the dialog was cancelled.
    virtual QString chooseOpenPath(QWidget* owner, const FileDialogRequest& request) = 0;
    // Asks before an existing file is overwritten; empty when cancelled.
    virtual QString chooseSavePath(QWidget* owner, const FileDialogRequest& request) = 0;
    virtual void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) = 0;
};

// The boxes and dialogs of Qt.
class QtDialogPort final : public DialogPort {
public:
    YesNoCancel askYesNoCancel(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) override;
    QString chooseOpenPath(QWidget* owner, const FileDialogRequest& request) override;
    QString chooseSavePath(QWidget* owner, const FileDialogRequest& request) override;
    void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) override;
};

// The port in use: the one installed, else the Qt one.
DialogPort& dialogPort();
// Installs a port (null goes back to Qt's); returns the one it replaces, null for Qt's.
DialogPort* setDialogPort(DialogPort* port);

// Message `messageId` from the text tables in a box captioned "ZEMA".
void showProgramMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon);
