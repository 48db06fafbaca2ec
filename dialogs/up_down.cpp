// The arrow buttons of a number field.
#include "dialogs/up_down.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/integer_text.h"

// Turns clicks on two stacked arrow buttons into steps of the integer written in a line edit. A
// click, or the repeated clicks while a button is held, reads the field anew in stepBy, so no
// second copy of the value can drift from the text.
UpDown::UpDown(QLineEdit* field, std::int32_t minimum, std::int32_t maximum, std::int32_t step, QWidget* parent)
    : QWidget(parent), field_(field), minimum_(minimum), maximum_(maximum), step_(step) {
    upButton = new QToolButton(this);
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {upButton, downButton}) {
        b->setFixedSize(16, 11);
        b->setAutoRepeat(true);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(upButton);
    layout->addWidget(downButton);
    connect(upButton, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(downButton, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void UpDown::setRange(std::int32_t minimum, std::int32_t maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void UpDown::stepBy(int steps) {
    const std::int64_t current = integerTextValue(field_->text().toStdString()).value_or(minimum_);
    // The sum is made in 64 bits so that it cannot overflow before the clamp. With range 1 to 10
    // and step 4, 9 goes up to 10.
    const std::int64_t next = std::clamp<std::int64_t>(current + std::int64_t{steps} * step_, minimum_, maximum_);
    field_->setText(QString::number(next));
}
