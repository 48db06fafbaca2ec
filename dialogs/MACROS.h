// TMacCon: the macro manager of the current document. A macro is defined over three visits (pick
// the initial elements, pick the final ones, complete under a name); the window also lists,
// renames, describes, deletes, saves, loads, copies from other documents and activates macros.
// The initial and final elements live in the canvas state machine between visits, where undo
// re-resolves them, and belong to one document: reopened over another document they are dropped.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class TForm1;
class CanvasStateMachine;
struct Documento_zema;
struct macro;

// Modal results of the manager: 1 closed to pick or apply on the canvas, 2 back to the move tool.
constexpr int MacroManagerPick = 1;
constexpr int MacroManagerDone = 2;

class TMacCon : public QDialog {
    Q_OBJECT

public:
    explicit TMacCon(TForm1& main);
    ~TMacCon() override;

    void FormShow();
    void fillMacroList();
    void updateMacroButtons();
    void refreshMacroList();
    void storeMacroDescription(int index, const QStringList& lines);
    void activateSelectedMacro();
    void storeMacroInitials();
    void storeMacroFinals();
    void showMacroDescription();

    void B_einiClick();
    void B_efinClick();
    void B_compClick();
    void B_nombreClick();
    void B_eliminarClick();
    void B_guarmacClick();
    void B_carmacClick();
    void B_activarClick();
    void B_ayudaClick();
    void B_noClick();
    void ListBox1Click();
    void Memo1Exit();
    void loadMacroFromFile();
    // Entry `tag` of the other documents' submenus: that macro deep-copied into this document.
    void copyMacroFromDocument(int tag);

    QListWidget* ListBox1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* B_eini = nullptr;
    QPushButton* B_efin = nullptr;
    QPushButton* B_comp = nullptr;
    QPushButton* B_activar = nullptr;
    QPushButton* B_carmac = nullptr;
    QPushButton* B_guarmac = nullptr;
    QPushButton* B_eliminar = nullptr;
    QPushButton* B_nombre = nullptr;
    QPushButton* B_ayuda = nullptr;
    QPushButton* B_no = nullptr;
    // The load menu of the last B_carmacClick (tests trigger its entries).
    QMenu* loadMenu = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    int selectedIndex() const;
    macro* selectedMacro() const;
    CanvasStateMachine* machine() const;

    TForm1& main_;
    bool memoChanged_ = false;
};

// The manager centred over the main window and shown modally (its launcher has set the tool and the
// prompt); MacroManagerPick or MacroManagerDone.
int runMacroManager(TForm1& main);

// The title of the macro manager's name boxes and its empty-name warning, which the window asking
// for an iteration's count carries too.
QString macroInputTitle();

// Drops the macro being defined and the macro being applied when they belong to `doc`: called when
// the document closes, so nothing held points into it afterwards.
void forgetMacroStateOf(TForm1& main, const Documento_zema* doc);
