// The macro manager window and its launcher. The table of macros is the current document's; the
// macro being applied is held by index while the table changes, because the table is a vector
// whose entries move when one is deleted or another appended.
#include "dialogs/MACROS.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <memory>

#include "dialogs/window_helpers.h"
#include "document/file_format.h"
#include "document/qt/recent_files.h"
#include "engine/constructions/macros.h"
#include "engine/model/element_list.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"
#include "render/redraw.h"

// Lets the user build, apply and maintain the macros of currentDocument. Defining one spans
// several showings: a button closes the window and selects a picking tool, and when the window is
// shown again FormShow sees that tool and copies the canvas machine's pickedInputs into
// macroInitialList or macroFinalList, until B_compClick hands both to defineMacro. A list row is
// the index of its macro in the table, so the list is refilled after the table changes. Edits in
// Memo1 wait behind memoChanged_ until Memo1Exit writes them to the selected macro. Code that adds
// or erases macros does so inside a CurrentMacroKeeper scope.
QString macroInputTitle() { return QStringLiteral("ZEMA - Macro"); }

namespace {

constexpr FileFilter MacroFilter[] = {{"mac", "*.mac"}};
constexpr std::int32_t HelpTopicMacros = 5003;
// Compared with what virtualKeyFromQt returns, not with Qt::Key_F1, which has a different value.
constexpr int KeyF1 = 112;


QString fromUtf8(const std::string& s) { return QString::fromStdString(s); }

// Index of m in the current document's table, -1 when it is not there.
int indexInCurrentTable(const macro* m) {
    if (!m || !currentDocument) return -1;
    const auto& table = currentDocument->macros;
    // Identity is the address inside the vector, not the name, so the answer holds only until the
    // table next grows or shrinks.
    for (std::size_t i = 0; i < table.size(); ++i)
        if (&table[i] == m) return static_cast<int>(i);
    return -1;
}

// Compares addresses with the document's own table, so doc and its macros must still be alive when
// this is called.
bool belongsTo(const macro* m, const Documento_zema& doc) {
    for (const macro& k : doc.macros)
        if (&k == m) return true;
    return false;
}

// The macro being applied, carried across a change of the current document's table: it keeps
// pointing at the same macro, or at none when that macro went.
class CurrentMacroKeeper {
public:
    // Must be built before the table changes, because the index is found by comparing the old
    // pointer with the entries. erased is the row about to be deleted, or -1 when macros are only
    // added.
    CurrentMacroKeeper(TForm1& main, int erased = -1) : main_(main), erased_(erased) {
        CanvasStateMachine* m = main.canvasMachine();
        // The canvas machine's pointer decides when there is a machine; the main window's is used
        // only without one.
        index_ = indexInCurrentTable(m ? m->currentMacro : main.currentMacro);
    }
    // The repair happens when the scope ends, which is why callers wrap the table change in its
    // own braces: code after the closing brace already sees valid pointers.
    ~CurrentMacroKeeper() {
        // No macro was being applied, or it is not in this table: both pointers are left as they
        // were.
        if (index_ < 0) return;
        int index = index_;
        // Entries behind the erased one move down by one. With row 2 erased, an applied macro at 4
        // is now at 3, one at 1 stays at 1, and one at 2 becomes -1 and so a null pointer.
        if (erased_ >= 0) {
            if (index == erased_) index = -1;
            else if (index > erased_) --index;
        }
        const macro* now = index >= 0 && index < static_cast<int>(currentDocument->macros.size())
                               ? &currentDocument->macros[static_cast<std::size_t>(index)]
                               : nullptr;
        // Both holders get the same pointer, since the main window and the canvas machine each
        // keep their own copy.
        main_.currentMacro = now;
        if (CanvasStateMachine* m = main_.canvasMachine()) m->currentMacro = now;
    }
    CurrentMacroKeeper(const CurrentMacroKeeper&) = delete;
    CurrentMacroKeeper& operator=(const CurrentMacroKeeper&) = delete;

private:
    TForm1& main_;
    int erased_;
    int index_ = -1;
};

// A macro name made safe to propose as a file name: no folder separators.
QString proposedFileName(const std::string& name) {
    QString n = fromUtf8(name);
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    n.replace(QLatin1Char('\\'), QLatin1Char('_'));
    // A blank name or a folder reference cannot serve as a file name. The separators are already
    // replaced here, so "a/b" gives "a_b.mac", while "..", "." and "  " give "macro.mac".
    if (n.trimmed().isEmpty() || n == QStringLiteral(".") || n == QStringLiteral("..")) n = QStringLiteral("macro");
    return n + QStringLiteral(".mac");
}

// The absolute path keeps the remembered folder independent of the working directory.
QString folderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

// The table holds at most MaxMacros macros: a full one says so.
bool tableIsFull(QWidget* owner) {
    // Callers ask this before they prompt for a name or a file, so the user is not questioned
    // about a macro that cannot be added.
    if (macroCount() < MaxMacros) return false;
    showZemaMessage(owner, 1120, "El documento ya tiene 100 macros", MessageIcon::Error);
    return true;
}

}  // namespace

// Builds the widgets and their connections only; most captions, the list and the enabled states
// are set by FormShow at each showing, because they depend on the current document and tool.
TMacCon::TMacCon(TForm1& main) : QDialog(&main), main_(main) {
    setObjectName(QStringLiteral("TMacCon"));
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->installEventFilter(this);
    // Mouse presses on a list widget arrive at its viewport, so the filter for the right button
    // has to sit there and not on ListBox1 itself.
    ListBox1->viewport()->installEventFilter(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are auto-default otherwise, and Enter would press whichever has the
        // focus. With this off, Enter goes to B_activar, the one default button.
        b->setAutoDefault(false);
        return b;
    };
    B_eini = button("B_eini");
    B_efin = button("B_efin");
    B_comp = button("B_comp");
    B_activar = button("B_activar");
    B_activar->setDefault(true);
    B_carmac = button("B_carmac");
    B_guarmac = button("B_guarmac");
    B_eliminar = button("B_eliminar");
    B_nombre = button("B_nombre");
    B_ayuda = button("B_ayuda");
    B_no = button("B_no");
    B_no->setText(QStringLiteral("OK"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(ListBox1, 0, 0, 5, 1);
    grid->addWidget(B_activar, 0, 1);
    grid->addWidget(B_nombre, 1, 1);
    grid->addWidget(B_eliminar, 2, 1);
    grid->addWidget(B_guarmac, 3, 1);
    grid->addWidget(B_carmac, 4, 1);
    grid->addWidget(Memo1, 5, 0, 1, 2);
    grid->addWidget(Label1, 6, 0, 1, 2);
    grid->addWidget(B_eini, 7, 0);
    grid->addWidget(B_efin, 7, 1);
    grid->addWidget(B_comp, 8, 0, 1, 2);
    grid->addWidget(B_ayuda, 9, 0);
    grid->addWidget(B_no, 9, 1);

    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TMacCon::ListBox1Click);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { activateSelectedMacro(); });
    // Marks typed text as not yet stored. Code that fills the memo blocks this signal, or loading
    // a description would count as an edit.
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { memoChanged_ = true; });
    connect(B_eini, &QPushButton::clicked, this, &TMacCon::B_einiClick);
    connect(B_efin, &QPushButton::clicked, this, &TMacCon::B_efinClick);
    connect(B_comp, &QPushButton::clicked, this, &TMacCon::B_compClick);
    connect(B_activar, &QPushButton::clicked, this, &TMacCon::B_activarClick);
    connect(B_carmac, &QPushButton::clicked, this, &TMacCon::B_carmacClick);
    connect(B_guarmac, &QPushButton::clicked, this, &TMacCon::B_guarmacClick);
    connect(B_eliminar, &QPushButton::clicked, this, &TMacCon::B_eliminarClick);
    connect(B_nombre, &QPushButton::clicked, this, &TMacCon::B_nombreClick);
    connect(B_ayuda, &QPushButton::clicked, this, &TMacCon::B_ayudaClick);
    connect(B_no, &QPushButton::clicked, this, &TMacCon::B_noClick);
}

TMacCon::~TMacCon() = default;

CanvasStateMachine* TMacCon::machine() const { return main_.canvasMachine(); }

// Uses the selection and not the current row, because a list can have a current row while nothing
// is selected; -1 means no selection.
int TMacCon::selectedIndex() const {
    const QList<QListWidgetItem*> items = ListBox1->selectedItems();
    return items.isEmpty() ? -1 : ListBox1->row(items.front());
}

// The pointer leads into the table's vector: fetch it again after a macro is added or erased. The
// range check covers a list that has more rows than the table.
macro* TMacCon::selectedMacro() const {
    const int i = selectedIndex();
    if (!currentDocument || i < 0 || i >= static_cast<int>(currentDocument->macros.size())) return nullptr;
    return &currentDocument->macros[static_cast<std::size_t>(i)];
}

// Esc and Enter belong to the window, not to the main window's shortcuts below it.
bool TMacCon::event(QEvent* event) {
    if (claimDialogKeys(event)) return true;
    return QDialog::event(event);
}

void TMacCon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Showing the window is what collects the picks made on the canvas, through FormShow.
    FormShow();
}

void TMacCon::keyPressEvent(QKeyEvent* event) {
    // Left to QDialog, Escape would end with its own rejected result instead of MacroManagerDone.
    if (event->key() == Qt::Key_Escape) {
        B_noClick();
        return;
    }
    if (virtualKeyFromQt(event->key()) == KeyF1) {
        B_ayudaClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TMacCon::eventFilter(QObject* watched, QEvent* event) {
    // Stores the description as soon as the focus leaves it. That clears memoChanged_, so the
    // later call from done finds nothing left to write.
    if (watched == Memo1 && event->type() == QEvent::FocusOut) Memo1Exit();
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            // The press is swallowed below, so the list does not select the row by itself; it is
            // selected here for B_nombreClick to rename. A right press on empty space renames the
            // macro already selected.
            if (QListWidgetItem* item = ListBox1->itemAt(press->position().toPoint())) item->setSelected(true);
            B_nombreClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The common exit for the buttons, Escape and the window's close box, since QDialog's reject also
// ends here.
void TMacCon::done(int result) {
    // Esc closes without moving the focus, so the description is kept here too.
    Memo1Exit();
    QDialog::done(result);
}

void TMacCon::FormShow() {
    // Initial and final elements picked over another document are not this one's to use.
    if (CanvasStateMachine* m = machine(); m && m->macroListsDocument != currentDocument) {
        m->macroInitialList.clear();
        m->macroFinalList.clear();
        m->macroListsDocument = currentDocument;
    }
    Label1->setText(textForId(1025, "Nueva Macro:"));
    B_eini->setText(textForId(1022, "Elementos Iniciales"));
    B_efin->setText(textForId(1023, "Elementos Finales"));
    B_comp->setText(textForId(1024, "Completar Macro"));
    B_activar->setText(textForId(1116, "Aplicar"));
    B_carmac->setText(textForId(1020, "Cargar macros"));
    B_guarmac->setText(textForId(1021, "Guardar macro"));
    B_eliminar->setText(textForId(1122, "Eliminar"));
    B_nombre->setText(textForId(1123, "Cambiar nombre"));
    // The menu title carries an ampersand as its shortcut mark, which is removed for the button.
    B_ayuda->setText(main_.Ayuda1 ? main_.Ayuda1->title().remove(QLatin1Char('&')) : QStringLiteral("Ayuda"));

    fillMacroList();
    updateMacroButtons();
    B_no->setFocus();
    setWindowTitle(textForId(1115, "Macros") + QStringLiteral(" - ") + main_.documentTitle(currentDocument));

    CanvasStateMachine* m = machine();
    // The active tool tells which step the user returns from: after a picking tool the picks are
    // stored, after another tool only the starting state of the buttons is set.
    const std::int32_t tool = m ? m->type : main_.type;
    if (tool == ToolMacroIniciales) {
        B_eini->setEnabled(true);
        // Final elements can be picked only once there is at least one initial element.
        B_efin->setEnabled(m && !m->pickedInputs.empty());
        storeMacroInitials();
    } else if (tool == ToolMacroFinales) {
        B_eini->setEnabled(true);
        B_efin->setEnabled(true);
        storeMacroFinals();
    } else {
        B_eini->setEnabled(currentDocument && elementListLength(currentDocument->firstElement) > 1);
        B_efin->setEnabled(false);
    }
    // Tested last, because the stores above may have just changed both lists.
    B_comp->setEnabled(m && !m->macroInitialList.empty() && !m->macroFinalList.empty());
}

void TMacCon::fillMacroList() {
    // The selection is kept by row number, not by macro, so callers that add or erase entries
    // choose the row themselves afterwards.
    const int keep = selectedIndex();
    // Without the blocker, clearing and reselecting would run ListBox1Click, and its Memo1Exit
    // could write the memo in the middle of the refill.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    if (!currentDocument) return;
    for (const macro& m : currentDocument->macros) ListBox1->addItem(fromUtf8(m.name));
    if (keep >= 0 && keep < ListBox1->count()) ListBox1->item(keep)->setSelected(true);
}

// Brings the memo and the buttons in line with the selection. With nothing selected the memo is
// disabled but keeps its text, which is why B_eliminarClick empties it after the last macro goes.
void TMacCon::updateMacroButtons() {
    const macro* m = selectedMacro();
    if (m) showMacroDescription();
    for (QWidget* w : {static_cast<QWidget*>(B_guarmac), static_cast<QWidget*>(B_eliminar),
                       static_cast<QWidget*>(B_nombre), static_cast<QWidget*>(B_activar),
                       static_cast<QWidget*>(Memo1)})
        w->setEnabled(m != nullptr);
}

void TMacCon::refreshMacroList() {
    fillMacroList();
    if (ListBox1->count() > 0) {
        const QSignalBlocker blocker(ListBox1);
        ListBox1->clearSelection();
        // A new macro stands at the end of the table, so the last row is the one just defined,
        // loaded or copied.
        ListBox1->item(ListBox1->count() - 1)->setSelected(true);
    }
    updateMacroButtons();
    ListBox1->setFocus();
    if (currentDocument) currentDocument->modified = 1;
}

void TMacCon::storeMacroDescription(int index, const QStringList& lines) {
    if (!currentDocument || index < 0 || index >= static_cast<int>(currentDocument->macros.size())) return;
    macro& m = currentDocument->macros[static_cast<std::size_t>(index)];
    m.descriptionLines.clear();
    for (const QString& line : lines) m.descriptionLines.push_back(line.toStdString());
    // The count is stored beside the lines and must be set again whenever they change.
    m.descriptionLineCount = static_cast<std::int16_t>(m.descriptionLines.size());
}

void TMacCon::showMacroDescription() {
    const macro* m = selectedMacro();
    // Keeps clear and setPlainText from raising memoChanged_.
    const QSignalBlocker blocker(Memo1);
    Memo1->clear();
    if (m) {
        QStringList lines;
        for (const std::string& line : m->descriptionLines) lines.push_back(fromUtf8(line));
        Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    }
    memoChanged_ = false;
}

void TMacCon::Memo1Exit() {
    if (!memoChanged_ || selectedIndex() < 0) return;
    const QString text = Memo1->toPlainText();
    // Splitting an empty string gives one empty line, so an emptied memo is passed as no lines at
    // all. Blank lines inside a text are kept: "a", an empty line and "b" are stored as three.
    storeMacroDescription(selectedIndex(), text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    memoChanged_ = false;
    if (currentDocument) currentDocument->modified = 1;
}

void TMacCon::activateSelectedMacro() {
    const macro* m = selectedMacro();
    if (!m) return;
    // Both pointers are set before selectTool, so the macro is already in place when the apply
    // tool starts. The closing done may still store the description, but that changes the macro in
    // place and does not move it.
    main_.currentMacro = m;
    if (CanvasStateMachine* sm = machine()) sm->currentMacro = m;
    main_.selectTool(ToolMacroAplicar, main_.B_MacCon);
    done(MacroManagerPick);
}

void TMacCon::storeMacroInitials() {
    CanvasStateMachine* m = machine();
    if (!m) return;
    m->macroInitialList = m->pickedInputs;
    m->macroListsDocument = currentDocument;
    // chooseMacroElements gets a copy because macroInitialList must stay exactly as picked:
    // B_compClick takes the macro's input count from its size.
    ElementPtrList extended = m->pickedInputs;
    chooseMacroElements(extended, m->macroFinalList);
}

void TMacCon::storeMacroFinals() {
    CanvasStateMachine* m = machine();
    if (!m) return;
    m->macroFinalList = m->pickedInputs;
    m->macroListsDocument = currentDocument;
}

// The user picks on the canvas and comes back: what was chosen before starts selected.
static void pickAgain(TForm1& main, CanvasStateMachine* m, ToolCode tool, const ElementPtrList& chosen) {
    main.selectTool(tool, main.B_MacCon);
    if (!m) return;
    // Putting the earlier choice back as the current picks closes the circle: if the user changes
    // nothing, FormShow stores the same list again on return.
    m->pickedInputs = chosen;
    selectOnly(m->pickedInputs);
    m->redrawAll();
    main.FormPaint();
}

void TMacCon::B_einiClick() {
    CanvasStateMachine* m = machine();
    // A copy taken before the window closes and the tool changes, so the selection to restore does
    // not depend on what those steps do to the machine's list.
    const ElementPtrList chosen = m ? m->macroInitialList : ElementPtrList{};
    done(MacroManagerPick);
    pickAgain(main_, m, ToolMacroIniciales, chosen);
}

void TMacCon::B_efinClick() {
    CanvasStateMachine* m = machine();
    const ElementPtrList chosen = m ? m->macroFinalList : ElementPtrList{};
    done(MacroManagerPick);
    pickAgain(main_, m, ToolMacroFinales, chosen);
}

void TMacCon::B_compClick() {
    CanvasStateMachine* m = machine();
    if (!m || !currentDocument) return;
    if (tableIsFull(this)) return;
    // Leaving the picking tool first matters for the FormShow call below: it then takes its last
    // branch and does not store the picks as initial or final elements again.
    main_.selectTool(ToolMacroAplicar, main_.B_MacCon);
    const std::optional<QString> name =
        dialogPort().askText(this, macroInputTitle(), textForId(1015, "Nombre para la macro"), QString());
    // No value means the question was cancelled, while a blank name gets a warning. Neither clears
    // the picked lists, so the user can press the button again.
    if (!name) return;
    if (name->trimmed().isEmpty()) {
        dialogPort().showMessage(this, macroInputTitle(), textForId(1016, "Debe tener un nombre"), MessageIcon::Warning);
        return;
    }
    // Counted from the list as picked, before chooseMacroElements works on the copies.
    const std::int32_t inputCount = static_cast<std::int32_t>(m->macroInitialList.size());
    // The derivable marks are set again here: the document may have changed since the initial
    // elements were stored.
    ElementPtrList inputs = m->macroInitialList;
    ElementPtrList finals = m->macroFinalList;
    chooseMacroElements(inputs, finals);
    if (finals.empty()) {
        // What was picked as final no longer follows from the initial elements: nothing to record.
        showZemaMessage(this, 1009, "No puede ser un elemento final", MessageIcon::Warning);
        return;
    }
    {
        // The inner braces end the keeper before FormShow and refreshMacroList run.
        const CurrentMacroKeeper keeper(main_);
        defineMacro(name->toStdString(), inputs, finals, inputCount);
    }
    // Emptied before FormShow, which then disables B_comp until new elements are picked.
    m->macroInitialList.clear();
    m->macroFinalList.clear();
    m->pickedInputs.clear();
    FormShow();
    refreshMacroList();
}

void TMacCon::B_nombreClick() {
    macro* m = selectedMacro();
    if (!m) return;
    const std::optional<QString> name =
        dialogPort().askText(this, macroInputTitle(), textForId(1015, "Nombre para la macro"), fromUtf8(m->name));
    // A cancelled or blank answer keeps the old name. The emptiness test trims, but the name is
    // stored as typed.
    if (name && !name->trimmed().isEmpty()) {
        m->name = name->toStdString();
        currentDocument->modified = 1;
    }
    fillMacroList();
}

void TMacCon::B_eliminarClick() {
    const int i = selectedIndex();
    if (!currentDocument || i < 0 || i >= static_cast<int>(currentDocument->macros.size())) return;
    {
        const CurrentMacroKeeper keeper(main_, i);
        currentDocument->macros.erase(currentDocument->macros.begin() + i);
    }
    const int left = static_cast<int>(currentDocument->macros.size());
    fillMacroList();
    // Row changes here must not run ListBox1Click, whose Memo1Exit could write the deleted macro's
    // text into its neighbour.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clearSelection();
    if (left == 0) {
        const QSignalBlocker memo(Memo1);
        Memo1->clear();
        memoChanged_ = false;
    } else {
        // Selects the macro that moved into the freed row, or the new last one. Of five macros,
        // erasing row 1 leaves 4 and selects row 1 again; erasing row 4 selects row 3.
        ListBox1->item(i < left ? i : i - 1)->setSelected(true);
    }
    updateMacroButtons();
    currentDocument->modified = 1;
}

void TMacCon::B_guarmacClick() {
    const int i = selectedIndex();
    if (i < 0 || !selectedMacro()) return;
    QString path = proposedFileName(selectedMacro()->name);
    if (!main_.askSaveFileName(path, macroFolder, QStringLiteral("mac"), MacroFilter, 0)) return;
    const QString text = Memo1->toPlainText();
    // The memo goes into the macro before saveMacroFile writes it, so the file carries the text on
    // screen.
    storeMacroDescription(i, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
    memoChanged_ = false;
    // A read-only file stays protected: the write fails and says so.
    const QFileInfo existing(path);
    // The writable test comes first and stops the save from being tried; a nonzero result of
    // saveMacroFile is a failure too. Either way macroFolder keeps its old value.
    if ((existing.exists() && !existing.isWritable()) || saveMacroFile(path.toStdString(), *selectedMacro()) != 0) {
        showZemaMessage(this, 1007, "error de escritura", MessageIcon::Warning);
        return;
    }
    macroFolder = folderOf(path);
}

void TMacCon::B_carmacClick() {
    // The menu is rebuilt at each click because the open documents and their macros change. It is
    // a member since popup returns at once and the menu must outlive this method.
    delete loadMenu;
    loadMenu = new QMenu(this);
    loadMenu->setObjectName(QStringLiteral("loadMenu"));
    connect(loadMenu->addAction(textForId(1117, "Cargar desde archivo...")), &QAction::triggered, this,
            &TMacCon::loadMacroFromFile);
    loadMenu->addSeparator();
    // A disabled entry that serves as the heading for the submenus below it.
    loadMenu->addAction(textForId(1119, "Macros de otros documentos"))->setEnabled(false);
    // Tags number the macros of the other documents in one run across all submenus. With 2 macros
    // in one document and 3 in the next, the first gets 0 and 1, the second 2 to 4.
    // copyMacroFromDocument counts back in the same order, so the two loops must change together.
    int tag = 0;
    for (const auto& doc : documentList) {
        if (doc.get() == currentDocument || doc->macros.empty()) continue;
        QMenu* sub = loadMenu->addMenu(main_.documentTitle(doc.get()));
        for (const macro& m : doc->macros) {
            QAction* entry = sub->addAction(fromUtf8(m.name));
            entry->setData(tag);
            // The tag is captured by value, since the variable goes on counting for the next
            // entries.
            connect(entry, &QAction::triggered, this, [this, tag] { copyMacroFromDocument(tag); });
            ++tag;
        }
    }
    // Placed one button width to the left of the button: with x 200 and width 80 the menu opens at
    // 120, converted to screen coordinates.
    const QPoint at = mapToGlobal(QPoint(B_carmac->x() - B_carmac->width(), B_carmac->y()));
    loadMenu->popup(at);
}

void TMacCon::loadMacroFromFile() {
    if (!currentDocument) return;
    if (tableIsFull(this)) return;
    QString path;
    if (!main_.askOpenFileName(path, macroFolder, QStringLiteral("mac"), MacroFilter, 0)) return;
    // Starts as a failure, so a read that leaves the status alone is reported as an invalid file.
    std::int32_t status = ReadFailed;
    {
        // Reading may append to the table and move its entries, so the applied macro is carried
        // across it.
        const CurrentMacroKeeper keeper(main_);
        readConstructionFile(path.toStdString(), status, ReadMacroFilesOnly);
    }
    if (status == ReadMacro) {
        refreshMacroList();
        macroFolder = folderOf(path);
    } else if (status == ReadFailed) {
        showZemaMessage(this, 1098, "no es un archivo válido", MessageIcon::Error);
    } else if (status == ReadNewerVersion) {
        showZemaMessage(this, 1133, "El archivo es de una versión más reciente del programa", MessageIcon::Error);
    }
}

void TMacCon::copyMacroFromDocument(int tag) {
    if (!currentDocument) return;
    if (tableIsFull(this)) return;
    const macro* source = nullptr;
    // Takes whole documents off the tag until it falls inside one. With 2, 0 and 3 macros, tag 3
    // becomes 1 after the first, stays 1 after the empty one, and picks index 1 of the third.
    int position = tag;
    for (const auto& doc : documentList) {
        if (doc.get() == currentDocument) continue;
        if (position < static_cast<int>(doc->macros.size())) {
            source = &doc->macros[static_cast<std::size_t>(position)];
            break;
        }
        position -= static_cast<int>(doc->macros.size());
    }
    if (!source) return;  // the documents changed since the menu was built
    macro copy;
    elem* tail = nullptr;
    for (const elem* e = source->firstElement; e; e = e->nextElement) {
        elem* c = copyElementForMacro(e);
        // One element that cannot be copied abandons the macro before the table is touched.
        if (!c) return;
        // Appending at the tail keeps the elements in their original order; the first one becomes
        // the head of the chain.
        if (tail) tail->nextElement = c;
        else copy.firstElement = c;
        tail = c;
    }
    copy.version = source->version;
    copy.inputCount = source->inputCount;
    copy.inputClasses = source->inputClasses;
    copy.name = source->name;
    copy.descriptionLines = source->descriptionLines;
    copy.descriptionLineCount = source->descriptionLineCount;
    {
        const CurrentMacroKeeper keeper(main_);
        // The append can move the entries of the current table only; source lies in another
        // document's table.
        currentDocument->macros.push_back(std::move(copy));
    }
    refreshMacroList();
}

void TMacCon::B_activarClick() { activateSelectedMacro(); }
void TMacCon::B_ayudaClick() { main_.showHelpTopic(this, HelpTopicMacros); }
void TMacCon::B_noClick() { done(MacroManagerDone); }
void TMacCon::ListBox1Click() {
    Memo1Exit();
    updateMacroButtons();
}

int runMacroManager(TForm1& main) {
    TMacCon window(main);
    // The size must be settled before centring, which depends on it.
    window.adjustSize();
    centerOverControl(window, main);
    const int result = dialogPort().runModal(window);
    // Another way of closing, with a result of its own, counts as done.
    return result == MacroManagerPick ? MacroManagerPick : MacroManagerDone;
}

void forgetMacroStateOf(TForm1& main, const Documento_zema* doc) {
    if (!doc) return;
    CanvasStateMachine* m = main.canvasMachine();
    // Lists picked over a different document are left alone.
    if (m && m->macroListsDocument == doc) {
        m->macroInitialList.clear();
        m->macroFinalList.clear();
        m->macroListsDocument = nullptr;
    }
    // The machine and the main window are checked separately, because each holds its own pointer
    // and one may be null or point elsewhere.
    if (m && m->currentMacro && belongsTo(m->currentMacro, *doc)) m->currentMacro = nullptr;
    if (main.currentMacro && belongsTo(main.currentMacro, *doc)) main.currentMacro = nullptr;
}
