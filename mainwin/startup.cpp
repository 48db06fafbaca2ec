// Start-up and shut-down. TForm1's constructor builds the form with its menus and texts; FormCreate,
// run by the entry after it (so a bare form can be built without reading any file), does the rest
// in a fixed order, each step relying on those before it; FormClose frees what it made.
#include "mainwin/startup.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>
#include <exception>

#include "dialogs/animac.h"
#include "dialogs/calc.h"
#include "dialogs/p_inicio.h"
#include "dialogs/vidioma.h"
#include "dialogs/vlista.h"
#include "dialogs/vlistadoc.h"
#include "document/file_format.h"
#include "document/language_file.h"
#include "document/qt/settings_paths.h"
#include "document/startup_settings.h"
#include "engine/engine_setup.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/expr/expr_random.h"
#include "engine/options/program_options.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/canvas_binding.h"
#include "mainwin/frame/cursors.h"
#include "mainwin/commands/dialog_port.h"
#include "mainwin/engine_hooks_impl.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/smooth_primitives.h"
#include "render/view.h"

namespace {

// The seven timers: one row each, all created stopped.
struct TimerRow {
    QTimer* TForm1::*member;
    const char* name;
    int intervalMs;
    bool singleShot;
    void (TForm1::*tick)();
};

constexpr TimerRow TimerTable[] = {
    // timer                          name                    ms   single  handler
    {&TForm1::blinkTimer,             "blinkTimer",           180, false,  &TForm1::blinkTick},
    {&TForm1::colourPaletteTimer,     "colourPaletteTimer",   200, true,   &TForm1::colourPaletteTimerTimer},
    {&TForm1::checkPaletteTimer,      "checkPaletteTimer",    200, true,   &TForm1::checkPaletteTimerTimer},
    {&TForm1::shapePaletteTimer,      "shapePaletteTimer",    200, true,   &TForm1::shapePaletteTimerTimer},
    {&TForm1::axesPaletteTimer,       "axesPaletteTimer",     200, true,   &TForm1::axesPaletteTimerTimer},
    {&TForm1::vectorPaletteTimer,     "vectorPaletteTimer",   200, true,   &TForm1::vectorPaletteTimerTimer},
    {&TForm1::movementReleaseTimer,   "movementReleaseTimer", 150, true,   &TForm1::releaseMovementButton},
};

std::string withSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

void setPaths(const StartupEnvironment& env) {
    if (env.programFolder.empty()) findProgramFolder();
    else programOptions.programFolder = withSeparator(env.programFolder);
    if (env.optionsFilePath.empty()) buildOptionsFilePath();
    else programOptions.optionsFilePath = env.optionsFilePath;
    if (env.languagesFolder.empty()) findLanguagesFolder();
    else languagesFolderPath = withSeparator(env.languagesFolder);
}

std::uint64_t clockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// The hint pause as the style's wake-up delay; everything else is the platform's style.
class HintTimingStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return HintPauseMs;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

StartupResources::StartupResources() = default;
StartupResources::~StartupResources() = default;

// ------------------------------------------------------------------------------------------------
// Start-up

StartupStatus TForm1::FormCreate(const StartupEnvironment& environment) {
    if (startup_) return StartupStatus::Running;
    // Created disabled: the splash's first tick enables the window. (Boxes it owns meanwhile stay
    // usable: Qt does not disable child windows with it.) Help is a set of pages opened in the
    // browser: there is no help library to load.
    setEnabled(false);
    statusPanels[2]->clear();  // no prompt yet

    // Resources that live as long as the window.
    startup_ = std::make_unique<StartupResources>();
    startup_->pipeline = std::make_unique<RedrawPipeline>();
    redrawPipeline = startup_->pipeline.get();
    createBackBuffers();
    openGlReady = installSmoothLayer(*startup_->pipeline);  // 0: plain drawing only, "AA" disabled
    // The five fonts and the hint and pasted pictures are plain values of the options and of the
    // pick and creation state: nothing to allocate.
    for (const TimerRow& row : TimerTable) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(row.name));
        timer->setInterval(row.intervalMs);
        timer->setSingleShot(row.singleShot);
        connect(timer, &QTimer::timeout, this, row.tick);
        this->*row.member = timer;
    }
    startup_->hosts = std::make_unique<MainWindowHosts>(*this);
    createDocumentListWindow(*this);  // the long-lived windows made here
    // The two window messages handled here: a menu opening and a change of the screen.
    for (QMenu* menu : findChildren<QMenu*>()) connect(menu, &QMenu::aboutToShow, this, &TForm1::onInitMenuPopup);
    if (QScreen* s = screen()) connect(s, &QScreen::geometryChanged, this, &TForm1::onDisplayChange);
    seedRandomGenerator(clockSeed());
    activeMovementButton = nullptr;
    programOptions.viewerMode = 0;
    Panel3->hide();
    setPaths(environment);
    initPickState();

    loadProgramCursors();
    // Menus, shortcuts and the built-in texts were set up with the form. The engine's layers and
    // the drawing's colour rule are wired here, before any element exists.
    setUpEngine();
    installParametricColours();
    bindCanvas();
    // The long-lived windows, after the hosts they listen to.
    startup_->calcWindow = std::make_unique<TV_calc>(*this);
    calcWindow = startup_->calcWindow.get();
    startup_->listWindow = std::make_unique<TV_lista>(*this);
    constructionListWindow = startup_->listWindow.get();
    startup_->animationWindow = std::make_unique<TV_animac>(*this);
    animationWindow = startup_->animationWindow.get();

    // Options and language. Ending is reported, never done here: the caller leaves the program.
    bool quitRequested = false;
    LanguageChoiceHooks choice;
    choice.pickLanguage = environment.pickLanguage ? environment.pickLanguage
                                                   : [this](const std::vector<std::string>& names) {
                                                         return pickLanguageInWindow(this, names);
                                                     };
    choice.showInformation = [this](std::int32_t id) { showProgramMessage(this, id, MessageIcon::Information); };
    choice.terminate = [&quitRequested] { quitRequested = true; };
    StartupSettingsHooks hooks;
    hooks.chooseLanguage = [&choice] { return chooseLanguage(choice); };
    hooks.loadLanguage = [this](const std::string& name) {
        const int loaded = loadLanguageFile(name);
        if (loaded) applyTextsToControls();
        return loaded;
    };
    hooks.showInformation = [this](std::int32_t id) { showProgramMessage(this, id, MessageIcon::Information); };
    hooks.showWarning = [this](std::int32_t id) { showProgramMessage(this, id, MessageIcon::Warning); };
    hooks.terminate = [&quitRequested] { quitRequested = true; };
    hooks.optionsReplaced = [] { setPlaneBounds(); };
    if (loadSettingsAtStartup(hooks) == StartupSettingsResult::Quit || quitRequested) return StartupStatus::Quit;

    // Before the command-line document, which goes to the top of the list read here.
    loadRecentFiles();
    loadLastFolders();
    applyViewSettings();
    openStartupDocument();
    applyWindowPlacement();
    return StartupStatus::Running;
}

void TForm1::bindCanvas() {
    CanvasWindowParts parts;
    parts.window = this;
    parts.clientArea = clientArea;
    parts.canvas = canvas;
    parts.promptPanel = statusPanels[2];
    parts.statusBar = StatusBar1;
    parts.verticalBar = SB_v;
    parts.horizontalBar = SB_h;
    parts.blinkTimer = blinkTimer;
    parts.movementReleaseTimer = movementReleaseTimer;
    parts.repaint = [this] { FormPaint(); };
    parts.showMessage = [this](std::int32_t id, std::int32_t severity) {
        const MessageIcon icon = severity == 2   ? MessageIcon::Error
                                 : severity == 1 ? MessageIcon::Warning
                                                 : MessageIcon::Information;
        showProgramMessage(this, id, icon);
    };
    parts.pressSpeedButton = [this](QToolButton* button) { pressSpeedButton(button); };
    parts.screenSize = [this] { return screenSize(); };
    parts.loadBitmapFile = [this](std::vector<std::uint8_t>& bytes) { return loadBitmapFile(bytes); };
    startup_->canvas = std::make_unique<CanvasBinding>(parts);
    CanvasBinding* binding = startup_->canvas.get();
    startup_->canvasListener = startup_->hosts->engine.addListener([binding](elem* e) { binding->elementDestroyed(e); });
}

void TForm1::applyWindowPlacement() {
    const ProgramOptions& o = programOptions;
    // Full screen has no border; the state itself was applied with the view settings.
    if (!o.fullScreen && o.savedWindowState == 0) setGeometry(o.savedLeft, o.savedTop, o.savedWidth, o.savedHeight);
    refillDocumentCombo();
}

void TForm1::onDisplayChange() {
    createBackBuffers();
    layoutToolButtons();
    FormResize();
    growPlaneToView();
    const QSize screen = screenSize();
    if (width() > screen.width() || height() > screen.height())
        resize(std::min(width(), screen.width()), std::min(height(), screen.height()));
    refillDocumentCombo();  // which also selects the current document
}

void TForm1::onInitMenuPopup() {
    hoverActiveFlag() = 0;
    severalCandidates = 0;
    // A pan or drag cut off by the menu ends here, in the machine as in the redraw's copy.
    if (CanvasBinding* b = canvasBinding()) b->cancelGestures();
    if (redrawPipeline) {
        redrawConstruction(redrawPipeline->backCanvas.get(), nullptr);
        redrawPipeline->panning = 0;
        redrawPipeline->dragging = 0;
    }
    FormPaint();
    buildMacrosMenu();
}

// ------------------------------------------------------------------------------------------------
// Shut-down

void TForm1::FormClose() {
    if (!startup_) return;
    // The animation thread is stopped and joined before any document it steps goes.
    startup_->animationWindow.reset();
    freeAllDocumentsMacros();
    // The documents left after the close questions are empty or were saved or declined; freed
    // here, while the hooks that their elements notify still exist.
    currentDocument = nullptr;
    documentList.clear();
    if (constructionRequest) *constructionRequest = ConstructionRequest{};
    // The long-lived windows go before the hosts they listen to.
    startup_->calcWindow.reset();
    startup_->listWindow.reset();
    startup_->hosts->engine.removeListener(startup_->canvasListener);
    startup_->canvas.reset();
    startup_->hosts.reset();

    if (redrawPipeline == startup_->pipeline.get()) redrawPipeline = nullptr;
    removeSmoothLayer();
    openGlReady = 0;
    startup_->pipeline.reset();
    for (const TimerRow& row : TimerTable) {
        QTimer*& timer = this->*row.member;
        delete timer;
        timer = nullptr;
    }
    destroyDocumentListWindow();
    releaseProgramCursors();
    saveRecentFiles();
    saveLastFolders();
    startup_.reset();
}

// ------------------------------------------------------------------------------------------------
// Timer handlers. Each stops a single-shot timer by itself; a palette's tick shows the palette.

void TForm1::blinkTick() {
    if (startup_ && startup_->canvas) startup_->canvas->blinkTick();
}
void TForm1::colourPaletteTimerTimer() {
    colourPaletteTimer->stop();
    showPalette(heldPaletteParent, true);
}
void TForm1::checkPaletteTimerTimer() {
    checkPaletteTimer->stop();
    showPalette(B_comp_1, true);
}
void TForm1::shapePaletteTimerTimer() {
    shapePaletteTimer->stop();
    const int tag = shapePaletteTimer->property("Tag").toInt();
    showPalette(tag == 1 ? B_edit_forma_punto : tag == 2 ? B_edit_forma_linea : B_edit_forma_angulo, true);
}
void TForm1::axesPaletteTimerTimer() {
    axesPaletteTimer->stop();
    showPalette(B_hejes_1, true);
}
void TForm1::vectorPaletteTimerTimer() {
    vectorPaletteTimer->stop();
    showPalette(B_hvector_1, true);
}
void TForm1::releaseMovementButton() {
    if (startup_ && startup_->canvas) startup_->canvas->releaseMovementButton();
    else if (movementReleaseTimer) movementReleaseTimer->stop();
}

// ------------------------------------------------------------------------------------------------
// The application and the entry

ZemaApplication::ZemaApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool ZemaApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleExceptions();
        return false;
    }
}

void HandleExceptions() {}

QStyle* makeHintTimingStyle() { return new HintTimingStyle; }

void applyHintSettings(TForm1& form) {
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, Qt::white);
    hints.setColor(QPalette::ToolTipText, Qt::black);
    QToolTip::setPalette(hints);
    for (QWidget* w : form.findChildren<QWidget*>()) w->setToolTipDuration(HintHidePauseMs);
    form.setToolTipDuration(HintHidePauseMs);
}

QString commandLineFrom(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

int runProgram(int& argc, char** argv) {
    ZemaApplication app(argc, argv);
    // Before any widget exists, so that nothing is polished twice.
    QApplication::setStyle(makeHintTimingStyle());
    const QString commandLine = commandLineFrom(QCoreApplication::arguments());
    try {
        TV_inicio splash;
        QCoreApplication::processEvents();  // the splash shows while the window is made
        TForm1 form;
        form.setCommandLine(commandLine);
        if (form.FormCreate(StartupEnvironment{}) == StartupStatus::Quit) return 0;
        splash.setMainWindow(&form);
        splash.Timer1->start();
        applyHintSettings(form);
        form.show();
        form.Panel_bv->show();
        form.Panel_bh->show();
        form.layoutPanels();
        return QApplication::exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("ZEMA"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("ZEMA"), QStringLiteral("?"));
    }
    return 1;
}
