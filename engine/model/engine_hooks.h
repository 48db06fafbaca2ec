// The few places where the engine must reach the windows above it. The main window installs an
// implementation; tests install a recording one. With none installed the engine works on its own.
#pragma once

struct elem;

struct EngineHooks {
    virtual ~EngineHooks() = default;
    // e (or an inline part of it) is about to be destroyed: every list or pointer the program keeps
    // outside the element lists (hit list, hovered element, picked inputs, calculator operands,
    // active movement button...) must drop it.
    virtual void elementDestroyed(elem* e) { (void)e; }
    // The calculator's pending operand lists must be emptied (a whole list was cleared).
    virtual void calculatorListsCleared() {}
};

extern EngineHooks* engineHooks;  // may be null
