/*
 * Shows the history of a part as two trees, one following its successors and one its predecessors,
 * and lets the user pick parts from them. The page object keeps the options and the parts-list
 * key; its form copies both in LoadFromPage, reads the history rows level by level into tree items
 * and marks which of them can be ordered. The button then turns the selected orderable items into
 * records, which go to the basket in order mode or stay in ChosenRecords when the form runs as a
 * modal chooser. The two functions at the end run that chooser: they load the saved settings,
 * override the direction and the mode, and copy the chosen records out while the page still
 * exists.
 */
#include "relatedinfo/widgets/zub_related_info_history.h"

#include "relatedinfo/relatedinfo_logging.h"
#include "relatedinfo/zub_part_history.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_format.h"
#include "model/zub_catalogue_schema.h"
#include "ui/zub_interaction.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The tree pictures, in the order of the image list.
enum THistoryImage {
    // These values are positions in ImageNames(), through which HistoryIcon finds the picture
    // name, so both lists must keep the same order and length.
    ImgHistoryOlder = 0,
    ImgHistoryNewer = 1,
    ImgHistoryNewerPlus = 2,
    ImgHistoryOlderPlus = 3,
    ImgHistoryOlderOr = 4,
    ImgHistoryNewerOr = 5,
};

constexpr int PictureSize = 18;
// Width in pixels at which a hint text wraps; it applies to the caption and to the value
// separately, so a hint can become about twice as wide.
constexpr int HintWrapWidth = 300;
// The first database version whose rows carry the order flags.
constexpr double OrderFlagsVersion = 1.6;

QString Str(QStringView text)
{
    return text.toString();
}

// A record that lacks the field counts as not flagged, so rows without the column are simply
// treated as not orderable.
bool FlagOf(const TZubRecord &record, const QString &field)
{
    const TZubField *value = record.FieldByName(field);
    return value != nullptr && value->AsBoolean();
}

// Counts the items of all levels including the root: a root with one child that has one child
// itself gives 3, and a tree without any history rows gives 1.
int ItemCount(QTreeWidget *tree)
{
    int count = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        ++count;
    return count;
}

// An index outside the list yields an empty picture name instead of a failed access, because
// value() is used.
QIcon HistoryIcon(int index)
{
    return GetNamedIcon(TRelatedInfoHistoryForm::ImageNames().value(index));
}

// Nothing is inserted between the two parts, so any separator has to come with the page key or the
// option name.
QString OptionKey(const QString &pageKey, QStringView option)
{
    return pageKey + option.toString();
}

// The default screen cursor while a chooser is shown; the previous one comes
// back afterwards, also when an exception passes.
class TArrowCursor
{
public:
    // Qt keeps override cursors on a stack, so each push here needs exactly one pop. Copying is
    // deleted because a copy's destructor would pop a cursor that somebody else had set.
    TArrowCursor() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~TArrowCursor() { QGuiApplication::restoreOverrideCursor(); }
    TArrowCursor(const TArrowCursor &) = delete;
    TArrowCursor &operator=(const TArrowCursor &) = delete;
};

} // namespace

// --- TRelatedInfoHistory ----------------------------------------------------------------

TRelatedInfoHistory::TRelatedInfoHistory(TZubForm *owner)
    : TRelatedInfoBaseExe(owner)
{
    HelpContext = 8019;
    // The form is created through this factory, so the page does not need to build the widgets
    // before the details are asked for.
    DetailFormClass = [](TRelatedInfoBase *page) { return new TRelatedInfoHistoryForm(page); };
}

// The limit itself is excluded: a database at exactly ConversionDatabaseVersion no longer offers
// this page.
bool TRelatedInfoHistory::IsAvailable()
{
    return GetConfig()->GetDatabaseVersion() < ConversionDatabaseVersion;
}

// Only the directions switched on in the options count. A part with nothing but successors
// therefore has no data here while ShowNewerParts is off, which is its default in LoadSettings.
bool TRelatedInfoHistory::HasData()
{
    return HasHistory(*GetDbs(), PartsListKey.KMatnr(), PartsListKey.KMver(), ShowOlderParts,
        ShowNewerParts);
}

// Without stored values older parts are shown and newer ones are not. Callers that need a fixed
// direction must set it after this call, since it overwrites both flags.
void TRelatedInfoHistory::LoadSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::LoadSettings(pageKey);
    TZubConfig *config = GetConfig();
    ShowOlderParts
        = config->ReadBool(OptionKey(pageKey, PartHistory::ShowOlderPartsOption), true);
    ShowNewerParts
        = config->ReadBool(OptionKey(pageKey, PartHistory::ShowNewerPartsOption), false);
    BestHistory = config->ReadBool(OptionKey(pageKey, PartHistory::BestHistoryOption), false);
    HistoryBackChainUnique
        = config->ReadBool(OptionKey(pageKey, PartHistory::BackChainUniqueOption), false);
    config->ReadStuecklistenFelder(OptionKey(pageKey, PartHistory::DetailInfoKey), DetailInfo);
}

void TRelatedInfoHistory::SaveSettings(const QString &pageKey)
{
    TRelatedInfoBaseExe::SaveSettings(pageKey);
    // With an empty page key the options would be written under their bare names, shared by no
    // particular page, so nothing more is stored.
    if (pageKey.isEmpty())
        return;
    TZubConfig *config = GetConfig();
    config->WriteBool(OptionKey(pageKey, PartHistory::ShowOlderPartsOption), ShowOlderParts);
    config->WriteBool(OptionKey(pageKey, PartHistory::ShowNewerPartsOption), ShowNewerParts);
    config->WriteBool(OptionKey(pageKey, PartHistory::BestHistoryOption), BestHistory);
    config->WriteBool(
        OptionKey(pageKey, PartHistory::BackChainUniqueOption), HistoryBackChainUnique);
    config->WriteStuecklistenFelder(OptionKey(pageKey, PartHistory::DetailInfoKey), DetailInfo);
}

// The target is emptied first, so it ends up empty when no history form exists. The records live
// in the form and must be fetched while the page still has it.
void TRelatedInfoHistory::CopyChosenRecords(TZubRecords &records)
{
    records.Clear();
    if (auto *form = qobject_cast<TRelatedInfoHistoryForm *>(DetailForm()))
        records.Assign(form->ChosenRecords);
}

// --- THistoryItemData ------------------------------------------------------------------

QString THistoryItemData::PartNumber() const
{
    // A history row joins an old part to a new one. The item stands for the far side as seen from
    // its parent: the new number in the successor tree, the old number in the predecessor tree.
    return HistoryRow.ValueOrEmpty(Str(IsNewer ? PartHistory::NewNumber : PartHistory::OldNumber));
}

QString THistoryItemData::PartVersion() const
{
    return HistoryRow.ValueOrEmpty(
        Str(IsNewer ? PartHistory::NewVersion : PartHistory::OldVersion));
}

// --- TRelatedInfoHistoryForm -----------------------------------------------------------

const QStringList &TRelatedInfoHistoryForm::ImageNames()
{
    // The order matches THistoryImage; a name moved here changes the picture of every item that
    // uses its position.
    static const QStringList names { u"ImgHistoryOlder"_s, u"ImgHistoryNewer"_s,
        u"ImgHistoryNewerPlus"_s, u"ImgHistoryOlderPlus"_s, u"ImgHistoryOlderOr"_s,
        u"ImgHistoryNewerOr"_s };
    return names;
}

TRelatedInfoHistoryForm::TRelatedInfoHistoryForm(TRelatedInfoBase *page)
    : TRelatedInfoBaseFormExe(page)
    , m_hintBitmap(1, 1, QImage::Format_RGB888)
{
    setObjectName(u"TRelatedInfoHistoryForm"_s);
    SetCaption(TranslateW(u"!!Historie"_s));
    QWidget *main = MainPanel();
    main->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);

    PanelInfo = new QWidget(main);
    PanelInfo->setObjectName(u"PanelInfo"_s);
    auto *infoLayout = new QVBoxLayout(PanelInfo);
    infoLayout->setContentsMargins(4, 4, 4, 0);
    auto *infoBox = new QGroupBox(PanelInfo);
    infoBox->setObjectName(u"GroupInfo"_s);
    auto *boxLayout = new QVBoxLayout(infoBox);
    HistInfo = new QLabel(infoBox);
    HistInfo->setObjectName(u"HistInfo"_s);
    HistInfo->setTextFormat(Qt::RichText);
    HistInfo->setWordWrap(true);
    boxLayout->addWidget(HistInfo);
    infoLayout->addWidget(infoBox);
    // Stays hidden until LoadFromPage knows the mode; the explanation is meant for the chooser,
    // not for the order page.
    PanelInfo->setVisible(false);
    layout->addWidget(PanelInfo);

    const auto newTree = [this](QWidget *parent, const QString &name) {
        auto *tree = new QTreeWidget(parent);
        tree->setObjectName(name);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->setIconSize(QSize(PictureSize, PictureSize));
        tree->setUniformRowHeights(true);
        // Tooltip and leave events of an item view arrive at its viewport, not at the tree itself,
        // so the filter has to be installed there.
        tree->viewport()->installEventFilter(this);
        connect(tree, &QTreeWidget::itemSelectionChanged, this,
            &TRelatedInfoHistoryForm::UpdateOrderButton);
        return tree;
    };
    pctMain = new QTabWidget(main);
    pctMain->setObjectName(u"pctMain"_s);
    tshNewerParts = new QWidget(pctMain);
    tshNewerParts->setObjectName(u"tshNewerParts"_s);
    auto *newerLayout = new QVBoxLayout(tshNewerParts);
    newerLayout->setContentsMargins(2, 2, 2, 2);
    treeNewerParts = newTree(tshNewerParts, u"treeNewerParts"_s);
    newerLayout->addWidget(treeNewerParts, 1);
    PanelLegende = new QWidget(tshNewerParts);
    PanelLegende->setObjectName(u"PanelLegende"_s);
    auto *legend = new QVBoxLayout(PanelLegende);
    legend->setContentsMargins(4, 2, 4, 2);
    legend->setSpacing(2);
    const std::pair<const char *, QString> legendLines[] = {
        { "ImageNewerPart", u"!!Neueres Teil"_s },
        { "ImageMultiNew", u"!!Teil wurde durch mehrere Teile ersetzt"_s },
        { "ImageRMultiNew", u"!!Teil kann durch verschiedene Teile ersetzt werden"_s },
    };
    // The legend must show the same pictures that ExpandRows assigns: ImgHistoryNewer for a plain
    // successor, ImgHistoryOlderPlus for kind "M" and ImgHistoryNewerOr for kind "R". The entries
    // run parallel to legendLines.
    const int legendPictures[] = { ImgHistoryNewer, ImgHistoryOlderPlus, ImgHistoryNewerOr };
    for (int i = 0; i < 3; ++i) {
        auto *line = new QHBoxLayout;
        auto *picture = new QLabel(PanelLegende);
        picture->setObjectName(QString::fromLatin1(legendLines[i].first));
        picture->setPixmap(HistoryIcon(legendPictures[i]).pixmap(PictureSize, PictureSize));
        auto *text = new QLabel(TranslateW(legendLines[i].second), PanelLegende);
        line->addWidget(picture);
        line->addWidget(text, 1);
        legend->addLayout(line);
    }
    newerLayout->addWidget(PanelLegende);
    tshOlderParts = new QWidget(pctMain);
    tshOlderParts->setObjectName(u"tshOlderParts"_s);
    auto *olderLayout = new QVBoxLayout(tshOlderParts);
    olderLayout->setContentsMargins(2, 2, 2, 2);
    treeOlderParts = newTree(tshOlderParts, u"treeOlderParts"_s);
    olderLayout->addWidget(treeOlderParts);
    pctMain->addTab(tshNewerParts, TranslateW(u"!!Neuere Teile"_s));
    pctMain->addTab(tshOlderParts, TranslateW(u"!!Ältere Teile"_s));
    // Connected after both tabs are added, because adding the first tab already emits
    // currentChanged and UpdateOrderButton needs btnOrder, which is created further down.
    connect(pctMain, &QTabWidget::currentChanged, this,
        &TRelatedInfoHistoryForm::UpdateOrderButton);
    layout->addWidget(pctMain, 1);

    PanelButtons = new QWidget(main);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    auto *buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(8, 8, 8, 8);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    btnOrder = Translated(new QPushButton(PanelButtons), u"!!Bestellen"_s);
    btnOrder->setObjectName(u"btnOrder"_s);
    btnOrder->setIcon(GetNamedIcon(u"ImgShopBasket"_s));
    btnOrder->setAutoDefault(false);
    btnCancel = Translated(new QPushButton(PanelButtons), u"!!Abbrechen"_s);
    btnCancel->setObjectName(u"btnCancel"_s);
    btnCancel->setAutoDefault(false);
    // Cancelling makes sense only for a modal chooser, so exec() turns this button on.
    btnCancel->setVisible(false);
    buttons->addWidget(btnOrder);
    buttons->addWidget(btnCancel);
    layout->addWidget(PanelButtons);
    connect(btnOrder, &QPushButton::clicked, this, &TRelatedInfoHistoryForm::btnOrderClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });

    resize(520, 420);
    InitForm();
}

// The controls may have gone with a window that held the main panel.
TRelatedInfoHistoryForm::~TRelatedInfoHistoryForm() = default;

// Turns a missing database into an exception, so callers can use the reference without testing it.
TZubDbsBase &TRelatedInfoHistoryForm::Database()
{
    TZubDbsBase *database = GetDbs();
    if (database == nullptr)
        throw QKException(TranslateW(u"!!Kann kein gültiges ZubDbs-Object ermitteln"_s));
    return *database;
}

QString TRelatedInfoHistoryForm::DatabaseLanguage()
{
    QString language;
    GetDataBaseLanguage(language);
    return language;
}

// The order of the steps matters: the layout must be known before the columns are set up, the key
// fields and OrderableRoot before the trees are built, and the trees before the tabs and the
// button state are decided. A page of another type leaves the form untouched.
void TRelatedInfoHistoryForm::LoadFromPage(TRelatedInfoBase *basePage)
{
    auto *page = qobject_cast<TRelatedInfoHistory *>(basePage);
    if (page == nullptr)
        return;
    TZubConfig *config = GetConfig();
    TZubDbsBase &database = Database();

    OrderMode = page->OrderMode;
    if (OrderMode) {
        // Ordering is offered only if all three agree: no authoring mode, the order option is on,
        // which it is by default, and the page permits it. In chooser mode the visibility is left
        // to exec().
        PanelButtons->setVisible(!config->IsAuthoringMode()
            && config->ReadBool(u"DATABASE\\Bestellung\\OrderActiv"_s, true) && page->CanOrder());
        SetCaptionTranslated(btnOrder, u"!!Bestellen"_s);
        btnOrder->setIcon(GetNamedIcon(u"ImgShopBasket"_s));
    } else {
        SetCaptionTranslated(btnOrder, u"!!OK"_s);
        btnOrder->setIcon(QIcon());
    }
    PanelInfo->setVisible(!OrderMode);

    Layout.Assign(&page->DetailInfo);
    // Without configured columns the trees would show nothing, so a single column with the
    // material number, 20 characters wide, stands in. It is added to the form's own copy of the
    // layout and not to the page's settings.
    if (Layout.Count() == 0) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(Str(ZubTable::MAT) + u".M_MATNR"_s);
        field->Width = 20;
        field->StdWidth = false;
        field->StdText = false;
        config->TranslateToAllLanguages(field->Caption, u"!!Materialnummer"_s);
        config->CompleteStuecklistenFeld(*field);
        Layout.Add(std::move(field));
    }
    BestHistory = page->BestHistory;
    HistoryBackChainUnique = page->HistoryBackChainUnique;
    SetupColumns(treeNewerParts);
    SetupColumns(treeOlderParts);

    K_VARI = page->PartsListKey.KVari();
    K_VER = page->PartsListKey.KVer();
    K_LFDNR = page->PartsListKey.KLfdnr();
    K_MATNR = page->PartsListKey.KMatnr();
    K_MVER = page->PartsListKey.KMver();

    // Each direction is asked for separately, since HasHistory with both flags set could not tell
    // which tab has something to show.
    const bool newerVisible
        = page->ShowNewerParts && HasHistory(database, K_MATNR, K_MVER, false, true);
    const bool olderVisible
        = page->ShowOlderParts && HasHistory(database, K_MATNR, K_MVER, true, false);

    // The root can be ordered only when both the material and this parts-list entry carry the
    // order flag. Databases below 1.6 have no such flags, so there the root stays not orderable.
    // The entry is read only after the material has passed.
    OrderableRoot = false;
    if (config->GetDatabaseVersion() >= OrderFlagsVersion) {
        TZubRecord material;
        TZubRecord entry;
        OrderableRoot = database.ReadRecord(material, Str(ZubTable::MAT), { K_MATNR, K_MVER },
                            { u"M_MATNR"_s, u"M_VER"_s })
            && FlagOf(material, u"M_BESTFLAG"_s)
            && database.ReadRecord(entry, Str(ZubTable::KATALOG), { K_VARI, K_VER, K_LFDNR },
                { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s })
            && FlagOf(entry, u"K_BESTFLAG"_s);
    }

    // The map holds plain pointers to items owned by the trees, so the entries of an earlier load
    // have to go before new items are registered. The identity counter runs on, so an old hint
    // number cannot match a new item.
    m_items.clear();
    treeNewerParts->clear();
    treeOlderParts->clear();
    if (newerVisible)
        BuildTree(treeNewerParts, true);
    if (olderVisible)
        BuildTree(treeOlderParts, false);

    const int newerIndex = pctMain->indexOf(tshNewerParts);
    const int olderIndex = pctMain->indexOf(tshOlderParts);
    // Both tabs are made visible first, so that a tab hidden by an earlier load can become the
    // current one again. Hiding comes last, and if it hits the current tab, Qt moves on to another
    // visible one.
    pctMain->setTabVisible(newerIndex, true);
    pctMain->setTabVisible(olderIndex, true);
    // the older parts come first when the newer tree holds no more than its root
    pctMain->setCurrentIndex(ItemCount(treeNewerParts) < 2 ? olderIndex : newerIndex);
    // the root alone is no history
    pctMain->setTabVisible(newerIndex, newerVisible && ItemCount(treeNewerParts) > 1);
    pctMain->setTabVisible(olderIndex, olderVisible && ItemCount(treeOlderParts) > 1);

    if (!OrderMode) {
        // The text follows the tab that is left after the checks above, not the option, so it does
        // not promise successors when the newer tree has only its root.
        const bool newer = pctMain->isTabVisible(newerIndex);
        const QString first = newer
            ? u"!!Das gesuchte Teil ist nicht im Katalog vorhanden. Es existierten aber neue "
              u"Materialnummern für das gesuchte Teil"_s
            : u"!!Das gesuchte Teil ist nicht im Katalog vorhanden. Es existierten aber ältere "
              u"Materialnummern für das gesuchte Teil"_s;
        const QString second = newer ? u"!!Bitte wählen Sie die gewünschten Nachfolgerteile aus"_s
                                     : u"!!Bitte wählen Sie die gewünschten Vorgängerteile aus"_s;
        HistInfo->setText(WideFormat(
            u"<P align=\"center\">%s<BR><B><FONT color=\"#FF0000\">%s</FONT></B></P>"_s,
            { TranslateW(first), TranslateW(second) }));
    }
    UpdateOrderButton();
}

// Clears the tree as well, so it has to run before BuildTree. Columns keep the index of their
// layout field even when hidden, which lets FillColumns and HintImage use the same number for
// both.
void TRelatedInfoHistoryForm::SetupColumns(QTreeWidget *tree)
{
    tree->clear();
    const QString language = GetConfig()->GetViewerLanguage();
    // Field widths are given in characters and converted with the width of an "A": with a letter
    // of 8 pixels a field of width 20 gets 160 pixels.
    const int letter = QFontMetrics(tree->font()).horizontalAdvance(u'A');
    QStringList captions;
    for (int i = 0; i < Layout.Count(); ++i) {
        const TStuecklistenFeld *field = Layout.GetFeld(i);
        QString caption = field->Caption.GetTextWithFallback(language);
        if (caption.isEmpty())
            caption = field->Name();
        captions.append(caption);
    }
    tree->setColumnCount(std::max(1, int(captions.size())));
    tree->setHeaderLabels(captions);
    bool anyVisible = false;
    for (int i = 0; i < Layout.Count(); ++i) {
        const TStuecklistenFeld *field = Layout.GetFeld(i);
        tree->setColumnWidth(i, letter * std::max(1, field->Width));
        tree->setColumnHidden(i, !field->Visible);
        anyVisible = anyVisible || field->Visible;
    }
    // If all fields are set to invisible, the first column is shown anyway; it carries the icons,
    // the branches and the recursion text.
    if (!anyVisible && Layout.Count() > 0)
        tree->setColumnHidden(0, false);
}

// Without a parent the item becomes a top-level one. The tree owns the item, while the map only
// finds it again by the number that its hint text carries.
THistoryTreeItem *TRelatedInfoHistoryForm::NewItem(QTreeWidget *tree, THistoryTreeItem *parent)
{
    auto *item = parent != nullptr ? new THistoryTreeItem(parent) : new THistoryTreeItem(tree);
    item->Identity = ++m_nextIdentity;
    m_items.insert(item->Identity, item);
    return item;
}

// For successors the rows are searched by their old side, for predecessors by their new side, each
// with the part of the parts-list entry. The root stands for that part and gets no Data, which is
// how the other methods recognise it.
void TRelatedInfoHistoryForm::BuildTree(QTreeWidget *tree, bool newer)
{
    TZubDbsBase &database = Database();
    tree->clear();
    TZubRecords rows;
    PartHistory::ReadRows(database, newer ? PartHistory::OldNumber : PartHistory::NewNumber,
        newer ? PartHistory::OldVersion : PartHistory::NewVersion, K_MATNR, K_MVER, rows);
    THistoryTreeItem *root = NewItem(tree, nullptr);
    ExpandRows(tree, root, rows, newer);
    TZubRecord material;
    if (database.ReadRecord(
            material, Str(ZubTable::MAT), { K_MATNR, K_MVER }, { u"M_MATNR"_s, u"M_VER"_s }))
        FillColumns(root, &material, QString(), nullptr);
    tree->expandAll();
    // In the older tree the part itself is preselected. In the newer tree ExpandRows has already
    // selected the orderable ends of the chains.
    if (!newer) {
        root->setSelected(true);
        // NoUpdate moves the current item without touching the selection; the default would
        // replace the items selected so far by this one.
        tree->setCurrentItem(root, 0, QItemSelectionModel::NoUpdate);
    }
}

// Adds one child for each row and then calls itself with the rows of that child's part, so the
// tree grows depth first until a part has no further rows or repeats itself.
void TRelatedInfoHistoryForm::ExpandRows(
    QTreeWidget *tree, THistoryTreeItem *parent, const TZubRecords &rows, bool newer)
{
    const QString numberField = Str(newer ? PartHistory::NewNumber : PartHistory::OldNumber);
    const QString versionField = Str(newer ? PartHistory::NewVersion : PartHistory::OldVersion);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        const QString number = row.ValueOrEmpty(numberField);
        const QString version = row.ValueOrEmpty(versionField);
        // Compares number and version with the ancestors only, so the same part may appear in
        // separate branches. The root has no Data and is not compared: with A replaced by B and B
        // by A the path reads root A, B, A, and the next B ends as the recursion item.
        bool loop = false;
        for (QTreeWidgetItem *at = parent; at != nullptr && !loop; at = at->parent()) {
            const auto *above = static_cast<THistoryTreeItem *>(at);
            loop = above->Data && above->Data->PartNumber() == number
                && above->Data->PartVersion() == version;
        }
        THistoryTreeItem *child = NewItem(tree, parent);
        if (loop) {
            child->Recursion = true;
            child->setText(0, TranslateW(u"!!Rekursion entdeckt!"_s));
            // A recursion item gets neither Data nor children; this ends the descent, and
            // IsOrderable rejects it through its Recursion flag.
            continue;
        }
        child->Data = std::make_unique<THistoryItemData>();
        child->Data->HistoryRow = row;
        child->Data->IsNewer = newer;
        LoadPartRow(*child->Data);
        // A null material row tells FillColumns that the part is not in the material table, so it
        // takes the number from the history row.
        FillColumns(child, child->Data->MatFound ? &child->Data->MatRow : nullptr, numberField,
            &child->Data->HistoryRow);
        int picture = ImgHistoryOlder;
        if (newer) {
            const QString kind = row.ValueOrEmpty(Str(PartHistory::Kind));
            // In the newer tree the kind of the row decides: "R" gives the "or" picture, "M" the
            // "plus" picture, and any other value including an empty one the plain one. The older
            // tree uses one picture throughout.
            picture = kind == u"R"_s ? ImgHistoryNewerOr
                : kind == u"M"_s     ? ImgHistoryOlderPlus
                                     : ImgHistoryNewer;
        }
        child->setIcon(0, HistoryIcon(picture));
        TZubRecords below;
        PartHistory::ReadRows(Database(), newer ? PartHistory::OldNumber : PartHistory::NewNumber,
            newer ? PartHistory::OldVersion : PartHistory::NewVersion, number, version, below);
        ExpandRows(tree, child, below, newer);
        // With BestHistory the flag in the history row decides here, otherwise the one in the
        // material row. A part whose only successor is a recursion has rows below it and therefore
        // does not count as an end.
        if (below.Count() == 0 && newer && IsOrderable(child)) {
            // an end of the successor chain the user may order
            QFont bold = child->font(0);
            bold.setBold(true);
            for (int column = 0; column < tree->columnCount(); ++column)
                child->setFont(column, bold);
            // Several ends can be selected at once, for instance when one part was replaced by
            // three; the user can then accept all of them with a single click.
            child->setSelected(true);
            tree->setCurrentItem(child, 0, QItemSelectionModel::NoUpdate);
        }
    }
}

void TRelatedInfoHistoryForm::LoadPartRow(THistoryItemData &data)
{
    if (data.MatLoaded)
        return;
    // Set before the read, so a part that is not found is not looked up again; MatFound tells the
    // two outcomes apart.
    data.MatLoaded = true;
    data.MatFound = Database().ReadRecord(data.MatRow, Str(ZubTable::MAT),
        { data.PartNumber(), data.PartVersion() }, { u"M_MATNR"_s, u"M_VER"_s });
}

// Each column takes its value from the material row or the history row, depending on the table its
// field names. A missing row or any other table gives "---"; for the root this applies to the
// history columns, since it has no history row.
void TRelatedInfoHistoryForm::FillColumns(THistoryTreeItem *item, const TZubRecord *matRow,
    const QString &numberField, const TZubRecord *historyRow)
{
    TZubDbsBase &database = Database();
    TVisObject *vis = nullptr;
    try {
        vis = GetVisObject();
    } catch (const QKException &) {
        // Without the visual object the raw database values are shown, so the tree can still be
        // filled.
        vis = nullptr;
    }
    const QString language = DatabaseLanguage();
    const auto display = [&](const QString &table, const QString &field, const QString &value) {
        return vis != nullptr ? vis->GetFieldDisplayText(table, field, value, language) : value;
    };
    bool withHint = false;
    for (int column = 0; column < Layout.Count(); ++column) {
        const TStuecklistenFeld *field = Layout.GetFeld(column);
        const QString table = field->GetTableName();
        const QString name = field->GetFieldName();
        const TZubRecord *source = table == ZubTable::MAT ? matRow
            : table == ZubTable::HISTORY                  ? historyRow
                                                          : nullptr;
        QString text;
        // A part that exists only in the history still shows its number, because number fields of
        // the history row stand in for the missing material.
        if (table == ZubTable::MAT && name == u"M_MATNR"_s && historyRow != nullptr
            && matRow == nullptr) {
            text = display(table, name, historyRow->ValueOrEmpty(numberField));
        } else if (source != nullptr) {
            const QString value = source->ValueOrEmpty(name);
            text = display(table, name, value);
            if (field->MultiLanguage)
                database.GetFieldText(table, name, text, true, value, language);
        } else {
            text = u"---"_s;
        }
        item->setText(column, text);
        withHint = withHint || field->InFlyer;
    }
    // The hint holds just the identity, so item 7 gets src="7"; ShowHint extracts the number and
    // HintImage draws the picture on demand. Without a field marked InFlyer no hint is stored.
    if (withHint)
        item->setData(0, Qt::UserRole,
            u"<html><img src=\""_s + QString::number(item->Identity) + u"\"></html>"_s);
}

// BestHistory chooses which row supplies the order flag, the history row or the material row. An
// item without Data can only be orderable as the root, and a null item or a recursion never is.
bool TRelatedInfoHistoryForm::IsOrderable(const QTreeWidgetItem *baseItem) const
{
    const auto *item = static_cast<const THistoryTreeItem *>(baseItem);
    if (item == nullptr || item->Recursion)
        return false;
    if (item->Data) {
        if (BestHistory)
            return FlagOf(item->Data->HistoryRow, Str(PartHistory::Orderable));
        return item->Data->MatFound && FlagOf(item->Data->MatRow, u"M_BESTFLAG"_s);
    }
    return item->parent() == nullptr && OrderableRoot;
}

// Anything but the newer page being current yields the older tree. Selections in the other tree
// stay as they are but do not count for the button or the order.
QTreeWidget *TRelatedInfoHistoryForm::ActiveTree() const
{
    return pctMain->currentWidget() == tshNewerParts ? treeNewerParts : treeOlderParts;
}

// One orderable item in the selection is enough; btnOrderClick skips the others, so a mixed
// selection can be ordered as well.
void TRelatedInfoHistoryForm::UpdateOrderButton()
{
    bool enabled = false;
    const QList<QTreeWidgetItem *> selected = ActiveTree()->selectedItems();
    for (const QTreeWidgetItem *item : selected)
        enabled = enabled || IsOrderable(item);
    btnOrder->setEnabled(enabled);
}

// Walks the tree in display order, so the records follow the order on screen and not the order in
// which the user clicked.
void TRelatedInfoHistoryForm::btnOrderClick()
{
    ChosenRecords.Clear();
    QTreeWidget *tree = ActiveTree();
    TZubRecords assembly;
    bool assemblyRead = false;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const auto *item = static_cast<const THistoryTreeItem *>(*it);
        if (!item->isSelected() || !IsOrderable(item))
            continue;
        TZubRecord record;
        record.SetValue(u"K_VARI"_s, K_VARI);
        record.SetValue(u"K_VER"_s, K_VER);
        if (item->Data) {
            // All entries of the assembly are read at most once, and only when a history part is
            // selected; ordering just the root needs no read.
            if (!assemblyRead) {
                Database().ReadRecords(
                    assembly, Str(ZubTable::KATALOG), { K_VARI, K_VER }, { u"K_VARI"_s, u"K_VER"_s });
                assemblyRead = true;
            }
            const QString number = item->Data->PartNumber();
            const QString version = item->Data->PartVersion();
            const int at = assembly.IndexOfValues({ u"K_MATNR"_s, u"K_MVER"_s }, { number, version });
            // If the chosen part has an entry of its own in the assembly, its item number is used,
            // otherwise that of the entry the history was opened for. With the history opened at
            // entry 10 and the successor listed as entry 25, the record gets 25; if it is not
            // listed, 10.
            record.SetValue(u"K_LFDNR"_s,
                at >= 0 ? assembly.GetRecord(at)->ValueOrEmpty(u"K_LFDNR"_s) : K_LFDNR);
            record.SetValue(u"K_MATNR"_s, number);
            record.SetValue(u"K_MVER"_s, version);
            record.SetValue(
                u"K_MENGE"_s, item->Data->HistoryRow.ValueOrEmpty(Str(PartHistory::Quantity)));
        } else {
            record.SetValue(u"K_LFDNR"_s, K_LFDNR);
            record.SetValue(u"K_MATNR"_s, K_MATNR);
            record.SetValue(u"K_MVER"_s, K_MVER);
            // The root has no history row to supply a quantity, so one piece is ordered.
            record.SetValue(u"K_MENGE"_s, u"1"_s);
        }
        ChosenRecords.Add(record);
    }
    // On the order page the form stays open after the basket call. As a chooser it closes with
    // mrOk, and the caller fetches ChosenRecords through CopyChosenRecords.
    if (OrderMode)
        AddRecordsToBasket(&ChosenRecords, false, ChosenRecords.Count() < 2, nullptr, 0);
    else
        done(mrOk);
}

int TRelatedInfoHistoryForm::exec()
{
    if (IsNonInteractive()) {
        // nobody to choose: the chooser answers as its Cancel button
        qCInfo(lcRelatedInfo) << "part history of" << K_MATNR << K_MVER
                              << "not offered: the program runs without a user";
        return mrCancel;
    }
    PanelButtons->setVisible(true);
    btnCancel->setVisible(true);
    // Fixed to the button height plus the 8 pixel margins above and below that the layout was
    // given.
    PanelButtons->setFixedHeight(btnOrder->sizeHint().height() + 16);
    // the panel may lie in another window until now
    EmbedInto(nullptr);
    return TRelatedInfoBaseFormExe::exec();
}

// Returns a null image if the source is not a number, the item is unknown or no field is marked
// InFlyer; ShowHint then hides the popup. The work takes two passes, since the column widths must
// be known before anything is drawn.
QImage TRelatedInfoHistoryForm::HintImage(const QString &source)
{
    if (source.isEmpty())
        return QImage();
    bool ok = false;
    const int identity = source.toInt(&ok);
    THistoryTreeItem *item = ok ? m_items.value(identity) : nullptr;
    if (item == nullptr)
        return QImage();
    const QString language = GetConfig()->GetViewerLanguage();
    const QFontMetrics metrics(font());
    struct TLine {
        QString caption;
        QString value;
        QRect captionRect;
        QRect valueRect;
    };
    std::vector<TLine> lines;
    int captionWidth = 0;
    int valueWidth = 0;
    int height = 0;
    const auto measure = [&metrics](const QString &text) {
        // The height of 10000 only keeps the measurement from being limited; the result is the
        // size the wrapped text really needs.
        return metrics.boundingRect(QRect(0, 0, HintWrapWidth, 10000), Qt::TextWordWrap, text);
    };
    for (int column = 0; column < Layout.Count(); ++column) {
        const TStuecklistenFeld *field = Layout.GetFeld(column);
        if (!field->InFlyer)
            continue;
        TLine line;
        line.caption = field->Caption.GetTextWithFallback(language);
        if (!line.caption.contains(u':'))
            line.caption += u':';
        line.value = item->text(column);
        line.captionRect = measure(line.caption);
        line.valueRect = measure(line.value);
        captionWidth = std::max(captionWidth, line.captionRect.width() + 10);
        valueWidth = std::max(valueWidth, line.valueRect.width() + 10);
        // A row is as high as the taller of its two texts plus 4 pixels: 14 for the caption and 28
        // for a wrapped value give 32. The drawing loop must use the same formula, or the last
        // rows would not fit the image.
        height += std::max(line.captionRect.height(), line.valueRect.height()) + 4;
        lines.push_back(line);
    }
    if (lines.empty())
        return QImage();
    // With a widest caption of 60 and a widest value of 120 pixels the columns are 70 and 130, so
    // the image is 200 wide and the values start at 75. The background stays transparent and shows
    // the white of the popup.
    m_hintBitmap = QImage(captionWidth + valueWidth, height, QImage::Format_ARGB32);
    m_hintBitmap.fill(Qt::transparent);
    QPainter painter(&m_hintBitmap);
    painter.setFont(font());
    int top = 0;
    for (const TLine &line : lines) {
        const int lineHeight = std::max(line.captionRect.height(), line.valueRect.height()) + 4;
        painter.setPen(Qt::black);
        painter.drawText(QRect(5, top + 2, captionWidth - 5, lineHeight - 2), Qt::TextWordWrap,
            line.caption);
        painter.setPen(Qt::blue);
        painter.drawText(QRect(captionWidth + 5, top + 2, valueWidth - 5, lineHeight - 2),
            Qt::TextWordWrap, line.value);
        top += lineHeight;
    }
    return m_hintBitmap;
}

// A tooltip over one of the trees is answered here and consumed, so the tree does not show the raw
// hint text itself. Leaving a watched viewport hides the popup but passes the event on.
bool TRelatedInfoHistoryForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        for (QTreeWidget *tree : { treeNewerParts, treeOlderParts }) {
            if (watched == tree->viewport()) {
                ShowHint(tree, static_cast<QHelpEvent *>(event)->pos());
                return true;
            }
        }
    } else if (event->type() == QEvent::Leave && m_hintPopup != nullptr) {
        m_hintPopup->hide();
    }
    return TRelatedInfoBaseFormExe::eventFilter(watched, event);
}

void TRelatedInfoHistoryForm::ShowHint(QTreeWidget *tree, const QPoint &at)
{
    QTreeWidgetItem *item = tree->itemAt(at);
    const QString hint = item != nullptr ? item->data(0, Qt::UserRole).toString() : QString();
    // the hint names the item: <html><img src="identity"></html>
    const qsizetype start = hint.indexOf(u"src=\""_s);
    // The 5 skips src=" itself. In <html><img src="7"></html> the match starts at 11 and the
    // closing quote is at 17, so one character is taken from position 16: "7". An item without a
    // hint gives an empty source.
    const QString source = start >= 0
        ? hint.mid(start + 5, hint.indexOf(u'"', start + 5) - start - 5)
        : QString();
    const QImage picture = HintImage(source);
    if (picture.isNull()) {
        if (m_hintPopup != nullptr)
            m_hintPopup->hide();
        return;
    }
    // The popup is created on first use and reused afterwards; as a child of the form it goes with
    // it.
    if (m_hintPopup == nullptr) {
        m_hintPopup = new QLabel(this, Qt::ToolTip);
        m_hintPopup->setObjectName(u"HistoryHint"_s);
        m_hintPopup->setAutoFillBackground(true);
        QPalette palette = m_hintPopup->palette();
        palette.setColor(QPalette::Window, Qt::white);
        m_hintPopup->setPalette(palette);
    }
    m_hintPopup->setPixmap(QPixmap::fromImage(picture));
    m_hintPopup->adjustSize();
    // The offset keeps the popup clear of the mouse pointer, which would otherwise be over it and
    // leave the tree.
    m_hintPopup->move(tree->viewport()->mapToGlobal(at) + QPoint(12, 16));
    m_hintPopup->show();
}

// --- the choosers ----------------------------------------------------------------------

int SelectSuccessorsForEntry(TZubForm *form, const QString &kVari, const QString &kVer,
    const QString &kLfdnr, const QString &kMatnr, const QString &kMver, const QString &kMenge,
    TZubRecords &records)
{
    records.Clear();
    // Without successors there is nothing to choose: the entry itself is returned with its own
    // quantity as if the user had confirmed it, so the caller can handle both cases alike.
    if (!HasHistory(*form->GetDbs(), kMatnr, kMver, false, true)) {
        TZubRecord entry;
        entry.SetValue(u"K_VARI"_s, kVari);
        entry.SetValue(u"K_VER"_s, kVer);
        entry.SetValue(u"K_LFDNR"_s, kLfdnr);
        entry.SetValue(u"K_MATNR"_s, kMatnr);
        entry.SetValue(u"K_MVER"_s, kMver);
        entry.SetValue(u"K_MENGE"_s, kMenge);
        records.Add(entry);
        return mrOk;
    }
    std::unique_ptr<TRelatedInfoHistory> page = std::make_unique<TRelatedInfoHistory>(form);
    page->LoadSettings(PartHistory::PageKey.toString());
    TRelInfoPartsListKey key;
    // The places in the key are fixed: variant fields and item number come first, and the material
    // number and version stand at 5 and 6, as SelectHistoryParts also fills them.
    key.Texts = { kVari, kVer, kLfdnr, QString(), QString(), kMatnr, kMver, QString(), QString() };
    page->SetPartsListKey(key, nullptr);
    // These must follow LoadSettings, which would overwrite the direction with the saved options.
    // OrderMode off makes the button close the dialog instead of filling the basket.
    page->ShowNewerParts = true;
    page->ShowOlderParts = false;
    page->OrderMode = false;
    const int result = page->ShowModalDetail();
    if (result == mrOk)
        page->CopyChosenRecords(records);
    return result;
}

// Looks in one direction only. False means either no history in that direction or a dialog not
// confirmed with OK; in both cases the records are empty.
bool SelectHistoryParts(TZubForm *form, const QString &kMatnr, const QString &kMver, bool older,
    TZubRecords &records)
{
    records.Clear();
    if (!HasHistory(*form->GetDbs(), kMatnr, kMver, older, !older))
        return false;
    std::unique_ptr<TRelatedInfoHistory> page = std::make_unique<TRelatedInfoHistory>(form);
    page->LoadSettings(PartHistory::PageKey.toString());
    TRelInfoPartsListKey key;
    // Only the part is known here, not its parts-list entry, so the variant and item number fields
    // of the chosen records have no entry to come from.
    key.Texts[5] = kMatnr;
    key.Texts[6] = kMver;
    page->SetPartsListKey(key, nullptr);
    page->ShowNewerParts = !older;
    page->ShowOlderParts = older;
    page->OrderMode = false;
    int result = 0;
    {
        // The scope ends right after the dialog, so the caller's cursor is back before the records
        // are copied.
        TArrowCursor cursor;
        result = page->ShowModalDetail();
    }
    if (result != mrOk)
        return false;
    page->CopyChosenRecords(records);
    return true;
}

#include "moc_zub_related_info_history.cpp"
