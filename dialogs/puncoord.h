// TV_puncoord: plots points by their coordinates in a system of axes, rectangular or polar (the
// angle in degrees), one after the other, or changes the coordinates of a plotted point.
#pragma once

#include <QDialog>

#include <cstdint>

#include "engine/model/clone.h"
#include "engine/model/elem.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TForm1;

class TV_puncoord final : public QDialog, public ElementPointerHolder {
    Q_OBJECT

public:
    // `point`: the plotted point to change, or null for new points. New points go into the axes the
    // construction request names (a click on axes chose them), else the document's own axes.
    TV_puncoord(TForm1& main, elem* point);
    ~TV_puncoord() override;

    void B_repClick();
    void remapElementPointers(const ElementPointerRemap& remap) override;

    QRadioButton* RB_rec = nullptr;
    QRadioButton* RB_pol = nullptr;
    QLineEdit* Ed_cx = nullptr;
    QLineEdit* Ed_cy = nullptr;
    QLabel* Lab_gr = nullptr;       // "° )" in polar mode
    QLabel* Lab_close = nullptr;    // ")" in rectangular mode
    QPushButton* B_rep = nullptr;
    QPushButton* B_ok = nullptr;

    elem* editedPoint = nullptr;
    std::int32_t pointsCreated = 0;
    std::int32_t changedX = 0;
    std::int32_t changedY = 0;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The mode changed: the fields show the same position in the other system, so that a polar
    // entry never reads a rectangular coordinate as its radius.
    void convertFields(bool toPolar);
    void showCoordinates(double a, double b);

    TForm1& main_;
    elem* axes_ = nullptr;
};

// The window over the main window for new points (null) or a plotted point: centred over it,
// shown modally and destroyed. The opener does the rest (prompt, palette button, tool 0).
void runPointByCoordinates(TForm1& main, elem* point);
