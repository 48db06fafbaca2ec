// The element model: the plain record `elem` that every object of a construction shares, the
// records derived from it for the kinds that need more data, the kind and class tables, and
// allocation and destruction by kind.
//
// Records have no virtual operations: behaviour is a switch on `kind` or on its class from
// `KindClassTable`. Derived records are plain C++ derivations of `elem`, so an `elem*` of kind 14
// is always a `PolygonElement*`; `destroyElement` casts back by kind. Owned arrays are standard
// containers sized once at allocation and never resized afterwards, because other elements keep
// raw pointers into them (polygon sides, axis lines and coordinate parts are referred to directly).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/point.h"

// What an element is. Stored in files: the numbers never change.
enum ElementKind : std::int32_t {
    KindPuntoLibre = 0,
    KindPuntoEnElemento = 1,
    KindPuntoInterseccion = 2,
    KindPuntoSimetriaCentral = 3,
    KindPuntoMedio = 4,
    KindRectaPorPunto = 5,
    KindRectaPor2Puntos = 6,
    KindSemirectaPor1Punto = 7,
    KindSemirectaPor2Puntos = 8,
    KindRectaParalela = 9,
    KindRectaPerpendicular = 10,
    KindBisectriz = 11,
    KindMediatriz = 12,
    KindSegmento = 13,
    KindPoligono = 14,
    KindLadoPoligono = 15,
    KindCircunferenciaCentro = 16,
    KindCircunferenciaCentroPunto = 17,
    KindCircunferenciaRadioCentro = 18,
    KindArco3Puntos = 19,
    KindAngulo = 20,
    KindLugarGeometrico = 21,
    KindPuntoSimetriaAxial = 22,
    KindPuntoTraslacion = 23,
    KindPuntoGiro = 24,
    KindPuntoHomotetico = 25,
    KindPuntoInverso = 26,
    KindPuntoDesplazado = 27,
    KindDistanciaPuntoPunto = 28,
    KindDistanciaPuntoRecta = 29,
    KindLongitudSegmento = 30,
    KindLongitudCircunferencia = 31,
    KindLongitudArco = 32,
    KindPerimetroPoligono = 33,
    KindAreaCircunferencia = 34,
    KindAreaPoligono = 35,
    KindAnguloValor = 36,
    KindCalculo = 37,
    KindTabla = 38,
    KindEjesCoordenadas = 39,
    KindEjeX = 40,
    KindEjeY = 41,
    KindCoordenadasPunto = 42,
    KindCoordenadaX = 43,
    KindCoordenadaY = 44,
    KindEcuacionRecta = 45,
    KindEcuacionCircunferencia = 46,
    KindTexto = 47,
    KindNombre = 48,
    KindPuntoCoordenadas = 49,
    KindComprobadorParalelismo = 50,
    KindComprobadorPerpendicularidad = 51,
    KindComprobadorPertenencia = 52,
    KindComprobadorEquidistancia = 53,
    KindComprobadorAlineacion = 54,
    KindConica5Puntos = 55,
    KindPendiente = 56,
    KindInterseccion = 57,
    KindEcuacionConica = 58,
    KindVerticePoligonoRegular = 59,
    KindPuntoRepresentado = 60,
    KindCuadricula = 61,
    KindPuntoEnCuadricula = 62,
    KindParametro = 63,
    KindFuncion = 64,
    KindRepresentacionFuncion = 65,
    KindBotonOcultarVer = 66,
    KindBitmap = 67,
    KindProporcion = 68,
    KindVector = 69,
    KindBotonMovimiento = 70,
    KindIteracion = 71,
    KindPuntoVectorSuma = 72,
};
constexpr std::int32_t ElementKindCount = 73;
static_assert(KindPuntoVectorSuma + 1 == ElementKindCount);

// The drawing and picking class of a kind. Stored in files (macro input classes): fixed numbers.
enum ElementClass : std::int32_t {
    ClassPunto = 0,
    ClassRecta = 1,
    ClassSemirecta = 2,
    ClassSegmento = 3,
    ClassPoligono = 4,
    ClassCircunferencia = 5,
    ClassArco = 6,
    ClassAngulo = 7,
    ClassLugarGeometrico = 8,
    ClassTexto = 9,
    ClassNombre = 10,
    ClassNumero = 11,
    ClassFuncion = 12,
    ClassEjes = 13,
    ClassTabla = 14,
    ClassEcuacion = 15,
    ClassCoordenadas = 16,
    ClassPropiedad = 17,
    ClassConica = 18,
    ClassInterseccion = 19,
    ClassCuadricula = 20,
    ClassBoton = 21,
    ClassBitmap = 22,
    ClassVector = 23,
    ClassIteracion = 24,
};
constexpr std::int32_t ElementClassCount = 25;
static_assert(ClassIteracion + 1 == ElementClassCount);

enum VisibilityState : std::int32_t { VisibilityHidden = 0, VisibilityShown = 1, VisibilityInternal = 100 };
enum MeasureKind : std::int32_t { MeasureNone = 0, MeasureLength = 1, MeasureArea = 2, MeasureAngle = 3 };
enum LengthUnit : std::int32_t { UnitMm = 0, UnitCm = 1, UnitM = 2, UnitKm = 3 };
enum AngleUnit : std::int32_t { UnitRadians = 0, UnitDegrees = 1, UnitGrads = 2 };
enum CoordinateSystem : std::int32_t { CoordinatesRectangular = 0, CoordinatesPolar = 1 };
enum FunctionType : std::int32_t {
    FunctionCalculation = 0, FunctionYofX = 1, FunctionXofY = 2, FunctionRofW = 3, FunctionWofR = 4
};

// Sentinels shared by every subsystem.
constexpr std::int32_t NoSerial = -1;
constexpr std::int32_t MissingSample = -1111;  // also "not set" and a break in a sample list
constexpr std::int32_t OffScreenPixel = 999999;
constexpr double InfiniteCoordinate = 99999999.0;
constexpr std::int32_t ValueValid = 100;       // number elements: `mode`
constexpr std::int32_t ValueUndefined = -100;
constexpr std::int32_t BoxAttached = 100;      // value boxes: `aux`
constexpr std::int32_t BoxFree = -100;

// The font of an element's texts. At most 31 characters of `fontName` reach a platform font.
struct tFont {
    std::string fontName;
    std::int32_t fontColour = 0;
    std::int32_t fontSize = 0;
    std::int32_t bold = 0;
    std::int32_t italic = 0;
    std::int32_t underline = 0;
    std::int32_t strikeOut = 0;
};

// One formatting run of a text element: `runLength` characters in `runFont`.
struct FWordTxt {
    std::int32_t runLength = 0;
    tFont runFont;
};

// The base record of every element. Which kinds use the shared fields for what:
//   parent1..3   the defining elements, roles per kind (see the kind table in elem.cpp)
//   x, y         first point; the value of number-class elements is `x`; kinds 28..36, 42, 45, 46,
//                56, 58 keep the placement parameter of their value text in `y`; angle (20): mark size
//   x2, y2       second point, direction point or box anchor; `y2` is the parameter of a point on an
//                element (1), the rotation of a regular-polygon vertex (59); (x2, y2) are axes units
//                for 60 and grid nodes for 62
//   serial       1..n in list order, and the ancestor mark of the mark walks (renumber before use)
//   mode         1: polygon side index; 2: IntersectionCase; 14, 16, 17, 18, 20, 71: fill colour or -1;
//                19: arc orientation; 21: closed locus; number kinds: ValueValid/ValueUndefined;
//                38: table layout -100/100; 42: 100 rectangular, -100 polar; 47: line count;
//                48: label shown; 50..54: property holds; 64: FunctionType; 66, 70: pointer in face
//   aux          2: solution index of case 42; 71: 111 = copies in their fill colour; value boxes:
//                BoxAttached/BoxFree; 66, 70: button state
//   style        point style 1..4, line style 1..4, angle-mark style 1..3, -1/-2 highlight;
//                text-box elements: background colour, negative = transparent
//   colourMode   parametric colour mode; negative = the driver colours the fill
struct elem {
    std::int32_t kind = 0;
    elem* parent1 = nullptr;
    elem* parent2 = nullptr;
    elem* parent3 = nullptr;
    std::int32_t parent1Serial = 0;
    std::int32_t parent2Serial = 0;
    std::int32_t parent3Serial = 0;
    std::int32_t serial = 0;
    double x = 0.0;
    double y = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    std::int32_t defined = 0;
    std::int32_t visible = 0;
    std::int32_t mark = 0;
    std::int32_t selected = 0;
    std::int32_t mode = 0;
    std::int32_t aux = 0;
    std::int32_t measureKind = 0;
    std::int32_t decimals = 0;
    std::int32_t colour = 0;
    std::int32_t style = 0;
    elem* colourDriver = nullptr;
    std::int32_t colourDriverSerial = 0;
    std::int32_t colourMode = 0;
    std::unique_ptr<tFont> font;  // owned; released exactly once, by whoever resets it first
    elem* label = nullptr;
    elem* nextElement = nullptr;
};

// The one record that tells the factory what to build next; it has the layout of `elem`.
using ConstructionRequest = elem;

struct PolygonElement : elem {           // 14
    std::int32_t sideCount = 0;
    std::vector<elem> sides;             // sideCount + 1 records of kind 15; the last is never used
};

struct CurveElement : elem {             // 21, 65
    std::int32_t sampleCount = 0;
    std::int32_t usedSamples = 0;
    std::vector<Point> samplePoints;
    std::vector<Point> sampleSecondPoints;
    std::vector<double> sampleParameters;
    std::vector<std::int32_t> sampleColours;  // MissingSample marks a missing sample
};

struct funcion : elem {                  // 37, 64
    std::string expressionText;
    std::vector<std::int32_t> postfixCodes;  // codeCount codes ending in 0
    std::int32_t paramCount = 0;
    std::int32_t refCount = 0;
    std::int32_t valueCount = 0;
    std::int32_t codeCount = 0;
    std::vector<double> valueTable;      // slot 0 result, 1..refCount the references, then constants
    std::vector<elem*> refs;             // number elements first, then function elements
    std::vector<std::int32_t> refSerials;
};

constexpr std::int32_t TableRows = 100;

struct TableElement : elem {             // 38
    std::int32_t columnCount = 0;
    std::int32_t rowCount = 0;           // stored rows, 1..TableRows
    std::vector<elem*> columns;
    std::vector<std::int32_t> columnSerials;
    std::vector<double> tableValues;     // column c, row r at [c * TableRows + r]
};

struct AxesElement : elem {              // 39
    double xUnit = 0.0;
    double yUnit = 0.0;
    elem xAxis;                          // kind 40
    elem yAxis;                          // kind 41
    // Written by the hit test, never stored or copied: the axis hit (1 x, 0 y), whether at a tick,
    // and that tick's value in axis units.
    std::int32_t pickedAxis = 0;
    std::int32_t tickPicked = 0;
    double pickedTickValue = 0.0;
};

struct CoordinatesElement : elem {       // 42
    elem xPart;                          // kind 43 (x or r)
    elem yPart;                          // kind 44 (y or theta)
};

struct ecuacion : elem {                 // 45, 46, 58
    double equationParameter = 0.0;
    std::string equationText;
};

struct TextElement : elem {              // 47
    std::unique_ptr<tFont> baseFont;
    std::vector<std::string> lines;      // `mode` lines; an empty line is stored as one blank
    std::int32_t runCount = 0;
    std::vector<FWordTxt> runs;
};

struct nombre : elem {                   // 48
    std::string labelText;
    double labelOffsetX = 0.0;
    double labelOffsetY = 0.0;
    double labelX = 0.0;
    double labelY = 0.0;
};

struct comprop : elem {                  // 50..54
    std::string trueText;
    std::string falseText;
};

constexpr std::int32_t ConicPointCount = 5;
constexpr std::int32_t ConicSampleCount = 120;

struct ConicElement : elem {             // 55
    elem* conicPoints[ConicPointCount] = {};
    std::int32_t conicPointSerials[ConicPointCount] = {};
    std::int32_t conicType = 0;          // 1 ellipse, 2 hyperbola, 3 parabola, 4 and 5 line pairs
    double coefficients[6] = {};         // y², xy, x², y, x, 1
    Point conicSamples[ConicSampleCount] = {};
};

struct ParameterElement : elem {         // 63
    double minValue = 0.0;
    double maxValue = 0.0;
};

struct boton : elem {                    // 66, 70
    std::string caption;
    std::int32_t targetCount = 0;
    std::vector<elem*> targets;          // 70: consecutive (moved point, target point) pairs
    std::vector<std::int32_t> targetSerials;
    std::vector<std::int32_t> targetFlags;
};

struct BitmapElement : elem {            // 67
    std::vector<std::uint8_t> image;     // the picture as a complete BMP file; empty = no picture
};

constexpr std::int32_t IterationImageRows = 100;
constexpr std::int32_t IterationLevelSlots = 101;

struct IterationElement : elem {         // 71
    std::int32_t depth = 0;
    std::int32_t depthFromNumber = 0;
    std::int32_t imageSetCount = 0;
    std::int32_t deepestOnly = 0;
    std::int32_t drawCopyPoints = 0;
    std::int32_t useOwnColour = 0;
    std::int32_t sourceCount = 0;
    std::int32_t memberCount = 0;
    std::vector<elem*> members;
    std::vector<std::int32_t> memberSerials;
    std::vector<std::int32_t> imageIndex;  // source s, row r at [s * IterationImageRows + r]
    elem* copyFirst = nullptr;           // owned private list, null when there is no private copy
    elem* copyLast = nullptr;
    std::vector<elem*> levelTable;       // source s, level l at [s * IterationLevelSlots + l]
};

// Which record a kind is allocated as.
enum class RecordType {
    Elem, Polygon, Curve, Funcion, Table, Axes, Coordinates, Ecuacion, Text, Nombre, Comprop,
    Conic, Parameter, Boton, Bitmap, Iteration
};

// Filled once at start-up by `initConstructionTables`, which `setUpEngine` (engine/engine_setup.h)
// calls with the tables of the layers above.
extern std::int32_t KindClassTable[ElementKindCount];
extern ConstructionRequest* constructionRequest;

// Fills the kind table and gives the construction request its defaults.
void initConstructionTables();

// Kinds read from outside (files, the clipboard) are checked with these before any table is indexed.
bool isValidKind(std::int32_t kind);
std::int32_t classOfKind(std::int32_t kind);   // -1 for a kind outside 0..72
RecordType recordTypeOfKind(std::int32_t kind);  // Elem for a kind outside 0..72

// Each allocator sets `kind` to the first kind of its record type (its caller sets the real one),
// so that destruction by kind always matches the allocated type.
//
// Largest count an allocator accepts. Counts come from files too: a negative or absurd count is
// refused (the allocator returns null) rather than allocated.
constexpr std::int32_t MaxRecordCount = 1 << 20;

elem* allocateElem();
PolygonElement* allocatePolygonElement(std::int32_t n);
CurveElement* allocateCurveElement(std::int32_t n);
funcion* allocateFuncion(std::int32_t refs, std::int32_t values, std::int32_t codes);
TableElement* allocateTableElement(std::int32_t n);
AxesElement* allocateAxesElement();
CoordinatesElement* allocateCoordinatesElement();
ecuacion* allocateEcuacion();
TextElement* allocateTextElement(std::int32_t lines, std::int32_t runs);
nombre* allocateNombre();
comprop* allocateComprop();
ConicElement* allocateConicRecord();
ParameterElement* allocateParameterRecord();
boton* allocateBoton(std::int32_t n);
BitmapElement* allocateBitmapElement();
IterationElement* allocateIterationElement(std::int32_t members, std::int32_t sources);

// An empty record of the model's kind, sized from the model; null links, not selected, a fresh
// empty font when the model has one.
elem* allocateLike(const elem* model);

// Destroys the record and everything its kind owns (including an iteration's private list).
void destroyElement(elem* e);

// Set the inline sub-elements up again after a field-by-field fill.
void initPolygonSides(PolygonElement* p);
void initAxisLines(AxesElement* a);
void initCoordinateParts(CoordinatesElement* c);

// Calls f on each inline sub-element of e (polygon sides, axis lines, coordinate parts).
template <typename F>
void forEachPart(elem* e, F&& f) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindPoligono: {
        auto* p = static_cast<PolygonElement*>(e);
        for (std::int32_t i = 0; i < p->sideCount; ++i) f(&p->sides[i]);
        break;
    }
    case KindEjesCoordenadas: {
        auto* a = static_cast<AxesElement*>(e);
        f(&a->xAxis);
        f(&a->yAxis);
        break;
    }
    case KindCoordenadasPunto: {
        auto* c = static_cast<CoordinatesElement*>(e);
        f(&c->xPart);
        f(&c->yPart);
        break;
    }
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindLadoPoligono: case KindCircunferenciaCentro:
    case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro: case KindArco3Puntos:
    case KindAngulo: case KindLugarGeometrico: case KindPuntoSimetriaAxial: case KindPuntoTraslacion:
    case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado:
    case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta: case KindLongitudSegmento:
    case KindLongitudCircunferencia: case KindLongitudArco: case KindPerimetroPoligono:
    case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor: case KindCalculo: case KindTabla:
    case KindEjeX: case KindEjeY: case KindCoordenadaX: case KindCoordenadaY: case KindEcuacionRecta:
    case KindEcuacionCircunferencia: case KindTexto: case KindNombre: case KindPuntoCoordenadas:
    case KindComprobadorParalelismo: case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia:
    case KindComprobadorEquidistancia: case KindComprobadorAlineacion: case KindConica5Puntos:
    case KindPendiente: case KindInterseccion: case KindEcuacionConica: case KindVerticePoligonoRegular:
    case KindPuntoRepresentado: case KindCuadricula: case KindPuntoEnCuadricula: case KindParametro:
    case KindFuncion: case KindRepresentacionFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindIteracion:
    case KindPuntoVectorSuma:
        break;
    }
}

// Inline sub-elements and their owners.
bool isInlinePartKind(std::int32_t kind);  // kinds 15, 40, 41, 43, 44
bool isInlinePart(const elem* e);
elem* ownerOfPart(elem* e);        // the owner of an inline part, e itself otherwise

// Predicates shared by drawing, picking and the tools.
int isTextBoxElement(const elem* e);
int hasFontRecord(const elem* e);
int isAnimatable(const elem* e);
int isDraggable(const elem* e);
