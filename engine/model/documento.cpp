// Ownership of the document record: element lists, macros and undo snapshots.
#include "engine/model/documento.h"

#include <utility>

#include "engine/model/element_list.h"

std::vector<std::unique_ptr<Documento_zema>> documentList;
Documento_zema* currentDocument = nullptr;
std::int32_t documentCounter = 0;

macro::macro(macro&& other) noexcept { *this = std::move(other); }

macro& macro::operator=(macro&& other) noexcept {
    if (this != &other) {
        deleteElementList(firstElement);
        firstElement = std::exchange(other.firstElement, nullptr);
        version = other.version;
        inputCount = other.inputCount;
        inputClasses = std::move(other.inputClasses);
        name = std::move(other.name);
        descriptionLineCount = other.descriptionLineCount;
        descriptionLines = std::move(other.descriptionLines);
    }
    return *this;
}

macro::~macro() { deleteElementList(firstElement); }

c_undoredo::mod_cnt::~mod_cnt() { deleteElementList(firstElement); }

Documento_zema::~Documento_zema() {
    // While an undo is showing a stored state, the live list is that snapshot's own list.
    const bool liveListIsStored = history && history->current < history->count;
    if (!liveListIsStored) deleteElementList(firstElement);
    firstElement = lastElement = nullptr;
}
