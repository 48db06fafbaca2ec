// The program: everything it does starts in `runProgram`, so that the program is this file alone.
#include "mainwin/startup.h"

int main(int argc, char* argv[]) { return runProgram(argc, argv); }
