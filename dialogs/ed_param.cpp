// The parameter editor: typed fields read as constant expressions, a track bar over 0..1000 between
// the minimum and the maximum, Enter applies and stays, OK applies and closes, Esc restores.
#include "dialogs/ed_param.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <cmath>

#include "dialogs/window_helpers.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/model/documento.h"
#include "engine/texts/display_texts.h"
#include "mainwin/PRINCIP.h"
#include "render/redraw.h"

// Lets the user edit one parameter's value, minimum and maximum while the main window redraws.
// Typed text only raises a change flag; applyEditedFields later parses the flagged fields into the
// parameter, while a move of the bar writes the value at once and rewrites its field. FormShow
// must run before the edit, since it takes the saved values that Esc and a failed read put back
// and that done compares against to mark the document modified.
TV_ed_param* parameterDialog = nullptr;

namespace {

constexpr std::int32_t ModifyParameterCaption = 1095;
constexpr std::int32_t InvalidInputMessage = 1091;

QString fieldText(double v) { return QString::fromStdString(formatFixedValue(2, v)); }

}  // namespace

// Maps the value's share of the range onto the bar's steps and cuts the fraction: 1 in 0..3 gives
// 333.33, so 333. Equal limits are caught first because they would divide by zero.
int trackPositionOf(double value, double minimum, double maximum) {
    if (maximum == minimum) return 0;
    const double p = std::trunc((value - minimum) / (maximum - minimum) * ParameterTrackSteps);
    // NaN and infinity are turned into 0 before the cast, since converting them to int is
    // undefined.
    return std::isfinite(p) ? static_cast<int>(std::clamp(p, 0.0, double(ParameterTrackSteps))) : 0;
}

TV_ed_param::TV_ed_param(TForm1& main, ParameterElement* parameter)
    : QDialog(&main, Qt::Tool), editedParameter(parameter), main_(main) {
    setObjectName(QStringLiteral("V_ed_param"));
    setFixedSize(644, 26);
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(13);
    const auto field = [this, &bold](const char* name, int x, int w, const char* colour) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, 1, w, 24);
        e->setFont(bold);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: black; }").arg(QLatin1String(colour)));
        return e;
    };
    Ed_p = field("Ed_p", 2, 110, "white");
    Ed_a = field("Ed_a", 116, 80, "aqua");
    TB = new QSlider(Qt::Horizontal, this);
    TB->setObjectName(QStringLiteral("TB"));
    TB->setRange(0, ParameterTrackSteps);
    TB->setTickPosition(QSlider::NoTicks);
    TB->setGeometry(200, 1, 356, 24);
    TB->setFocusPolicy(Qt::StrongFocus);
    // The filter lets the dialog see the bar gain focus, which is when eventFilter calls TBEnter.
    TB->installEventFilter(this);
    Ed_b = field("Ed_b", 560, 44, "aqua");
    Bot_ok = new QPushButton(QStringLiteral("OK"), this);
    Bot_ok->setGeometry(606, 1, 36, 24);
    // FormShow puts the focus on this button; as an auto-default button it would take Enter as a
    // click and close the window, where keyPressEvent applies and stays.
    Bot_ok->setAutoDefault(false);

    // textChanged also fires for setText, so filling the fields from code raises these flags too;
    // FormShow lowers them afterwards, and TBChange relies on the value's flag being raised.
    connect(Ed_p, &QLineEdit::textChanged, this, [this] { changedValue = 1; });
    connect(Ed_a, &QLineEdit::textChanged, this, [this] { changedMin = 1; });
    connect(Ed_b, &QLineEdit::textChanged, this, [this] { changedMax = 1; });
    connect(TB, &QSlider::valueChanged, this, &TV_ed_param::TBChange);
    connect(Bot_ok, &QPushButton::clicked, this, &TV_ed_param::Bot_okClick);
    parameterDialog = this;
}

TV_ed_param::~TV_ed_param() {
    // The pointer is cleared only while it still names this window, so a window registered later
    // keeps its entry.
    if (parameterDialog == this) parameterDialog = nullptr;
}

void TV_ed_param::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The flag goes up before FormShow because that call already recomputes and repaints.
    if (redrawPipeline) redrawPipeline->parameterDialogVisible = 1;
    FormShow();
}

void TV_ed_param::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (redrawPipeline) redrawPipeline->parameterDialogVisible = 0;
}

void TV_ed_param::FormShow() {
    placeAtBottom(*this, main_);
    ParameterElement* p = editedParameter;
    QString caption = textForId(ModifyParameterCaption, "Modificar parámetro");
    const std::string name = p ? elementName(p) : std::string();
    if (!name.empty()) caption += QLatin1Char(' ') + QString::fromStdString(name);
    setWindowTitle(caption);
    main_.recomputeAndRepaint(0);
    Bot_ok->setFocus(Qt::OtherFocusReason);
    if (!p) return;
    savedValue = p->x;
    savedMin = p->minValue;
    savedMax = p->maxValue;
    showValues();
    // A value outside its limits has no place on the bar, which then stays where it was.
    if (p->minValue <= p->x && p->x <= p->maxValue) placeTrackBar();
    // Must follow showValues, whose setText calls raise the flags. Left raised, OK would read the
    // two-decimal text back and turn an untouched 1.23456 into 1.23.
    changedValue = changedMin = changedMax = 0;
}

void TV_ed_param::showValues() {
    const ParameterElement* p = editedParameter;
    Ed_p->setText(fieldText(p->x));
    Ed_a->setText(fieldText(p->minValue));
    Ed_b->setText(fieldText(p->maxValue));
}

void TV_ed_param::placeTrackBar() {
    const ParameterElement* p = editedParameter;
    // Without the blocker TBChange would write the bar's stepped value back into the parameter: 1
    // in 0..3 sits at 333, which reads as 0.999.
    const QSignalBlocker quiet(TB);
    TB->setValue(trackPositionOf(p->x, p->minValue, p->maxValue));
}

int TV_ed_param::applyEditedFields(int showWarnings) {
    ParameterElement* p = editedParameter;
    if (!p) return 0;
    struct Field {
        std::int32_t changed;
        QLineEdit* edit;
        double ParameterElement::*slot;
    };
    // The member pointers let one loop serve all three fields; their order here is the order in
    // which values are stored and errors reported.
    const Field fields[3] = {{changedValue, Ed_p, &ParameterElement::x},
                             {changedMin, Ed_a, &ParameterElement::minValue},
                             {changedMax, Ed_b, &ParameterElement::maxValue}};
    for (const Field& f : fields) {
        if (!f.changed) continue;
        double v = 0.0;
        if (evaluateNumberText(f.edit->text().toStdString(), v) != 1) {
            if (showWarnings) {
                showZemaMessage(this, InvalidInputMessage);
                f.edit->setFocus(Qt::OtherFocusReason);
            }
            return 0;
        }
        p->*f.slot = v;
    }
    if (!showWarnings) return 1;
    // A value outside the limits is still accepted: 12 in 0..10 is stored and only the bar stays
    // put.
    if (p->minValue <= p->x && p->x <= p->maxValue) placeTrackBar();
    return 1;
}

void TV_ed_param::Bot_okClick() {
    // Text that does not read keeps the window open, with the message shown and the field focused.
    if (!applyEditedFields(1)) return;
    main_.recomputeAndRepaint(0);
    accept();
}

void TV_ed_param::restoreSaved() {
    ParameterElement* p = editedParameter;
    p->x = savedValue;
    p->minValue = savedMin;
    p->maxValue = savedMax;
}

void TV_ed_param::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // Restoring before reject makes the values equal the saved ones, so done leaves the
        // document's modified flag alone.
        if (editedParameter) restoreSaved();
        main_.recomputeAndRepaint(0);
        reject();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (applyEditedFields(1)) main_.recomputeAndRepaint(0);
        return;
    default: QDialog::keyPressEvent(event);
    }
}

void TV_ed_param::TBChange(int position) {
    ParameterElement* p = editedParameter;
    if (!p) return;
    // Lowered before setText below, which raises the value's flag again when the text changes.
    changedValue = changedMin = changedMax = 0;
    // Inverse of trackPositionOf: position 250 in 0..10 gives 2.5.
    p->x = p->minValue + static_cast<double>(position) / ParameterTrackSteps * (p->maxValue - p->minValue);
    // Deliberately 2 decimals, and counted as a change: OK reads the shown text back.
    Ed_p->setText(fieldText(p->x));
    main_.recomputeAndRepaint(0);
}

// Brings typed limits into the parameter before the bar works between them. If a field does not
// read, all three go back to the values from when the window was shown, including those applied
// since, and the texts follow.
void TV_ed_param::TBEnter() {
    if (applyEditedFields(0)) return;
    restoreSaved();
    showValues();
}

// Qt gives the focus before it delivers the press, so the fields are read before the bar moves.
bool TV_ed_param::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TB && event->type() == QEvent::FocusIn) TBEnter();
    return QDialog::eventFilter(watched, event);
}

void TV_ed_param::done(int result) {
    const ParameterElement* p = editedParameter;
    // Compares final with initial values, so a change that was moved back does not count. Both
    // accept and reject pass through here.
    if (p && currentDocument && (p->x != savedValue || p->minValue != savedMin || p->maxValue != savedMax))
        currentDocument->modified = 1;
    QDialog::done(result);
}

void runParameterEditor(TForm1& main, elem* parameter) {
    // The kind is tested first because the static_cast below checks nothing.
    if (!parameter || parameter->kind != KindParametro) return;
    TV_ed_param window(main, static_cast<ParameterElement*>(parameter));
    centerOverControl(window, main);
    dialogPort().runModal(window);
}

bool TV_ed_param::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}
