#pragma once

// The main window's parts-list page: the standard parts-list window that
// answers the main window's link commands.

#include "app/widgets/zub_link_pages.h"
#include "partslist/widgets/zub_std_stueckliste.h"

class TMainPartsListPage : public TFormStdStueckListe, public IZubCatalogLinkPage
{
    Q_OBJECT

public:
    explicit TMainPartsListPage(QWidget *owner = nullptr);

    using TFormStdStueckListe::ShowModule;
    using TFormStdStueckListe::ShowModuleWithPath;

    void ShowModule(
        const QString &assembly, const QString &version, int sheet, bool allowPreview) override;
    bool SelectMaterial(const QString &material, const QString &version) override;
    int SheetCount() override;
    void ShowSheet(int index) override;
    bool SelectRow(const QString &row, bool testOnly) override;
    void ShowModuleWithPath(const TNavigationPath &path) override;
    void ShowPathTo(
        const TNavigationPath &path, const QString &assembly, const QString &version) override;
    void MarkForReload() override;
    bool GetCurrentModule(QString &assembly, QString &version) override;
    bool GetRootModule(QString &assembly, QString &version) override;
    void RefreshPage() override;
    void SetAutoPreview(bool on) override;
    int DrawingCount() override;
    bool IsSheetOverviewShown() override;

private:
    bool m_reload = false;
};

// Fills the main window's page factory with the pages that exist: the
// parts-list page for its kind.
void RegisterCatalogPages();
