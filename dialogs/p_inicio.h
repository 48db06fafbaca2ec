// TV_inicio: the splash window shown while the program starts. Its first timer tick hides it and
// enables the main window, which is created disabled.
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <string>

class QTimer;

// Client size of the splash window.
constexpr int SplashWidth = 500;
constexpr int SplashHeight = 350;

class TV_inicio : public QWidget {
    Q_OBJECT

public:
    // Borderless, on top, centred on the screen and shown at once.
    explicit TV_inicio(QWidget* parent = nullptr);

    // The window the first tick enables; the entry point sets it once the main window exists.
    void setMainWindow(QWidget* mainWindow) { mainWindow_ = mainWindow; }

    // The first tick: the timer stops, the splash is hidden and disabled, the main window enabled.
    void Timer1Timer();

    QPixmap Image1;             // the picture, painted unscaled on the client area
    QTimer* Timer1 = nullptr;   // 1000 ms, stopped until the entry point starts it

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> mainWindow_;
};

// The splash picture at SplashWidth x SplashHeight, with the program's full version ("5.0.0").
QPixmap drawSplashPicture(const std::string& versionText);
