// TMuePan: the plane mover. The whole plane in an overview with the visible part of the drawing as
// a rectangle; dragging it moves the main window's view live, a track bar changes the plane size;
// OK keeps both, Cancel or Esc puts both back.
#pragma once

#include <QDialog>
#include <QPoint>

#include <cstdint>

#include "dialogs/plane_overview.h"
#include "engine/model/point.h"

class QFrame;
class QPushButton;
class QSlider;
class TForm1;

class TMuePan final : public QDialog {
    Q_OBJECT

public:
    explicit TMuePan(TForm1& main);
    ~TMuePan() override;

    void FormShow();
    void FormClose();
    void FormMouseDown(QPoint at);
    void FormMouseMove(QPoint at);
    void FormMouseUp();
    void TrackBar1Change();
    void BotOKClick();
    void drawViewRect();

    // The visible part of the drawing in overview pixels.
    QSize viewRectSize() const;

    SavedView saved;
    Point printAreaOrigin;     // the world top-left of the view, followed while dragging
    QPoint printAreaPos;       // the rectangle's top-left in overview pixels
    std::int32_t areaDragging = 0;
    std::int32_t okPressed = 0;
    std::int32_t viewMoved = 0;
    std::int32_t sizeChanged = 0;

    PlaneOverview* overview = nullptr;
    QFrame* Bevel1 = nullptr;
    QSlider* TrackBar1 = nullptr;
    QPushButton* BotOK = nullptr;
    QPushButton* BotCancel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The visible drawing's size in world units at the scale the view had.
    QSizeF visibleWorldSize() const;

    TForm1& main_;
    QPoint dragMouse_;
    QPoint dragPos_;
    bool closed_ = true;  // until shown; then once closed, the state is back
};

// The plane mover over `main`, modal; its result.
int runPlaneMover(TForm1& main);
