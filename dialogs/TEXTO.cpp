// The text editor window. Characters in the Symbol font are held in the edit as the Greek letters
// they show and stored as their Latin letters; run positions count two for each line break, as the
// text drawing reads them, so what is typed here is drawn the same on the canvas.
#include "dialogs/TEXTO.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dialogs/window_helpers.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/options/tool_codes.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "engine/model/utf8_text.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/commands/dialog_launchers.h"
#include "platform/bitmap.h"
#include "platform/canvas_font.h"
#include "render/draw_texts.h"
#include "render/symbol_text.h"

// Runs a modal rich-text window for the texts on the canvas and translates between stored lines
// with font runs and the document inside Memo1. loadText builds that document; line,
// characterFonts and formatAt read it back, relying on the stored font name kept in the character
// formats. ownFont follows the caret, and the format buttons go through applyToSelection. The two
// functions at the end open the window and point textEditorWindow at it while it runs, and its
// contents have to be read before that local window is gone.
TVTexto* textEditorWindow = nullptr;

namespace {

// The stored font name travels with each character format.
constexpr int FontNameProperty = QTextFormat::UserProperty + 1;

// Goes by the stored name and not by the platform family, which comes from resolveFontFamily and
// need not have the same name.
bool isSymbolFormat(const QTextCharFormat& format) {
    return isSymbolFontName(format.property(FontNameProperty).toString().toStdString());
}

// Maps whole code points, so a character beyond U+FFFF reaches the map in one piece; a result of
// that size is written back as its two UTF-16 halves.
QString mapped(const QString& text, char32_t (*map)(char32_t)) {
    QString out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        const char32_t m = map(c);
        if (QChar::requiresSurrogates(m)) {
            out.append(QChar::highSurrogate(m));
            out.append(QChar::lowSurrogate(m));
        } else {
            out.append(QChar(static_cast<char16_t>(m)));
        }
    }
    return out;
}

// These two are the crossing points between storage and edit. The flag must describe the font of
// exactly the text passed, so mixed text has to be split by format first.
QString shownText(const QString& stored, bool symbol) { return symbol ? mapped(stored, symbolGlyphFor) : stored; }
QString storedText(const QString& shown, bool symbol) { return symbol ? mapped(shown, storedLetterForGlyph) : shown; }

// Gives null when the owner is missing or is some other widget; the callers then do without the
// main window.
TForm1* mainWindowOf(QWidget* owner) { return dynamic_cast<TForm1*>(owner); }

QString menuCaption(const TForm1* main, QAction* TForm1::*item, const char* fallback) {
    if (main && main->*item && !(main->*item)->text().isEmpty()) return (main->*item)->text();
    return QString::fromUtf8(fallback);
}

// Recomputing is asked for when the text may have changed; hiding it for the time of the edit
// needs just a redraw. FormPaint comes last, to show what was drawn.
void redrawAndPaint(TForm1* main, bool recompute) {
    if (!main) return;
    if (CanvasStateMachine* m = main->canvasMachine()) {
        if (recompute) m->recomputeAndRedrawAll(false);
        else m->redrawAll();
    }
    main->FormPaint();
}

}  // namespace

QTextCharFormat charFormatOfRecord(const tFont& record) {
    QTextCharFormat f;
    // At most 31 characters of a name reach a platform font.
    const std::string name(utf8Prefix(record.fontName, PlatformFontNameChars));
    f.setProperty(FontNameProperty, QString::fromStdString(name));
    f.setFontFamilies(QStringList{resolveFontFamily(name)});
    // A size of 0 or less is left out of the format, so the document's default font decides the
    // size shown.
    if (record.fontSize > 0) f.setFontPointSize(record.fontSize);
    f.setFontWeight(record.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(record.italic != 0);
    f.setFontUnderline(record.underline != 0);
    f.setFontStrikeOut(record.strikeOut != 0);
    f.setForeground(toQColor(static_cast<Colour>(record.fontColour) & 0xFFFFFFu));
    return f;
}

// Properties the format doesn't carry keep the fallback's value. Text typed without a size
// therefore reads back in the fallback's size, not in the screen-adjusted size of the memo's font.
tFont recordOfCharFormat(const QTextCharFormat& format, const tFont& fallback) {
    tFont r = fallback;
    if (format.hasProperty(FontNameProperty)) r.fontName = format.property(FontNameProperty).toString().toStdString();
    // Stored sizes are whole points: 10.4 becomes 10 and 10.5 becomes 11.
    if (format.hasProperty(QTextFormat::FontPointSize) && format.fontPointSize() > 0)
        r.fontSize = static_cast<std::int32_t>(std::lround(format.fontPointSize()));
    // Weights between normal and bold, such as demi-bold, are stored as not bold.
    if (format.hasProperty(QTextFormat::FontWeight)) r.bold = format.fontWeight() >= QFont::Bold ? 1 : 0;
    if (format.hasProperty(QTextFormat::FontItalic)) r.italic = format.fontItalic() ? 1 : 0;
    // setFontUnderline records an underline style, so a test for FontUnderline alone would miss it
    // and keep the fallback's value.
    if (format.hasProperty(QTextFormat::TextUnderlineStyle) || format.hasProperty(QTextFormat::FontUnderline))
        r.underline = format.fontUnderline() ? 1 : 0;
    if (format.hasProperty(QTextFormat::FontStrikeOut)) r.strikeOut = format.fontStrikeOut() ? 1 : 0;
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        r.fontColour = static_cast<std::int32_t>(fromQColor(format.foreground().color()) & 0xFFFFFFu);
    return r;
}

// --- Memo1 ---------------------------------------------------------------------------------------

TextMemo::TextMemo(QWidget* parent) : QTextEdit(parent) {
    setObjectName(QStringLiteral("Memo1"));
    setAcceptRichText(false);
    // Without wrapping, a line on screen is one block of the document, which is what becomes one
    // stored line.
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Turns the built-in menu into a signal, which TVTexto answers with PMenu1.
    setContextMenuPolicy(Qt::CustomContextMenu);
}

QString TextMemo::shownForTyping(const QString& text) const { return shownText(text, isSymbolFormat(currentCharFormat())); }

bool TextMemo::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void TextMemo::insertFromMimeData(const QMimeData* source) {
    // Only the plain text comes in, in the typing position's font: never another program's fonts.
    if (source && source->hasText()) insertPlainText(shownForTyping(source->text()));
}

void TextMemo::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Printable keys in the Symbol font are inserted here as their glyphs. Shortcuts, Enter,
    // Backspace and text in other fonts keep the normal handling of QTextEdit.
    if (plain && !text.isEmpty() && text.at(0).isPrint() && isSymbolFormat(currentCharFormat())) {
        insertPlainText(shownForTyping(text));
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TextMemo::mousePressEvent(QMouseEvent* event) {
    // Remembered so that the context menu opens after a mouse press in the editor; FormShow clears
    // it at each showing.
    mousePressed = true;
    QTextEdit::mousePressEvent(event);
}

// --- TVTexto -------------------------------------------------------------------------------------

TVTexto::TVTexto(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TVTexto"));
    ownFont = programOptions.textFont;
    Memo1 = new TextMemo(this);
    auto toolButton = [this](const char* name, const QString& caption, bool toggle) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setCheckable(toggle);
        // The caret and the selection stay in the editor while the buttons are used.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    B_font = toolButton("B_font", QStringLiteral("F"), false);
    B_bold = toolButton("B_bold", QStringLiteral("N"), true);
    B_italic = toolButton("B_italic", QStringLiteral("K"), true);
    B_under = toolButton("B_under", QStringLiteral("S"), true);
    B_color = toolButton("B_color", QStringLiteral("C"), false);
    B_Lgriega = toolButton("B_Lgriega", QString(QChar(0x03B1)) + QChar(0x03B2), true);
    QFont f = B_bold->font();
    f.setBold(true);
    B_bold->setFont(f);
    f = B_italic->font();
    f.setItalic(true);
    B_italic->setFont(f);
    f = B_under->font();
    f.setUnderline(true);
    B_under->setFont(f);
    B_OK = new QPushButton(QStringLiteral("OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    // Dialog buttons are auto-default otherwise, and Enter could then press one of them.
    B_OK->setAutoDefault(false);
    B_cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    B_cancelar->setObjectName(QStringLiteral("B_cancelar"));
    B_cancelar->setAutoDefault(false);

    PMenu1 = new QMenu(this);
    PMenu1->setObjectName(QStringLiteral("PMenu1"));
    // The actions start without captions; FormShow fills them in from the main window's menu.
    MP_cortar = PMenu1->addAction(QString());
    MP_copiar = PMenu1->addAction(QString());
    MP_pegar = PMenu1->addAction(QString());
    MP_delete = PMenu1->addAction(QString());
    PMenu1->addSeparator();
    MP_seltodo = PMenu1->addAction(QString());

    auto* panel = new QHBoxLayout;
    panel->setObjectName(QStringLiteral("Panel1"));
    for (QToolButton* b : {B_font, B_bold, B_italic, B_under, B_color, B_Lgriega}) panel->addWidget(b);
    panel->addStretch(1);
    panel->addWidget(B_OK);
    panel->addWidget(B_cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addLayout(panel);
    resize(420, 220);

    connect(B_font, &QToolButton::clicked, this, &TVTexto::B_fontClick);
    connect(B_bold, &QToolButton::clicked, this, &TVTexto::B_boldClick);
    connect(B_italic, &QToolButton::clicked, this, &TVTexto::B_italicClick);
    connect(B_under, &QToolButton::clicked, this, &TVTexto::B_underClick);
    connect(B_color, &QToolButton::clicked, this, &TVTexto::B_colorClick);
    connect(B_Lgriega, &QToolButton::clicked, this, &TVTexto::B_LgriegaClick);
    connect(B_OK, &QPushButton::clicked, this, [this] { done(ModalResultOk); });
    connect(B_cancelar, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
    // Both signals are needed: the typing format can change without the selection changing, and
    // the selection can change without a new typing format.
    connect(Memo1, &QTextEdit::currentCharFormatChanged, this, &TVTexto::Memo1SelectionChange);
    connect(Memo1, &QTextEdit::selectionChanged, this, &TVTexto::Memo1SelectionChange);
    // contentsChanged is also sent when just formatting changes, so the cached fonts can't outlive
    // a new bold or colour.
    connect(Memo1->document(), &QTextDocument::contentsChanged, this, [this] { cacheValid_ = false; });
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A request that comes without a mouse press since the window was shown, for example from
        // the menu key, opens nothing.
        if (!Memo1->mousePressed) return;
        PMenu1Popup();
        PMenu1->popup(Memo1->viewport()->mapToGlobal(at));
    });
    connect(MP_cortar, &QAction::triggered, Memo1, &QTextEdit::cut);
    connect(MP_copiar, &QAction::triggered, Memo1, &QTextEdit::copy);
    connect(MP_pegar, &QAction::triggered, Memo1, &QTextEdit::paste);
    // textCursor() returns a copy, yet removing through it edits the shared document.
    connect(MP_delete, &QAction::triggered, this, [this] { Memo1->textCursor().removeSelectedText(); });
    connect(MP_seltodo, &QAction::triggered, Memo1, &QTextEdit::selectAll);
}

TVTexto::~TVTexto() {
    // Cleared just by the window it points to, so destroying another one leaves the current editor
    // registered.
    if (textEditorWindow == this) textEditorWindow = nullptr;
}

bool TVTexto::event(QEvent* event) { return claimDialogKeys(event) || QDialog::event(event); }

void TVTexto::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TVTexto::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        done(ModalResultCancel);
        return;
    }
    // Enter belongs to the editor (a new line), never to a button of the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(event);
}

void TVTexto::FormShow() {
    // A fixed copy for characterFonts to fall back on, since ownFont moves with the caret from
    // here on. Callers must therefore set ownFont before the window is shown.
    shownFont_ = ownFont;
    // The editor's own font in the size that shows as many pixels as the drawing gives the text,
    // which sizes fonts for 96 pixels per inch; the size stored stays the own font's: new typing
    // carries no size of its own and reads back as the own font's.
    tFont shown = ownFont;
    shown.fontSize = normaliseFontSize(ownFont.fontSize, screenPixelsPerInch(*this));
    const QFont memoFont = charFormatOfRecord(shown).font();
    Memo1->setFont(memoFont);
    Memo1->document()->setDefaultFont(memoFont);
    // Loaded text brings its own formats; an empty document has none, so the typing position gets
    // the own font.
    if (Memo1->document()->isEmpty()) {
        QTextCharFormat typing = charFormatOfRecord(ownFont);
        // The size is dropped so that new letters show in the memo's adjusted size, as explained
        // above.
        typing.clearProperty(QTextFormat::FontPointSize);
        Memo1->setCurrentCharFormat(typing);
    }
    const QColor background =
        toQColor(static_cast<Colour>(currentDocument ? currentDocument->backgroundColour : 0) & 0xFFFFFFu);
    QPalette p = palette();
    p.setColor(QPalette::Window, background);
    setPalette(p);
    QPalette memo = Memo1->palette();
    // The text area is filled with Base, so the Window colour set on the dialog doesn't colour it.
    memo.setColor(QPalette::Base, background);
    Memo1->setPalette(memo);
    Memo1->setFocus();
    Memo1->mousePressed = false;
    const std::string& prompt = ToolPromptTexts[ToolTexto];
    setWindowTitle(prompt.empty() ? QStringLiteral("Texto") : QString::fromStdString(prompt));
    B_font->setToolTip(textForId(1102, "Tipo de letra"));
    const TForm1* main = mainWindowOf(parentWidget());
    MP_cortar->setText(menuCaption(main, &TForm1::M_cortar, "Cortar"));
    MP_copiar->setText(menuCaption(main, &TForm1::M_copiar, "Copiar"));
    MP_pegar->setText(menuCaption(main, &TForm1::M_pegar, "Pegar"));
    MP_delete->setText(menuCaption(main, &TForm1::M_ElimSel, "Eliminar selección"));
    MP_seltodo->setText(menuCaption(main, &TForm1::M_selec_todo, "Seleccionar todo"));
    // Called directly because showing the window need not send a signal that would set the
    // buttons.
    Memo1SelectionChange();
}

// Rebuilds the document line by line, cutting each line where the run changes. c is the run
// position at which the current line starts: with the lines "abc" and "de" the second one starts
// at 5, after three characters and two for the break. Without runs the whole text takes baseFont.
void TVTexto::loadText(const std::vector<std::string>& lines, const std::vector<FWordTxt>& runs,
                       std::int32_t runCount, const tFont& baseFont) {
    // runCount may differ from the size of the vector: a negative count uses no run and one that
    // is too large uses those present.
    const std::vector<FWordTxt> used(runs.begin(),
                                     runs.begin() + std::clamp<std::ptrdiff_t>(runCount, 0,
                                                                               static_cast<std::ptrdiff_t>(runs.size())));
    std::vector<std::int64_t> runEnds;
    std::int64_t end = 0;
    // Running ends, exclusive: lengths 5 and 4 give 5 and 9. A negative length counts as 0, so the
    // ends can't go backwards.
    for (const FWordTxt& run : used) runEnds.push_back(end += std::max(run.runLength, 0));
    // The font of run position c and where its run ends; past the last run that run goes on.
    auto fontAt = [&](std::int64_t c, std::int64_t& runEnd) -> const tFont& {
        // With the ends 5 and 9, position 4 belongs to the first run and position 5 to the second.
        // A run of length 0 is passed over unless it is the last.
        for (std::size_t i = 0; i < used.size(); ++i)
            if (c < runEnds[i] || i + 1 == used.size()) {
                runEnd = i + 1 == used.size() ? INT64_MAX : runEnds[i];
                return used[i].runFont;
            }
        runEnd = INT64_MAX;
        return baseFont;
    };

    Memo1->clear();
    QTextCursor cursor(Memo1->document());
    cursor.beginEditBlock();
    std::int64_t c = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const QList<uint> chars = QString::fromStdString(lines[li]).toUcs4();
        const auto n = static_cast<std::int64_t>(chars.size());
        std::int64_t runEnd = 0;
        // The new block gets the font at its start even if the line is empty, and characterFonts
        // reads it back from there. The first line needs no insertBlock, since a cleared document
        // already has one block.
        if (li > 0) cursor.insertBlock(QTextBlockFormat(), charFormatOfRecord(fontAt(c, runEnd)));
        for (std::int64_t pos = c; pos < c + n;) {
            const tFont& font = fontAt(pos, runEnd);
            // The piece ends with the run or the line, whichever comes first: a six-letter line
            // whose run ends at 4 goes in as 4 and then 2 letters. The minimum of 1 keeps the loop
            // moving.
            const std::int64_t take = std::max<std::int64_t>(std::min(runEnd, c + n) - pos, 1);
            QString piece;
            for (std::int64_t k = pos - c; k < pos - c + take && k < n; ++k) {
                const char32_t ch = chars[static_cast<qsizetype>(k)];
                piece.append(QString::fromUcs4(&ch, 1));
            }
            cursor.insertText(shownText(piece, isSymbolFontName(font.fontName)), charFormatOfRecord(font));
            pos += take;
        }
        // An empty first line has had neither a block nor text inserted with a font, so the font
        // is set on the existing block.
        if (n == 0 && li == 0) cursor.setBlockCharFormat(charFormatOfRecord(fontAt(c, runEnd)));
        // The break takes two positions although the document holds it as one separator;
        // characterCount and formatAt count the same way.
        c += n + 2;
    }
    cursor.endEditBlock();
    QTextCursor start(Memo1->document());
    start.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(start);
    cacheValid_ = false;
}

void TVTexto::Memo1SelectionChange() {
    // ownFont is both fallback and result: what the caret's format leaves open, such as the size,
    // stays as it was.
    ownFont = recordOfCharFormat(Memo1->currentCharFormat(), ownFont);
    colourTag = ownFont.fontColour;
    // setChecked doesn't send clicked, so updating the buttons can't apply a format again.
    B_bold->setChecked(ownFont.bold != 0);
    B_italic->setChecked(ownFont.italic != 0);
    B_under->setChecked(ownFont.underline != 0);
    B_Lgriega->setChecked(isSymbolFontName(ownFont.fontName));
}

void TVTexto::setStyle(std::int32_t bit, bool on) {
    // Just the one property goes into the change, so a selection in mixed fonts keeps its other
    // differences.
    QTextCharFormat change;
    switch (bit) {
    case 1: change.setFontWeight(on ? QFont::Bold : QFont::Normal); break;
    case 2: change.setFontItalic(on); break;
    case 4: change.setFontUnderline(on); break;
    }
    applyToSelection(change);
}

void TVTexto::B_boldClick() { setStyle(1, B_bold->isChecked()); }
void TVTexto::B_italicClick() { setStyle(2, B_italic->isChecked()); }
void TVTexto::B_underClick() { setStyle(4, B_under->isChecked()); }

void TVTexto::B_colorClick() {
    const std::optional<std::int32_t> chosen = dialogPort().chooseColour(this, colourTag);
    if (!chosen) return;
    QTextCharFormat change;
    change.setForeground(toQColor(static_cast<Colour>(*chosen) & 0xFFFFFFu));
    applyToSelection(change);
}

void TVTexto::B_fontClick() {
    if (const std::optional<tFont> chosen = dialogPort().chooseFont(this, ownFont, TextEditorMaxPointSize))
        ownFont = *chosen;
    // With a selection, applyToSelection ends in Memo1SelectionChange, which reads ownFont anew
    // from the caret. The copy brings back the font as applied.
    const tFont chosenFont = ownFont;
    applyToSelection(charFormatOfRecord(chosenFont));
    ownFont = chosenFont;
    if (isSymbolFontName(ownFont.fontName)) {
        B_Lgriega->setChecked(true);
        // Called by hand because setChecked doesn't trigger the click handler.
        B_LgriegaClick();
    }
}

void TVTexto::B_LgriegaClick() {
    // Without a selection the typing position takes the font, so the next letters are Greek.
    const std::string name = B_Lgriega->isChecked() ? std::string("Symbol") : programOptions.textFont.fontName;
    QTextCharFormat change;
    // Name and family must change together: the name decides the letter mapping and what is
    // stored, the family what is seen. Size, style and colour are left alone.
    change.setProperty(FontNameProperty, QString::fromStdString(name));
    change.setFontFamilies(QStringList{resolveFontFamily(name)});
    applyToSelection(change);
    // If the program's text font is itself Symbol, the button goes back to checked.
    B_Lgriega->setChecked(isSymbolFontName(name));
}

// Changes the format while keeping what the letters store. It notes the stored letters under the
// old fonts, merges the change, then rewrites characters whose glyph differs under the new font. A
// selected Greek alpha in Symbol stores "a", so a change to a Latin font turns it into "a" on
// screen.
void TVTexto::applyToSelection(const QTextCharFormat& change) {
    QTextCursor selection = Memo1->textCursor();
    if (!selection.hasSelection()) {
        // With nothing selected just the typing format changes; no letter has to be rewritten.
        Memo1->mergeCurrentCharFormat(change);
        return;
    }
    const int anchor = selection.anchor(), position = selection.position();
    const int from = selection.selectionStart(), to = selection.selectionEnd();
    // What each selected character stores, read in its old font.
    std::vector<QString> stored;
    QTextCursor at(Memo1->document());
    for (int p = from; p < to; ++p) {
        at.setPosition(p);
        // A cursor reports the format of the character before it, so standing at p + 1 describes
        // character p.
        at.setPosition(p + 1, QTextCursor::KeepAnchor);
        stored.push_back(storedText(at.selectedText(), isSymbolFormat(at.charFormat())));
    }
    // Must stand between the two loops: the first needs the old formats, the second the new ones.
    Memo1->mergeCurrentCharFormat(change);
    at.beginEditBlock();
    for (int p = from; p < to; ++p) {
        at.setPosition(p);
        at.setPosition(p + 1, QTextCursor::KeepAnchor);
        const QString old = at.selectedText();
        // Line breaks keep their place in stored, so the index p - from stays right, but have no
        // glyph to rewrite.
        if (old == QChar(QChar::ParagraphSeparator)) continue;
        const QTextCharFormat format = at.charFormat();
        const QString shown = shownText(stored[static_cast<std::size_t>(p - from)], isSymbolFormat(format));
        // Equal length is required because the loop and the saved selection count positions; a
        // longer or shorter replacement would shift those that follow.
        if (shown != old && shown.size() == old.size()) at.insertText(shown, format);
    }
    at.endEditBlock();
    QTextCursor back(Memo1->document());
    // Anchor first, then position, so a selection made backwards stays backwards.
    back.setPosition(anchor);
    back.setPosition(position, QTextCursor::KeepAnchor);
    Memo1->setTextCursor(back);
    Memo1SelectionChange();
}

void TVTexto::PMenu1Popup() {
    const bool selected = Memo1->textCursor().hasSelection();
    MP_seltodo->setEnabled(!Memo1->document()->isEmpty());
    MP_cortar->setEnabled(selected);
    MP_copiar->setEnabled(selected);
    MP_delete->setEnabled(selected);
    // The clipboard can give no data at all, hence the null test before hasText.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    MP_pegar->setEnabled(clip && clip->hasText());
}

// --- What creation reads -------------------------------------------------------------------------

std::int32_t TVTexto::lineCount() const {
    // An empty document still has one block and would count as one line. A single line break makes
    // it non-empty and gives two.
    return Memo1->document()->isEmpty() ? 0 : Memo1->document()->blockCount();
}

std::string TVTexto::line(std::int32_t i) const {
    const QTextBlock block = Memo1->document()->findBlockByNumber(i);
    if (!block.isValid()) return {};
    QString out;
    // A fragment has one format throughout, so the Symbol test holds for its whole text and Greek
    // and Latin parts of a line are converted separately.
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid()) out += storedText(fragment.text(), isSymbolFormat(fragment.charFormat()));
    }
    return out.toStdString();
}

std::vector<std::string> TVTexto::storedLines() const {
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < lineCount(); ++i) lines.push_back(line(i));
    return lines;
}

// Replaces the text of one line and gives it a single format, that of its first fragment. The text
// should hold no line break, because insertText would make further blocks of it and shift the line
// numbers.
void TVTexto::setLine(std::int32_t i, const std::string& text) {
    const QTextBlock block = Memo1->document()->findBlockByNumber(i);
    if (!block.isValid()) return;
    QTextCursor cursor(block);
    const QTextCharFormat format = block.length() > 1 ? block.begin().fragment().charFormat() : block.charFormat();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(shownText(QString::fromStdString(text), isSymbolFormat(format)), format);
    cacheValid_ = false;
}

// Holds one list per line with a font for each character and one more for the break, so "abc"
// gives four entries and an empty line one. The returned reference shows the new contents after a
// rebuild, so don't keep it across edits.
const std::vector<std::vector<tFont>>& TVTexto::characterFonts() const {
    if (cacheValid_) return fontsCache_;
    fontsCache_.clear();
    for (QTextBlock block = Memo1->document()->begin(); block.isValid(); block = block.next()) {
        std::vector<tFont> fonts;
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const tFont font = recordOfCharFormat(fragment.charFormat(), shownFont_);
            // Counted in code points, as loadText counts run positions; a surrogate pair is one
            // character.
            fonts.insert(fonts.end(), static_cast<std::size_t>(fragment.text().toUcs4().size()), font);
        }
        // The line break is in the font of the character before it, so a line end starts no run.
        fonts.push_back(fonts.empty() ? recordOfCharFormat(block.charFormat(), shownFont_) : fonts.back());
        fontsCache_.push_back(std::move(fonts));
    }
    cacheValid_ = true;
    return fontsCache_;
}

std::int32_t TVTexto::characterCount() const {
    // An empty document still yields one entry in characterFonts, for its single block.
    if (lineCount() == 0) return 0;
    std::int64_t n = 0;
    // Drops the extra entry for the break and adds the break's two positions; the last line's two
    // come off below. "abc" and "de" give 5 + 4 - 2 = 7.
    for (const std::vector<tFont>& line : characterFonts()) n += static_cast<std::int64_t>(line.size()) - 1 + 2;
    return static_cast<std::int32_t>(std::min<std::int64_t>(n - 2, INT32_MAX));
}

// Walks the lines, taking off each line's characters and its break. For "abc" and "de", positions
// 3 and 4 are the break and give the font of "c", while 5 gives that of "d". Positions past the
// end get the last font.
tFont TVTexto::formatAt(std::int32_t position) const {
    std::int64_t c = position;
    const std::vector<std::vector<tFont>>& lines = characterFonts();
    for (const std::vector<tFont>& fonts : lines) {
        const auto chars = static_cast<std::int64_t>(fonts.size()) - 1;
        if (c < chars) return fonts[static_cast<std::size_t>(c)];
        if (c < chars + 2) return fonts.back();
        c -= chars + 2;
    }
    return lines.empty() ? ownFont : lines.back().back();
}

// --- The two uses --------------------------------------------------------------------------------

std::int32_t runTextEditor(QWidget* owner, QPoint screenTopLeft,
                           const std::function<void(const std::vector<std::string>& lines)>& accepted) {
    TVTexto window(owner);
    window.ownFont = programOptions.textFont;
    window.move(screenTopLeft);
    keepOnScreen(window);
    textEditorWindow = &window;
    const int result = dialogPort().runModal(window);
    // Called while the window exists and textEditorWindow still points to it, so the callback can
    // read the fonts as well as the lines.
    if (result == ModalResultOk && accepted) accepted(window.storedLines());
    textEditorWindow = nullptr;
    // Any result other than OK counts as Cancel.
    return result == ModalResultOk ? ModalResultOk : ModalResultCancel;
}

std::int32_t editTextElement(QWidget* owner, TextElement* text) {
    if (!text) return ModalResultCancel;
    TForm1* main = mainWindowOf(owner);
    TVTexto window(owner);
    tFont base = text->baseFont ? *text->baseFont : programOptions.textFont;
    tFont coloured = base;
    // The element's colour replaces the one in its base font, both for text that no run covers and
    // for new typing.
    coloured.fontColour = text->colour;
    window.loadText(text->lines, text->runs, text->runCount, coloured);

    int px = 0, py = 0;
    mapWorldToScreen(text->x, text->y, px, py);
    QPoint at(px, py);
    // mapWorldToScreen gives a point on the canvas, while move on a window takes screen
    // coordinates.
    if (main && main->canvas) at = main->canvas->mapToGlobal(at);
    window.move(at);
    keepOnScreen(window);
    // Only the editor shows the text meanwhile; afterwards it is as visible as it was.
    const std::int32_t visibility = text->visible;
    text->visible = VisibilityHidden;
    redrawAndPaint(main, false);

    // Set after loadText, because filling the memo can reach Memo1SelectionChange and overwrite
    // ownFont. FormShow then takes this value as the font to fall back on.
    window.ownFont = coloured;
    textEditorWindow = &window;
    const int result = dialogPort().runModal(window);
    if (result == ModalResultOk) {
        if (currentDocument) currentDocument->modified = 1;
        if (hasNonBlankLine(window.storedLines())) {
            // Gets just the element, so it has to run before textEditorWindow is cleared.
            loadTextFromEditor(text);
            text->visible = visibility;
        } else {
            // A text left with nothing but blank lines is removed. The pointer is set to null
            // because the element must not be touched afterwards, not even to restore its
            // visibility.
            deleteElement(text);
            text = nullptr;
        }
    } else {
        // Cancel changes nothing in the element except to undo the hiding.
        text->visible = visibility;
    }
    textEditorWindow = nullptr;
    redrawAndPaint(main, true);
    return result == ModalResultOk ? ModalResultOk : ModalResultCancel;
}
