#pragma once

// Registers the layout editor's property dialogs with the layout properties
// (each class name gets the dialog its DoEdit opens).
void RegisterPrintEditorServices();
