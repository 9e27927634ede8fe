#pragma once

// The progress dialog of print and PDF runs: caption, title, bar, status
// text, printer picture and Cancel button; it appears after a delay.

#include "print/zub_print_progress.h"

#include <memory>

std::unique_ptr<IPrintProgress> CreatePrintProgressDialog();
