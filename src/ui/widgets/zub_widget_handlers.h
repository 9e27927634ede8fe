#pragma once

// The start-up wiring of the widgets side. The lower libraries ask the user
// through hooks they declare (the message sink of code without windows, the
// Windows-style message box of the wide-string routines, the question before
// a document that could run as a program is opened, the messages of the file
// selection check, the wait for a locked file, the progress dialog of work
// started below the windows, the task-bar title of a long copy, the message box
// and details window of the error list); until the
// widgets fill them, they answer as in
// non-interactive mode. InstallWidgetHandlers fills them all with the
// program's message boxes, which themselves keep to the non-interactive
// switch. The ui folder's registration (RegisterUiServices, called by the
// composition root) calls it once, before the first window opens.

void InstallWidgetHandlers();
