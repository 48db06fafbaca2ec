// The Edit menu of the main window: undo and redo, cut, copy and paste of elements, the values of
// the selection as text on the platform clipboard, select all, delete all, and the trace commands.
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>

#include "document/element_clipboard.h"
#include "document/undo_redo.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas_binding.h"
#include "mainwin/commands/document_steps.h"
#include "mainwin/startup.h"
#include "render/picking.h"
#include "render/redraw.h"

namespace {

Canvas* backCanvasOrNull() { return redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr; }

bool historyMoved(const Documento_zema& d, std::int32_t count, std::int32_t current) {
    return !d.history || d.history->count != count || d.history->current != current;
}

}  // namespace

void TForm1::Edicin1Click() {
    Documento_zema* d = currentDocument;
    const bool anyElement = d && d->firstElement;
    for (QAction* item : {M_ElimTodo, M_selec_todo, M_elimelem, M_vernover, M_editelem, M_redefpun, M_N_tabla,
                          M_vernoverbot, M_movbot, M_traza})
        if (item) item->setEnabled(anyElement);
    updateUndoButtons();
    const bool anySelected = d && countSelected(d->firstElement) > 0;
    for (QAction* item : {M_cortar, M_copiar, M_ElimSel})
        if (item) item->setEnabled(anySelected);
    if (M_pegar) M_pegar->setEnabled(!elementClipboard.empty());
    if (M_traza_desactivar) M_traza_desactivar->setEnabled(d && !d->tracedElements.empty());
    if (M_pegar_port) {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        M_pegar_port->setEnabled(data && data->hasImage());
    }
}

void TForm1::Edicin1Closed() {
    for (QAction* item : {M_ElimTodo, M_selec_todo, M_elimelem, M_vernover, M_editelem, M_redefpun, M_N_tabla,
                          M_vernoverbot, M_movbot, M_traza, M_cortar, M_copiar, M_ElimSel, M_pegar,
                          M_traza_desactivar, M_pegar_port})
        if (item) item->setEnabled(true);
}

void TForm1::M_undoClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    const std::int32_t count = d->history ? d->history->count : 0;
    const std::int32_t current = d->history ? d->history->current : 0;
    // Leaving a construction that created points for itself already takes those points back; the
    // user asked for one step, not two.
    selectTool(ToolSel, Sel);
    if (!historyMoved(*d, count, current) && canUndo(*d)) undoOneStep();
    updateUndoButtons();
}

void TForm1::M_redoClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    selectTool(ToolSel, Sel);
    if (canRedo(*d)) redoOneStep();
    updateUndoButtons();
}

void TForm1::M_ElimTodoClick() {
    Documento_zema* d = currentDocument;
    if (!d || !d->firstElement) return;
    // The tool first: leaving a construction may itself step the history back.
    selectTool(ToolSel, Sel);
    recordUndoStep();
    d->tracedElements.clear();
    clearTraceLayer();
    d->animations.clear();
    // The checkpoint may have put a fresh copy in place: the live head is read only now.
    clearElementList(d->firstElement, d->lastElement);
    recomputeAndRepaint(1);
}

void TForm1::M_selec_todoClick() {
    if (!currentDocument) return;
    selectTool(ToolSel, Sel);
    setAllSelected(1);
    redrawConstruction(backCanvasOrNull(), nullptr);
    FormPaint();
}

void TForm1::M_cortarClick() {
    M_copiarClick();
    M_ElimSelClick();
}

void TForm1::copySelectedValuesToClipboard(elem* head) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(selectedValuesText(head)));
}

void TForm1::M_copiarClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    copySelectedValuesToClipboard(d->firstElement);
    copySelectionToClipboard(elementClipboard, *d);
}

void TForm1::M_pegarClick() {
    Documento_zema* d = currentDocument;
    if (!d || elementClipboard.empty()) return;
    selectTool(ToolSel, Sel);
    recordUndoStep();
    pasteClipboard(elementClipboard, *d);
    recomputeAndRepaint(1);
}

void TForm1::M_traza_desactivarClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    recordUndoStep();
    d->tracedElements.clear();
    redrawConstruction(backCanvasOrNull(), nullptr);
    severalCandidates = 0;
    updateHoverPick();
    FormPaint();
    if (blinkTimer) blinkTimer->stop();
}

void TForm1::M_dibtodoClick() {
    if (!currentDocument) return;
    // While panning the redraw empties the trace layer instead of merging it.
    if (redrawPipeline) {
        const std::int32_t panning = redrawPipeline->panning;
        redrawPipeline->panning = 1;
        redrawConstruction(backCanvasOrNull(), nullptr);
        redrawPipeline->panning = panning;
    }
    severalCandidates = 0;
    updateHoverPick();
    FormPaint();
}
