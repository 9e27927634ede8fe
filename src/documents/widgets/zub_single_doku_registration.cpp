/*
 * Enters ShowDokuSingle among the main window's factories as singleDocument.
 */
#include "documents/widgets/zub_doku_viewer_factory.h"

#include "app/widgets/zub_main_window_services.h"

void RegisterSingleDocumentWindow()
{
    MainWindowFactories().singleDocument = &ShowDokuSingle;
}
