#pragma once
// SIGTERM and SIGINT ask the running loop to stop at the end of its frame, so the store and the
// report are written as on a normal exit.

void CatchStopSignals();
bool StopRequested();
