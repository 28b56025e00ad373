#pragma once
// Where the program writes its pictures and its report, checked before anything plays: a run
// whose output cannot land would otherwise fail at its end, or say nothing at all.

#include "app/ProgramOptions.h"

// Creates the --screenshots folder and the --report file's folder, and makes sure the report can
// be written. False, with
// an error naming the path and why, when either cannot.
bool PrepareOutputPaths(const ProgramOptions& opt);
