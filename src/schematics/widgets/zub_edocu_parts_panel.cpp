/*
 * Lists the parts of one schematic item in a grid and shows the details of a single part in a
 * modal dialog. ShowItem gathers rows from the part links, the catalogue and the plug-ins, then
 * writes cells whose anchors hold a letter and a row number; LinkClicked splits such an anchor and
 * works with the record kept for that row. The grid rows and m_rowData run in parallel, as do the
 * dialog's link grid and m_links, so each pair has to be refilled together. The dialog gets its
 * content from ShowPart before it is shown.
 */
#include "schematics/widgets/zub_edocu_parts_panel.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_navigation_path.h"
#include "config/zub_config.h"
#include "documents/zub_doku_link_target.h"
#include "documents/zub_doku_links.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_html_snippets.h"
#include "plugins/zub_plugin_manager.h"
#include "search/zub_module_search_cache.h"
#include "controls/zub_html_delegate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_app_events.h"
#include "ui/zub_translate.h"
#include "schematics/schematics_logging.h"
#include "foundation/core/zub_registry_fault.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

TEDocuMaterialDokuLinksShower &DokuLinksShower()
{
    // A function-local static is built on first use, so the setter works even when it is called
    // during the static initialisation of another source file.
    static TEDocuMaterialDokuLinksShower shower;
    return shower;
}

// The anchor with the reference around the named picture.
QString PictureLink(const QString &picture, const QString &reference)
{
    // The reference goes into the attribute unescaped. That holds as long as callers pass only a
    // letter and a row number, such as "I3".
    return u"<a href=\""_s + reference + u"\">"_s + HtmlImage(picture) + u"</a>"_s;
}

// The parts grid draws its cells as HTML through the delegate, so database text must be converted
// first; a raw "<" in a description would otherwise be read as markup.
QString HtmlCell(const QString &value)
{
    return TextToHtmlLabel(value);
}

QTableWidget *NewGrid(QWidget *parent, int columns)
{
    auto *grid = new QTableWidget(0, columns, parent);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With tracking on, mouse moves are reported even while no button is held.
    grid->setMouseTracking(true);
    return grid;
}

QWidget *NewNotFound(QWidget *parent, const QString &text)
{
    auto *panel = new QWidget(parent);
    auto *layout = new QVBoxLayout(panel);
    auto *label = new QLabel(panel);
    SetCaptionTranslated(label, text);
    layout->addWidget(label);
    layout->addStretch();
    return panel;
}

// The reference's row number after its letter(s); false when it is not a
// number.
bool ReferenceIndex(const QString &reference, int from, int &index)
{
    bool ok = false;
    // "I12" read from 1 gives 12 and "Index4" read from 5 gives 4. A reference with nothing after
    // the prefix fails the conversion and yields false. A negative number passes here, so callers
    // still have to check the range.
    index = reference.mid(from).toInt(&ok);
    return ok;
}

} // namespace

void SetEDocuMaterialDokuLinksShower(TEDocuMaterialDokuLinksShower shower)
{
    DokuLinksShower() = std::move(shower);
}

// --- the parts panel -------------------------------------------------------------------------

TFormEDocuDetailPartsPanel::TFormEDocuDetailPartsPanel(QWidget *owner)
    : TEDocuDetailForm(owner)
{
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelNotFound = NewNotFound(PanelMain, u"!!Keine Artikel..."_s);
    LabelNotFound = PanelNotFound->findChild<QLabel *>();
    Grid = NewGrid(PanelMain, 4);
    m_delegate = new TZubHtmlDelegate(Grid);
    Grid->setItemDelegate(m_delegate);
    connect(m_delegate, &TZubHtmlDelegate::AnchorClicked, this,
        [this](const QModelIndex &, const QString &href) { LinkClicked(href); });
    layout->addWidget(PanelNotFound);
    layout->addWidget(Grid);
    EmbedInto(nullptr);
    // Two empty keys bring the panel into its empty state: headers set, grid hidden, message
    // visible, and no database read.
    ShowItem(QString(), QString());
}

void TFormEDocuDetailPartsPanel::EmbedInto(QWidget *parent)
{
    // A null parent brings the content back into this form, which is also how the constructor
    // places it first.
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// Null for a row outside the list and also for a row whose part record was not found. The pointer
// belongs to m_rowData and is valid only until the next ShowItem clears it.
const TItemData *TFormEDocuDetailPartsPanel::RowData(int row) const
{
    return row >= 0 && row < int(m_rowData.size()) ? m_rowData[size_t(row)].get() : nullptr;
}

// Finds catalogue parts by the item's name rather than by a stored link: item name, search token,
// array id, catalogue rows, then a visibility check against each linked module. Rows are appended
// to those the caller already has. Any step that finds nothing leaves the list as it was.
void TFormEDocuDetailPartsPanel::AddCatalogueRows(
    const QString &itemType, const QString &itemId, TZubRecords &rows)
{
    TEDocuSchematic &schematic = GetSchematic();
    // The filter, the material texts and the module cache are reached through TZubDbs, so another
    // kind of database adds no catalogue rows.
    auto *database = dynamic_cast<TZubDbs *>(GetDbs());
    if (database == nullptr)
        return;
    QString language;
    GetDataBaseLanguage(language);

    TZubRecord item;
    if (!database->ReadRecord(item, u"EITEMS"_s,
            { schematic.Schema(), schematic.SchemaVer(), itemType, itemId },
            { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s }))
        return;
    QString name = item.ValueOrEmpty(u"EI_NAME"_s);
    // In a translated schematic EI_NAME serves as a text id. If there is no text for the language,
    // the name itself is kept.
    if (!name.isEmpty()
        && IsTranslatedSchematic(*database, schematic.Schema(), schematic.SchemaVer())) {
        TZubRecord translation;
        if (database->ReadRecord(translation, u"ETRANS"_s,
                { schematic.Schema(), schematic.SchemaVer(), name, language },
                { u"ET_SCHEMA"_s, u"ET_SCHEMAVER"_s, u"ET_TEXTID"_s, u"ET_LANG"_s }))
            name = translation.ValueOrEmpty(u"ET_TEXT"_s);
    }
    // Stripped after the translation, since the translated text can carry the dash too. Only one
    // dash goes: "-K1" becomes "K1".
    if (name.startsWith(u'-'))
        name.remove(0, 1);
    if (name.isEmpty())
        return;

    TZubRecords arrays;
    // The catalogue may hold the name with or without the dash, so "K1" is looked up as "K1" and
    // as "-K1".
    for (const QString &token : { name, u"-"_s + name }) {
        TZubRecords found;
        database->ReadRecords(
            found, u"QKARRAY"_s, { token, u"KATALOG.K_BMK"_s }, { u"QKA_TOKEN"_s, u"QKA_FELD"_s });
        arrays.AddCopies(found, true);
    }
    TZubRecords collected;
    // K_BMK in KATALOG holds the array id, not the name itself, hence the detour through QKARRAY.
    for (int a = 0; a < arrays.Count(); ++a) {
        TZubRecords found;
        database->ReadRecords(found, u"KATALOG"_s,
            { arrays.GetRecord(a)->ValueOrEmpty(u"QKA_ARRAYID"_s) }, { u"K_BMK"_s });
        collected.AddCopies(found, true);
    }
    // The filter runs before the module loop, so rows it removes cost no visibility check or
    // material read.
    if (const TZubFilter *filter = database->GetFilter())
        filter->FilterRecords(u"KATALOG"_s, collected);
    if (collected.Count() == 0)
        return;

    TZubRecords mechLinks;
    database->ReadRecords(mechLinks, u"EMECHLINK"_s, { schematic.Schema(), schematic.SchemaVer() },
        { u"EM_SCHEMA"_s, u"EM_SCHEMAVER"_s });
    std::shared_ptr<IModuleSearchCache> cache;
    // Visibility is judged separately for each module linked to the schematic; a row needs to be
    // visible under just one of them. Without any link no catalogue row is added.
    for (int m = 0; m < mechLinks.Count(); ++m) {
        const TZubRecord &link = *mechLinks.GetRecord(m);
        GetModuleSearchCache(
            cache, database, link.ValueOrEmpty(u"EM_KVARI"_s), link.ValueOrEmpty(u"EM_KVER"_s));
        for (int r = 0; r < collected.Count(); ++r) {
            const TZubRecord &row = *collected.GetRecord(r);
            if (!cache->IsVisibleSubModule(
                    row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s)))
                continue;
            const QString matNr = row.ValueOrEmpty(u"K_MATNR"_s);
            const QString mVer = row.ValueOrEmpty(u"K_MVER"_s);
            TZubRecord material;
            QString number;
            // Number and version are joined, so "4711" with version "2" shows as "4711 / 2". If
            // the material is not found, the number stays empty but the row is still added.
            if (database->ReadRecord(
                    material, u"MAT"_s, { matNr, mVer }, { u"M_MATNR"_s, u"M_VER"_s })) {
                number = material.ValueOrEmpty(u"M_MATNR"_s);
                const QString version = material.ValueOrEmpty(u"M_VER"_s);
                if (!version.isEmpty())
                    number += u" / "_s + version;
            }
            QString text;
            database->GetMaterialText(language, matNr, text, true, mVer);
            TZubRecord display;
            // ShowItem recognises a catalogue row by the presence of this field, not by its value,
            // and gives it the "S" link.
            display.SetValue(u"StkLst"_s, u"1"_s);
            display.SetValue(u"Teilenummer"_s, number);
            display.SetValue(u"Bezeichnung"_s, text);
            display.SetValue(u"Menge"_s, row.ValueOrEmpty(u"K_MENGE"_s));
            // These keys are not displayed. They let the "S" link address the catalogue position,
            // and they keep equal parts at different positions apart in the duplicate check below.
            for (const QString &field : { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })
                display.SetValue(field, row.ValueOrEmpty(field));
            // The same catalogue row can be visible under several linked modules; it should be
            // listed once.
            if (rows.IndexOfRecord(display) < 0)
                rows.Add(display);
        }
    }
}

// Rebuilds the whole grid for one item. The row list is completed first, by part links, catalogue
// and plug-ins, and only then are the grid and m_rowData sized, so that the index in each anchor
// matches both.
void TFormEDocuDetailPartsPanel::ShowItem(const QString &itemType, const QString &itemId)
{
    Grid->setUpdatesEnabled(false);
    // Turns painting back on at every exit, an exception included; otherwise the grid would stay
    // frozen.
    auto resume = qScopeGuard([this] { Grid->setUpdatesEnabled(true); });
    m_itemType = itemType;
    m_itemId = itemId;
    Grid->setRowCount(0);
    m_rowData.clear();
    Grid->setHorizontalHeaderLabels({ QString(), TranslateW(u"!!Teilenummer"_s),
        TranslateW(u"!!Bezeichnung"_s), TranslateW(u"!!Menge"_s) });
    if (!itemType.isEmpty() || !itemId.isEmpty()) {
        TEDocuSchematic &schematic = GetSchematic();
        TZubDbsBase &database = *GetDbs();
        TZubConfig *config = GetConfig();
        QString language;
        GetDataBaseLanguage(language);
        QString dokuLanguage;
        GetDokuLanguage(dokuLanguage);

        TZubRecords rows;
        database.ReadRecords(rows, u"EPARTLINK"_s,
            { schematic.Schema(), schematic.SchemaVer(), itemType, itemId },
            { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_ITEMTYPE"_s, u"EP_ITEMID"_s });
        // Sorted before the catalogue rows are appended, so those follow the schematic's own parts
        // in the order they were found.
        rows.SortTyped({ u"EP_LFDNR"_s }, { quint8(SortNatural) });
        if (config != nullptr && EDocuVersionAtLeast(*config, EDocuVersion::EquipmentIds))
            AddCatalogueRows(itemType, itemId, rows);
        // Plug-ins see the complete list and may change it, which is why rows.Count() is not used
        // before this point.
        if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil())
            plugins->ChangeRecords(rows);

        const bool authoring = config != nullptr && config->IsAuthoringMode();
        const bool withDocuLinks = config != nullptr && EDocuWithDocuLinks(*config);
        auto *catalogue = dynamic_cast<TZubDbs *>(&database);
        Grid->setRowCount(rows.Count());
        // Starts every entry as null; the loop fills in those rows for which a record exists.
        m_rowData.resize(size_t(rows.Count()));
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            const QString index = QString::number(i);
            const auto setRow = [&](const QString &links, const QString &number,
                                    const QString &description, const QString &quantity) {
                Grid->setItem(i, 0, new QTableWidgetItem(u"<html>"_s + links + u"</html>"_s));
                Grid->setItem(i, 1, new QTableWidgetItem(HtmlCell(number)));
                Grid->setItem(i, 2, new QTableWidgetItem(HtmlCell(description)));
                Grid->setItem(i, 3, new QTableWidgetItem(HtmlCell(quantity)));
            };
            const bool catalogueRow = row.HasField(u"StkLst"_s);
            // The fields present decide the kind of row. Catalogue and plug-in rows bring their
            // display texts along and need no EPARTS read. If both marker fields exist, the
            // catalogue link "S" wins over "G".
            if (catalogueRow || row.HasField(u"Plug-In"_s)) {
                setRow(PictureLink(u"ImgLink_11"_s, (catalogueRow ? u"S"_s : u"G"_s) + index),
                    row.ValueOrEmpty(u"Teilenummer"_s), row.ValueOrEmpty(u"Bezeichnung"_s),
                    row.ValueOrEmpty(u"Menge"_s));
                m_rowData[size_t(i)]
                    = std::make_unique<TItemData>(TItemData { row, row.ValueOrEmpty(u"Menge"_s) });
                continue;
            }
            TZubRecord part;
            // Without a part record the row keeps its place with no cells and a null m_rowData
            // entry, so the numbers of later rows stay in step.
            if (!database.ReadRecord(part, u"EPARTS"_s,
                    { row.ValueOrEmpty(u"EP_SCHEMA"_s), row.ValueOrEmpty(u"EP_SCHEMAVER"_s),
                        row.ValueOrEmpty(u"EP_PARTNO"_s), row.ValueOrEmpty(u"EP_PARTVER"_s) },
                    { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s }))
                continue;
            QString links = PictureLink(u"ImgRelatedInfo"_s, u"I"_s + index);
            // The basket link needs an order number and is left out in authoring mode.
            if (!part.ValueOrEmpty(u"EP_ORDERNO"_s).isEmpty() && !authoring)
                links += PictureLink(u"ImgShopBasket"_s, u"O"_s + index);
            const QString material = part.ValueOrEmpty(u"EP_LINKPARTNO"_s);
            const QString materialVer = part.ValueOrEmpty(u"EP_LINKPARTNOVER"_s);
            // The document search is made only when links are enabled, the catalogue database is
            // there and the part names a material or version.
            if (withDocuLinks && catalogue != nullptr
                && (!material.isEmpty() || !materialVer.isEmpty())) {
                QString hint;
                if (HasDokuLinks(*catalogue, GetApiPluginManagerOrNil(), QString(), QString(),
                        material, materialVer, QString(), QString(), dokuLanguage, true, hint))
                    links += PictureLink(u"ImgDoku"_s, u"D"_s + index);
            }
            const QString quantity = row.ValueOrEmpty(u"EP_QUANT"_s);
            setRow(links, part.ValueOrEmpty(u"EP_VISIBLEPARTNO"_s),
                schematic.TranslateText(database, part.ValueOrEmpty(u"EP_DESCRIPTION"_s), language),
                quantity);
            // The quantity belongs to the link between item and part, not to the part record, so
            // it is stored beside it for the basket order.
            m_rowData[size_t(i)] = std::make_unique<TItemData>(TItemData { part, quantity });
        }
        Grid->resizeColumnToContents(0);
    }
    const bool empty = Grid->rowCount() == 0;
    PanelNotFound->setVisible(empty);
    Grid->setVisible(!empty);
}

// Takes the anchor apart: the first character selects the action, the rest is the row. "O2" puts
// the part of row 2 into the basket. An unknown letter, a bad number or a row without data does
// nothing.
void TFormEDocuDetailPartsPanel::LinkClicked(const QString &reference)
{
    if (reference.isEmpty())
        return;
    int index = 0;
    if (!ReferenceIndex(reference, 1, index))
        return;
    const TItemData *data = RowData(index);
    if (data == nullptr)
        return;
    const TZubRecord &row = data->Record;
    switch (reference.at(0).unicode()) {
    case u'I':
        // I, O and D rows hold an EPARTS record, while G and S rows hold the catalogue or plug-in
        // row. Each case may therefore read only the fields of its own kind.
        ShowPartDetails(row.ValueOrEmpty(u"EP_PARTNO"_s), row.ValueOrEmpty(u"EP_PARTVER"_s), this);
        break;
    case u'O':
        if (auto &order = ZubAppEvents().OnAddSchematicPartToBasket) {
            TEDocuSchematic &schematic = GetSchematic();
            // The item keys come from the last ShowItem call, because the part record does not say
            // which item it was listed for.
            order(nullptr, schematic.Schema(), schematic.SchemaVer(), m_itemType, m_itemId,
                row.ValueOrEmpty(u"EP_PARTNO"_s), row.ValueOrEmpty(u"EP_PARTVER"_s),
                data->Quantity);
        }
        break;
    case u'D':
        if (const auto &shower = DokuLinksShower();
            IsRegistered(shower, lcSchematics, "the document links of a schematic part")) {
            QString language;
            GetDokuLanguage(language);
            // The position passed along is the panel's top right corner in screen coordinates.
            shower(this, PanelMain->mapToGlobal(PanelMain->rect().topRight()), language,
                row.ValueOrEmpty(u"EP_LINKPARTNO"_s), row.ValueOrEmpty(u"EP_LINKPARTNOVER"_s));
        }
        break;
    case u'G':
        SendDokuLink(false,
            { u"MI"_s, row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"L_IMAGES"_s), row.ValueOrEmpty(u"L_VER"_s) });
        break;
    case u'S':
        SendDokuLink(false,
            { u"EL"_s, row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
                row.ValueOrEmpty(u"K_LFDNR"_s), QString(), QString() });
        break;
    default:
        break;
    }
}

// --- the details dialog ------------------------------------------------------------------------

TFormEDocuDetailPartsDataDlg::TFormEDocuDetailPartsDataDlg(QWidget *owner)
    : TEDocuDetailForm(owner, Qt::Dialog)
{
    SetCaptionTranslated(this, u"!!Details zu Artikel"_s);
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    // Takes the member pointer by reference, so one call both builds the row and sets the label
    // member.
    const auto labelRow = [&](const QString &caption, QLabel *&value) {
        auto *row = new QHBoxLayout;
        row->addWidget(new QLabel(TranslateW(caption), PanelMain));
        value = new QLabel(PanelMain);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(value, 1);
        layout->addLayout(row);
    };
    labelRow(u"!!Artikelnummer:"_s, LabelPartNo);
    labelRow(u"!!Bezeichnung:"_s, LabelDescription);
    labelRow(u"!!Bestellnummer:"_s, LabelOrderNo);
    layout->addWidget(Translated(new QLabel(PanelMain), u"!!sonstige Eigenschaften:"_s));
    Grid = NewGrid(PanelMain, 2);
    PanelNotFound = NewNotFound(PanelMain, u"!!Keine Werte..."_s);
    layout->addWidget(PanelNotFound);
    layout->addWidget(Grid, 1);
    layout->addWidget(Translated(new QLabel(PanelMain), u"!!Verweis in Teilekatalog:"_s));
    GridLinks = NewGrid(PanelMain, 2);
    m_delegate = new TZubHtmlDelegate(GridLinks);
    GridLinks->setItemDelegate(m_delegate);
    connect(m_delegate, &TZubHtmlDelegate::AnchorClicked, this,
        [this](const QModelIndex &, const QString &href) { LinkClicked(href); });
    // A double click anywhere in a row does the same as its picture link, since the row number
    // equals the index in m_links.
    connect(
        GridLinks, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { GoToLink(row); });
    PanelNotFoundLinks = NewNotFound(PanelMain, u"!!Keine Verweise..."_s);
    layout->addWidget(PanelNotFoundLinks);
    layout->addWidget(GridLinks, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonOK = Translated(new QPushButton(PanelMain), u"!!OK"_s);
    ButtonOK->setDefault(true);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ButtonOK);
    layout->addLayout(buttons);
    EmbedInto(nullptr);
}

void TFormEDocuDetailPartsDataDlg::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// Fills the labels, the property grid and the list of assemblies that use the part. Schema and
// version come from the loaded schematic, so the part numbers are read as belonging to it.
void TFormEDocuDetailPartsDataDlg::ShowPart(const QString &partNo, const QString &partVer)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors form a stack, so each one set must be restored exactly once; the guard does
    // this on an exception too.
    auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    m_partNo = partNo;
    m_partVer = partVer;
    Grid->setRowCount(0);
    Grid->setHorizontalHeaderLabels({ TranslateW(u"!!Wert"_s), TranslateW(u"!!Inhalt"_s) });
    TEDocuSchematic &schematic = GetSchematic();
    TZubDbsBase &database = *GetDbs();
    QString language;
    GetDataBaseLanguage(language);
    if (!partNo.isEmpty() || !partVer.isEmpty()) {
        TZubRecord part;
        if (database.ReadRecord(part, u"EPARTS"_s,
                { schematic.Schema(), schematic.SchemaVer(), partNo, partVer },
                { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s, u"EP_PARTVER"_s })) {
            LabelPartNo->setText(part.ValueOrEmpty(u"EP_VISIBLEPARTNO"_s));
            LabelDescription->setText(schematic.TranslateText(
                database, part.ValueOrEmpty(u"EP_DESCRIPTION"_s), language));
            LabelOrderNo->setText(part.ValueOrEmpty(u"EP_ORDERNO"_s));
        }
        TZubRecords rows;
        database.ReadRecords(rows, u"EPARTDATA"_s,
            { schematic.Schema(), schematic.SchemaVer(), partNo, partVer },
            { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_PARTNO"_s, u"ED_PARTVER"_s });
        rows.SortTyped({ u"ED_SORT"_s }, { quint8(SortNatural) });
        Grid->setRowCount(rows.Count());
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            // This grid keeps the default delegate, which shows plain text, so the values are not
            // converted to HTML as they are in the links grid.
            Grid->setItem(i, 0,
                new QTableWidgetItem(
                    schematic.TranslateText(database, row.ValueOrEmpty(u"ED_KEY"_s), language)));
            Grid->setItem(i, 1,
                new QTableWidgetItem(
                    schematic.TranslateText(database, row.ValueOrEmpty(u"ED_VALUE"_s), language)));
        }
    }
    PanelNotFound->setVisible(Grid->rowCount() == 0);

    // Emptied before refilling, because grid rows and "Index" anchors address m_links by position.
    m_links.Clear();
    GetInMechanikLinks(
        database, m_links, schematic.Schema(), schematic.SchemaVer(), partNo, partVer);
    GridLinks->setRowCount(0);
    GridLinks->setHorizontalHeaderLabels(
        { TranslateW(u"!!Anlage"_s), TranslateW(u"!!Baugruppe"_s) });
    auto *catalogue = dynamic_cast<TZubDbs *>(&database);
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (...) {
        vis = nullptr; // no display settings: the assembly keys stand in for the headers
    }
    // Gives the one-line module header if both the catalogue and the display settings are
    // available, otherwise the bare assembly key without its version.
    const auto header = [&](const QString &assembly, const QString &version) {
        if (catalogue != nullptr && vis != nullptr)
            return GetModuleHeaderOneLine(*catalogue, *vis, nullptr, TNavigationPath(), assembly,
                version, language, language, true);
        return assembly;
    };
    GridLinks->setRowCount(m_links.Count());
    for (int n = 0; n < m_links.Count(); ++n) {
        const TEDocuInMechanikLink &link = m_links.At(n);
        GridLinks->setItem(n, 0,
            new QTableWidgetItem(TextToHtmlLabel(header(link.TopAssembly, link.TopAssemblyVer))));
        // The added space separates the header from the picture. Row 2 gets the anchor "Index2",
        // which LinkClicked turns back into 2.
        GridLinks->setItem(n, 1,
            new QTableWidgetItem(u"<html>"_s
                + TextToHtml(header(link.Assembly, link.AssemblyVer) + u' ', true, true)
                + u"<a href=\"Index"_s + QString::number(n) + u"\">"_s
                + HtmlImage(u"ImgLink_11"_s, true) + u"</a></html>"_s));
    }
    PanelNotFoundLinks->setVisible(GridLinks->rowCount() == 0);
    GridLinks->setVisible(GridLinks->rowCount() > 0);
}

void TFormEDocuDetailPartsDataDlg::LinkClicked(const QString &reference)
{
    int index = 0;
    // The 5 is the length of "Index"; it has to change together with the prefix written in
    // ShowPart.
    if (ReferenceIndex(reference, 5, index))
        GoToLink(index);
}

void TFormEDocuDetailPartsDataDlg::GoToLink(int index)
{
    // The index can come from anchor text as well as from a grid row, so it is checked before
    // m_links is accessed.
    if (index < 0 || index >= m_links.Count())
        return;
    // The dialog closes only when the jump succeeded; otherwise it stays open and another link can
    // be tried.
    if (GoToInMechanikLink(m_links.At(index)))
        accept();
}

void ShowPartDetails(
    const QString &partNo, const QString &partVer, TFormEDocuDetailPartsPanel *owner)
{
    // The dialog is destroyed when this function returns, so it is filled first and ShowModal has
    // to last until the user closes it.
    auto dialog = std::make_unique<TFormEDocuDetailPartsDataDlg>(owner);
    dialog->ShowPart(partNo, partVer);
    dialog->ShowModal();
}

#include "moc_zub_edocu_parts_panel.cpp"
