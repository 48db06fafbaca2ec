// The engine's set-up (engine_setup.h): one call per layer that has tables or hooks, lowest first.
#include "engine/engine_setup.h"

#include "engine/curves/loci.h"
#include "engine/model/elem.h"
#include "engine/options/tool_pick_filters.h"

void setUpEngine() {
    initConstructionTables();
    fillToolPickFilterTable();
    installCurveEngineHooks();
}
