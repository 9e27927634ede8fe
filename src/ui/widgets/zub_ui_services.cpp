#include "ui/widgets/zub_ui_services.h"

#include "ui/widgets/zub_widget_handlers.h"

void RegisterUiServices()
{
    // every hook of the lower libraries that asks the user or shows a window:
    // the message sink, the Windows-style message box, the wait for a locked
    // file, the progress dialog, the error list's message box and details
    InstallWidgetHandlers();
}
