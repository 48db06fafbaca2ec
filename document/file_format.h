// Document (".zem") and macro (".mac") files, versions 100 to 500 read, 500 written. A file is read
// and checked whole before anything is installed; a save goes through a temporary file and a
// rename. The byte layout itself is in file_layout.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "document/byte_stream.h"
#include "engine/model/documento.h"
#include "engine/model/elem.h"

// Second int32 of every file. Files of version 300 and lower may carry the old numbers.
enum DocumentFileKind : std::int32_t {
    FileKindOldConstruction = 1,
    FileKindOldMacro = 2,
    FileKindConstruction = 10,
    FileKindViewerConstruction = 11,
    FileKindMacro = 20,
};

constexpr std::int32_t FileFormatVersion = 500;  // written
constexpr std::int32_t OldestFileVersion = 100;  // the oldest read

// Results of `classifyFile`.
enum FileClass : std::int32_t {
    FileClassNewerVersion = -1,
    FileClassUnrecognised = 0,
    FileClassConstruction = 1,
    FileClassMacro = 2,
    FileClassViewerConstruction = 11,
};

// Status of `readConstructionFile`.
enum ReadStatus : std::int32_t {
    ReadNewerVersion = -1,
    ReadFailed = 0,
    ReadConstruction = 1,
    ReadMacro = 2,
};
constexpr std::int32_t ReadMacroFilesOnly = 20;  // the mode that accepts macro files only

// The macro block limits the reader enforces.
constexpr std::int32_t MaxMacroInputs = 100;

// Where the main window stood when a viewer-mode document was saved.
struct WindowPlacement {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t state = 0;  // 0 normal, 1 minimised, 2 maximised
};

// What the files need from the windows above them; the main window fills it at start-up.
struct DocumentFileContext {
    // The main window's placement, recorded by a save in viewer mode (`programOptions.viewerMode`).
    std::function<WindowPlacement()> mainWindowPlacement;
    // Extent of the view a read document gets: the screen size times `viewScale`.
    double viewWidth = 1024.0;
    double viewHeight = 768.0;
};
extern DocumentFileContext documentFileContext;

// ---- Saving ------------------------------------------------------------------------------------

// Writes the current document (in viewer mode with the main window's placement): 0 written,
// 1 failed (also when our own reader would refuse the bytes). The previous file at path is kept on
// every failure.
std::int32_t writeDocumentFile(const std::string& path);
// The document's bytes; placement given = a viewer-mode file. Renumbers the list and stores its
// links as serials (`serializeLinks`). Empty when an element cannot be represented.
std::vector<std::uint8_t> encodeDocumentFile(Documento_zema& doc, const WindowPlacement* placement);

// 1 written, 0 the element cannot be represented (a kind that never stands in a list, arrays that
// do not match their counts); nothing is appended then.
std::int32_t writeElementRecord(FileWriter& file, const elem* e);
// 0 written, 1 an element record failed.
std::int32_t writeMacroBlock(FileWriter& file, const macro& m);
// 0 written, 1 failed (also when our own reader would refuse the bytes); the previous file at path
// is kept on failure.
std::int32_t saveMacroFile(const std::string& path, const macro& m);

// ---- Reading -----------------------------------------------------------------------------------

// 0 unrecognised or unreadable, -1 newer version, 1 construction, 11 viewer construction
// (placement filled: left, top, height, width, state), 2 macro file.
std::int32_t classifyFile(const std::string& path, std::int32_t placement[5]);

// Reads a file into the current document. Status 1: a construction; the document's options, view,
// traced elements, animations and the file's macros are installed, and the list read is returned
// for the caller to install as the document's element list. Status 2: a macro file; the macro
// (header and elements) is appended to the current document's macro table and its element list
// is returned (owned by the macro). Status -1 newer version, 0 failure: null, nothing changed.
// Mode `ReadMacroFilesOnly` accepts macro files only; any other value accepts both.
elem* readConstructionFile(const std::string& path, std::int32_t& status, std::int32_t mode);

// One animation record of a file.
struct FileAnimationRecord {
    std::int32_t serial = 0;
    std::int32_t playing = 0;
    std::int32_t reverse = 0;
    std::int32_t speed = 0;
};

// The header fields of a document file after the kind (and placement), as stored.
struct DocumentFileHeader {
    std::int32_t backgroundColour = 0;
    std::int32_t hiddenColour = 0;
    std::int32_t selectionColour = 0;
    std::int32_t lengthUnit = 0;
    std::int32_t angleUnit = 0;
    std::int32_t pixelsPerUnit = 0;
    std::int32_t coordinateSystem = 0;
    std::int32_t smoothDrawing = 0;
    double viewLeft = 0.0;
    double viewTop = 0.0;
    std::vector<std::int32_t> tracedSerials;
    std::vector<FileAnimationRecord> animations;
};

// Owns an element list read from a file until it is installed.
class OwnedElementList {
public:
    OwnedElementList() = default;
    OwnedElementList(const OwnedElementList&) = delete;
    OwnedElementList& operator=(const OwnedElementList&) = delete;
    OwnedElementList(OwnedElementList&& other) noexcept : head_(other.release()) {}
    OwnedElementList& operator=(OwnedElementList&& other) noexcept;
    ~OwnedElementList();

    elem* head() const { return head_; }
    elem* release() {
        elem* h = head_;
        head_ = nullptr;
        return h;
    }
    void reset(elem* head);

private:
    elem* head_ = nullptr;
};

// Everything a file holds, read, fixed up for its version and checked, not yet installed.
struct ConstructionFileContents {
    std::int32_t version = 0;
    std::int32_t kind = 0;                // FileKindConstruction or FileKindMacro
    bool viewer = false;
    WindowPlacement placement;            // viewer files only
    DocumentFileHeader header;            // constructions: with the version's defaults filled in
    OwnedElementList elements;            // constructions: relinked and renumbered
    std::vector<macro> macros;            // constructions: their blocks; a macro file: its one macro
};

// Reads and checks a whole file held in memory; the status as for `readConstructionFile`.
// freeMacroSlots is how many macros the document can still take.
std::int32_t decodeConstructionFile(std::span<const std::uint8_t> bytes, std::int32_t mode,
                                    std::int32_t freeMacroSlots, ConstructionFileContents& out);

// Installs what `decodeConstructionFile` read from a construction into the document: its options,
// view (extended by the context's view size), traced elements, animations and macros. Returns the
// element list, which the caller installs as the document's list.
elem* installConstructionFile(ConstructionFileContents& contents, Documento_zema& doc);

// Element records to the end of the file. An int32 -1 in place of a kind starts a macro block,
// appended to `macros` (at most `macroCapacity` of them); with no macros vector a -1 is an error.
// On any failure the file is marked failed and null is returned, with nothing allocated left over.
elem* readElementRecords(FileReader& file, std::int32_t version, std::vector<macro>* macros = nullptr,
                         std::size_t macroCapacity = 0);
// The fields of a macro block up to its elements. With version -1 the version and kind are read
// from the file; otherwise the given version is stored and those two words were already read.
void readMacroHeader(FileReader& file, std::int32_t version, macro& m);
// The rest of a kind part and the trailer of a record allocated for its kind and counts, with the
// version fix-ups.
void readElementBody(FileReader& file, elem* e, std::int32_t version);

// The encodings of the format.
void writeFileString(FileWriter& file, const std::string& s);
void readFileString(FileReader& file, std::string& s);
void writeFontRecord(FileWriter& file, const tFont& f);
void readFontRecord(FileReader& file, tFont& f);
void writeBitmapStream(FileWriter& file, const std::vector<std::uint8_t>& picture);
void readBitmapStream(FileReader& file, std::vector<std::uint8_t>& picture);
void writeSubElementPoints(FileWriter& file, const elem& part);
void readSubElementPoints(FileReader& file, elem& part);

// ---- Macro slots -------------------------------------------------------------------------------

// Deletes a macro's element list and description lines.
void freeMacro(macro& m);
// Every macro of a document (when it is closed); its table is empty afterwards.
void freeDocumentMacros(Documento_zema& doc);
// Every open document's macros (at program exit).
void freeAllDocumentsMacros();
