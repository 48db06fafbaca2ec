// The main window's tools. The current tool decides what a canvas click does, what may be picked
// (its row of the pick filter table) and the status prompt; the numbers index those tables, so they
// never change. Tools 60..78 change attributes of existing elements.
#pragma once

#include <cstdint>

enum ToolCode : std::int32_t {
    ToolSel = 0,                 // move free elements, select, edit
    ToolPunto = 1,
    ToolRecta = 2,
    ToolRayo = 3,
    ToolConica5p = 4,
    ToolCircunf = 5,
    ToolCirc2pr = 6,
    ToolRectaPara = 7,
    ToolRectaPerp = 8,
    ToolSegmento = 9,
    ToolPoligono = 10,
    ToolPolireg = 11,
    ToolVector = 12,
    ToolVectorSuma = 13,
    ToolArco3p = 14,
    ToolPuntoMedio = 15,
    ToolBisectriz = 16,
    ToolMediatriz = 17,
    ToolPuntoInter = 18,
    ToolLugarG = 19,
    ToolPuntoSim = 20,
    ToolSimAx = 21,
    ToolTraslac = 22,
    ToolGiro = 23,
    ToolHomotec = 24,
    ToolInversion = 25,
    ToolCompPar = 26,
    ToolCompPer = 27,
    ToolCompPert = 28,
    ToolCompEq = 29,
    ToolComp3pa = 30,
    ToolPuntoDesp = 31,
    ToolPuncoord = 32,
    ToolRepPun = 33,
    ToolLongDist = 34,
    ToolMideAngulo = 35,
    ToolArea = 36,
    ToolPendiente = 37,
    ToolProporcion = 38,
    ToolEjes = 39,
    ToolEcoord = 40,
    ToolCuadricula = 41,
    ToolCalcular = 42,
    ToolParametro = 43,
    ToolFuncion = 44,
    ToolRepFun = 45,
    ToolRedefPun = 46,
    ToolTraza = 47,
    ToolAnim = 48,
    ToolZoom = 49,
    ToolTabla = 50,
    ToolMacroAplicar = 51,       // picks follow the macro's input classes, not a filter row
    ToolMacroIniciales = 52,
    ToolMacroFinales = 53,
    ToolTexto = 54,
    ToolAngulo = 55,
    ToolVerNoVerBot = 56,
    ToolMovBot = 57,
    ToolInBitmap = 58,
    ToolIteracion = 59,
    ToolVerNoVer = 60,
    ToolEditElem = 61,
    ToolElimElem = 62,
    ToolFont = 63,
    ToolColor = 64,
    ToolColorRelleno = 65,
    ToolColorPar = 66,
    ToolColorRellenoPar = 67,
    ToolFormaPunto1 = 68,        // point style 1
    ToolFormaPunto4 = 69,        // point style 4
    ToolFormaPunto2 = 70,
    ToolFormaPunto3 = 71,
    ToolFormaLinea1 = 72,        // line style 1
    ToolFormaLinea3 = 73,
    ToolFormaLinea4 = 74,
    ToolFormaLinea2 = 75,
    ToolFormaAngulo1 = 76,       // angle-mark style 1
    ToolFormaAngulo2 = 77,
    ToolFormaAngulo3 = 78,
};
constexpr std::int32_t ToolCodeCount = 79;
static_assert(ToolFormaAngulo3 + 1 == ToolCodeCount);

inline bool isValidToolCode(std::int32_t code) { return code >= 0 && code < ToolCodeCount; }
