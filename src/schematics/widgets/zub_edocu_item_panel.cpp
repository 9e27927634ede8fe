/*
 * Shows a schematic item with its connections, locations and sub-items in a tree that is filled
 * step by step. SelectItem finds the item's topmost ancestor, builds the tree from there and
 * selects the item. New nodes enter two queues: LoadNode adds the children and DecorateNode writes
 * the final text with its link, both driven by DoIdle or earlier on demand. Selection changes are
 * reported at once through callbacks and fill the two detail tabs. Double clicks and link clicks
 * are stored as a copy and handled later through a posted event.
 */
#include "schematics/widgets/zub_edocu_item_panel.h"

#include "schematics/widgets/zub_edocu_info_panel.h"
#include "schematics/widgets/zub_edocu_parts_panel.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_clock.h"
#include "foundation/text/zub_html_snippets.h"
#include "schematics/zub_edocu_items.h"
#include "controls/zub_html_delegate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// ChooseNode posts this type and event() recognises it.
const QEvent::Type ItemActionEvent
    = QEvent::Type(QEvent::User + TFormEDocuItemPanel::ItemActionMessage);

// Reads a database flag, ignoring case and outer spaces. For example " j " counts as true, while
// "ja", "0" and an empty value count as false.
bool IsTrue(const QString &value)
{
    const QString v = value.trimmed().toUpper();
    return v == u"1"_s || v == u"-1"_s || v == u"TRUE"_s || v == u"T"_s || v == u"Y"_s
        || v == u"J"_s;
}

} // namespace

// A tree node that owns its record and tells the panel when it goes.
class TItemTreeNode : public QTreeWidgetItem
{
public:
    TItemTreeNode(TFormEDocuItemPanel *panel, std::unique_ptr<TEDocuItemTreeNodeRecord> record)
        : m_panel(panel)
        , Record(std::move(record))
    {
    }
    // Tells the panel before the memory goes, so neither queue keeps a dead pointer. The children
    // are deleted afterwards by the base class and report themselves in the same way.
    ~TItemTreeNode() override
    {
        if (m_panel != nullptr)
            m_panel->NodeGone(this);
    }

    // Not owned; the panel must outlive its nodes, which is why its destructor clears the tree
    // itself.
    TFormEDocuItemPanel *m_panel;
    std::unique_ptr<TEDocuItemTreeNodeRecord> Record;
};

// Takes over what identifies the node and its caption. The picture index and the loaded and
// decorated states are left at their defaults, since the copy serves a chosen action and not a
// tree node.
TEDocuItemTreeNodeRecord TEDocuItemTreeNodeRecord::Copy() const
{
    TEDocuItemTreeNodeRecord copy;
    copy.Sheet = Sheet;
    copy.HotspotId = HotspotId;
    copy.ItemType = ItemType;
    copy.ItemId = ItemId;
    copy.TargetType = TargetType;
    copy.TargetId = TargetId;
    copy.Connection = Connection;
    copy.Caption = Caption;
    copy.PathId = PathId;
    return copy;
}

// Nodes pick their icon by position, so the order of the names must agree with the Img constants.
QList<QIcon> EDocuItemImages()
{
    QList<QIcon> images;
    for (const QString &name : { u"ImgSheet"_s, u"ImgVisiblePages"_s, u"ImgResource"_s,
             u"ImgConnection"_s, u"ImgDestItem"_s, u"ImgWait"_s }) {
        QImage picture;
        // A missing picture still adds an empty icon; skipping it would shift the icons after it.
        if (HasNamedPicture(name))
            GetNamedPicture(name, picture);
        images.append(QIcon(QPixmap::fromImage(picture)));
    }
    return images;
}

TFormEDocuItemPanel::TFormEDocuItemPanel(QWidget *owner)
    : TEDocuDetailForm(owner)
{
    setWindowTitle(u"Verweise..."_s);
    PanelMain = new QWidget(this);
    auto *mainLayout = new QVBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, PanelMain);
    mainLayout->addWidget(splitter);

    PanelItems = new QWidget(splitter);
    auto *itemsLayout = new QVBoxLayout(PanelItems);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    PanelBMK = new QWidget(PanelItems);
    auto *bmkLayout = new QVBoxLayout(PanelBMK);
    LabelTitle = new QLabel(PanelBMK);
    ComboBoxItems = new QComboBox(PanelBMK);
    ComboBoxItems->setMinimumWidth(40);
    bmkLayout->addWidget(LabelTitle);
    bmkLayout->addWidget(ComboBoxItems);
    PanelTreeView = new QWidget(PanelItems);
    auto *treeLayout = new QVBoxLayout(PanelTreeView);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    Tree = new QTreeWidget(PanelTreeView);
    Tree->setHeaderHidden(true);
    Tree->setColumnCount(1);
    Tree->setMouseTracking(true);
    m_delegate = new TZubHtmlDelegate(Tree);
    Tree->setItemDelegate(m_delegate);
    PanelNotFound = new QWidget(PanelTreeView);
    auto *notFoundLayout = new QVBoxLayout(PanelNotFound);
    auto *notFound = new QLabel(PanelNotFound);
    SetCaptionTranslated(notFound, u"!!Kein Betriebsmittel ausgewählt..."_s);
    notFoundLayout->addWidget(notFound);
    treeLayout->addWidget(PanelNotFound);
    treeLayout->addWidget(Tree, 1);
    itemsLayout->addWidget(PanelBMK);
    itemsLayout->addWidget(PanelTreeView, 1);

    PanelItemInfo = new QWidget(splitter);
    auto *infoLayout = new QVBoxLayout(PanelItemInfo);
    infoLayout->setContentsMargins(0, 0, 0, 0);
    LabelItemName = new QLabel(PanelItemInfo);
    PageControlDetailInfo = new QTabWidget(PanelItemInfo);
    // The pages need no parent here because addTab hands them to the tab widget.
    TabSheetParts = new QWidget;
    TabSheetProps = new QWidget;
    PageControlDetailInfo->addTab(TabSheetParts, u"!!Artikel"_s);
    PageControlDetailInfo->addTab(TabSheetProps, u"!!Eigenschaften"_s);
    // the tabs' captions follow the interface language
    TranslateComponent(PageControlDetailInfo);
    infoLayout->addWidget(LabelItemName);
    infoLayout->addWidget(PageControlDetailInfo, 1);

    // Both detail panels are owned by this form, so their search for the schematic runs through it
    // and they read the same one.
    InfoPanel = new TFormEDocuDetailInfoPanel(this);
    InfoPanel->EmbedInto(TabSheetProps);
    PartsPanel = new TFormEDocuDetailPartsPanel(this);
    PartsPanel->EmbedInto(TabSheetParts);
    ShowPartsTab();

    // The pictures must be there before the first node is added, because AddNode drops an index
    // that is out of range.
    m_images = EDocuItemImages();
    SettingsChanged();
    LabelItemName->clear();
    PanelNotFound->setVisible(true);

    // The signals are connected after the controls are set up, so building the form triggers no
    // handler.
    connect(
        ComboBoxItems, &QComboBox::currentIndexChanged, this, &TFormEDocuItemPanel::ComboChanged);
    connect(Tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *, QTreeWidgetItem *) { SelectionChanged(); });
    // Expanding a node loads it at once instead of waiting for idle time. SelectItem relies on
    // this as well. The guard restores the cursor even if loading throws.
    connect(Tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *node) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        LoadNode(node);
    });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this,
        [this](QTreeWidgetItem *, int) { ChooseNode(Tree->currentItem()); });
    // The link target is the PathId that DecorateNode wrote into the text, so the path leads back
    // to the node.
    connect(m_delegate, &TZubHtmlDelegate::AnchorClicked, this,
        [this](const QModelIndex &, const QString &href) { ChooseNode(FindNodeByPath(href)); });
    EmbedInto(nullptr);
}

TFormEDocuItemPanel::~TFormEDocuItemPanel()
{
    // Set before the tree is cleared, because clearing can change the current item and the
    // handlers must then leave the detail panels alone. The clearing happens here, while the
    // queues that NodeGone edits still exist.
    m_closing = true;
    Tree->clear();
    // the controls outlive this part of the form: their last signals find no one
    Tree->disconnect(this);
    ComboBoxItems->disconnect(this);
}

void TFormEDocuItemPanel::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormEDocuItemPanel::SettingsChanged()
{
    LabelTitle->setText(TranslateW(u"!!Betriebsmittel"_s) + u':');
}

void TFormEDocuItemPanel::ShowPartsTab()
{
    PageControlDetailInfo->setCurrentWidget(TabSheetParts);
}

// Gives null for a null node and for nodes of another class. The tree keeps the record, so the
// pointer ends with the node.
TEDocuItemTreeNodeRecord *TFormEDocuItemPanel::RecordOf(QTreeWidgetItem *node)
{
    auto *itemNode = dynamic_cast<TItemTreeNode *>(node);
    return itemNode != nullptr ? itemNode->Record.get() : nullptr;
}

// Uses the pointer just for comparison; the node is already being destroyed when this is called.
void TFormEDocuItemPanel::NodeGone(QTreeWidgetItem *node)
{
    m_toLoad.removeAll(node);
    m_toDecorate.removeAll(node);
}

bool TFormEDocuItemPanel::DatabaseConnected()
{
    TZubDbsBase *database = GetDbs();
    return database != nullptr && database->IsConnected();
}

QString TFormEDocuItemPanel::Language()
{
    QString language;
    GetDataBaseLanguage(language);
    return language;
}

// Reads one item by its full key and returns false if there is none. It needs a database object
// and an owner with a schematic, so callers that may run without a connection have to test that
// first.
bool TFormEDocuItemPanel::ReadItem(const QString &itemType, const QString &itemId, TZubRecord &row)
{
    TEDocuSchematic &schematic = GetSchematic();
    return GetDbs()->ReadRecord(row, u"EITEMS"_s,
        { schematic.Schema(), schematic.SchemaVer(), itemType, itemId },
        { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s, u"EI_ITEMTYPE"_s, u"EI_ITEMID"_s });
}

// Joins the translated name and description, for example "M1" and "Pump" to "M1 (Pump)". Without a
// description the name stands alone, and an unknown item gives an empty text.
QString TFormEDocuItemPanel::ItemLabel(const QString &itemType, const QString &itemId)
{
    TZubRecord row;
    if (!ReadItem(itemType, itemId, row))
        return QString();
    TEDocuSchematic &schematic = GetSchematic();
    TZubDbsBase &database = *GetDbs();
    const QString language = Language();
    QString label = schematic.TranslateText(database, row.ValueOrEmpty(u"EI_NAME"_s), language);
    const QString description
        = schematic.TranslateText(database, row.ValueOrEmpty(u"EI_DESCRIPTION"_s), language);
    if (!description.isEmpty())
        label += u" ("_s + description + u')';
    return label;
}

// Keeps the order of arrival and holds a node at most once, so queueing a waiting node again costs
// no second round.
void TFormEDocuItemPanel::Queue(QList<QTreeWidgetItem *> &list, QTreeWidgetItem *node)
{
    if (!list.contains(node))
        list.append(node);
}

// Adds a node at the end and takes over its record, which must not be null. A parent has to be a
// node with a record too, because its path is read unchecked.
QTreeWidgetItem *TFormEDocuItemPanel::AddNode(QTreeWidgetItem *parent, const QString &text,
    int image, std::unique_ptr<TEDocuItemTreeNodeRecord> record)
{
    // The position is taken before the node is added. A parent with path "0:" and two children
    // gives the new node "0:2:". Paths stay right because nodes are appended and not inserted
    // between others.
    const int index = parent != nullptr ? parent->childCount() : Tree->topLevelItemCount();
    const QString parentPath = parent != nullptr ? RecordOf(parent)->PathId : QString();
    record->PathId = parentPath + QString::number(index) + u':';
    auto *node = new TItemTreeNode(this, std::move(record));
    node->setText(0, text);
    if (image >= 0 && image < m_images.size())
        node->setIcon(0, m_images.at(image));
    if (parent != nullptr)
        parent->addChild(node);
    else
        Tree->addTopLevelItem(node);
    return node;
}

// Adds a placeholder with dots and the waiting icon, and leaves children and final text to the
// queues. It returns null if both keys are empty or the item is not in the database.
QTreeWidgetItem *TFormEDocuItemPanel::AddItemNode(
    QTreeWidgetItem *parent, const QString &itemType, const QString &itemId)
{
    if (itemType.isEmpty() && itemId.isEmpty())
        return nullptr;
    TZubRecord row;
    if (!ReadItem(itemType, itemId, row))
        return nullptr;
    auto record = std::make_unique<TEDocuItemTreeNodeRecord>();
    record->ItemType = itemType;
    record->ItemId = itemId;
    record->Caption = GetSchematic().TranslateText(
        *GetDbs(), row.ValueOrEmpty(u"EI_NODECAPTION"_s), Language());
    // Remembered for later: LoadNode replaces the waiting icon with this one.
    record->ImageIndex = ImgResource;
    QTreeWidgetItem *node = AddNode(parent, u"..."_s, ImgWait, std::move(record));
    // Shows the expander although no child is known yet. Without it the user could not open the
    // node and so trigger its loading.
    node->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    Queue(m_toLoad, node);
    Queue(m_toDecorate, node);
    return node;
}

// Adds one level below an item: a group of connections, a group of locations, then the sub-items.
// Calling it again is harmless, because a loaded node or one that is no item just leaves the
// queue. The order of the three parts shapes the PathId values, so changing it would make saved
// paths point elsewhere.
void TFormEDocuItemPanel::LoadNode(QTreeWidgetItem *node)
{
    TEDocuItemTreeNodeRecord *record = RecordOf(node);
    if (record == nullptr || !record->IsItem() || record->Loaded) {
        m_toLoad.removeAll(node);
        return;
    }
    TZubRecord row;
    // An item that cannot be read leaves the queue but is not marked as loaded, so expanding or
    // selecting it later tries again.
    if (!ReadItem(record->ItemType, record->ItemId, row)) {
        m_toLoad.removeAll(node);
        return;
    }
    TEDocuSchematic &schematic = GetSchematic();
    TZubDbsBase &database = *GetDbs();
    const QString language = Language();
    Tree->setUpdatesEnabled(false);
    auto resume = qScopeGuard([this] { Tree->setUpdatesEnabled(true); });

    const QString caption
        = schematic.TranslateText(database, row.ValueOrEmpty(u"EI_NODECAPTION"_s), language);
    // The caption may have changed since the placeholder was made; then the text has to be written
    // anew.
    if (caption != record->Caption) {
        record->Caption = caption;
        record->Decorated = false;
        Queue(m_toDecorate, node);
    }
    // From here on a further call for this node returns at the top, so its groups are not added
    // twice.
    record->Loaded = true;
    const QString itemType = record->ItemType;
    const QString itemId = record->ItemId;

    const auto group = [&](const QString &text, int image) {
        auto groupRecord = std::make_unique<TEDocuItemTreeNodeRecord>();
        groupRecord->Caption = TranslateW(text);
        // The label is made before the record is moved into AddNode, as groupRecord is empty
        // afterwards.
        const QString label = TextToHtmlLabel(groupRecord->Caption);
        QTreeWidgetItem *groupNode = AddNode(node, label, image, std::move(groupRecord));
        Queue(m_toDecorate, groupNode);
        return groupNode;
    };

    TCustom2DStringArray table;
    GetItemConnections(
        database, schematic.Schema(), schematic.SchemaVer(), itemType, itemId, table);
    if (table.RowCount() > 0) {
        QTreeWidgetItem *groupNode = group(u"!!Verbindungen"_s, ImgConnection);
        for (int i = 0; i < table.RowCount(); ++i) {
            auto connection = std::make_unique<TEDocuItemTreeNodeRecord>();
            // Column 0 holds the type and column 1 the id of the item at the other end. They go
            // into the target fields and not into ItemType and ItemId, which keeps a connection
            // apart from an item node.
            connection->TargetType = table.GetCell(0, i);
            connection->TargetId = table.GetCell(1, i);
            connection->Connection = true;
            connection->Caption = ItemLabel(connection->TargetType, connection->TargetId);
            const QString text = TextToHtmlLabel(connection->Caption);
            Queue(m_toDecorate, AddNode(groupNode, text, ImgDestItem, std::move(connection)));
        }
    }

    GetItemLocations(database, schematic.Schema(), schematic.SchemaVer(), itemType, itemId, table);
    if (table.RowCount() > 0) {
        // The group appears just when there are rows, so an item without locations shows no empty
        // heading.
        QTreeWidgetItem *groupNode = group(u"!!Darstellungsorte"_s, ImgVisiblePages);
        for (int i = 0; i < table.RowCount(); ++i) {
            auto location = std::make_unique<TEDocuItemTreeNodeRecord>();
            location->Sheet = table.GetCell(0, i);
            location->HotspotId = table.GetCell(1, i);
            location->Caption = schematic.GetSheetName(database, location->Sheet, language);
            const QString text = TextToHtmlLabel(location->Caption);
            Queue(m_toDecorate, AddNode(groupNode, text, ImgSheet, std::move(location)));
        }
    }

    GetItemChildren(database, schematic.Schema(), schematic.SchemaVer(), itemType, itemId, table);
    // The sub-items come in as placeholders and are queued in turn. This call goes no deeper,
    // which keeps its cost to one level.
    for (int i = 0; i < table.RowCount(); ++i)
        AddItemNode(node, table.GetCell(0, i), table.GetCell(1, i));

    if (record->ImageIndex >= 0 && record->ImageIndex < m_images.size())
        node->setIcon(0, m_images.at(record->ImageIndex));
    // The children are known now, so the expander disappears if there are none.
    node->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_toLoad.removeAll(node);
}

// Writes the final text and decides whether it carries a link to another place. A connection has
// one in any case, a location if its sheet is not the one shown, and a group heading has none.
void TFormEDocuItemPanel::DecorateNode(QTreeWidgetItem *node)
{
    TEDocuItemTreeNodeRecord *record = RecordOf(node);
    if (record == nullptr)
        return;
    bool link = false;
    if (record->IsConnection()) {
        link = true;
    } else if (record->IsLocation()) {
        link = record->Sheet != m_shownSheet;
    } else if (record->IsItem()) {
        TEDocuSchematic &schematic = GetSchematic();
        TCustom2DStringArray locations;
        QString mainSheet;
        QString mainId;
        GetItemAllLocations(*GetDbs(), schematic.Schema(), schematic.SchemaVer(), record->ItemType,
            record->ItemId, locations, mainSheet, mainId);
        bool onShownSheet = false;
        for (int i = 0; i < locations.RowCount(); ++i)
            onShownSheet = onShownSheet || locations.GetCell(0, i) == m_shownSheet;
        // An item gets a link if it is drawn somewhere, has a main sheet and is absent from the
        // shown sheet. With locations on sheets 3 and 5 and main sheet 3, showing sheet 5 gives no
        // link, while showing sheet 7 gives one.
        link = locations.RowCount() > 0 && !onShownSheet && !mainSheet.isEmpty();
    }
    if (link)
        node->setText(0,
            u"<html>"_s + TextToHtml(record->Caption + u' ', true, true) + u"<a href=\""_s
                + record->PathId + u"\">"_s + HtmlImage(u"ImgLink_11"_s, true) + u"</a></html>"_s);
    else
        node->setText(0, TextToHtmlLabel(record->Caption));
    record->Decorated = true;
    m_toDecorate.removeAll(node);
}

// The links depend on the shown sheet, so the nodes are all queued for new texts. Nothing is
// rewritten here; the old texts stay until DoIdle gets to them.
void TFormEDocuItemPanel::SetShownSheet(const QString &sheet)
{
    m_shownSheet = sheet;
    for (QTreeWidgetItemIterator it(Tree); *it != nullptr; ++it) {
        if (TEDocuItemTreeNodeRecord *record = RecordOf(*it))
            record->Decorated = false;
        Queue(m_toDecorate, *it);
    }
}

// A node counts as visible if its ancestors are all expanded and its row overlaps the viewport,
// even partly.
bool TFormEDocuItemPanel::IsNodeVisible(QTreeWidgetItem *node) const
{
    for (QTreeWidgetItem *up = node->parent(); up != nullptr; up = up->parent())
        if (!up->isExpanded())
            return false;
    const QRect rect = Tree->visualItemRect(node);
    return rect.isValid() && Tree->viewport()->rect().intersects(rect);
}

// Works off the two queues in small portions. It reports done as false after handling a queued
// node, which asks for another call, and as true when there was nothing to do or no connection.
void TFormEDocuItemPanel::DoIdle(bool &done)
{
    done = true;
    if (!DatabaseConnected() || (m_toLoad.isEmpty() && m_toDecorate.isEmpty()))
        return;
    try {
        // The selected node goes first and outside the time budget, so its children and text
        // appear even when the queues are long.
        if (QTreeWidgetItem *selected = Tree->currentItem()) {
            if (m_toDecorate.contains(selected))
                DecorateNode(selected);
            LoadNode(selected);
        }
        const TClockTimeout budget(100);
        const auto overBudget = [&budget] { return budget.HasExpired(); };
        QTreeWidgetItem *selected = Tree->currentItem();
        // The selected node counts as below itself. Without a selection nothing matches, and the
        // first pass then loads no node.
        const auto belowSelected = [selected](QTreeWidgetItem *node) {
            for (QTreeWidgetItem *up = node; up != nullptr; up = up->parent())
                if (up == selected)
                    return true;
            return false;
        };
        // The passes go from urgent to optional. The first loads visible nodes at or below the
        // selection, the second other visible nodes, the third the rest. Texts of visible nodes
        // are written in the first two passes, hidden ones in the third.
        for (int pass = 1; pass <= 3; ++pass) {
            // Works on a copy, because DecorateNode and LoadNode change the queues during the
            // loop. The membership test then skips entries that have been dealt with or deleted.
            const QList<QTreeWidgetItem *> decorate = m_toDecorate;
            for (QTreeWidgetItem *node : decorate) {
                if (!m_toDecorate.contains(node))
                    continue; // went meanwhile
                if (pass < 3 && !IsNodeVisible(node))
                    continue;
                DecorateNode(node);
                done = false;
                if (overBudget())
                    return;
            }
            const QList<QTreeWidgetItem *> load = m_toLoad;
            for (QTreeWidgetItem *node : load) {
                if (!m_toLoad.contains(node))
                    continue;
                if (pass == 1 && !(IsNodeVisible(node) && belowSelected(node)))
                    continue;
                if (pass == 2 && !IsNodeVisible(node))
                    continue;
                // Expansion has its own loading through itemExpanded, so an expanded node is just
                // taken off the queue. The break then ends loading for this pass.
                if (node->isExpanded()) {
                    m_toLoad.removeAll(node);
                    done = false;
                    break;
                }
                LoadNode(node);
                m_toLoad.removeAll(node);
                done = false;
                if (overBudget())
                    return;
            }
        }
    } catch (...) {
        // idle work is retried on the next idle call
    }
}

// Finds nodes that are already in the tree and loads nothing. If an item occurs more than once,
// the last one in tree order is returned.
QTreeWidgetItem *TFormEDocuItemPanel::FindItemNode(
    const QString &itemType, const QString &itemId) const
{
    QTreeWidgetItem *found = nullptr;
    for (QTreeWidgetItemIterator it(Tree); *it != nullptr; ++it) {
        const TEDocuItemTreeNodeRecord *record = RecordOf(*it);
        if (record != nullptr && record->IsItem() && record->ItemType == itemType
            && record->ItemId == itemId)
            found = *it;
    }
    return found;
}

// Forgetting the root as well makes the next SelectItem build the tree again, even for the same
// item.
void TFormEDocuItemPanel::ClearTree()
{
    Tree->clear();
    m_toLoad.clear();
    m_toDecorate.clear();
    m_rootType.clear();
    m_rootId.clear();
    UpdateItemInfo();
}

// Brings an item into the tree, opens the way to it and selects it, or one of its location nodes
// if a hotspot is given. An unchanged root keeps the existing tree and what the user has opened in
// it. Empty keys clear the tree.
void TFormEDocuItemPanel::SelectItem(const QString &itemType, const QString &itemId,
    const QString &shownSheet, bool connection, const QString &locationSheet,
    const QString &hotspotId)
{
    // While busy, ComboChanged ignores the combo box and SelectionChanged does not refresh the
    // details. The guard refreshes them once on every way out. The selection callbacks are still
    // called meanwhile.
    m_busy = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto done = qScopeGuard([this] {
        PanelNotFound->setVisible(Tree->topLevelItemCount() == 0);
        UpdateItemInfo();
        m_busy = false;
        QGuiApplication::restoreOverrideCursor();
    });
    m_shownSheet = shownSheet;
    if (itemType.isEmpty() && itemId.isEmpty()) {
        ClearTree();
        return;
    }

    // the ancestors, the item first
    QStringList ancestors { itemType, itemId };
    QString rootType = itemType;
    QString rootId = itemId;
    // Climbs to the topmost item and notes the keys on the way. The limit ends the climb if the
    // parents in the data form a circle.
    for (int guard = 0; guard < 10000; ++guard) {
        TZubRecord row;
        if (!ReadItem(rootType, rootId, row))
            break;
        const QString parentType = row.ValueOrEmpty(u"EI_PARENTTYPE"_s);
        const QString parentId = row.ValueOrEmpty(u"EI_PARENTID"_s);
        if (parentType.isEmpty() && parentId.isEmpty())
            break;
        rootType = parentType;
        rootId = parentId;
        ancestors << rootType << rootId;
    }

    if (rootType != m_rootType || rootId != m_rootId || Tree->topLevelItemCount() == 0) {
        Tree->setUpdatesEnabled(false);
        auto resume = qScopeGuard([this] { Tree->setUpdatesEnabled(true); });
        ClearTree();
        m_rootType = rootType;
        m_rootId = rootId;
        // Finds the root in the combo box; -1 stays if it is not listed and leaves the box without
        // a choice.
        int entry = -1;
        for (int i = 0; i < ComboBoxItems->count(); ++i)
            if (ComboBoxItems->itemData(i).toStringList() == QStringList { rootType, rootId })
                entry = i;
        ComboBoxItems->setCurrentIndex(entry);
        AddItemNode(nullptr, rootType, rootId);
    }

    QTreeWidgetItem *node = FindItemNode(itemType, itemId);
    if (node == nullptr) {
        // The node is missing because its ancestors are not loaded yet. The list holds pairs of
        // type and id with the item first, so it is walked from the end: with two ancestors it has
        // 6 entries and i runs 4, 2, 0. Loading each ancestor creates the node the next step looks
        // for.
        for (qsizetype i = ancestors.size() - 2; i >= 0; i -= 2) {
            QTreeWidgetItem *ancestor = FindItemNode(ancestors.at(i), ancestors.at(i + 1));
            if (ancestor == nullptr)
                continue;
            LoadNode(ancestor);
            node = ancestor;
        }
        // Searched again, since the loop may have left node at an ancestor; a null result means
        // the item could not be reached.
        node = FindItemNode(itemType, itemId);
    }
    if (node == nullptr)
        return;
    for (QTreeWidgetItem *up = node->parent(); up != nullptr; up = up->parent())
        up->setExpanded(true);
    // Expanding also loads the node through itemExpanded. The groups searched below exist because
    // of that, so this has to come first.
    node->setExpanded(true);
    if (connection) {
        // Recognises the connection group by its children, as a heading has no mark of its own.
        // The search runs from the last child and stops at the first match.
        for (int c = node->childCount() - 1; c >= 0; --c) {
            QTreeWidgetItem *child = node->child(c);
            bool holdsConnection = false;
            for (int g = 0; g < child->childCount(); ++g)
                if (const TEDocuItemTreeNodeRecord *r = RecordOf(child->child(g)))
                    holdsConnection = holdsConnection || r->IsConnection();
            if (holdsConnection) {
                child->setExpanded(true);
                break;
            }
        }
    }
    QTreeWidgetItem *target = node;
    // Looks two levels down, in the groups, for the location with the same sheet and hotspot.
    // Without a match the item itself is selected.
    if (!hotspotId.isEmpty()) {
        for (int c = 0; c < node->childCount() && target == node; ++c) {
            QTreeWidgetItem *child = node->child(c);
            for (int g = 0; g < child->childCount(); ++g) {
                const TEDocuItemTreeNodeRecord *r = RecordOf(child->child(g));
                if (r != nullptr && r->IsLocation() && r->Sheet == locationSheet
                    && r->HotspotId == hotspotId) {
                    target = child->child(g);
                    child->setExpanded(true);
                    break;
                }
            }
        }
    }
    // This fires SelectionChanged, and with it the callback for the item or location, unless the
    // target was current already.
    Tree->setCurrentItem(target);
    Tree->scrollToItem(target);
}

// Fills the combo box with the items that have no parent. The work is skipped while schema and
// version are the same as last time, unless it is forced.
void TFormEDocuItemPanel::ReloadItems(bool force)
{
    TEDocuSchematic &schematic = GetSchematic();
    if (!force && m_comboFilled && schematic.Schema() == m_comboSchema
        && schematic.SchemaVer() == m_comboSchemaVer)
        return;
    m_comboFilled = true;
    m_comboSchema = schematic.Schema();
    m_comboSchemaVer = schematic.SchemaVer();
    {
        // Emptying the box changes its index, which must not start a selection.
        const QSignalBlocker blocker(ComboBoxItems);
        ComboBoxItems->clear();
        ComboBoxItems->setCurrentIndex(-1);
    }
    m_topItems.Clear();
    TZubDbsBase &database = *GetDbs();
    TZubRecords rows;
    database.ReadRecords(rows, u"EITEMS"_s, { m_comboSchema, m_comboSchemaVer },
        { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s });
    const QString language = Language();
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // One filled parent key is enough to make an item a child, in line with the climb in
        // SelectItem.
        if (!row.ValueOrEmpty(u"EI_PARENTTYPE"_s).isEmpty()
            || !row.ValueOrEmpty(u"EI_PARENTID"_s).isEmpty())
            continue;
        // Works on a copy whose name is translated before sorting, so the order follows the text
        // the user sees.
        TZubRecord top = row;
        top.SetValue(u"EI_NAME"_s,
            schematic.TranslateText(database, row.ValueOrEmpty(u"EI_NAME"_s), language));
        m_topItems.Add(top);
    }
    m_topItems.SortTyped({ u"EI_NAME"_s }, { quint8(SortNatural) });
    // The old tree belongs to the previous list, so it is cleared, and the empty notice appears.
    SelectItem(QString(), QString(), m_shownSheet);
    // An empty combo box selects the first entry it is given. The signals are blocked so that this
    // loads no item, and the index is set back to -1 at the end.
    const QSignalBlocker blocker(ComboBoxItems);
    for (int i = 0; i < m_topItems.Count(); ++i) {
        const TZubRecord &row = *m_topItems.GetRecord(i);
        // Type and id are stored as a pair in this order, which ComboChanged and SelectItem both
        // expect.
        ComboBoxItems->addItem(row.ValueOrEmpty(u"EI_NAME"_s),
            QStringList { row.ValueOrEmpty(u"EI_ITEMTYPE"_s), row.ValueOrEmpty(u"EI_ITEMID"_s) });
    }
    ComboBoxItems->setCurrentIndex(-1);
}

// Reacts to a choice by the user. Changes made by SelectItem itself are ignored, which prevents a
// nested call, and so is the index -1.
void TFormEDocuItemPanel::ComboChanged(int index)
{
    if (m_busy || index < 0 || index >= ComboBoxItems->count())
        return;
    const QStringList keys = ComboBoxItems->itemData(index).toStringList();
    if (keys.size() == 2)
        SelectItem(keys.at(0), keys.at(1), m_shownSheet);
}

// Disabling also clears the tree and the combo choice. Enabling leaves the notice as it is, since
// SelectItem hides it once the tree has a node.
void TFormEDocuItemPanel::ShowContent(bool enabled)
{
    ComboBoxItems->setEnabled(enabled);
    if (!enabled) {
        {
            const QSignalBlocker blocker(ComboBoxItems);
            ComboBoxItems->setCurrentIndex(-1);
        }
        ClearTree();
        PanelNotFound->setVisible(true);
    }
}

void TFormEDocuItemPanel::UpdateItemInfo()
{
    if (m_closing)
        return;
    QTreeWidgetItem *node = Tree->currentItem();
    const TEDocuItemTreeNodeRecord *record = node != nullptr ? RecordOf(node) : nullptr;
    // Groups, connections and locations have no details of their own, so the label and both tabs
    // are emptied.
    if (record == nullptr || !record->IsItem()) {
        LabelItemName->clear();
        InfoPanel->ShowItem(QString(), QString());
        PartsPanel->ShowItem(QString(), QString());
        return;
    }
    LabelItemName->setText(ItemLabel(record->ItemType, record->ItemId));
    QString mainType = record->ItemType;
    QString mainId = record->ItemId;
    // The label names the selected item, but the tabs show the main item it belongs to. While an
    // item is flagged as a sub-item, the loop moves on to its parent. With a flagged terminal
    // below a relay that is not flagged, the label names the terminal and the tabs show the relay.
    // The limit ends the loop on circular parents.
    for (int guard = 0; guard < 10000; ++guard) {
        TZubRecord row;
        if (!ReadItem(mainType, mainId, row) || !IsTrue(row.ValueOrEmpty(u"EI_ISSUBITEM"_s)))
            break;
        mainType = row.ValueOrEmpty(u"EI_PARENTTYPE"_s);
        mainId = row.ValueOrEmpty(u"EI_PARENTID"_s);
    }
    InfoPanel->ShowItem(mainType, mainId);
    PartsPanel->ShowItem(mainType, mainId);
}

// A connection reports the item at its other end, a location its sheet and hotspot, and a group
// reports nothing. The details are skipped while SelectItem is busy, because its guard fills them
// at the end.
void TFormEDocuItemPanel::SelectionChanged()
{
    if (m_closing)
        return;
    QTreeWidgetItem *node = Tree->currentItem();
    if (const TEDocuItemTreeNodeRecord *record = node != nullptr ? RecordOf(node) : nullptr) {
        if (record->IsItem()) {
            if (OnItemSelected)
                OnItemSelected(record->ItemType, record->ItemId);
        } else if (record->IsConnection()) {
            if (OnItemSelected)
                OnItemSelected(record->TargetType, record->TargetId);
        } else if (record->IsLocation()) {
            if (OnLocationSelected)
                OnLocationSelected(record->Sheet, record->HotspotId);
        }
    }
    if (!m_busy)
        UpdateItemInfo();
}

// Follows a path from the top level and loads nodes on the way, so it also reaches places not
// opened yet. For "0:2:1:" it enters "0:", then "0:2:", and there finds the full match. The
// closing colon matters: without it "0:1" would pass as the start of "0:12".
QTreeWidgetItem *TFormEDocuItemPanel::FindNodeByPath(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    QList<QTreeWidgetItem *> siblings;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        siblings.append(Tree->topLevelItem(i));
    for (;;) {
        QTreeWidgetItem *next = nullptr;
        for (QTreeWidgetItem *sibling : siblings) {
            const TEDocuItemTreeNodeRecord *record = RecordOf(sibling);
            if (record == nullptr)
                continue;
            if (record->PathId == path)
                return sibling;
            if (path.startsWith(record->PathId)) {
                LoadNode(sibling);
                next = sibling;
                break;
            }
        }
        if (next == nullptr)
            return nullptr;
        siblings.clear();
        for (int i = 0; i < next->childCount(); ++i)
            siblings.append(next->child(i));
    }
}

// Keeps a copy of the record, because the handling comes later and the node may be gone by then.
// Posting the event lets the current mouse handling finish before the callback can rebuild the
// tree.
void TFormEDocuItemPanel::ChooseNode(QTreeWidgetItem *node)
{
    const TEDocuItemTreeNodeRecord *record = node != nullptr ? RecordOf(node) : nullptr;
    if (record == nullptr)
        return;
    m_pending = std::make_unique<TEDocuItemTreeNodeRecord>(record->Copy());
    QCoreApplication::postEvent(this, new QEvent(ItemActionEvent));
}

bool TFormEDocuItemPanel::event(QEvent *event)
{
    if (event->type() == ItemActionEvent) {
        HandleChosen();
        return true;
    }
    return TEDocuDetailForm::event(event);
}

void TFormEDocuItemPanel::HandleChosen()
{
    // Moving the choice out empties the slot before the callback runs, so a new choice made during
    // it is kept. If two choices were posted before handling, the first event takes the later one
    // and the second finds nothing.
    const std::unique_ptr<TEDocuItemTreeNodeRecord> record = std::move(m_pending);
    if (record == nullptr || !OnLocationChosen)
        return;
    // Items and connections are passed on by type and id with empty sheet fields. Locations are
    // passed the other way round, and the last argument is true for them alone.
    if (record->IsItem())
        OnLocationChosen(QString(), QString(), record->ItemType, record->ItemId, false, false);
    if (record->IsConnection())
        OnLocationChosen(
            QString(), QString(), record->TargetType, record->TargetId, record->Connection, false);
    if (record->IsLocation())
        OnLocationChosen(record->Sheet, record->HotspotId, QString(), QString(), false, true);
}

// Delivers what RestoreState needs: the root item and the path of the selected node. The values
// are empty where there is no root or no selection.
void TFormEDocuItemPanel::GetState(QString &rootType, QString &rootId, QString &path) const
{
    rootType.clear();
    rootId.clear();
    path.clear();
    if (Tree->topLevelItemCount() > 0) {
        if (const TEDocuItemTreeNodeRecord *record = RecordOf(Tree->topLevelItem(0))) {
            rootType = record->ItemType;
            rootId = record->ItemId;
        }
    }
    if (QTreeWidgetItem *selected = Tree->currentItem())
        if (const TEDocuItemTreeNodeRecord *record = RecordOf(selected))
            path = record->PathId;
}

// Rebuilds a state taken by GetState. The order matters: ReloadItems may clear the tree,
// SelectItem then builds it from the root, and the path is resolved last, as it counts positions
// below that root. A path that no longer leads anywhere leaves the root selected.
void TFormEDocuItemPanel::RestoreState(
    const QString &rootType, const QString &rootId, const QString &path, const QString &shownSheet)
{
    ReloadItems(false);
    SelectItem(rootType, rootId, shownSheet);
    if (!path.isEmpty()) {
        if (QTreeWidgetItem *node = FindNodeByPath(path)) {
            for (QTreeWidgetItem *up = node->parent(); up != nullptr; up = up->parent())
                up->setExpanded(true);
            Tree->setCurrentItem(node);
            Tree->scrollToItem(node);
            node->setExpanded(true);
        }
    }
    UpdateItemInfo();
}

#include "moc_zub_edocu_item_panel.cpp"
