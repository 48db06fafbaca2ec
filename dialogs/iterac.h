// TV_iterac and TV_iterac_ni: the iteration window, where the user builds the table of source and
// image rows of a new iteration and chooses what gives its number of iterations, and the small
// window that asks for that number.
#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class TForm1;

// Modal results of the iteration window: 1 closed to pick on the canvas, 2 done (back to tool 0).
constexpr int IterationWindowPick = 1;
constexpr int IterationWindowDone = 2;

// The lines of the table as the window lists them: "<text 1141>: 1,2,3" for the sources and
// "I2: 1',2',3'" for image row 2.
QStringList iterationRowTexts();
// The deepest number of iterations the table allows, so that the copies drawn stay bounded.
std::int32_t iterationDepthBound();
// Row k leaves the table: the following rows move up one place and the last is emptied.
void removeIterationRow(std::int32_t k);
// 1 when the table defines an iteration: two rows or more of one length, an image depending on a
// source.
int iterationTableIsComplete();

class TV_iterac : public QDialog {
    Q_OBJECT

public:
    explicit TV_iterac(TForm1& main);

    void FormShow();
    void fillIterationRows();
    void B_selecClick();
    void B_ndestClick();
    void B_elimClick();
    void B_numClick();
    void B_iterarClick();

    QListWidget* ListBox1 = nullptr;
    QPushButton* B_selec = nullptr;
    QPushButton* B_ndest = nullptr;
    QPushButton* B_elim = nullptr;
    QPushButton* B_num = nullptr;
    QPushButton* B_iterar = nullptr;
    QPushButton* B_Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The selected line became the row being worked on: the drawing shows it highlighted.
    void rowChosen(int line);

    TForm1& main_;
};

class TV_iterac_ni : public QDialog {
    Q_OBJECT

public:
    explicit TV_iterac_ni(QWidget* owner);

    // OK: a whole number within 1 .. the table's bound becomes the number of iterations (below 1
    // counts as 1); beyond the bound a message says so and the window stays open.
    void BOkClick();
    void stepBy(int delta);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QToolButton* UpDownUp = nullptr;
    QToolButton* UpDownDown = nullptr;
    QPushButton* BOk = nullptr;
    QPushButton* BCancel = nullptr;
};

// The iteration window shown modally (its launcher has chosen tool 59): IterationWindowPick, or
// IterationWindowDone (also for Esc and Cancel).
int runIterationWindow(TForm1& main);
// The number-of-iterations window, modal; true when it closed with OK.
bool runIterationCountWindow(TForm1& main);
