#include "search/widgets/zub_search_services.h"

#include "documents/widgets/zub_select_doku.h"
#include "search/widgets/zub_page_configuration_edit.h"
#include "search/widgets/zub_std_suche_doku.h"
#include "search/zub_lucene_base.h"

void RegisterSearchServices()
{
    // the full-text jar joins the Java VM's class path before the VM starts
    RegisterFullTextJar();
    RegisterSearchPageWidgets();
    // the documentation search chooses its scope in the chapter picker
    SetDokuPositionPicker(&SelectDokuPosition);
}
