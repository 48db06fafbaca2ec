// Recomputation of conics, loci, function graphs and iterations (kinds 55, 21, 65, 71): the checks
// each opens with, then the heavy operation it starts (fitting and sampling, the iteration's private
// copy of the document). Loci and graphs are handed to the curve engine, which stands above.
#include <cmath>
#include <vector>

#include "engine/model/clone.h"
#include "engine/geometry/conics.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/recompute/recompute.h"
#include "engine/recompute/recompute_kinds.h"

namespace {

// ---- Iterations ---------------------------------------------------------------------------------

// The deepest level drawable for m sources and b image sets: about 50000 source copies in all.
std::int32_t maxDepthFor(std::int32_t m, std::int32_t b) {
    if (m < 1) m = 1;
    if (b <= 1) return 50000 / m;
    return static_cast<std::int32_t>(std::log(static_cast<double>(50000 / m)) / std::log(static_cast<double>(b)));
}

void dropPrivateCopy(IterationElement* it) {
    it->levelTable.clear();
    deleteElementList(it->copyFirst);
    it->copyFirst = it->copyLast = nullptr;
}

// Rebuilding an iteration clones the whole document; a clone holds this iteration's copy, which
// must never be rebuilt from inside (it would clone the document again, and again).
std::int32_t iterationDepth = 0;

void recomputeIteration(IterationElement* it) {
    it->defined = 1;
    const auto memberCount = static_cast<std::size_t>(it->memberCount < 0 ? 0 : it->memberCount);
    const auto sourceCount = static_cast<std::size_t>(it->sourceCount < 0 ? 0 : it->sourceCount);
    const auto imageSets = static_cast<std::size_t>(it->imageSetCount < 0 ? 0 : it->imageSetCount);
    // Counts that disagree with the arrays (a damaged record) give nothing sound to copy.
    if (memberCount > it->members.size() || sourceCount > memberCount || imageSets >= IterationLevelSlots ||
        it->imageIndex.size() < sourceCount * IterationImageRows) {
        it->defined = 0;
        return;
    }
    for (std::size_t j = 0; j < memberCount; ++j)
        if (!requireReference(it, it->members[j], RoleAny)) return;
    if (it->depthFromNumber && memberCount > 0) {
        const double v = it->members[memberCount - 1]->x;
        const std::int32_t limit = maxDepthFor(it->sourceCount, it->imageSetCount);
        // Clamped before any conversion: an animated number must not make the levels explode. Not a
        // number is tested first, quietly: an ordered comparison with it would raise a fault.
        it->depth = std::isnan(v) || v <= 0.0 ? 0 : v >= limit ? limit : static_cast<std::int32_t>(v);
    }
    if (iterationDepth > 0 || !currentDocument) return;
    ++iterationDepth;
    struct Leave {
        ~Leave() { --iterationDepth; }
    } leave;

    dropPrivateCopy(it);
    elem* tail = nullptr;
    it->copyFirst = cloneElementList(currentDocument->firstElement, &tail);
    it->copyLast = tail;
    elem* copy = it->copyFirst;

    std::vector<elem*> c(memberCount, nullptr);
    {
        const SerialIndex index(copy);
        for (std::size_t j = 0; j < memberCount; ++j) c[j] = index.find(it->members[j]->serial);
    }
    for (elem* m : c)
        if (!m) {
            dropPrivateCopy(it);
            it->defined = 0;
            return;
        }
    it->levelTable.assign(sourceCount * IterationLevelSlots, nullptr);
    for (std::size_t i = 0; i < sourceCount; ++i) {
        it->levelTable[i * IterationLevelSlots] = c[i];
        for (std::size_t k = 0; k < imageSets; ++k) {
            const std::int32_t m = it->imageIndex[i * IterationImageRows + k];
            if (m < 0 || static_cast<std::size_t>(m) >= memberCount) {
                dropPrivateCopy(it);
                it->defined = 0;
                return;
            }
            it->levelTable[i * IterationLevelSlots + k + 1] = c[static_cast<std::size_t>(m)];
        }
    }

    // Marks of the copy: the dependents of the sources and everything they need, without the
    // sources themselves, iterations and labels. Only the images' geometric copies are shown.
    clearAncestorMarks(copy);
    clearDependencyMarks(copy);
    for (std::size_t i = 0; i < sourceCount; ++i) markDependentsInList(c[i], copy);
    for (elem* e = copy; e; e = e->nextElement) {
        if (e->visible != VisibilityInternal) e->visible = VisibilityHidden;
        if (e->mark) {
            setAncestorMarkWithParts(e, 1);
            markAncestors(e);
        }
    }
    for (std::size_t j = sourceCount; j < memberCount; ++j)
        c[j]->visible = hasFontRecord(c[j]) ? VisibilityHidden : VisibilityShown;
    for (std::size_t i = 0; i < sourceCount; ++i) setAncestorMarkWithParts(c[i], 0);
    clearDependencyMarks(copy);
    for (elem* e = copy; e; e = e->nextElement)
        if (e->serial == 1 && e->kind != KindIteracion && e->kind != KindNombre) setMarkWithParts(e, 1);
}

}  // namespace

void recomputeCurveElement(elem* e) {
    switch (static_cast<ElementKind>(e->kind)) {
    case KindConica5Puntos: updateConic(static_cast<ConicElement*>(e)); return;
    case KindLugarGeometrico:
        if (curveEngineHooks.recomputeLocus) curveEngineHooks.recomputeLocus(static_cast<CurveElement*>(e));
        return;
    case KindRepresentacionFuncion:
        if (curveEngineHooks.recomputeGraph) curveEngineHooks.recomputeGraph(static_cast<CurveElement*>(e));
        return;
    case KindIteracion: recomputeIteration(static_cast<IterationElement*>(e)); return;
    case KindPuntoLibre: case KindPuntoEnElemento: case KindPuntoInterseccion: case KindPuntoSimetriaCentral:
    case KindPuntoMedio: case KindRectaPorPunto: case KindRectaPor2Puntos: case KindSemirectaPor1Punto:
    case KindSemirectaPor2Puntos: case KindRectaParalela: case KindRectaPerpendicular: case KindBisectriz:
    case KindMediatriz: case KindSegmento: case KindPoligono: case KindLadoPoligono:
    case KindCircunferenciaCentro: case KindCircunferenciaCentroPunto: case KindCircunferenciaRadioCentro:
    case KindArco3Puntos: case KindAngulo: case KindPuntoSimetriaAxial: case KindPuntoTraslacion:
    case KindPuntoGiro: case KindPuntoHomotetico: case KindPuntoInverso: case KindPuntoDesplazado:
    case KindDistanciaPuntoPunto: case KindDistanciaPuntoRecta: case KindLongitudSegmento:
    case KindLongitudCircunferencia: case KindLongitudArco: case KindPerimetroPoligono:
    case KindAreaCircunferencia: case KindAreaPoligono: case KindAnguloValor: case KindCalculo: case KindTabla:
    case KindEjesCoordenadas: case KindEjeX: case KindEjeY: case KindCoordenadasPunto: case KindCoordenadaX:
    case KindCoordenadaY: case KindEcuacionRecta: case KindEcuacionCircunferencia: case KindTexto:
    case KindNombre: case KindPuntoCoordenadas: case KindComprobadorParalelismo:
    case KindComprobadorPerpendicularidad: case KindComprobadorPertenencia: case KindComprobadorEquidistancia:
    case KindComprobadorAlineacion: case KindPendiente: case KindInterseccion: case KindEcuacionConica:
    case KindVerticePoligonoRegular: case KindPuntoRepresentado: case KindCuadricula:
    case KindPuntoEnCuadricula: case KindParametro: case KindFuncion: case KindBotonOcultarVer: case KindBitmap:
    case KindProporcion: case KindVector: case KindBotonMovimiento: case KindPuntoVectorSuma: return;
    }
}
