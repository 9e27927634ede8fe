#pragma once

// The progress dialog of print and PDF runs: caption, title, bar, status
// text, printer picture and Cancel button; it appears after a delay. While
// it pumps, only the dialog takes the user's input, and its owner window
// stays open.

#include "print/zub_print_progress.h"

#include <memory>

class QWidget;

// Owned by the active window, which cannot be closed while the dialog exists.
std::unique_ptr<IPrintProgress> CreatePrintProgressDialog();
// The same for the given window.
std::unique_ptr<IPrintProgress> CreatePrintProgressDialogFor(QWidget *owner);
