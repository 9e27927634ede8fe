#include "print/editor/widgets/zub_print_editor_services.h"

#include "print/zub_print_layout_property.h"

void RegisterPrintEditorServices()
{
}
