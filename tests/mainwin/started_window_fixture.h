// The real main window after the whole start-up, in a temporary program folder holding the shipped
// Spanish language file, shown at a fixed size: the fixture of the tests that drive it end to end.
#pragma once

#include <QDir>
#include <QFile>
#include <QSize>
#include <QTest>

#include <memory>

#include "document_fixture.h"
#include "engine/constructions/create_element.h"
#include "engine/texts/text_tables.h"
#include "mainwin/startup.h"

// SetUp copies one language file into a fresh folder, points the StartupEnvironment at it, runs
// FormCreate and only then fixes the geometry and shows the window, so pixel positions are the
// same in each test. A failed ASSERT in SetUp keeps the test body from running, while TearDown
// still runs. TearDown resets process-wide state that outlives the fixture object: the pending
// point list, the languages folder and the text tables.
class StartedWindowTest : public DocumentsTest {
protected:
    void SetUp() override {
        DocumentsTest::SetUp();
        const QString program = pathIn(QStringLiteral("program"));
        const QString languages = QDir(program).filePath(QStringLiteral("languages"));
        ASSERT_TRUE(QDir().mkpath(languages));
        QFile shipped(QDir::cleanPath(QStringLiteral(ZEMA_FIXTURES "/../../../languages/es.lng")));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QFile language(QDir(languages).filePath(QStringLiteral("es.lng")));
        ASSERT_TRUE(language.open(QIODevice::WriteOnly));
        language.write(shipped.readAll());
        // Closing flushes the buffered bytes, so FormCreate reads a complete file.
        language.close();
        env.programFolder = program.toStdString();
        env.optionsFilePath = QDir(program).filePath(QStringLiteral("zema.ini")).toStdString();
        env.languagesFolder = languages.toStdString();
        env.pickLanguage = [](const std::vector<std::string>& names) { return names.front(); };
        form = std::make_unique<TForm1>();
        form->setScreenSize(QSize(1280, 1024));
        ASSERT_EQ(form->FormCreate(env), StartupStatus::Running);
        form->setWindowState(Qt::WindowNoState);
        form->setGeometry(20, 20, 1000, 760);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        // FormCreate leaves the window disabled, and a disabled widget would ignore the tests'
        // mouse clicks.
        form->setEnabled(true);
    }
    void TearDown() override {
        DocumentsTest::TearDown();
        creationContext.pointList.clear();
        languagesFolderPath.clear();
        loadBuiltInTexts();
    }

    StartupEnvironment env;
};
