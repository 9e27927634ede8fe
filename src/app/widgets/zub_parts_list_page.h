#pragma once

// The main window's parts-list page: the assembly tree beside the standard
// parts-list window, answering the main window's link commands.

#include "app/widgets/zub_link_pages.h"
#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_std_doku.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_tree_image_view.h"
#include "schematics/widgets/zub_edocu_tree_image_view.h"

class TMainPartsListPage : public TFormTreeImageView, public IZubCatalogLinkPage
{
    Q_OBJECT

public:
    explicit TMainPartsListPage(QWidget *owner = nullptr);

    using TFormTreeImageView::ShowModule;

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
    void SetRowMarker(TRowMarker marker) override;
    void RefreshRowMarks() override;
    bool GetCurrentModule(QString &assembly, QString &version) override;
    bool GetRootModule(QString &assembly, QString &version) override;
    void RefreshPage() override;
    void SetAutoPreview(bool on) override;
    int DrawingCount() override;
    bool IsSheetOverviewShown() override;
    bool HasPrintableSection() override;
    void Print(bool allSheets, bool drawing, bool partsList, bool visibleSection) override;

    // The main window's ordering switch; while on, the parts list's order
    // requests go to the application events' basket handlers.
    void ConnectOrdering(bool enabled);
};

// The main window's documentation page: the standard documentation page that
// answers the main window's link commands.
class TMainDokuPage : public TFormStdDoku, public IZubDocuLinkPage, public IZubPageBarOptions
{
    Q_OBJECT

public:
    explicit TMainDokuPage(QWidget *owner = nullptr);

    QStringList GetDocumentLanguages(
        const QString &number, const QString &version, const QStringList &languages) override;
    bool OpenDocument(const QString &language, const QString &number, const QString &version,
        const QString &furtherKey) override;
    void GotoPosition(const QString &position) override;
    void SearchInDocument(const QString &word) override;
    bool HoldsDocument(const QString &language, const QString &number, const QString &version,
        const TDokuKapitelPosition *position, const TKapitelVerwendung *usage) override;
    bool HasChapter(const QString &language, const QString &node, const QString &version) override;
    void ShowChapter(const QString &language, const QString &node, const QString &version) override;
    bool HasChapterEntry(const QString &language, const QString &node, const QString &version,
        const QString &sequenceNo) override;
    void ShowChapterEntry(const QString &language, const QString &node, const QString &version,
        const QString &sequenceNo) override;
    bool GetCurrentChapter(TDocuChapterInfo &chapter) override;
    void RefreshPage() override;
    void PrintDocument() override;
    bool CanPrintDocument() override;
    int PageBarOptions() const override { return PageFlags; }
};

// The main window's schematics page: the standard schematics page that
// answers the main window's link commands.
class TMainSchematicsPage : public TFormEDocuTreeImageView,
                            public IZubSchematicLinkPage,
                            public IZubPageBarOptions
{
    Q_OBJECT

public:
    explicit TMainSchematicsPage(QWidget *owner = nullptr);

    bool HasSchematic(const QString &node, const QString &version) override;
    void ShowSchematic(const QString &node, const QString &version) override;
    bool HasLoadedNode(const QString &node, const QString &version) override;
    void ShowItem(const QString &item, const QString &version) override;
    void SetPositionHandler(TPositionHandler handler) override;
    void ShowPart(const QString &node, const QString &version, const QString &part,
        const QString &partVersion) override;
    void Print(bool complete) override;
    bool CanPrint(bool complete) override;
    int PageBarOptions() const override { return PageFlags; }
};

struct TCatalogPageRequest;

// The pages of structure entries, configured and at their start: the parts-list
// page at its root assembly, the documentation page at its chapter.
TZubViewerForm *CreateStructurePartsListPage(const TCatalogPageRequest &request, QWidget *owner);
TZubViewerForm *CreateStructureDokuPage(const TCatalogPageRequest &request, QWidget *owner);
// The schematics page at its structure entry (the node alone when the entry's
// sequence number is empty; the schematic root without keys).
TZubViewerForm *CreateStructureSchematicsPage(const TCatalogPageRequest &request, QWidget *owner);

// Fills the main window's page factories with the pages that exist: the
// parts-list, documentation and schematics pages, the single-document window.
void RegisterCatalogPages();
