// The open documents: new, switching, closing with the save question, the state with no document
// shown, the Documento menu and the document combo box (kept in step with `documentList`: the
// document at index i is entry i of CB_doc and item i + 8 of M_documento), and the caption.
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>


#include "document/file_format.h"
#include "document/language_file.h"
#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "dialogs/MACROS.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/status_line.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/commands/document_steps.h"
#include "render/picking.h"
#include "render/redraw.h"
#include "render/view.h"

namespace {

// Must equal the number of entries, separators included, that M_documento holds before its first
// document. If a fixed entry is added there without raising this, rename, tick, title and discard
// all act on the wrong item.
constexpr int FixedDocumentMenuItems = 8;
constexpr std::int32_t MessageSaveChanges = 1001;
constexpr std::int32_t TextDocumentWord = 1012;
constexpr std::int32_t MessageTooManyDocuments = 1099;
constexpr std::int32_t TextCloseWord = 1100;
// The grey of an empty application background, the same in 0x00BBGGRR and RGB.
constexpr std::int32_t WorkspaceGrey = 0xABABAB;

// Menu captions treat "&" as a mnemonic mark; a document name shows it as it is.
QString menuCaptionFor(const QString& name) {
    QString caption = name;
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// Undoes menuCaptionFor: "A&&B" reads back as "A&B". A name that itself holds "&&" was stored as
// "&&&&" and comes back whole, since replacements don't overlap.
QString nameFromMenuCaption(QString caption) { return caption.replace(QLatin1String("&&"), QLatin1String("&")); }

// Compares addresses without reading through `doc`, so it also serves as the test for "still
// open". Null and any pointer not in the list give -1, which callers must check before using the
// result as an index.
int indexOfDocument(const Documento_zema* doc) {
    for (std::size_t i = 0; i < documentList.size(); ++i)
        if (documentList[i].get() == doc) return static_cast<int>(i);
    return -1;
}

// The labels themselves are the canvas's (the prompt panel's neighbours), shared with its tests.
QString coordSystemText(const Documento_zema& d, const QString& previous) {
    return QString::fromStdString(coordSystemLabel(d, previous.toStdString()));
}

QString angleUnitText(const Documento_zema& d, const QString& previous) {
    return QString::fromStdString(angleUnitLabel(d, previous.toStdString()));
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Shared steps

void TForm1::recomputeAndRepaint(int refreshHover) {
    recomputeAndRedraw(redrawPipeline ? redrawPipeline->backCanvas.get() : nullptr, nullptr, refreshHover);
    FormPaint();
}

// Traces are never carried from one document to another: the layer is emptied.
void clearTraceLayer() {
    if (redrawPipeline && redrawPipeline->traceCanvas) clearCanvas(*redrawPipeline->traceCanvas);
    // All documents share the one trace canvas, so the mark is reset in each of them and not just
    // in the current one.
    for (const auto& d : documentList) d->traceLayerUsed = 0;
}

void clearShowHiddenMode(TForm1& f) {
    // Does nothing unless the mode is on, so any step that changes the document can call it. The
    // option and its three controls are cleared together, otherwise a button would stay pressed
    // for a mode that has ended.
    if (programOptions.showHidden != 1) return;
    programOptions.showHidden = 0;
    f.B_todoelem->setChecked(false);
    f.B_visor_todoelem->setChecked(false);
    f.TodosElem1->setChecked(false);
    severalCandidates = 0;
    hoverActiveFlag() = 0;
}

void showDocumentStatus(TForm1& f, const Documento_zema& d) {
    f.statusPanels[0]->setText(coordSystemText(d, f.statusPanels[0]->text()));
    f.statusPanels[1]->setText(angleUnitText(d, f.statusPanels[1]->text()));
}

// Left and top stay put; y grows upwards, so the bottom is the top minus the height. With left
// -400, top 300, scale 1 and a screen of 1920 x 1080, right becomes 1520 and bottom -780.
void fitViewToScreen(Documento_zema& d, QSize screen) {
    d.viewRight = d.viewLeft + screen.width() * viewScale;
    d.viewBottom = d.viewTop - screen.height() * viewScale;
}

// The record is made current and listed before initDocument runs, because steps in there such as
// updateUndoButtons take no document argument. `documentList` owns the record; the pointer
// returned is good until discardDocument erases it.
Documento_zema* appendDocument(TForm1& f, const QString& name) {
    const int n = static_cast<int>(documentList.size());
    if (n >= MaxDocuments) return nullptr;
    documentList.push_back(std::make_unique<Documento_zema>());
    Documento_zema* doc = documentList.back().get();
    currentDocument = doc;
    f.addDocumentMenuItem(name);
    {
        // Adding the first item or setting the index would otherwise emit the box's change signal,
        // and a handler like CB_docChange could switch to a document that initDocument hasn't
        // filled yet.
        const QSignalBlocker block(f.CB_doc);
        f.CB_doc->addItem(name);
        f.CB_doc->setCurrentIndex(n);
    }
    f.initDocument(doc);
    clearShowHiddenMode(f);
    return doc;
}

void renameDocument(TForm1& f, const Documento_zema* doc, const QString& name) {
    const int index = indexOfDocument(doc);
    if (index < 0) return;
    {
        const QSignalBlocker block(f.CB_doc);
        // The box takes the name as it is, while the menu needs its "&" doubled.
        f.CB_doc->setItemText(index, name);
    }
    const QList<QAction*> items = f.M_documento->actions();
    if (FixedDocumentMenuItems + index < items.size()) items[FixedDocumentMenuItems + index]->setText(menuCaptionFor(name));
}

// Leaves currentDocument null if the discarded document was the current one, so the caller has to
// make another current straight away, as closeDocument and openDocumentFile do. An unlisted
// document is left alone.
void discardDocument(TForm1& f, Documento_zema* doc) {
    const int index = indexOfDocument(doc);
    if (index < 0) return;
    freeDocumentMacros(*doc);
    const QList<QAction*> items = f.M_documento->actions();
    if (FixedDocumentMenuItems + index < items.size()) {
        QAction* item = items[FixedDocumentMenuItems + index];
        f.M_documento->removeAction(item);
        // removeAction only detaches the entry; its parent menu would keep the object until the
        // menu itself went.
        delete item;
    }
    {
        const QSignalBlocker block(f.CB_doc);
        f.CB_doc->removeItem(index);
    }
    // Settled before the erase, after which `doc` points at freed memory.
    const bool wasCurrent = doc == currentDocument;
    if (wasCurrent) resetPickState();
    truncateHistory(*doc, -1);
    if (wasCurrent) {
        clearElementList(doc->firstElement, doc->lastElement);
    } else {
        // Not the calculator's document: its pending operands stay.
        deleteElementList(doc->firstElement);
        doc->firstElement = doc->lastElement = nullptr;
    }
    // Frees the record and moves later documents down one place, in step with the menu and the
    // box. Discarding index 1 of three moves the last from index 2 to 1, and its menu item from 10
    // to 9.
    documentList.erase(documentList.begin() + index);
    if (wasCurrent) currentDocument = nullptr;
}

// ------------------------------------------------------------------------------------------------
// The list

Documento_zema* TForm1::newDocument(int setCaption) {
    // Numbers restart only when the list is empty and aren't reused before that: with documents 1
    // to 3 made and number 2 closed, the next is 4. The result is null at the limit of documents.
    const std::size_t n = documentList.size();
    if (n == 0) documentCounter = 0;
    ++documentCounter;  // also when refused: the next accepted number is one higher
    if (n >= static_cast<std::size_t>(MaxDocuments)) return nullptr;
    const QString name = QString::fromStdString(messageText(TextDocumentWord)) + QLatin1Char(' ') +
                         QString::number(documentCounter);
    Documento_zema* doc = appendDocument(*this, name);
    if (doc && setCaption) updateCaption();
    return doc;
}

void TForm1::initDocument(Documento_zema* doc) {
    if (!doc) return;
    int w = 0;
    int h = 0;
    // A minimised window counts as size 0, which puts the origin at the view's top left corner.
    if (!isMinimized()) {
        w = clientArea->width();
        h = clientArea->height();
    }
    // The origin at the centre of the client area.
    doc->viewLeft = -w * viewScale / 2;
    doc->viewTop = h * viewScale / 2;
    fitViewToScreen(*doc, screenSize());
    applyViewRectangle(doc, 1);

    const ProgramOptions& o = programOptions;
    doc->backgroundColour = o.defaultBackgroundColour;
    setWindowColour(doc->backgroundColour);
    doc->selectionColour = o.defaultSelectionColour;
    doc->hiddenColour = o.defaultHiddenColour;
    doc->lengthUnit = o.defaultLengthUnit;
    doc->angleUnit = o.defaultAngleUnit;
    doc->pixelsPerUnit = o.defaultPixelsPerUnit;
    doc->coordinateSystem = o.defaultCoordinateSystem;
    doc->smoothDrawing = o.smoothDrawingDefault;

    doc->modified = 0;
    doc->changedSinceOpen = 0;
    updateUndoButtons();
    doc->pasteCount = 0;
    truncateHistory(*doc, -1);
    clearElementList(doc->firstElement, doc->lastElement);
    resetPickState();
    doc->tracedElements.clear();
    clearTraceLayer();
    doc->animations.clear();
    freeDocumentMacros(*doc);

    recomputeAndRepaint(1);
    selectTool(ToolSel, Sel);
    // An empty path marks a document without a file: GuardarClick turns to Save As, and the
    // caption uses the name from the menu.
    doc->filePath.clear();
    showDocumentStatus(*this, *doc);
}

// With `onlyIfModified` set, an unmodified document becomes current but nothing on screen follows:
// drawing, caption, tick and box stay as they were. That suits a run of closings, where such a
// document goes next without a question.
void TForm1::switchToDocument(Documento_zema* doc, int onlyIfModified) {
    if (!doc) return;
    currentDocument = doc;
    if (onlyIfModified && doc->modified == 0) return;
    clearTraceLayer();
    showDocumentStatus(*this, *doc);
    fitViewToScreen(*doc, screenSize());
    applyViewRectangle(doc, 1);
    clearShowHiddenMode(*this);
    // Override cursors stack, so every path from here must reach the restore at the end; an early
    // return in between would leave the wait cursor on.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    resetPickState();
    selectTool(ToolSel, Sel);
    updateUndoButtons();
    recomputeAndRepaint(1);
    updateCaption();
    const int index = indexOfDocument(doc);
    // The menu group is exclusive, so ticking this entry unticks the previous one. setChecked
    // doesn't emit triggered, so documentMenuItemClick isn't run again from here.
    const QList<QAction*> items = M_documento->actions();
    if (index >= 0 && FixedDocumentMenuItems + index < items.size())
        items[FixedDocumentMenuItems + index]->setChecked(true);
    {
        const QSignalBlocker block(CB_doc);
        CB_doc->setCurrentIndex(index);
    }
    QApplication::restoreOverrideCursor();
}

// Returns 1 when the document was closed and 0 when it stays open. The list isn't left empty:
// closing the last document puts a blank one in its place.
int TForm1::closeDocument(Documento_zema* doc, int onlyIfModified, int closingProgram) {
    if (!doc || indexOfDocument(doc) < 0) return 0;
    if (doc->modified) {
        // The question is about the document on screen, and the save works on the current one.
        if (doc != currentDocument) switchToDocument(doc, 0);
        const QString caption = QString::fromStdString(messageText(TextCloseWord)) + QStringLiteral(" - ") +
                                documentTitle(doc);
        const YesNoCancel answer = dialogPort().askYesNoCancel(
            this, caption, QString::fromStdString(messageText(MessageSaveChanges)), MessageIcon::Warning);
        // No falls through to the discard, and the changes are lost with the record.
        if (answer == YesNoCancel::Cancel) return 0;
        if (answer == YesNoCancel::Yes) {
            // GuardarClick returns nothing; it clears `modified` only after a successful write, so
            // that flag tells the outcome.
            GuardarClick();
            // Save As cancelled or the write failed: closing now would lose the work.
            if (doc->modified) return 0;
        }
    }

    // Nothing held for the macro manager may point into the closed document.
    forgetMacroStateOf(*this, doc);
    discardDocument(*this, doc);

    if (!documentList.empty()) {
        // The last document in the list comes next, not the neighbour of the closed one.
        switchToDocument(documentList.back().get(), onlyIfModified);
    } else {
        // Kept because newDocument finds the list empty and restarts the counter, which would hide
        // whether it was -1.
        const std::int32_t counter = documentCounter;
        Documento_zema* blank = newDocument(0);
        if (!closingProgram) {
            if (blank) {
                // newDocument has already painted the default background, so the grey needs a
                // repaint of its own.
                blank->backgroundColour = WorkspaceGrey;
                recomputeAndRepaint(0);
            }
        } else if (counter != -1) {
            updateCaption();
        }
    }
    return 1;
}

int TForm1::closeCurrentDocument(int onlyIfModified) {
    if (!currentDocument) return 0;
    if (documentList.size() == 1) {
        if (!closeDocument(currentDocument, onlyIfModified, 0)) return 0;
        // -1 means that only the blank placeholder is left. It's set after closeDocument, whose
        // newDocument sets the counter to 1, and before showDocumentUI, whose caption depends on
        // it.
        documentCounter = -1;
        showDocumentUI(0);
        return 1;
    }
    return closeDocument(currentDocument, onlyIfModified, 0);
}

// Showing brings back each bar according to its own option; hiding takes them all away. Menus and
// actions not named in the two lists below stay usable while the window is empty.
void TForm1::showDocumentUI(int shown) {
    const bool on = shown != 0;
    const ProgramOptions& o = programOptions;
    if (on) {
        Panel1->setVisible(o.buttonBarVisible != 0);
        Panel2->setVisible(o.editBarVisible != 0);
        Panel3->setVisible(o.viewerMode != 0);
        StatusBar1->setVisible(o.statusBarVisible != 0);
        Bevel_topmain->setFrameShadow(QFrame::Sunken);
    } else {
        Panel1->hide();
        Panel2->hide();
        Panel3->hide();
        StatusBar1->hide();
        Bevel_topmain->setFrameShadow(QFrame::Raised);
        selectTool(ToolSel, Sel);
    }
    updateCaption();
    {
        // The blank placeholder behind the empty window is nobody's document: the box names none.
        const QSignalBlocker block(CB_doc);
        CB_doc->setCurrentIndex(on ? indexOfDocument(currentDocument) : -1);
    }
    CB_doc->setEnabled(on);
    Panel_bh->setVisible(on);
    Panel_bv->setVisible(on);
    for (QMenu* menu : {Ver1, Edicin1, Construccin1, Numerico1, M_comp, M_MacCon, M_documento, M_opciones}) {
        // A menu leaves the menu bar through its menuAction; hiding the QMenu would only close its
        // popup.
        menu->menuAction()->setVisible(on);
        menu->menuAction()->setEnabled(on);
    }
    for (QAction* item : {Pagact_hlp, Guardar, GuardarComo, M_export_dib, M_cerrardoc, M_cerrartodo, Imprimir1,
                          M_print_btm, N2, N11, N14, N19, N24, M_op_Gen, M_op_asp, M_op_Let, M_idioma, M_op_orig,
                          M_op_save, M_op_impresion}) {
        item->setVisible(on);
        item->setEnabled(on);
    }
    layoutPanels();
    if (on && o.viewerMode) placeViewerPanel();
    FormPaint();
}

void TForm1::addDocumentMenuItem(const QString& name) {
    if (!documentMenuGroup) {
        documentMenuGroup = new QActionGroup(this);
        documentMenuGroup->setExclusive(true);
    }
    auto* item = new QAction(menuCaptionFor(name), M_documento);
    item->setCheckable(true);
    documentMenuGroup->addAction(item);
    M_documento->addAction(item);
    item->setChecked(true);
    // Captures the action and not its index, because closing an earlier document shifts the
    // positions.
    connect(item, &QAction::triggered, this, [this, item] { documentMenuItemClick(item); });
}

// The name of an unsaved document is kept only in its menu entry and the box, so it is read back
// from the menu. Empty for a document that isn't listed.
QString TForm1::documentTitle(const Documento_zema* doc) const {
    const int index = indexOfDocument(doc);
    const QList<QAction*> items = M_documento->actions();
    if (index < 0 || FixedDocumentMenuItems + index >= items.size()) return {};
    return nameFromMenuCaption(items[FixedDocumentMenuItems + index]->text());
}

// Cuts only the last extension: "plan.v2.zem" gives "plan.v2". A path with no file behind it gives
// an empty title, on which GuardarComoClick falls back to documentTitle.
QString fileTitleOf(const QString& path) {
    if (path.isEmpty()) return {};
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    return info.completeBaseName();
}

void TForm1::updateCaption() {
    QString caption = programTitleText.empty() ? QStringLiteral("ZEMA") : QString::fromStdString(programTitleText);
    if (documentCounter != -1 && currentDocument) {
        caption += QStringLiteral(" - ");
        caption += currentDocument->filePath.empty() ? documentTitle(currentDocument)
                                                     : fileTitleOf(QString::fromStdString(currentDocument->filePath));
    }
    setWindowTitle(caption);  // the task bar shows the window's title
}

// Takes every action after the fixed ones for a document, so nothing else may be appended to
// M_documento. The first addItem selects entry 0 by itself, hence the index set at the end.
void TForm1::refillDocumentCombo() {
    const QSignalBlocker block(CB_doc);
    CB_doc->clear();
    const QList<QAction*> items = M_documento->actions();
    for (int i = FixedDocumentMenuItems; i < items.size(); ++i) CB_doc->addItem(nameFromMenuCaption(items[i]->text()));
    CB_doc->setCurrentIndex(indexOfDocument(currentDocument));
}

// ------------------------------------------------------------------------------------------------
// Handlers

void TForm1::B_NuevoClick() {
    if (documentCounter == -1) {
        // The blank placeholder becomes the user's document.
        documentCounter = 1;
        if (Documento_zema* d = currentDocument) {
            d->backgroundColour = programOptions.defaultBackgroundColour;
            d->selectionColour = programOptions.defaultSelectionColour;
            d->hiddenColour = programOptions.defaultHiddenColour;
            d->smoothDrawing = programOptions.smoothDrawingDefault;
        }
        showDocumentUI(1);
        selectTool(ToolSel, Sel);
        recomputeAndRepaint(0);
        return;
    }
    if (!newDocument(1)) showProgramMessage(this, MessageTooManyDocuments, MessageIcon::Error);
}

void TForm1::M_cerrardocClick() { closeCurrentDocument(0); }

void TForm1::M_cerrartodoClick() {
    // Documents closed without a question are never shown on the way (onlyIfModified).
    const std::size_t n = documentList.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!closeCurrentDocument(1)) break;
}

void TForm1::M_doc_antClick() {
    const int n = static_cast<int>(documentList.size());
    const int i = indexOfDocument(currentDocument);
    if (n == 0 || i < 0) return;
    // Adding n keeps the remainder from going negative: from index 0 of 3 it gives 2, the last
    // document.
    switchToDocument(documentList[(i + n - 1) % n].get(), 0);
}

void TForm1::M_doc_sigClick() {
    const int n = static_cast<int>(documentList.size());
    const int i = indexOfDocument(currentDocument);
    if (n == 0 || i < 0) return;
    switchToDocument(documentList[(i + 1) % n].get(), 0);
}

void TForm1::documentMenuItemClick(QAction* item) {
    // The position is looked up at the click. A fixed item or an unknown action gives a negative
    // index and is ignored.
    const int index = static_cast<int>(M_documento->actions().indexOf(item)) - FixedDocumentMenuItems;
    if (index >= 0 && index < static_cast<int>(documentList.size())) switchToDocument(documentList[index].get(), 0);
}

void TForm1::CB_docChange(int index) {
    CB_doc->clearFocus();
    // The box reports -1 when it names no document.
    if (index >= 0 && index < static_cast<int>(documentList.size())) switchToDocument(documentList[index].get(), 0);
}

void TForm1::CB_docDropDown() {
    if (CB_doc->count() == 1) CB_doc->clearFocus();
}

// Keys typed while the box has the focus are handed to the window's own key handler.
void TForm1::CB_docKeyPress(int key) {
    CB_doc->clearFocus();
    FormKeyPress(key);
}

void TForm1::M_documentoClick() {
    // Qt menus have no column breaks; a long list scrolls instead. Only the tick is refreshed.
    const int index = indexOfDocument(currentDocument);
    const QList<QAction*> items = M_documento->actions();
    if (index >= 0 && FixedDocumentMenuItems + index < items.size())
        items[FixedDocumentMenuItems + index]->setChecked(true);
}

bool TForm1::FormCloseQuery() {
    // Only the placeholder is open, and it has nothing to save.
    if (documentCounter == -1) return true;
    // As in M_cerrartodoClick, the count is fixed because a blank document follows the last one.
    // Each close makes another document current, so the loop moves on. A Cancel stops it, but
    // documents already closed stay closed.
    const std::size_t n = documentList.size();
    for (std::size_t i = 0; i < n; ++i)
        if (!closeDocument(currentDocument, 1, 1)) return false;
    return true;
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
