// The program's 24 mouse cursors, drawn here in code and kept in one table under the ids 1..24
// that the tools, the hover pick and the dialogs ask for. Id 0 and unknown ids give the arrow.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QPoint>

#include <cstdint>

enum ProgramCursorId : std::int32_t {
    CursorStandard = 0,   // the platform's arrow
    CursorCon = 1,        // construction tools
    CursorArrCon = 2,     // dragging elements
    CursorArr = 3,        // panning the view
    CursorSelec = 4,      // move / select tool
    CursorInterr = 5,     // several elements under the pointer
    CursorColFor = 6,     // colour and shape tools
    CursorVerNoVer = 7,   // hide / show
    CursorTxt = 8,        // text tool
    CursorEdit = 9,       // element editor tool
    CursorSelArr = 10,    // over a draggable element
    CursorElim = 11,      // delete tool
    CursorManoI = 12,     // links, a locus that can be driven
    CursorAnim = 13,      // animation tool
    CursorZoom = 14,
    CursorBoton = 15,     // button tools
    CursorTabla = 16,     // table tool
    CursorBitmap = 17,    // picture tool
    CursorTraza = 18,     // trace tool
    CursorRedef = 19,     // bind / unbind a point
    CursorComprob = 20,   // checks
    CursorRelleno = 21,   // fill colour
    CursorFuente = 22,    // font tool
    CursorMacIni = 23,    // macro initial elements
    CursorMacFin = 24,    // macro final elements
};
constexpr std::int32_t ProgramCursorCount = 24;
static_assert(CursorMacFin == ProgramCursorCount);

// Side of every cursor picture, in pixels.
constexpr int ProgramCursorSize = 32;

// Draws the 24 cursors into the table; loading again redraws them. Needs a QGuiApplication.
void loadProgramCursors();
// Empties the table (before the application object goes: cursors hold pixmaps).
void releaseProgramCursors();

// The cursor under id; the arrow for 0, for an id outside 1..24 and while the table is empty.
QCursor programCursor(std::int32_t id);
// The resource name of an id ("CON", "ARRCON"...), "" outside 1..24.
const char* programCursorName(std::int32_t id);

// The picture and hot spot of an id as drawn (null pixmap outside 1..24), for the table and tests.
QPixmap drawProgramCursor(std::int32_t id);
QPoint programCursorHotSpot(std::int32_t id);
