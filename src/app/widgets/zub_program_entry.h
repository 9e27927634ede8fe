#pragma once

// The main routine of the program: service or desktop, the "-USERCFG:"
// switch, the write test of the personal folder, the single-instance rule
// with the hand-over to a running instance, the instance lock, the
// application and the main window. Answers the process's exit code.

int RunZubViewer(int &argc, char **argv);

// The composition root: every registration the running program needs before
// its first window (services behind the interfaces of lower layers, window and
// page factories, event handlers, the plug-in host's providers). Called once
// per process by RunZubViewer, and by the tests that start the program as its
// user does.
void RegisterProgramServices();
