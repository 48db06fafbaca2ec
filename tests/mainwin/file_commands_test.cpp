// Open, Save and Save As on the real window with real files in a temporary folder: every kind of
// file the open meets, a file already open, the placeholder, macro files, the dialogs' folder,
// saving under the proposed name, onto a read-only file, and saves that fail.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QToolButton>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "document_fixture.h"

namespace {

// Runs the window's open, save and save-as commands against real files in a temporary folder, with
// the file dialogs answered from queues that a test fills beforehand. The fixture records the
// dialog requests and messages, and the tests compare them with the document list, the titles and
// what is on disk. Saved files are decoded again to count their elements, so a save is judged by
// its contents. The last part covers the command line: first the path parsing alone, then a form
// that is made, given its command line and only then told to open its startup document.
std::vector<std::uint8_t> bytesOf(const QByteArray& a) { return std::vector<std::uint8_t>(a.begin(), a.end()); }

// A file that cannot be opened gives the same empty array as a file with no bytes.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The number of elements in a document file as the reader sees it; -1 when it does not read.
int elementsInFile(const QString& path) {
    const std::vector<std::uint8_t> bytes = bytesOf(fileBytes(path));
    ConstructionFileContents contents;
    // Any other result of the reader gives -1, which leaves 0 to mean a file that reads well and
    // holds no elements.
    if (decodeConstructionFile(bytes, 0, MaxMacros, contents) != ReadConstruction) return -1;
    return elementListLength(contents.elements.head());
}

// Truncated and Newer start as the same file as Valid and are then damaged; Text is written from
// scratch and Missing is never created.
enum class FileMaker { Valid, Truncated, Newer, Missing, Text };

// One row of the table: the file to build, the value the open must return and the id of the error
// message it must show. Here a result of 1 goes with no message.
struct OpenCase {
    const char* name;
    FileMaker maker;
    int result;
    std::int32_t message;  // 0: none
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of OpenCase;
// without it a failure would print the struct as raw bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

class OpenFile : public DocumentsTest, public ::testing::WithParamInterface<OpenCase> {
protected:
    // Returns the same path for each kind, so the title expected after a successful open does not
    // depend on the case.
    QString make(FileMaker maker) {
        const QString path = pathIn(QStringLiteral("plano.zem"));
        if (maker == FileMaker::Missing) return path;
        if (maker == FileMaker::Text) {
            writeBytes(path, {'h', 'o', 'l', 'a', '\n'});
            return path;
        }
        writeConstruction(path, 3);
        QByteArray bytes = readBytes(path);
        // The beginning stays intact, so the reader gets well into the file before it fails, and
        // nothing of what it had read may reach the open documents.
        if (maker == FileMaker::Truncated) bytes.truncate(bytes.size() - 30);  // inside the last record
        // Stores 501 low byte first, as 245 and then 1. The rest of the file is untouched, so this
        // number alone must cause the refusal.
        if (maker == FileMaker::Newer) bytes[0] = static_cast<char>(501 & 0xFF), bytes[1] = static_cast<char>(501 >> 8);
        writeBytes(path, bytesOf(bytes));
        return path;
    }
};

TEST_P(OpenFile, EachKindOfFileGetsItsResultAndAFailureChangesNothing) {
    const OpenCase c = GetParam();
    TForm1& f = startForm();
    // Gives the start document one element and the modified flag, so a failed open has work it
    // could lose and a successful one has to add a second document.
    modifyCurrent();
    Documento_zema* before = currentDocument;
    std::vector<QString> recent;
    // Collects the paths reported as recently used; a failed open must report none.
    f.recentFileHook = [&](const QString& p) { recent.push_back(p); };
    const QString path = make(c.maker);

    EXPECT_EQ(f.openDocumentFile(path), c.result);

    if (c.message) {
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_TRUE(dialogs.showed(c.message, MessageIcon::Error));
    } else {
        EXPECT_TRUE(dialogs.messages.empty());
    }
    if (c.result == 1) {
        ASSERT_EQ(documentList.size(), 2u);
        const Documento_zema& d = *currentDocument;
        EXPECT_EQ(&d, documentList[1].get());
        EXPECT_EQ(QString::fromStdString(d.filePath), path);
        EXPECT_EQ(d.modified, 0);
        EXPECT_EQ(elementListLength(d.firstElement), 3);
        // The list's last pointer must agree with its links, since a wrong tail would misplace
        // elements appended later.
        EXPECT_EQ(d.lastElement->nextElement, nullptr);
        EXPECT_EQ(f.documentTitle(&d), QStringLiteral("plano"));
        EXPECT_EQ(f.CB_doc->itemText(1), QStringLiteral("plano"));
        EXPECT_EQ(f.CB_doc->currentIndex(), 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - plano"));
        EXPECT_EQ(recent, std::vector<QString>{path});
    } else {
        // The open work is as it was: the same one document, current, modified, on screen.
        ASSERT_EQ(documentList.size(), 1u);
        EXPECT_EQ(currentDocument, before);
        EXPECT_EQ(before->modified, 1);
        EXPECT_EQ(elementListLength(before->firstElement), 1);
        // Neither the document box nor the menu may keep an entry for the file that failed.
        EXPECT_EQ(f.CB_doc->count(), 1);
        EXPECT_EQ(f.M_documento->actions().size(), 9);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - Documento 1"));
        EXPECT_TRUE(recent.empty());
    }
}

// The last argument turns the row's name into part of the test name, so names must be unique and
// made of letters, digits or underscores. Newer has a message of its own; the other failures share
// 1098.
INSTANTIATE_TEST_SUITE_P(Files, OpenFile,
                         ::testing::Values(
                             // name         file                  result message
                             OpenCase{"Valid",     FileMaker::Valid,     1, 0},
                             OpenCase{"Truncated", FileMaker::Truncated, 0, 1098},
                             OpenCase{"Newer",     FileMaker::Newer,     0, 1133},
                             OpenCase{"Missing",   FileMaker::Missing,   0, 1098},
                             OpenCase{"Text",      FileMaker::Text,      0, 1098}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, OpeningAFileAlreadyOpenSwitchesToIt) {
    TForm1& f = startForm();
    int recentCalls = 0;
    f.recentFileHook = [&](const QString&) { ++recentCalls; };
    const QString path = pathIn(QStringLiteral("a.zem"));
    writeConstruction(path, 2);
    ASSERT_EQ(f.openDocumentFile(path), 1);
    Documento_zema* opened = currentDocument;
    f.B_NuevoClick();
    // The extra "/./" makes the text differ from the stored path, so the match has to be made on
    // the file meant and not on the spelling. The result 0 says that no document was loaded; it is
    // not an error here, as the empty message list shows.
    EXPECT_EQ(f.openDocumentFile(folder.path() + QStringLiteral("/./a.zem")), 0);
    EXPECT_EQ(currentDocument, opened);
    // The start document, the opened file and the new one; the second open adds none.
    EXPECT_EQ(documentList.size(), 3u);
    // Switching to an open file counts as using it, so both calls report it.
    EXPECT_EQ(recentCalls, 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(DocumentsTest, WithNinetyNineOpenANewFileIsRefusedButAnOpenOneIsShown) {
    TForm1& f = startForm();
    const QString open = pathIn(QStringLiteral("open.zem"));
    const QString other = pathIn(QStringLiteral("other.zem"));
    writeConstruction(open, 1);
    writeConstruction(other, 1);
    ASSERT_EQ(f.openDocumentFile(open), 1);
    Documento_zema* opened = currentDocument;
    while (documentList.size() < static_cast<std::size_t>(MaxDocuments)) f.B_NuevoClick();
    EXPECT_EQ(f.openDocumentFile(other), 0);
    EXPECT_TRUE(dialogs.showed(1099, MessageIcon::Error));
    EXPECT_EQ(documentList.size(), static_cast<std::size_t>(MaxDocuments));
    // The search for an already open file must come before the limit check; otherwise this call
    // would show the message a second time instead of switching.
    EXPECT_EQ(f.openDocumentFile(open), 0);
    EXPECT_EQ(currentDocument, opened);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(DocumentsTest, OpeningWhileNoDocumentIsShownReplacesThePlaceholder) {
    TForm1& f = startForm();
    // Closing the only document leaves a placeholder in the list, and a documentCounter of -1
    // marks that state.
    f.M_cerrardocClick();
    ASSERT_EQ(documentCounter, -1);
    const QString path = pathIn(QStringLiteral("plano.zem"));
    writeConstruction(path, 2);
    EXPECT_EQ(f.openDocumentFile(path), 1);
    // Still one entry: the opened file takes the placeholder's place instead of joining it.
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
    EXPECT_NE(documentCounter, -1);
    EXPECT_TRUE(f.Panel1->isVisible());
    EXPECT_TRUE(f.Guardar->isVisible());
    EXPECT_EQ(f.CB_doc->count(), 1);
    EXPECT_EQ(f.CB_doc->currentText().toStdString(), "plano");
    EXPECT_TRUE(f.CB_doc->isEnabled());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - plano"));
    f.B_NuevoClick();
    // The opened file used up no number, so the first new document after it is number 1.
    EXPECT_EQ(f.documentTitle(currentDocument), QStringLiteral("Documento 1"));
}

TEST_F(DocumentsTest, AMacroFileJoinsTheCurrentDocumentAndMarksItModified) {
    TForm1& f = startForm();
    macro m;
    m.version = 500;
    // Must match the length of inputClasses, here two points.
    m.inputCount = 2;
    m.inputClasses = {ClassPunto, ClassPunto};
    m.name = "Punto medio";
    elem* mid = allocateElem();
    mid->kind = KindPuntoMedio;
    // The two inputs take serials 0 and 1, so the macro's own element is 2 and names its parents
    // by those serials. A serial of -1 stands for no such element.
    mid->serial = 2;
    mid->parent1Serial = 0;
    mid->parent2Serial = 1;
    mid->parent3Serial = -1;
    mid->colourDriverSerial = -1;
    mid->visible = 1;
    mid->defined = 1;
    m.firstElement = mid;
    const QString path = pathIn(QStringLiteral("medio.mac"));
    // Here 0 means success, unlike openDocumentFile, which returns 1.
    ASSERT_EQ(saveMacroFile(path.toStdString(), m), 0);

    // Queued before the trigger, because the dialog is answered while the action runs.
    dialogs.openPaths.push_back(path);
    f.Abrir1->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    // A macro file opens no document of its own; it is added to the current one, which therefore
    // needs saving.
    ASSERT_EQ(documentList.size(), 1u);
    ASSERT_EQ(currentDocument->macros.size(), 1u);
    EXPECT_EQ(currentDocument->macros[0].name, "Punto medio");
    EXPECT_EQ(currentDocument->modified, 1);
}

TEST_F(DocumentsTest, TheOpenDialogStartsInTheCurrentFolderAndTheFolderFollowsTheChoice) {
    TForm1& f = startForm();
    // The chosen file lies in a subfolder, so the folder the dialog starts in and the folder
    // remembered afterwards can be told apart.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("sub")));
    const QString path = pathIn(QStringLiteral("sub/plano.zem"));
    writeConstruction(path, 1);
    f.currentFolder = folder.path();
    dialogs.openPaths.push_back(path);
    QTest::mouseClick(f.B_doc_abrir, Qt::LeftButton);
    ASSERT_EQ(dialogs.openRequests.size(), 1u);
    const FileDialogRequest& r = dialogs.openRequests[0];
    EXPECT_EQ(r.initialFolder, folder.path());
    EXPECT_EQ(r.defaultExtension, QStringLiteral("zem"));
    ASSERT_EQ(r.filters.size(), 3u);
    EXPECT_STREQ(r.filters[0].pattern, "*.zem");
    EXPECT_STREQ(r.filters[1].pattern, "*.mac");
    EXPECT_STREQ(r.filters[2].pattern, "*.*");
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
    EXPECT_EQ(f.getCurrentFolder(), pathIn(QStringLiteral("sub")));

    dialogs.openPaths.push_back(QString());  // cancelled: nothing happens
    f.AbrirClick();
    // The start document and the file opened above; the cancelled dialog adds nothing.
    EXPECT_EQ(documentList.size(), 2u);
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---- Saving ---------------------------------------------------------------------------------------

TEST_F(DocumentsTest, SavingANewDocumentProposesItsNameAndThenSavesInPlace) {
    TForm1& f = startForm();
    std::vector<QString> recent;
    f.recentFileHook = [&](const QString& p) { recent.push_back(p); };
    // Saving the second document shows that the proposed name comes from that document's title and
    // is not a fixed text.
    f.B_NuevoClick();
    modifyCurrent();
    f.currentFolder = folder.path();
    dialogs.savePaths.push_back(pathIn(QStringLiteral("mio")));  // typed without its extension
    QTest::mouseClick(f.B_doc_guardar, Qt::LeftButton);

    ASSERT_EQ(dialogs.saveRequests.size(), 1u);
    EXPECT_EQ(dialogs.saveRequests[0].proposedName, QStringLiteral("Documento 2"));
    EXPECT_EQ(dialogs.saveRequests[0].initialFolder, folder.path());
    ASSERT_EQ(dialogs.saveRequests[0].filters.size(), 1u);
    EXPECT_STREQ(dialogs.saveRequests[0].filters[0].pattern, "*.zem");
    // The name was given as "mio", so the save has to add the extension before it writes and
    // before it stores the path.
    const QString path = pathIn(QStringLiteral("mio.zem"));
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
    EXPECT_EQ(currentDocument->modified, 0);
    EXPECT_EQ(elementsInFile(path), 1);
    EXPECT_EQ(f.CB_doc->itemText(1), QStringLiteral("mio"));
    EXPECT_EQ(f.documentTitle(currentDocument), QStringLiteral("mio"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - mio"));
    EXPECT_EQ(recent, std::vector<QString>{path});

    // The document now has a path, so the next save must write there without a dialog, and the
    // file grows from one element to two.
    modifyCurrent();
    f.Guardar->trigger();
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);  // no second question
    EXPECT_EQ(elementsInFile(path), 2);
    EXPECT_EQ(currentDocument->modified, 0);
    EXPECT_EQ(recent.size(), 2u);

    // Save As proposes the file's own title.
    dialogs.savePaths.push_back(pathIn(QStringLiteral("copia.zem")));
    f.GuardarComo->trigger();
    EXPECT_EQ(dialogs.saveRequests[1].proposedName, QStringLiteral("mio"));
    EXPECT_EQ(elementsInFile(pathIn(QStringLiteral("copia.zem"))), 2);
    // The same entry, index 1, takes the new title, because the open document now belongs to the
    // new file.
    EXPECT_EQ(f.CB_doc->itemText(1), QStringLiteral("copia"));
}

TEST_F(DocumentsTest, SaveAsOntoAReadOnlyFileReplacesItAndLeavesItWritable) {
    TForm1& f = startForm();
    const QString path = pathIn(QStringLiteral("solo.zem"));
    writeConstruction(path, 4);
    // Set only after the file is written, since the helper needs write access to create it.
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    modifyCurrent();
    dialogs.savePaths.push_back(path);
    f.GuardarComoClick();
    EXPECT_TRUE(dialogs.messages.empty());
    // The old file held 4 elements and the document holds 1, so the count proves that the contents
    // were replaced.
    EXPECT_EQ(elementsInFile(path), 1);
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::WriteOwner);
    EXPECT_EQ(currentDocument->modified, 0);
}

TEST_F(DocumentsTest, SaveAsIntoAFolderThatCannotHoldFilesReportsTheFailure) {
    TForm1& f = startForm();
    modifyCurrent();
    // A regular file in the middle of the path makes the save fail for the superuser too, which
    // the permission test below cannot do.
    writeConstruction(pathIn(QStringLiteral("archivo")), 0);  // a file where a folder should be
    dialogs.savePaths.push_back(pathIn(QStringLiteral("archivo/plano.zem")));
    f.GuardarComoClick();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.showed(1007, MessageIcon::Warning));
    // A failed save must not take on the path or clear the modified flag, or the document would
    // pass for saved.
    EXPECT_TRUE(currentDocument->filePath.empty());
    EXPECT_EQ(currentDocument->modified, 1);
    EXPECT_EQ(f.CB_doc->itemText(0), QStringLiteral("Documento 1"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - Documento 1"));
}

TEST_F(DocumentsTest, SaveAsIntoAFolderWithoutWritePermissionReportsTheFailure) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    TForm1& f = startForm();
    modifyCurrent();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("cerrada")));
    const QString locked = pathIn(QStringLiteral("cerrada"));
    // Reading and entering the folder stay allowed; only creating a file in it is refused.
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    dialogs.savePaths.push_back(locked + QStringLiteral("/plano.zem"));
    f.GuardarComoClick();
    // Restored before the checks, so the clean-up meets an ordinary folder whatever they find.
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(dialogs.showed(1007, MessageIcon::Warning));
    EXPECT_TRUE(currentDocument->filePath.empty());
    EXPECT_EQ(currentDocument->modified, 1);
}

// While it is alive no file of the process may grow past `bytes`: a full disk, for root too.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, because the default action of SIGXFSZ ends the
    // process. Only the soft limit is lowered; the hard one stays, so the destructor can raise it
    // again without privileges.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the limit is lifted first, so no write can meet the default
    // signal action while the limit is still low.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit a second time, possibly while another object still relies on
    // it.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};

TEST_F(DocumentsTest, ASaveThatFailsSaysSoAndKeepsThePreviousFile) {
    TForm1& f = startForm();
    const QString path = pathIn(QStringLiteral("plano.zem"));
    writeConstruction(path, 2);
    ASSERT_EQ(f.openDocumentFile(path), 1);
    const QByteArray before = readBytes(path);
    // Fifty more changes make the document outgrow the limit set below, which is the old file's
    // size plus 64 bytes. The write can therefore start and has to fail partway.
    for (int i = 0; i < 50; ++i) modifyCurrent();
    dialogs.savePaths.push_back(QString());  // Save As is offered next; the user cancels it
    {
        // The inner block ends the limit before the checks and before the later save, which needs
        // the room.
        const FileSizeLimit limit(static_cast<rlim_t>(before.size() + 64));
        f.GuardarClick();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.showed(1007, MessageIcon::Warning));
    EXPECT_EQ(dialogs.saveRequests.size(), 1u);
    // The old bytes must survive a write that broke off, so new contents may replace the file only
    // once they are complete.
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), path);
    EXPECT_EQ(currentDocument->modified, 1);
    // The failed attempt must not leave a partial or temporary file in the folder either.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("plano.zem")});

    f.GuardarClick();  // with room again it succeeds in place
    // The 2 elements read from the file plus the 50 added, so the failed save lost none of them.
    EXPECT_EQ(elementsInFile(path), 52);
    EXPECT_EQ(currentDocument->modified, 0);
}

// ---- The command-line document -----------------------------------------------------------------------

struct CommandLineCase {
    const char* commandLine;
    const char* path;  // relative ones are under /start
};

// The brackets make blanks visible: the case of three spaces prints as [   ].
void PrintTo(const CommandLineCase& c, std::ostream* os) { *os << '[' << c.commandLine << ']'; }

// The parser takes the start folder as an argument, so these cases need neither a window nor real
// folders.
class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, QuotesAndBlanksGoAndRelativePathsStartWhereTheProgramStarted) {
    const CommandLineCase c = GetParam();
    EXPECT_EQ(commandLineDocumentPath(QString::fromUtf8(c.commandLine), QStringLiteral("/start")),
              QString::fromUtf8(c.path));
}

// Outer blanks go first, then one enclosing pair of quotes, so blanks inside a path survive. A
// relative path is joined to /start and tidied: "../otro/doc.zem" becomes "/otro/doc.zem". A lone
// quote is no pair and stays as a file name, while an empty pair gives an empty path and not the
// start folder.
INSTANTIATE_TEST_SUITE_P(Paths, CommandLine,
                         ::testing::Values(
                             // command line                 path
                             CommandLineCase{"",                        ""},
                             CommandLineCase{"   ",                     ""},
                             CommandLineCase{"\"/a b/c.zem\"   ",       "/a b/c.zem"},
                             CommandLineCase{"  /a/c.zem",              "/a/c.zem"},
                             CommandLineCase{"doc.zem",                 "/start/doc.zem"},
                             CommandLineCase{"\"sub dir/doc.zem\"",     "/start/sub dir/doc.zem"},
                             CommandLineCase{"../otro/doc.zem",         "/otro/doc.zem"},
                             CommandLineCase{"\"",                      "/start/\""},
                             CommandLineCase{"\"\"",                    ""}));

TEST_F(DocumentsTest, ARelativeCommandLinePathOpensTheFileBesideTheStartFolder) {
    // The test program starts in its working folder; a later change of folder (the last
    // dialog folder of an earlier run) must not change what the command line meant.
    const QString start = QDir::currentPath();
    // Made inside the working folder so that the file has a short relative path from there; the
    // object removes the folder when the test ends.
    QTemporaryDir beside(start + QStringLiteral("/cmdline-XXXXXX"));
    ASSERT_TRUE(beside.isValid());
    const QString file = QDir(beside.path()).filePath(QStringLiteral("plano.zem"));
    writeConstruction(file, 2);
    const QString relative = QDir(start).relativeFilePath(file);

    // The form is made while the program is still in its start folder and before any document is
    // opened, so the command line can be set first.
    TForm1& f = makeForm();
    // From here the relative path would lead nowhere if it were resolved against the current
    // folder.
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    f.setCommandLine(QStringLiteral("\"") + relative + QStringLiteral("\" "));
    f.openStartupDocument();
    // The working folder is shared by the whole process, so it is put back before any check can
    // leave the test early.
    QDir::setCurrent(start);

    EXPECT_TRUE(dialogs.messages.empty());
    // The file's document is the only one; no empty document is opened beside it.
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(QString::fromStdString(currentDocument->filePath), file);
    EXPECT_EQ(elementListLength(currentDocument->firstElement), 2);
}

TEST_F(DocumentsTest, AStartupDocumentThatCannotBeOpenedGivesOneNewDocument) {
    TForm1& f = makeForm();
    // This file is never created, so the startup open must fail.
    f.setCommandLine(pathIn(QStringLiteral("falta.zem")));
    f.openStartupDocument();
    EXPECT_TRUE(dialogs.showed(1098, MessageIcon::Error));
    // After the message the startup falls back to an ordinary new document, so the window is never
    // left without one.
    ASSERT_EQ(documentList.size(), 1u);
    EXPECT_EQ(f.documentTitle(currentDocument), QStringLiteral("Documento 1"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("ZEMA - Documento 1"));
}

}  // namespace
