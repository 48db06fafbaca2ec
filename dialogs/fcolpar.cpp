// The parametric colour window: three radio choices, the hue scroll bar, and the three bars painted
// from the same colour function the drawing uses.
#include "dialogs/fcolpar.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <utility>

#include "dialogs/window_helpers.h"
#include "mainwin/commands/dialog_launchers.h"
#include "platform/bitmap.h"
#include "render/view.h"

namespace {

// Lets the user pick a colour mode number: 1 and 2 for the first two choices, or the scroll bar's
// value for the third. Each bar asks a callback for its mode whenever it paints, so the third bar
// follows the scroll bar with nothing more than a repaint request. OK stores the number in
// colourModeChoice before closing, and runParametricColourWindow copies it to the caller only on
// that result.
constexpr int FirstHueMode = 3;
constexpr int LastHueMode = 100;
constexpr int StrokeWidth = 3;

}  // namespace

ParametricColourBar::ParametricColourBar(std::function<std::int32_t()> mode, QWidget* parent)
    : QWidget(parent), mode_(std::move(mode)) {
    setMinimumSize(200, 18);
}

void ParametricColourBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const std::int32_t mode = mode_();
    // Each stroke covers x - 1 to x + 1, so neighbours meet without gaps: the one at 0 ends at
    // pixel 1 and the one at 3 starts at pixel 2. At width 200 the last stroke is at 198, with t =
    // 0.99.
    for (int x = 0; x <= w; x += StrokeWidth) {
        // At width 0 the loop still runs once, and the test avoids 0 / 0.
        const double t = w > 0 ? static_cast<double>(x) / w : 0.0;
        const QColor c = toQColor(static_cast<Colour>(parametricColour(mode, t)) & 0xFFFFFFu);
        painter.fillRect(QRect(x - 1, 0, StrokeWidth, height()), c);
    }
}

TVcolpar::TVcolpar(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TVcolpar"));
    setWindowTitle(textForId(1101, "Color paramétrico"));
    auto* group = new QGroupBox(textForId(1084, "Color,forma"), this);
    group->setObjectName(QStringLiteral("GroupBox1"));
    RB1 = new QRadioButton(group);
    RB1->setObjectName(QStringLiteral("RB1"));
    RB2 = new QRadioButton(group);
    RB2->setObjectName(QStringLiteral("RB2"));
    RB3 = new QRadioButton(group);
    RB3->setObjectName(QStringLiteral("RB3"));
    // One choice is checked from the start, so OK has a definite result even if nothing is
    // touched.
    RB1->setChecked(true);
    SB1 = new QScrollBar(Qt::Horizontal, group);
    SB1->setObjectName(QStringLiteral("SB1"));
    // The default value 0 is pulled up to 3 here, which emits valueChanged. SB1Change is connected
    // further down, so this does not switch the choice to RB3.
    SB1->setRange(FirstHueMode, LastHueMode);
    Image1 = new ParametricColourBar([] { return 1; }, group);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image2 = new ParametricColourBar([] { return 2; }, group);
    Image2->setObjectName(QStringLiteral("Image2"));
    // Reads the scroll bar at paint time, not now, so SB1 has to exist before the first paint.
    Image3 = new ParametricColourBar([this] { return static_cast<std::int32_t>(SB1->value()); }, group);
    Image3->setObjectName(QStringLiteral("Image3"));

    auto* grid = new QGridLayout(group);
    ParametricColourBar* bars[] = {Image1, Image2, Image3};
    QRadioButton* radios[] = {RB1, RB2, RB3};
    for (int i = 0; i < 3; ++i) {
        grid->addWidget(radios[i], 2 * i, 0);
        grid->addWidget(new QLabel(QStringLiteral("0.0"), group), 2 * i, 1);
        grid->addWidget(bars[i], 2 * i, 2);
        grid->addWidget(new QLabel(QStringLiteral("1.0"), group), 2 * i, 3);
    }
    // The bars fill rows 0, 2 and 4; row 5 puts the scroll bar right under the third bar, the one
    // it controls.
    grid->addWidget(SB1, 5, 2);

    Bok = new QPushButton(QStringLiteral("OK"), this);
    Bok->setObjectName(QStringLiteral("Bok"));
    Bok->setDefault(true);
    Bcancel = new QPushButton(QStringLiteral("Cancel"), this);
    Bcancel->setObjectName(QStringLiteral("Bcancel"));
    auto* layout = new QGridLayout(this);
    layout->addWidget(group, 0, 0, 1, 2);
    layout->addWidget(Bok, 1, 0);
    layout->addWidget(Bcancel, 1, 1);

    connect(SB1, &QScrollBar::valueChanged, this, &TVcolpar::SB1Change);
    connect(Bok, &QPushButton::clicked, this, &TVcolpar::BokClick);
    connect(Bcancel, &QPushButton::clicked, this, [this] { done(ModalResultCancel); });
}

bool TVcolpar::event(QEvent* event) { return claimDialogKeys(event) || QDialog::event(event); }

void TVcolpar::SB1Change() {
    // Moving the scroll bar implies the third choice; the radio buttons share a parent, so
    // checking one unchecks the others.
    RB3->setChecked(true);
    Image3->update();
}

void TVcolpar::BokClick() {
    // With RB3 checked and the scroll bar at 40 the choice is 40. It is set before done, as the
    // caller reads it once the modal run returns.
    colourModeChoice = RB1->isChecked() ? 1 : RB2->isChecked() ? 2 : SB1->value();
    done(ModalResultOk);
}

std::int32_t runParametricColourWindow(QWidget* owner, std::int32_t& mode) {
    TVcolpar window(owner);
    // The size is settled first so that centring works with the final dimensions.
    window.adjustSize();
    if (owner) centerOverControl(window, *owner);
    if (dialogPort().runModal(window) != ModalResultOk) return ModalResultCancel;
    mode = window.colourModeChoice;
    return ModalResultOk;
}
