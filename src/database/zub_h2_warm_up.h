#pragma once

// The H2 engine warmed up while the program starts. The first opening of a
// catalogue in a process spends most of its time loading, checking and
// compiling the engine's classes, not reading the catalogue. A worker thread
// attached to the Java VM runs the same kinds of statements on private
// in-memory databases (no file, no lock: nothing a catalogue or another
// process sees) while the main thread builds the window; the catalogue's own
// opening then finds the engine loaded. The worker changes nothing but the
// time: the catalogue opens, and reports its errors, as it always does.

// Creates the Java VM (on the main thread, as every creation) and starts the
// worker; once per process, later calls answer as the first did. False when
// the VM cannot be created: the catalogue's opening reports why.
bool StartH2EngineWarmUp();

// Waits for the worker to end. True when it ran every statement; false when
// it was never started or a statement failed (which only costs the time it
// would have saved).
bool WaitForH2EngineWarmUp();
