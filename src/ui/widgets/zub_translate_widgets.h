#pragma once

// Component translation for widgets: the translation font on every control
// inside a window, the item texts of lists, combo boxes, tables, trees, tab
// pages and file dialogs, and the application's windows as its components.

// Installs the widget part of TranslateComponent; idempotent. Every TQKForm
// installs it; the start-up calls it before translating the application.
void InstallWidgetTranslation();
