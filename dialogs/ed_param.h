// TV_ed_param: the parameter editor, a small tool window with the value, the minimum and the
// maximum of a parameter and a track bar that moves the value between them while the construction
// follows. Esc undoes whatever the window changed.
#pragma once

#include <QDialog>

#include <cstdint>

#include "engine/model/elem.h"

class QLineEdit;
class QPushButton;
class QSlider;
class TForm1;

constexpr int ParameterTrackSteps = 1000;

// The track bar position of `value` between `minimum` and `maximum`; 0 when they are equal. Only
// meaningful for a value between them.
int trackPositionOf(double value, double minimum, double maximum);

class TV_ed_param final : public QDialog {
    Q_OBJECT

public:
    TV_ed_param(TForm1& main, ParameterElement* parameter);
    ~TV_ed_param() override;

    // Reads the changed fields into the parameter in the order value, minimum, maximum; 1 on
    // success, 0 at the first field that does not read (those before it are stored). With
    // warnings, a failure is shown and its field focused, and success moves the track bar.
    int applyEditedFields(int showWarnings);
    void FormShow();
    void Bot_okClick();
    void TBChange(int position);
    void TBEnter();

    ParameterElement* editedParameter = nullptr;
    double savedValue = 0.0, savedMin = 0.0, savedMax = 0.0;
    std::int32_t changedValue = 0, changedMin = 0, changedMax = 0;

    QLineEdit* Ed_p = nullptr;
    QLineEdit* Ed_a = nullptr;
    QLineEdit* Ed_b = nullptr;
    QSlider* TB = nullptr;
    QPushButton* Bot_ok = nullptr;

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreSaved();
    void showValues();
    // Sets the position without it counting as a move of the bar.
    void placeTrackBar();

    TForm1& main_;
};

// The editor while it is open, else null.
extern TV_ed_param* parameterDialog;

// The window on a parameter: centred over the main window (its own show then moves it to the
// bottom), shown modally and destroyed. The opener takes the checkpoint and selects tool 0.
void runParameterEditor(TForm1& main, elem* parameter);
