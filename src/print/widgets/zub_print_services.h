#pragma once

// Registers what the running program needs of the print folder: the
// progress dialog of print and PDF runs and the parts-list print through the
// page engine.
void RegisterPrintServices();
