#pragma once

// The related-information page "Verwendung" of a parts-list entry: where
// the entry's sub-assembly (or, without one, its material) is used, below
// the assembly the entry was shown in. A selected usage opens its
// parts-list entry (and, for a drawing, the drawing).

#include "relatedinfo/widgets/zub_related_info_base.h"

class TFormUsageTree;

class TRelatedInfoUsage : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoUsage(TZubForm *owner);

    // Each new result is shown top-down ("<page key>\Options\ShowUsageTopDown").
    bool ShowUsageTopDown = false;

    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
    // An entry that names a sub-assembly or a material.
    bool HasData() override;
};

class TRelatedInfoUsageForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoUsageForm(TRelatedInfoBase *page);
    ~TRelatedInfoUsageForm() override;

    QWidget *PanelMain = nullptr;
    TFormUsageTree *FormUsageTree = nullptr;

    void LoadFromPage(TRelatedInfoBase *page) override;
    // Opens the parts-list entry of the selected usage, then the drawing
    // when a drawing's usage was selected.
    void GoToUsage();
};
