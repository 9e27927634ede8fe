#pragma once

// What the data-exchange folder registers for the running program: the
// parts-list window's spreadsheet export, which writes the visible columns
// into a new workbook and opens it with the desktop's spreadsheet program.

void RegisterExchangeServices();
