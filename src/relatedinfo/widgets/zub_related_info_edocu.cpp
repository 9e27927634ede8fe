#include "relatedinfo/widgets/zub_related_info_edocu.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "controls/zub_html_delegate.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "schematics/zub_edocu_items.h"
#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

constexpr int EDocuPanelHelpContext = 5004;
constexpr int EDocuPageHelpContext = 8017;
const QString LinkPrefix = u"Index"_s;

} // namespace

// --- TFormMechToEDocuPanel ----------------------------------------------------------------

TFormMechToEDocuPanel::TFormMechToEDocuPanel(QWidget *owner)
    : TZubForm(owner, Qt::Tool)
{
    setObjectName(u"TFormMechToEDocuPanel"_s);
    setMinimumSize(200, 200);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    m_panelGuard = PanelMain;
    layout->addWidget(PanelMain);
    auto *panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);

    GridLinks = new QTableWidget(0, 5, PanelMain);
    GridLinks->setObjectName(u"GridLinks"_s);
    GridLinks->verticalHeader()->hide();
    GridLinks->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridLinks->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridLinks->setSelectionMode(QAbstractItemView::SingleSelection);
    GridLinks->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    GridLinks->horizontalHeader()->setStretchLastSection(true);
    m_delegate = new TZubHtmlDelegate(GridLinks);
    GridLinks->setItemDelegate(m_delegate);
    connect(m_delegate, &TZubHtmlDelegate::AnchorClicked, this,
        [this](const QModelIndex &, const QString &href) { GridLinksLinkClick(href); });
    connect(GridLinks, &QTableWidget::cellDoubleClicked, this,
        [this](int, int) { GridLinksDblClick(); });
    panelLayout->addWidget(GridLinks);

    resize(300, 250);
    InitForm();
    SetHelpContext(EDocuPanelHelpContext);
}

TFormMechToEDocuPanel::~TFormMechToEDocuPanel()
{
    // the panel may lie in another window
    if (m_panelGuard && m_panelGuard->parent() != this)
        delete m_panelGuard.data();
}

void TFormMechToEDocuPanel::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormMechToEDocuPanel::LoadLinks(const TNavigationPath &path, const QString &kMatnr,
    const QString &kMver, const QString &language, const QString &kVari, const QString &kVer,
    const QString &kLfdnr)
{
    Links.Clear();
    TZubDbsBase *database = GetDbs();
    if (database != nullptr && database->IsConnected())
        GetFromMechanikLinks(*database, Links, path, kVari, kVer, kLfdnr, false, kMatnr, kMver);
    FillGrid(Links, language, path);
}

void TFormMechToEDocuPanel::OpenLink(int index)
{
    if (index < 0 || index >= LinkCount() || !ZubAppEvents().OnShowSchematicItem)
        return;
    const TEDocuFromMechanikLink &link = Links.At(index);
    ZubAppEvents().OnShowSchematicItem(
        this, link.Schema, link.ItemType, link.ItemId, link.SchemaVer);
}

void TFormMechToEDocuPanel::FillGrid(
    const TEDocuFromMechanikLinks &links, const QString &language, const TNavigationPath &path)
{
    if (&links != &Links) {
        Links.Clear();
        for (int i = 0; i < links.Count(); ++i)
            Links.Add(links.At(i));
    }
    GridLinks->setUpdatesEnabled(false);
    struct TResume {
        QWidget *Grid;
        ~TResume() { Grid->setUpdatesEnabled(true); }
    } resume { GridLinks };
    GridLinks->setRowCount(0);
    GridLinks->setHorizontalHeaderLabels({ TranslateW(u"!!Nummer"_s),
        TranslateW(u"!!Bezeichnung"_s), TranslateW(u"!!Seitennummer"_s),
        TranslateW(u"!!Seitentitel"_s), TranslateW(u"!!Schaltplan"_s) });
    TZubDbsBase *database = Links.IsEmpty() ? nullptr : GetDbs();
    if (database == nullptr)
        return;
    TEDocuSchematic schematic;
    for (int i = 0; i < Links.Count(); ++i) {
        const TEDocuFromMechanikLink &link = Links.At(i);
        TZubRecord item;
        if (!database->ReadRecord(item, u"EITEMS"_s,
                { link.Schema, link.SchemaVer, link.ItemType, link.ItemId },
                { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s }))
            continue;
        schematic.Load(*database, link.Schema, link.SchemaVer);
        GridLinks->setRowCount(i + 1);
        const QString name
            = schematic.TranslateText(*database, item.ValueOrEmpty(u"EI_NAME"_s), language);
        GridLinks->setItem(i, 0,
            new QTableWidgetItem(u"<html>"_s + TextToHtml(name + u' ', true, true) + u"<a href=\""_s
                + LinkPrefix + QString::number(i) + u"\">"_s + HtmlImage(u"ImgLink_11"_s, true)
                + u"</a></html>"_s));
        GridLinks->setItem(i, 1,
            new QTableWidgetItem(TextToHtmlLabel(schematic.TranslateText(
                *database, item.ValueOrEmpty(u"EI_DESCRIPTION"_s), language))));
        QString sheet, hotspot;
        if (GetItemMainLocation(*database, link.Schema, link.SchemaVer, link.ItemType, link.ItemId,
                sheet, hotspot)) {
            GridLinks->setItem(i, 2,
                new QTableWidgetItem(
                    TextToHtmlLabel(schematic.GetSheetName(*database, sheet, language))));
            GridLinks->setItem(i, 3,
                new QTableWidgetItem(
                    TextToHtmlLabel(schematic.GetSheetTitle(*database, sheet, language))));
        }
        GridLinks->setItem(i, 4,
            new QTableWidgetItem(
                TextToHtmlLabel(schematic.GetPlanTitle(*database, language, &path))));
    }
    GridLinks->resizeColumnsToContents();
}

void TFormMechToEDocuPanel::GridLinksDblClick()
{
    OpenLink(GridLinks->currentRow());
    TRelatedInfoBaseForm::NotifyPageActionDone(this);
}

void TFormMechToEDocuPanel::GridLinksLinkClick(const QString &href)
{
    if (!href.startsWith(LinkPrefix))
        return;
    bool ok = false;
    const int index = href.mid(LinkPrefix.size()).toInt(&ok);
    if (!ok)
        return;
    OpenLink(index);
    TRelatedInfoBaseForm::NotifyPageActionDone(this);
}

// --- TRelatedInfoEDocu --------------------------------------------------------------------

TRelatedInfoEDocu::TRelatedInfoEDocu(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = EDocuPageHelpContext;
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoEDocuForm(page); };
}

bool TRelatedInfoEDocu::IsAvailable()
{
    return EDocuAvailable(*GetConfig());
}

bool TRelatedInfoEDocu::HasData()
{
    if (!GetConfig()->ReadBool(u"VIEWER\\MitDokuLink"_s, true))
        return false;
    TZubDbsBase *database = nullptr;
    try {
        database = GetDbs();
    } catch (const QKException &) {
        return false; // no catalogue open: nothing to show
    }
    if (database == nullptr || !database->IsConnected())
        return false;
    const TRelInfoPartsListKey &key = PartsListKey;
    return HasFromMechanikLinks(
        *database, Path, key.KVari(), key.KVer(), key.KLfdnr(), key.KMatnr(), key.KMver());
}

// --- TRelatedInfoEDocuForm ----------------------------------------------------------------

TRelatedInfoEDocuForm::TRelatedInfoEDocuForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    setObjectName(u"TRelatedInfoEDocuForm"_s);
    SetCaption(TranslateW(u"!!Schaltplan"_s));
    MainPanel()->setObjectName(u"PanelMain"_s);
    m_panel = new TFormMechToEDocuPanel(this);
    m_panel->EmbedInto(MainPanel());
    resize(300, 250);
    InitForm();
}

TRelatedInfoEDocuForm::~TRelatedInfoEDocuForm() = default;

void TRelatedInfoEDocuForm::LoadFromPage(TRelatedInfoBase *page)
{
    if (page == nullptr)
        return;
    QString language;
    GetDataBaseLanguage(language);
    const TRelInfoPartsListKey &key = page->PartsListKey;
    m_panel->LoadLinks(
        page->Path, key.KMatnr(), key.KMver(), language, key.KVari(), key.KVer(), key.KLfdnr());
}

// --- the parts list's direct jump ---------------------------------------------------------

bool JumpToSingleSchematicLink(TZubForm *owner, const TNavigationPath &path, const QString &kMatnr,
    const QString &kMver, const QString &language, const QString &kVari, const QString &kVer,
    const QString &kLfdnr)
{
    // never shown; released in either case
    std::unique_ptr<TFormMechToEDocuPanel> panel = std::make_unique<TFormMechToEDocuPanel>(owner);
    panel->LoadLinks(path, kMatnr, kMver, language, kVari, kVer, kLfdnr);
    if (panel->LinkCount() != 1)
        return false;
    panel->OpenFirstLink();
    return true;
}
