#pragma once

// The main window's related-information window: the window of the
// related-information folder, taking the main window's requests.

#include "app/widgets/zub_main_window_services.h"
#include "relatedinfo/widgets/zub_form_related_info.h"

class TMainRelatedInfoWindow : public TFormRelatedInfo, public IZubRelatedInfoWindow
{
    Q_OBJECT

public:
    using TFormRelatedInfo::TFormRelatedInfo;
    void RefreshRelatedInfo(const TRelInfoData &request) override
    {
        TFormRelatedInfo::RefreshRelatedInfo(request);
    }
    void ShowRelatedInfoFor(const TRelInfoData &request) override
    {
        TFormRelatedInfo::ShowRelatedInfoFor(request);
    }
};

// Makes the main window's factory give this window.
void RegisterRelatedInfoWindow();
