#pragma once

// Registers what the running program needs of the print folder: the
// progress dialog of print and PDF runs, the windows of the engine's output
// (preview, print dialog, printer setup files) and the parts-list print
// through the page engine; the print class registry of the layouts.
void RegisterPrintServices();
