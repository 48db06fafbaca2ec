// The window with its document commands: message boxes and file dialogs answered from a script,
// menu items chosen by a click, no open document before or after a test, the built-in texts, and a
// temporary folder for files.
#pragma once

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDialog>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "document/file_format.h"
#include "document/language_file.h"
#include "document/undo_redo.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "form_fixture.h"
#include "mainwin/commands/dialog_port.h"

// Answers in the order the program asks; a question nobody scripted fails the test and cancels.
class ScriptedDialogs final : public DialogPort {
public:
    struct Shown {
        QString caption;
        QString text;
        MessageIcon icon;
    };

    std::deque<YesNoCancel> answers;
    std::deque<QString> openPaths;  // an empty path cancels the dialog
    std::deque<QString> savePaths;

    std::vector<Shown> questions;
    std::vector<Shown> messages;
    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;

    // Sub-dialogs: one answer each, in order; none cancels the dialog.
    std::deque<std::optional<std::int32_t>> colours;
    std::deque<std::optional<tFont>> fonts;
    std::deque<std::optional<QString>> texts;
    std::vector<std::int32_t> colourRequests;   // the colour each colour dialog started at
    std::vector<tFont> fontRequests;            // the font each font dialog started at
    std::vector<std::int32_t> fontSizeLimits;
    // The program's windows shown modally: each is handed, shown but not modal, to the next
    // driver, which operates it with real events; the window's result is what it was closed with.
    std::deque<std::function<void(QDialog&)>> drivers;
    QStringList windowsShown;                   // their object names

    YesNoCancel askYesNoCancel(QWidget*, const QString& caption, const QString& text, MessageIcon icon) override {
        questions.push_back({caption, text, icon});
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question: " << caption.toStdString();
            return YesNoCancel::Cancel;
        }
        const YesNoCancel a = answers.front();
        answers.pop_front();
        return a;
    }
    QString chooseOpenPath(QWidget*, const FileDialogRequest& request) override {
        openRequests.push_back(request);
        return next(openPaths, "open");
    }
    QString chooseSavePath(QWidget*, const FileDialogRequest& request) override {
        saveRequests.push_back(request);
        return next(savePaths, "save");
    }
    void showMessage(QWidget*, const QString& caption, const QString& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
    }
    std::optional<std::int32_t> chooseColour(QWidget*, std::int32_t initial) override {
        colourRequests.push_back(initial);
        return nextAnswer(colours, "colour");
    }
    std::optional<tFont> chooseFont(QWidget*, const tFont& initial, std::int32_t maxPointSize) override {
        fontRequests.push_back(initial);
        fontSizeLimits.push_back(maxPointSize);
        return nextAnswer(fonts, "font");
    }
    std::optional<QString> askText(QWidget*, const QString&, const QString&, const QString&) override {
        return nextAnswer(texts, "text input");
    }
    int runModal(QDialog& window) override {
        windowsShown.push_back(window.objectName());
        if (drivers.empty()) {
            ADD_FAILURE() << "unexpected window " << window.objectName().toStdString();
            return QDialog::Rejected;
        }
        const std::function<void(QDialog&)> drive = drivers.front();
        drivers.pop_front();
        window.setResult(QDialog::Rejected);
        // Modal and active, as exec() makes it, so that keys reach it and not the shortcuts of the
        // windows below.
        window.setWindowModality(Qt::ApplicationModal);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << window.objectName().toStdString();
        drive(window);
        // A window the driver left open is closed as Esc would.
        if (window.isVisible()) window.reject();
        return window.result();
    }

    // The text of message id as the program shows it.
    static QString text(std::int32_t id) { return QString::fromStdString(messageText(id)); }
    bool showed(std::int32_t id, MessageIcon icon) const {
        for (const Shown& m : messages)
            if (m.text == text(id) && m.icon == icon && m.caption == QLatin1String("ZEMA")) return true;
        return false;
    }

private:
    template <typename T>
    static std::optional<T> nextAnswer(std::deque<std::optional<T>>& queue, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << " dialog";
            return std::nullopt;
        }
        const bool answered = queue.front().has_value();
        T value = answered ? *queue.front() : T{};
        queue.pop_front();
        if (!answered) return std::nullopt;
        return value;
    }
    static QString next(std::deque<QString>& queue, const char* what) {
        if (queue.empty()) {
            ADD_FAILURE() << "unexpected " << what << " dialog";
            return {};
        }
        QString p = queue.front();
        queue.pop_front();
        return p;
    }
};

// Texts in failure messages as text, not as the bytes of their characters.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The user's way to a menu command: the menu opened over the window, a click on the item.
inline void chooseFromMenu(QWidget& window, QMenu* menu, QAction* item) {
    menu->popup(window.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QRect where = menu->actionGeometry(item);
    ASSERT_FALSE(where.isEmpty()) << item->objectName().toStdString();
    QTest::mouseClick(menu, Qt::LeftButton, {}, where.center());
    EXPECT_FALSE(menu->isVisible());
}

class DocumentsTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        resetDocuments();
        loadBuiltInTexts();
        programTitleText.clear();  // a language loaded by an earlier test sets it
        previousPort_ = setDialogPort(&dialogs);
        // Tests close the window; with no event loop running that must not end the application.
        quitOnLastWindowClosed_ = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        ASSERT_TRUE(folder.isValid());
    }
    void TearDown() override {
        FormTest::TearDown();
        resetDocuments();
        programTitleText.clear();
        setDialogPort(previousPort_);
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLastWindowClosed_);
    }

    // The window as the program starts it: one new document, "Documento 1".
    TForm1& startForm() {
        TForm1& f = makeForm();
        f.openStartupDocument();
        return f;
    }

    QString pathIn(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // A construction of `points` free points written by the file writer (placement given: a
    // viewer document).
    static void writeConstruction(const QString& path, int points, const WindowPlacement* placement = nullptr) {
        Documento_zema doc;
        doc.pixelsPerUnit = 40;
        doc.lengthUnit = 1;
        for (int i = 0; i < points; ++i) appendPoint(doc, 10.0 * i, -5.0 * i);
        const std::vector<std::uint8_t> bytes = encodeDocumentFile(doc, placement);
        ASSERT_FALSE(bytes.empty());
        writeBytes(path, bytes);
    }
    static void appendPoint(Documento_zema& doc, double x, double y) {
        elem* e = allocateElem();
        e->kind = KindPuntoLibre;
        e->defined = 1;
        e->visible = 1;
        e->colour = 0x0000FF;
        e->style = 1;
        e->x = x;
        e->y = y;
        if (!doc.firstElement) doc.firstElement = e;
        else doc.lastElement->nextElement = e;
        doc.lastElement = e;
    }
    static void writeBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    }
    static QByteArray readBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A change as the user makes one: a checkpoint, then a new point.
    static void modifyCurrent() {
        recordUndoStep();
        appendPoint(*currentDocument, 1.0, 2.0);
    }

    ScriptedDialogs dialogs;
    QTemporaryDir folder;

private:
    static void resetDocuments() {
        currentDocument = nullptr;
        documentList.clear();
        documentCounter = 0;
    }
    DialogPort* previousPort_ = nullptr;
    bool quitOnLastWindowClosed_ = true;
};
