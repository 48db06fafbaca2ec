// Start-up and shut-down: the program's entry, the application object that drops exceptions, the
// main window's start-up (`TForm1::FormCreate`) with the places it reads made injectable for
// tests, and what the start-up owns until `TForm1::FormClose`.
#pragma once

#include <QApplication>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CanvasBinding;
class MainWindowHosts;
class QStyle;
class TForm1;
class TV_animac;
class TV_calc;
class TV_lista;
struct RedrawPipeline;

enum class StartupStatus : std::int32_t {
    Running = 0,   // the window is ready for the message loop
    Quit = 1,      // the program must end (no language file); nothing else was started
};

// Where the start-up finds its files and how the first start chooses a language. An empty path
// takes the platform's answer (the program file's folder, the per-user options file, the
// "languages" folder beside the program).
struct StartupEnvironment {
    std::string programFolder;
    std::string optionsFilePath;
    std::string languagesFolder;
    // The first start's choice among the language names on offer; "" chooses none and the
    // program ends. Unset, the language window asks the user.
    std::function<std::string(const std::vector<std::string>& names)> pickLanguage;
};

// What FormCreate makes and FormClose frees, in that order.
struct StartupResources {
    StartupResources();
    ~StartupResources();
    StartupResources(const StartupResources&) = delete;
    StartupResources& operator=(const StartupResources&) = delete;

    std::unique_ptr<RedrawPipeline> pipeline;  // back buffer and trace layer with their canvases
    std::unique_ptr<MainWindowHosts> hosts;    // engine hooks, undo host, creation host
    std::unique_ptr<CanvasBinding> canvas;     // the canvas state machine on the window
    int canvasListener = 0;                    // its handle with the engine hooks
    std::unique_ptr<TV_calc> calcWindow;       // the calculator, shown and hidden, never remade
    std::unique_ptr<TV_lista> listWindow;      // the construction list, shown modally on each use
    std::unique_ptr<TV_animac> animationWindow;  // the animation window with its timing thread
};

// Hints: shown after 400 ms, hidden after 10000 ms, on white.
constexpr int HintPauseMs = 400;
constexpr int HintHidePauseMs = 10000;

// The application: an exception that reaches the event loop is dropped (`HandleExceptions`), so
// one failing handler never ends the program.
class ZemaApplication final : public QApplication {
public:
    ZemaApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Does nothing: the exception is dropped.
void HandleExceptions();

// The platform's style with the hint pause as its tool-tip wake-up delay; the application takes it
// before any widget is made.
QStyle* makeHintTimingStyle();
// The hint hide pause for every widget of the window, and the hint colour.
void applyHintSettings(TForm1& form);

// The command line is taken as one string: the arguments after the program's name, joined with
// blanks, so that a path typed without quotes ("a b.zem") is still one path.
QString commandLineFrom(const QStringList& arguments);

// The entry: splash, main window, start-up, message loop. The exit status.
int runProgram(int& argc, char** argv);
