// The program's font dialog.
#include "dialogs/font_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "mainwin/commands/dialog_port.h"
#include "platform/bitmap.h"
#include "platform/canvas_font.h"

namespace {

// Edits a copy of a font record through a family box, a size box, four style boxes and a colour
// button. The controls hold the current state, apart from the colour and the note that a family
// was picked, which are members. Changes to the controls lead to refreshPreview, which builds its
// sample from chosenFont, so the preview shows the same record the caller gets after OK. The
// signals are connected only after the controls have their initial values, so filling them does
// not count as a user's choice.
QCheckBox* styleBox(QWidget* parent, const char* name, const QString& text, std::int32_t on) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(on != 0);
    return box;
}

}  // namespace

FontDialog::FontDialog(QWidget* owner, const tFont& initial, std::int32_t maxPointSize)
    : QDialog(owner), initial_(initial), colour_(initial.fontColour) {
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("ZEMA"));
    familyBox = new QFontComboBox(this);
    familyBox->setObjectName(QStringLiteral("familyBox"));
    // Shows the resolved family, which may differ from the stored name. The change signal is not
    // connected yet, so familyPicked_ stays false and the stored name survives.
    familyBox->setCurrentFont(QFont(resolveFontFamily(initial.fontName)));
    sizeBox = new QSpinBox(this);
    sizeBox->setObjectName(QStringLiteral("sizeBox"));
    // A limit of 0 or less still gives the valid range 1..1, and std::clamp below needs its lower
    // bound not above its upper one.
    sizeBox->setRange(1, std::max(1, maxPointSize));
    // A stored size beyond the limit is cut: 72 with a limit of 48 shows 48, and chosenFont then
    // returns 48 even if the box is never touched.
    sizeBox->setValue(std::clamp(initial.fontSize, 1, std::max(1, maxPointSize)));
    boldBox = styleBox(this, "boldBox", QStringLiteral("B"), initial.bold);
    italicBox = styleBox(this, "italicBox", QStringLiteral("I"), initial.italic);
    underlineBox = styleBox(this, "underlineBox", QStringLiteral("U"), initial.underline);
    strikeOutBox = styleBox(this, "strikeOutBox", QStringLiteral("S"), initial.strikeOut);
    // Each box wears the style it switches, so its letter serves as a sample.
    QFont b = boldBox->font();
    b.setBold(true);
    boldBox->setFont(b);
    QFont i = italicBox->font();
    i.setItalic(true);
    italicBox->setFont(i);
    QFont u = underlineBox->font();
    u.setUnderline(true);
    underlineBox->setFont(u);
    QFont s = strikeOutBox->font();
    s.setStrikeOut(true);
    strikeOutBox->setFont(s);
    colourButton = new QToolButton(this);
    colourButton->setObjectName(QStringLiteral("colourButton"));
    colourButton->setFixedSize(40, 20);
    preview = new QLabel(QStringLiteral(" AaBb123"), this);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setMinimumSize(220, 60);
    // A label does not paint its background by default; without this the black set in
    // refreshPreview would not show.
    preview->setAutoFillBackground(true);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* styles = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(boldBox), static_cast<QWidget*>(italicBox),
                       static_cast<QWidget*>(underlineBox), static_cast<QWidget*>(strikeOutBox)})
        styles->addWidget(w);
    styles->addStretch();
    auto* form = new QFormLayout;
    form->addRow(familyBox);
    form->addRow(sizeBox);
    form->addRow(styles);
    form->addRow(colourButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview);
    layout->addWidget(buttons);

    connect(familyBox, &QFontComboBox::currentFontChanged, this, [this] {
        // Set before the refresh, because chosenFont takes the family from the box only when this
        // is true.
        familyPicked_ = true;
        refreshPreview();
    });
    connect(sizeBox, &QSpinBox::valueChanged, this, &FontDialog::refreshPreview);
    for (QCheckBox* box : {boldBox, italicBox, underlineBox, strikeOutBox})
        connect(box, &QCheckBox::toggled, this, &FontDialog::refreshPreview);
    connect(colourButton, &QToolButton::clicked, this, &FontDialog::chooseColour);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // No signal has fired so far, so the first sample and colour swatch are drawn here.
    refreshPreview();
}

tFont FontDialog::chosenFont() const {
    // Starting from the initial record keeps whatever members the dialog has no control for.
    tFont f = initial_;
    // Once set, the flag stays: picking another family and then going back returns the name shown
    // in the box, not the stored one.
    if (familyPicked_) f.fontName = familyBox->currentFont().family().toStdString();
    f.fontSize = sizeBox->value();
    f.fontColour = colour_;
    f.bold = boldBox->isChecked() ? 1 : 0;
    f.italic = italicBox->isChecked() ? 1 : 0;
    f.underline = underlineBox->isChecked() ? 1 : 0;
    f.strikeOut = strikeOutBox->isChecked() ? 1 : 0;
    return f;
}

void FontDialog::chooseColour() {
    // An empty result leaves both the colour and the preview as they were.
    if (const std::optional<std::int32_t> c = dialogPort().chooseColour(this, colour_)) {
        colour_ = *c;
        refreshPreview();
    }
}

void FontDialog::refreshPreview() {
    const tFont f = chosenFont();
    QPixmap swatch(colourButton->size());
    swatch.fill(toQColor(static_cast<Colour>(f.fontColour)));
    colourButton->setIcon(swatch);
    // Without this the icon would be drawn at the style's default size instead of filling the 40
    // by 20 swatch.
    colourButton->setIconSize(swatch.size());
    // chosenFont may return the stored name, so it is resolved again to draw with the family the
    // box shows.
    QFont font(resolveFontFamily(f.fontName));
    font.setPointSize(f.fontSize);
    font.setBold(f.bold != 0);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    preview->setFont(font);
    QPalette p = preview->palette();
    p.setColor(QPalette::WindowText, toQColor(static_cast<Colour>(f.fontColour)));
    // The background is black whatever colour is chosen, so a black font cannot be seen in the
    // sample.
    p.setColor(QPalette::Window, Qt::black);
    preview->setPalette(p);
}
