// TOp_fon: the four program fonts (cursor messages, names, numbers, texts) with a preview; a click
// on the preview or Enter opens the font dialog. Cancel puts back the fonts the dialog started with.
#pragma once

#include <QDialog>

#include <cstdint>

#include "engine/model/elem.h"

class ClickableLabel;
class QFrame;
class QGroupBox;
class QListWidget;
class QPushButton;
class TForm1;

// Sizes the font dialog offers here, at most.
constexpr std::int32_t ProgramFontMaxPoints = 72;

class TOp_fon final : public QDialog {
    Q_OBJECT

public:
    explicit TOp_fon(TForm1& form);

    // The program font of the selected line (0 cursor messages, 1 names, 2 numbers, 3 texts).
    tFont& selectedFont();
    // The preview in the selected font.
    void refreshPreview();
    // The font dialog starting at the selected font; a cancelled dialog changes nothing.
    void Label1Click();
    void AceptarClick();
    void CancelarClick();
    void reject() override;

    QListWidget* ListBox1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QFrame* Bevel1 = nullptr;
    ClickableLabel* Label1 = nullptr;    // the preview
    QPushButton* Aceptar = nullptr;
    QPushButton* Cancelar = nullptr;

protected:
    // Enter on the list changes the font; the arrows move the line and the preview follows.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    tFont backups_[4];
    std::int32_t background_ = 0;
};

// The dialog over the main window, shown modally; its result. The launcher (Options > "Tipos de
// Letra...") selects the move tool and redraws before, and redraws after.
int runFontOptionsDialog(TForm1& form);
