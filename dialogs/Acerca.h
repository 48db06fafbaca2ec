// TAcerca: the About box: the program's texts, the system and its physical memory, and two links
// opened in the browser or mail program. Its background picture changes while Ctrl+B is held.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <cstdint>
#include <optional>
#include <string_view>

class ClickableLabel;
class QLabel;
class QPushButton;
class TForm1;

struct PhysicalMemory {
    std::uint64_t freeKb = 0;
    std::uint64_t totalKb = 0;
};

// The free and total physical memory in kilobytes from the text of /proc/meminfo: "MemAvailable"
// as the free memory (what programs can still get), "MemFree" where the kernel gives no
// MemAvailable. None without a total.
std::optional<PhysicalMemory> parseMemInfo(std::string_view text);
// This machine's: /proc/meminfo, else sysinfo(2).
std::optional<PhysicalMemory> readPhysicalMemory();
// The free memory, its fixed text, the total and its fixed text (the texts follow the language).
QString memoryLabelText(const PhysicalMemory& memory);
// The system the program runs on: its product name, then the kernel and its version.
QString systemVersionText();

// The two link targets, kept scrambled among the built-in texts: the web page and the mail address.
QString aboutWebLink();
QString aboutMailLink();

class TAcerca final : public QDialog {
    Q_OBJECT

public:
    explicit TAcerca(QWidget* owner);

    void Button1Click();
    void Label7Click();
    void Label9Click();

    std::int32_t alternativePicture = 0;

    QLabel* Label1 = nullptr;            // name and version
    QLabel* Label2 = nullptr;            // what the program is
    ClickableLabel* Label7 = nullptr;    // the web page
    ClickableLabel* Label9 = nullptr;    // the mail address
    QLabel* Lab_version = nullptr;
    QLabel* Lab_memoria = nullptr;
    QPushButton* Button1 = nullptr;
    QPixmap Image3;                      // the background
    QPixmap Image4;                      // the alternative background

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Ctrl+B shows the alternative picture until a key comes up.
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The About box over the main window, shown modally; its result. The launcher (Help > "Acerca de
// ZEMA...") pauses the blinking around it.
int runAboutBox(TForm1& form);
