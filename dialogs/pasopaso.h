// TPaP: the step-by-step replay. The drawing shows the current document only up to the current
// shown element, which blinks and is named in the window; OK on an earlier step may cut the
// construction off after it, in one undo step.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QTimer;
class QToolButton;
class TForm1;
struct elem;

// The step interval of entry `index` of the speed box: 0.1 s .. 1.0 s, 2 s .. 5 s, then 10 s.
std::int32_t replayIntervalMs(std::int32_t index);

class TPaP : public QDialog {
    Q_OBJECT

public:
    explicit TPaP(TForm1& main);
    ~TPaP() override;

    void FormShow();
    void FormClose();
    void AceptarClick();
    void B_PrimeroClick();
    void B_UnoatrasClick();
    void B_UnoadelClick();
    void B_UltimoClick();
    void TBChange(int position);
    void CB_vanimChange(int index);
    void Timer1Timer();
    void B_animaClick();
    void showReplayStep();

    // The replay's state: the number of steps, the first, last and current shown element.
    std::int32_t replayCount = 0;
    elem* replayFirst = nullptr;
    elem* replayLast = nullptr;
    elem* replayStep = nullptr;

    QLabel* Label1 = nullptr;
    QSlider* TB = nullptr;
    QToolButton* B_Primero = nullptr;
    QToolButton* B_Unoatras = nullptr;
    QToolButton* B_Unoadel = nullptr;
    QToolButton* B_Ultimo = nullptr;
    QToolButton* B_anima = nullptr;
    QComboBox* CB_vanim = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // Moves to `step` with the track bar at `position`, without the bar's own signal.
    void goTo(elem* step, int position);
    void setTrackPosition(int position);
    void paintMain();

    TForm1& main_;
    bool closed_ = false;
};

// The replay placed at the bottom of the main window and shown modally (its launcher has chosen the
// move tool and refused an empty drawing); the window's result.
int runStepByStepReplay(TForm1& main);

// Cuts the current document after `keep`: every later element is deleted, and references that
// kept elements hold into the deleted ones (colour drivers and labels may point forward) are
// cleared first, so nothing is left dangling.
void cutConstructionAfter(elem* keep);
