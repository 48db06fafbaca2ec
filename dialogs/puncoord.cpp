// The point-by-coordinates window: each accepted entry plots a point (kind 60) in the axes, or
// changes the one plotted point it was opened on.
#include "dialogs/puncoord.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <cmath>
#include <numbers>

#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"

namespace {

// Reads two numbers, as x and y or as radius and angle in degrees, and stores them as a plotted
// point in rectangular coordinates. B_repClick either updates the point being edited or creates a
// new one through the shared construction request, then repaints and empties the fields for the
// next entry. The change flags tell the user's typing from the dialog's own filling. The window is
// registered as a holder of element pointers so that those it keeps can be remapped.
constexpr std::int32_t RectangularCaption = 1047;
constexpr std::int32_t PolarCaption = 1048;
constexpr std::int32_t InvalidInputMessage = 1091;
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

QString coordinateText(double v) { return QString::fromStdString(formatFixedValue(4, v)); }

bool readNumber(const QLineEdit* field, double& value) {
    // The text goes through the expression evaluator, and only a result of 1 counts as a number
    // read.
    return evaluateNumberText(field->text().toStdString(), value) == 1;
}

}  // namespace

TV_puncoord::TV_puncoord(TForm1& main, elem* point) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("V_puncoord"));
    setWindowTitle(QString::fromStdString(ToolPromptTexts[ToolRepPun]));
    setFixedSize(321, 68);
    RB_rec = new QRadioButton(textForId(RectangularCaption, "rectangulares (x,y)"), this);
    RB_rec->setGeometry(8, 4, 150, 20);
    RB_pol = new QRadioButton(textForId(PolarCaption, "polares (r,theta)"), this);
    RB_pol->setGeometry(164, 4, 150, 20);
    // Set before the signals are connected, so the initial choice triggers no conversion.
    RB_rec->setChecked(true);
    const auto label = [this](const QString& text, int x) {
        auto* l = new QLabel(text, this);
        l->setGeometry(x, 36, 24, 22);
        return l;
    };
    label(QStringLiteral("("), 8);
    const auto field = [this](const char* name, int x) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setGeometry(x, 34, 80, 24);
        e->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: black; }"));
        return e;
    };
    Ed_cx = field("Ed_cx", 18);
    label(QStringLiteral(","), 101);
    Ed_cy = field("Ed_cy", 110);
    Lab_close = label(QStringLiteral(")"), 193);
    Lab_gr = label(QStringLiteral("\u00b0 )"), 193);
    Lab_gr->hide();
    B_rep = new QPushButton(QString::fromStdString(ClassNameTexts[ClassPunto]), this);
    B_rep->setGeometry(220, 34, 50, 26);
    // Keeps QDialog from making this the default button; Enter is handled in keyPressEvent
    // instead.
    B_rep->setAutoDefault(false);
    B_ok = new QPushButton(QStringLiteral("OK"), this);
    B_ok->setGeometry(274, 34, 40, 26);
    B_ok->setAutoDefault(false);

    connect(Ed_cx, &QLineEdit::textChanged, this, [this] { changedX = 1; });
    connect(Ed_cy, &QLineEdit::textChanged, this, [this] { changedY = 1; });
    // The two radio buttons exclude each other, so this one signal covers both directions: `polar`
    // is false when the user goes back to rectangular.
    connect(RB_pol, &QRadioButton::toggled, this, [this](bool polar) {
        Lab_gr->setVisible(polar);
        Lab_close->setVisible(!polar);
        convertFields(polar);
    });
    connect(B_rep, &QPushButton::clicked, this, &TV_puncoord::B_repClick);
    connect(B_ok, &QPushButton::clicked, this, &QDialog::reject);  // the fields are not applied

    // Axes already chosen in the pending request are reused; otherwise axes_ stays null until the
    // first new point needs it.
    if (constructionRequest && constructionRequest->parent1 &&
        constructionRequest->parent1->kind == KindEjesCoordenadas)
        axes_ = constructionRequest->parent1;
    // An element of another kind is ignored, and the window then creates points instead.
    editedPoint = point && point->kind == KindPuntoRepresentado ? point : nullptr;
    if (editedPoint) showCoordinates(editedPoint->x2, editedPoint->y2);
    addElementPointerHolder(this);
}

// Without this the list of holders would keep a pointer to a destroyed window.
TV_puncoord::~TV_puncoord() { removeElementPointerHolder(this); }

// Filled first, flags cleared after: the window's own filling is no change by the user, so a
// coordinate left alone keeps its exact value.
void TV_puncoord::showCoordinates(double a, double b) {
    {
        const QSignalBlocker bx(Ed_cx);
        const QSignalBlocker by(Ed_cy);
        Ed_cx->setText(coordinateText(a));
        Ed_cy->setText(coordinateText(b));
    }
    changedX = changedY = 0;
}

void TV_puncoord::convertFields(bool toPolar) {
    // For a new point the typed numbers stay as they are and simply take on the meaning of the
    // chosen system.
    if (!editedPoint) return;
    // Untouched fields are converted from the point's stored values, not from their rounded text,
    // so switching back and forth adds no rounding error.
    const bool untouched = !changedX && !changedY;
    double a = editedPoint->x2, b = editedPoint->y2;
    if (!untouched) {
        // The user's own entry, converted as it stands; an entry that does not read stays as typed.
        if (!readNumber(Ed_cx, a) || !readNumber(Ed_cy, b)) return;
        if (!toPolar) {
            const double theta = b / DegreesPerRadian;
            const double r = a;
            a = r * std::cos(theta);
            b = r * std::sin(theta);
        }
    }
    // The point (3, 4) becomes radius 5 and about 53.13 degrees. atan2 covers all four quadrants,
    // with angles from -180 to 180, and gives 0 for the origin.
    if (toPolar) {
        const double r = std::hypot(a, b);
        const double degrees = std::atan2(b, a) * DegreesPerRadian;
        a = r;
        b = degrees;
    }
    const std::int32_t keepX = changedX, keepY = changedY;
    showCoordinates(a, b);
    changedX = keepX;
    changedY = keepY;
}

void TV_puncoord::B_repClick() {
    double u = 0.0, v = 0.0;
    // Both fields are read before anything changes, so a bad entry leaves the document and the
    // undo history alone.
    if (!readNumber(Ed_cx, u) || !readNumber(Ed_cy, v)) {
        showZemaMessage(this, InvalidInputMessage);
        Ed_cx->setFocus(Qt::OtherFocusReason);
        return;
    }
    // When the window was opened without a point to edit, this one undo step covers all the points
    // entered until it closes.
    if (!editedPoint && pointsCreated == 0) recordUndoStep();
    const bool polar = RB_pol->isChecked();
    // A radius of 2 at 30 degrees becomes x = 1.732 and y = 1; from here on u and v are
    // rectangular.
    if (polar) {
        const double theta = v / DegreesPerRadian;
        const double r = u;
        u = r * std::cos(theta);
        v = r * std::sin(theta);
    }
    if (editedPoint) {
        // A polar entry is a position: both coordinates come from it, never one of each system.
        if (polar ? (changedX || changedY) : changedX) editedPoint->x2 = u;
        if (polar ? (changedX || changedY) : changedY) editedPoint->y2 = v;
        // The edit applies to one entry only; whatever is entered next creates a new point.
        editedPoint = nullptr;
    } else {
        // Looked up once and kept, so that further points share the same axes.
        if (!axes_) findOrCreateAxes(axes_, 1);
        *constructionRequest = ConstructionRequest{};
        // The request was reset as a whole just before, so no field of an earlier construction
        // reaches the new point.
        constructionRequest->kind = KindPuntoRepresentado;
        constructionRequest->parent1 = axes_;
        constructionRequest->x2 = u;
        constructionRequest->y2 = v;
        createElement(constructionRequest);
    }
    ++pointsCreated;
    main_.recomputeAndRepaint(0);
    // Clearing sets both change flags through textChanged, which does no harm: they matter only
    // while a point is being edited, and editedPoint is null by now.
    Ed_cx->clear();
    Ed_cy->clear();
    Ed_cx->setFocus(Qt::OtherFocusReason);
}

void TV_puncoord::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: reject(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: B_repClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

// Lets the kept pointers follow their elements to new addresses; null pointers are skipped.
void TV_puncoord::remapElementPointers(const ElementPointerRemap& remap) {
    if (editedPoint) remap.remap(editedPoint);
    if (axes_) remap.remap(axes_);
}

void runPointByCoordinates(TForm1& main, elem* point) {
    TV_puncoord window(main, point);
    centerOverControl(window, main);
    dialogPort().runModal(window);
}

bool TV_puncoord::event(QEvent* event) {
    // An event claimed here goes no further, so QDialog does not handle it a second time.
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}
