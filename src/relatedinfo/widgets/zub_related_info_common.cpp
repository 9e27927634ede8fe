#include "relatedinfo/widgets/zub_related_info_common.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Room beside the widest caption.
constexpr int CaptionMargin = 20;
// Help context of the form outside the authoring edition.
constexpr int CommonViewerHelpContext = 5027;

QString SortKey(const QString &pageKey)
{
    return pageKey + u"\\Sort"_s;
}

QString CategoriesKey(const QString &pageKey)
{
    return pageKey + u"\\CustomProperties"_s;
}

// The caption as the grid shows it: bold, without word break.
QString CaptionHtml(const QString &caption)
{
    return u"<html><b>"_s
        + caption.toHtmlEscaped().replace(u"\r\n"_s, u"<br>"_s).replace(u'\n', u"<br>"_s)
        + u"</b></html>"_s;
}

// A value as an HTML text of the grid.
QString ValueHtml(const QString &value)
{
    if (value.startsWith(u"<html>"_s))
        return value;
    return u"<html>"_s + value.toHtmlEscaped().replace(u'\n', u"<br>"_s) + u"</html>"_s;
}

} // namespace

// --- TRelatedInfoCommonInfo ---------------------------------------------------------------

TRelatedInfoCommonInfo::TRelatedInfoCommonInfo(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = 8016;
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoCommonForm(page); };
}

void TRelatedInfoCommonInfo::LoadSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::LoadSettings(pageKey);
    TZubConfig *config = GetConfig();
    config->GetStuecklistenDescription(Levels);
    if (pageKey.isEmpty())
        return;
    const QStringList sort = config->ReadStrings(SortKey(pageKey));
    if (!sort.isEmpty())
        FirstSection = CommonInfoSectionOf(sort.at(0));
    if (sort.size() > 1)
        SecondSection = CommonInfoSectionOf(sort.at(1));
    PropertyCategories.LoadFromConfig(*config, CategoriesKey(pageKey));
}

void TRelatedInfoCommonInfo::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::SaveSettings(pageKey);
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    config->WriteStrings(SortKey(pageKey),
        { CommonInfoSectionName(FirstSection), CommonInfoSectionName(SecondSection) });
    PropertyCategories.SaveToConfig(*config, CategoriesKey(pageKey));
}

bool TRelatedInfoCommonInfo::HasData()
{
    return !PartsListKey.KVari().isEmpty();
}

// --- TRelatedInfoCommonForm ---------------------------------------------------------------

TRelatedInfoCommonForm::TRelatedInfoCommonForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
{
    setObjectName(u"TRelatedInfoCommonForm"_s);
    SetCaption(TranslateW(u"!!Allgemeine Infos"_s));
    PanelMain = MainPanel();
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);

    gridInfo = new TQKStringGrid(PanelMain);
    gridInfo->setObjectName(u"gridInfo"_s);
    gridInfo->GridModel()->SetColumnCount(2);
    gridInfo->GridModel()->SetEditable(false);
    gridInfo->setRootIsDecorated(false);
    gridInfo->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // two columns of captions and values need no column titles
    gridInfo->header()->setVisible(false);
    gridInfo->header()->setStretchLastSection(false);
    gridInfo->header()->setSectionResizeMode(QHeaderView::Interactive);
    m_viewport = gridInfo->viewport();
    m_viewport->installEventFilter(this);
    gridInfo->setContextMenuPolicy(Qt::DefaultContextMenu);
    layout->addWidget(gridInfo);

    PopupGrid = new QMenu(this);
    PopupGrid->setObjectName(u"PopupGrid"_s);
    QMenu *copyMenu
        = PopupGrid->addMenu(GetNamedIcon(u"ImgToClipboard"_s), TranslateW(u"!!Kopieren"_s));
    miCopy = copyMenu->menuAction();
    miCopy->setObjectName(u"miCopy"_s);
    const auto item
        = [&](const QString &name, const QString &text, void (TRelatedInfoCommonForm::*slot)()) {
              QAction *action = copyMenu->addAction(TranslateW(text));
              action->setObjectName(name);
              connect(action, &QAction::triggered, this, slot);
              return action;
          };
    miCopyCell = item(u"miCopyCell"_s, u"!!Zelle"_s, &TRelatedInfoCommonForm::miCopyCellClick);
    miCopyRow = item(u"miCopyRow"_s, u"!!Zeile"_s, &TRelatedInfoCommonForm::miCopyRowClick);
    miCopyCol = item(u"miCopyCol"_s, u"!!Spalte"_s, &TRelatedInfoCommonForm::miCopyColClick);
    miCopyAll = item(u"miCopyAll"_s, u"!!Alles"_s, &TRelatedInfoCommonForm::miCopyAllClick);
    miCopy->setEnabled(false);

    Rows.SetColCount(4);
    resize(400, 300);
    InitForm();
    TZubConfig *config = nullptr;
    try {
        config = GetConfig();
    } catch (const QKException &) {
        config = nullptr; // no configuration yet: the viewer's help
    }
    SetHelpContext(config != nullptr && config->IsAuthoringMode() ? 0 : CommonViewerHelpContext);
}

// The grid may have gone with a window that held the main panel.
TRelatedInfoCommonForm::~TRelatedInfoCommonForm() = default;

TVisObject *TRelatedInfoCommonForm::VisObjectOrNull()
{
    try {
        return GetVisObject();
    } catch (const QKException &) {
        return nullptr; // no formatting object: the texts as they are
    }
}

QString TRelatedInfoCommonForm::DatabaseLanguage()
{
    QString language;
    GetDataBaseLanguage(language);
    return language;
}

void TRelatedInfoCommonForm::LoadFromPage(TRelatedInfoBase *basePage)
{
    auto *page = qobject_cast<TRelatedInfoCommonInfo *>(basePage);
    gridInfo->GridModel()->Clear();
    Rows.SetRowCount(0);
    LabelWidth = 0;
    m_widestCaption = 0;
    m_widestWord = 0;
    if (page == nullptr)
        return;
    T2DStringArray properties;
    properties.SetColCount(4);
    for (TCommonInfoSection section : { page->FirstSection, page->SecondSection }) {
        if (section == cisPartsList)
            AddPartsListRows(*page);
        else if (section == cisCustomProperty)
            AddPropertyRows(*page, properties);
    }
    // the custom properties follow the fields only when the fields come first
    const bool propertiesFirst = page->FirstSection != cisPartsList;
    T2DStringArray ordered;
    ordered.SetColCount(4);
    const auto append = [&](const T2DStringArray &from) {
        for (int r = 0; r < from.RowCount(); ++r)
            ordered.AddRow(from.GetRow(r));
    };
    if (propertiesFirst) {
        append(properties);
        append(Rows);
    } else {
        append(Rows);
        append(properties);
    }
    Rows.Assign(&ordered);
    for (int r = 0; r < Rows.RowCount(); ++r) {
        const QString caption = Rows.GetCell(0, r);
        m_widestCaption = std::max(m_widestCaption, CaptionWidth(caption));
        m_widestWord = std::max(m_widestWord, WidestWord(caption));
    }
    ShowRows();
}

void TRelatedInfoCommonForm::AddPartsListRows(TRelatedInfoCommonInfo &page)
{
    auto *database = dynamic_cast<TZubDbs *>(GetDbs());
    if (database == nullptr || !database->IsConnected())
        return;
    const TRelInfoPartsListKey &key = page.PartsListKey;
    QString assembly = key.KVari();
    QString version = key.KVer();
    QString lfdNr = key.KLfdnr();
    if (assembly.isEmpty()) {
        // the entry of the key's material in the assembly shown
        if (!page.Path.IsEmpty()) {
            assembly = page.Path.GetLastModule();
            version = page.Path.GetLastVersion();
        } else {
            assembly = key.Texts[7];
            version = key.Texts[8];
        }
        TZubRecords rows;
        database->ReadModuleMaterialRows(assembly, version, rows, key.KMatnr(), key.KMver());
        if (rows.Count() == 0)
            return;
        lfdNr = rows.GetRecord(0)->ValueOrEmpty(u"K_LFDNR"_s);
    }
    if (lfdNr.isEmpty())
        return;
    QString levelName;
    database->GetModuleEbene(assembly, version, levelName);
    const TEbenenDaten *level = page.Levels.GetEbeneOrStandard(levelName);
    if (level == nullptr)
        return;
    TStuecklistenFelder layout;
    layout.Assign(level);
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil()) {
        QStringList hidden;
        plugins->GetPluginListNames(u"PARTS_LIST"_s, hidden);
        layout.DeleteNames(hidden);
    }
    TZubConfig *config = GetConfig();
    if (!IsPriceDisplayActive(*config))
        layout.DeleteTable(ZubTable::PREISE.toString());

    const QString language = DatabaseLanguage();
    QStringList texts;
    database->GetPartsListRowTexts(texts, language, QString(), nullptr, nullptr, nullptr, true,
        assembly, version, lfdNr, layout);
    TVisObject *vis = VisObjectOrNull();
    const QString captionLanguage = config->GetViewerLanguage();
    for (int f = 0; f < layout.Count(); ++f) {
        const TStuecklistenFeld &field = *layout.GetFeld(f);
        if (!field.InRelatedInfo)
            continue;
        QString caption = field.Caption.GetText(captionLanguage);
        if (caption.isEmpty())
            caption = field.GetFieldName();
        const QString text = texts.value(f);
        QString value = vis != nullptr ? vis->GetHtmlTextByDictionary(field.GetTableName(),
                            field.GetFieldName(), text, nullptr, true, language)
                                       : QString();
        if (value.isEmpty())
            value = text;
        Rows.AddRow({ caption, QString(), value, value });
    }
}

void TRelatedInfoCommonForm::AddPropertyRows(TRelatedInfoCommonInfo &page, T2DStringArray &rows)
{
    TZubDbsBase *database = GetDbs();
    if (database == nullptr || !database->IsConnected())
        return;
    const TRelInfoPartsListKey &key = page.PartsListKey;
    const QString language = DatabaseLanguage();
    QList<TCustomPropertyRow> properties = ReadEntryCustomProperties(
        *database, language, key.KVari(), key.KVer(), key.KLfdnr(), key.KMatnr(), key.KMver());
    KeepCategoryProperties(properties, page.PropertyCategories);
    TVisObject *vis = VisObjectOrNull();
    for (const TCustomPropertyRow &property : std::as_const(properties)) {
        const TNoteCategory *category
            = page.PropertyCategories.Items(page.PropertyCategories.IndexOf(property.Key));
        QString value = vis != nullptr ? vis->GetHtmlTextByDictionary(ZubTable::CUSTPROP.toString(),
                            u"C_TEXT"_s, property.Text, nullptr, true, language)
                                       : QString();
        if (value.isEmpty())
            value = property.Text;
        rows.AddRow({ category->GetTitle(language), property.Language, value, QString() });
    }
}

int TRelatedInfoCommonForm::CaptionWidth(const QString &caption) const
{
    QFont bold = gridInfo->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString &line : caption.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line.trimmed()));
    return widest;
}

int TRelatedInfoCommonForm::WidestWord(const QString &caption) const
{
    QFont bold = gridInfo->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const QString &word : caption.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

QString TRelatedInfoCommonForm::WrappedCaption(const QString &caption) const
{
    const int room = LabelWidth - CaptionMargin;
    if (room <= 0)
        return caption;
    QFont bold = gridInfo->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    QStringList lines;
    for (const QString &line : caption.split(u'\n')) {
        QString current;
        for (const QString &word : line.split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = current.isEmpty() ? word : current + u' ' + word;
            if (!current.isEmpty() && metrics.horizontalAdvance(longer) > room) {
                lines.append(current);
                current = word;
            } else {
                current = longer;
            }
        }
        lines.append(current);
    }
    return lines.join(u'\n');
}

void TRelatedInfoCommonForm::ComputeLabelWidth()
{
    LabelWidth = m_widestCaption;
    if (LabelWidth > 0)
        LabelWidth += CaptionMargin;
    const int third = gridInfo->viewport()->width() / 3;
    if (LabelWidth > third)
        LabelWidth = std::max(third, m_widestWord + CaptionMargin);
}

void TRelatedInfoCommonForm::SizeColumns()
{
    ComputeLabelWidth();
    QHeaderView *header = gridInfo->header();
    // the viewport leaves out a vertical scroll bar that is shown
    const int rest = gridInfo->viewport()->width() - LabelWidth - 1;
    header->resizeSection(0, LabelWidth);
    header->resizeSection(1, std::max(rest, 0));
}

void TRelatedInfoCommonForm::ShowRows()
{
    TQKGridModel *model = gridInfo->GridModel();
    ComputeLabelWidth();
    gridInfo->BeginUpdate();
    model->Clear();
    for (int r = 0; r < Rows.RowCount(); ++r) {
        const QModelIndex index = model->AddRow(
            { CaptionHtml(WrappedCaption(Rows.GetCell(0, r))), ValueHtml(Rows.GetCell(2, r)) });
        model->setData(index, true, GridHtmlRole);
        model->setData(index, true, GridMultiLineRole);
        const QString hint = Rows.ColCount() >= 4 ? Rows.GetCell(3, r) : QString();
        // without a hint of its own the value's tool tip is the whole value,
        // for a value its column shows shortened
        const QString tip = hint.isEmpty() ? ValueHtml(Rows.GetCell(2, r)) : hint;
        if (!tip.isEmpty())
            model->setData(index.siblingAtColumn(1),
                QTextDocumentFragment::fromHtml(tip).toPlainText(), Qt::ToolTipRole);
    }
    gridInfo->EndUpdate();
    SizeColumns();
}

bool TRelatedInfoCommonForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            miCopy->setEnabled(gridInfo->GridModel()->rowCount() > 0);
            if (mouse->button() == Qt::RightButton)
                ClickedColumn = std::max(0, gridInfo->columnAt(mouse->position().toPoint().x()));
        } else if (event->type() == QEvent::ContextMenu) {
            auto *menu = static_cast<QContextMenuEvent *>(event);
            miCopy->setEnabled(gridInfo->GridModel()->rowCount() > 0);
            PopupGrid->popup(menu->globalPos());
            return true;
        } else if (event->type() == QEvent::Resize) {
            // captions wrap anew when their column changes
            const int before = LabelWidth;
            SizeColumns();
            if (LabelWidth != before)
                ShowRows();
        }
    }
    return TRelatedInfoBaseFormExe::eventFilter(watched, event);
}

void TRelatedInfoCommonForm::miCopyCellClick()
{
    gridInfo->CopyFocusedCell(ClickedColumn, true);
}

void TRelatedInfoCommonForm::miCopyRowClick()
{
    gridInfo->CopySelectedRows(false, true);
}

void TRelatedInfoCommonForm::miCopyColClick()
{
    gridInfo->CopyColumn(ClickedColumn, false, true);
}

void TRelatedInfoCommonForm::miCopyAllClick()
{
    gridInfo->CopyAllRows(false, true);
}
