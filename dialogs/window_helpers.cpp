// Placement of dialog windows, texts by language-file id and the "ZEMA" message boxes.
#include "dialogs/window_helpers.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"

namespace {

std::optional<QRect> screenOverride;
std::optional<int> pixelsPerInchOverride;

// Outer bounds: a top-level window's position is its frame's, and so is the height the placement
// rules count. A window not shown yet has no frame to ask about (Qt then reports a made-up one).
QRect outerBounds(const QWidget& w) {
    return QRect(w.pos(), w.isVisible() ? w.frameGeometry().size() : w.size());
}

}  // namespace

void setScreenForWindows(std::optional<QRect> screen) { screenOverride = screen; }

QRect screenForWindow(const QWidget& window) {
    if (screenOverride) return *screenOverride;
    if (const QScreen* s = window.screen()) return s->geometry();
    if (const QScreen* s = QGuiApplication::primaryScreen()) return s->geometry();
    return QRect(0, 0, 1024, 768);
}

void setScreenPixelsPerInchForWindows(std::optional<int> pixelsPerInch) { pixelsPerInchOverride = pixelsPerInch; }

int screenPixelsPerInch(const QWidget& window) {
    if (pixelsPerInchOverride) return *pixelsPerInchOverride;
    const QScreen* s = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return s ? static_cast<int>(std::lround(s->logicalDotsPerInchY())) : 96;
}

int listLineHeight(const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.ascent() + metrics.descent();
}

void keepOnScreen(QWidget& window) {
    const QRect screen = screenForWindow(window);
    QRect r = outerBounds(window);
    int top = r.top();
    int left = r.left();
    if (top + r.height() > screen.height() - 20) top = screen.height() - r.height() - 20;
    if (left + r.width() > screen.width()) left = screen.width() - r.width();
    window.move(std::max(left, 0), std::max(top, 0));
}

void centerOverControl(QWidget& window, const QWidget& over) {
    const QRect r = outerBounds(window);
    const QRect c = over.isWindow() ? outerBounds(over)
                                    : QRect(over.mapToGlobal(QPoint(0, 0)), over.size());
    window.move(c.left() + (c.width() - r.width()) / 2, c.top() + (c.height() - r.height()) / 2);
    keepOnScreen(window);
}

void placeAtBottom(QWidget& window, const TForm1& main) {
    const QRect own = outerBounds(window);
    const QRect m = outerBounds(main);
    const int statusHeight = main.StatusBar1 && !main.StatusBar1->isHidden() ? main.StatusBar1->height() : 0;
    const int top = m.top() + m.height() - own.height() - statusHeight;
    const int left = std::max(m.left() + 8, m.left() + (m.width() - own.width()) / 2);
    window.move(left, top);
    keepOnScreen(window);
}

QString textForId(std::int32_t languageId, const char* fallback) {
    const std::string* text = nullptr;
    const TextSlotRef slot = textSlotForId(languageId);
    switch (slot.target) {
    case TextTarget::None: break;
    case TextTarget::ClassName: text = &ClassNameTexts[slot.index]; break;
    case TextTarget::KindDescription: text = &KindDescriptionTexts[slot.index]; break;
    case TextTarget::ToolPrompt: text = &ToolPromptTexts[slot.index]; break;
    case TextTarget::UnitWord: text = &unitWordText.text(); break;
    case TextTarget::Message: text = &messageText(languageId); break;
    case TextTarget::StepPrompt: text = &stepPromptText(languageId); break;
    case TextTarget::Control: {
        const ControlTargets targets = controlsForId(languageId);
        if (targets.count > 0) text = findControlText(targets.targets[0].control, targets.targets[0].property);
        break;
    }
    }
    if (text == nullptr || text->empty()) return QString::fromUtf8(fallback ? fallback : "");
    return QString::fromStdString(*text);
}

bool claimDialogKeys(QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~Qt::KeypadModifier) return false;
    switch (key->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return true;
    default: return false;
    }
}

void showZemaMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon) {
    showProgramMessage(owner, messageId, icon);
}

void showZemaMessage(QWidget* owner, std::int32_t messageId, const char* fallback, MessageIcon icon) {
    dialogPort().showMessage(owner, QStringLiteral("ZEMA"), textForId(messageId, fallback), icon);
}
