// The appearance options dialog and its preview.
#include "dialogs/OP_ASP.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dialogs/options_launch.h"
#include "dialogs/palette_colours.h"
#include "dialogs/window_helpers.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "platform/raster_canvas.h"
#include "render/draw_primitives.h"

namespace {

// Lets the user pick a default colour and style for each element category and see the result in a
// drawn sample. Buttons carry their colour or style number as a property, and a click writes that
// number into the dialog's own arrays for the chosen category and redraws the preview. The
// program's options are read once when the dialog is built and written only on acceptance. The
// preview is drawn by a free function from the arrays it is given, placed relative to the current
// document's view.
constexpr const char* TagProperty = "tag";
constexpr const char* SmoothDefaultFallback = "Dibujo suavizado en los documentos nuevos";

// The style number becomes the button's tag. Numbers start at 1 in every set, so the same tag
// means different looks for points, lines and angles.
struct StyleButtonRow {
    const char* name;
    std::int32_t style;
    const char* caption;
};
constexpr StyleButtonRow PointStyles[] = {
    {"B_punor", 1, "\u25AA"}, {"B_pungran", 2, "\u25CF"}, {"B_pungran2", 3, "\u25CB"}, {"B_puncruz", 4, "\u2715"}};
constexpr StyleButtonRow LineStyles[] = {
    {"B_linor", 1, "\u2500"}, {"B_ligran", 2, "\u2501"}, {"B_liray", 3, "\u2504"}, {"B_liray2", 4, "-\u00B7-"}};
constexpr StyleButtonRow AngleStyles[] = {{"B_ang1", 1, "1"}, {"B_ang2", 2, "2"}, {"B_ang3", 3, "3"}};

// Preview pixel -> world point: one world unit per pixel from the view's top-left corner.
Point at(double px, double py) {
    const Documento_zema* d = currentDocument;
    const double left = d ? d->viewLeft : 0.0;
    const double top = d ? d->viewTop : 0.0;
    // World y grows upwards and pixel y downwards, hence the minus: with the view's top at 100,
    // pixel row 26 is world y 74. Without a document the corner is (0, 0).
    return {left + px, top - py};
}

// The vector only refers to the buttons; the parent widget owns and deletes them.
std::vector<QToolButton*> styleButtons(std::span<const StyleButtonRow> rows, QWidget* parent) {
    std::vector<QToolButton*> out;
    for (const StyleButtonRow& r : rows) {
        auto* b = new QToolButton(parent);
        b->setObjectName(QString::fromLatin1(r.name));
        b->setText(QString::fromUtf8(r.caption));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(28, 24);
        b->setProperty(TagProperty, r.style);
        out.push_back(b);
    }
    return out;
}

}  // namespace

// A null button or one without the property gives 0.
std::int32_t buttonTag(const QToolButton* button) { return button ? button->property(TagProperty).toInt() : 0; }

Bitmap drawAppearancePreview(const std::int32_t (&colours)[ElementClassCount],
                             const std::int32_t (&styles)[ElementClassCount], Colour background) {
    Bitmap picture(AppearancePreviewSize, AppearancePreviewSize, background);
    // The canvas draws into the picture, which is returned once all samples are on it.
    RasterCanvas canvas(picture);
    auto colour = [&colours](std::int32_t c) { return static_cast<Colour>(colours[c]); };
    // The line first, corner to corner: the other samples lie over it.
    drawLine(canvas, colour(ClassRecta), styles[ClassRecta], at(0, 159), at(159, 0));
    drawCircle(canvas, colour(ClassCircunferencia), styles[ClassCircunferencia], -1, at(44, 26), at(26, 26));
    drawArc(canvas, colour(ClassArco), styles[ClassArco], at(62, 34), at(80, 16), at(98, 34));
    drawAngleMark(canvas, colour(ClassAngulo), styles[ClassAngulo], -1, 15, at(150, 40), at(114, 40), at(114, 8));
    const Point square[] = {at(10, 62), at(42, 62), at(42, 94), at(10, 94)};
    // The index wraps, so the fourth side (i = 3) runs from corner 3 back to corner 0.
    for (int i = 0; i < 4; ++i)
        drawSegment(canvas, colour(ClassPoligono), styles[ClassPoligono], square[i], square[(i + 1) % 4]);
    drawRay(canvas, colour(ClassSemirecta), styles[ClassSemirecta], at(150, 92), at(110, 72));
    drawSegment(canvas, colour(ClassSegmento), styles[ClassSegmento], at(10, 145), at(46, 115));
    // A parabola of short segments, one every 5 pixels.
    auto parabola = [](double x) { return 148.0 - (x - 80.0) * (x - 80.0) / 20.0; };
    // Eight segments, starting at x = 60 to 95. The curve is at pixel row 128 for x = 60, at 148
    // for x = 80 and at 128 again for x = 100; rows grow downwards, so it opens upwards on screen.
    for (int x = 60; x < 100; x += 5)
        drawSegment(canvas, colour(ClassLugarGeometrico), styles[ClassLugarGeometrico], at(x, parabola(x)),
                    at(x + 5, parabola(x + 5)));
    // A small figure of points and segments, and the two points last.
    const Point figure[] = {at(116, 146), at(148, 146), at(132, 118)};
    for (int i = 0; i < 3; ++i)
        drawSegment(canvas, colour(ClassIteracion), styles[ClassIteracion], figure[i], figure[(i + 1) % 3]);
    // The points have the fixed style 1, because the style chosen for this category is a line
    // style and already goes to the segments.
    for (const Point& p : figure) drawPoint(canvas, colour(ClassIteracion), 1, p.x, p.y);
    drawPoint(canvas, colour(ClassPunto), styles[ClassPunto], at(66, 76).x, at(66, 76).y);
    drawPoint(canvas, colour(ClassPunto), styles[ClassPunto], at(94, 60).x, at(94, 60).y);
    return picture;
}

// ------------------------------------------------------------------------------------------------

TOp_aspecto::TOp_aspecto(TForm1& form) : QDialog(&form) {
    setObjectName(QStringLiteral("TOp_aspecto"));
    setWindowTitle(textForId(1083, ""));
    // All classes are copied, not just those in the list, so that the arrays can be indexed by
    // class directly.
    std::copy(std::begin(programOptions.classStyle), std::end(programOptions.classStyle), styleCopy);
    std::copy(std::begin(programOptions.classColour), std::end(programOptions.classColour), colourCopy);
    background_ = currentDocument ? static_cast<Colour>(currentDocument->backgroundColour) : 0;

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (std::int32_t c : AppearanceEntryClass) {
        QString name = QString::fromStdString(ClassNameTexts[c]);
        // The circle entry names conics too, though it edits circles only.
        if (c == ClassCircunferencia) name += QLatin1Char('/') + QString::fromStdString(ClassNameTexts[ClassConica]);
        ComboBox1->addItem(name);
    }
    GroupBox2 = new QGroupBox(textForId(1084, ""), this);
    auto* palette = new QGridLayout;
    int i = 0;
    for (const PaletteColour& p : DialogPalette) {
        auto* b = new QToolButton(GroupBox2);
        b->setObjectName(QString::fromLatin1(p.button));
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(24, 24);
        b->setProperty(TagProperty, p.colour);
        QPixmap swatch(14, 14);
        swatch.fill(toQColor(static_cast<Colour>(p.colour)));
        b->setIcon(swatch);
        // Eight to a row: the tenth button, i = 9, lands in row 1, column 1.
        palette->addWidget(b, i / 8, i % 8);
        paletteButtons.push_back(b);
        ++i;
    }
    pointStyleButtons = styleButtons(PointStyles, GroupBox2);
    lineStyleButtons = styleButtons(LineStyles, GroupBox2);
    angleStyleButtons = styleButtons(AngleStyles, GroupBox2);
    auto* styles = new QHBoxLayout;
    // All three sets share one row; ComboBox1Change hides the two that don't apply.
    for (auto* set : {&pointStyleButtons, &lineStyleButtons, &angleStyleButtons})
        for (QToolButton* b : *set) styles->addWidget(b);
    styles->addStretch();
    auto* group = new QVBoxLayout(GroupBox2);
    group->addLayout(palette);
    group->addLayout(styles);

    Label1 = new QLabel(textForId(1078, ""), this);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(AppearancePreviewSize, AppearancePreviewSize);
    CkB_AA_nd = new QCheckBox(textForId(1152, SmoothDefaultFallback), this);
    CkB_AA_nd->setObjectName(QStringLiteral("CkB_AA_nd"));
    CkB_AA_nd->setChecked(programOptions.smoothDrawingDefault != 0);
    QHBoxLayout* buttons = okCancelRow(this, Aceptar, "Aceptar", Cancelar, "Cancelar", true);

    auto* left = new QVBoxLayout;
    left->addWidget(ComboBox1);
    left->addWidget(GroupBox2);
    left->addWidget(CkB_AA_nd);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Label1);
    right->addWidget(Image1);
    right->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TOp_aspecto::ComboBox1Change);
    // The clicked signal comes from user clicks and not from setChecked, so pressOnly can change
    // the buttons without calling these handlers again.
    for (QToolButton* b : paletteButtons) connect(b, &QToolButton::clicked, this, [this, b] { cambia_color(b); });
    for (auto* set : {&pointStyleButtons, &lineStyleButtons, &angleStyleButtons})
        for (QToolButton* b : *set) connect(b, &QToolButton::clicked, this, [this, b] { cambia_forma(b); });
    connect(Aceptar, &QPushButton::clicked, this, &TOp_aspecto::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &TOp_aspecto::CancelarClick);

    ComboBox1->setCurrentIndex(0);
    // Called directly because the first item added already made index 0 current, so
    // setCurrentIndex(0) emits no signal and the buttons would stay unset.
    ComboBox1Change();
    showPreview();
}

std::int32_t TOp_aspecto::selectedClass() const {
    // An index of -1, which a combo box gives when nothing is chosen, is taken as the first entry,
    // keeping the array access in range.
    const int entry = std::clamp(ComboBox1->currentIndex(), 0, AppearanceEntries - 1);
    return AppearanceEntryClass[entry];
}

void TOp_aspecto::pressOnly(const std::vector<QToolButton*>& buttons, std::int32_t value) {
    for (QToolButton* b : buttons) b->setChecked(buttonTag(b) == value);
}

void TOp_aspecto::ComboBox1Change() {
    const std::int32_t c = selectedClass();
    pressOnly(paletteButtons, colourCopy[c]);
    const bool points = c == ClassPunto;
    const bool angles = c == ClassAngulo;
    for (QToolButton* b : pointStyleButtons) b->setVisible(points);
    for (QToolButton* b : angleStyleButtons) b->setVisible(angles);
    for (QToolButton* b : lineStyleButtons) b->setVisible(!points && !angles);
    // The hidden sets are pressed too, which does no harm as only one set is visible. A style with
    // no button in a set, such as 4 for angles, leaves that set with none down.
    for (auto* set : {&pointStyleButtons, &lineStyleButtons, &angleStyleButtons}) pressOnly(*set, styleCopy[c]);
}

void TOp_aspecto::cambia_color(QToolButton* button) {
    colourCopy[selectedClass()] = buttonTag(button);
    // A click on a button that is already down releases it, since the buttons are checkable; this
    // presses it again and lifts the others.
    pressOnly(paletteButtons, buttonTag(button));
    showPreview();
}

void TOp_aspecto::cambia_forma(QToolButton* button) {
    // Only the visible set can be clicked, so the tag is a style that suits the chosen class.
    styleCopy[selectedClass()] = buttonTag(button);
    for (auto* set : {&pointStyleButtons, &lineStyleButtons, &angleStyleButtons}) pressOnly(*set, buttonTag(button));
    showPreview();
}

void TOp_aspecto::showPreview() {
    // Draws from the copies, so choices not yet accepted show here while programOptions stays as
    // it was.
    Image1->setPixmap(QPixmap::fromImage(drawAppearancePreview(colourCopy, styleCopy, background_).image()));
}

void TOp_aspecto::AceptarClick() {
    ProgramOptions& o = programOptions;
    // Writes back only the listed classes; the options of other classes keep their values, apart
    // from the two colours set below.
    for (std::int32_t c : AppearanceEntryClass) {
        o.classStyle[c] = styleCopy[c];
        o.classColour[c] = colourCopy[c];
    }
    // Axes take the lines' colour and vectors the segments'.
    o.classColour[ClassEjes] = o.classColour[ClassRecta];
    // These two copies must follow the loop, or they would take the colours from before this
    // dialog. Only the colour is shared: the styles of axes and vectors are left alone.
    o.classColour[ClassVector] = o.classColour[ClassSegmento];
    o.smoothDrawingDefault = CkB_AA_nd->isChecked() ? 1 : 0;
    accept();
}

void TOp_aspecto::CancelarClick() { reject(); }

int runAppearanceOptionsDialog(TForm1& form) {
    // The dialog lives only for this call, and its copies go with it, so Cancel has nothing to
    // undo.
    TOp_aspecto dialog(form);
    return showCentredModal(dialog, form);
}
