// The document record: one open construction with its element list, view window, document options,
// traced elements, animation table, macros and undo history, and the three globals that name the
// open documents.
//
// It lives in the engine although it belongs to the documents subsystem, because every engine
// operation works on `currentDocument`; it is plain data and needs nothing but the standard library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/model/elem.h"

// One animated element of a document.
struct AnimationEntry {
    elem* element = nullptr;
    std::int32_t playing = 0;
    std::int32_t reverse = 0;
    std::int32_t speed = 0;  // 0..100
};

// One recorded macro: its own list of element copies whose references are serials.
struct macro {
    elem* firstElement = nullptr;        // owned
    std::int32_t version = 0;
    std::int32_t inputCount = 0;
    std::vector<std::int16_t> inputClasses;
    std::string name;
    std::int16_t descriptionLineCount = 0;
    std::vector<std::string> descriptionLines;

    macro() = default;
    macro(const macro&) = delete;
    macro& operator=(const macro&) = delete;
    macro(macro&& other) noexcept;
    macro& operator=(macro&& other) noexcept;
    ~macro();
};

// The undo history of one document: whole copies of the element list, oldest first.
struct c_undoredo {
    struct mod_cnt {
        elem* firstElement = nullptr;    // owned deep copy
        elem* lastElement = nullptr;
        std::vector<elem*> tracedElements;       // pointing into the copy
        std::vector<AnimationEntry> animations;  // pointing into the copy
        std::size_t bytes = 0;                   // the copy's approximate memory, for the history's bound

        mod_cnt() = default;
        mod_cnt(const mod_cnt&) = delete;
        mod_cnt& operator=(const mod_cnt&) = delete;
        ~mod_cnt();
    };

    std::int32_t count = 0;
    std::int32_t current = 0;  // == count: the live list is not stored
    std::vector<std::unique_ptr<mod_cnt>> snapshots;
};

// The user-visible limits of a document's tables.
constexpr std::int32_t MaxTracedElements = 100;
constexpr std::int32_t MaxAnimations = 100;
constexpr std::int32_t MaxMacros = 100;
constexpr std::int32_t MaxDocuments = 99;

struct Documento_zema {
    elem* firstElement = nullptr;
    elem* lastElement = nullptr;
    double panStartX = 0.0;
    double panStartY = 0.0;
    double viewLeft = 0.0;
    double viewTop = 0.0;
    double viewRight = 0.0;
    double viewBottom = 0.0;
    double panNewX = 0.0;
    double panNewY = 0.0;
    std::int32_t modified = 0;
    std::int32_t changedSinceOpen = 0;
    std::int32_t undoTailSaved = 0;
    std::int32_t traceLayerUsed = 0;
    std::int32_t pasteCount = 0;
    // The eight document options, stored in the document file in this order.
    std::int32_t backgroundColour = 0;
    std::int32_t hiddenColour = 0;
    std::int32_t selectionColour = 0;
    std::int32_t lengthUnit = 0;
    std::int32_t angleUnit = 0;
    std::int32_t pixelsPerUnit = 0;
    std::int32_t coordinateSystem = 0;
    std::int32_t smoothDrawing = 0;
    std::string filePath;                // empty = never saved
    std::vector<elem*> tracedElements;   // at most MaxTracedElements
    std::vector<AnimationEntry> animations;  // at most MaxAnimations
    std::vector<macro> macros;           // at most MaxMacros
    std::unique_ptr<c_undoredo> history = std::make_unique<c_undoredo>();

    Documento_zema() = default;
    Documento_zema(const Documento_zema&) = delete;
    Documento_zema& operator=(const Documento_zema&) = delete;
    // Releases the element list unless it is a stored snapshot's list (then the history frees it),
    // the macros and the history.
    ~Documento_zema();
};

// Open documents in opening order, at most MaxDocuments; the list owns them.
extern std::vector<std::unique_ptr<Documento_zema>> documentList;
extern Documento_zema* currentDocument;
// The first element of the current document; null without one.
inline elem* currentListHead() { return currentDocument ? currentDocument->firstElement : nullptr; }
extern std::int32_t documentCounter;  // number of the next new document; -1 while none is shown
