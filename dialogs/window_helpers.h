// Helpers every dialog window shares: keeping a window on the screen, centring it over a control,
// the bottom placement over the main window, texts of the text tables with a fallback, and the
// "ZEMA" message boxes through the main window's dialog port.
#pragma once

#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

#include "mainwin/commands/dialog_port.h"

class QEvent;
class QFont;
class QWidget;
class TForm1;

// The screen rectangle keepOnScreen keeps windows inside: the window's own screen, unless one was
// set (tests set one: the offscreen platform reports a small screen). Null restores the real one.
void setScreenForWindows(std::optional<QRect> screen);
QRect screenForWindow(const QWidget& window);

// The screen's pixels per inch as Qt sizes a window's fonts in points there (its logical dots per
// inch), unless one was set (tests set one). Null restores the real one.
void setScreenPixelsPerInchForWindows(std::optional<int> pixelsPerInch);
int screenPixelsPerInch(const QWidget& window);

// The height of a line of an owner-drawn list in `font`: the height of the text "Wg", as the
// drawing measures a text (ascent plus descent).
int listLineHeight(const QFont& font);

// A window whose bottom would pass screen height - 20 is raised, one whose right edge passes the
// screen is moved left; then its top and left are at least 0. Works on the outer (frame) bounds.
void keepOnScreen(QWidget& window);

// The window centred over `over` (integer halves), then keepOnScreen.
void centerOverControl(QWidget& window, const QWidget& over);

// The window at the bottom of the main window, just above its status bar, horizontally centred but
// never left of main.left + 8; then keepOnScreen.
void placeAtBottom(QWidget& window, const TForm1& main);

// The text a language-file id sets, read at the moment of use (a language file may have replaced
// it since the window was built); `fallback` where that id has no text.
QString textForId(std::int32_t languageId, const char* fallback);

// For a window's event(): claims Esc, Enter and Return for the window's own key handling. The main
// window's shortcuts (Esc selects the move tool) would otherwise take them from its tool windows
// and dialogs. True when the event was claimed.
bool claimDialogKeys(QEvent* event);

// Message `messageId` of the text tables in a box captioned "ZEMA".
void showZemaMessage(QWidget* owner, std::int32_t messageId, MessageIcon icon = MessageIcon::Warning);
// The same with `fallback` shown where the id has no text.
void showZemaMessage(QWidget* owner, std::int32_t messageId, const char* fallback,
                     MessageIcon icon = MessageIcon::Warning);
