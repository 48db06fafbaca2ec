// TV_imp: the printing panel. A preview of the whole plane with the print area as a rectangle the
// user drags, the plane size and the print scale on two track bars, the printer set-up and the
// number of copies; printing draws the area on the page. Nothing it changes outlives it.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPoint>

#include <cstdint>

#include "dialogs/plane_overview.h"
#include "engine/model/point.h"

class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QSlider;
class QSpinBox;
class TForm1;

// Paper millimetres per world unit: 0.12 .. 0.12 + 1/3, 0.25 when the panel opens.
constexpr double MinPrintScale = 0.12;
constexpr double DefaultPrintScale = 0.25;

class TV_imp final : public QDialog {
    Q_OBJECT

public:
    TV_imp(TForm1& main, QPrinter& printer);
    ~TV_imp() override;

    void FormShow();
    void FormClose();
    void FormMouseDown(QPoint at);
    void FormMouseMove(QPoint at);
    void FormMouseUp();
    void TrackBar1Change();
    void TrackBar2Change();
    void bot_opcClick();
    void bot_printClick();
    void computePrintArea();
    void drawPrintArea();

    // The print area in preview pixels.
    QSize previewAreaSize() const;

    double printScale = DefaultPrintScale;
    std::int32_t printAreaWidth = 0;
    std::int32_t printAreaHeight = 0;
    QPoint printAreaPos;
    Point printAreaOrigin;
    SavedView saved;
    std::int32_t areaDragging = 0;
    // The last job's page as drawn and its placement in the printer's device pixels.
    QImage printedPage;
    QRect printedPageRect;

    PlaneOverview* overview = nullptr;
    QSlider* TrackBar1 = nullptr;
    QSlider* TrackBar2 = nullptr;
    QLineEdit* Ed_ncop = nullptr;
    QSpinBox* UD_ncop = nullptr;
    QPushButton* bot_opc = nullptr;
    QPushButton* bot_print = nullptr;
    QPushButton* bot_cancel = nullptr;
    QLabel* Lab_ncop = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool overArea(QPoint at) const;

    TForm1& main_;
    QPrinter& printer_;
    QPoint dragMouse_;
    QPoint dragPos_;
    bool closed_ = true;  // until shown
};

// Makes sure the program's printer can print (the default printer, else a PDF file the user names;
// neither gives the no-printer message), then the panel over `main`, modal. False when no printer
// could be had.
bool runPrintPanel(TForm1& main);
// The fixed message of a missing or failing printer.
void showNoPrinterMessage(QWidget* owner);
// The default printer, else a PDF file chosen in a save dialog; false (after the message) when
// neither. The program's printer is then ready for a job.
bool ensurePrinterSelected(TForm1& main);
