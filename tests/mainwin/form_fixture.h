// A fresh main window per test on a screen of known size, with the options and the current document
// reset, shown offscreen so its client area has its real size.
#pragma once

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/canvas_area.h"

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        programOptions = ProgramOptions{};
        currentDocument = nullptr;
    }
    void TearDown() override {
        form.reset();
        currentDocument = nullptr;
        programOptions = ProgramOptions{};
    }

    // The window laid out for a screen of `screen` pixels, shown at `bounds`.
    TForm1& makeForm(QSize screen = QSize(1280, 1024), QRect bounds = QRect(40, 30, 700, 720)) {
        form = std::make_unique<TForm1>();
        form->setScreenSize(screen);
        form->createBackBuffers();
        form->layoutToolButtons();
        form->setGeometry(bounds);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        return *form;
    }

    std::unique_ptr<TForm1> form;
};
