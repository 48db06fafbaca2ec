// Small steps the dialog tests take on real widgets: a tab chosen with the mouse, a field typed
// over, a button clicked, and the file the options were saved to read back.
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QMouseEvent>

#include "document/options_file.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/canvas_area.h"

inline void chooseTab(QTabWidget* tabs, int index) {
    QTabBar* bar = tabs->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Selects the field's text and types over it, as a user does.
inline void typeInto(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    else QTest::keyClicks(field, text);
}

// A check box answers only on its box and text, not on the whole width a layout gives it: it is
// clicked on its box.
inline void click(QAbstractButton* button) {
    if (qobject_cast<QCheckBox*>(button)) QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    else QTest::mouseClick(button, Qt::LeftButton);
}

// The options file as the next start would read it.
inline ProgramOptions optionsOnDisk(const std::string& path) {
    QFile f(QString::fromStdString(path));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ProgramOptions read;
    EXPECT_TRUE(decodeOptionsFile(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                            static_cast<std::size_t>(bytes.size())),
                                  read));
    return read;
}

// A click on the drawing at p (canvas pixels), the pointer brought there first as the window
// system does.
inline void clickCanvas(TForm1& form, QPoint p) {
    QWidget* canvas = form.canvas;
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(canvas->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(canvas, &move);
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, p);
}
