// TV_animac: the animation window, a tool window over the main window that lists the current
// document's animation table and sets each entry's play state, direction and speed, and
// ThreadAnim, the one worker thread, which only keeps time and hands each step to the GUI thread.
#pragma once

#include <QThread>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/model/clone.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QToolButton;
class TForm1;
class TV_animac;

// Ticks start at least this far apart.
constexpr int AnimationTickMs = 30;

// Qt threads cannot be suspended from outside, so suspension is a flag the loop waits on; the step
// runs on the GUI thread through a blocking queued call, so at most one tick is ever pending and
// the documents are only touched there.
class ThreadAnim final : public QThread {
public:
    explicit ThreadAnim(TV_animac& window);
    ~ThreadAnim() override;  // stops and joins

    void suspend();
    void resume();
    bool isSuspended() const { return suspended_.load(); }
    // Ends the loop and joins it; a tick already handed over is let through (and does nothing), so
    // the GUI thread never waits on a worker that waits on it.
    void stop();
    // Ticks run so far (each one a blocking call on the GUI thread).
    int ticksRun() const { return ticksRun_.load(); }

protected:
    void run() override;

private:
    void tickOnGuiThread();

    TV_animac& window_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> suspended_{true};  // created suspended
    std::atomic<bool> stopping_{false};
    std::atomic<int> ticksRun_{0};
    bool started_ = false;   // GUI thread only: start() was called
    bool finished_ = false;  // under mutex_: the loop has ended
};

class TV_animac final : public QWidget, public ElementPointerHolder {
    Q_OBJECT

public:
    explicit TV_animac(TForm1& main);
    ~TV_animac() override;

    void refreshAnimationList();
    void showSelectedEntry();
    // The step of every playing entry, then the redraw: runs on the GUI thread.
    void animationTick();

    // --- Handlers, named after the form's ------------------------------------------------------
    void FormShow();
    void FormClose();
    void FormHide();
    void B_pausaClick();
    void B_playClick();
    void B_sentidoMouseDown();
    void B_stopClick();
    void CBChange();
    void TBChange();
    void UpDown_velClick();
    void Ed_velChange();

    void remapElementPointers(const ElementPointerRemap& remap) override;

    // --- State ----------------------------------------------------------------------------------
    std::int32_t paused = 0;
    elem* lastToggledElement = nullptr;
    ThreadAnim* animationThread = nullptr;  // owned

    // --- Controls -------------------------------------------------------------------------------
    QComboBox* CB = nullptr;
    QToolButton* B_play = nullptr;
    QToolButton* B_sentido = nullptr;
    QToolButton* B_stop = nullptr;
    QSlider* TB = nullptr;
    QLineEdit* Ed_vel = nullptr;
    QSpinBox* UpDown_vel = nullptr;
    QToolButton* B_pausa = nullptr;
    QPushButton* B_cancel = nullptr;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildControls();
    // The selected entry of the current document's table, or null.
    AnimationEntry* selectedEntry() const;

    TForm1& main_;
    int destroyedListener_ = 0;
    bool speedChanging_ = false;  // Ed_vel -> TB -> Ed_vel would otherwise run again
};

// The one animation window, made at start-up; null before and after the run.
extern TV_animac* animationWindow;
