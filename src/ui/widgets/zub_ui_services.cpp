#include "ui/widgets/zub_ui_services.h"

#include "ui/widgets/zub_message_boxes.h"

void RegisterUiServices()
{
    InstallWidgetMessageSink();
}
