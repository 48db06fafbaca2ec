// The iteration window and the number-of-iterations window. The table they edit lives in the
// creation context, where undo re-resolves it; the number of iterations is bounded by what the
// table allows, since the copies grow as sources times image sets to the power of the depth.
#include "dialogs/iterac.h"

#include "dialogs/MACROS.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

#include "dialogs/integer_text.h"
#include "dialogs/window_helpers.h"
#include "engine/constructions/create_element.h"
#include "engine/constructions/iteration.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/picking.h"

namespace {

// Builds an iteration table in several passes: the window closes so that elements can be picked on
// the canvas, and its state has to outlast it. That state is shared: the rows and the count sit in
// creationContext, the row being worked on in iterationRow, and iterationCountPicking tells that
// the number is being chosen. Row 0 holds the sources and the rows after it the images. On
// showing, the window refills its list from the table and enables the buttons that fit it.
// B_iterarClick checks the table and the count before it commits the construction.
constexpr std::int32_t HelpTopicIteration = 5100;
constexpr int KeyF1 = 112;
constexpr int RowLineHeight = 24;

// Brings the table to IterationImageRows rows before handing it out, so an index from 0 to
// IterationImageRows - 1 is valid even when creationContext starts with an empty table. Rows
// already filled keep their place.
std::vector<ElementPtrList>& rows() {
    if (creationContext.iterationRows.size() != static_cast<std::size_t>(IterationImageRows))
        creationContext.iterationRows.resize(IterationImageRows);
    return creationContext.iterationRows;
}

QString sourcesWord() { return textForId(1141, "Origen"); }

// The number of iterations is refused beyond `bound`: "only whole numbers between 1 and <bound>".
void refuseIterationCount(QWidget* owner, std::int32_t bound) {
    dialogPort().showMessage(owner, QStringLiteral("ZEMA"),
                             textForId(1070, "Solo valen enteros entre") + QStringLiteral(" 1 ") +
                                 textForId(1071, "y") + QLatin1Char(' ') + QString::number(bound),
                             MessageIcon::Warning);
}

// The drawing is rebuilt first and painted second; without a canvas machine only the painting is
// done.
void redrawAndPaint(TForm1& main) {
    if (CanvasStateMachine* m = main.canvasMachine()) m->redrawAll();
    main.FormPaint();
}

}  // namespace

QStringList iterationRowTexts() {
    QStringList lines;
    const std::int32_t n = countIterationRows();
    for (std::int32_t i = 0; i < n; ++i) {
        const ElementPtrList& row = rows()[static_cast<std::size_t>(i)];
        QStringList numbers;
        // The numbers are positions within the row, not names of elements: image k' corresponds to
        // source k. A row of two elements reads "1,2" in row 0 and "1',2'" in an image row.
        for (std::size_t k = 0; k < row.size(); ++k)
            numbers.push_back(QString::number(k + 1) + (i > 0 ? QStringLiteral("'") : QString()));
        const QString prefix = i == 0 ? sourcesWord() : QStringLiteral("I") + QString::number(i);
        lines.push_back(prefix + QStringLiteral(": ") + numbers.join(QLatin1Char(',')));
    }
    return lines;
}

// Row 0 is not an image, hence n - 1. Three filled rows with two sources ask for
// maxIterationDepth(2, 2); an empty table counts as one source and one image, so neither argument
// falls to zero for want of rows.
std::int32_t iterationDepthBound() {
    const std::int32_t n = countIterationRows();
    const std::int32_t sources = n > 0 ? static_cast<std::int32_t>(rows()[0].size()) : 1;
    return maxIterationDepth(sources, std::max<std::int32_t>(n - 1, 1));
}

// Works on a row index within the whole table, filled or not, and ignores one outside it. Removing
// row 0 here would turn the first image row into the sources, which is why B_elimClick clears the
// table for that row instead.
void removeIterationRow(std::int32_t k) {
    std::vector<ElementPtrList>& table = rows();
    if (k < 0 || k >= IterationImageRows) return;
    for (std::int32_t i = k; i + 1 < IterationImageRows; ++i)
        table[static_cast<std::size_t>(i)] = std::move(table[static_cast<std::size_t>(i + 1)]);
    // A row that was moved from has unspecified contents, so the last one is emptied explicitly.
    // When k is the last row the loop does nothing and this line does the whole removal.
    table.back().clear();
}

// Finds dependence through the elements' shared marks: what depends on the sources is marked, then
// the images are tested. The marks are left set on return, so code that uses them must clear them
// first, as is done here.
int iterationTableIsComplete() {
    const std::int32_t n = countIterationRows();
    if (n < 2 || !currentDocument) return 0;
    const std::vector<ElementPtrList>& table = rows();
    // Each image row needs one element for each source, since they are paired by position: three
    // sources and a row of two images give 0.
    for (std::int32_t i = 1; i < n; ++i)
        if (table[static_cast<std::size_t>(i)].size() != table[0].size()) return 0;
    clearDependencyMarks();
    for (elem* source : table[0])
        if (source) markDependents(source);
    // The sources are unmarked in a second pass, after all the marking. In a single pass a source
    // handled early could be marked again by a later source it depends on, and an image row that
    // merely repeats the sources would then count as dependent.
    for (elem* source : table[0])
        if (source) setMarkWithParts(source, 0);
    // One marked image in any row is enough; the others may be independent of the sources.
    for (std::int32_t i = 1; i < n; ++i)
        for (elem* image : table[static_cast<std::size_t>(i)])
            if (image && image->mark) return 1;
    return 0;
}

// --- TV_iterac -----------------------------------------------------------------------------------

TV_iterac::TV_iterac(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("TV_iterac"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setUniformItemSizes(true);
    // The buttons start without a caption because FormShow fills in the translated ones.
    // Auto-default is off so that Enter does not press whichever button has the focus.
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        return b;
    };
    B_selec = button("B_selec");
    B_ndest = button("B_ndest");
    B_elim = button("B_elim");
    B_num = button("B_num");
    B_iterar = button("B_iterar");
    B_Cancel = button("B_Cancel");
    B_Cancel->setText(QStringLiteral("Cancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(ListBox1, 0, 0, 4, 1);
    grid->addWidget(B_selec, 0, 1);
    grid->addWidget(B_ndest, 1, 1);
    grid->addWidget(B_elim, 2, 1);
    grid->addWidget(B_num, 3, 1);
    grid->addWidget(B_iterar, 4, 0);
    grid->addWidget(B_Cancel, 4, 1);

    // This signal also comes from changes made by code, so fillIterationRows has to block it while
    // it rebuilds the list.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TV_iterac::rowChosen);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TV_iterac::B_selecClick);
    connect(B_selec, &QPushButton::clicked, this, &TV_iterac::B_selecClick);
    connect(B_ndest, &QPushButton::clicked, this, &TV_iterac::B_ndestClick);
    connect(B_elim, &QPushButton::clicked, this, &TV_iterac::B_elimClick);
    connect(B_num, &QPushButton::clicked, this, &TV_iterac::B_numClick);
    connect(B_iterar, &QPushButton::clicked, this, &TV_iterac::B_iterarClick);
    // reject gives result 0, which runIterationWindow turns into IterationWindowDone.
    connect(B_Cancel, &QPushButton::clicked, this, &TV_iterac::reject);
}

// Esc and Enter belong to the window, not to the main window's shortcuts below it.
bool TV_iterac::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}

void TV_iterac::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TV_iterac::keyPressEvent(QKeyEvent* event) {
    if (virtualKeyFromQt(event->key()) == KeyF1) {
        main_.showHelpTopic(this, HelpTopicIteration);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The texts are read at each showing, not in the constructor. The title is borrowed from the tool
// button's hint and stays empty when there is no such button.
void TV_iterac::FormShow() {
    setWindowTitle(main_.B_iteracion ? main_.B_iteracion->toolTip() : QString());
    B_selec->setText(textForId(1142, "Seleccionar"));
    B_ndest->setText(textForId(1143, "Nueva imagen"));
    B_elim->setText(textForId(1144, "Eliminar"));
    B_num->setText(textForId(1145, "Número de iteraciones"));
    B_iterar->setText(textForId(1140, "Iterar"));
    fillIterationRows();
    placeAtBottom(*this, main_);
}

void TV_iterac::fillIterationRows() {
    // Without the blocker, clearing and refilling would call rowChosen midway and overwrite
    // iterationRow before it is read below. The highlight is then requested directly at the end.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    // Coming back to the window ends the choosing of the number that B_numClick began.
    iterationCountPicking = 0;
    const std::int32_t n = countIterationRows();
    const bool severalElements = currentDocument && elementListLength(currentDocument->firstElement) > 1;
    if (n == 0) {
        // An empty table still offers the sources line, so that B_selec has a row to fill. With
        // fewer than two elements in the document the list stays empty and only Cancel remains
        // enabled.
        if (severalElements) {
            ListBox1->addItem(sourcesWord());
            ListBox1->setCurrentRow(0);
        }
    } else {
        ListBox1->addItems(iterationRowTexts());
        // iterationRow can point past the filled rows: B_ndestClick sets it to n, and if nothing
        // was picked it is still n here. With three filled rows and iterationRow 3 the selection
        // falls back to row 0.
        const bool rowFilled = iterationRow >= 0 && iterationRow < n;
        ListBox1->setCurrentRow(rowFilled ? iterationRow : 0);
    }
    for (int i = 0; i < ListBox1->count(); ++i) ListBox1->item(i)->setSizeHint(QSize(0, RowLineHeight));
    if (ListBox1->currentRow() >= 0) iterationRow = ListBox1->currentRow();
    B_selec->setEnabled(ListBox1->currentRow() >= 0);
    // Row 100 would lie past the table: a new image set needs a free row.
    B_ndest->setEnabled(n > 0 && n < IterationImageRows);
    B_elim->setEnabled(n > 0);
    B_num->setEnabled(severalElements);
    B_iterar->setEnabled(iterationTableIsComplete() != 0);
    // The row shown selected is shown highlighted in the drawing too, as a choice by the user is.
    if (ListBox1->currentRow() >= 0 && isVisible()) rowChosen(ListBox1->currentRow());
}

void TV_iterac::rowChosen(int line) {
    if (line < 0) return;
    iterationRow = line;
    if (line >= IterationImageRows || !currentDocument) return;
    // The row is shown selected for one drawing, then the flags are put back.
    ElementPtrList& row = rows()[static_cast<std::size_t>(line)];
    for (elem* e : row)
        if (e) e->selected = 1;
    // The redraw has to stay between the two loops, while the row's flags are set.
    redrawAndPaint(main_);
    for (elem* e : row)
        if (e) e->selected = 0;
}

// Closing comes first, but the slot runs on: done only hides the window and sets its result, and
// the object lives until runIterationWindow returns.
void TV_iterac::B_selecClick() {
    done(IterationWindowPick);
    if (iterationRow < 0 || iterationRow >= IterationImageRows) return;
    const ElementPtrList& row = rows()[static_cast<std::size_t>(iterationRow)];
    if (row.empty()) return;
    if (CanvasStateMachine* m = main_.canvasMachine()) {
        // The pick starts from a copy of the row's present elements, so changing the picked list
        // does not itself alter the table.
        m->pickedInputs = row;
        selectOnly(m->pickedInputs);
    }
    redrawAndPaint(main_);
}

void TV_iterac::B_ndestClick() {
    const std::int32_t n = countIterationRows();
    if (n <= 0 || n >= IterationImageRows) return;
    // Filled rows are 0 to n - 1, so n is the first free one: with the sources and two images in
    // place the new image goes to row 3.
    iterationRow = n;
    done(IterationWindowPick);
    setAllSelected(0);
    redrawAndPaint(main_);
}

// Removing an image row selects the one above it: for k = 2, row 3 moves to 2 and row 1 becomes
// current. Removing the sources drops the whole table, as images mean nothing without them. The
// window stays open and is refilled.
void TV_iterac::B_elimClick() {
    const std::int32_t k = iterationRow;
    if (k > 0) {
        iterationRow = k - 1;
        removeIterationRow(k);
    } else if (k == 0) {
        clearIterationTable(true);
    }
    fillIterationRows();
}

void TV_iterac::B_numClick() {
    done(IterationWindowPick);
    // The earlier element is forgotten at once, so until another is picked the typed count
    // applies.
    creationContext.iterationCountElement = nullptr;
    iterationCountPicking = 1;
    if (CanvasStateMachine* m = main_.canvasMachine()) {
        // Only the two classes set below can be picked as the number. The mask is updated after
        // the filter has its final contents.
        m->stepFilter.fill(0);
        m->stepFilter[ClassNumero] = 1;
        m->stepFilter[ClassCoordenadas] = 1;
        m->updatePickMask();
    }
    setAllSelected(0);
    redrawAndPaint(main_);
}

void TV_iterac::B_iterarClick() {
    if (!iterationTableIsComplete()) return;
    // A typed number beyond what the table allows would make the copies explode.
    const std::int32_t bound = iterationDepthBound();
    // Only a typed count is checked here; one taken from an element is not compared with the
    // bound. The check is repeated although BOkClick made it, because rows added since then can
    // lower the bound. Refusing before done keeps the window open.
    if (!creationContext.iterationCountElement && creationContext.iterationCount > bound) {
        refuseIterationCount(this, bound);
        return;
    }
    done(IterationWindowDone);
    CanvasStateMachine* m = main_.canvasMachine();
    if (!m || !constructionRequest) return;
    // The kind must be set before commitConstruction, which acts on the request.
    constructionRequest->kind = KindIteracion;
    m->commitConstruction();
    m->recomputeAndRedrawAll(false);
    main_.FormPaint();
}

// --- TV_iterac_ni --------------------------------------------------------------------------------

TV_iterac_ni::TV_iterac_ni(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TV_iterac_ni"));
    setWindowTitle(macroInputTitle());
    Label1 = new QLabel(textForId(1145, "Número de iteraciones"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(QString::number(creationContext.iterationCount), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    UpDownUp = new QToolButton(this);
    UpDownUp->setObjectName(QStringLiteral("UpDownUp"));
    UpDownUp->setArrowType(Qt::UpArrow);
    UpDownDown = new QToolButton(this);
    UpDownDown->setObjectName(QStringLiteral("UpDownDown"));
    UpDownDown->setArrowType(Qt::DownArrow);
    BOk = new QPushButton(QStringLiteral("OK"), this);
    BOk->setObjectName(QStringLiteral("BOk"));
    BOk->setDefault(true);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BCancel->setObjectName(QStringLiteral("BCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 3);
    grid->addWidget(Edit1, 1, 0);
    grid->addWidget(UpDownUp, 1, 1);
    grid->addWidget(UpDownDown, 1, 2);
    grid->addWidget(BOk, 2, 0);
    grid->addWidget(BCancel, 2, 1, 1, 2);
    // The arrows change only the text; creationContext is written when OK is pressed.
    connect(UpDownUp, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(UpDownDown, &QToolButton::clicked, this, [this] { stepBy(-1); });
    connect(BOk, &QPushButton::clicked, this, &TV_iterac_ni::BOkClick);
    connect(BCancel, &QPushButton::clicked, this, &TV_iterac_ni::reject);
}

bool TV_iterac_ni::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}

void TV_iterac_ni::stepBy(int delta) {
    // The arrows stop at 1 and 100; typed values are not limited by them.
    const std::int32_t value = integerTextValue(Edit1->text().toStdString()).value_or(1);
    // Text that is no integer counts as 1, so the up arrow gives 2 and the down arrow stays at 1.
    // A typed 250 drops to 100 on either arrow.
    Edit1->setText(QString::number(std::clamp<std::int32_t>(value + delta, 1, 100)));
}

void TV_iterac_ni::BOkClick() {
    const std::optional<std::int32_t> value = integerTextValue(Edit1->text().toStdString());
    if (!value) {
        accept();  // not a number: the count stays as it was
        return;
    }
    const std::int32_t bound = iterationDepthBound();
    if (*value > bound) {
        refuseIterationCount(this, bound);
        return;
    }
    // Only the upper limit was tested above, so 0 or -3 gets this far and is stored as 1.
    creationContext.iterationCount = std::max<std::int32_t>(*value, 1);
    accept();
}

int runIterationWindow(TForm1& main) {
    TV_iterac window(main);
    window.adjustSize();
    // Any result other than a pick, including the 0 of a rejected dialog, is reported as done.
    return dialogPort().runModal(window) == IterationWindowPick ? IterationWindowPick : IterationWindowDone;
}

bool runIterationCountWindow(TForm1& main) {
    TV_iterac_ni window(&main);
    window.adjustSize();
    centerOverControl(window, main);
    return dialogPort().runModal(window) == QDialog::Accepted;
}
