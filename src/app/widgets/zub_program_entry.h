#pragma once

// The main routine of the program: service or desktop, the "-USERCFG:"
// switch, the write test of the personal folder, the single-instance rule
// with the hand-over to a running instance, the instance lock, the
// application and the main window. Answers the process's exit code.

int RunZubViewer(int &argc, char **argv);
