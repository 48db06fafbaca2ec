// The step-by-step replay window and its launcher. Each step recomputes and redraws the document up
// to and including the current shown element, so the picture is what the construction looked like
// when that element was made; closing the window shows the whole document again.
#include "dialogs/pasopaso.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <unordered_set>

#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/model/clone.h"
#include "engine/constructions/construction_replay.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

namespace {

// Drives a replay through the shown elements of the current document with three pointers into its
// element list: the first, the last and the current step. Buttons, track bar and animation timer
// all lead to showReplayStep, which redraws the document up to the current step and refreshes the
// controls. FormShow sets the state up on opening; done runs FormClose, which drops the pointers
// and repaints the document. Accepting on an earlier step can first cut off the later elements.
constexpr int SpeedEntries = 15;
constexpr int DefaultSpeedEntry = 4;

QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

Canvas* backCanvas() { return redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr; }

// Must stay in step with replayIntervalMs, which gives the same durations in milliseconds. Index 0
// reads "0.1 s.", index 9 gives 10 / 10 and 10 % 10, so "1.0 s.", and index 13 reads "5.0 s.".
QString speedEntryText(int index) {
    if (index < 10) return QStringLiteral("%1.%2 s.").arg((index + 1) / 10).arg((index + 1) % 10);
    if (index < 14) return QStringLiteral("%1.0 s.").arg(index - 8);
    return QStringLiteral("10 s.");
}

// What the label says of the current step: the kind's description and its name, the function of a
// graph, or the first line of a text.
QString stepDescription(const elem* e) {
    QString text = fromUtf8(KindDescriptionTexts[e->kind]);
    if (e->kind == KindRepresentacionFuncion) {
        // The cast to funcion is made for these two kinds only; with another parent, or none, the
        // kind's text stands alone.
        if (e->parent1 && (e->parent1->kind == KindFuncion || e->parent1->kind == KindCalculo))
            return text + QLatin1Char(' ') + fromUtf8(functionDisplayText(static_cast<const funcion*>(e->parent1)));
        return text + QLatin1Char(' ');
    }
    if (e->label && e->label->kind == KindNombre)
        return text + QLatin1Char(' ') + fromUtf8(stripTrailingEquals(static_cast<const nombre*>(e->label)->labelText));
    if (e->kind == KindTexto) {
        const auto* t = static_cast<const TextElement*>(e);
        // A text element may have no lines, and front() on an empty list would be undefined.
        const QString first = t->lines.empty() ? QString() : fromUtf8(t->lines.front());
        return text.trimmed() + QStringLiteral(": ") + first;
    }
    return text + QLatin1Char(' ');
}

}  // namespace

// A combo box reports -1 when nothing is selected, so negative indexes count as entry 0. Entry 4,
// the default, gives 500 ms; entry 10 gives 10000 - 8000 = 2000 ms.
std::int32_t replayIntervalMs(std::int32_t index) {
    if (index < 0) index = 0;
    if (index < 10) return 100 * (index + 1);
    if (index < 14) return 1000 * index - 8000;
    return 10000;
}

TPaP::TPaP(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("TPaP"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAutoFillBackground(true);
    QPalette white = Label1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Label1->setPalette(white);
    Label1->setMinimumWidth(360);
    TB = new QSlider(Qt::Horizontal, this);
    TB->setObjectName(QStringLiteral("TB"));
    TB->setTickPosition(QSlider::NoTicks);
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        // The step buttons start disabled and showReplayStep alone enables them, so they stay off
        // when there is no element to show. Only the animation button is enabled here, below.
        b->setEnabled(false);
        return b;
    };
    B_Primero = makeButton("B_Primero", QStringLiteral("|<"));
    B_Unoatras = makeButton("B_Unoatras", QStringLiteral("<"));
    B_Unoadel = makeButton("B_Unoadel", QStringLiteral(">"));
    B_Ultimo = makeButton("B_Ultimo", QStringLiteral(">|"));
    B_anima = makeButton("B_anima", QStringLiteral(">>"));
    B_anima->setEnabled(true);
    B_anima->setCheckable(true);
    CB_vanim = new QComboBox(this);
    CB_vanim->setObjectName(QStringLiteral("CB_vanim"));
    for (int i = 0; i < SpeedEntries; ++i) CB_vanim->addItem(speedEntryText(i));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Aceptar = new QPushButton(QStringLiteral("OK"), this);
    Aceptar->setObjectName(QStringLiteral("Aceptar"));
    Cancelar = new QPushButton(QStringLiteral("Cancel"), this);
    Cancelar->setObjectName(QStringLiteral("Cancelar"));

    auto* steps = new QHBoxLayout;
    for (QToolButton* b : {B_Primero, B_Unoatras, B_Unoadel, B_Ultimo, B_anima}) steps->addWidget(b);
    steps->addWidget(CB_vanim);
    steps->addStretch();
    steps->addWidget(Aceptar);
    steps->addWidget(Cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(TB);
    layout->addLayout(steps);

    connect(B_Primero, &QToolButton::clicked, this, &TPaP::B_PrimeroClick);
    connect(B_Unoatras, &QToolButton::clicked, this, &TPaP::B_UnoatrasClick);
    connect(B_Unoadel, &QToolButton::clicked, this, &TPaP::B_UnoadelClick);
    connect(B_Ultimo, &QToolButton::clicked, this, &TPaP::B_UltimoClick);
    connect(B_anima, &QToolButton::clicked, this, &TPaP::B_animaClick);
    // valueChanged also fires when code moves the bar, so every move made by the dialog itself has
    // to block the bar's signals.
    connect(TB, &QSlider::valueChanged, this, &TPaP::TBChange);
    connect(CB_vanim, &QComboBox::currentIndexChanged, this, &TPaP::CB_vanimChange);
    connect(Timer1, &QTimer::timeout, this, &TPaP::Timer1Timer);
    connect(Aceptar, &QPushButton::clicked, this, &TPaP::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &TPaP::reject);
}

TPaP::~TPaP() = default;

void TPaP::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// QDialog sends both accept and reject through done, so the clean-up runs for OK, Cancel and
// Escape alike.
void TPaP::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TPaP::setTrackPosition(int position) {
    // Without the blocker setValue would call TBChange, which would look the step up again and
    // redraw it a second time.
    const QSignalBlocker blocker(TB);
    TB->setValue(position);
}

void TPaP::FormShow() {
    closed_ = false;
    replayCount = countShown();
    {
        // The step pointers are not set yet at this point, so TBChange must not run while the
        // range and value change.
        const QSignalBlocker blocker(TB);
        TB->setMinimum(1);
        // With nothing shown the maximum is held at 1, so the range stays 1..1 and never falls
        // below the minimum.
        TB->setMaximum(replayCount > 0 ? replayCount : 1);
        TB->setValue(1);
    }
    Timer1->stop();
    B_anima->setChecked(false);
    {
        // Blocked because CB_vanimChange would move the focus to OK; the timer interval is
        // therefore set by hand just after.
        const QSignalBlocker blocker(CB_vanim);
        CB_vanim->setCurrentIndex(DefaultSpeedEntry);
    }
    Timer1->setInterval(replayIntervalMs(DefaultSpeedEntry));

    // Walks forward and keeps the last hit. Each search starts behind the previous hit, otherwise
    // the same element would be found again without end.
    replayLast = nullptr;
    for (elem* e = findShownFrom(currentDocument ? currentDocument->firstElement : nullptr); e;
         e = findShownFrom(e->nextElement))
        replayLast = e;
    // All three pointers stay null here. The navigation handlers test replayFirst and AceptarClick
    // tests replayStep, so the window can still be operated and closed.
    if (!replayLast) {
        replayFirst = replayStep = nullptr;
        Cancelar->setFocus();
        Label1->setText(textForId(1010, "No hay elementos visibles"));
        setWindowTitle(QString());
        return;
    }
    replayFirst = findShownFrom(currentDocument->firstElement);
    if (programOptions.replayFromFirstStep) {
        replayStep = replayFirst;
    } else {
        // Starting at the end needs the bar moved to the last position; starting at the beginning
        // needs nothing, as the bar already stands at 1.
        replayStep = replayLast;
        setTrackPosition(replayCount);
    }
    showReplayStep();
    // The focus goes to the button that can move from the starting end, or to Cancel when a single
    // shown element leaves nowhere to go.
    if (replayFirst == replayLast) Cancelar->setFocus();
    else if (programOptions.replayFromFirstStep) B_Unoadel->setFocus();
    else B_Unoatras->setFocus();
}

void TPaP::paintMain() { main_.FormPaint(); }

void TPaP::showReplayStep() {
    if (!replayStep || !currentDocument) return;
    // The stop element is the first one not drawn. It is simply the next in the list, shown or
    // not, and null when the step is the list's last element, which draws the whole list.
    elem* stop = replayStep->nextElement;
    if (Canvas* canvas = backCanvas()) {
        recomputeAndRedraw(canvas, stop, 0);
        drawNameLabels(*canvas, stop);
    }
    paintMain();
    if (CanvasStateMachine* machine = main_.canvasMachine()) {
        // assign replaces the whole list, so the element of the previous step is gone before
        // blinking starts again.
        machine->pickedInputs.assign(1, replayStep);
        machine->startBlinking();
    }

    Label1->setText(stepDescription(replayStep));
    B_Primero->setEnabled(replayStep != replayFirst);
    B_Unoatras->setEnabled(replayStep != replayFirst);
    B_Ultimo->setEnabled(replayStep != replayLast);
    B_Unoadel->setEnabled(replayStep != replayLast);

    // Tested before the last step, so with a single shown element the title names it as the first.
    if (replayStep == replayFirst) {
        setWindowTitle(QStringLiteral("  ") + textForId(1028, "primer elemento"));
    } else if (replayStep == replayLast) {
        setWindowTitle(QStringLiteral("  ") + textForId(1029, "último elemento"));
        main_.recomputeAndRepaint(0);
    } else {
        setWindowTitle(QStringLiteral(" "));
    }
}

// `position` has to be the 1-based rank of `step` among the shown elements, since the one-step
// buttons work out the next position from the bar's value.
void TPaP::goTo(elem* step, int position) {
    replayStep = step;
    setTrackPosition(position);
    showReplayStep();
}

// Also the target of the timer's ticks: at the last step it returns at once, so further ticks
// change nothing.
void TPaP::B_UnoadelClick() {
    if (!replayFirst || replayStep == replayLast) return;
    elem* next = findShownFrom(replayStep->nextElement);
    if (!next) return;
    // The next shown element is one rank higher, so the bar moves from, say, 3 to 4 without
    // counting the list.
    goTo(next, TB->value() + 1);
}

void TPaP::B_UnoatrasClick() {
    if (!replayFirst || replayStep == replayFirst) return;
    elem* previous = findPreviousShown(replayStep);
    if (!previous) return;
    goTo(previous, TB->value() - 1);
}

void TPaP::B_PrimeroClick() {
    if (!replayFirst || replayStep == replayFirst) return;
    goTo(replayFirst, 1);
}

void TPaP::B_UltimoClick() {
    if (!replayFirst || replayStep == replayLast) return;
    goTo(replayLast, replayCount);
}

void TPaP::TBChange(int position) {
    if (!replayFirst) return;
    elem* step = findShownAt(position);
    // A position beyond the last shown element falls back to the last step.
    if (!step) step = replayLast;
    replayStep = step;
    showReplayStep();
}

void TPaP::CB_vanimChange(int index) {
    Aceptar->setFocus();
    // QTimer applies a new interval to a running timer too, so the speed can change during the
    // animation.
    Timer1->setInterval(replayIntervalMs(index));
}

void TPaP::Timer1Timer() { B_UnoadelClick(); }

void TPaP::B_animaClick() {
    if (B_anima->isChecked()) Timer1->start();
    else Timer1->stop();
}

void TPaP::AceptarClick() {
    // The question below runs its own event loop; a timer left running would go on stepping and
    // change the element being asked about.
    Timer1->stop();
    if (replayStep && replayStep != replayLast) {
        const YesNoCancel answer = dialogPort().askYesNoCancel(
            this, QStringLiteral("ZEMA"), textForId(1097, "¿ Mantener la construcción en este paso ?"),
            MessageIcon::Warning);
        if (answer == YesNoCancel::Yes) {
            // Fresh serials give the element a number by which it can be found again. The pointers
            // are dropped before the undo step is recorded and the lookup is done afterwards, so
            // nothing relies on an element's address surviving that call.
            renumberElements(currentDocument->firstElement);
            const std::int32_t serial = replayStep->serial;
            replayStep = replayFirst = replayLast = nullptr;
            // Recorded before the cut, so that undoing brings the later elements back.
            recordUndoStep();
            if (elem* keep = findElementBySerial(currentDocument->firstElement, serial)) cutConstructionAfter(keep);
        }
    }
    accept();
}

void TPaP::FormClose() {
    // A second call does nothing until FormShow clears the flag again.
    if (closed_) return;
    closed_ = true;
    Timer1->stop();
    replayStep = replayFirst = replayLast = nullptr;
    if (CanvasStateMachine* machine = main_.canvasMachine()) machine->resetConstruction();
    main_.recomputeAndRepaint(0);
}

// With elements A, B, C, D and `keep` = B, the set holds C, D and their parts; A and B are checked
// for references into it, and then C and D are deleted.
void cutConstructionAfter(elem* keep) {
    if (!keep || !currentDocument) return;
    std::unordered_set<const elem*> cut;
    for (elem* e = keep->nextElement; e; e = e->nextElement) {
        cut.insert(e);
        // Parts are collected as well, because a kept element may refer to a part of a deleted
        // one.
        forEachPart(e, [&cut](elem* part) { cut.insert(part); });
    }
    if (cut.empty()) return;
    // Parents always stand before their element; only colour drivers and labels may point forward.
    auto clearForward = [&cut](elem* e) {
        if (e->colourDriver && cut.count(e->colourDriver)) replaceReference(e, e->colourDriver, nullptr);
        if (e->label && cut.count(e->label)) replaceReference(e, e->label, nullptr);
    };
    // The loop ends behind `keep`, so `keep` itself and its parts are checked too. It must run
    // before the deletion, while the addresses in the set still belong to live elements.
    for (elem* e = currentDocument->firstElement; e != keep->nextElement; e = e->nextElement) {
        clearForward(e);
        forEachPart(e, clearForward);
    }
    while (keep->nextElement) deleteElement(keep->nextElement);
    // The list's end is set explicitly, so that later additions are attached behind `keep`.
    currentDocument->lastElement = keep;
    keep->nextElement = nullptr;
}

int runStepByStepReplay(TForm1& main) {
    TPaP window(main);
    // Sized first, so that the placement works with the final height.
    window.adjustSize();
    placeAtBottom(window, main);
    return dialogPort().runModal(window);
}
