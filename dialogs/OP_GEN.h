// TOp_general: the general options of the program and the number options of the current document,
// on three tabs (environment, construction, numbers). Every number field is checked before
// anything is stored; the colours of the document change at once and Cancel puts them back.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TForm1;
class UpDown;
struct Documento_zema;

// The seven options of the document the dialog edits, as they were when it opened.
struct DocumentNumberOptions {
    std::int32_t pixelsPerUnit = 0;
    std::int32_t lengthUnit = 0;
    std::int32_t angleUnit = 0;
    std::int32_t coordinateSystem = 0;
    std::int32_t backgroundColour = 0;
    std::int32_t hiddenColour = 0;
    std::int32_t selectionColour = 0;

    static DocumentNumberOptions of(const Documento_zema& d);
    void restore(Documento_zema& d) const;
    bool operator==(const DocumentNumberOptions&) const = default;
};

// The six number fields in the order they are checked.
enum class GeneralField : std::int32_t { Tolerance, PlaneSize, LocusPoints, LabelDistance, Decimals, PixelsPerUnit };

struct GeneralOptionsTexts {
    std::string tolerance;
    std::string planeSize;
    std::string locusPoints;
    std::string labelDistance;
    std::string decimals;
    std::string pixelsPerUnit;
};

// The first field that is no integer or lies outside its range, with the tab it is on (0..2) and
// the message and title of its warning box.
struct GeneralOptionsProblem {
    GeneralField field;
    std::int32_t tab;
    QString message;
    QString title;
};

// The smallest plane size the screen allows: max(screen width + 1, 1000); sizes up to 9000 more.
std::int32_t smallestPlaneSize(std::int32_t screenWidth);

// Checks the fields in order; none when all pass. planeSizeEdited false leaves the plane-size field
// unchecked: it still shows the size the program has.
std::optional<GeneralOptionsProblem> validateGeneralOptions(const GeneralOptionsTexts& fields,
                                                            std::int32_t screenWidth,
                                                            bool planeSizeEdited = true);

class TOp_general final : public QDialog {
    Q_OBJECT

public:
    explicit TOp_general(TForm1& form);

    // OK: the checks, then everything stored and the dialog closed; a failed check shows its box,
    // brings its field forward and stores nothing.
    void AceptarClick();
    // Cancel (also Esc and the frame's close): the document's options as they were, redrawn.
    void CancelarClick();
    void Lab_colfonClick();
    void Lab_col_ocClick();
    void Lab_col_selClick();
    void reject() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    QLineEdit* Edit1 = nullptr;          // pick tolerance
    UpDown* UpDown1 = nullptr;
    QLineEdit* Edit2 = nullptr;          // plane size
    UpDown* UpDown2 = nullptr;
    QToolButton* Lab_colfon = nullptr;   // background colour
    QToolButton* Lab_col_oc = nullptr;   // hidden colour
    QToolButton* Lab_col_sel = nullptr;  // selection colour
    QCheckBox* Adap_col_det = nullptr;
    QCheckBox* chk_botgran = nullptr;
    QLineEdit* Ed_npLG = nullptr;        // points of a new locus
    UpDown* UD_npLG = nullptr;
    QLineEdit* Ed_elong_nom = nullptr;   // name-to-element distance
    UpDown* UpDown3 = nullptr;
    QCheckBox* O_efin_mac = nullptr;
    QCheckBox* chb_inipp = nullptr;      // ticked: the replay starts at the last step
    QLineEdit* Ed_pixl = nullptr;        // pixels per unit
    UpDown* UpDown4 = nullptr;
    QComboBox* CB_unilong = nullptr;
    QComboBox* unidad_angulo = nullptr;
    QLineEdit* Ed_numdec = nullptr;      // decimals
    UpDown* UpDown5 = nullptr;
    QComboBox* sistcoord = nullptr;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;

private:
    QLineEdit* fieldOf(GeneralField field) const;
    // The colour dialog for one of the document's colours; the square shows the result.
    void chooseDocumentColour(std::int32_t& colour, QToolButton* square, bool redraw);
    void showColour(QToolButton* square, std::int32_t colour);

    TForm1& form_;
    QString shownPlaneSize_;
    DocumentNumberOptions saved_;
    std::int32_t savedLargeButtons_ = 0;
};

// The dialog over the main window, shown modally; its result. The launcher (Options > "Opciones
// generales..." and B_op_gen) selects the move tool and redraws before, and recomputes after.
int runGeneralOptionsDialog(TForm1& form);
