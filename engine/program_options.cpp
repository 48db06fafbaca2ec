// The one instance of the program options.
#include "engine/program_options.h"

ProgramOptions programOptions;
