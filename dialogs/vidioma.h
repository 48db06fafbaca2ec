// TV_selidioma: the language window, a list of the language files on offer, shown at the first
// start and by "Idioma..."; and the "Idioma..." command, which applies the chosen language to
// every window at once.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class TForm1;

class TV_selidioma final : public QDialog {
    Q_OBJECT

public:
    // Results besides Rejected (the window closed by its frame).
    static constexpr int ResultOk = 1;
    static constexpr int ResultCancel = 2;

    TV_selidioma(QWidget* owner, const std::vector<std::string>& names);

    // OK closes the window only when a line is selected.
    void Button1Click();
    // The chosen name, "" when no line is selected.
    std::string selectedName() const;

    QListWidget* ListBox1 = nullptr;
    QPushButton* Button1 = nullptr;   // OK
    QPushButton* Button2 = nullptr;   // Cancel

protected:
    // Esc cancels; Enter with a selected line is OK, without one it does nothing.
    void keyPressEvent(QKeyEvent* event) override;
};

// The language window over `owner` with `names`, shown modally: the name chosen with OK, else "".
std::string pickLanguageInWindow(QWidget* owner, const std::vector<std::string>& names);

// Tells every window that the texts changed (a QEvent::LanguageChange each), so that the windows
// that live on take the new language's captions at once.
void announceLanguageChange();

// "Idioma...": the language window; a language chosen there is loaded and applied to the menus,
// hints, caption and status line of the main window and to every other window. The options file is
// not written ("Guardar opciones" does that). Ends with the move tool. 1 when a language was
// loaded, 0 when none was chosen or its file could not be read (nothing changes then).
int runLanguageWindow(TForm1& form);
