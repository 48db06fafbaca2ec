// The modal questions, messages, file, colour, font and text dialogs, and the modal showing of the
// program's own windows, go through one small interface, so that tests answer them from a script
// while the program shows Qt's boxes and dialogs.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

#include "engine/model/elem.h"

class QDialog;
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

    // The rest answer "cancelled" unless a port says otherwise, so a script answers only what its
    // test asks for, and nothing ever waits for a user who is not there.

    // A question with Yes and No; true for Yes. Unless overridden, the Yes / No / Cancel question,
    // where only Yes counts.
    virtual bool askYesNo(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon);
    // The colour dialog, opened full, starting at `initial` (0x00BBGGRR); the colour chosen, none
    // when cancelled.
    virtual std::optional<std::int32_t> chooseColour(QWidget* owner, std::int32_t initial);
    // The program's font dialog (name, size up to maxPointSize, styles and colour) starting at
    // `initial`; none when cancelled.
    virtual std::optional<tFont> chooseFont(QWidget* owner, const tFont& initial, std::int32_t maxPointSize);
    // A line of text with a caption and a label, starting at `initial`; none when cancelled.
    virtual std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& label,
                                           const QString& initial);
    // Shows one of the program's windows modally and returns its result (QDialog::Accepted,
    // Rejected or the value given to done()). Tests drive the window with real events instead and
    // return at once.
    virtual int runModal(QDialog& window);
};

// The boxes and dialogs of Qt.
class QtDialogPort final : public DialogPort {
public:
    YesNoCancel askYesNoCancel(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) override;
    QString chooseOpenPath(QWidget* owner, const FileDialogRequest& request) override;
    QString chooseSavePath(QWidget* owner, const FileDialogRequest& request) override;
    void showMessage(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) override;
    bool askYesNo(QWidget* owner, const QString& caption, const QString& text, MessageIcon icon) override;
    std::optional<std::int32_t> chooseColour(QWidget* owner, std::int32_t initial) override;
    std::optional<tFont> chooseFont(QWidget* owner, const tFont& initial, std::int32_t maxPointSize) override;
    std::optional<QString> askText(QWidget* owner, const QString& caption, const QString& label,
                                   const QString& initial) override;
    int runModal(QDialog& window) override;
};

// The port in use: the one installed, else the Qt one.
DialogPort& dialogPort();
// Installs a port (null goes back to Qt's); returns the one it replaces, null for Qt's.
DialogPort* setDialogPort(DialogPort* port);

// Message `messageId` from the text tables in a box captioned "ZEMA".
void showProgramMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon);
