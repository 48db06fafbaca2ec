// TOp_aspecto: the colour and style that new elements of each category receive, and whether new
// documents draw smoothly, with a preview of one sample per category. Works on copies; OK stores
// them, Cancel drops them.
#pragma once

#include <QDialog>

#include <cstdint>
#include <vector>

#include "engine/model/elem.h"
#include "platform/bitmap.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class TForm1;

// The class each entry of the category list edits.
constexpr std::int32_t AppearanceEntries = 10;
constexpr std::int32_t AppearanceEntryClass[AppearanceEntries] = {
    ClassPunto, ClassRecta, ClassSemirecta, ClassSegmento, ClassPoligono,
    ClassCircunferencia, ClassArco, ClassAngulo, ClassLugarGeometrico, ClassIteracion,
};
constexpr int AppearancePreviewSize = 160;

// The 160 x 160 preview on the document's background: one sample of each category in the colours
// and styles given (by ElementClass), one world unit per pixel from the view's top-left corner.
Bitmap drawAppearancePreview(const std::int32_t (&colours)[ElementClassCount],
                             const std::int32_t (&styles)[ElementClassCount], Colour background);

class TOp_aspecto final : public QDialog {
    Q_OBJECT

public:
    explicit TOp_aspecto(TForm1& form);

    // The buttons of the chosen entry's colour and style go down (none when not among them); the
    // style set shown is the points', the angles' or the lines'.
    void ComboBox1Change();
    void cambia_color(QToolButton* button);
    void cambia_forma(QToolButton* button);
    void AceptarClick();
    void CancelarClick();

    // The class of the chosen entry.
    std::int32_t selectedClass() const;

    std::int32_t styleCopy[ElementClassCount] = {};
    std::int32_t colourCopy[ElementClassCount] = {};

    QComboBox* ComboBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Image1 = nullptr;
    QCheckBox* CkB_AA_nd = nullptr;
    std::vector<QToolButton*> paletteButtons;   // Tag = colour, in the dynamic property "tag"
    std::vector<QToolButton*> pointStyleButtons;
    std::vector<QToolButton*> lineStyleButtons;
    std::vector<QToolButton*> angleStyleButtons;
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;

private:
    void showPreview();
    // Exactly the button whose tag is `value` goes down in `buttons`; none when no tag matches.
    static void pressOnly(const std::vector<QToolButton*>& buttons, std::int32_t value);

    Colour background_ = 0;
};

// The tag (colour or style) a palette or style button stands for.
std::int32_t buttonTag(const QToolButton* button);

// The dialog over the main window, shown modally; its result. The launcher (Options > "Aspecto de
// los elementos...") selects the move tool and redraws before, and recomputes after.
int runAppearanceOptionsDialog(TForm1& form);
