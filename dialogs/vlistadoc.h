// TV_listadoc: the list of open documents. Moving the selection shows that document at once; the
// buttons step through the documents, close or save the current one; OK keeps the document chosen
// and Cancel (or Esc) goes back to the one shown when the window opened, when it is still open.
// One window is made at start-up and shown modally on each use.
#pragma once

#include <QDialog>
#include <QPointer>

class QListWidget;
class QPushButton;
class TForm1;
struct Documento_zema;

class TV_listadoc final : public QDialog {
    Q_OBJECT

public:
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    explicit TV_listadoc(TForm1& form);

    // One line per open document in list order, the current document's selected.
    void fillDocumentList();
    void B_antClick();
    void B_sigClick();
    void B_cerrarClick();
    void B_guardarClick();
    // Cancel and Esc, and the frame's close, as Cancel.
    void reject() override;
    // Leaving with Cancel goes back to the document the window opened on, when it is still open.
    void done(int result) override;

    Documento_zema* openingDocument = nullptr;

    QListWidget* ListBox1 = nullptr;
    QPushButton* B_ant = nullptr;
    QPushButton* B_sig = nullptr;
    QPushButton* B_cerrar = nullptr;
    QPushButton* B_guardar = nullptr;
    QPushButton* B_ok = nullptr;
    QPushButton* B_cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The captions from the text tables, each with its own where the language gives none.
    void applyCaptions();
    // The selection moved: that document is shown, and "Guardar" is enabled when it is modified.
    void lineChosen(int row);
    // The current document's line selected without switching again.
    void selectCurrentLine();

    TForm1& form_;
};

// The window made once at start-up; null before and after (it goes with its main window too).
extern QPointer<TV_listadoc> documentListWindow;
void createDocumentListWindow(TForm1& form);
void destroyDocumentListWindow();

// The window over the main window, shown modally; its result. The launcher ("Lista
// documentos...", F11) selects the move tool first.
int runDocumentListWindow(TForm1& form);
