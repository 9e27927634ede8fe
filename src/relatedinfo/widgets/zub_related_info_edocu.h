#pragma once

// The schematic items of a parts-list entry: the list form that shows them
// and opens a schematic at the chosen item, the related-information page
// that holds it, and the direct jump the parts list makes when an entry has
// exactly one linked item.

#include "relatedinfo/widgets/zub_related_info_base.h"

#include "schematics/zub_edocu_mechanik_links.h"

#include <QPointer>

class QTableWidget;
class TZubHtmlDelegate;

class TFormMechToEDocuPanel : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormMechToEDocuPanel(QWidget *owner = nullptr);
    ~TFormMechToEDocuPanel() override;

    QWidget *PanelMain = nullptr;
    QTableWidget *GridLinks = nullptr;
    TEDocuFromMechanikLinks Links;

    void EmbedInto(QWidget *parent) override;
    // Reads the entry's schematic items and shows them.
    void LoadLinks(const TNavigationPath &path, const QString &kMatnr, const QString &kMver,
        const QString &language, const QString &kVari, const QString &kVer, const QString &kLfdnr);
    int LinkCount() const { return Links.Count(); }
    // Asks the main window to show the schematic at the link's item; nothing
    // for an index out of range or while nobody shows schematics.
    void OpenLink(int index);
    void OpenFirstLink() { OpenLink(0); }
    // One row per link that has an item row, in list order; the row of a
    // link without one stays empty.
    void FillGrid(
        const TEDocuFromMechanikLinks &links, const QString &language, const TNavigationPath &path);
    void GridLinksDblClick();
    // "Index<n>" opens link n; any other reference nothing.
    void GridLinksLinkClick(const QString &href);

private:
    TZubHtmlDelegate *m_delegate = nullptr;
    // the main panel may go with a window that holds it
    QPointer<QWidget> m_panelGuard;
};

class TRelatedInfoEDocu : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoEDocu(TZubForm *owner);

    // Catalogue databases with schematics (4.8 and later).
    bool IsAvailable() override;
    // The entry has a schematic item, unless document links are switched off.
    bool HasData() override;
};

class TRelatedInfoEDocuForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoEDocuForm(TRelatedInfoBase *page);
    ~TRelatedInfoEDocuForm() override;

    TFormMechToEDocuPanel *Panel() const { return m_panel; }
    void LoadFromPage(TRelatedInfoBase *page) override;

private:
    TFormMechToEDocuPanel *m_panel = nullptr;
};

// Opens the schematic at once when the entry has exactly one linked item;
// false (nothing opened) for none or several.
bool JumpToSingleSchematicLink(TZubForm *owner, const TNavigationPath &path, const QString &kMatnr,
    const QString &kMver, const QString &language, const QString &kVari, const QString &kVer,
    const QString &kLfdnr);
