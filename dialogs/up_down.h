// UpDown: the two small arrow buttons beside a number field. They step the field's integer within
// their own range, while the field itself accepts any text: typed values beyond the arrows' range
// (or not numbers at all) reach the dialog's own check unchanged.
#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;
class QToolButton;

class UpDown final : public QWidget {
    Q_OBJECT

public:
    UpDown(QLineEdit* field, std::int32_t minimum, std::int32_t maximum, std::int32_t step = 1,
           QWidget* parent = nullptr);

    void setRange(std::int32_t minimum, std::int32_t maximum);
    std::int32_t minimum() const { return minimum_; }
    std::int32_t maximum() const { return maximum_; }
    // One step up or down from the field's value (from the minimum when it holds no integer),
    // kept within the range.
    void stepBy(int steps);

    QToolButton* upButton = nullptr;
    QToolButton* downButton = nullptr;

private:
    QLineEdit* field_;
    std::int32_t minimum_;
    std::int32_t maximum_;
    std::int32_t step_;
};
