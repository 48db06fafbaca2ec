// TVTexto: the rich-text editor of text elements. The user types lines and gives any part a font,
// bold, italic, underline, a colour or Greek letters (the Symbol font). The window knows nothing of
// elements: its callers fill it from a text's lines and runs and creation reads it back as a
// TextEditorSource while it is open.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QTextEdit>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/constructions/create_element.h"
#include "engine/model/elem.h"

class QMenu;
class QAction;
class QTextCharFormat;
class QToolButton;
class QPushButton;

// The sizes the editor's font dialog offers.
constexpr std::int32_t TextEditorMaxPointSize = 72;

// A character format as a font record and back. The record's name is kept with the format (a
// stored "Arial" is shown in the packaged font that stands for it but read back as "Arial"); what a
// format leaves unset is taken from `fallback`.
QTextCharFormat charFormatOfRecord(const tFont& record);
tFont recordOfCharFormat(const QTextCharFormat& format, const tFont& fallback);

// Memo1: pastes plain text only, and shows letters typed or pasted in the Symbol font as the Greek
// letters that font stands for.
class TextMemo final : public QTextEdit {
    Q_OBJECT

public:
    explicit TextMemo(QWidget* parent);

    bool mousePressed = false;  // the pop-up menu opens only after a press in the editor

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // The text as the typing position's font shows it.
    QString shownForTyping(const QString& text) const;
};

class TVTexto final : public QDialog, public TextEditorSource {
    Q_OBJECT

public:
    explicit TVTexto(QWidget* owner);
    ~TVTexto() override;

    // Filling: the default colour of the text, then the lines with their runs (no runs: all in
    // `baseFont`); the caret goes to the start.
    void loadText(const std::vector<std::string>& lines, const std::vector<FWordTxt>& runs, std::int32_t runCount,
                  const tFont& baseFont);

    void FormShow();
    void B_fontClick();
    void B_boldClick();
    void B_italicClick();
    void B_underClick();
    void B_colorClick();
    void B_LgriegaClick();
    void Memo1SelectionChange();
    void PMenu1Popup();

    // TextEditorSource: positions count two for each line break, as the text drawing does.
    tFont editorFont() const override { return ownFont; }
    std::int32_t lineCount() const override;
    std::string line(std::int32_t i) const override;
    void setLine(std::int32_t i, const std::string& text) override;
    std::int32_t characterCount() const override;
    tFont formatAt(std::int32_t position) const override;

    // The lines as stored (Greek letters of the Symbol font back to their Latin letters).
    std::vector<std::string> storedLines() const;

    tFont ownFont;             // the font of new typing and where the font dialog starts
    std::int32_t colourTag = 0;  // B_color's Tag: the selection's colour

    TextMemo* Memo1 = nullptr;
    QToolButton* B_font = nullptr;
    QToolButton* B_bold = nullptr;
    QToolButton* B_italic = nullptr;
    QToolButton* B_under = nullptr;
    QToolButton* B_color = nullptr;
    QToolButton* B_Lgriega = nullptr;
    QPushButton* B_OK = nullptr;
    QPushButton* B_cancelar = nullptr;
    QMenu* PMenu1 = nullptr;
    QAction* MP_cortar = nullptr;
    QAction* MP_copiar = nullptr;
    QAction* MP_pegar = nullptr;
    QAction* MP_delete = nullptr;
    QAction* MP_seltodo = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A style bit of the selection (or of the typing position) set or cleared.
    void setStyle(std::int32_t bit, bool on);
    // `change` merged into the selection, or into the typing position when nothing is selected; the
    // selected letters keep what they store when the Symbol font comes or goes.
    void applyToSelection(const QTextCharFormat& change);
    // The font of every stored character of each line, and of each line's break.
    const std::vector<std::vector<tFont>>& characterFonts() const;

    tFont shownFont_;  // Memo1's font when the window was shown: what a format leaves unset
    mutable std::vector<std::vector<tFont>> fontsCache_;
    mutable bool cacheValid_ = false;
};

// The window while it is open (creation reads it then), null otherwise.
extern TVTexto* textEditorWindow;

// A new text: the editor at `screenTopLeft` (kept on the screen) with the main window's text font;
// on OK `accepted` runs with the lines while the window can still be read. ModalResultOk or
// ModalResultCancel.
std::int32_t runTextEditor(QWidget* owner, QPoint screenTopLeft,
                           const std::function<void(const std::vector<std::string>& lines)>& accepted);

// An existing text edited in place (the caller has taken the undo checkpoint): the editor over the
// text, which is hidden meanwhile; OK stores the editor's text back (or deletes the text when no
// line holds anything but blanks) and marks the document modified; Cancel changes nothing. The
// text's own visibility comes back either way, so a hidden text stays hidden. Redraws and paints.
std::int32_t editTextElement(QWidget* owner, TextElement* text);
