#pragma once

// Registers the order printing of the running program: the order layout
// classes, the order field choice dialog of the layout editor and the order
// print run that the order window's print command and the main window's
// "print the current order list" reach.
void RegisterQuotationPrintServices();

// Registers the quotation system of the running program: its order printing
// (above). (The main window's folder makes the quotation main page its order
// page.)
void RegisterQuotationServices();
