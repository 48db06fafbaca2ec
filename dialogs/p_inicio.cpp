// The splash window and its picture: a small construction (a triangle, its circumcircle and
// centre) under the program's name, painted in code so that no image file has to ship.
#include "dialogs/p_inicio.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <cmath>

#include "document/program_info.h"

namespace {

// The circumcentre of three points (they are fixed here and never collinear).
QPointF circumcentre(QPointF a, QPointF b, QPointF c) {
    // This is four times the triangle's signed area, so it is zero for collinear points and the
    // divisions below would fail. For the splash triangle (300,270), (455,250), (390,95) it is
    // -50650, and the centre comes out near (369.1, 194.9).
    const double d = 2.0 * (a.x() * (b.y() - c.y()) + b.x() * (c.y() - a.y()) + c.x() * (a.y() - b.y()));
    const double a2 = a.x() * a.x() + a.y() * a.y();
    const double b2 = b.x() * b.x() + b.y() * b.y();
    const double c2 = c.x() * c.x() + c.y() * c.y();
    return {(a2 * (b.y() - c.y()) + b2 * (c.y() - a.y()) + c2 * (a.y() - b.y())) / d,
            (a2 * (c.x() - b.x()) + b2 * (a.x() - c.x()) + c2 * (b.x() - a.x())) / d};
}

// Leaves its own pen and brush set on the painter, so whatever is drawn next must choose its own.
void drawPoint(QPainter& p, QPointF at, const QColor& colour) {
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(at, 5, 5);
}

}  // namespace

QPixmap drawSplashPicture(const std::string& versionText) {
    QPixmap picture(SplashWidth, SplashHeight);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient sky(0, 0, 0, SplashHeight);
    sky.setColorAt(0.0, QColor(16, 24, 64));
    sky.setColorAt(1.0, QColor(0, 0, 0));
    // A new pixmap has undefined contents; the gradient covers all of it.
    p.fillRect(picture.rect(), sky);

    const QPointF a(300, 270), b(455, 250), c(390, 95);
    const QPointF o = circumcentre(a, b, c);
    // The centre is equally far from the three corners, so any of them gives the radius, here
    // about 102 pixels.
    const double r = std::hypot(a.x() - o.x(), a.y() - o.y());
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    for (const QPointF& v : {a, b, c}) p.drawLine(o, v);
    p.setPen(QPen(QColor(255, 0, 0), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(o, r, r);
    p.setPen(QPen(QColor(0, 128, 255), 2));
    // The low alpha lets the circle and the dotted radii drawn earlier show through the triangle.
    // The points come last and lie on top.
    p.setBrush(QColor(0, 128, 255, 60));
    p.drawPolygon(QPolygonF({a, b, c}));
    for (const QPointF& v : {a, b, c}) drawPoint(p, v, QColor(255, 255, 0));
    drawPoint(p, o, QColor(0, 255, 0));

    QFont title(QStringLiteral("Arial"));
    // Sizes in pixels keep the text in proportion to its fixed boxes whatever the screen's
    // resolution.
    title.setPixelSize(72);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(30, 60, 260, 90), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("ZEMA"));
    QFont line(QStringLiteral("Arial"));
    line.setPixelSize(18);
    p.setFont(line);
    p.setPen(QColor(192, 192, 192));
    p.drawText(QRect(32, 150, 260, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Geometría dinámica"));
    line.setPixelSize(14);
    p.setFont(line);
    p.drawText(QRect(32, 300, 260, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QString::fromStdString(versionText));
    p.setPen(QPen(QColor(128, 128, 128), 1));
    // drawPoint left a solid green brush, which would fill the whole picture here.
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so both are
    // reduced by 1 to keep the right and bottom edges inside.
    p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    return picture;
}

TV_inicio::TV_inicio(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("V_inicio"));
    // A splash still on screen must not keep the program alive once the main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(SplashWidth, SplashHeight);
    std::string major;
    std::string full;
    versionText(major, full);
    Image1 = drawSplashPicture(full);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The constructor sets only the interval and leaves the timer stopped.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TV_inicio::Timer1Timer);

    // With no primary screen the window keeps its default position. Moving before show makes it
    // appear already centred.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(SplashWidth / 2, SplashHeight / 2));
    }
    show();
}

// A QTimer repeats, so it is stopped to act once. The splash is hidden, not deleted, and the main
// window, if one was set, is enabled again.
void TV_inicio::Timer1Timer() {
    Timer1->stop();
    hide();
    setEnabled(false);
    if (mainWindow_) mainWindow_->setEnabled(true);
}

void TV_inicio::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, Image1);
}
