// The program's font dialog: a family, a size up to a limit, the four styles and a colour button.
// A font option carries its colour and the options dialogs need a size limit; Qt's own font dialog
// offers neither.
#pragma once

#include <QDialog>

#include <cstdint>

#include "engine/model/elem.h"

class QCheckBox;
class QDialogButtonBox;
class QFontComboBox;
class QLabel;
class QSpinBox;
class QToolButton;

class FontDialog final : public QDialog {
    Q_OBJECT

public:
    FontDialog(QWidget* owner, const tFont& initial, std::int32_t maxPointSize);

    // The font as the controls show it; the name stays the stored one unless another family was
    // picked (a stored "Arial" is shown as the packaged font that stands for it).
    tFont chosenFont() const;

    QFontComboBox* familyBox = nullptr;
    QSpinBox* sizeBox = nullptr;
    QCheckBox* boldBox = nullptr;
    QCheckBox* italicBox = nullptr;
    QCheckBox* underlineBox = nullptr;
    QCheckBox* strikeOutBox = nullptr;
    QToolButton* colourButton = nullptr;
    QLabel* preview = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    // The colour dialog of the dialog port, starting at the font's colour.
    void chooseColour();
    void refreshPreview();

    tFont initial_;
    std::int32_t colour_ = 0;
    bool familyPicked_ = false;
};
