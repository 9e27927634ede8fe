#include "app/widgets/zub_parts_list_page.h"

#include "app/widgets/zub_main_window_services.h"
#include "app/zub_link_commands.h"
#include "documents/widgets/zub_doku_viewer_factory.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "ui/widgets/zub_form_utils.h"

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

TMainDokuPage::TMainDokuPage(QWidget *owner)
    : TFormStdDoku(owner)
{
}

QStringList TMainDokuPage::GetDocumentLanguages(
    const QString &number, const QString &version, const QStringList &languages)
{
    return TFormStdDoku::GetDocumentLanguages(number, version, languages);
}

bool TMainDokuPage::OpenDocument(const QString &language, const QString &number,
    const QString &version, const QString &furtherKey)
{
    return TFormStdDoku::OpenDocument(language, number, version, furtherKey);
}

void TMainDokuPage::GotoPosition(const QString &position)
{
    TFormStdDoku::GotoPosition(position);
}

bool TMainDokuPage::HasChapter(const QString &language, const QString &node, const QString &version)
{
    return TFormStdDoku::HasChapter(language, node, version);
}

void TMainDokuPage::ShowChapter(const QString &language, const QString &node, const QString &version)
{
    TFormStdDoku::ShowChapter(language, node, version);
}

bool TMainDokuPage::HasChapterEntry(const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    return TFormStdDoku::HasChapterEntry(language, node, version, sequenceNo);
}

void TMainDokuPage::ShowChapterEntry(const QString &language, const QString &node,
    const QString &version, const QString &sequenceNo)
{
    TFormStdDoku::ShowChapterEntry(language, node, version, sequenceNo);
}

bool TMainDokuPage::GetCurrentChapter(TDocuChapterInfo &chapter)
{
    return TFormStdDoku::GetCurrentChapter(
        chapter.Language, chapter.Node, chapter.Version, chapter.SequenceNo, chapter.Title);
}

void TMainDokuPage::RefreshPage()
{
    TFormStdDoku::RefreshPage();
}

void TMainDokuPage::PrintDocument()
{
    TFormStdDoku::PrintDocument();
}

bool TMainDokuPage::CanPrintDocument()
{
    return TFormStdDoku::CanPrintDocument();
}

void RegisterCatalogPages()
{
    RegisterStdDokuPage();
    // the document links of an entry open a document in a window of its own
    // when no documentation page shows it
    TFormStdLinksToDoku::SetSingleDocumentOpener(
        [](const QString &fileName, const QString &page, const QString &caption) {
            ShowDokuSingleFile(GetMainForm(), fileName, page, caption);
        });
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
        case TMainPageKind::Documentation:
            return new TMainDokuPage(owner);
        default:
            return nullptr;
        }
    };
}

#include "moc_zub_parts_list_page.cpp"
