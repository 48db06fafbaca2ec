// The element editor: which controls an element's class and kind show, the changes made at once,
// the text fields read on OK, the saved attributes put back on Cancel, and the close that marks the
// document modified and redraws.
#include "dialogs/EDITELEM.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

#include "dialogs/integer_text.h"
#include "dialogs/vlista.h"
#include "dialogs/window_helpers.h"
#include "engine/constructions/create_element.h"
#include "engine/constructions/iteration.h"
#include "engine/expr/expr_evaluator.h"
#include "engine/expr/expr_units.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/canvas/special_tool_steps.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/commands/dialog_launchers.h"
#include "render/draw_primitives.h"
#include "render/picking.h"
#include "render/redraw.h"

// Edits one element through a snapshot. FormShow copies the element's attributes into saved, most
// button handlers write straight into the element and recompute the drawing, and OK adds what was
// typed in the text fields. OK and Cancel both end in done, which compares the element with the
// snapshot to decide whether the document counts as modified; Cancel writes the snapshot back
// first, so its edits do not show up there. editedElement is set to null before the element is
// deleted, so the later steps skip it. elementEditor points at the open window until its
// destructor clears it.
TEdit_elem* elementEditor = nullptr;

namespace {

constexpr std::int32_t ShowHideHint = 1003;
constexpr std::int32_t NameHint = 1027;
constexpr std::int32_t DecimalsHint = 1045;
constexpr std::int32_t RectangularText = 1047;
constexpr std::int32_t PolarText = 1048;
constexpr std::int32_t ParametricColourHint = 1101;
constexpr std::int32_t FontHint = 1102;
constexpr std::int32_t AnyColourHint = 1103;
constexpr std::int32_t UnitHint = 1106;
// The index in these two arrays is the measureKind that unitChosen stores, so their order carries
// meaning and both must be changed together.
constexpr std::int32_t UnitMenuTexts[4] = {1107, 1108, 1109, 1110};
constexpr const char* UnitMenuFallbacks[4] = {"sin unidad", "longitud", "área", "ángulo"};
constexpr std::int32_t EqualUnitsHint = 1130;
constexpr std::int32_t IterationCountHint = 1145;
constexpr std::int32_t IterationFlagHints[4] = {1146, 1147, 1148, 1153};
// A sentinel kept in the field that rangeMarkerOf returns. It is tested with ==, so it has to be
// stored exactly as written here.
constexpr double RangeMarker = -1111.0;
// The value of aux that Bitcu shows as pressed; releasing the button stores 0.
constexpr std::int32_t OwnFillCopies = 111;
// Object names in the order of EditorPaletteColours: entry i of both arrays makes palette button
// i.
constexpr const char* PaletteNames[16] = {"Brojo", "Brojo2", "Bverde", "Bverde2", "Bazul", "Bazul2",
                                          "Bvioleta", "Bazmarino", "Bnaranja", "Brosado", "Bamar", "Bamar2",
                                          "Bgris", "Bgris2", "Bblanco", "Bnegro"};

std::int32_t classOf(const elem* e) { return classOfKind(e->kind); }

bool classIn(const elem* e, std::initializer_list<std::int32_t> classes) {
    return std::find(classes.begin(), classes.end(), classOf(e)) != classes.end();
}

// Checks, buttons and text-box numbers have no style of their own.
bool isTextLikeClass(const elem* e) {
    return classIn(e, {ClassNombre, ClassNumero, ClassFuncion, ClassTabla, ClassEcuacion, ClassCoordenadas,
                       ClassPropiedad, ClassBoton, ClassBitmap});
}

// Decides whether vernom is shown. Whatever is not listed here passes, so a newly added kind gets
// the button unless it is refused by class or by kind.
bool hasNameToggle(const elem* e) {
    if (classIn(e, {ClassNumero, ClassFuncion, ClassTabla, ClassEcuacion, ClassCoordenadas, ClassPropiedad,
                    ClassBoton, ClassBitmap, ClassIteracion}))
        return false;
    const std::int32_t k = e->kind;
    return k != KindLugarGeometrico && k != KindEjesCoordenadas && k != KindNombre && k != KindCuadricula &&
           k != KindRepresentacionFuncion;
}

// True for a curve with its own number of samples. The null test comes first, so a curve without a
// second parent qualifies too. layoutFor and BAceptarClick both ask this before they cast to
// CurveElement.
bool hasSampleCount(const elem* e) {
    return classOf(e) == ClassLugarGeometrico && !(e->parent2 && e->parent2->kind == KindPuntoEnCuadricula);
}

// Gives the save loop in layoutFor and the restore loop in restoreSaved the same order of flags.
// Any index other than 0 or 1 yields useOwnColour, so callers stay below 3; the fourth button's
// state lives in aux and is saved separately.
std::int32_t* iterationFlag(IterationElement* it, int i) {
    switch (i) {
    case 0: return &it->deepestOnly;
    case 1: return &it->drawCopyPoints;
    default: return &it->useOwnColour;
    }
}

// The marker sits in a different field for each of the two angle kinds. Null for every other kind
// hides B02pi and makes its click do nothing.
double* rangeMarkerOf(elem* e) {
    if (e->kind == KindAngulo) return &e->y2;
    if (e->kind == KindAnguloValor) return &e->y;
    return nullptr;
}

QToolButton* toolButton(QWidget* parent, const char* name, int x, int y, int w, int h, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setCheckable(checkable);
    // Tab can reach the button but a click does not move the focus to it, so the text field being
    // edited keeps the keyboard.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QIcon swatchIcon(std::int32_t colour) {
    QPixmap p(14, 14);
    // Red is in the low byte and blue in the third: 0x0000FF gives red 255, green 0, blue 0.
    // Reading it as the usual RRGGBB order would swap red and blue.
    p.fill(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    return QIcon(p);
}

// A hint from the text tables, or the fallback where the id has none.
void hint(QWidget* w, std::int32_t id, const char* fallback = "") { w->setToolTip(textForId(id, fallback)); }

// The text the name field edits: a check's current result text, a button's caption, a label's own
// text or the text of the element's label.
std::string* nameTextOf(elem* e) {
    if (classOf(e) == ClassPropiedad) {
        auto* c = static_cast<comprop*>(e);
        // A check has two texts, and its current mode picks the one being edited. The pointer
        // leads into the element itself, so writing through it changes the element at once.
        return e->mode == 1 ? &c->trueText : &c->falseText;
    }
    if (classOf(e) == ClassBoton) return &static_cast<boton*>(e)->caption;
    if (e->kind == KindNombre) return &static_cast<nombre*>(e)->labelText;
    if (e->label && e->label->kind == KindNombre) return &static_cast<nombre*>(e->label)->labelText;
    // Null means that the element has no text yet. applyName takes this as the sign to create a
    // label.
    return nullptr;
}

// The label whose visibility the editor shows: the element's own, or the element when it is one.
elem* labelOf(elem* e) {
    if (e->kind == KindNombre) return e;
    return e->label;
}

}  // namespace

// Builds the controls at fixed positions, some of them on top of each other, and connects them.
// Nothing is read from the element here; FormShow does that when the window appears, and layoutFor
// picks which controls to show.
TEdit_elem::TEdit_elem(TForm1& main, elem* element) : QDialog(&main), editedElement(element), main_(main) {
    setObjectName(QStringLiteral("Edit_elem"));
    setWindowTitle(QStringLiteral("Editar elemento"));
    setFixedSize(404, 150);

    for (std::size_t i = 0; i < paletteButtons.size(); ++i) {
        // Eight buttons to a row, 22 pixels apart: button 10 falls in column 2 of row 1, at x = 48
        // and y = 26.
        const int x = 4 + static_cast<int>(i % 8) * 22;
        const int y = 4 + static_cast<int>(i / 8) * 22;
        QToolButton* b = toolButton(this, PaletteNames[i], x, y, 20, 20, true);
        b->setIcon(swatchIcon(EditorPaletteColours[i]));
        connect(b, &QToolButton::clicked, this, [this, b] { BotEdit(b); });
        paletteButtons[i] = b;
    }
    Brgb = toolButton(this, "Brgb", 182, 4, 22, 20, false);
    Brgb->setText(QStringLiteral("RGB"));
    Bcolorpar = toolButton(this, "Bcolorpar", 182, 26, 22, 20, false);
    Bcolorpar->setText(QStringLiteral("P"));
    connect(Brgb, &QToolButton::clicked, this, &TEdit_elem::BrgbClick);
    connect(Bcolorpar, &QToolButton::clicked, this, &TEdit_elem::BcolorparClick);

    const char* pointNames[4] = {"BPunor", "BPungran", "BPungran2", "BPuncruz"};
    const char* lineNames[4] = {"Blinor", "Bligran", "Bliray", "Bliray2"};
    const char* angleNames[3] = {"Bang1", "Bang2", "Bang3"};
    const char* pointGlyphs[4] = {"■", "●", "○", "✕"};
    const char* lineGlyphs[4] = {"—", "▬", "┄", "─·"};
    // The point, line and angle sets share the same place. This works because layoutFor shows at
    // most one of them for an element.
    for (int i = 0; i < 4; ++i) {
        pointStyles[i] = toolButton(this, pointNames[i], 210 + i * 24, 4, 22, 20, true);
        pointStyles[i]->setText(QString::fromUtf8(pointGlyphs[i]));
        lineStyles[i] = toolButton(this, lineNames[i], 210 + i * 24, 4, 22, 20, true);
        lineStyles[i]->setText(QString::fromUtf8(lineGlyphs[i]));
    }
    for (int i = 0; i < 3; ++i) {
        angleStyles[i] = toolButton(this, angleNames[i], 210 + i * 24, 4, 22, 20, true);
        angleStyles[i]->setText(QString::number(i + 1));
    }
    // The angle array has one button fewer than the other two, so the loop goes over plain
    // pointers and takes the length from which set it is in. A fixed 4 would read past the end of
    // angleStyles.
    for (auto* set : {pointStyles.data(), lineStyles.data(), angleStyles.data()}) {
        const int n = set == angleStyles.data() ? 3 : 4;
        for (int i = 0; i < n; ++i) {
            QToolButton* b = set[i];
            connect(b, &QToolButton::clicked, this, [this, b] { BotEdit(b); });
        }
    }

    verelem = toolButton(this, "verelem", 210, 26, 22, 20, true);
    verelem->setText(QStringLiteral("V"));
    vernom = toolButton(this, "vernom", 234, 26, 22, 20, true);
    vernom->setText(QStringLiteral("N"));
    Bborrar = toolButton(this, "Bborrar", 258, 26, 22, 20, false);
    Bborrar->setText(QStringLiteral("X"));
    B_tiplet = toolButton(this, "B_tiplet", 282, 26, 22, 20, false);
    B_tiplet->setText(QStringLiteral("A"));
    Buni = toolButton(this, "Buni", 306, 26, 22, 20, false);
    Buni->setText(QStringLiteral("U"));
    Bejeuni1 = toolButton(this, "Bejeuni1", 330, 26, 22, 20, false);
    Bejeuni1->setText(QStringLiteral("1:1"));
    B02pi = toolButton(this, "B02pi", 354, 26, 44, 20, true);
    B02pi->setText(QStringLiteral("0-2pi"));
    B02pi->setToolTip(QStringLiteral("0-2pi"));
    B_f_tabla = toolButton(this, "B_f_tabla", 354, 4, 44, 20, true);
    B_f_tabla->setText(QStringLiteral("HOR"));
    connect(verelem, &QToolButton::clicked, this, &TEdit_elem::verelemClick);
    connect(vernom, &QToolButton::clicked, this, &TEdit_elem::vernomClick);
    connect(Bborrar, &QToolButton::clicked, this, &TEdit_elem::BborrarClick);
    connect(B_tiplet, &QToolButton::clicked, this, &TEdit_elem::B_tipletClick);
    connect(Buni, &QToolButton::clicked, this, &TEdit_elem::BuniClick);
    connect(Bejeuni1, &QToolButton::clicked, this, &TEdit_elem::Bejeuni1Click);
    connect(B02pi, &QToolButton::clicked, this, &TEdit_elem::B02piClick);
    connect(B_f_tabla, &QToolButton::clicked, this, &TEdit_elem::B_f_tablaClick);

    // The field is not cut to 99 characters: a longer stored name must survive OK untouched.
    ed_nom = new QLineEdit(this);
    ed_nom->setObjectName(QStringLiteral("ed_nom"));
    ed_nom->setGeometry(4, 52, 250, 24);
    // textEdited is sent for typing but not for setText, so filling the field in FormShow does not
    // count as an edit.
    connect(ed_nom, &QLineEdit::textEdited, this, [this] { nameEdited = 1; });
    CB_ndec = new QComboBox(this);
    CB_ndec->setObjectName(QStringLiteral("CB_ndec"));
    CB_ndec->setGeometry(260, 52, 50, 24);
    // The index of an entry equals its number of decimals, which is why CB_ndecChange and OK can
    // store the index directly.
    for (int i = 0; i <= 8; ++i) CB_ndec->addItem(QString::number(i));
    // activated comes from the user's choice and not from setCurrentIndex, so layoutFor can set
    // the box without changing the element or starting a recomputation.
    connect(CB_ndec, &QComboBox::activated, this, &TEdit_elem::CB_ndecChange);
    Ed_npLG = new QLineEdit(this);
    Ed_npLG->setObjectName(QStringLiteral("Ed_npLG"));
    Ed_npLG->setGeometry(316, 52, 60, 24);
    const char* flagNames[4] = {"Bitf", "Bitp", "Bitc", "Bitcu"};
    const char* flagCaptions[4] = {"F", "P", "C", "cf"};
    QToolButton** flags[4] = {&Bitf, &Bitp, &Bitc, &Bitcu};
    for (int i = 0; i < 4; ++i) {
        *flags[i] = toolButton(this, flagNames[i], 94 + i * 24, 52, 22, 24, true);
        (*flags[i])->setText(QString::fromLatin1(flagCaptions[i]));
    }
    connect(Bitf, &QToolButton::clicked, this, &TEdit_elem::BitfClick);
    connect(Bitp, &QToolButton::clicked, this, &TEdit_elem::BitpClick);
    connect(Bitc, &QToolButton::clicked, this, &TEdit_elem::BitcClick);
    connect(Bitcu, &QToolButton::clicked, this, &TEdit_elem::BitcuClick);
    Ed_exta = new QLineEdit(this);
    Ed_exta->setObjectName(QStringLiteral("Ed_exta"));
    // The same place as the name field. layoutFor hides the name for the graph of a function and
    // shows these two range fields instead.
    Ed_exta->setGeometry(4, 52, 110, 24);
    Lab_vi = new QLabel(this);
    Lab_vi->setObjectName(QStringLiteral("Lab_vi"));
    Lab_vi->setGeometry(118, 52, 80, 24);
    Lab_vi->setAlignment(Qt::AlignCenter);
    Ed_extb = new QLineEdit(this);
    Ed_extb->setObjectName(QStringLiteral("Ed_extb"));
    Ed_extb->setGeometry(202, 52, 110, 24);
    for (int i = 0; i < 9; ++i) {
        const std::string name = "B_pBTM" + std::to_string(i + 1);
        // A three by three grid whose anchors count from 1, row by row: i = 5 is column 2 of row
        // 1, at x = 40 and y = 98, and sends anchor 6.
        QToolButton* b = toolButton(this, name.c_str(), 4 + (i % 3) * 18, 80 + (i / 3) * 18, 16, 16, true);
        connect(b, &QToolButton::clicked, this, [this, i] { B_pBTM1Click(i + 1); });
        anchorButtons[static_cast<std::size_t>(i)] = b;
    }

    BAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    BAceptar->setObjectName(QStringLiteral("BAceptar"));
    BAceptar->setGeometry(232, 118, 80, 26);
    BCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    BCancelar->setObjectName(QStringLiteral("BCancelar"));
    BCancelar->setGeometry(318, 118, 80, 26);
    // An auto-default button that has the focus would take Enter as a click on itself. Cancel gets
    // the focus below, so without this Enter could cancel instead of reaching keyPressEvent, where
    // it means OK.
    for (QPushButton* b : {BAceptar, BCancelar}) b->setAutoDefault(false);
    connect(BAceptar, &QPushButton::clicked, this, &TEdit_elem::BAceptarClick);
    connect(BCancelar, &QPushButton::clicked, this, &TEdit_elem::BCancelarClick);

    unitMenu = new QMenu(this);
    unitMenu->setObjectName(QStringLiteral("unitMenu"));
    for (std::int32_t k = 0; k < 4; ++k) {
        QAction* entry = unitMenu->addAction(textForId(UnitMenuTexts[k], UnitMenuFallbacks[k]));
        connect(entry, &QAction::triggered, this, [this, k] { unitChosen(k); });
    }

    hint(verelem, ShowHideHint);
    hint(vernom, NameHint);
    Bborrar->setToolTip(QString::fromStdString(ToolPromptTexts[ToolElimElem]));
    ed_nom->setToolTip(QString::fromStdString(KindDescriptionTexts[KindNombre]));
    hint(CB_ndec, DecimalsHint);
    hint(B_tiplet, FontHint);
    hint(Brgb, AnyColourHint);
    hint(Bcolorpar, ParametricColourHint);
    hint(Buni, UnitHint);
    hint(Bejeuni1, EqualUnitsHint);
    QToolButton* flagButtons[4] = {Bitf, Bitp, Bitc, Bitcu};
    for (int i = 0; i < 4; ++i) hint(flagButtons[i], IterationFlagHints[i]);
    BCancelar->setFocus(Qt::OtherFocusReason);

    // Registered so that remapElementPointers can be called while the window exists; the
    // destructor must take it out again, or the list would keep a dead window.
    addElementPointerHolder(this);
    elementEditor = this;
    if (redrawPipeline) redrawPipeline->elementEditorOpen = 1;
}

TEdit_elem::~TEdit_elem() {
    removeElementPointerHolder(this);
    // Clears the global only if it still points at this window, so a newer editor that has taken
    // its place is left alone.
    if (elementEditor == this) elementEditor = nullptr;
    // done has already cleared this on a normal close; here it covers a window destroyed without
    // being closed.
    if (redrawPipeline) redrawPipeline->elementEditorOpen = 0;
}

// Updates the two element pointers the window holds between events. A missed one would leave
// Cancel or a later click working with an old address, so any further element pointer added to the
// window or to saved needs its line here.
void TEdit_elem::remapElementPointers(const ElementPointerRemap& remap) {
    remap.remap(editedElement);
    remap.remap(saved.colourDriver);
}

bool TEdit_elem::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}

// Escape must go through BCancelarClick: the default handling in QDialog rejects directly, which
// would close the window without putting the saved attributes back.
void TEdit_elem::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape: BCancelarClick(); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: BAceptarClick(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TEdit_elem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Called from the show event because a child's isVisible is true only once its window is
    // shown, and FormShow tests it on the name field.
    FormShow();
}

// Refreshes the drawing after a change but does not mark the document as modified. done decides
// that by comparison, so a change that was undone or cancelled does not count.
void TEdit_elem::changedAtOnce() {
    main_.recomputeAndRepaint(0);
}

// ---- FormShow --------------------------------------------------------------------------------------

void TEdit_elem::FormShow() {
    CanvasStateMachine* m = main_.canvasMachine();
    if (m && main_.canvas) {
        const QPoint at = main_.canvas->mapToGlobal(QPoint(m->lastMouseX, m->lastMouseY));
        // Centres the window over the last mouse position and ends it 10 pixels above. With the
        // mouse at (500, 400) on the screen, the 404 by 150 window goes to (298, 240).
        // keepOnScreen then corrects a position near the border.
        move(at.x() - width() / 2, at.y() - height() - 10);
        keepOnScreen(*this);
    }
    // Emptied before the redraw below, so it starts without operands left from earlier; layoutFor
    // fills the lists again for a calculation or a function.
    creationContext.calcOperands.clear();
    creationContext.calcFunctions.clear();
    nameEdited = 0;
    closeCode = 0;
    redrawConstruction(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr);
    main_.FormPaint();
    elem* e = editedElement;
    if (!e) return;

    const std::string* name = nameTextOf(e);
    // An empty nameText could mean a label with no text or no text at all. This flag tells them
    // apart, and restoreSaved and done both depend on it.
    saved.hasNameText = name != nullptr;
    saved.nameText = name ? *name : std::string();
    ed_nom->setText(QString::fromStdString(saved.nameText));
    const elem* labelled = labelOf(e);
    saved.labelVisible = labelled ? labelled->visible : 0;
    // Pressed means hidden, here and for verelem. An element without a label shows the button
    // released.
    vernom->setChecked(labelled && labelled->visible == 0);

    // The attributes common to all kinds; layoutFor saves those that only some kinds have. An
    // attribute newly made editable needs a line in the snapshot, one in restoreSaved so that
    // Cancel undoes it, and one in the comparison in done so that it marks the document.
    saved.colour = e->colour;
    saved.colourDriver = e->colourDriver;
    saved.colourDriverSerial = e->colourDriverSerial;
    saved.colourMode = e->colourMode;
    saved.style = e->style;
    saved.visible = e->visible;
    saved.decimals = e->decimals;
    saved.mode = e->mode;
    saved.measureKind = e->measureKind;
    verelem->setChecked(e->visible == 0);
    layoutFor(e);
    showPaletteColour();
    if (ed_nom->isVisible()) ed_nom->setFocus(Qt::OtherFocusReason);
}

// Shows, fills and sizes the controls by class and kind. It also saves the iteration flags, the
// axis units and the range of a graph, as these are reached through a cast or a test of the kind
// that is made here.
void TEdit_elem::layoutFor(elem* e) {
    const std::int32_t cls = classOf(e);
    const bool iteration = cls == ClassIteracion;
    Ed_npLG->setVisible(hasSampleCount(e) || iteration);
    for (QToolButton* b : {Bitf, Bitp, Bitc, Bitcu}) b->setVisible(iteration);
    if (hasSampleCount(e)) {
        Ed_npLG->setText(QString::number(static_cast<CurveElement*>(e)->sampleCount));
        ed_nom->resize(180, ed_nom->height());
    }
    if (iteration) {
        auto* it = static_cast<IterationElement*>(e);
        for (int i = 0; i < 3; ++i) saved.flags[i] = *iterationFlag(it, i);
        saved.aux = it->aux;
        // The name field now ends at x = 89, just before the first iteration button at 94.
        ed_nom->resize(85, ed_nom->height());
        Ed_npLG->setText(QString::number(it->depth));
        // The depth can be typed only when it does not come from a number. OK tests the enabled
        // state of the field, so this line also protects a driven depth from being overwritten.
        Ed_npLG->setEnabled(it->depthFromNumber == 0);
        hint(Ed_npLG, IterationCountHint);
        Bitf->setChecked(it->deepestOnly != 0);
        Bitp->setChecked(it->drawCopyPoints != 0);
        Bitc->setChecked(it->useOwnColour != 0);
        Bitcu->setChecked(it->aux == OwnFillCopies);
        // The own-fill choice applies only while useOwnColour is off. BitcClick repeats this rule
        // after each change.
        Bitcu->setEnabled(it->useOwnColour == 0);
    }
    const double* marker = rangeMarkerOf(e);
    B02pi->setVisible(marker != nullptr);
    if (marker) {
        ed_nom->resize(168, ed_nom->height());
        B02pi->setChecked(*marker == RangeMarker);
    }

    // The kind is checked before it is used as an index into the table; an invalid one gives an
    // empty title.
    QString caption = QString::fromStdString(isValidKind(e->kind) ? KindDescriptionTexts[e->kind] : std::string());
    if (e->kind == KindCalculo || e->kind == KindFuncion)
        caption += QStringLiteral(": ") + QString::fromStdString(functionDisplayText(static_cast<funcion*>(e)));
    else if (e->kind == KindRepresentacionFuncion && e->parent1 &&
             (e->parent1->kind == KindFuncion || e->parent1->kind == KindCalculo))
        caption += QStringLiteral(": ") + QString::fromStdString(functionDisplayText(static_cast<funcion*>(e->parent1)));
    else if (e->kind == KindCoordenadasPunto)
        caption += QStringLiteral("/") + textForId(e->mode == ValueValid ? RectangularText : PolarText,
                                                   e->mode == ValueValid ? "rectangulares (x,y)" : "polares (r,theta)");
    setWindowTitle(caption);

    vernom->setVisible(hasNameToggle(e));
    const bool decimals = classIn(e, {ClassNumero, ClassTabla, ClassEcuacion, ClassCoordenadas});
    CB_ndec->setVisible(decimals);
    // A stored value outside 0 to 8 has no entry in the list and is shown as 2: decimals of 12 or
    // -1 both select entry 2.
    CB_ndec->setCurrentIndex(e->decimals >= 0 && e->decimals <= 8 ? e->decimals : 2);
    B_f_tabla->setVisible(cls == ClassTabla);
    // For a table, mode serves as a two-way switch: ValueUndefined is pressed and ValueValid
    // released. B_f_tablaClick writes the same pair.
    B_f_tabla->setChecked(e->mode == ValueUndefined);
    B_tiplet->setVisible(hasFontRecord(e) != 0);
    Buni->setVisible(cls == ClassNumero);
    Bejeuni1->setVisible(e->kind == KindEjesCoordenadas);
    if (e->kind == KindEjesCoordenadas) {
        auto* a = static_cast<AxesElement*>(e);
        saved.xUnit = a->xUnit;
        saved.yUnit = a->yUnit;
        Bejeuni1->setEnabled(a->xUnit != a->yUnit);
    }
    const bool graph = e->kind == KindRepresentacionFuncion;
    // Hidden for graphs, tables and equations. FormShow and applyName look at this visibility
    // before they focus or read the field.
    ed_nom->setVisible(!graph && cls != ClassTabla && cls != ClassEcuacion);
    for (QWidget* w : {static_cast<QWidget*>(Lab_vi), static_cast<QWidget*>(Ed_exta), static_cast<QWidget*>(Ed_extb)})
        w->setVisible(graph);
    if (graph) {
        // The parent is cast only once its kind shows that it is a function or a calculation;
        // otherwise the label uses x as the variable.
        const funcion* f = e->parent1 && (e->parent1->kind == KindFuncion || e->parent1->kind == KindCalculo)
                               ? static_cast<const funcion*>(e->parent1)
                               : nullptr;
        Lab_vi->setText(QStringLiteral("<= ") + QString::fromStdString(f ? functionVariableName(f) : std::string("x")) +
                        QStringLiteral(" <="));
        Ed_exta->setText(QString::fromStdString(formatFixedValue(4, e->y)));
        Ed_extb->setText(QString::fromStdString(formatFixedValue(4, e->x2)));
        // A graph keeps the start of its range in y and the end in x2. The saved copies let OK
        // tell whether the range really changed.
        saved.domainStart = e->y;
        saved.domainEnd = e->x2;
    }

    // The style set by class.
    bool points = cls == ClassPunto || cls == ClassCuadricula;
    const bool angles = cls == ClassAngulo;
    // A curve driven by a grid point and drawn from a point takes the point styles, not the line
    // styles. It is also one of the curves for which hasSampleCount is false.
    if (cls == ClassLugarGeometrico && e->parent2 && e->parent2->kind == KindPuntoEnCuadricula && e->parent1 &&
        classOf(e->parent1) == ClassPunto)
        points = true;
    // Lines are what remains, so a class that is not named in the tests above gets the line
    // buttons.
    const bool lines = !points && !angles && !isTextLikeClass(e);
    for (QToolButton* b : pointStyles) b->setVisible(points);
    for (QToolButton* b : lineStyles) b->setVisible(lines);
    for (QToolButton* b : angleStyles) b->setVisible(angles);
    pressStyle(e->style);

    if (isTextLikeClass(e)) {
        if (e->kind == KindAnguloValor) markAngleValue(e);
        if (e->kind == KindCalculo || e->kind == KindFuncion) {
            const auto* f = static_cast<const funcion*>(e);
            // The first paramCount references are operands and the rest are functions: with
            // paramCount 2 and refCount 5, references 0 and 1 go to calcOperands and 2 to 4 to
            // calcFunctions. The clamp keeps a bad paramCount within the list; it needs a refCount
            // that is not negative.
            const std::size_t letters = static_cast<std::size_t>(std::clamp<std::int32_t>(f->paramCount, 0, f->refCount));
            for (std::size_t i = 0; i < f->refs.size() && i < static_cast<std::size_t>(f->refCount); ++i)
                (i < letters ? creationContext.calcOperands : creationContext.calcFunctions).push_back(f->refs[i]);
            // The redraw in FormShow ran while the lists were empty, so a second one is needed
            // after they are filled.
            redrawConstruction(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr);
            main_.FormPaint();
        }
        if (CanvasStateMachine* m = main_.canvasMachine()) {
            // The parents replace whatever was picked before, and blink while the window is open.
            // done stops this again when closeCode is 0.
            m->pickedInputs.clear();
            for (elem* p : {e->parent1, e->parent2, e->parent3})
                if (p) m->pickedInputs.push_back(p);
            m->startBlinking();
        }
    }

    const bool bitmap = e->kind == KindBitmap;
    // A bitmap always shows its nine anchor buttons, but they can be used only when its first
    // parent is a point; otherwise they are disabled and none is pressed.
    const bool anchored = bitmap && e->parent1 && classOf(e->parent1) == ClassPunto;
    for (std::size_t i = 0; i < anchorButtons.size(); ++i) {
        anchorButtons[i]->setVisible(bitmap);
        anchorButtons[i]->setEnabled(anchored);
        anchorButtons[i]->setChecked(anchored && e->mode == static_cast<std::int32_t>(i) + 1);
    }
}

// Marks the angle whose value is edited: parent2 is the vertex, parent1 and parent3 lie on the
// sides. Nothing is drawn if a parent is missing or x is below 0.0001 in size.
void TEdit_elem::markAngleValue(const elem* e) {
    if (!e->parent1 || !e->parent2 || !e->parent3 || std::fabs(e->x) < 0.0001 || !redrawPipeline ||
        !redrawPipeline->backCanvas || !currentDocument)
        return;
    Point vertex{e->parent2->x, e->parent2->y};
    Point a{e->parent1->x, e->parent1->y};
    Point b{e->parent3->x, e->parent3->y};
    // The turn from the first side to the second. The difference of two atan2 results can be
    // negative: sides at 170 and -170 degrees give -340, which the loop brings to 20.
    double turn = std::atan2(b.y - vertex.y, b.x - vertex.x) - std::atan2(a.y - vertex.y, a.x - vertex.x);
    while (turn < 0) turn += 2 * M_PI;
    // Beyond half a turn the sides are swapped to mark the smaller angle, so 270 degrees is drawn
    // as 90. With the marker in y the full turn is kept.
    if (turn > M_PI && e->y != RangeMarker) std::swap(a, b);
    // Half the shorter side, so the arc crosses both sides however unequal they are.
    const double radius = std::min(std::hypot(a.x - vertex.x, a.y - vertex.y), std::hypot(b.x - vertex.x, b.y - vertex.y)) / 2;
    drawAngleMark(*redrawPipeline->backCanvas, static_cast<Colour>(currentDocument->selectionColour), 1, -1, radius, a,
                  vertex, b);
    main_.FormPaint();
}

// Presses the button whose colour matches exactly. With a colour outside the palette, or no
// element, all are released.
void TEdit_elem::showPaletteColour() {
    const elem* e = editedElement;
    for (std::size_t i = 0; i < paletteButtons.size(); ++i)
        paletteButtons[i]->setChecked(e && e->colour == EditorPaletteColours[i]);
}

// Goes through all three sets, hidden ones included. Style 4 presses the fourth point and line
// buttons but no angle button, and a style outside 1 to 4 releases everything.
void TEdit_elem::pressStyle(std::int32_t style) {
    for (auto* set : {pointStyles.data(), lineStyles.data(), angleStyles.data()}) {
        const bool anglesSet = set == angleStyles.data();
        const int n = anglesSet ? 3 : 4;
        for (int i = 0; i < n; ++i) {
            // Point buttons: 1, 2, 3, 4; line buttons: 1, 2, 3, 4; angle buttons: 1, 2, 3.
            set[i]->setChecked(style == i + 1);
        }
    }
}

// ---- Changes made at once --------------------------------------------------------------------------

void TEdit_elem::BotEdit(QToolButton* button) {
    elem* e = editedElement;
    if (!e) return;
    for (std::size_t i = 0; i < paletteButtons.size(); ++i) {
        if (paletteButtons[i] != button) continue;
        e->colour = EditorPaletteColours[i];
        // A colour picked by hand replaces one driven by a number, so the driver goes. Pointer and
        // serial are cleared together, as they are saved and restored together.
        e->colourDriver = nullptr;
        e->colourDriverSerial = 0;
        showPaletteColour();
        changedAtOnce();
        return;
    }
    for (auto* set : {pointStyles.data(), lineStyles.data(), angleStyles.data()}) {
        const int n = set == angleStyles.data() ? 3 : 4;
        for (int i = 0; i < n; ++i) {
            if (set[i] != button) continue;
            e->style = i + 1;
            pressStyle(e->style);
            changedAtOnce();
            return;
        }
    }
}

void TEdit_elem::verelemClick() {
    elem* e = editedElement;
    if (!e) return;
    e->visible = e->visible ? 0 : 1;
    verelem->setChecked(e->visible == 0);
    changedAtOnce();
}

void TEdit_elem::vernomClick() {
    elem* e = editedElement;
    if (!e) return;
    if (elem* label = e->label) label->visible = label->visible ? 0 : 1;
    changedAtOnce();
}

void TEdit_elem::B_f_tablaClick() {
    if (!editedElement) return;
    editedElement->mode = B_f_tabla->isChecked() ? ValueUndefined : ValueValid;
    changedAtOnce();
}

void TEdit_elem::B_tipletClick() {
    elem* e = editedElement;
    if (!e || !e->font) return;
    // The font window works on a copy, so cancelling it leaves the element's font as it was.
    tFont font = *e->font;
    if (!chooseFontWithColour(this, font)) return;
    *e->font = font;
    changedAtOnce();
}

void TEdit_elem::BrgbClick() {
    elem* e = editedElement;
    if (!e) return;
    std::int32_t colour = e->colour;
    if (!chooseRgbColour(this, colour)) return;
    e->colour = colour;
    e->colourDriver = nullptr;
    e->colourDriverSerial = 0;
    // The chosen colour need not be in the palette, so no palette button stays pressed to suggest
    // that it is.
    for (QToolButton* b : paletteButtons) b->setChecked(false);
    changedAtOnce();
}

void TEdit_elem::CB_ndecChange(int index) {
    // A combo box uses -1 for no selection, which must not be stored as a number of decimals.
    if (!editedElement || index < 0) return;
    editedElement->decimals = index;
    changedAtOnce();
}

void TEdit_elem::BuniClick() {
    elem* e = editedElement;
    if (!e) return;
    // A calculation with no natural unit, or a parameter, cannot be given a unit by itself, so the
    // user picks one. popup returns at once and the choice arrives later through unitChosen.
    if ((e->kind == KindCalculo && naturalMeasureKind(e) == 0) || e->kind == KindParametro) {
        unitMenu->popup(mapToGlobal(Buni->geometry().topLeft()));
        return;
    }
    // Other numbers switch between no unit and their natural one: with a natural kind of 2, clicks
    // give 2, 0, 2 and so on.
    e->measureKind = e->measureKind == 0 ? naturalMeasureKind(e) : 0;
    changedAtOnce();
}

void TEdit_elem::unitChosen(std::int32_t kind) {
    if (!editedElement) return;
    editedElement->measureKind = kind;
    changedAtOnce();
}

void TEdit_elem::B_pBTM1Click(std::int32_t anchor) {
    elem* e = editedElement;
    if (!e) return;
    e->mode = anchor;
    for (std::size_t i = 0; i < anchorButtons.size(); ++i)
        anchorButtons[i]->setChecked(static_cast<std::int32_t>(i) + 1 == anchor);
    changedAtOnce();
}

void TEdit_elem::Bejeuni1Click() {
    elem* e = editedElement;
    if (!e || e->kind != KindEjesCoordenadas) return;
    auto* a = static_cast<AxesElement*>(e);
    a->yUnit = a->xUnit;
    // The units are now equal, so a further click would change nothing; layoutFor disables the
    // button for the same reason.
    Bejeuni1->setEnabled(false);
    changedAtOnce();
}

void TEdit_elem::B02piClick() {
    if (!editedElement) return;
    if (double* marker = rangeMarkerOf(editedElement)) *marker = B02pi->isChecked() ? RangeMarker : 0.0;
}

void TEdit_elem::BitfClick() {
    if (!editedElement || classOf(editedElement) != ClassIteracion) return;
    auto* it = static_cast<IterationElement*>(editedElement);
    it->deepestOnly = it->deepestOnly ? 0 : 1;
    changedAtOnce();
}

void TEdit_elem::BitpClick() {
    if (!editedElement || classOf(editedElement) != ClassIteracion) return;
    auto* it = static_cast<IterationElement*>(editedElement);
    it->drawCopyPoints = it->drawCopyPoints ? 0 : 1;
    changedAtOnce();
}

void TEdit_elem::BitcClick() {
    if (!editedElement || classOf(editedElement) != ClassIteracion) return;
    auto* it = static_cast<IterationElement*>(editedElement);
    it->useOwnColour = it->useOwnColour ? 0 : 1;
    Bitcu->setEnabled(it->useOwnColour == 0);
    changedAtOnce();
}

void TEdit_elem::BitcuClick() {
    if (!editedElement || classOf(editedElement) != ClassIteracion) return;
    // Any value other than OwnFillCopies counts as off, so the first click replaces it with
    // OwnFillCopies.
    editedElement->aux = editedElement->aux == OwnFillCopies ? 0 : OwnFillCopies;
    changedAtOnce();
}

void TEdit_elem::BcolorparClick() {
    elem* e = editedElement;
    // Closes with code 1, which makes done leave the blinking and the picked inputs alone. The
    // window closes before the tool is selected, so the redraw in done does not come after the
    // tool's first step.
    cierra(1);
    // The tool picks its driving number on the canvas: the construction list would cover it.
    if (constructionListWindow && constructionListWindow->isVisible()) constructionListWindow->done(ModalResultCancel);
    CanvasStateMachine* m = main_.canvasMachine();
    if (!e || !m) return;
    if (m->type < ToolVerNoVer) m->port().releaseButtonGroupOf("Sel");
    main_.selectTool(ToolColorPar, main_.B_color);
    main_.B_colorpar->setChecked(true);
    main_.B_color->setIcon(main_.B_colorpar->icon());
    if (constructionRequest) constructionRequest->parent1 = e;
    paso1colorpar(*m);
    m->showStepPrompt();
}

void TEdit_elem::BborrarClick() {
    if (elem* e = editedElement) {
        // Marked here because done skips its comparison once editedElement is null.
        if (currentDocument) currentDocument->modified = 1;
        // Must be null before the deletion: cierra leads to done, which would otherwise read the
        // attributes of a deleted element.
        editedElement = nullptr;
        deleteWithDependents(e);
    }
    // The pick list may still begin with the element just deleted.
    hitList[0] = nullptr;
    cierra(0);
}

// ---- OK and Cancel ---------------------------------------------------------------------------------

void TEdit_elem::applyName(elem* e) {
    const std::string text = ed_nom->text().toStdString();
    const bool blank = ed_nom->text().trimmed().isEmpty();
    const std::int32_t cls = classOf(e);
    if (cls == ClassPropiedad || cls == ClassBoton) {
        if (!blank) *nameTextOf(e) = text;
        return;
    }
    if (!ed_nom->isVisible()) return;
    if (!blank) {
        if (std::string* own = nameTextOf(e)) {
            *own = text;
            return;
        }
        if (!constructionRequest) return;
        // createElement takes its input from the shared constructionRequest, which may hold a
        // construction in progress. The four fields changed below are kept here and put back right
        // after the call.
        const ConstructionRequest pending = [] {
            ConstructionRequest r;
            r.kind = constructionRequest->kind;
            r.parent1 = constructionRequest->parent1;
            r.parent2 = constructionRequest->parent2;
            r.parent3 = constructionRequest->parent3;
            return r;
        }();
        constructionRequest->kind = KindNombre;
        constructionRequest->parent1 = e;
        constructionRequest->parent2 = constructionRequest->parent3 = nullptr;
        elem* label = createElement(constructionRequest);
        constructionRequest->kind = pending.kind;
        constructionRequest->parent1 = pending.parent1;
        constructionRequest->parent2 = pending.parent2;
        constructionRequest->parent3 = pending.parent3;
        // The result may be null or of another kind, so both are tested before the cast.
        if (label && label->kind == KindNombre) static_cast<nombre*>(label)->labelText = text;
        return;
    }
    if (e->label) deleteElement(e->label);
}

void TEdit_elem::BAceptarClick() {
    elem* e = editedElement;
    if (!e) {
        cierra(0);
        return;
    }
    if (e->kind == KindNombre && ed_nom->text().trimmed().isEmpty()) {
        // The label edited as itself is emptied: it goes, and nothing else is applied.
        editedElement = nullptr;
        deleteElement(e);
        hitList[0] = nullptr;
        cierra(0);
        return;
    }
    applyName(e);
    if (hasSampleCount(e)) {
        // Text that is not a whole number leaves the count alone. A number is brought within the
        // curve's minimum and MaxCurveSamples, and the curve is sampled again only if the result
        // differs from the present count.
        if (const auto typed = integerTextValue(Ed_npLG->text().toStdString())) {
            auto* curve = static_cast<CurveElement*>(e);
            const std::int32_t n = std::clamp(*typed, minimumSampleCount(curve), MaxCurveSamples);
            if (n != curve->sampleCount) {
                curve->sampleCount = n;
                resampleCurve(curve);
                if (currentDocument) currentDocument->modified = 1;
            }
        }
    }
    if (classOf(e) == ClassIteracion && Ed_npLG->isEnabled()) {
        auto* it = static_cast<IterationElement*>(e);
        const auto typed = integerTextValue(Ed_npLG->text().toStdString());
        if (typed && *typed != it->depth) {
            it->depth = clampIterationDepth(it, *typed);
            if (currentDocument) currentDocument->modified = 1;
        }
    }
    if (e->kind == KindRepresentacionFuncion) {
        double a = 0.0, b = 0.0;
        // Both ends must evaluate and be in strict order, or the old range stays whole: 0 and 5
        // are taken, while 2 and 2, or 5 and 0, change nothing.
        if (evaluateNumberText(Ed_exta->text().toStdString(), a) == 1 &&
            evaluateNumberText(Ed_extb->text().toStdString(), b) == 1 && a < b) {
            e->y = a;
            e->x2 = b;
            if ((a != saved.domainStart || b != saved.domainEnd) && currentDocument) currentDocument->modified = 1;
        }
    }
    // Runs on OK and not at each click of Buni, so while the window is open Cancel has only this
    // number's own unit to put back.
    if (classOf(e) == ClassNumero && e->measureKind != saved.measureKind) refreshMeasureKinds(e->nextElement);
    if (CB_ndec->isVisible()) e->decimals = CB_ndec->currentIndex();
    // Any typing in the field counts, even if the text ends up as it was. This also covers a label
    // created on OK, which the comparison in done passes over because there was no text to save.
    if (nameEdited && currentDocument) currentDocument->modified = 1;
    // Comes after applyName, which may have just created the label: with vernom pressed, the new
    // label starts hidden.
    if (e->label) e->label->visible = vernom->isChecked() ? 0 : 1;
    cierra(0);
}

// Puts back what the snapshot holds, with the fields of axes and iterations guarded by the same
// kind and class tests as in layoutFor. It does not redraw; done does that once afterwards.
void TEdit_elem::restoreSaved(elem* e) {
    if (std::string* name = nameTextOf(e); name && saved.hasNameText) {
        *name = saved.nameText;
        if (elem* labelled = labelOf(e)) labelled->visible = saved.labelVisible;
    }
    e->measureKind = saved.measureKind;
    if (e->kind == KindEjesCoordenadas) {
        auto* a = static_cast<AxesElement*>(e);
        a->xUnit = saved.xUnit;
        a->yUnit = saved.yUnit;
    }
    if (classOf(e) == ClassIteracion) {
        auto* it = static_cast<IterationElement*>(e);
        for (int i = 0; i < 3; ++i) *iterationFlag(it, i) = saved.flags[i];
        it->aux = saved.aux;
    }
    e->colour = saved.colour;
    e->colourDriver = saved.colourDriver;
    e->colourDriverSerial = saved.colourDriverSerial;
    e->colourMode = saved.colourMode;
    e->style = saved.style;
    e->visible = saved.visible;
    e->decimals = saved.decimals;
    e->mode = saved.mode;
}

void TEdit_elem::BCancelarClick() {
    if (elem* e = editedElement) restoreSaved(e);
    closeCode = 0;
    reject();
}

void TEdit_elem::cierra(std::int32_t code) {
    // Set before accept, because accept calls done directly and done reads the code.
    closeCode = code;
    accept();
}

void TEdit_elem::done(int result) {
    // Closing runs once: a second call would repeat the redraw and the end of the dialog.
    if (closed_) return;
    closed_ = true;
    CanvasStateMachine* m = main_.canvasMachine();
    // With any other code the canvas tool takes over, and its blinking and picked inputs must
    // survive the close.
    if (closeCode == 0 && m) {
        m->stopBlinking();
        m->pickedInputs.clear();
    }
    if (elem* e = editedElement; e && currentDocument) {
        bool changed = e->colour != saved.colour || e->colourDriver != saved.colourDriver ||
                       e->colourMode != saved.colourMode || e->style != saved.style || e->visible != saved.visible ||
                       e->decimals != saved.decimals || e->mode != saved.mode;
        const std::string* name = nameTextOf(e);
        // Compared only if there was a text when the window opened; otherwise the empty saved text
        // would not mean anything.
        if (saved.hasNameText && name && *name != saved.nameText) changed = true;
        if (const elem* labelled = labelOf(e); labelled && saved.hasNameText && labelled->visible != saved.labelVisible)
            changed = true;
        if (changed) currentDocument->modified = 1;
    }
    creationContext.calcOperands.clear();
    creationContext.calcFunctions.clear();
    // Cleared, like the operand lists above, before the redraw, so the final drawing is made with
    // the editor counted as closed.
    if (redrawPipeline) redrawPipeline->elementEditorOpen = 0;
    recomputeAndRedraw(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr, 0);
    severalCandidates = 0;
    hoverActiveFlag() = 0;
    updateHoverPick();
    main_.FormPaint();
    // Last, so that the document flag and the drawing are up to date when the modal call returns
    // to its caller.
    QDialog::done(result);
}

std::int32_t runElementEditor(QWidget* owner, elem* element) {
    TForm1* main = qobject_cast<TForm1*>(owner);
    if (!main) main = Form1;
    // Without a main window or an element no window is built, and the caller sees the same result
    // as after Cancel.
    if (!main || !element) return ModalResultCancel;
    // Lives on the stack, so its destructor removes the pointer holder and the global on return.
    // Deleting the element from the window also closes with accept and therefore reports
    // ModalResultOk: the caller must not assume that the element still exists.
    TEdit_elem window(*main, element);
    return dialogPort().runModal(window) == QDialog::Accepted ? ModalResultOk : ModalResultCancel;
}
