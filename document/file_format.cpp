// What the readers and writers of the file formats share: the context the main window fills,
// sniffing a file's kind, the single encodings, the owner of a list being read, and releasing
// macros.
#include "document/file_format.h"


#include "document/file_layout.h"
#include "engine/model/element_list.h"

DocumentFileContext documentFileContext;

OwnedElementList& OwnedElementList::operator=(OwnedElementList&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}

OwnedElementList::~OwnedElementList() { deleteElementList(head_); }

void OwnedElementList::reset(elem* head) {
    if (head_ != head) deleteElementList(head_);
    head_ = head;
}

std::int32_t classifyFile(const std::string& path, std::int32_t placement[5]) {
    // The header and, for a viewer document, the placement: at most seven words. Anything but a
    // regular file is unrecognised at once instead of blocking the program.
    std::vector<std::uint8_t> head;
    if (!readFileStart(path, 28, head) || head.size() < 8) return FileClassUnrecognised;
    FileReader r(head);
    std::int32_t version = 0;
    std::int32_t kind = 0;
    r.i32(version);
    r.i32(kind);
    const bool known = kind == FileKindConstruction || kind == FileKindOldConstruction || kind == FileKindMacro ||
                       kind == FileKindOldMacro || kind == FileKindViewerConstruction;
    if (version > FileFormatVersion) return known ? FileClassNewerVersion : FileClassUnrecognised;
    switch (static_cast<DocumentFileKind>(kind)) {
    case FileKindConstruction:
    case FileKindOldConstruction:
        return FileClassConstruction;
    case FileKindViewerConstruction: {
        std::int32_t words[5] = {};
        for (auto& w : words) r.i32(w);
        if (!r.ok()) return FileClassUnrecognised;  // too short to hold the placement
        if (placement)
            for (int i = 0; i < 5; ++i) placement[i] = words[i];
        return FileClassViewerConstruction;
    }
    case FileKindMacro:
    case FileKindOldMacro:
        return FileClassMacro;
    }
    return FileClassUnrecognised;
}

void writeFileString(FileWriter& file, const std::string& s) { file.str(s); }
void readFileString(FileReader& file, std::string& s) { file.str(s); }
void writeFontRecord(FileWriter& file, const tFont& f) { file_layout::transferFont(file, f); }
void readFontRecord(FileReader& file, tFont& f) { file_layout::transferFont(file, f); }
void writeBitmapStream(FileWriter& file, const std::vector<std::uint8_t>& picture) { file.blob(picture); }
void readBitmapStream(FileReader& file, std::vector<std::uint8_t>& picture) { file.blob(picture); }
void writeSubElementPoints(FileWriter& file, const elem& part) { file_layout::transferSubElementPoints(file, part); }
void readSubElementPoints(FileReader& file, elem& part) { file_layout::transferSubElementPoints(file, part); }

void freeMacro(macro& m) {
    deleteElementList(m.firstElement);
    m.firstElement = nullptr;
    m.descriptionLines.clear();
    m.descriptionLineCount = 0;
}

void freeDocumentMacros(Documento_zema& doc) {
    for (macro& m : doc.macros) freeMacro(m);
    doc.macros.clear();
}

void freeAllDocumentsMacros() {
    for (auto& doc : documentList)
        if (doc) freeDocumentMacros(*doc);
}
