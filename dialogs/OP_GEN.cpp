// The general options dialog: its fields, their checks in a fixed order, and what OK and Cancel
// store. Texts are read from the text tables when the dialog is made, with a fallback where an id
// has no built-in text.
#include "dialogs/OP_GEN.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "dialogs/integer_text.h"
#include "dialogs/options_launch.h"
#include "dialogs/up_down.h"
#include "dialogs/window_helpers.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/commands/document_steps.h"
#include "mainwin/frame/tool_buttons.h"
#include "platform/bitmap.h"
#include "render/view.h"

namespace {

// Edits general settings that live in two places: the program's options and the current document.
// The constructor fills three tabs from both and takes a snapshot of the document's values,
// because the colour squares write into the document as soon as a colour is chosen. Acceptance
// first checks the number fields against a table of rules and stops at the first problem; only
// then does it store the fields and refresh the main window. Cancelling needs to put back only the
// document's snapshot, since the program's options are not touched before acceptance.
constexpr std::int32_t PlaneSizeSpan = 9000;
constexpr std::int32_t MostLocusPoints = 50000;

// Language-only texts, so the dialog never shows an empty caption or box.
constexpr const char* DecimalsMessageFallback = "Solo valen enteros entre 0 y 8";
constexpr const char* LengthUnitFallback = "Unidad de longitud";
constexpr const char* ReplayFallback = "Empezar el paso a paso en el último paso";
constexpr const char* LargeButtonsFallback = "Botones grandes";

// One check: the field, the index of its tab, the inclusive limits, the message when it fails, and
// the text id of the field's label, which serves as the message's title.
struct FieldRule {
    GeneralField field;
    std::int32_t tab;
    std::int32_t minimum;
    std::int32_t maximum;
    QString message;
    std::int32_t titleId;
};

QString text(std::int32_t id) { return textForId(id, ""); }

const std::string& fieldText(const GeneralOptionsTexts& f, GeneralField field) {
    switch (field) {
    case GeneralField::Tolerance: return f.tolerance;
    case GeneralField::PlaneSize: return f.planeSize;
    case GeneralField::LocusPoints: return f.locusPoints;
    case GeneralField::LabelDistance: return f.labelDistance;
    case GeneralField::Decimals: return f.decimals;
    case GeneralField::PixelsPerUnit: return f.pixelsPerUnit;
    }
    // Reached only by a value outside the enumeration; the switch covers the named fields used
    // here.
    return f.tolerance;
}

// Text that is no integer gives 0. AceptarClick calls this only after validation, and for the
// plane size only when it was edited, so that 0 is not stored in place of bad input.
std::int32_t valueOf(const QLineEdit* edit) { return integerTextValue(edit->text().toStdString()).value_or(0); }

QLabel* label(std::int32_t id, const char* fallback, QWidget* parent) { return new QLabel(textForId(id, fallback), parent); }

// A number field with its arrows, in one row.
QWidget* numberRow(QLineEdit* edit, UpDown* upDown, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit);
    layout->addWidget(upDown);
    layout->addStretch();
    return row;
}

}  // namespace

DocumentNumberOptions DocumentNumberOptions::of(const Documento_zema& d) {
    // The values are matched by position, so their order must follow the order of the fields in
    // the struct. A field added there must also be added to restore, or Cancel will not put it
    // back.
    return {d.pixelsPerUnit, d.lengthUnit, d.angleUnit, d.coordinateSystem,
            d.backgroundColour, d.hiddenColour, d.selectionColour};
}

void DocumentNumberOptions::restore(Documento_zema& d) const {
    d.pixelsPerUnit = pixelsPerUnit;
    d.lengthUnit = lengthUnit;
    d.angleUnit = angleUnit;
    d.coordinateSystem = coordinateSystem;
    d.backgroundColour = backgroundColour;
    d.hiddenColour = hiddenColour;
    d.selectionColour = selectionColour;
}

// At least one unit wider than the screen, and never below 1000: a screen of 1920 gives 1921, one
// of 800 gives 1000.
std::int32_t smallestPlaneSize(std::int32_t screenWidth) { return std::max(screenWidth + 1, 1000); }

// Returns the first problem in table order, or nothing when all fields pass. With tolerance 1 and
// decimals 9, only the tolerance is reported; the decimals come up at the next try.
std::optional<GeneralOptionsProblem> validateGeneralOptions(const GeneralOptionsTexts& fields,
                                                            std::int32_t screenWidth, bool planeSizeEdited) {
    const std::int32_t v = smallestPlaneSize(screenWidth);
    // The message states the actual limits: on a screen 1920 wide they are 1921 and 10921.
    const QString planeMessage = text(1070) + QLatin1Char(' ') + QString::number(v) + QLatin1Char(' ') + text(1071) +
                                 QLatin1Char(' ') + QString::number(v + PlaneSizeSpan);
    using F = GeneralField;
    // The rows go by tab, so the user is led through the pages from first to last.
    const FieldRule rules[] = {
        {F::Tolerance,     0, 2,  20,                text(1072),                                             1034},
        {F::PlaneSize,     0, v,  v + PlaneSizeSpan, planeMessage,                                           1035},
        {F::LocusPoints,   1, 10, MostLocusPoints,   text(1074) + QLatin1Char(' ') + QString::number(MostLocusPoints), 1042},
        {F::LabelDistance, 1, 20, 100,               text(1075),                                             1040},
        {F::Decimals,      2, 0,  8,                 textForId(1076, DecimalsMessageFallback),               1045},
        {F::PixelsPerUnit, 2, 1,  1000,              text(1077),                                             1043},
    };
    for (const FieldRule& r : rules) {
        // A size the user left alone may lie outside the limits and is accepted as it is.
        if (r.field == F::PlaneSize && !planeSizeEdited) continue;
        const std::optional<std::int32_t> value = integerTextValue(fieldText(fields, r.field));
        if (!value || *value < r.minimum || *value > r.maximum)
            return GeneralOptionsProblem{r.field, r.tab, r.message, text(r.titleId)};
    }
    return std::nullopt;
}

// ------------------------------------------------------------------------------------------------

TOp_general::TOp_general(TForm1& form) : QDialog(&form), form_(form) {
    setObjectName(QStringLiteral("TOp_general"));
    setWindowTitle(text(1030));
    const ProgramOptions& o = programOptions;
    // Needs an open document; runGeneralOptionsDialog checks for one before making the dialog.
    Documento_zema& d = *currentDocument;
    // Taken before any control exists, so it holds the values from before any colour choice.
    // Cancel restores it, and OK compares with it.
    saved_ = DocumentNumberOptions::of(d);
    savedLargeButtons_ = o.largeButtons;
    const QSize screen = form.screenSize();

    PageControl1 = new QTabWidget(this);
    TabSheet1 = new QWidget;
    TabSheet2 = new QWidget;
    TabSheet3 = new QWidget;
    // The order of the tabs gives the indexes 0, 1 and 2 that the validation rules use to open the
    // page with the problem.
    PageControl1->addTab(TabSheet1, text(1031));
    PageControl1->addTab(TabSheet2, text(1032));
    PageControl1->addTab(TabSheet3, text(1033));

    auto field = [this](const char* name, const QString& value, QWidget* tab) {
        auto* edit = new QLineEdit(value, tab);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setFixedWidth(60);
        return edit;
    };
    auto check = [](const char* name, const QString& caption, std::int32_t on, QWidget* tab) {
        auto* box = new QCheckBox(caption, tab);
        box->setObjectName(QString::fromLatin1(name));
        box->setChecked(on != 0);
        return box;
    };
    auto square = [this](const char* name, QWidget* tab) {
        auto* b = new QToolButton(tab);
        b->setObjectName(QString::fromLatin1(name));
        b->setFixedSize(20, 20);
        return b;
    };

    // Environment. The plane size is shown as a whole number; left as shown it is not checked,
    // so a size the program grew to (fractional, or beyond what the screen allows) never blocks OK.
    Edit1 = field("Edit1", QString::number(o.pickTolerance), TabSheet1);
    UpDown1 = new UpDown(Edit1, 2, 20, 1, TabSheet1);
    // The text is kept to tell later whether the user changed it. A size of 2400.6 is shown as
    // 2401; while the field still reads 2401, the exact 2400.6 is kept.
    shownPlaneSize_ = QString::number(std::llround(o.planeSize));
    Edit2 = field("Edit2", shownPlaneSize_, TabSheet1);
    const std::int32_t v = smallestPlaneSize(screen.width());
    UpDown2 = new UpDown(Edit2, v, v + PlaneSizeSpan, 100, TabSheet1);
    Lab_colfon = square("Lab_colfon", TabSheet1);
    Lab_col_oc = square("Lab_col_oc", TabSheet1);
    Lab_col_sel = square("Lab_col_sel", TabSheet1);
    showColour(Lab_colfon, d.backgroundColour);
    showColour(Lab_col_oc, d.hiddenColour);
    showColour(Lab_col_sel, d.selectionColour);
    Adap_col_det = check("Adap_col_det", text(1036), o.hintInElementColour, TabSheet1);
    chk_botgran = check("chk_botgran", textForId(1134, LargeButtonsFallback), o.largeButtons, TabSheet1);
    // On a lower screen the box is greyed out but keeps its state, so OK stores the same setting
    // again.
    chk_botgran->setEnabled(screen.height() >= LargeButtonsMinScreenHeight);
    auto* env = new QFormLayout(TabSheet1);
    env->addRow(label(1034, "", TabSheet1), numberRow(Edit1, UpDown1, TabSheet1));
    env->addRow(label(1035, "", TabSheet1), numberRow(Edit2, UpDown2, TabSheet1));
    env->addRow(Lab_colfon, label(1037, "", TabSheet1));
    env->addRow(Lab_col_oc, label(1038, "", TabSheet1));
    env->addRow(Lab_col_sel, label(1039, "", TabSheet1));
    env->addRow(Adap_col_det);
    env->addRow(chk_botgran);

    // Construction.
    Ed_npLG = field("Ed_npLG", QString::number(o.defaultLocusPoints), TabSheet2);
    // The arrows' range ends at 10000, while validation accepts numbers up to MostLocusPoints.
    UD_npLG = new UpDown(Ed_npLG, 10, 10000, 10, TabSheet2);
    Ed_elong_nom = field("Ed_elong_nom", QString::number(o.labelDistance), TabSheet2);
    UpDown3 = new UpDown(Ed_elong_nom, 20, 100, 1, TabSheet2);
    O_efin_mac = check("O_efin_mac", text(1041), o.hideMacroIntermediates, TabSheet2);
    // The box says the opposite of the option: it is ticked when replayFromFirstStep is 0.
    // AceptarClick turns it round again when storing.
    chb_inipp = check("chb_inipp", textForId(1052, ReplayFallback), o.replayFromFirstStep == 0, TabSheet2);
    auto* construction = new QFormLayout(TabSheet2);
    construction->addRow(label(1042, "", TabSheet2), numberRow(Ed_npLG, UD_npLG, TabSheet2));
    construction->addRow(label(1040, "", TabSheet2), numberRow(Ed_elong_nom, UpDown3, TabSheet2));
    construction->addRow(O_efin_mac);
    construction->addRow(chb_inipp);

    // Numbers.
    Ed_pixl = field("Ed_pixl", QString::number(d.pixelsPerUnit), TabSheet3);
    UpDown4 = new UpDown(Ed_pixl, 1, 1000, 10, TabSheet3);
    CB_unilong = new QComboBox(TabSheet3);
    CB_unilong->setObjectName(QStringLiteral("CB_unilong"));
    // The position in the list is the stored unit number, so the order must not change: documents
    // keep 0 for mm up to 3 for km.
    CB_unilong->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("m"), QStringLiteral("km")});
    // A stored number out of range shows the nearest entry, 7 showing as km; OK then stores 3 and
    // marks the document as modified.
    CB_unilong->setCurrentIndex(std::clamp(d.lengthUnit, 0, 3));
    unidad_angulo = new QComboBox(TabSheet3);
    unidad_angulo->setObjectName(QStringLiteral("unidad_angulo"));
    unidad_angulo->addItems({QStringLiteral("RAD"), QStringLiteral("DEG"), QStringLiteral("GRA")});
    unidad_angulo->setCurrentIndex(std::clamp(d.angleUnit, 0, 2));
    // The decimals come from the program's options, although the other entries on this tab belong
    // to the document.
    Ed_numdec = field("Ed_numdec", QString::number(o.defaultDecimals), TabSheet3);
    UpDown5 = new UpDown(Ed_numdec, 0, 8, 1, TabSheet3);
    sistcoord = new QComboBox(TabSheet3);
    sistcoord->setObjectName(QStringLiteral("sistcoord"));
    sistcoord->addItems({text(1047), text(1048)});
    sistcoord->setCurrentIndex(std::clamp(d.coordinateSystem, 0, 1));
    auto* numbers = new QFormLayout(TabSheet3);
    numbers->addRow(label(1043, "", TabSheet3), numberRow(Ed_pixl, UpDown4, TabSheet3));
    // Text 1050 is the Options menu's caption; the label has a text of its own.
    numbers->addRow(label(1049, LengthUnitFallback, TabSheet3), CB_unilong);
    numbers->addRow(label(1044, "", TabSheet3), unidad_angulo);
    numbers->addRow(label(1045, "", TabSheet3), numberRow(Ed_numdec, UpDown5, TabSheet3));
    numbers->addRow(label(1046, "", TabSheet3), sistcoord);

    QHBoxLayout* buttons = okCancelRow(this, Aceptar, "Aceptar", Cancelar, "Cancelar", true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    PageControl1->setCurrentWidget(TabSheet1);

    connect(Aceptar, &QPushButton::clicked, this, &TOp_general::AceptarClick);
    connect(Cancelar, &QPushButton::clicked, this, &TOp_general::CancelarClick);
    connect(Lab_colfon, &QToolButton::clicked, this, &TOp_general::Lab_colfonClick);
    connect(Lab_col_oc, &QToolButton::clicked, this, &TOp_general::Lab_col_ocClick);
    connect(Lab_col_sel, &QToolButton::clicked, this, &TOp_general::Lab_col_selClick);
}

QLineEdit* TOp_general::fieldOf(GeneralField field) const {
    switch (field) {
    case GeneralField::Tolerance: return Edit1;
    case GeneralField::PlaneSize: return Edit2;
    case GeneralField::LocusPoints: return Ed_npLG;
    case GeneralField::LabelDistance: return Ed_elong_nom;
    case GeneralField::Decimals: return Ed_numdec;
    case GeneralField::PixelsPerUnit: return Ed_pixl;
    }
    return Edit1;
}

void TOp_general::AceptarClick() {
    // The texts are matched by position with the struct's fields, so keep this order in step with
    // it.
    const GeneralOptionsTexts fields{Edit1->text().toStdString(),        Edit2->text().toStdString(),
                                     Ed_npLG->text().toStdString(),      Ed_elong_nom->text().toStdString(),
                                     Ed_numdec->text().toStdString(),    Ed_pixl->text().toStdString()};
    const QSize screen = form_.screenSize();
    const bool planeSizeEdited = Edit2->text() != shownPlaneSize_;
    if (const std::optional<GeneralOptionsProblem> problem =
            validateGeneralOptions(fields, screen.width(), planeSizeEdited)) {
        dialogPort().showMessage(this, problem->title, problem->message, MessageIcon::Warning);
        // The page is brought up before the focus is set, so the field is visible when it receives
        // the keyboard.
        PageControl1->setCurrentIndex(problem->tab);
        fieldOf(problem->field)->setFocus();
        // No field has been stored yet, so the dialog stays open with what the user typed.
        return;
    }

    ProgramOptions& o = programOptions;
    o.pickTolerance = valueOf(Edit1);
    o.defaultLocusPoints = valueOf(Ed_npLG);
    o.labelDistance = valueOf(Ed_elong_nom);
    const double planeSize = planeSizeEdited ? valueOf(Edit2) : o.planeSize;
    // An edited size has already passed the lower limit, so this acts on an unedited one: 1500.5
    // on a screen 1920 wide becomes 1921.
    o.planeSize = std::max(planeSize, static_cast<double>(screen.width() + 1));
    // The bounds are set from the new size first, and then the plane is grown to the view; this
    // order lets the second step start from the new bounds.
    setPlaneBounds();
    growPlaneToView();
    o.hideMacroIntermediates = O_efin_mac->isChecked() ? 1 : 0;
    o.replayFromFirstStep = chb_inipp->isChecked() ? 0 : 1;
    o.hintInElementColour = Adap_col_det->isChecked() ? 1 : 0;
    o.largeButtons = chk_botgran->isChecked() ? 1 : 0;
    o.defaultDecimals = valueOf(Ed_numdec);
    Documento_zema& d = *currentDocument;
    d.pixelsPerUnit = valueOf(Ed_pixl);
    d.lengthUnit = CB_unilong->currentIndex();
    d.angleUnit = unidad_angulo->currentIndex();
    d.coordinateSystem = sistcoord->currentIndex();

    // The window is refreshed after the document has its new values, since the colour and the
    // status are taken from it.
    form_.setWindowColour(d.backgroundColour);
    clearTraceLayer();
    showDocumentStatus(form_, d);
    // Covers the colours chosen while the dialog was open as well as the fields stored just now.
    // Pressing OK without a change leaves the modified flag as it was.
    if (!(DocumentNumberOptions::of(d) == saved_)) d.modified = 1;
    // Laying out the tool buttons again is needed only when their size setting differs from the
    // one at opening.
    if (o.largeButtons != savedLargeButtons_) form_.layoutToolButtons();
    accept();
}

void TOp_general::CancelarClick() {
    // Undoes the colours that the squares wrote straight into the document; the repaint below then
    // shows the old ones again.
    saved_.restore(*currentDocument);
    form_.recomputeAndRepaint(0);
    // Must name QDialog: a plain reject() would call the override below, which calls this method
    // again without end.
    QDialog::reject();
}

// Esc and the window's close button arrive here, so they restore the document just as the Cancel
// button does.
void TOp_general::reject() { CancelarClick(); }

// The document's field is passed by reference and changes at once, before OK. The selection colour
// alone asks for no redraw.
void TOp_general::Lab_colfonClick() { chooseDocumentColour(currentDocument->backgroundColour, Lab_colfon, true); }
void TOp_general::Lab_col_ocClick() { chooseDocumentColour(currentDocument->hiddenColour, Lab_col_oc, true); }
void TOp_general::Lab_col_selClick() { chooseDocumentColour(currentDocument->selectionColour, Lab_col_sel, false); }

void TOp_general::chooseDocumentColour(std::int32_t& colour, QToolButton* square, bool redraw) {
    if (const std::optional<std::int32_t> chosen = dialogPort().chooseColour(this, colour)) {
        // Keeps the low 24 bits: 0x02FF8000 becomes 0xFF8000.
        colour = *chosen & 0xFFFFFF;
        showColour(square, colour);
    }
    // The drawing shows the background and hidden colours at once, also after a cancelled dialog.
    if (redraw) form_.recomputeAndRepaint(0);
}

void TOp_general::showColour(QToolButton* square, std::int32_t colour) {
    QPixmap swatch(square->size());
    swatch.fill(toQColor(static_cast<Colour>(colour)));
    square->setIcon(swatch);
    square->setIconSize(swatch.size());
    // The tool tip is the colour number in hexadecimal without leading zeros, so 255 reads "ff".
    square->setToolTip(QString::number(colour, 16));
}

int runGeneralOptionsDialog(TForm1& form) {
    // The constructor uses the document without a check of its own, so with none open the call
    // ends here as if cancelled.
    if (!currentDocument) return QDialog::Rejected;
    TOp_general dialog(form);
    return showCentredModal(dialog, form);
}
