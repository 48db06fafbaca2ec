// The hit-test and picking tests' world: a current document whose view puts world (x, y) at pixel
// (x, H - y), a redraw pipeline with a real back buffer, fresh pick state and options, and small
// builders for elements of every class, recomputed the way the document would have them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/curves/loci.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"
#include "engine/options/program_options.h"
#include "engine/recompute/recompute.h"
#include "engine/texts/text_tables.h"
#include "platform/recording_canvas.h"
#include "render/hit_tests.h"
#include "render/picking.h"
#include "render/redraw.h"

// Builders append to the document in call order, and the tests rely on that order when they
// compare hit lists. Parents must be built before the elements that depend on them. SetUp and
// TearDown both reset the global state, because the pick, the redraw and the curve engine are
// reached through globals that outlive one test.
class PickWorld : public ::testing::Test {
public:
    static constexpr int W = 400;
    static constexpr int H = 300;

    // Owns the document; currentDocument is just a raw pointer to it, valid between SetUp and
    // TearDown.
    std::unique_ptr<Documento_zema> doc;
    RedrawPipeline pipeline;

    void SetUp() override {
        initConstructionTables();
        loadBuiltInTexts();
        programOptions = ProgramOptions{};
        viewScale = 1.0;
        hitTestServices = HitTestServices{};
        // Empties the hooks, so a test runs without a curve engine unless it sets a hook itself.
        curveEngineHooks = CurveEngineHooks{};
        pickContext = PickContext{};
        doc = std::make_unique<Documento_zema>();
        doc->viewLeft = 0.0;
        // Top is larger than bottom, so world y grows upwards while pixel rows grow downwards:
        // world y 151 falls on row 149.
        doc->viewTop = H;
        doc->viewRight = W;
        doc->viewBottom = 0.0;
        currentDocument = doc.get();
        pipeline.createBuffers(W, H);
        redrawPipeline = &pipeline;
        initPickState();
        resetPickState();
    }
    void TearDown() override {
        // The globals let go of the pipeline and the document before doc.reset() destroys the
        // document, so none of them is left dangling.
        resetPickState();
        redrawPipeline = nullptr;
        currentDocument = nullptr;
        pickContext = PickContext{};
        hitTestServices = HitTestServices{};
        installCurveEngineHooks();  // as the suite's set-up left them, for the tests that follow
        programOptions = ProgramOptions{};
        viewScale = 1.0;
        doc.reset();
    }

    void setTool(std::int32_t tool) { pipeline.currentTool = tool; }
    // Text boxes measured with the nominal metrics of a recording canvas: the same on every machine.
    RecordingCanvas& nominalBackCanvas() {
        auto recording = std::make_unique<RecordingCanvas>(CanvasKind::Back, W + 1, H + 1);
        // The reference is taken before the pointer moves into the pipeline. The canvas keeps its
        // address, but the reference dangles once backCanvas is replaced.
        RecordingCanvas& r = *recording;
        pipeline.backCanvas = std::move(recording);
        return r;
    }

    // Links the element at the tail and marks it defined and shown, so a test that wants it hidden
    // or undefined must say so afterwards. Adding the same element twice would close the list into
    // a loop.
    template <typename T>
    T* add(T* e) {
        e->defined = 1;
        e->visible = VisibilityShown;
        if (!doc->firstElement) doc->firstElement = e;
        else doc->lastElement->nextElement = e;
        doc->lastElement = e;
        return e;
    }
    // Computes the element from its parents, which must hold their coordinates by now; returning
    // it lets a builder end with this call.
    template <typename T>
    T* recomputed(T* e) {
        recomputeElement(e);
        return e;
    }

    // Not recomputed, so x and y stay as given. That is why a midpoint or a point on an element
    // can be placed here without parents.
    elem* point(double x, double y, std::int32_t kind = KindPuntoLibre) {
        elem* e = allocateElem();
        e->kind = kind;
        e->x = x;
        e->y = y;
        return add(e);
    }
    elem* through(std::int32_t kind, elem* p, elem* q, elem* r = nullptr) {
        elem* e = allocateElem();
        e->kind = kind;
        e->parent1 = p;
        e->parent2 = q;
        e->parent3 = r;
        add(e);
        return recomputed(e);
    }
    elem* line(elem* p, elem* q) { return through(KindRectaPor2Puntos, p, q); }
    elem* ray(elem* origin, elem* q) { return through(KindSemirectaPor2Puntos, origin, q); }
    elem* segment(elem* p, elem* q) { return through(KindSegmento, p, q); }
    elem* circle(elem* centre, elem* on) { return through(KindCircunferenciaCentroPunto, centre, on); }
    elem* arc(elem* a, elem* m, elem* b) { return through(KindArco3Puntos, a, m, b); }
    // The vertex goes in the middle, as parent2. The mark factor is stored in y before the
    // recomputation; with arms of 100 units, 0.3 puts the mark at radius 30.
    elem* angle(elem* a, elem* v, elem* b, double markFactor) {
        elem* e = allocateElem();
        e->kind = KindAngulo;
        e->parent1 = a;
        e->parent2 = v;
        e->parent3 = b;
        e->y = markFactor;
        e->mode = -1;
        add(e);
        return recomputed(e);
    }
    PolygonElement* polygon(std::initializer_list<elem*> vertices) {
        const auto n = static_cast<std::int32_t>(vertices.size());
        auto* p = allocatePolygonElement(n);
        p->kind = KindPoligono;
        p->sideCount = n;
        p->mode = -1;
        initPolygonSides(p);
        // An initializer_list has no indexing, and each vertex is read twice: as the end of one
        // side and the start of the next.
        const std::vector<elem*> v(vertices);
        for (std::int32_t i = 0; i < n; ++i) {
            p->sides[static_cast<std::size_t>(i)].parent1 = v[static_cast<std::size_t>(i)];
            // The modulo closes the figure: with three vertices, side 2 runs from vertex 2 back to
            // vertex 0.
            p->sides[static_cast<std::size_t>(i)].parent2 = v[static_cast<std::size_t>((i + 1) % n)];
            p->sides[static_cast<std::size_t>(i)].parent3 = p;
        }
        add(p);
        return recomputed(p);
    }
    static std::unique_ptr<tFont> font(int size = 10) { return std::make_unique<tFont>(tFont{"Arial", 0, size}); }
    // The value sits in x and the anchor in x2 and y2. Without parents to measure, it is not
    // recomputed and keeps the given value.
    elem* number(double value, double anchorX, double anchorY, std::int32_t decimals = 2) {
        elem* e = allocateElem();
        e->kind = KindDistanciaPuntoPunto;
        e->x = value;
        e->x2 = anchorX;
        e->y2 = anchorY;
        e->decimals = decimals;
        e->mode = ValueValid;
        e->font = font();
        return add(e);
    }
    nombre* nameLabel(elem* owner, const std::string& text, double x, double y) {
        nombre* l = allocateNombre();
        l->kind = KindNombre;
        l->parent1 = owner;
        l->labelText = text;
        l->labelX = x;
        l->labelY = y;
        l->mode = 1;
        l->font = font();
        // The link runs both ways: the label knows its owner through parent1, and the owner finds
        // its name through label.
        if (owner) owner->label = l;
        return add(l);
    }
    boton* button(const std::string& caption, double x, double y) {
        boton* b = allocateBoton(0);
        b->kind = KindBotonOcultarVer;
        b->caption = caption;
        b->x2 = x;
        b->y2 = y;
        b->font = font();
        return add(b);
    }
    TableElement* table(double x, double y, std::int32_t columns, std::int32_t rows, double cellW, double cellH) {
        TableElement* t = allocateTableElement(columns);
        t->kind = KindTabla;
        t->columnCount = columns;
        t->rowCount = rows;
        // Here x and y are the cell size and x2 and y2 the position, unlike a point, whose
        // position is x and y.
        t->x = cellW;
        t->y = cellH;
        t->x2 = x;
        t->y2 = y;
        t->font = font();
        return add(t);
    }
    // Since y grows upwards, top is the larger value: text(50, 200, 150, 100) spans y from 100 to
    // 200.
    TextElement* text(double left, double top, double right, double bottom) {
        TextElement* t = allocateTextElement(1, 1);
        t->kind = KindTexto;
        t->mode = 1;
        t->x = left;
        t->y = top;
        t->x2 = right;
        t->y2 = bottom;
        return add(t);
    }
    BitmapElement* bitmap(double x1, double y1, double x2, double y2) {
        BitmapElement* b = allocateBitmapElement();
        b->kind = KindBitmap;
        b->x = x1;
        b->y = y1;
        b->x2 = x2;
        b->y2 = y2;
        b->style = -1;
        return add(b);
    }
    AxesElement* axes(elem* origin, double unit) {
        AxesElement* a = allocateAxesElement();
        a->kind = KindEjesCoordenadas;
        a->parent1 = origin;
        a->xUnit = a->yUnit = unit;
        initAxisLines(a);
        // Both axis lines are members of the axes element and not list entries of their own;
        // parent2 leads from a line back to its axes.
        a->xAxis.parent2 = a->yAxis.parent2 = a;
        add(a);
        return recomputed(a);
    }
    ConicElement* conic(std::int32_t type, const std::vector<Point>& samples) {
        ConicElement* c = allocateConicRecord();
        c->kind = KindConica5Puntos;
        c->conicType = type;
        // Surplus samples are dropped; with fewer, the remaining entries stay as allocated.
        for (std::size_t k = 0; k < samples.size() && k < static_cast<std::size_t>(ConicSampleCount); ++k)
            c->conicSamples[k] = samples[k];
        return add(c);
    }
    // The samples are stored as given and not recomputed, so a test can craft jumps, breaks or an
    // empty curve.
    CurveElement* locus(elem* traced, elem* driver, const std::vector<Point>& samples,
                        const std::vector<Point>& seconds = {}) {
        const auto n = static_cast<std::int32_t>(samples.size());
        CurveElement* c = allocateCurveElement(n);
        c->kind = KindLugarGeometrico;
        c->parent1 = traced;
        c->parent2 = driver;
        c->sampleCount = c->usedSamples = n;
        for (std::int32_t k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(k);
            c->samplePoints[i] = samples[i];
            // A traced line needs two points per copy; where no second point is given, it falls
            // back to the first.
            c->sampleSecondPoints[i] = i < seconds.size() ? seconds[i] : samples[i];
            c->sampleColours[i] = 0;
            c->sampleParameters[i] = k;
        }
        return add(c);
    }

    // Samples 0..119 on a circle of radius r about the origin, from angle a0 to a1.
    static std::vector<Point> circleSamples(double r, double a0, double a1) {
        std::vector<Point> s;
        for (int k = 0; k < ConicSampleCount; ++k) {
            // Dividing by the count less one puts the last sample exactly on a1. A closed circle
            // must therefore stop one step short, at 2 pi * 119 / 120, or its last sample would
            // repeat the first.
            const double t = a0 + (a1 - a0) * k / (ConicSampleCount - 1);
            s.push_back({r * std::cos(t), r * std::sin(t)});
        }
        return s;
    }

    static PickClassMask maskOf(std::initializer_list<std::int32_t> classes) {
        PickClassMask m{};
        for (std::int32_t c : classes) m[static_cast<std::size_t>(c)] = 1;
        return m;
    }
    static PickClassMask everything() {
        PickClassMask m{};
        m.fill(1);
        // A crossing can still be returned under this mask, since the preview depends on the tool.
        m[ClassInterseccion] = 0;
        return m;
    }
    // Fills the global hitList. Silent by default: no hint is drawn and hidden elements stay out.
    std::int32_t pick(const PickClassMask& mask, double x, double y, bool silent = true) {
        return pickElementsAt(mask, hitList, silent, x, y);
    }
};
