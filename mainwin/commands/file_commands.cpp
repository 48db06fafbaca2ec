// The File menu's Open, Save and Save As, `openDocumentFile` through which every path is opened
// (dialog, recent files, command line), and the command-line document. The folder the dialogs open
// in is kept by the window instead of becoming the process's folder, so a relative path given on
// the command line keeps the meaning it had in the shell.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>

#include "document/file_format.h"
#include "document/undo_redo.h"
#include "engine/geometry/coordinates.h"
#include "engine/model/documento.h"
#include "engine/model/element_list.h"
#include "mainwin/PRINCIP.h"
#include "mainwin/commands/document_steps.h"
#include "render/picking.h"
#include "render/view.h"

std::int32_t viewerWindowPlacement[5] = {};

namespace {

constexpr std::int32_t MessageWriteError = 1007;
constexpr std::int32_t MessageInvalidFile = 1098;
constexpr std::int32_t MessageTooManyDocuments = 1099;
constexpr std::int32_t MessageNewerVersion = 1133;

constexpr FileFilter OpenFilter[] = {{"zem", "*.zem"}, {"mac", "*.mac"}, {"*.*", "*.*"}};
constexpr FileFilter SaveFilter[] = {{"zem", "*.zem"}};
const QString DocumentExtension = QStringLiteral("zem");

// The folder the program was started in, taken before anything else can run.
const QString processStartFolder = QDir::currentPath();

std::string nativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Linux file names are case-sensitive: two paths are one document when they resolve to one file.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    const QString canonicalA = first.canonicalFilePath();
    const QString canonicalB = second.canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty()) return canonicalA == canonicalB;
    return QDir::cleanPath(first.absoluteFilePath()) == QDir::cleanPath(second.absoluteFilePath());
}

Documento_zema* findOpenDocument(const QString& path) {
    for (const auto& d : documentList)
        if (!d->filePath.empty() && sameFile(QString::fromStdString(d->filePath), path)) return d.get();
    return nullptr;
}

void noteRecentFile(TForm1& f, const QString& path) {
    if (f.recentFileHook) f.recentFileHook(path);
    else f.addRecentFile(path);
}

WindowPlacement placementOf(const TForm1& f) {
    const QRect bounds = f.isMaximized() || f.isMinimized() ? f.normalGeometry() : f.geometry();
    WindowPlacement p;
    p.left = bounds.left();
    p.top = bounds.top();
    p.height = bounds.height();
    p.width = bounds.width();
    p.state = f.isMinimized() ? 1 : f.isMaximized() ? 2 : 0;
    return p;
}

// 0 written, 1 failed (the previous file is kept).
std::int32_t writeCurrentDocument(const TForm1& f, const QString& path) {
    auto saved = std::exchange(documentFileContext.mainWindowPlacement, [&f] { return placementOf(f); });
    const std::int32_t result = writeDocumentFile(nativePath(path));
    documentFileContext.mainWindowPlacement = std::move(saved);
    return result;
}

// A read-only file the user chose to overwrite becomes writable, as a normal file is.
void makeWritable(const QString& path) {
    QFile file(path);
    if (!file.exists()) return;
    const QFileDevice::Permissions p = file.permissions();
    if (!(p & QFileDevice::WriteOwner)) file.setPermissions(p | QFileDevice::WriteOwner);
}

class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

QString commandLineDocumentPath(const QString& commandLine, const QString& startFolder) {
    QString path = commandLine.trimmed();
    if (path.size() > 1) {
        if (path.startsWith(QLatin1Char('"'))) path.remove(0, 1);
        if (path.endsWith(QLatin1Char('"'))) path.chop(1);
    }
    if (path.isEmpty()) return {};
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(path));
}

// ------------------------------------------------------------------------------------------------
// Opening

int TForm1::openDocumentFile(const QString& requestedPath) {
    if (currentDocument) selectTool(ToolSel, Sel);
    const QString path = requestedPath.isEmpty() ? QString() : QFileInfo(requestedPath).absoluteFilePath();
    const std::string file = nativePath(path);
    const std::int32_t kind = path.isEmpty() ? FileClassUnrecognised : classifyFile(file, viewerWindowPlacement);
    if (kind == FileClassNewerVersion) {
        showProgramMessage(this, MessageNewerVersion, MessageIcon::Error);
        return 0;
    }
    const bool construction = kind == FileClassConstruction || kind == FileClassViewerConstruction;
    if (!construction && kind != FileClassMacro) {
        showProgramMessage(this, MessageInvalidFile, MessageIcon::Error);
        return 0;
    }

    WaitCursor wait;
    Documento_zema* previous = currentDocument;
    Documento_zema* opened = nullptr;
    if (construction) {
        // Checked before the limit: an open document is switched to even with 99 open.
        if (Documento_zema* open = findOpenDocument(path)) {
            noteRecentFile(*this, path);
            switchToDocument(open, 0);
            return 0;
        }
        if (documentList.size() >= static_cast<std::size_t>(MaxDocuments)) {
            showProgramMessage(this, MessageTooManyDocuments, MessageIcon::Error);
            return 0;
        }
        opened = appendDocument(*this, fileTitleOf(path));
    } else if (documentList.empty()) {
        newDocument(1);
    }
    if (!currentDocument) return 0;

    const QSize screen = screenSize();
    documentFileContext.viewWidth = screen.width() * viewScale;
    documentFileContext.viewHeight = screen.height() * viewScale;
    std::int32_t status = ReadFailed;
    elem* list = readConstructionFile(file, status, 0);

    if (status == ReadMacro) {
        // The macro now belongs to the document, which has to be saved to keep it.
        currentDocument->modified = 1;
        return status;
    }
    if (status != ReadConstruction) {
        showProgramMessage(this, status == ReadNewerVersion ? MessageNewerVersion : MessageInvalidFile,
                           MessageIcon::Error);
        // A file that cannot be read leaves no trace: no empty document named after it, which a
        // later save could write over the file.
        if (opened) {
            discardDocument(*this, opened);
            if (previous) switchToDocument(previous, 0);
        }
        return 0;
    }
    // Only now: a file that could not be read would come back from the list just to fail again.
    noteRecentFile(*this, path);

    Documento_zema* d = currentDocument;
    d->filePath = path.toStdString();
    d->modified = 0;
    d->changedSinceOpen = 0;
    updateUndoButtons();
    resetPickState();
    d->pasteCount = 0;
    clearTraceLayer();
    d->firstElement = list;
    d->lastElement = findLastElement(list);
    applyViewRectangle(d, 1);
    growPlaneToView();
    clearShowHiddenMode(*this);
    recomputeAndRepaint(1);
    selectTool(ToolSel, Sel);
    updateCaption();
    showDocumentStatus(*this, *d);

    if (documentCounter == -1) {
        // The grey placeholder gives way to the document read.
        documentCounter = 0;
        closeDocument(documentList.front().get(), 0, 0);
        showDocumentUI(1);
    }
    return status;
}

void TForm1::AbrirClick() {
    selectTool(ToolSel, Sel);
    QString path;
    if (askOpenFileName(path, getCurrentFolder(), DocumentExtension, OpenFilter, 1)) openDocumentFile(path);
}

// ------------------------------------------------------------------------------------------------
// Saving

void TForm1::GuardarClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    if (d->filePath.empty()) {
        GuardarComoClick();
        return;
    }
    const QString path = QString::fromStdString(d->filePath);
    if (writeCurrentDocument(*this, path) != 0) {
        // Said before another name is asked for, so a cancelled Save As leaves no doubt.
        showProgramMessage(this, MessageWriteError, MessageIcon::Warning);
        GuardarComoClick();
        return;
    }
    d->modified = 0;
    noteRecentFile(*this, path);
}

void TForm1::GuardarComoClick() {
    Documento_zema* d = currentDocument;
    if (!d) return;
    QString path = d->filePath.empty() ? QString() : fileTitleOf(QString::fromStdString(d->filePath));
    if (path.isEmpty()) path = documentTitle(d);
    if (!askSaveFileName(path, getCurrentFolder(), DocumentExtension, SaveFilter, 1)) return;
    makeWritable(path);
    if (writeCurrentDocument(*this, path) != 0) {
        showProgramMessage(this, MessageWriteError, MessageIcon::Warning);
        return;
    }
    d->filePath = path.toStdString();
    renameDocument(*this, d, fileTitleOf(path));  // its entry stays selected
    noteRecentFile(*this, path);
    updateCaption();
    d->modified = 0;
}

// ------------------------------------------------------------------------------------------------
// File dialogs

int TForm1::askOpenFileName(QString& buffer, const QString& initialFolder, const QString& defaultExtension,
                            std::span<const FileFilter> filter, int followFolder) {
    const FileDialogRequest request{initialFolder, QString(), defaultExtension, filter};
    const QString chosen = dialogPort().chooseOpenPath(this, request);
    if (chosen.isEmpty()) return 0;
    buffer = QFileInfo(chosen).absoluteFilePath();
    if (followFolder) currentFolder = QFileInfo(buffer).absolutePath();
    return 1;
}

int TForm1::askSaveFileName(QString& buffer, const QString& initialFolder, const QString& defaultExtension,
                            std::span<const FileFilter> filter, int followFolder) {
    const FileDialogRequest request{initialFolder, buffer, defaultExtension, filter};
    QString chosen = dialogPort().chooseSavePath(this, request);
    if (chosen.isEmpty()) return 0;
    if (QFileInfo(chosen).suffix().isEmpty() && !defaultExtension.isEmpty())
        chosen += QLatin1Char('.') + defaultExtension;
    buffer = QFileInfo(chosen).absoluteFilePath();
    if (followFolder) currentFolder = QFileInfo(buffer).absolutePath();
    return 1;
}

QString TForm1::getCurrentFolder() const { return currentFolder.isEmpty() ? QDir::currentPath() : currentFolder; }

// ------------------------------------------------------------------------------------------------
// The command-line document

void TForm1::setCommandLine(const QString& commandLine) {
    commandLinePath = commandLineDocumentPath(commandLine, processStartFolder);
}

void TForm1::openStartupDocument() {
    if (!commandLinePath.isEmpty() && openDocumentFile(commandLinePath) != 0) return;
    if (documentList.empty()) newDocument(1);
    updateCaption();
}
