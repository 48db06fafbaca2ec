// The two plain widgets of the main window's client area: the client area itself, in the window's
// colour, whose resizes run `FormResize`, and the canvas that shows the back buffer and hands its mouse input to TForm1's
// canvas handlers in canvas pixels. They only translate Qt events; the decisions live in TForm1.
#pragma once

#include <QWidget>

class TForm1;

class ClientArea : public QWidget {
    Q_OBJECT

public:
    ClientArea(TForm1& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TForm1& form_;
};

class CanvasArea : public QWidget {
    Q_OBJECT

public:
    CanvasArea(TForm1& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TForm1& form_;
};
