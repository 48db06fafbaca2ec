// The recent-files submenu, the last folders of the file dialogs and the Macros menu. Each recent
// item keeps its path in data(): the caption is only for display ("&&" stands for a "&" in a path).
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "document/qt/recent_files.h"
#include "engine/model/documento.h"
#include "engine/options/program_options.h"
#include "engine/texts/text_tables.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/canvas/canvas_state_machine.h"

namespace {

// Keeps two menus in step with the program's data. For recent files, the actions themselves hold
// the list: it is read back from their data(), changed, and shown again in full, and the settings
// are touched only on load, save and clear. For macros, buildMacrosMenu numbers the items and
// findMacroByMenuIndex turns a number back into a macro by walking the documents in the same
// order, so the two must change together. The last folders are loaded and saved here as well.
constexpr std::int32_t TextMacrosOfThisDocument = 1118;
constexpr std::int32_t TextMacrosOfOtherDocuments = 1119;

// A single "&" in a Qt menu caption marks the shortcut letter and is not drawn, so "R&D" has to
// become "R&&D".
QString displayed(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

// The paths come out in item order, which is newest first because showRecentPaths fills the items
// that way. Null and emptied items are skipped.
QStringList usedRecentPaths(const TForm1& f) {
    QStringList paths;
    for (QAction* item : f.recentFileItems)
        if (item && !item->data().toString().isEmpty()) paths.append(item->data().toString());
    return paths;
}

void clearRecentSubmenu(TForm1& f) {
    // removeAction only detaches: the recent items belong to the form and are used again by the
    // next showRecentPaths.
    for (QAction* a : f.M_abrir_recientes->actions()) f.M_abrir_recientes->removeAction(a);
}

// Items 0.. take the paths, the rest are freed; the submenu shows the used ones, or the header.
void showRecentPaths(TForm1& f, const QStringList& newestFirst) {
    clearRecentSubmenu(f);
    for (int k = 0; k < RecentFileLimit; ++k) {
        QAction* item = f.recentFileItems[k];
        if (k < newestFirst.size()) {
            // The digit is the item's shortcut key: path "R&D/a" in slot 0 reads "&0 R&&D/a",
            // while data() keeps the path as it is.
            item->setText(QStringLiteral("&%1 ").arg(k) + displayed(newestFirst[k]));
            item->setData(newestFirst[k]);
            f.M_abrir_recientes->addAction(item);
        } else {
            item->setText(QString());
            item->setData(QVariant());
        }
    }
    if (newestFirst.isEmpty()) f.M_abrir_recientes->addAction(f.recentFilesHeader);
}

// The action belongs to the menu, so buildMacrosMenu deletes it with the other items on the next
// rebuild.
QAction* addDisabledHeader(QMenu* menu, std::int32_t textId) {
    QAction* header = menu->addAction(QString::fromStdString(messageText(textId)));
    header->setEnabled(false);
    return header;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Recent files

void TForm1::createRecentFileItems() {
    // The slots are filled together, so the first one answers for them all. showRecentPaths uses
    // every slot without a null test, so this must have run before it.
    if (recentFileItems[0]) return;
    for (int k = 0; k < RecentFileLimit; ++k) {
        auto* item = new QAction(this);
        item->setObjectName(QStringLiteral("recentFileItem%1").arg(k));
        connect(item, &QAction::triggered, this, [this, item] { recentFileClick(item); });
        recentFileItems[k] = item;
    }
}

void TForm1::addRecentFile(const QString& path) {
    createRecentFileItems();
    if (path.isEmpty()) return;
    QStringList paths = usedRecentPaths(*this);
    addRecentPath(paths, path);
    showRecentPaths(*this, paths);
}

void TForm1::recentFileClick(QAction* item) {
    if (!item) return;
    const QString path = item->data().toString();
    if (path.isEmpty()) return;
    // A file that fails to open keeps its place in the list. The path was copied out first because
    // addRecentFile rewrites the data of the items, this one included.
    if (openDocumentFile(path) != 0) addRecentFile(path);
}

void TForm1::saveRecentFiles() {
    // The empty list's header: nothing is written, so a cleared list stays cleared.
    const QList<QAction*> shown = M_abrir_recientes->actions();
    if (shown.isEmpty() || shown.front() == recentFilesHeader) return;
    writeRecentFiles(usedRecentPaths(*this));
}

void TForm1::loadRecentFiles() {
    const QStringList stored = readRecentFiles();
    // Each path added becomes the newest, so the stored list is replayed from its end: for A, B, C
    // the calls are C, B, A, and A is on top again.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) addRecentFile(*it);
}

void TForm1::M_borrar_recientesClick() {
    createRecentFileItems();
    showRecentPaths(*this, {});
    deleteRecentFiles();
}

// ------------------------------------------------------------------------------------------------
// Last folders. The document folder is the window's, never the process's: a relative path given
// on the command line keeps its meaning.

void TForm1::loadLastFolders() {
    // With no stored folder, or one that is gone, currentFolder keeps its value; the macro folder
    // falls back to the program's folder when none is stored.
    if (const std::optional<QString> folder = readLastDocumentFolder(); folder && QFileInfo(*folder).isDir())
        currentFolder = *folder;
    const std::optional<QString> macros = readLastMacroFolder();
    macroFolder = macros ? *macros : QString::fromStdString(programOptions.programFolder);
}

void TForm1::saveLastFolders() { writeLastFolders(getCurrentFolder(), macroFolder); }

// ------------------------------------------------------------------------------------------------
// The Macros menu

void TForm1::buildMacrosMenu() {
    // actions() returns a copy of the list, so removing items inside the loop is allowed. M_macros
    // is the one entry that outlives a rebuild.
    for (QAction* a : M_MacCon->actions()) {
        if (a == M_macros) continue;
        M_MacCon->removeAction(a);
        if (QMenu* submenu = a->menu()) submenu->deleteLater();  // takes its items with it
        else if (a->parent() == M_MacCon) a->deleteLater();
    }

    // One count runs through the whole menu, the current document first and then the others in
    // documentList order. With 2 macros in the current document and 3 in another, the tags are 0,
    // 1 and 2, 3, 4.
    int tag = 0;
    auto addMacroItem = [this, &tag](QMenu* menu, const macro& m) {
        QAction* item = menu->addAction(displayed(QString::fromStdString(m.name)));
        item->setData(tag++);
        connect(item, &QAction::triggered, this, [this, item] { macroMenuItemClick(item); });
    };

    if (currentDocument && !currentDocument->macros.empty()) {
        M_MacCon->addSeparator();
        addDisabledHeader(M_MacCon, TextMacrosOfThisDocument);
        for (const macro& m : currentDocument->macros) addMacroItem(M_MacCon, m);
    }
    bool headerShown = false;
    for (const auto& doc : documentList) {
        if (doc.get() == currentDocument || doc->macros.empty()) continue;
        if (!headerShown) {
            M_MacCon->addSeparator();
            addDisabledHeader(M_MacCon, TextMacrosOfOtherDocuments);
            headerShown = true;
        }
        auto* submenu = new QMenu(documentTitle(doc.get()), M_MacCon);
        M_MacCon->addMenu(submenu);
        for (const macro& m : doc->macros) addMacroItem(submenu, m);
    }
}

// Undoes the numbering of buildMacrosMenu by taking off each document's count in turn: with 2
// macros in the current document, index 3 becomes position 1 in the next document that has macros.
// The result points into the document's own list, and is null when the index lies past the last
// macro.
macro* TForm1::findMacroByMenuIndex(int index) {
    if (index < 0) return nullptr;
    std::size_t position = static_cast<std::size_t>(index);
    if (currentDocument) {
        if (position < currentDocument->macros.size()) return &currentDocument->macros[position];
        position -= currentDocument->macros.size();
    }
    for (const auto& doc : documentList) {
        if (doc.get() == currentDocument) continue;
        if (position < doc->macros.size()) return &doc->macros[position];
        position -= doc->macros.size();
    }
    return nullptr;
}

void TForm1::macroMenuItemClick(QAction* item) {
    if (!item) return;
    macro* chosen = findMacroByMenuIndex(item->data().toInt());
    if (!chosen) return;  // the documents changed since the menu was built
    currentMacro = chosen;
    // The canvas applies its own copy of the choice.
    if (CanvasStateMachine* machine = canvasMachine()) machine->currentMacro = chosen;
    selectTool(ToolMacroAplicar, B_MacCon);
}
