#pragma once

// The windows of the engine's output: the preview, the print dialog, the
// save dialog, the question about page printers and the printer setup file
// dialog.

#include "print/zub_engine_routing.h"

std::unique_ptr<IEngineOutputUi> CreateEngineOutputUi();
