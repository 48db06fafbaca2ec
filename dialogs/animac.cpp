// The animation window and its timing thread. The thread never touches a document: it sleeps on a
// condition between ticks (and while suspended) and runs each tick on the GUI thread, waiting for
// it to finish; every read and write of the table and the elements happens in `animationTick`.
#include "dialogs/animac.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <chrono>

#include "dialogs/animation_step.h"
#include "dialogs/integer_text.h"
#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/engine_hooks_impl.h"
#include "render/redraw.h"

// Sets how the entries of the current document's animation table move and steps them at a steady
// pace. The handlers and the ticks both run on the GUI thread, so a handler writes straight into
// the selected entry and the next tick uses the new value. A row's number in CB is the entry's
// index in the table, so the list has to be refilled when entries come or go. A refill that finds
// entries also starts or resumes the ticking unless the user has paused it, and hiding the window
// suspends it. TB, UpDown_vel and Ed_vel show one speed, and an accepted change in one of them
// reaches the entry through TBChange.
TV_animac* animationWindow = nullptr;

namespace {

// The size follows from the fixed layout in buildControls: the last button ends at 566 + 66 = 632,
// which leaves a margin of 4, and each control is 25 high with 3 above and below, giving 31.
constexpr int ClientWidth = 636;
constexpr int ClientHeight = 31;
// Upper end of the slider and the stepper, and the clamp for typed speeds, since three digits
// could reach 999.
constexpr int MaxSpeed = 100;

}  // namespace

// ------------------------------------------------------------------------------------------------
// The thread

ThreadAnim::ThreadAnim(TV_animac& window) : window_(window) {}

// A QThread must not be destroyed while it still runs, so the loop is ended and joined first.
ThreadAnim::~ThreadAnim() { stop(); }

// Nothing is notified: a worker waiting out its interval wakes within AnimationTickMs at the
// latest and then finds the flag at the top of its loop.
void ThreadAnim::suspend() {
    const std::lock_guard lock(mutex_);
    suspended_ = true;
}

void ThreadAnim::resume() {
    // The thread starts on the first resume only, and not at all once stop has been called.
    // started_ tells stop whether there is a loop to wait for.
    if (!started_ && !stopping_) {
        started_ = true;
        start();
    }
    // Changing the flag under the mutex keeps the worker from missing the wake-up between testing
    // its condition and going to sleep.
    const std::lock_guard lock(mutex_);
    suspended_ = false;
    wake_.notify_all();
}

// Must be called on the GUI thread, because it delivers the worker's pending call itself. A second
// call ends at once, since finished_ stays true.
void ThreadAnim::stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        wake_.notify_all();
    }
    // The worker may sit in its blocking call to this thread: deliver that call (it sees the stop
    // and returns at once) until the worker says it has left its loop, then join it.
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // A thread that was never started never sets finished_, so started_ is tested too. The
            // short timeout lets the loop return to delivering calls while the worker is blocked
            // in one.
            if (wake_.wait_for(lock, std::chrono::milliseconds(5), [this] { return !started_ || finished_; })) break;
        }
        // Only queued calls to this window are delivered, so no input or paint event gets handled
        // in the middle of the shutdown.
        QCoreApplication::sendPostedEvents(&window_, QEvent::MetaCall);
    }
    wait();
}

// With last = 0 and now = 12, left is 30 - 12 = 18 and the loop waits up to 18 ms. At now = 31
// left is -1, so the tick runs and last becomes 31, which puts the next one at 61 or later. If
// that tick ends at 81, the next starts at once, but only one: late ticks are not made up for.
void ThreadAnim::run() {
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.elapsed();
    std::unique_lock lock(mutex_);
    for (;;) {
        // stopping_ is part of the condition so that a suspended thread can still be ended.
        wake_.wait(lock, [this] { return !suspended_ || stopping_; });
        if (stopping_) {
            finished_ = true;
            wake_.notify_all();
            return;
        }
        const qint64 now = clock.elapsed();
        const qint64 left = AnimationTickMs - (now - last);
        if (left > 0) {
            // A resume or stop wakes it early; the loop then decides again.
            wake_.wait_for(lock, std::chrono::milliseconds(left));
            continue;
        }
        // Taken before the tick runs, so the time the tick needs counts towards the interval.
        last = now;
        // The mutex must be free during the blocking call: the GUI thread may be waiting for it in
        // suspend, resume or stop, and would then never get to run the tick.
        lock.unlock();
        QMetaObject::invokeMethod(&window_, [this] { tickOnGuiThread(); }, Qt::BlockingQueuedConnection);
        lock.lock();
    }
}

void ThreadAnim::tickOnGuiThread() {
    // A pause or a stop that the GUI thread handled after the tick was handed over wins.
    if (stopping_ || suspended_) return;
    ++ticksRun_;
    window_.animationTick();
}

// ------------------------------------------------------------------------------------------------
// The window

TV_animac::TV_animac(TForm1& main) : QWidget(&main, Qt::Tool | Qt::WindowStaysOnTopHint), main_(main) {
    setObjectName(QStringLiteral("V_animac"));
    setFixedSize(ClientWidth, ClientHeight);
    buildControls();
    // Only created here; it does not run until the first resume.
    animationThread = new ThreadAnim(*this);
    addElementPointerHolder(this);
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks())
        destroyedListener_ = hooks->addListener([this](elem* e) {
            if (e == lastToggledElement) lastToggledElement = nullptr;
        });
}

TV_animac::~TV_animac() {
    delete animationThread;  // joined before anything it calls into goes
    animationThread = nullptr;
    removeElementPointerHolder(this);
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks()) hooks->removeListener(destroyedListener_);
    if (animationWindow == this) animationWindow = nullptr;
}

// Signals are connected last, once every control has its range and first value, because the
// handlers reach across to the other controls.
void TV_animac::buildControls() {
    const auto button = [this](const char* name, const QString& caption, int x, int w) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        b->setGeometry(x, 3, w, 25);
        // The buttons take no focus, so a click leaves the keyboard where it was.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    CB = new QComboBox(this);
    CB->setObjectName(QStringLiteral("CB"));
    CB->setGeometry(4, 3, 200, 25);
    QFont listFont(QStringLiteral("System"));
    listFont.setPixelSize(16);
    listFont.setBold(true);
    CB->setFont(listFont);
    CB->setStyleSheet(QStringLiteral("QComboBox { color: lime; background: black; }"));
    B_play = button("B_play", QStringLiteral("\u25B6"), 210, 30);
    B_play->setCheckable(true);
    B_sentido = button("B_sentido", QStringLiteral("\u21C4"), 242, 30);
    B_stop = button("B_stop", QStringLiteral("\u25A0"), 274, 30);
    TB = new QSlider(Qt::Horizontal, this);
    TB->setObjectName(QStringLiteral("TB"));
    TB->setRange(0, MaxSpeed);
    TB->setTickPosition(QSlider::NoTicks);
    TB->setGeometry(310, 3, 150, 25);
    Ed_vel = new QLineEdit(QStringLiteral("0"), this);
    Ed_vel->setObjectName(QStringLiteral("Ed_vel"));
    Ed_vel->setGeometry(464, 3, 40, 25);
    // Digits only, typed or pasted; the three-character limit is the validator's, so a longer text
    // set by the program is never cut.
    Ed_vel->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), Ed_vel));
    QFont speedFont(QStringLiteral("Arial"));
    speedFont.setBold(true);
    Ed_vel->setFont(speedFont);
    Ed_vel->setStyleSheet(QStringLiteral("QLineEdit { color: aqua; background: black; }"));
    UpDown_vel = new QSpinBox(this);
    UpDown_vel->setObjectName(QStringLiteral("UpDown_vel"));
    UpDown_vel->setRange(0, MaxSpeed);
    UpDown_vel->setGeometry(506, 3, 18, 25);
    UpDown_vel->setFocusPolicy(Qt::NoFocus);
    B_pausa = button("B_pausa", QStringLiteral("\u2016"), 530, 30);
    B_pausa->setCheckable(true);
    B_cancel = new QPushButton(QStringLiteral("OK"), this);
    B_cancel->setObjectName(QStringLiteral("B_cancel"));
    QFont bold = B_cancel->font();
    bold.setBold(true);
    B_cancel->setFont(bold);
    B_cancel->setGeometry(566, 3, 66, 25);

    connect(CB, &QComboBox::currentIndexChanged, this, [this] { CBChange(); });
    connect(B_play, &QToolButton::clicked, this, &TV_animac::B_playClick);
    // Any mouse button turns the direction round: the press of the left one comes as `pressed`,
    // the others through the filter.
    connect(B_sentido, &QToolButton::pressed, this, &TV_animac::B_sentidoMouseDown);
    B_sentido->installEventFilter(this);
    connect(B_stop, &QToolButton::clicked, this, &TV_animac::B_stopClick);
    connect(TB, &QSlider::valueChanged, this, [this] { TBChange(); });
    connect(UpDown_vel, &QSpinBox::valueChanged, this, [this] { UpDown_velClick(); });
    connect(Ed_vel, &QLineEdit::textChanged, this, [this] { Ed_velChange(); });
    connect(B_pausa, &QToolButton::clicked, this, &TV_animac::B_pausaClick);
    connect(B_cancel, &QPushButton::clicked, this, &QWidget::close);
}

// The result points into the table's vector and is good only until entries are added or removed.
// The range test covers an empty list (index -1) and a list filled before the table shrank or the
// document changed.
AnimationEntry* TV_animac::selectedEntry() const {
    Documento_zema* d = currentDocument;
    const int i = CB->currentIndex();
    if (!d || i < 0 || i >= static_cast<int>(d->animations.size())) return nullptr;
    return &d->animations[static_cast<std::size_t>(i)];
}

void TV_animac::refreshAnimationList() {
    int selection = -1;
    {
        // Clearing, adding and selecting would each run CBChange on a half-filled list;
        // showSelectedEntry is called once at the end instead.
        const QSignalBlocker quiet(CB);
        CB->clear();
        if (Documento_zema* d = currentDocument) {
            for (std::size_t i = 0; i < d->animations.size(); ++i) {
                const elem* e = d->animations[i].element;
                if (!e) {
                    CB->addItem(QString());  // rows stay in step with the table's entries
                    continue;
                }
                std::string text = e->kind == KindParametro ? KindDescriptionTexts[e->kind] : KindTypeNameTexts[e->kind];
                text += ' ';
                if (e->label && e->label->kind == KindNombre)
                    text += stripTrailingEquals(static_cast<const nombre*>(e->label)->labelText);
                CB->addItem(QString::fromStdString(text));
                // The search does not stop at a match, so the last entry of the element last
                // toggled is the one selected. Without a match the first row is taken, or -1 when
                // the list is empty.
                if (e == lastToggledElement) selection = static_cast<int>(i);
            }
        }
        // The user's pause outlives a refill and a hidden window: only a suspension with paused at
        // 0 is lifted here.
        if (CB->count() > 0 && animationThread->isSuspended() && paused == 0) animationThread->resume();
        if (selection == -1 && CB->count() > 0) selection = 0;
        CB->setCurrentIndex(selection);
    }
    showSelectedEntry();
    activateWindow();
}

// Signals are blocked because this only displays: otherwise TBChange would write the speed back
// and mark the document modified just because another row was chosen.
void TV_animac::showSelectedEntry() {
    const AnimationEntry* entry = selectedEntry();
    {
        const QSignalBlocker quietPlay(B_play);
        const QSignalBlocker quietBar(TB);
        B_play->setChecked(entry && entry->playing != 0);
        TB->setValue(entry ? entry->speed : 0);
    }
    const QSignalBlocker quietText(Ed_vel);
    const QSignalBlocker quietStepper(UpDown_vel);
    // The text and the stepper are read from the slider, which keeps its value in range: an entry
    // with speed 140 shows 100 in all three and still holds 140 until the user changes it.
    Ed_vel->setText(QString::number(TB->value()));
    UpDown_vel->setValue(TB->value());
}

void TV_animac::animationTick() {
    Documento_zema* d = currentDocument;
    if (!d || d->animations.empty()) return;
    d->modified = 1;
    // Stepping never adds or removes entries, so the table is walked in place.
    for (AnimationEntry& entry : d->animations)
        if (entry.playing) stepAnimationEntry(entry);
    // While this flag is set the entries have still been stepped, but nothing is redrawn from
    // here.
    if (main_.planeMoverOpen) return;
    if (redrawPipeline) recomputeAndRedraw(redrawPipeline->backCanvas.get(), nullptr, 1);
    main_.FormPaint();
}

// ------------------------------------------------------------------------------------------------
// Handlers

void TV_animac::FormShow() {
    // Recorded before the controls can change an entry. The handlers below record no undo step of
    // their own.
    recordUndoStep();
    activateWindow();
    CB->setFocus(Qt::OtherFocusReason);
    refreshAnimationList();
    setWindowTitle(main_.B_anim ? main_.B_anim->toolTip() : QString());
    placeAtBottom(*this, main_);
}

void TV_animac::FormClose() { main_.selectTool(ToolSel, main_.Sel); }

// paused is left as it is, so the refill on the next showing knows whether to resume.
void TV_animac::FormHide() { animationThread->suspend(); }

void TV_animac::B_pausaClick() {
    // The button is checkable and has already flipped when clicked arrives, so isChecked gives the
    // new state.
    paused = B_pausa->isChecked() ? 1 : 0;
    if (paused) animationThread->suspend();
    else animationThread->resume();
}

void TV_animac::B_playClick() {
    AnimationEntry* entry = selectedEntry();
    if (!entry) return;
    currentDocument->modified = 1;
    entry->playing = B_play->isChecked() ? 1 : 0;
}

void TV_animac::B_sentidoMouseDown() {
    AnimationEntry* entry = selectedEntry();
    if (!entry) return;
    currentDocument->modified = 1;
    entry->reverse = entry->reverse ? 0 : 1;
}

void TV_animac::B_stopClick() {
    if (AnimationEntry* entry = selectedEntry()) {
        currentDocument->modified = 1;
        // Removing the entry makes the pointer from selectedEntry invalid, so it is not used
        // afterwards, and the refill brings the rows back in step with the table.
        removeFromAnimationList(entry->element, currentDocument->animations);
    }
    refreshAnimationList();
}

void TV_animac::CBChange() { showSelectedEntry(); }

// The other two controls are set with their signals blocked, so the entry is written once for each
// change.
void TV_animac::TBChange() {
    const int position = TB->value();
    {
        const QSignalBlocker quietText(Ed_vel);
        const QSignalBlocker quietStepper(UpDown_vel);
        Ed_vel->setText(QString::number(position));
        Ed_vel->setCursorPosition(static_cast<int>(Ed_vel->text().size()));
        UpDown_vel->setValue(position);
    }
    if (AnimationEntry* entry = selectedEntry()) {
        currentDocument->modified = 1;
        entry->speed = position;
    }
}

void TV_animac::UpDown_velClick() {
    // TB is kept quiet and TBChange called directly, so it runs exactly once, even when the slider
    // already stood at that value.
    const QSignalBlocker quiet(TB);
    TB->setValue(UpDown_vel->value());
    TBChange();
}

// Typing 250 gives 100 after the clamp; the slider and stepper go to 100 and TBChange rewrites the
// field as "100". Text that yields no integer leaves the entry and the other controls as they
// were.
void TV_animac::Ed_velChange() {
    if (speedChanging_) return;
    const std::optional<std::int32_t> typed = integerTextValue(Ed_vel->text().toStdString());
    if (!typed) return;
    speedChanging_ = true;
    const int value = std::clamp<std::int32_t>(*typed, 0, MaxSpeed);
    {
        const QSignalBlocker quietBar(TB);
        const QSignalBlocker quietStepper(UpDown_vel);
        TB->setValue(value);
        UpDown_vel->setValue(value);
    }
    TBChange();
    speedChanging_ = false;
}

void TV_animac::remapElementPointers(const ElementPointerRemap& remap) { remap.remap(lastToggledElement); }

// ------------------------------------------------------------------------------------------------
// Qt events, translated

bool TV_animac::eventFilter(QObject* watched, QEvent* event) {
    // The left button is excluded because it already arrives through pressed; handling it here too
    // would turn the direction twice and so change nothing.
    if (watched == B_sentido && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        B_sentidoMouseDown();
    return QWidget::eventFilter(watched, event);
}

bool TV_animac::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QWidget::event(event);
}

void TV_animac::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (redrawPipeline) redrawPipeline->animationWindowVisible = 1;
    FormShow();
}

void TV_animac::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (redrawPipeline) redrawPipeline->animationWindowVisible = 0;
    FormHide();
}

// FormClose goes back to the selection tool while the window is still visible; the hiding that
// follows suspends the thread through hideEvent.
void TV_animac::closeEvent(QCloseEvent* event) {
    event->accept();
    FormClose();
}

void TV_animac::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape takes the same way out as the OK button, and changes already made to the entries
        // stay.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
