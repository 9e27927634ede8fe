/*
 * Builds the catalogue structure as a lazily read tree widget and, in multiple selection, keeps
 * its check boxes consistent. Load clears the tree, optionally adds a root item and reads the
 * first levels; after that, expanding an item triggers ReadAhead, which goes through
 * EnsureChildren and LoadChildren to the source and turns records into items in AddItem. Captions
 * are fetched from the source later still, when the view asks an item for its display text. A
 * source has to be set before Load, since without one the tree is merely cleared. Check states
 * travel through ItemChanged, so code that adds or resets items blocks the tree's signals to keep
 * that propagation from running.
 */
#include "app/widgets/zub_struct_tree_view.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPalette>
#include <QPixmap>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The S_TYP value that makes Load show a root item without forceRoot, and that FindChoice counts.
const QString kChoiceKind = u"B"_s;

// A tree item that owns its node data and reads its caption on first need.
class TStructTreeItem : public QTreeWidgetItem
{
public:
    TStructTreeItem(const TZubStructTreeView *view, std::unique_ptr<TNodeObject> data)
        : m_view(view)
        , m_data(std::move(data))
    {
    }
    TNodeObject *Data() const { return m_data.get(); }

    // Answers three roles of column 0 from the node data; the remaining requests get what the base
    // class stores. Since the caption is computed here, no display text is ever stored in the
    // item.
    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            if (role == Qt::DisplayRole)
                return m_view->CaptionOf(const_cast<TStructTreeItem *>(this));
            if (role == Qt::ToolTipRole)
                return m_data->Hint.isEmpty() ? QVariant() : QVariant(m_data->Hint);
            // Greys the text of an item that shows a check box the user may not change. A selected
            // item keeps its normal colour, and without multiple selection there is no check
            // state, so nothing is greyed.
            if (role == Qt::ForegroundRole && !m_data->CheckEnabled && !isSelected()
                && QTreeWidgetItem::data(0, Qt::CheckStateRole).isValid())
                return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
        }
        return QTreeWidgetItem::data(column, role);
    }

private:
    // Not owned. CaptionOf needs the view for its source, and the tree holding the item is a child
    // widget of that view.
    const TZubStructTreeView *m_view;
    std::unique_ptr<TNodeObject> m_data;
};

std::unique_ptr<TNodeObject> NodeFromRecord(const TZubRecord &row)
{
    auto data = std::make_unique<TNodeObject>();
    data->S_KNOTEN = row.ValueOrEmpty(u"S_KNOTEN"_s);
    data->S_VER = row.ValueOrEmpty(u"S_VER"_s);
    data->S_LFDNR = row.ValueOrEmpty(u"S_LFDNR"_s);
    data->S_VKNOTEN = row.ValueOrEmpty(u"S_VKNOTEN"_s);
    data->S_VVER = row.ValueOrEmpty(u"S_VVER"_s);
    data->S_TEXT = row.ValueOrEmpty(u"S_TEXT"_s);
    data->S_TYP = row.ValueOrEmpty(u"S_TYP"_s);
    data->S_ICON = row.ValueOrEmpty(u"S_ICON"_s);
    return data;
}

class TDatabaseStructSource final : public IZubStructSource
{
public:
    TDatabaseStructSource(TZubDbsBase &database, TAPIPluginManager *plugins, TVisObject *vis)
        : m_database(database)
        , m_plugins(plugins)
        , m_vis(vis)
    {
    }
    void Entries(const TStructureNode &node, TZubRecords &rows) override
    {
        ReadStructureEntries(m_database, node, rows);
    }
    // Searches the entries by their target (S_VKNOTEN, S_VVER). A node can hang below several
    // parents; the first record found then stands for all of them. The entry stays untouched when
    // the result is false.
    bool EntryLeadingTo(const TStructureNode &node, TZubRecord &entry) override
    {
        TZubRecords rows;
        m_database.ReadRecordsByLists(
            rows, u"STRUKT"_s, { node.Node, node.Version }, { u"S_VKNOTEN"_s, u"S_VVER"_s });
        if (rows.Count() == 0)
            return false;
        entry = *rows.GetRecord(0);
        return true;
    }
    // An empty text number gives an empty text without a database read.
    TZubMultiSprache EntryText(const QString &textNumber) override
    {
        TZubMultiSprache text;
        if (!textNumber.isEmpty())
            m_database.ReadMultiLangText(text, u"STRUKT.S_TEXT"_s, nullptr, textNumber);
        return text;
    }
    // This and the other language queries ask the configuration on each call, so a changed setting
    // takes effect without a new source.
    QString CatalogueLanguage() override { return m_database.GetConfig().GetDataBaseSprache(); }
    QStringList FallbackLanguages() override
    {
        TZubConfig &config = m_database.GetConfig();
        return config.HasFallbackLanguages() ? config.GetFallbackLanguages() : QStringList();
    }
    QStringList InterfaceLanguages() override
    {
        return m_database.GetConfig().GetViewerLanguages(true);
    }
    bool SchematicsOffered() override
    {
        return SchematicsAvailable(m_database.GetConfig().GetDatabaseVersion());
    }
    QImage Icon(const QString &names) override
    {
        return LoadStructureIcon(m_vis, &m_database, names);
    }
    // Without a plug-in manager every node is enabled and has no hint. The hint is cleared first
    // so that no text from an earlier call survives.
    bool NodeState(
        const TStructureNode &node, const TStructureNode &parent, QString &hint) override
    {
        hint.clear();
        if (m_plugins == nullptr)
            return true;
        return m_plugins->GetStructureNodeState(
            node.Node, node.Version, 0, parent.Node, parent.Version, hint);
    }

private:
    // Held by reference, so the database must outlive this source.
    TZubDbsBase &m_database;
    TAPIPluginManager *m_plugins;
    TVisObject *m_vis;
};

} // namespace

bool IZubStructSource::NodeState(const TStructureNode &, const TStructureNode &, QString &hint)
{
    hint.clear();
    return true;
}

std::unique_ptr<IZubStructSource> DatabaseStructSource(
    TZubDbsBase &database, TAPIPluginManager *plugins, TVisObject *vis)
{
    return std::make_unique<TDatabaseStructSource>(database, plugins, vis);
}

TZubStructTreeView::TZubStructTreeView(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(u"StructTreeView"_s);
    setProperty("StoragePath", u"\\Tree"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(u"TreeView"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setMouseTracking(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_tree, 1);

    m_pnlMulti = new QWidget(this);
    m_pnlMulti->setObjectName(u"pnlMultiSelection"_s);
    auto *panel = new QHBoxLayout(m_pnlMulti);
    m_cbxMulti = Translated(new QCheckBox(m_pnlMulti), u"!!Mehrfachselektion zulassen"_s);
    m_cbxMulti->setObjectName(u"cbxAllowMultiselection"_s);
    panel->addWidget(m_cbxMulti);
    layout->addWidget(m_pnlMulti);
    m_pnlMulti->hide();

    // SetMultiSelection sets this same box, which leads back here; its m_settingMulti guard ends
    // that loop.
    connect(m_cbxMulti, &QCheckBox::toggled, this, [this](bool on) { SetMultiSelection(on); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        ReadAhead(item);
    });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (OnFocusChanged)
            OnFocusChanged(this);
    });
    // In multiple selection, selecting an enabled item also checks it. This happens before the
    // callback, so a handler that calls CheckedItems already sees the new state, including what
    // ItemChanged passed on.
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (m_multiSelection) {
            if (QTreeWidgetItem *item = m_tree->currentItem();
                item != nullptr && item->isSelected() && NodeOf(item)->CheckEnabled)
                item->setCheckState(0, Qt::Checked);
        }
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    });
    // Reads the children first, because childCount is 0 for an unread item as well. An item counts
    // as chosen when nothing can be shown below it, which includes one whose entries are all
    // filtered out as page kinds.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item == nullptr || item != m_tree->currentItem())
            return;
        EnsureChildren(item);
        if (item->childCount() == 0 && OnChoose)
            OnChoose(this);
    });
    connect(m_tree, &QTreeWidget::itemChanged, this, &TZubStructTreeView::ItemChanged);
}

TZubStructTreeView::~TZubStructTreeView() = default;

// The items are dropped before the old source is destroyed, because their captions and unread
// children would otherwise come from a different source.
void TZubStructTreeView::SetSource(std::unique_ptr<IZubStructSource> source)
{
    m_tree->clear();
    m_source = std::move(source);
}

// Gives null for a null item too, so callers can pass currentItem() or the null parent of the top
// level unchecked.
TNodeObject *TZubStructTreeView::NodeOf(QTreeWidgetItem *item)
{
    auto *own = dynamic_cast<TStructTreeItem *>(item);
    return own != nullptr ? own->Data() : nullptr;
}

QString TZubStructTreeView::CaptionOf(QTreeWidgetItem *item) const
{
    TNodeObject *data = NodeOf(item);
    if (data == nullptr)
        return QString();
    // The flag is set before the read, so a text that fails to load is not requested again at
    // every repaint; the item then keeps an empty caption.
    if (!data->CaptionRead && m_source != nullptr) {
        data->CaptionRead = true;
        try {
            data->Caption = m_source->EntryText(data->S_TEXT);
        } catch (const std::exception &) {
            data->Caption.Clear();
        }
    }
    if (m_source == nullptr)
        return data->Caption.GetText(GetLanguage());
    // The stored caption holds all its languages and one is picked on each call, so a change of
    // language needs no second read of the text.
    const QStringList fallback = m_source->FallbackLanguages();
    return data->Caption.GetTextWithFallback(
        m_source->CatalogueLanguage(), fallback.isEmpty() ? nullptr : &fallback);
}

QTreeWidgetItem *TZubStructTreeView::AddItem(
    QTreeWidgetItem *parent, std::unique_ptr<TNodeObject> data)
{
    auto *item = new TStructTreeItem(this, std::move(data));
    TNodeObject *node = item->Data();
    if (m_source != nullptr && !node->S_ICON.isEmpty()) {
        const QImage icon = m_source->Icon(node->S_ICON);
        if (!icon.isNull())
            item->setIcon(0, QIcon(QPixmap::fromImage(icon)));
    }
    if (m_source != nullptr) {
        QString hint;
        // The first pair is the node the entry leads to, the second the node the entry belongs to,
        // which acts as its parent.
        node->CheckEnabled = m_source->NodeState({ node->S_VKNOTEN, node->S_VVER },
            { node->S_KNOTEN, node->S_VER }, hint);
        node->Hint = hint;
    }
    // Setting flags and check states would emit itemChanged and start the propagation for a
    // half-prepared item. The model's own signals are not blocked, so the view still learns of the
    // new row.
    const QSignalBlocker block(m_tree);
    if (parent != nullptr)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    ApplyCheckBox(item);
    // Makes up for late reading: when a parent was checked before its children were read,
    // ItemChanged could not reach them, so they take over the check here. Under a grey parent they
    // start unchecked.
    if (m_multiSelection && node->CheckEnabled && parent != nullptr
        && parent->checkState(0) == Qt::Checked)
        item->setCheckState(0, Qt::Checked);
    return item;
}

void TZubStructTreeView::Load(
    const QString &node, const QString &version, bool includePageKinds, bool forceRoot)
{
    TWaitCursor wait;
    m_tree->setUpdatesEnabled(false);
    const auto done = qScopeGuard([this] { m_tree->setUpdatesEnabled(true); });
    {
        // Clearing would otherwise report focus and selection changes to the owner in the middle
        // of loading.
        const QSignalBlocker block(m_tree);
        m_tree->clear();
    }
    m_node = node;
    m_version = version;
    // Kept because LoadChildren applies the same filter when items are opened later.
    m_includePageKinds = includePageKinds;
    if (m_source == nullptr)
        return;
    TZubRecord leading;
    const bool hasEntry = m_source->EntryLeadingTo({ node, version }, leading);
    const bool rootIsChoice = hasEntry && leading.ValueOrEmpty(u"S_TYP"_s) == kChoiceKind;
    QTreeWidgetItem *root = nullptr;
    if (rootIsChoice || forceRoot) {
        // The root takes over the leading entry where there is one, but its target is set to the
        // requested node. With forceRoot and no entry, S_KNOTEN and S_VER stay empty.
        auto data = hasEntry ? NodeFromRecord(leading) : std::make_unique<TNodeObject>();
        data->S_TYP = rootIsChoice ? kChoiceKind : u"S"_s;
        data->S_VKNOTEN = node;
        data->S_VVER = version;
        data->S_TEXT.clear();
        for (const QString &language : m_source->InterfaceLanguages())
            data->Caption.SetText(language, TranslateW(u"!!gesamte Struktur"_s, language));
        if (!data->Caption.HasLanguage(GetLanguage()))
            data->Caption.SetText(GetLanguage(), TranslateW(u"!!gesamte Struktur"_s));
        // The caption was just filled by hand; without this flag CaptionOf would replace it with
        // the text for the emptied S_TEXT.
        data->CaptionRead = true;
        root = AddItem(nullptr, std::move(data));
    }
    LoadChildren(root, node, version);
    // Reads one level ahead so that the top-level items can show whether they open.
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        EnsureChildren(m_tree->topLevelItem(i));
    m_tree->collapseAll();
    // A single top-level item is opened at once, and its expansion triggers ReadAhead for the
    // level below.
    if (m_tree->topLevelItemCount() == 1)
        m_tree->topLevelItem(0)->setExpanded(true);
}

void TZubStructTreeView::LoadChildren(
    QTreeWidgetItem *item, const QString &node, const QString &version)
{
    if (m_source == nullptr)
        return;
    // Compares the node to be read with the node each item on the way up is an entry of. Example:
    // an entry of node 10 leads to 20, and below it an entry of 20 leads back to 10. Reading 10
    // under the latter finds the first entry two steps up, so the item stays childless and is
    // marked as read.
    for (QTreeWidgetItem *up = item; up != nullptr; up = up->parent()) {
        const TNodeObject *data = NodeOf(up);
        if (data != nullptr && data->S_KNOTEN == node && data->S_VER == version) {
            NodeOf(item)->ChildrenRead = true;
            return;
        }
    }
    TWaitCursor wait;
    TZubRecords rows;
    m_source->Entries({ node, version }, rows);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (!m_includePageKinds && IsPageKind(row.ValueOrEmpty(u"S_TYP"_s)))
            continue;
        AddItem(item, NodeFromRecord(row));
    }
    // Marked last: if reading the entries throws, the item still counts as unread and the next
    // need tries again. For the top level there is no node to mark.
    if (TNodeObject *data = NodeOf(item))
        data->ChildrenRead = true;
}

// The ChildrenRead check keeps a second call from adding the same children twice.
void TZubStructTreeView::EnsureChildren(QTreeWidgetItem *item)
{
    TNodeObject *data = NodeOf(item);
    if (data != nullptr && !data->ChildrenRead)
        LoadChildren(item, data->S_VKNOTEN, data->S_VVER);
}

// Goes one level deeper than what becomes visible, so that the children just shown already know
// whether they have children of their own.
void TZubStructTreeView::ReadAhead(QTreeWidgetItem *item)
{
    if (item == nullptr)
        return;
    EnsureChildren(item);
    for (int i = 0; i < item->childCount(); ++i)
        EnsureChildren(item->child(i));
}

QString TZubStructTreeView::GetSelectedKind() const
{
    const TNodeObject *data = NodeOf(m_tree->currentItem());
    return data != nullptr ? data->S_TYP : QString();
}

QString TZubStructTreeView::GetSelectedNode() const
{
    const TNodeObject *data = NodeOf(m_tree->currentItem());
    return data != nullptr ? data->S_VKNOTEN : QString();
}

QString TZubStructTreeView::GetSelectedVersion() const
{
    const TNodeObject *data = NodeOf(m_tree->currentItem());
    return data != nullptr ? data->S_VVER : QString();
}

// Walks depth first, testing an item before its children, and returns the first match. The count
// is shared by the whole recursion and the walk stops once it reaches the limit. Unread children
// are read on the way, so a structure with fewer matches than the limit is read completely.
QTreeWidgetItem *TZubStructTreeView::FindChoice(QTreeWidgetItem *item, int &count, int limit)
{
    QTreeWidgetItem *first = nullptr;
    const auto visit = [&](QTreeWidgetItem *at) {
        if (NodeOf(at)->S_TYP == kChoiceKind) {
            ++count;
            if (first == nullptr)
                first = at;
        }
        if (count >= limit)
            return;
        EnsureChildren(at);
        for (int i = 0; i < at->childCount() && count < limit; ++i) {
            QTreeWidgetItem *found = FindChoice(at->child(i), count, limit);
            if (first == nullptr)
                first = found;
        }
    };
    if (item != nullptr) {
        visit(item);
    } else {
        for (int i = 0; i < m_tree->topLevelItemCount() && count < limit; ++i)
            visit(m_tree->topLevelItem(i));
    }
    return first;
}

bool TZubStructTreeView::HasSingleChoice()
{
    int count = 0;
    // A limit of 2 is enough to tell one from several: the count ends at 0, 1 or 2, and the search
    // stops at the second match. A root item of the choice kind counts too.
    FindChoice(nullptr, count, 2);
    return count == 1;
}

void TZubStructTreeView::SelectFirstChoice()
{
    int count = 0;
    QTreeWidgetItem *first = FindChoice(nullptr, count, 1);
    if (first == nullptr)
        return;
    // Expanding the ancestors makes the item visible, and each expansion also runs ReadAhead.
    for (QTreeWidgetItem *up = first->parent(); up != nullptr; up = up->parent())
        up->setExpanded(true);
    m_tree->setCurrentItem(first);
}

void TZubStructTreeView::ShowMultiSelectionPanel(bool visible)
{
    m_pnlMulti->setVisible(visible);
}

void TZubStructTreeView::ApplyCheckBox(QTreeWidgetItem *item)
{
    const TNodeObject *data = NodeOf(item);
    if (data == nullptr)
        return;
    // A disabled node still gets a box in multiple selection, but the user cannot toggle it. An
    // existing state is kept; switching multiple selection off removes the state, so earlier
    // checks are lost. Callers block the tree's signals, since each of these changes would emit
    // itemChanged.
    Qt::ItemFlags flags = item->flags() & ~Qt::ItemIsUserCheckable;
    if (m_multiSelection) {
        if (data->CheckEnabled)
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        if (!item->data(0, Qt::CheckStateRole).isValid())
            item->setCheckState(0, Qt::Unchecked);
    } else {
        item->setFlags(flags);
        item->setData(0, Qt::CheckStateRole, QVariant());
    }
}

void TZubStructTreeView::SetMultiSelection(bool on)
{
    if (m_settingMulti)
        return;
    m_settingMulti = true;
    const auto done = qScopeGuard([this] { m_settingMulti = false; });
    m_multiSelection = on;
    m_cbxMulti->setChecked(on);
    {
        const QSignalBlocker block(m_tree);
        std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
            ApplyCheckBox(item);
            for (int i = 0; i < item->childCount(); ++i)
                walk(item->child(i));
        };
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
            walk(m_tree->topLevelItem(i));
    }
    // Runs after the signals are released, so checking the focused item passes through ItemChanged
    // to its descendants and ancestors.
    if (on) {
        if (QTreeWidgetItem *item = m_tree->currentItem();
            item != nullptr && NodeOf(item)->CheckEnabled)
            item->setCheckState(0, Qt::Checked);
    }
}

void TZubStructTreeView::ItemChanged(QTreeWidgetItem *item, int column)
{
    // The check states set below emit itemChanged again; m_propagating makes those nested calls
    // return at once.
    if (m_propagating || !m_multiSelection || column != 0 || item == nullptr)
        return;
    m_propagating = true;
    const auto done = qScopeGuard([this] { m_propagating = false; });
    const Qt::CheckState state = item->checkState(0);
    // Grey is a result of mixed children and is not handed down.
    if (state != Qt::PartiallyChecked) {
        std::function<void(QTreeWidgetItem *)> down = [&](QTreeWidgetItem *at) {
            for (int i = 0; i < at->childCount(); ++i) {
                QTreeWidgetItem *child = at->child(i);
                // A disabled child keeps its state, but the walk continues below it, so enabled
                // descendants still follow.
                if (NodeOf(child)->CheckEnabled)
                    child->setCheckState(0, state);
                down(child);
            }
        };
        down(item);
    }
    UpdateAncestors(item);
}

// Works from the bottom up, because each level is computed from child states that the previous
// step may just have changed. With three children, one checked gives 1 < 3 and a grey parent,
// three checked give a checked one, and a single grey child makes the parent grey whatever the
// others show.
void TZubStructTreeView::UpdateAncestors(QTreeWidgetItem *item)
{
    for (QTreeWidgetItem *up = item->parent(); up != nullptr; up = up->parent()) {
        int checked = 0;
        bool grey = false;
        for (int i = 0; i < up->childCount(); ++i) {
            const Qt::CheckState state = up->child(i)->checkState(0);
            if (state == Qt::Checked)
                ++checked;
            else if (state == Qt::PartiallyChecked)
                grey = true;
        }
        Qt::CheckState state = Qt::Unchecked;
        if (grey || (checked > 0 && checked < up->childCount()))
            state = Qt::PartiallyChecked;
        else if (checked > 0)
            state = Qt::Checked;
        up->setCheckState(0, state);
    }
}

// Covers the items read so far; descendants of a checked item that was never opened that far are
// missing. Grey items are left out, and a checked parent is listed before its checked children.
QList<QTreeWidgetItem *> TZubStructTreeView::CheckedItems() const
{
    QList<QTreeWidgetItem *> found;
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *item) {
        if (item->data(0, Qt::CheckStateRole).isValid() && item->checkState(0) == Qt::Checked)
            found += item;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        walk(m_tree->topLevelItem(i));
    return found;
}

#include "moc_zub_struct_tree_view.cpp"
