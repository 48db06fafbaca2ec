// TEdit_elem: the element editor. It edits one element of the current document: colour (a palette,
// any colour, or the start of the parametric-colour tool), point, line or angle style, visibility,
// name, check texts and button captions, decimals, units, sample and iteration counts, a graph's
// domain, table orientation, axes units, the angle range, a bitmap's anchor and the font. Most
// controls act at once; OK applies the text fields, Cancel restores what was saved at the start.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

#include "engine/model/clone.h"
#include "engine/model/elem.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TForm1;

// What the editor restores on Cancel and compares on close.
struct SavedAttributes {
    std::int32_t colour = 0;
    elem* colourDriver = nullptr;
    std::int32_t colourDriverSerial = 0;
    std::int32_t colourMode = 0;
    std::int32_t style = 0;
    std::int32_t visible = 0;
    std::int32_t decimals = 0;
    std::int32_t mode = 0;
    std::int32_t measureKind = 0;
    bool hasNameText = false;       // a label's text, a check's text or a button's caption was saved
    std::string nameText;
    std::int32_t labelVisible = 0;
    double domainStart = 0.0, domainEnd = 0.0;  // function graphs
    double xUnit = 0.0, yUnit = 0.0;            // axes
    std::int32_t flags[3] = {};                  // iterations: deepest only, copy points, own colour
    std::int32_t aux = 0;
};

// The palette's colours, 0x00BBGGRR, in the order of its buttons.
inline constexpr std::array<std::int32_t, 16> EditorPaletteColours = {
    0x0000FF, 0x000080, 0x00FF00, 0x008000, 0xFFFF00, 0xFF0000, 0xFF8080, 0xC08000,
    0x0080FF, 0xFF00FF, 0x00FFFF, 0x008080, 0xC0C0C0, 0x808080, 0xFFFFFF, 0x000000,
};

class TEdit_elem final : public QDialog, public ElementPointerHolder {
    Q_OBJECT

public:
    TEdit_elem(TForm1& main, elem* element);
    ~TEdit_elem() override;

    void FormShow();
    void BAceptarClick();
    void BCancelarClick();
    void BborrarClick();
    void BotEdit(QToolButton* button);
    void verelemClick();
    void vernomClick();
    void B_f_tablaClick();
    void B_tipletClick();
    void BrgbClick();
    void BcolorparClick();
    void CB_ndecChange(int index);
    void BuniClick();
    void unitChosen(std::int32_t kind);
    void B_pBTM1Click(std::int32_t anchor);
    void Bejeuni1Click();
    void B02piClick();
    void BitfClick();
    void BitpClick();
    void BitcClick();
    void BitcuClick();
    // closeCode, then the window closes.
    void cierra(std::int32_t code);

    void remapElementPointers(const ElementPointerRemap& remap) override;

    elem* editedElement = nullptr;  // E; null once the editor deleted it
    std::int32_t closeCode = 0;
    std::int32_t nameEdited = 0;
    SavedAttributes saved;

    std::array<QToolButton*, 16> paletteButtons{};
    std::array<QToolButton*, 4> pointStyles{};   // BPunor, BPungran, BPungran2, BPuncruz
    std::array<QToolButton*, 4> lineStyles{};    // Blinor, Bligran, Bliray, Bliray2
    std::array<QToolButton*, 3> angleStyles{};   // Bang1, Bang2, Bang3
    std::array<QToolButton*, 9> anchorButtons{}; // B_pBTM1 .. B_pBTM9
    QToolButton* verelem = nullptr;
    QToolButton* vernom = nullptr;
    QToolButton* Bborrar = nullptr;
    QLineEdit* ed_nom = nullptr;
    QComboBox* CB_ndec = nullptr;
    QToolButton* B_f_tabla = nullptr;
    QToolButton* B_tiplet = nullptr;
    QToolButton* Brgb = nullptr;
    QToolButton* Bcolorpar = nullptr;
    QToolButton* Buni = nullptr;
    QToolButton* Bejeuni1 = nullptr;
    QToolButton* B02pi = nullptr;
    QLineEdit* Ed_npLG = nullptr;
    QToolButton* Bitf = nullptr;
    QToolButton* Bitp = nullptr;
    QToolButton* Bitc = nullptr;
    QToolButton* Bitcu = nullptr;
    QLabel* Lab_vi = nullptr;
    QLineEdit* Ed_exta = nullptr;
    QLineEdit* Ed_extb = nullptr;
    QPushButton* BAceptar = nullptr;
    QPushButton* BCancelar = nullptr;
    QMenu* unitMenu = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // FormClose: runs however the window closes.
    void done(int result) override;

private:
    // Recompute, redraw and paint after a change made at once.
    void changedAtOnce();
    void showPaletteColour();
    void pressStyle(std::int32_t style);
    void layoutFor(elem* e);
    void applyName(elem* e);
    void restoreSaved(elem* e);
    void markAngleValue(const elem* e);
    // The window as it stands when it closes (a label emptied here closes it at once).
    bool closed_ = false;
    TForm1& main_;
};

// While the editor is open: the window; null otherwise.
extern TEdit_elem* elementEditor;

// Shows the editor modally on `element` (the undo checkpoint is taken); its result.
std::int32_t runElementEditor(QWidget* owner, elem* element);
