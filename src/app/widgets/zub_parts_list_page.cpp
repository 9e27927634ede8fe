#include "app/widgets/zub_parts_list_page.h"

#include "app/widgets/zub_main_window_services.h"
#include "app/zub_link_commands.h"
#include "documents/widgets/zub_doku_viewer_factory.h"

TMainPartsListPage::TMainPartsListPage(QWidget *owner)
    : TFormStdStueckListe(owner)
{
}

void TMainPartsListPage::ShowModule(
    const QString &assembly, const QString &version, int sheet, bool allowPreview)
{
    const bool reload = m_reload;
    m_reload = false;
    ShowModule(assembly, version, sheet, allowPreview && SheetsOverviewAvailable, reload, true);
}

bool TMainPartsListPage::SelectMaterial(const QString &material, const QString &version)
{
    return SelectEntryByMaterial(material, version, true);
}

int TMainPartsListPage::SheetCount()
{
    return TFormStdStueckListe::SheetCount();
}

void TMainPartsListPage::ShowSheet(int index)
{
    ShowDrawing(index, false);
}

bool TMainPartsListPage::SelectRow(const QString &row, bool testOnly)
{
    return SelectEntry(row, true, testOnly);
}

void TMainPartsListPage::ShowModuleWithPath(const TNavigationPath &path)
{
    if (path.IsEmpty())
        return;
    const bool reload = m_reload;
    m_reload = false;
    ShowModuleWithPath(
        path.GetLastModule(), path.GetLastVersion(), path, 0, false, reload, false);
}

void TMainPartsListPage::ShowPathTo(
    const TNavigationPath &path, const QString &assembly, const QString &version)
{
    // this page has no assembly tree: it shows the assembly along the path
    TNavigationPath full;
    full.Assign(&path);
    if (full.IsEmpty() || full.GetLastModule() != assembly || full.GetLastVersion() != version)
        full.AddModule(assembly, version);
    ShowModuleWithPath(full);
}

void TMainPartsListPage::MarkForReload()
{
    m_reload = true;
}

bool TMainPartsListPage::GetCurrentModule(QString &assembly, QString &version)
{
    if (ModuleNumber.isEmpty())
        return false;
    assembly = ModuleNumber;
    version = ModuleVersion;
    return true;
}

bool TMainPartsListPage::GetRootModule(QString &assembly, QString &version)
{
    if (RootModule().isEmpty())
        return false;
    assembly = RootModule();
    version = RootVersion();
    return true;
}

void TMainPartsListPage::RefreshPage()
{
    RefreshRowColours();
}

void TMainPartsListPage::SetAutoPreview(bool on)
{
    AutoOverview = on;
}

int TMainPartsListPage::DrawingCount()
{
    return int(Drawings().size());
}

bool TMainPartsListPage::IsSheetOverviewShown()
{
    return OverviewShown();
}

void RegisterCatalogPages()
{
    // a document no documentation page can show opens in a window of its own
    MainWindowFactories().singleDocument = &ShowDokuSingle;
    // an assembly link of a drawing opens the assembly through the "E" link
    // command
    TFormStdStueckListe::SetModuleJump([](const QString &module, const QString &version) {
        LinkToPartsListEntry(false, module, version, QString(), QString());
    });
    MainWindowFactories().catalogPage = [](TMainPageKind kind, QWidget *owner) -> TZubViewerForm * {
        switch (kind) {
        case TMainPageKind::PartsList:
            return new TMainPartsListPage(owner);
        default:
            return nullptr;
        }
    };
}

#include "moc_zub_parts_list_page.cpp"
