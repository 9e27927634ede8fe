#pragma once

// The layout of the current parts list's print: its root, which prints the
// one parts-list section that fits the module's parts-list type (and every
// other child as it is), and that section, which walks the drawing sheets:
// per sheet its page templates again and again while data remain. The
// layout the user designed is stored under "VIEWER\Print\Stueckliste"; a
// default layout (a drawing page and a parts-list page, each with the
// assembly heading and the page number) serves while none is stored.

#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_structure.h"

class TPrintDataObjectStkListe;
class TPrintDataObjectStkListeViewerSection;

class TPrintConfigStkListe : public TPrintNodeClass<TPrintConfigStkListe, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfigStkListe";
    // Where the layout is stored.
    static constexpr QStringView LayoutKey = u"VIEWER\\Print\\Stueckliste";

    explicit TPrintConfigStkListe(TPrintConfigBaseObject *owner);

    // No children, landscape, no page margins.
    void ResetLayout();
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void LoadLayout(TZubConfig &config);
    bool IsEmpty() const { return GetChildCount() == 0; }
    // One parts-list section with a drawing page and a parts-list page.
    void BuildDefaultLayout();

    bool AcceptsChildClass(const QString &className) override;
    void GetPageDataFlowKeys(QStringList &keys) override;
    void GetPageDataFlowText(const QString &key, QString &text) override;
    int GetLayoutKind() override { return 1; }
    bool AllowsPartPropertyFields() override { return true; }
    bool DataTextsAllowHigherLevelLookup() override { return true; }
    // The column of the function table in the field chooser's help.
    int GetHelpDialogKind() override { return 1; }
    // The catalogue's chooser for layout kind 1: the plug-in fields of parts
    // lists, IMAGES in the parts-list type context, always the default
    // option word.
    QString ChooseDataField(const QStringList &tables, const QString &current, quint32 options,
        int dataContext) override;

    // The last parts-list section of the type (exact comparison); else the
    // first parts-list section; none without one.
    TPrintDataObjectStkListeViewerSection *FindSection(const QString &partsListType) const;

    // The provider's StartRun, the children (of the parts-list sections only
    // the one of the module's type, its entries sorted first), then the
    // pass over the deferred fill-ins unless cancelled.
    bool Print() override;

    // The heading of the default layout's pages on the page: the assembly,
    // the catalogue identifier when asked for, the page number.
    void AddPageHeader(TPrintPage &page, bool withIdentifier);
};

class TPrintDataObjectStkListeViewerSection
    : public TPrintNodeClass<TPrintDataObjectStkListeViewerSection, TPrintSection>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintDataObjectStkListeViewerSection";

    explicit TPrintDataObjectStkListeViewerSection(TPrintConfigBaseObject *owner);

    int GetDataContext() override { return 5; }
    QString DisplayName() override;
    bool CanBeChildOf(TPrintConfigBaseObject *parent) override;
    // Matches drawings and entries by sheet where the level asks for it,
    // then prints the page templates sheet by sheet.
    bool Print() override;

    // The section's own sort; without fields the sort field of the module's
    // level.
    TPrintPropertySort *GetEntrySort();

    TPrintPropertyString *EbenenTyp;
    TPrintPropertySort *StuecklistenSort;
    TPrintPropertySort *StuecklistenSortIntern;
    TPrintPropertyUseImageIndex *UseImageIndex;

private:
    TPrintDataObjectStkListe *Provider();
};

// Registers the parts-list layout root and its section.
void RegisterPartsListRunClasses();
