// The construction list. The highlight follows the list's current row (a signal), never its
// painting, and the highlighted element is held like every other pointer kept outside the lists:
// carried over by undo checkpoints and dropped when the element goes.
#include "dialogs/vlista.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/window_helpers.h"
#include "document/undo_redo.h"
#include "engine/constructions/construction_replay.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "engine/options/program_options.h"
#include "engine/options/tool_codes.h"
#include "engine/texts/display_texts.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "mainwin/frame/canvas_area.h"
#include "mainwin/commands/dialog_launchers.h"
#include "mainwin/engine_hooks_impl.h"
#include "platform/bitmap.h"
#include "platform/canvas_font.h"
#include "render/picking.h"

// Shows the current document's elements as numbered lines and ties the chosen line to the drawing.
// Filling the list walks the document's element chain and stores number, hidden flag and parents
// text on each line; the delegate paints from that data, and elementAtListIndex walks the chain
// again to turn a line back into its element. Choosing a row marks that element as selected and
// redraws the canvas. Refilling blocks the list's signals and leaves no current row, so whoever
// refills must then settle the highlight. Font and colours come from the shared program options.
TV_lista* constructionListWindow = nullptr;

namespace {

// Data roles that fillConstructionList sets on each line; the delegate reads all three, and
// elementAtListIndex and listText read the number.
constexpr int NumberRole = Qt::UserRole;
constexpr int HiddenRole = Qt::UserRole + 1;
constexpr int ParentsRole = Qt::UserRole + 2;
constexpr int LeastHeight = 300;
constexpr std::int32_t ListFontMaxPointSize = 72;
// Compared with the masked list colour in paint, to pick number and parents colours that differ
// from the background.
constexpr std::int32_t RedBackground = 0x0000FF;
constexpr std::int32_t LimeBackground = 0x00FF00;
constexpr std::int32_t WhiteBackground = 0xFFFFFF;

QColor asQColor(std::int32_t c) { return toQColor(static_cast<Colour>(c) & 0xFFFFFFu); }

QFont listQFont() {
    const tFont& f = programOptions.listFont;
    QFont font(resolveFontFamily(f.fontName));
    // Qt refuses point sizes of zero or less, so such a stored size leaves the font's default size
    // in place.
    if (f.fontSize > 0) font.setPointSize(f.fontSize);
    font.setBold(f.bold != 0);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    font.setStrikeOut(f.strikeOut != 0);
    return font;
}

// Numbered: every element that is not a label, is defined and is not internal, hidden ones too.
bool isNumbered(const elem* e) { return e->kind != KindNombre && e->defined && e->visible != VisibilityInternal; }

// The kind is checked before the cast: an element's label pointer is typed as a plain element, and
// labelText exists only on a nombre.
std::string labelTextOf(const elem* e) {
    if (!e || !e->label || e->label->kind != KindNombre) return {};
    return static_cast<const nombre*>(e->label)->labelText;
}

// A missing element or label becomes "_", so a name list still shows one entry per position. With
// `stripped`, stripTrailingEquals is applied to the label text.
std::string nameOf(const elem* e, bool stripped) {
    if (!e || !e->label || e->label->kind != KindNombre) return "_";
    return stripped ? stripTrailingEquals(labelTextOf(e)) : labelTextOf(e);
}

// Stops at the smaller of `count` and the container's size, so a stored count larger than its
// array cannot read past the end. Elements named A, unlabelled and C give "A,_,C".
template <typename List>
std::string joinedNames(const List& elements, std::size_t count, bool stripped) {
    std::string out;
    for (std::size_t i = 0; i < count && i < std::size(elements); ++i) {
        if (i > 0) out += ",";
        out += nameOf(elements[i], stripped);
    }
    return out;
}

// A negative count becomes 0; a direct cast would wrap it to a huge unsigned number.
std::size_t countOf(std::int32_t n) { return static_cast<std::size_t>(std::max(n, 0)); }

QString stripMnemonic(QString text) { return text.remove(QLatin1Char('&')); }

}  // namespace

// A function graph is described by the function or calculation it draws, taken from parent1, and
// its own label is not used. Other elements add their label, if they have one, after the kind's
// description.
std::string elementListText(const elem* e) {
    if (!e) return {};
    std::string text = KindDescriptionTexts[e->kind];
    if (e->kind == KindRepresentacionFuncion) {
        const elem* f = e->parent1;
        if (f && (f->kind == KindFuncion || f->kind == KindCalculo))
            text += " " + functionDisplayText(static_cast<const funcion*>(f));
    } else if (e->label) {
        text += " " + stripTrailingEquals(labelTextOf(e));
    }
    return text;
}

// Record types that keep their parents in an array of their own are handled in the switch and
// return there. The rest break out of it and share the parent1 to parent3 code at the end.
std::string parentsText(const elem* e) {
    if (!e) return {};
    switch (recordTypeOfKind(e->kind)) {
    case RecordType::Polygon: {
        const auto* p = static_cast<const PolygonElement*>(e);
        std::vector<const elem*> vertices;
        // A polygon's vertices are the first parents of its sides, so they come out in side order.
        for (std::size_t i = 0; i < countOf(p->sideCount) && i < p->sides.size(); ++i)
            vertices.push_back(p->sides[i].parent1);
        return joinedNames(vertices, vertices.size(), false);
    }
    case RecordType::Funcion: {
        const auto* f = static_cast<const funcion*>(e);
        return joinedNames(f->refs, countOf(f->refCount), true);
    }
    case RecordType::Table: {
        const auto* t = static_cast<const TableElement*>(e);
        return joinedNames(t->columns, countOf(t->columnCount), true);
    }
    case RecordType::Text: {
        const auto* t = static_cast<const TextElement*>(e);
        // For a text element `mode` serves as the number of lines, limited here to the lines
        // really stored.
        const std::size_t lines = std::min(countOf(t->mode), t->lines.size());
        if (lines == 0) return "_";
        return t->lines[0] + (lines > 1 ? "..." : "");
    }
    case RecordType::Conic: {
        const auto* c = static_cast<const ConicElement*>(e);
        return joinedNames(c->conicPoints, ConicPointCount, false);
    }
    // Only the hide/show button lists its targets; other buttons fall to the common parents below.
    case RecordType::Boton:
        if (e->kind == KindBotonOcultarVer) {
            const auto* b = static_cast<const boton*>(e);
            return joinedNames(b->targets, countOf(b->targetCount), true);
        }
        break;
    // The remaining types are spelled out without a default, which lets a compiler's switch
    // warning point at a newly added record type that has no decision here.
    case RecordType::Elem:
    case RecordType::Curve:
    case RecordType::Axes:
    case RecordType::Coordinates:
    case RecordType::Ecuacion:
    case RecordType::Nombre:
    case RecordType::Comprop:
    case RecordType::Parameter:
    case RecordType::Bitmap:
    case RecordType::Iteration: break;
    }
    std::string out;
    // Empty parent slots are skipped here, unlike in joinedNames, so parents A, null and C give
    // "A,C" with no "_" between them.
    for (const elem* p : {e->parent1, e->parent2, e->parent3}) {
        if (!p) continue;
        if (!out.empty()) out += ",";
        out += nameOf(p, false);
    }
    return out;
}

// Narrower than isNumbered: a hidden element keeps its number even when it gets no line. If the
// second of three elements is hidden, the lines read 1 and 3.
bool isListableElement(const elem* e, bool showHidden) {
    return e && isNumbered(e) && (e->visible != VisibilityHidden || showHidden);
}

// --- The lines -------------------------------------------------------------------------------------

void ConstructionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    // The mask drops the top byte, so the comparisons with the background constants below see the
    // colour part alone.
    const std::int32_t background = programOptions.listColour & 0xFFFFFF;
    painter->save();
    painter->fillRect(option.rect, asQColor(background));
    painter->setFont(option.font);
    const QFontMetrics metrics(option.font);
    const QString number = QString::number(index.data(NumberRole).toInt()) + QStringLiteral(". ");
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString parents = index.data(ParentsRole).toString();
    const bool selected = option.state & QStyle::State_Selected;
    const int x = option.rect.left() + 1;
    // drawText takes the baseline as its y, so the ascent is added to the top of the line.
    const int baseline = option.rect.top() + metrics.ascent();
    // The number is red, except on the red background, where it turns green to stay readable.
    painter->setPen(background == RedBackground ? QColor(0, 255, 0) : QColor(255, 0, 0));
    painter->drawText(x, baseline, number);
    QColor textColour, parentsColour;
    // Being hidden takes precedence over being selected: both parts use the document's hidden
    // colour, or grey when no document is open.
    if (index.data(HiddenRole).toBool()) {
        textColour = parentsColour = asQColor(currentDocument ? currentDocument->hiddenColour : 0x808080);
    } else {
        textColour = selected ? QColor(255, 255, 255) : asQColor(programOptions.listFont.fontColour);
        parentsColour = background == LimeBackground    ? QColor(0, 0, 0)
                        : background == WhiteBackground ? QColor(0, 0, 255)
                                                        : QColor(0, 255, 0);
    }
    painter->setPen(textColour);
    painter->drawText(x + metrics.horizontalAdvance(number), baseline, text);
    painter->setPen(parentsColour);
    // The offset measures number, text and two spaces as one string. sizeHint builds its string
    // the same way, so a change to this spacing must be made in both places.
    painter->drawText(x + metrics.horizontalAdvance(number + text + QStringLiteral("  ")), baseline, parents);
    painter->restore();
}

QSize ConstructionListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QFontMetrics metrics(option.font);
    const QString whole = QString::number(index.data(NumberRole).toInt()) + QStringLiteral(". ") +
                          index.data(Qt::DisplayRole).toString() + QStringLiteral("  ") +
                          index.data(ParentsRole).toString();
    // The two extra pixels leave room for the one-pixel left offset used in paint and one more on
    // the right.
    return {metrics.horizontalAdvance(whole) + 2, listLineHeight(option.font)};
}

// --- The window ------------------------------------------------------------------------------------

TV_lista::TV_lista(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("TV_lista"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // A view does not take ownership of its delegate; having the list as its parent gets the
    // delegate destroyed with it.
    ListBox1->setItemDelegate(new ConstructionListDelegate(ListBox1));
    // With this policy a right click emits customContextMenuRequested instead of opening a default
    // menu. The position arrives in viewport coordinates, hence the mapping in the handler below.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupMenu1 = new QMenu(this);
    M_copiar = PopupMenu1->addAction(QStringLiteral("Copiar"));
    M_copiar->setObjectName(QStringLiteral("M_copiar"));
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(caption);
        return b;
    };
    B_pri = button("B_pri", QStringLiteral("|<"));
    B_ant = button("B_ant", QStringLiteral("<"));
    B_sig = button("B_sig", QStringLiteral(">"));
    B_ult = button("B_ult", QStringLiteral(">|"));
    B_vertodo = button("B_vertodo", QStringLiteral("?"));
    B_vertodo->setCheckable(true);
    B_font = button("B_font", QStringLiteral("F"));
    B_colfon = button("B_colfon", QStringLiteral("C"));
    B_OK = new QPushButton(QStringLiteral("OK"), this);
    B_OK->setObjectName(QStringLiteral("B_OK"));
    auto* panel = new QHBoxLayout;
    for (QToolButton* b : {B_pri, B_ant, B_sig, B_ult, B_vertodo, B_font, B_colfon}) panel->addWidget(b);
    panel->addStretch(1);
    panel->addWidget(B_OK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addLayout(panel);
    resize(360, 400);

    // This one connection serves mouse, keyboard and the arrow buttons, since all of them end in a
    // change of the current row.
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this] { highlightListedElement(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(ListBox1->viewport()->mapToGlobal(at)); });
    connect(M_copiar, &QAction::triggered, this, &TV_lista::M_copiarClick);
    connect(B_pri, &QToolButton::clicked, this, &TV_lista::B_priClick);
    connect(B_ant, &QToolButton::clicked, this, &TV_lista::B_antClick);
    connect(B_sig, &QToolButton::clicked, this, &TV_lista::B_sigClick);
    connect(B_ult, &QToolButton::clicked, this, &TV_lista::B_ultClick);
    connect(B_vertodo, &QToolButton::clicked, this, &TV_lista::B_vertodoClick);
    connect(B_font, &QToolButton::clicked, this, &TV_lista::B_fontClick);
    connect(B_colfon, &QToolButton::clicked, this, &TV_lista::B_colfonClick);
    connect(B_OK, &QPushButton::clicked, this, [this] { done(ModalResultOk); });

    // The window outlives single uses and holds an element pointer throughout, so it registers for
    // both remapping and destruction notices for its whole life.
    addElementPointerHolder(this);
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks())
        destroyedListener_ = hooks->addListener([this](elem* e) {
            // The pointer is just dropped; the element is going away, so its selected flag is not
            // touched.
            if (e == highlightedElement) highlightedElement = nullptr;
        });
}

TV_lista::~TV_lista() {
    removeElementPointerHolder(this);
    // The listener captured `this`, so it must be gone before the window is.
    if (MainWindowEngineHooks* hooks = mainWindowEngineHooks()) hooks->removeListener(destroyedListener_);
    // Clears the shared pointer if it names this window, so that runConstructionList finds null
    // and not a destroyed object.
    if (constructionListWindow == this) constructionListWindow = nullptr;
}

// claimDialogKeys gets the event first; QDialog handles it only when that call returns false.
bool TV_lista::event(QEvent* event) { return claimDialogKeys(event) || QDialog::event(event); }

void TV_lista::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TV_lista::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    // Only the user's moves count: the window's own placement is not a spontaneous event.
    if (event->spontaneous()) userPlaced = 1;
}

void TV_lista::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (event->spontaneous()) userPlaced = 1;
}

void TV_lista::remapElementPointers(const ElementPointerRemap& remap) { remap.remap(highlightedElement); }

// The delegate fills the lines themselves with the list colour; the Base colour covers the area
// below the last line.
void TV_lista::applyListLook() {
    ListBox1->setFont(listQFont());
    QPalette p = ListBox1->palette();
    p.setColor(QPalette::Base, asQColor(programOptions.listColour));
    ListBox1->setPalette(p);
}

// Prepares the window each time it is shown, because the same object is reused: captions are
// copied again from the main window's menu, which picks up a language change, and the list is
// rebuilt from the current document.
void TV_lista::FormShow() {
    if (main_.M_lista) setWindowTitle(stripMnemonic(main_.M_lista->text()));
    if (main_.M_copiar) M_copiar->setText(main_.M_copiar->text());
    // Once the user has moved or resized the window, its place and size are left alone on later
    // showings.
    if (!userPlaced) {
        const QRect client = main_.geometry();
        const int top = client.top() + (main_.menuBar() ? main_.menuBar()->height() : 0);
        int height = client.bottom() - top - (main_.Panel_bh && main_.Panel_bh->isVisible() ? main_.Panel_bh->height() : 0);
        if (main_.StatusBar1 && main_.StatusBar1->isVisible()) height -= main_.StatusBar1->height();
        height = std::max(height, LeastHeight);
        const int panel = main_.Panel_bv && main_.Panel_bv->isVisible() ? main_.Panel_bv->width() : 0;
        // The window's frame, not its client area, stands below the menus and left of the tool bar.
        resize(width(), height - (frameGeometry().height() - QDialog::height()));
        // QRect::right() is the last pixel inside, hence the + 1. With right() 999, a tool bar 40
        // wide and a frame 370 wide, x is 590 and the frame ends at 959, just before the tool bar
        // at 960.
        move(client.right() - panel - frameGeometry().width() + 1, top);
        keepOnScreen(*this);
    }
    applyListLook();
    // The pointer is forgotten without clearing the element's selected flag, so an element that OK
    // left selected stays so when the list opens again.
    highlightedElement = nullptr;
    fillConstructionList();
}

void TV_lista::fillConstructionList() {
    // Clearing and adding lines can move the current row; without the blocker,
    // highlightListedElement would run on a half-filled list.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    parentTexts.clear();
    if (!currentDocument) return;
    const bool showHidden = B_vertodo->isChecked();
    std::int32_t number = 0;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        if (!isNumbered(e)) continue;
        // Counted before the hidden filter, so that showing or hiding elements does not renumber
        // the others. elementAtListIndex must count by the same test.
        ++number;
        if (!isListableElement(e, showHidden)) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(elementListText(e)), ListBox1);
        const QString parents = QString::fromStdString(parentsText(e));
        item->setData(NumberRole, number);
        item->setData(HiddenRole, e->visible == VisibilityHidden);
        item->setData(ParentsRole, parents);
        // Kept parallel to the rows: entry i belongs to line i, which listText relies on.
        parentTexts.push_back(parents);
    }
    // The highlight is not updated by this, as signals are still blocked; highlightedElement keeps
    // its old value until the caller deals with it.
    ListBox1->setCurrentRow(-1);
}

// Lines store a number and not a pointer, so a line still finds its element after an undo
// checkpoint has put another copy of the list in place. Null comes back for a negative or unknown
// index, without a document, or when the count ends before the wanted number.
elem* TV_lista::elementAtListIndex(int i, std::int32_t* number) const {
    // A line holds the number of its element, which stays the same while hidden ones come and go.
    const QListWidgetItem* item = i >= 0 ? ListBox1->item(i) : nullptr;
    if (!item || !currentDocument) return nullptr;
    const std::int32_t wanted = item->data(NumberRole).toInt();
    std::int32_t k = 0;
    for (elem* e = currentDocument->firstElement; e; e = e->nextElement) {
        if (!isNumbered(e) || ++k != wanted) continue;
        if (number) *number = k;
        return e;
    }
    return nullptr;
}

void TV_lista::redrawAndPaint() {
    if (CanvasStateMachine* m = main_.canvasMachine()) m->redrawAll();
    main_.FormPaint();
}

void TV_lista::highlightListedElement() {
    elem* e = elementAtListIndex(ListBox1->currentRow());
    // Leaving early when the element is unchanged saves a full redraw. It also means that a caller
    // who cleared the selected flag must set highlightedElement to null to get the element marked
    // again.
    if (e == highlightedElement) return;
    if (highlightedElement) highlightedElement->selected = 0;
    highlightedElement = e;
    if (e) e->selected = 1;
    redrawAndPaint();
}

void TV_lista::selectLine(int line) {
    // With no lines the upper bound below would be -1, under the lower bound 0, which std::clamp
    // does not allow.
    if (ListBox1->count() == 0) return;
    ListBox1->setCurrentRow(std::clamp(line, 0, ListBox1->count() - 1));
}

void TV_lista::B_priClick() { selectLine(0); }
void TV_lista::B_ultClick() { selectLine(ListBox1->count() - 1); }
void TV_lista::B_antClick() { selectLine(std::max(ListBox1->currentRow() - 1, 0)); }
void TV_lista::B_sigClick() { selectLine(ListBox1->currentRow() + 1); }

void TV_lista::B_vertodoClick() {
    fillConstructionList();
    // The refill left no current row and emitted no signal, so this call finds no element and
    // takes the old highlight off the drawing.
    highlightListedElement();
}

void TV_lista::B_fontClick() {
    const std::optional<tFont> chosen = dialogPort().chooseFont(this, programOptions.listFont, ListFontMaxPointSize);
    if (!chosen) return;
    programOptions.listFont = *chosen;
    const int line = ListBox1->currentRow();
    applyListLook();
    // The lines are made anew so that their sizes are worked out with the new font.
    fillConstructionList();
    // The same elements are listed as before, so the row is restored silently and the element
    // stays highlighted without a canvas redraw.
    const QSignalBlocker blocker(ListBox1);
    if (line >= 0 && line < ListBox1->count()) ListBox1->setCurrentRow(line);
}

void TV_lista::B_colfonClick() {
    const std::optional<std::int32_t> chosen = dialogPort().chooseColour(this, programOptions.listColour);
    if (!chosen) return;
    programOptions.listColour = *chosen;
    applyListLook();
    ListBox1->viewport()->update();
}

void TV_lista::ListBox1DblClick() {
    if (!currentDocument) return;
    const int line = ListBox1->currentRow();
    // Both counts are taken before the editor opens; comparing them afterwards tells whether the
    // old line number can still be used.
    const std::int32_t elements = elementListLength(currentDocument->firstElement);
    const std::int32_t shown = countShown();
    elem* e = elementAtListIndex(line);
    if (!e) return;
    // The element travels on in hitList[0] and not in `e`, because the checkpoint below may leave
    // `e` pointing at the earlier copy.
    hitList[0] = e;
    if (CanvasStateMachine* m = main_.canvasMachine()) {
        // The element editor opens over the middle of the drawing.
        m->lastMouseX = main_.canvas ? main_.canvas->width() / 2 : 0;
        m->lastMouseY = main_.canvas ? main_.canvas->height() / 2 : 0;
    }
    // The checkpoint may swap in another copy of the list: the held pointers follow it.
    recordUndoStep();
    if (hitList[0]) openElementEditor(&main_, hitList[0]);
    // The editor closed the list to hand its element to a canvas tool: nothing comes back here.
    if (!isVisible()) return;
    if (CanvasStateMachine* m = main_.canvasMachine()) m->recomputeAndRedrawAll(true);
    main_.FormPaint();
    const bool same = currentDocument && elementListLength(currentDocument->firstElement) == elements &&
                      countShown() == shown;
    // Refilled even when the counts match, since the edit may have changed names, parents or
    // visibility.
    fillConstructionList();
    if (same && line >= 0 && line < ListBox1->count()) {
        // The line comes back highlighted, on the live copy of its element.
        if (highlightedElement) highlightedElement->selected = 0;
        // Set to null so that the row change below does not take the early return in
        // highlightListedElement, which then marks the element and redraws.
        highlightedElement = nullptr;
        ListBox1->setCurrentRow(line);
    } else {
        // Elements came, went or changed visibility, so the old line may stand for another
        // element: the highlight is dropped and the drawing refreshed without it.
        if (highlightedElement) highlightedElement->selected = 0;
        highlightedElement = nullptr;
        redrawAndPaint();
    }
}

// Uses the numbers stored on the lines, so gaps left by unlisted hidden elements also appear in
// the text. A line numbered 3 with text T and parents A and B gives "3. T: A,B"; without parents
// the colon is left out.
QString TV_lista::listText() const {
    QString out;
    for (int i = 0; i < ListBox1->count(); ++i) {
        const QListWidgetItem* item = ListBox1->item(i);
        out += QString::number(item->data(NumberRole).toInt()) + QStringLiteral(". ") + item->text();
        const QString parents = i < parentTexts.size() ? parentTexts[i] : QString();
        if (!parents.isEmpty()) out += QStringLiteral(": ") + parents;
        out += QLatin1Char('\r');
    }
    return out;
}

void TV_lista::M_copiarClick() { QGuiApplication::clipboard()->setText(listText()); }

// Every close through done passes here, whether from the OK button or from code that ends the
// dialog with another result.
void TV_lista::done(int result) {
    QDialog::done(result);
    // OK keeps the highlighted element selected; any other close takes the highlight away.
    if (result == ModalResultOk) return;
    if (highlightedElement) {
        highlightedElement->selected = 0;
        highlightedElement = nullptr;
    }
    redrawAndPaint();
}

std::int32_t runConstructionList(TForm1& main) {
    // The window is not created here; without one the user gets a message and the call counts as
    // cancelled.
    TV_lista* window = constructionListWindow;
    if (!window) {
        showWindowNotAvailable(&main);
        return ModalResultCancel;
    }
    // Any result other than OK is reduced to cancel, so callers have two values to tell apart.
    return dialogPort().runModal(*window) == ModalResultOk ? ModalResultOk : ModalResultCancel;
}
