// The program fonts dialog.
#include "dialogs/OP_LETRA.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/clickable_label.h"
#include "dialogs/options_launch.h"
#include "dialogs/window_helpers.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "platform/bitmap.h"
#include "platform/canvas_font.h"

namespace {

// Edits the four program fonts in place: a font picked in the font dialog is written into
// programOptions at once, and the copies taken by the constructor are what Cancel writes back. The
// current row of the list decides which font the preview shows and which one a click or Enter
// changes. Row changes and edits both end in refreshPreview, so the preview follows the stored
// font. OK has nothing left to store and just closes the dialog.
constexpr const char* PreviewText = " AaBb123";

// The program fonts in the order of the list.
tFont* programFont(int line) {
    ProgramOptions& o = programOptions;
    tFont* const fonts[] = {&o.hintFont, &o.namesFont, &o.numbersFont, &o.textFont};
    return fonts[std::clamp(line, 0, 3)];
}

}  // namespace

TOp_fon::TOp_fon(TForm1& form) : QDialog(&form) {
    setObjectName(QStringLiteral("TOp_fon"));
    setWindowTitle(textForId(1080, ""));
    // Copied before any control can change a font; CancelarClick relies on these being the values
    // at opening.
    for (int i = 0; i < 4; ++i) backups_[i] = *programFont(i);
    background_ = currentDocument ? currentDocument->backgroundColour : 0;

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->addItems({textForId(1081, ""), textForId(1082, ""), textForId(1033, ""),
                        QString::fromStdString(ToolPromptTexts[ToolTexto])});
    ListBox1->installEventFilter(this);
    GroupBox1 = new QGroupBox(textForId(1078, ""), this);
    Bevel1 = new QFrame(GroupBox1);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setToolTip(textForId(1079, ""));
    Label1 = new ClickableLabel(QString::fromLatin1(PreviewText), Bevel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    Label1->setMinimumSize(220, 80);
    Label1->setToolTip(Bevel1->toolTip());
    auto* bevel = new QVBoxLayout(Bevel1);
    bevel->addWidget(Label1);
    auto* group = new QVBoxLayout(GroupBox1);
    group->addWidget(Bevel1);
    // Enter on the list changes the font: no default button.
    QHBoxLayout* buttons = okCancelRow(this, Aceptar, "Aceptar", Cancelar, "Cancelar", false);
    auto* top = new QHBoxLayout;
    top->addWidget(ListBox1);
    top->addWidget(GroupBox1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ListBox1, &QListWidget::currentRowChanged, this, &TOp_fon::refreshPreview);
    connect(Label1, &ClickableLabel::clicked, this, &TOp_fon::Label1Click);
    connect(Aceptar, &QPushButton::clicked, this, &TOp_fon::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &TOp_fon::CancelarClick);
    ListBox1->setCurrentRow(0);
    refreshPreview();
}

tFont& TOp_fon::selectedFont() { return *programFont(ListBox1->currentRow()); }

void TOp_fon::refreshPreview() {
    const tFont& f = selectedFont();
    QFont font(resolveFontFamily(f.fontName));
    // QFont refuses point sizes of 0 or less, so such a stored size is previewed at 1 point.
    font.setPointSize(std::max(1, f.fontSize));
    font.setBold(f.bold != 0);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    Label1->setFont(font);
    Label1->setText(QString::fromLatin1(PreviewText));
    QPalette p = Label1->palette();
    p.setColor(QPalette::Window, toQColor(static_cast<Colour>(background_)));
    p.setColor(QPalette::WindowText, toQColor(static_cast<Colour>(f.fontColour)));
    Label1->setPalette(p);
}

void TOp_fon::Label1Click() {
    if (const std::optional<tFont> chosen = dialogPort().chooseFont(this, selectedFont(), ProgramFontMaxPoints))
        selectedFont() = *chosen;
    refreshPreview();
}

bool TOp_fon::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Label1Click();
            // Returning true keeps the key from the list and from the dialog.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TOp_fon::AceptarClick() { accept(); }

void TOp_fon::CancelarClick() {
    for (int i = 0; i < 4; ++i) *programFont(i) = backups_[i];
    // The qualified call matters: a plain reject() would come back here through the override and
    // recurse without end.
    QDialog::reject();
}

// Esc and the window's close button reach the dialog through reject, so they restore the fonts as
// the button does.
void TOp_fon::reject() { CancelarClick(); }

int runFontOptionsDialog(TForm1& form) {
    TOp_fon dialog(form);
    return showCentredModal(dialog, form);
}
