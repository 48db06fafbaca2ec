// Saving never loses the previous file: a save that fails, wherever it fails, reports 1 and leaves
// the file that was there, with no temporary file behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "engine/options/program_options.h"
#include "file_test_support.h"

using namespace file_test;

namespace {

// Saves documents and macros into real folders and checks the returned code, the bytes at the path
// and the number of folder entries. A test fills the document held by CurrentDocument, which
// writeDocumentFile saves without being passed it, and then puts one obstacle in the way: a size
// limit, a missing folder or a record that cannot be laid out. Other tests cover what a successful
// save carries over and which kinds the record writer leaves out. Process-wide state such as the
// size limit and the viewer mode is put back before a test ends.
std::size_t filesIn(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
    return n;
}

std::vector<std::uint8_t> contentsOf(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(readWholeFile(path, bytes));
    return bytes;
}

// Files written by this process may grow to `bytes` at most while it lives: writes beyond fail
// with EFBIG, as on a full disk.
class FileSizeLimit {
public:
    // Lowers only the soft limit and keeps the hard one, so the destructor can raise it again
    // without privileges. The limit covers the whole process, not one file.
    explicit FileSizeLimit(rlim_t bytes) {
        // The default action of SIGXFSZ ends the process. It must be ignored before the limit
        // drops, so that an oversized write returns an error instead.
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse order: the limit goes back first, so the signal's old
    // action never meets the lowered limit.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }

private:
    rlimit previous_{};
    sighandler_t previousHandler_;
};

}  // namespace

TEST(FileWrite, AWriteErrorInTheMiddleKeepsThePreviousFile) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    TempFolder folder;
    const std::string path = folder.file("doc.zem");
    const std::vector<std::uint8_t> previous = {1, 2, 3, 4, 5};
    ASSERT_TRUE(writeFileAtomically(path, previous));
    std::int32_t result = 0;
    {
        // The inner block ends the limit before the checks run, so nothing they write is cut
        // short.
        const FileSizeLimit limit(1000);  // the document is several times larger
        result = writeDocumentFile(path);
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(contentsOf(path), previous);
    // Every directory entry counts, so a temporary file left beside doc.zem would make this 2.
    EXPECT_EQ(filesIn(folder.path), 1u);
    {
        const FileSizeLimit limit(1000);
        result = saveMacroFile(path, current.doc.macros[0]);  // small enough: this one succeeds
    }
    EXPECT_EQ(result, 0);
    // With the limit gone the same document saves, this time over the macro file written just
    // before.
    EXPECT_EQ(writeDocumentFile(path), 0);
    EXPECT_EQ(contentsOf(path), encode(current.doc));
}

TEST(FileWrite, AnUnwritablePlaceFailsAndWritesNothing) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    TempFolder folder;
    const std::string inMissingFolder = folder.file("no/such/folder/doc.zem");
    EXPECT_EQ(writeDocumentFile(inMissingFolder), 1);
    EXPECT_EQ(saveMacroFile(inMissingFolder, current.doc.macros[0]), 1);
    // A folder in the way is never replaced.
    std::filesystem::create_directory(folder.file("taken.zem"));
    EXPECT_EQ(writeDocumentFile(folder.file("taken.zem")), 1);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken.zem")));
    // The one entry is taken.zem. Had the first save created the folder "no", there would be two.
    EXPECT_EQ(filesIn(folder.path), 1u);
    EXPECT_EQ(writeDocumentFile(""), 1);
}

TEST(FileWrite, ARecordThatCannotBeWrittenFailsTheSaveAndKeepsThePreviousFile) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    TempFolder folder;
    const std::string path = folder.file("doc.zem");
    ASSERT_EQ(writeDocumentFile(path), 0);
    const std::vector<std::uint8_t> saved = contentsOf(path);
    // A calculation whose code count disagrees with its codes cannot be laid out.
    for (elem* e = current.doc.firstElement; e; e = e->nextElement)
        if (e->kind == KindCalculo) static_cast<funcion*>(e)->codeCount = 99;
    EXPECT_EQ(writeDocumentFile(path), 1);
    EXPECT_EQ(contentsOf(path), saved);
    EXPECT_EQ(filesIn(folder.path), 1u);
}

TEST(FileWrite, TheReplacedFileKeepsItsPermissionsAndAViewerSaveItsPlacement) {
    CurrentDocument current;
    buildEveryKindDocument(current.doc);
    TempFolder folder;
    const std::string path = folder.file("doc.zem");
    ASSERT_TRUE(writeFileAtomically(path, std::vector<std::uint8_t>{9}));
    ::chmod(path.c_str(), 0640);
    // The viewer mode and the placement callback are globals. Both are reset before the first
    // ASSERT, because a failed ASSERT leaves the test at once and would pass them on to later
    // tests.
    programOptions.viewerMode = 1;
    documentFileContext.mainWindowPlacement = [] { return WindowPlacement{5, 6, 700, 800, 1}; };
    const std::int32_t result = writeDocumentFile(path);
    programOptions.viewerMode = 0;
    documentFileContext.mainWindowPlacement = nullptr;
    ASSERT_EQ(result, 0);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    std::int32_t placement[5] = {};
    EXPECT_EQ(classifyFile(path, placement), FileClassViewerConstruction);
    EXPECT_EQ(placement[2], 700);
    EXPECT_EQ(placement[4], 1);
}

TEST(FileWrite, KindsThatNeverStandInAListAreNotWritten) {
    for (std::int32_t kind : {std::int32_t{KindLadoPoligono}, std::int32_t{KindEjeX}, std::int32_t{KindCoordenadaY},
                              std::int32_t{KindInterseccion}, std::int32_t{73}, std::int32_t{-1}}) {
        SCOPED_TRACE(kind);
        elem e;
        e.kind = kind;
        FileWriter w;
        EXPECT_EQ(writeElementRecord(w, &e), 0);
        // Returning 0 is not enough: a few bytes left in the writer would shift every record after
        // them.
        EXPECT_TRUE(w.bytes().empty());
    }
}
