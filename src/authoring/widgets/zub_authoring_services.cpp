/*
 * Gives the edit controls a table of callbacks for value lists and order dates, so that they can
 * use these authoring functions without calling them by name, and then registers the picture field
 * editor.
 */
#include "authoring/widgets/zub_authoring_services.h"

#include "authoring/widgets/zub_edit_picture_field.h"
#include "authoring/zub_edit_settings.h"
#include "controls/zub_edit_control.h"

void RegisterAuthoringServices()
{
    TQKEditControlServices services;
    services.IsValueListField = UsesValueListEditor;
    services.IsSortedValueListField = ValueListIsSorted;
    services.FillValueList = FillValueList;
    services.ValueListDisplayText = ValueListText;
    services.IsOrderDateField = IsOrderDateField;
    SetEditControlServices(services);
    // the picture edits of the generated inputs open the additional-pictures dialog
    RegisterPictureFieldEditor();
}
