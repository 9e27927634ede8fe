#include "documents/widgets/zub_std_doku.h"

#include "documents/widgets/zub_doku_viewer_factory.h"

// Points the documentation pages at the program's document views.
void RegisterStdDokuPage()
{
    TFormStdDoku::SetStdViewFactory(&CreateDokuViewer);
}
