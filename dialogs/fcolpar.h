// TVcolpar: the parametric colour window. After the user picked the element to colour and the
// number that drives it, it chooses the colour mode: rainbow, grey scale, or one of the hue modes
// 3..100 on the scroll bar, each shown as a bar of the colours from 0.0 to 1.0.
#pragma once

#include <QDialog>
#include <QWidget>

#include <cstdint>
#include <functional>

class QPushButton;
class QRadioButton;
class QScrollBar;

// One colour bar: vertical strokes 3 pixels wide, x = 0, 3, 6..., in parametricColour(mode, x / width).
class ParametricColourBar final : public QWidget {
    Q_OBJECT

public:
    ParametricColourBar(std::function<std::int32_t()> mode, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<std::int32_t()> mode_;
};

class TVcolpar final : public QDialog {
    Q_OBJECT

public:
    explicit TVcolpar(QWidget* owner);

    void SB1Change();
    void BokClick();

    std::int32_t colourModeChoice = 1;  // read by the caller when the window closed with OK

    QRadioButton* RB1 = nullptr;
    QRadioButton* RB2 = nullptr;
    QRadioButton* RB3 = nullptr;
    QScrollBar* SB1 = nullptr;
    ParametricColourBar* Image1 = nullptr;
    ParametricColourBar* Image2 = nullptr;
    ParametricColourBar* Image3 = nullptr;
    QPushButton* Bok = nullptr;
    QPushButton* Bcancel = nullptr;

protected:
    bool event(QEvent* event) override;
};

// The window centred over `owner`, shown modally: on OK, `mode` takes the choice and the result is
// ModalResultOk, else ModalResultCancel.
std::int32_t runParametricColourWindow(QWidget* owner, std::int32_t& mode);
