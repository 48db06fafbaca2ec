// The hosts the main window installs under the engine and the document code: the one EngineHooks
// (a destroyed element leaves every pointer kept outside the lists), the UndoHost and the
// CreationHost. Installed together at start-up and taken away together at shut-down.
#pragma once

#include <functional>
#include <vector>

#include "document/undo_redo.h"
#include "engine/constructions/create_element.h"
#include "engine/model/engine_hooks.h"

class TForm1;

// Forwards the engine's notices to everything that keeps element pointers outside the lists: the
// pick state, the creation context (polygon vertices, calculator operands, iteration rows), the
// construction request, the main window's active movement button, and every listener registered
// here (the canvas state machine's picked inputs and the dialogs' own lists).
class MainWindowEngineHooks final : public EngineHooks {
public:
    using Listener = std::function<void(elem* e)>;

    explicit MainWindowEngineHooks(TForm1& form) : form_(form) {}

    void elementDestroyed(elem* e) override;
    void calculatorListsCleared() override;

    // Returns a handle for `removeListener`.
    int addListener(Listener listener);
    void removeListener(int handle);

private:
    struct Entry {
        int handle;
        Listener listener;
    };
    TForm1& form_;
    std::vector<Entry> listeners_;
    int nextHandle_ = 1;
};

// Undo's redraws go to the back buffer and the window; its buttons are the window's.
class MainWindowUndoHost final : public UndoHost {
public:
    explicit MainWindowUndoHost(TForm1& form) : form_(form) {}
    void recomputeAndRedraw() override;
    void repaint() override;
    void setUndoButtons(bool undoEnabled, bool redoEnabled) override;

private:
    TForm1& form_;
};

// What creation asks of the windows. Graph domains belong to a later window; until it exists
// creation gets the default of `CreationHost`. The text editor is the one open, if any.
class MainWindowCreationHost final : public CreationHost {
public:
    explicit MainWindowCreationHost(TForm1& form) : form_(form) {}
    // Creation presses only new show/hide buttons, which need no release timer.
    void pressButtonElement(boton* button, std::int32_t state) override;
    void recomputeAndRedraw() override;
    Point viewCentre() const override;
    TextEditorSource* textEditor() override;

private:
    TForm1& form_;
};

// The three hosts, installed for the life of this object; none is installed after it.
class MainWindowHosts {
public:
    explicit MainWindowHosts(TForm1& form);
    ~MainWindowHosts();
    MainWindowHosts(const MainWindowHosts&) = delete;
    MainWindowHosts& operator=(const MainWindowHosts&) = delete;

    MainWindowEngineHooks engine;
    MainWindowUndoHost undo;
    MainWindowCreationHost creation;
};

// The hooks installed by the main window, or null (before start-up, after shut-down, in tests of
// the engine alone).
MainWindowEngineHooks* mainWindowEngineHooks();
