#include "app/widgets/zub_related_info_window.h"

void RegisterRelatedInfoWindow()
{
    MainWindowFactories().relatedInfoWindow
        = [](QWidget *owner) -> QWidget * { return new TMainRelatedInfoWindow(owner); };
}

#include "moc_zub_related_info_window.cpp"
