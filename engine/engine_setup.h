// Wiring the engine's layers together. The lower layers reach the curve engine above them only
// through the hooks it installs, so the program and every test suite call this once before any
// element is made; nothing is wired by static initialisers, which a static library may drop.
#pragma once

// Fills the kind table and the construction request (model), the tool pick filters (options),
// and installs the curve engine's hooks for recomputation, placement and intersections. Calling
// it again fills the tables afresh.
void setUpEngine();
