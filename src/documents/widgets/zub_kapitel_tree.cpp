/*
 * Shows the chapter catalogue as a tree that is read from the database piece by piece. SetPosition
 * records what to show, and LoadIfPending builds it once the view is active or a query needs it.
 * FillChildren adds the entries of a chapter and puts chapters not yet visible on a pending list;
 * LoadPendingItem reads them when they are expanded, selected or searched. Selecting goes through
 * FindAndSelect, which follows the usage ways from the database down the tree. Pending items are
 * raw pointers, so an item must leave the list before it is deleted.
 */
#include "documents/widgets/zub_kapitel_tree.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "documents/zub_doku_queries.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_form_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The next two roles hold further values: UpdateBookIcon stores the icon name under user role 2
// and ItemHasNotes the note state under 3.
constexpr int DocumentNumberRole = Qt::UserRole + 1;

// A tree item that owns its data object.
class TKapitelItem : public QTreeWidgetItem
{
public:
    // Empty for the recursion marker. ItemData then answers null, and code that walks the tree has
    // to expect that.
    std::unique_ptr<TDokuKnotenObject> Data;
};

// One query shared by all chapter trees. It is empty until SetNoteQuery is called, and
// ItemHasNotes then reports no notes.
TZubKapitelTreeView::TNoteQuery &NoteQuery()
{
    static TZubKapitelTreeView::TNoteQuery query;
    return query;
}

// The tabs keep the parts apart; without them node 'a' with version 'bc' and node 'ab' with
// version 'c' would share a key.
QString CacheKey(const QString &language, const QString &node, const QString &version)
{
    return language + u'\t' + node + u'\t' + version;
}

// A row counts when it names a chapter or a document, by number or version; FillChildren skips
// rows with all four fields empty.
bool RefersToSomething(const TZubRecord &row)
{
    return !(row.ValueOrEmpty(u"K_VKNOTEN"_s).isEmpty() && row.ValueOrEmpty(u"K_VKNVER"_s).isEmpty()
        && row.ValueOrEmpty(u"K_NR"_s).isEmpty() && row.ValueOrEmpty(u"K_NRVER"_s).isEmpty());
}

} // namespace

void TZubKapitelTreeView::SetNoteQuery(TNoteQuery query)
{
    NoteQuery() = std::move(query);
}

TZubKapitelTreeView::TZubKapitelTreeView(QWidget *owner)
    : TZubForm(owner)
{
    auto *panel = new QWidget(this);
    panel->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(panel);
    m_tree->setObjectName(u"TreeViewKapitel"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_tree);
    auto *own = new QVBoxLayout(this);
    own->setContentsMargins(0, 0, 0, 0);
    own->addWidget(panel);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenuTree"_s);
    QAction *update = m_popup->addAction(
        GetNamedIcon(u"ImgRefresh"_s), TranslateW(u"!!Aktualisieren"_s), this, [this] { Refresh(); });
    update->setObjectName(u"menuItemUpdate"_s);
    QAction *copy = m_popup->addAction(GetNamedIcon(u"ImgToClipboard"_s),
        TranslateW(u"!!Kopieren"_s), this,
        [this] { QApplication::clipboard()->setText(GetSelectedText()); });
    copy->setObjectName(u"menuItemCopy"_s);
    m_menuRelInfo = m_popup->addAction(
        GetNamedIcon(u"ImgRelatedInfo"_s), TranslateW(u"!!Zusatzinformationen"_s));
    m_menuRelInfo->setObjectName(u"menuRelInfo"_s);
    m_editNotiz
        = m_popup->addAction(GetNamedIcon(u"ImgNotizEdit"_s), TranslateW(u"!!Notizen bearbeiten"_s));
    m_editNotiz->setObjectName(u"EditNotiz"_s);
    // the selected entry's related information, or its notes page
    connect(m_menuRelInfo, &QAction::triggered, this, [this] { ShowEntryRelatedInfo(QString()); });
    connect(m_editNotiz, &QAction::triggered, this, [this] {
        if (m_notesEnabled)
            ShowEntryRelatedInfo(u"\\Notiz"_s);
    });

    m_requested.SetRoot(u"DE"_s);
    m_shown = m_requested;

    connect(m_tree, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current, QTreeWidgetItem *) {
            // While the tree is being emptied the current item changes as items are deleted;
            // reacting then would load chapters into a tree about to vanish.
            if (m_clearing || current == nullptr)
                return;
            // Loading happens even while m_silent is set; the flag holds back the notification
            // alone.
            LoadPendingItem(current);
            if (!m_silent && ItemData(current) != nullptr && Connected() && OnSelectionChanged)
                OnSelectionChanged();
        });
    // Reads one level ahead: the opened chapter and its children are loaded, so the children can
    // show whether they have anything below them.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        LoadPendingItem(item);
        for (int i = 0; i < item->childCount(); ++i)
            LoadPendingItem(item->child(i));
        UpdateBookIcon(item);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem *item) { UpdateBookIcon(item); });
    // Reports a double click on the selected item when it has no children; on a chapter with
    // children the click is left to the tree's own expanding.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item, int) {
        if (item == SelectedItem() && item->childCount() == 0 && OnDoubleClick)
            OnDoubleClick();
    });
    connect(m_tree, &QWidget::customContextMenuRequested, this, &TZubKapitelTreeView::ShowPopup);
}

TZubKapitelTreeView::~TZubKapitelTreeView()
{
    // Keeps the selection handler quiet from here on. The cached record sets are plain pointers
    // owned by this object and must be deleted by hand.
    m_clearing = true;
    qDeleteAll(m_entryCache);
}

void TZubKapitelTreeView::EmbedInto(QWidget *parent)
{
    QWidget *panel = findChild<QWidget *>(u"PanelMain"_s);
    QWidget *target = parent != nullptr ? parent : this;
    panel->setParent(target);
    if (target->layout() == nullptr) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    // Changing a widget's parent hides it, so the panel must be shown explicitly afterwards.
    target->layout()->addWidget(panel);
    panel->show();
}

// Answers null when fetching the database throws a QKException or yields an object of another
// type, so callers need a null test and no exception handling of their own.
TZubDbs *TZubKapitelTreeView::Database()
{
    try {
        return qobject_cast<TZubDbs *>(GetDbs());
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TZubKapitelTreeView::Connected()
{
    TZubDbs *database = Database();
    return database != nullptr && database->IsConnected();
}

TDokuKnotenObject *TZubKapitelTreeView::ItemData(QTreeWidgetItem *item)
{
    // The cast is unchecked, so every item put into this tree must be a TKapitelItem.
    auto *own = static_cast<TKapitelItem *>(item);
    return own != nullptr ? own->Data.get() : nullptr;
}

QTreeWidgetItem *TZubKapitelTreeView::SelectedItem() const
{
    return m_tree->currentItem();
}

// --- set-up and loading ------------------------------------------------------------------------

void TZubKapitelTreeView::SetPosition(const TDokuKapitelPosition &position)
{
    m_requested = position;
    m_shown = position;
    // Reading waits until the view is active or a query method asks, so several positions set on a
    // hidden view cost one load.
    m_loadPending = true;
    if (m_active)
        LoadIfPending();
}

void TZubKapitelTreeView::SetActive(bool active)
{
    TZubForm::SetActive(active);
    m_active = active;
    if (active)
        LoadIfPending();
}

// Does nothing unless a load is outstanding, which lets the query methods call it first as a
// matter of course. Load itself resets the flag.
void TZubKapitelTreeView::LoadIfPending()
{
    if (!m_loadPending)
        return;
    qDeleteAll(m_entryCache);
    m_entryCache.clear();
    m_chapterCache.Clear();
    Load();
}

// Empties the tree and all that depends on its items or on rows already read. The pending list is
// cleared together with the items, because it would otherwise keep pointers to deleted ones.
void TZubKapitelTreeView::ClearTree()
{
    m_clearing = true;
    m_pending.clear();
    qDeleteAll(m_entryCache);
    m_entryCache.clear();
    m_chapterCache.Clear();
    m_tree->clear();
    m_clearing = false;
}

void TZubKapitelTreeView::ResetTree()
{
    m_requested.Reset();
    m_shown.Reset();
    ClearTree();
}

void TZubKapitelTreeView::SetRelatedInfoMenuVisible(bool visible)
{
    m_menuRelInfo->setVisible(visible);
}

void TZubKapitelTreeView::Load()
{
    auto wait = CreateWaitCursor();
    m_iconField.clear();
    m_iconEnum.clear();
    TZubDbs *database = Database();
    if (database != nullptr && database->IsConnected()) {
        if (TZubConfig &config = database->GetConfig();
            config.ReadAttributeBool(u"DATABASE\\Doku\\TreeIcon"_s, u"Active"_s, false)) {
            const QString name
                = config.ReadString(u"DATABASE\\Doku\\TreeIcon\\ChapterEnum"_s, QString());
            // The configured name is kept whole as the caption, while the part after the last dot
            // is the field read from each row: 'TAB.FELD' gives 'FELD', and a name without a dot
            // is used unchanged.
            m_iconEnum = name;
            m_iconField = name.section(u'.', -1);
        }
    }
    m_shown = m_requested;
    ClearTree();
    // Without a connection the tree stays empty and the load counts as done; it is not tried again
    // until the pending flag is set anew. Listeners are still told that nothing is selected.
    if (database == nullptr || !database->IsConnected()) {
        m_loadPending = false;
        if (OnSelectionChanged)
            OnSelectionChanged();
        return;
    }

    // Building the tree must not report selections; the flag is taken back just before the first
    // item is selected.
    m_silent = true;
    QTreeWidgetItem *root = nullptr;
    if (m_showRoot) {
        if (m_shown.IsRoot()) {
            auto *item = new TKapitelItem;
            item->Data = std::make_unique<TDokuKnotenObject>();
            item->Data->VSprache = m_shown.GetSprache();
            // The top of the catalogue is held as node '0'. This item has no entry number, and an
            // empty LfdNr is how other methods recognise a root item.
            item->Data->VKnoten = u"0"_s;
            item->Data->Fett = true;
            item->setText(0, m_shown.GetDisplayText(*database));
            QFont font = item->font(0);
            font.setBold(true);
            item->setFont(0, font);
            m_tree->addTopLevelItem(item);
            root = item;
        } else if (m_shown.IsNode()) {
            // the row that refers to the node gives the root's caption
            const QString text = m_shown.GetDisplayText(*database);
            // A node without a caption gets no root item, and the condition below then leaves the
            // tree empty when a root is wanted.
            if (!text.isEmpty()) {
                auto *item = new TKapitelItem;
                item->Data = std::make_unique<TDokuKnotenObject>();
                item->Data->VSprache = m_shown.GetSprache();
                item->Data->VKnoten = m_shown.GetKnoten();
                item->Data->VKnVer = m_shown.GetKnVer();
                item->Data->Text = text;
                item->setText(0, text);
                m_tree->addTopLevelItem(item);
                root = item;
            }
        }
    }
    // A single entry has no root item of its own; FillChildren creates its item at the top level.
    if (!m_showRoot || root != nullptr || m_shown.IsEntry())
        FillChildren(root, m_shown, true);

    if (m_tree->topLevelItemCount() > 0) {
        if (root != nullptr) {
            LoadPendingItem(root);
            // Expanding fires the handler that reads the children one level ahead.
            root->setExpanded(true);
        }
        // On by default: the first chapter level is opened, below the root item if there is one,
        // otherwise at the top.
        const bool expanded = database->GetConfig().ReadBool(u"DATABASE\\Doku\\KapitelExpanded"_s, true);
        if (expanded) {
            if (root != nullptr) {
                for (int i = 0; i < root->childCount(); ++i)
                    root->child(i)->setExpanded(true);
            } else {
                for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
                    m_tree->topLevelItem(i)->setExpanded(true);
            }
        }
        // Lifted before the selection, so that choosing the first item informs the listener once
        // the tree is built.
        m_silent = false;
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    } else {
        m_silent = false;
        // An empty tree has no item to select and so sends no change of its own; the listener is
        // called directly.
        if (OnSelectionChanged)
            OnSelectionChanged();
    }
    m_loadPending = false;
}

// Tells whether listing this chapter below the item would repeat it. The walk includes the item
// itself and passes over a root item, which has no entry number. If chapter A refers to B and B
// back to A, the item for A's entry carries Knoten A, so listing A below B's entry is recognised.
bool TZubKapitelTreeView::IsOwnEntryAbove(QTreeWidgetItem *item, const QString &language,
    const QString &node, const QString &version) const
{
    for (QTreeWidgetItem *it = item; it != nullptr; it = it->parent()) {
        const TDokuKnotenObject *data = ItemData(it);
        if (data != nullptr && !data->LfdNr.isEmpty() && data->Sprache == language
            && data->Knoten == node && data->KnVer == version)
            return true;
    }
    return false;
}

void TZubKapitelTreeView::AddRecursionItem(QTreeWidgetItem *item)
{
    // The marker gets no data object, so it is neither matched by searches nor loaded further.
    auto *marker = new TKapitelItem;
    marker->setText(0, TranslateW(u"!!Rekursion entdeckt!"_s));
    if (item != nullptr)
        item->addChild(marker);
    else
        m_tree->addTopLevelItem(marker);
}

// Keeps ownership: the pointer stays valid until TakeEntries removes the same chapter or the cache
// is emptied. Without a database an empty record set is stored.
TZubRecords *TZubKapitelTreeView::CachedEntries(
    const QString &language, const QString &node, const QString &version)
{
    const QString key = CacheKey(language, node, version);
    auto it = m_entryCache.find(key);
    if (it != m_entryCache.end())
        return it.value();
    auto *records = new TZubRecords;
    if (TZubDbs *database = Database())
        ReadKapitelEntries(*database, *records, language, node, version, m_useFilter);
    m_entryCache.insert(key, records);
    return records;
}

// Hands the rows over to the caller and takes them out of the cache. A chapter that
// HasDocumentsBelow has already read is thus not read from the database a second time.
std::unique_ptr<TZubRecords> TZubKapitelTreeView::TakeEntries(
    const QString &language, const QString &node, const QString &version)
{
    const QString key = CacheKey(language, node, version);
    if (TZubRecords *cached = m_entryCache.take(key))
        return std::unique_ptr<TZubRecords>(cached);
    auto records = std::make_unique<TZubRecords>();
    if (TZubDbs *database = Database())
        ReadKapitelEntries(*database, *records, language, node, version, m_useFilter);
    return records;
}

void TZubKapitelTreeView::FillChildren(
    QTreeWidgetItem *item, const TDokuKapitelPosition &position, bool forced)
{
    TZubDbs *database = Database();
    if (database == nullptr)
        return;
    // A position that is one entry shows that row alone, not the whole chapter; it is found by its
    // running number among the chapter's rows.
    if (position.IsEntry()) {
        TZubRecords rows;
        ReadKapitelEntries(*database, rows, position.GetSprache(), position.GetKnoten(),
            position.GetKnVer(), m_useFilter);
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (row.ValueOrEmpty(u"K_LFDNR"_s) != position.GetLfdNr())
                continue;
            QTreeWidgetItem *target = item;
            // Without a given item a new top-level one is made; otherwise the row is written into
            // the item that exists.
            if (target == nullptr) {
                target = AddItem(nullptr, row);
            } else {
                FillItem(target, row);
            }
            // the entry's chapter is read when the item is loaded
            if (!row.ValueOrEmpty(u"K_VKNOTEN"_s).isEmpty()
                || !row.ValueOrEmpty(u"K_VKNVER"_s).isEmpty())
                m_pending.append(target);
            break;
        }
        return;
    }

    const QString language = position.GetSprache();
    const QString node = position.GetKnoten();
    const QString version = position.GetKnVer();
    // An item counts as visible when it is expanded and its parent, if any, is too. A freshly
    // added child is still closed, so the recursion normally stops one level down and leaves the
    // rest pending.
    const bool visible = item == nullptr || forced
        || ((item->parent() == nullptr || item->parent()->isExpanded()) && item->isExpanded());
    if (!visible) {
        if (m_hideEmptyChapters) {
            std::set<QStringList> visited;
            // When empty chapters are hidden, a chapter becomes pending only if a document lies
            // somewhere below it. Otherwise it is left without children and not pending, which the
            // calling loop takes as the sign to delete it.
            if (HasDocumentsBelow(language, node, version, visited))
                m_pending.append(item);
        } else {
            m_pending.append(item);
        }
        return;
    }
    // Tested before reading, since a chapter that contains itself would otherwise be listed inside
    // itself without end.
    if (IsOwnEntryAbove(item, language, node, version)) {
        AddRecursionItem(item);
        return;
    }
    // The rows are owned here, so changes to the cache during the recursion below cannot take them
    // away.
    std::unique_ptr<TZubRecords> rows = TakeEntries(language, node, version);
    std::shared_ptr<TWaitCursorHelperObject> wait;
    if (item == nullptr) {
        wait = CreateWaitCursor();
        m_tree->setUpdatesEnabled(false);
    }
    for (int i = 0; i < rows->Count(); ++i) {
        const TZubRecord &row = *rows->GetRecord(i);
        if (!RefersToSomething(row))
            continue;
        QTreeWidgetItem *child = AddItem(item, row);
        TDokuKapitelPosition sub;
        sub.SetNode(row.ValueOrEmpty(u"K_VSPRACH"_s), row.ValueOrEmpty(u"K_VKNOTEN"_s),
            row.ValueOrEmpty(u"K_VKNVER"_s));
        // A row without a chapter reference is a plain document entry and has nothing to fill in.
        if (!ItemData(child)->VKnoten.isEmpty() || !ItemData(child)->VKnVer.isEmpty())
            FillChildren(child, sub, false);
        // Removes a child that has no document, no children and nothing waiting to be read. The
        // loop counts rows, not items, so the deletion does not upset it.
        if (m_hideEmptyChapters && ItemData(child)->DokuNr.isEmpty() && child->childCount() == 0
            && !IsPending(child))
            DeleteItem(child);
        // Lets the display catch up in the middle of a long top-level fill: at row indexes 9, 19,
        // 29 and so on, unless that row was skipped above.
        if (item == nullptr && i % 10 == 9) {
            m_tree->setUpdatesEnabled(true);
            m_tree->setUpdatesEnabled(false);
        }
    }
    if (item == nullptr)
        m_tree->setUpdatesEnabled(true);
}

QTreeWidgetItem *TZubKapitelTreeView::AddItem(QTreeWidgetItem *parent, const TZubRecord &row)
{
    auto *item = new TKapitelItem;
    item->Data = std::make_unique<TDokuKnotenObject>();
    if (parent != nullptr)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    FillItem(item, row);
    return item;
}

void TZubKapitelTreeView::FillItem(QTreeWidgetItem *item, const TZubRecord &row)
{
    auto *own = static_cast<TKapitelItem *>(item);
    // An item created for a single entry's place may already have data, which is then overwritten
    // from the row.
    if (!own->Data)
        own->Data = std::make_unique<TDokuKnotenObject>();
    TDokuKnotenObject &data = *own->Data;
    data.SetFromRecord(row);
    data.IconCaption = m_iconField.isEmpty() ? QString() : m_iconEnum;
    data.IconValue = m_iconField.isEmpty() ? QString() : row.ValueOrEmpty(m_iconField);
    // Filling makes an earlier answer about notes invalid; ItemHasNotes will ask again.
    data.NoteStateKnown = false;
    if (m_showUpdateMarks && !data.DokuNr.isEmpty()) {
        if (TZubDbs *database = Database()) {
            TZubRecords rows;
            TZubRecords docs;
            ReadKapitelWithDoku(*database, rows, &docs, data.Sprache, data.Knoten, data.KnVer,
                false);
            // Rows and documents are parallel lists, so the same index belongs together. The entry
            // is found by its running number within the chapter, and the document at that index
            // supplies the mark.
            for (int i = 0; i < rows.Count() && i < docs.Count(); ++i) {
                if (rows.GetRecord(i)->ValueOrEmpty(u"K_LFDNR"_s) == data.LfdNr) {
                    const QString mark = docs.GetRecord(i)->ValueOrEmpty(u"D_UPDATE"_s);
                    // An empty mark and '0' mean not updated; any other text counts as updated.
                    data.Updated = !mark.isEmpty() && mark != u"0"_s;
                }
            }
        }
    }
    item->setText(0, data.Text);
    QFont font = item->font(0);
    font.setBold(data.Fett);
    item->setFont(0, font);
    item->setData(0, DocumentNumberRole, data.DokuNr);
    UpdateBookIcon(item);
}

// Chooses the icon from three facts: whether there are children, whether the item is open, and
// whether the entry has a document itself. It must be called again whenever one of them changes.
void TZubKapitelTreeView::UpdateBookIcon(QTreeWidgetItem *item)
{
    const TDokuKnotenObject *data = ItemData(item);
    if (data == nullptr)
        return;
    // A pending chapter counts as having children, so it does not look like a leaf before it is
    // read.
    const bool hasChildren = item->childCount() > 0 || IsPending(item);
    QString name;
    if (!hasChildren)
        name = u"ImgBookLeaf"_s;
    else if (item->isExpanded())
        name = data->IsDokuEntry() ? u"ImgBookOpenWithLeaf"_s : u"ImgBookOpen"_s;
    else
        name = data->IsDokuEntry() ? u"ImgBookCloseWithLeaf"_s : u"ImgBookClose"_s;
    item->setData(0, Qt::UserRole + 2, name);
    item->setIcon(0, GetNamedIcon(name));
}

// Answers whether any document can be reached from this chapter, reading through the cache.
bool TZubKapitelTreeView::HasDocumentsBelow(const QString &language, const QString &node,
    const QString &version, std::set<QStringList> &visited)
{
    // The visited set ends circular references. A chapter met a second time adds nothing, because
    // its own rows are examined by the call that entered it first.
    if (!visited.insert(QStringList { language, node, version }).second)
        return false;
    TZubRecords *rows = CachedEntries(language, node, version);
    // The chapter's own rows are all checked before any subchapter is opened, which saves reading
    // below it when a document lies right here.
    for (int i = 0; i < rows->Count(); ++i)
        if (!rows->GetRecord(i)->ValueOrEmpty(u"K_NR"_s).isEmpty())
            return true;
    // The row pointer stays valid through the recursion, because the calls below add to the cache
    // and remove nothing.
    for (int i = 0; i < rows->Count(); ++i) {
        const TZubRecord &row = *rows->GetRecord(i);
        const QString subNode = row.ValueOrEmpty(u"K_VKNOTEN"_s);
        const QString subVersion = row.ValueOrEmpty(u"K_VKNVER"_s);
        if ((!subNode.isEmpty() || !subVersion.isEmpty())
            && HasDocumentsBelow(row.ValueOrEmpty(u"K_VSPRACH"_s), subNode, subVersion, visited))
            return true;
    }
    return false;
}

bool TZubKapitelTreeView::IsPending(QTreeWidgetItem *item) const
{
    return m_pending.contains(item);
}

void TZubKapitelTreeView::DeleteItem(QTreeWidgetItem *item)
{
    // forget the item and everything below it in the pending list
    QList<QTreeWidgetItem *> stack { item };
    while (!stack.isEmpty()) {
        QTreeWidgetItem *it = stack.takeLast();
        m_pending.removeAll(it);
        for (int i = 0; i < it->childCount(); ++i)
            stack.append(it->child(i));
    }
    // Deleting the item also deletes its children and takes it out of its parent, so the pending
    // list had to be freed of all of them first.
    delete item;
}

// Reads the chapter behind a pending item and does nothing for any other item, so it can be called
// freely. When empty chapters are hidden, the item itself may be deleted here.
void TZubKapitelTreeView::LoadPendingItem(QTreeWidgetItem *item)
{
    if (item == nullptr || !m_pending.contains(item))
        return;
    // Taken off the list before the filling, so that a nested call for the same item returns at
    // once.
    m_pending.removeAll(item);
    QList<QTreeWidgetItem *> previous;
    // Children present before the load are remembered and removed after the new ones have been
    // added, so the item does not show both sets.
    for (int i = 0; i < item->childCount(); ++i)
        previous.append(item->child(i));
    const TDokuKnotenObject *data = ItemData(item);
    bool recursion = false;
    // Looks for the referred chapter among the parents' own positions; a match means the way has
    // come round in a circle. The check begins above the item, and FillChildren adds the check of
    // the item itself.
    for (QTreeWidgetItem *it = item->parent(); it != nullptr && data != nullptr;
         it = it->parent()) {
        const TDokuKnotenObject *above = ItemData(it);
        if (above != nullptr && !above->LfdNr.isEmpty() && above->Sprache == data->VSprache
            && above->Knoten == data->VKnoten && above->KnVer == data->VKnVer) {
            recursion = true;
            break;
        }
    }
    // The old value is saved, not assumed to be false, because this also runs inside a silent Load
    // or SelectItem.
    const bool wasSilent = m_silent;
    m_silent = true;
    if (recursion) {
        AddRecursionItem(item);
    } else if (data != nullptr) {
        TDokuKapitelPosition sub;
        sub.SetNode(data->VSprache, data->VKnoten, data->VKnVer);
        FillChildren(item, sub, true);
        // An unchanged number of children means the load brought nothing. Top-level items and
        // entries with a document of their own are kept even then.
        if (m_hideEmptyChapters && item->childCount() == previous.size() && item->parent() != nullptr
            && !data->IsDokuEntry()) {
            m_silent = wasSilent;
            DeleteItem(item);
            return;
        }
    }
    for (QTreeWidgetItem *old : previous)
        if (item->indexOfChild(old) >= 0)
            DeleteItem(old);
    UpdateBookIcon(item);
    m_silent = wasSilent;
}

// Loading one item can append its subchapters to the list, so the loop goes on until the whole
// tree is read. Circular references end in a marker that is not pending, which lets the list run
// empty.
void TZubKapitelTreeView::LoadAllPending()
{
    while (!m_pending.isEmpty())
        LoadPendingItem(m_pending.first());
}

void TZubKapitelTreeView::LoadSelectedPending()
{
    LoadPendingItem(SelectedItem());
}

// --- queries -----------------------------------------------------------------------------------

void TZubKapitelTreeView::GetPosition(TDokuKapitelPosition &position)
{
    // A leaf with a running number is answered as that entry, anything else as the chapter it
    // refers to. With nothing selected, or with the recursion marker selected, the position is
    // reset.
    QTreeWidgetItem *item = SelectedItem();
    const TDokuKnotenObject *data = ItemData(item);
    if (data == nullptr) {
        position.Reset();
        return;
    }
    if (item->childCount() == 0 && !IsPending(item) && !data->LfdNr.isEmpty())
        position.SetEntry(data->Sprache, data->Knoten, data->KnVer, data->LfdNr);
    else
        position.SetNode(data->VSprache, data->VKnoten, data->VKnVer);
}

// Answers the chapter the selected entry refers to, not the one it stands in; for an entry that
// refers to no chapter the node is empty.
void TZubKapitelTreeView::GetSelectedChapter(QString &language, QString &node, QString &version)
{
    const TDokuKnotenObject *data = ItemData(SelectedItem());
    language = data != nullptr ? data->VSprache : QString();
    node = data != nullptr ? data->VKnoten : QString();
    version = data != nullptr ? data->VKnVer : QString();
}

QString TZubKapitelTreeView::GetSelectedText()
{
    QTreeWidgetItem *item = SelectedItem();
    return item != nullptr ? item->text(0) : QString();
}

TDokuKnotenObject *TZubKapitelTreeView::GetSelectedData()
{
    return ItemData(SelectedItem());
}

// Selects without informing the listener. A pending item is still loaded, since the change handler
// does that before it looks at m_silent.
void TZubKapitelTreeView::SelectItem(QTreeWidgetItem *item)
{
    const bool wasSilent = m_silent;
    m_silent = true;
    m_tree->setCurrentItem(item);
    if (item != nullptr)
        m_tree->scrollToItem(item);
    m_silent = wasSilent;
}

void TZubKapitelTreeView::SelectDocument(const QString &language, const QString &number,
    const QString &versionFilter, const QString &documentVersion)
{
    const TDokuKnotenObject *data = ItemData(SelectedItem());
    // The document is already selected, so the tree would send no change; the listener is called
    // directly. An empty version filter accepts the entry in any node version.
    if (data != nullptr && data->DokuSprache == language && data->DokuNr == number
        && data->DokuVer == documentVersion
        && (versionFilter.isEmpty() || versionFilter == data->KnVer)) {
        if (OnSelectionChanged)
            OnSelectionChanged();
        return;
    }
    TKapitelVerwendungStart target;
    target.IsDoku = true;
    target.DokuLanguage = language;
    target.DokuNr = number;
    target.DokuVersion = documentVersion;
    target.NodeVersion = versionFilter;
    FindAndSelect(target, versionFilter);
}

// Sets the running number, which makes SearchFrom compare the entry's own position. SelectChapter
// leaves it empty, and then the chapter an entry refers to is compared. Note that the running
// number comes before the version in the arguments.
void TZubKapitelTreeView::SelectEntry(
    const QString &language, const QString &node, const QString &lfdNr, const QString &version)
{
    TKapitelVerwendungStart target;
    target.Language = language;
    target.Node = node;
    target.NodeVersion = version;
    target.LfdNr = lfdNr;
    FindAndSelect(target, QString());
}

void TZubKapitelTreeView::SelectChapter(
    const QString &language, const QString &node, const QString &version)
{
    TKapitelVerwendungStart target;
    target.Language = language;
    target.Node = node;
    target.NodeVersion = version;
    FindAndSelect(target, QString());
}

void TZubKapitelTreeView::SelectPosition(const TDokuKapitelPosition &position)
{
    if (position.IsEntry())
        SelectEntry(
            position.GetSprache(), position.GetKnoten(), position.GetLfdNr(), position.GetKnVer());
    else
        SelectChapter(position.GetSprache(), position.GetKnoten(), position.GetKnVer());
}

// Tells whether the item lies on a way to the searched target. Searches use it to leave out
// branches that cannot contain the target.
bool TZubKapitelTreeView::EntryInUsage(
    QTreeWidgetItem *item, const TKapitelVerwendung &usage) const
{
    const TDokuKnotenObject *data = ItemData(item);
    if (data == nullptr)
        return false;
    TDokuKapitelPosition entry;
    if (data->LfdNr.isEmpty()) {
        // the root item: its chapter is on the way when one of its entries is
        entry.SetNode(data->VSprache, data->VKnoten, data->VKnVer);
        if (usage.Contains(entry))
            return true;
        // The first three columns of a usage entry are language, node and version, so the root
        // matches as soon as one entry of its chapter is in the usage.
        for (int i = 0; i < usage.EntryCount(); ++i) {
            const QStringList row = usage.Entry(i);
            if (row.value(0) == data->VSprache && row.value(1) == data->VKnoten
                && row.value(2) == data->VKnVer)
                return true;
        }
        return false;
    }
    entry.SetEntry(data->Sprache, data->Knoten, data->KnVer, data->LfdNr);
    return usage.Contains(entry);
}

QTreeWidgetItem *TZubKapitelTreeView::SearchFrom(QTreeWidgetItem *item,
    const TKapitelVerwendungStart &target, const QString &versionFilter,
    const TKapitelVerwendung &usage)
{
    // The item must be loaded before its children are visited; a chapter never opened would
    // otherwise look empty.
    LoadPendingItem(item);
    const TDokuKnotenObject *data = ItemData(item);
    if (data == nullptr)
        return nullptr;
    // Three kinds of target: a document by number, version and language, an entry by its own
    // position, or a chapter by the one the item refers to. The version filter applies to
    // documents alone.
    bool match = false;
    if (target.IsDoku) {
        match = data->DokuNr == target.DokuNr && data->DokuVer == target.DokuVersion
            && data->DokuSprache == target.DokuLanguage
            && (versionFilter.isEmpty() || data->KnVer == versionFilter);
    } else if (!target.LfdNr.isEmpty()) {
        match = data->Knoten == target.Node && data->KnVer == target.NodeVersion
            && data->LfdNr == target.LfdNr && data->Sprache == target.Language;
    } else {
        match = data->VKnoten == target.Node && data->VKnVer == target.NodeVersion
            && data->VSprache == target.Language;
    }
    if (match)
        return item;
    // Descends only along the usage ways, so unrelated chapters are not read from the database.
    if (!EntryInUsage(item, usage))
        return nullptr;
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *child = item->child(i);
        if (QTreeWidgetItem *found = SearchFrom(child, target, versionFilter, usage))
            return found;
        // the child may have removed itself while loading
        if (i < item->childCount() && item->child(i) != child)
            --i;
    }
    return nullptr;
}

// Finds the target, opens the items above it and makes it current. False means there is no
// database or no match, and the selection then stays as it was.
bool TZubKapitelTreeView::FindAndSelect(
    const TKapitelVerwendungStart &target, const QString &versionFilter)
{
    LoadIfPending();
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    // A search with a version filter is tried a second time without it, so a document filed under
    // another node version is still found. With an empty filter both rounds would be the same, and
    // the loop ends after the first.
    for (const QString &filter : { versionFilter, QString() }) {
        TKapitelVerwendung usage;
        TKapitelVerwendungStart start = target;
        // For a document the usage is read anew for each filter; other targets keep the version
        // they came with.
        if (target.IsDoku)
            start.NodeVersion = filter;
        LoadKapitelVerwendung(*database, usage, start, false);

        QTreeWidgetItem *startItem = nullptr;
        // Starts at the nearest item from the selection upwards that lies on a way to the target.
        // A document that occurs in several places is thus found close to the current one first.
        for (QTreeWidgetItem *it = SelectedItem(); it != nullptr; it = it->parent()) {
            if (EntryInUsage(it, usage)) {
                startItem = it;
                break;
            }
        }
        QTreeWidgetItem *found = nullptr;
        if (startItem != nullptr)
            found = SearchFrom(startItem, target, filter, usage);
        for (int i = 0; found == nullptr && i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *top = m_tree->topLevelItem(i);
            // The start item has been searched already and is not searched twice.
            if (top != startItem && EntryInUsage(top, usage))
                found = SearchFrom(top, target, filter, usage);
        }
        if (found == nullptr) {
            // a target without a usage way (the root's own entries) is searched at the top
            for (int i = 0; found == nullptr && i < m_tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem *top = m_tree->topLevelItem(i);
                if (ItemData(top) != nullptr && top != startItem && !EntryInUsage(top, usage))
                    found = SearchFrom(top, target, filter, usage);
            }
        }
        if (found != nullptr) {
            for (QTreeWidgetItem *it = found->parent(); it != nullptr; it = it->parent())
                it->setExpanded(true);
            // Selecting goes through the change handler, which informs the listener unless the
            // selection is silent.
            m_tree->setCurrentItem(found);
            m_tree->scrollToItem(found);
            return true;
        }
        if (versionFilter.isEmpty())
            break;
    }
    return false;
}

bool TZubKapitelTreeView::TopChapterInUsage(const TKapitelVerwendung &usage)
{
    // The single top item is taken as the root if it has data but no running number; then its
    // children form the first level, otherwise the top-level items do.
    QTreeWidgetItem *root = m_showRoot && m_tree->topLevelItemCount() == 1
            && ItemData(m_tree->topLevelItem(0)) != nullptr
            && ItemData(m_tree->topLevelItem(0))->LfdNr.isEmpty()
        ? m_tree->topLevelItem(0)
        : nullptr;
    const int count = root != nullptr ? root->childCount() : m_tree->topLevelItemCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem *item = root != nullptr ? root->child(i) : m_tree->topLevelItem(i);
        // The first level is enough, because a usage contains the whole way from the target
        // upwards.
        if (EntryInUsage(item, usage))
            return true;
    }
    return false;
}

// True when a reader sees a part of the catalogue. The membership queries then load and search the
// tree itself, while in authoring mode or at the root they ask the database.
bool TZubKapitelTreeView::IsRestricted()
{
    TZubDbs *database = Database();
    const bool authoring = database != nullptr && database->GetConfig().IsAuthoringMode();
    return !authoring && !m_shown.IsRoot();
}

bool TZubKapitelTreeView::IsDocumentInTree(const QString &language, const QString &number,
    const TDokuKapitelPosition *position, const TKapitelVerwendung *usage, const QString &version)
{
    LoadIfPending();
    // With a usage given, the answer comes from it alone; language, number, version and position
    // are not looked at.
    if (usage != nullptr) {
        if (m_shown.IsEmpty())
            return false;
        return TopChapterInUsage(*usage);
    }
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    if (IsRestricted()) {
        LoadAllPending();
        QList<QTreeWidgetItem *> stack;
        // Pushed in reverse, because the stack is emptied from its end; the items are thus visited
        // in tree order.
        for (int i = m_tree->topLevelItemCount() - 1; i >= 0; --i)
            stack.append(m_tree->topLevelItem(i));
        while (!stack.isEmpty()) {
            QTreeWidgetItem *item = stack.takeLast();
            const TDokuKnotenObject *data = ItemData(item);
            if (data != nullptr && data->DokuSprache == language && data->DokuNr == number
                && data->DokuVer == version) {
                // Without a position, or with the one shown, any occurrence is enough. Otherwise
                // one of the items above must stand for the wanted position, and the search goes
                // on to further occurrences if none does.
                if (position == nullptr || position->IsEqual(m_shown))
                    return true;
                for (QTreeWidgetItem *it = item->parent(); it != nullptr; it = it->parent()) {
                    const TDokuKnotenObject *above = ItemData(it);
                    if (above == nullptr)
                        continue;
                    TDokuKapitelPosition here;
                    // The items above are compared in the form the position has: as an entry by
                    // their own place, or as a chapter by the one they refer to.
                    if (position->IsEntry())
                        here.SetEntry(above->Sprache, above->Knoten, above->KnVer, above->LfdNr);
                    else
                        here.SetNode(above->VSprache, above->VKnoten, above->VKnVer);
                    if (here.IsEqual(*position))
                        return true;
                }
            }
            for (int i = item->childCount() - 1; i >= 0; --i)
                stack.append(item->child(i));
        }
        return false;
    }
    // The chapter cache belongs to the position shown, so a query for another position runs
    // without it.
    if (position != nullptr && !position->IsEqual(m_shown))
        return IsDokuUnderPosition(
            *database, language, number, version, nullptr, *position, m_useFilter);
    return IsDokuUnderPosition(
        *database, language, number, version, &m_chapterCache, m_shown, m_useFilter);
}

bool TZubKapitelTreeView::IsEntryInTree(
    const QString &language, const QString &node, const QString &version, const QString &lfdNr)
{
    LoadIfPending();
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    if (IsRestricted()) {
        LoadAllPending();
        // The iterator also visits collapsed items, and after LoadAllPending no chapter is left
        // unread.
        for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
            const TDokuKnotenObject *data = ItemData(*it);
            if (data != nullptr && data->Sprache == language && data->Knoten == node
                && data->KnVer == version && data->LfdNr == lfdNr)
                return true;
        }
        return false;
    }
    // Outside a restricted tree the usage of the entry is read, and it is enough that the way
    // passes through a chapter of the first level.
    TKapitelVerwendung usage;
    TKapitelVerwendungStart start;
    start.Language = language;
    start.Node = node;
    start.NodeVersion = version;
    start.LfdNr = lfdNr;
    LoadKapitelVerwendung(*database, usage, start, false);
    return TopChapterInUsage(usage);
}

bool TZubKapitelTreeView::IsChapterInTree(
    const QString &language, const QString &node, const QString &version)
{
    LoadIfPending();
    // The chapter shown counts as part of its own tree, even though no entry in the tree may refer
    // to it; this is answered without a database.
    if (m_shown.IsNode() && m_shown.GetSprache() == language && m_shown.GetKnoten() == node
        && m_shown.GetKnVer() == version)
        return true;
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    TKapitelVerwendung usage;
    TKapitelVerwendungStart start;
    start.Language = language;
    start.Node = node;
    start.NodeVersion = version;
    LoadKapitelVerwendung(*database, usage, start, false);
    return TopChapterInUsage(usage);
}

// --- notes -------------------------------------------------------------------------------------

bool TZubKapitelTreeView::ItemHasNotes(QTreeWidgetItem *item)
{
    TDokuKnotenObject *data = ItemData(item);
    if (data == nullptr || !m_notesEnabled || !NoteQuery())
        return false;
    // The query runs once for each item; its answer is kept until FillItem or ResetNoteMarks drops
    // it.
    if (!data->NoteStateKnown) {
        data->HasNotes = NoteQuery()(u"K"_s, data->GetNoteKey());
        data->NoteStateKnown = true;
        item->setData(0, Qt::UserRole + 3, data->HasNotes);
    }
    return data->HasNotes;
}

void TZubKapitelTreeView::ResetNoteMarks()
{
    // Drops the remembered answers without asking for new ones; each item is asked again when
    // ItemHasNotes is next called for it.
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it)
        if (TDokuKnotenObject *data = ItemData(*it))
            data->NoteStateKnown = false;
    m_tree->viewport()->update();
}

// --- popup -------------------------------------------------------------------------------------

void TZubKapitelTreeView::Refresh()
{
    QTreeWidgetItem *item = SelectedItem();
    if (item == nullptr)
        return;
    // Position and expansion are copied as values, because the reload deletes every item, the
    // selected one included.
    const bool expanded = item->isExpanded();
    TDokuKapitelPosition position;
    GetPosition(position);
    m_tree->setUpdatesEnabled(false);
    // Setting the flag forces a new reading of the position last requested; LoadIfPending would
    // otherwise return at once.
    m_loadPending = true;
    LoadIfPending();
    SelectPosition(position);
    // The item found may differ from the old one, for example the first item if the entry no
    // longer exists. The expansion state is given to whatever is selected now.
    if (QTreeWidgetItem *now = SelectedItem()) {
        for (QTreeWidgetItem *it = now->parent(); it != nullptr; it = it->parent())
            it->setExpanded(true);
        m_tree->scrollToItem(now);
        now->setExpanded(expanded);
    }
    m_tree->setUpdatesEnabled(true);
}

void TZubKapitelTreeView::ShowEntryRelatedInfo(const QString &page)
{
    const TDokuKnotenObject *data = GetSelectedData();
    if (data == nullptr)
        return;
    // the key texts of a chapter entry: 13 to 20 the entry and its document,
    // 21 the title the entry's notes are kept under
    TRelInfoData request;
    request.Section = u"DATABASE\\RelatedInfo\\Doku"_s;
    request.SetKey(1, page);
    // The order is fixed by the key numbers: index 0, the language, goes to key 13, index 3, the
    // running number, to 16, and index 7, the page, to 20. The loop limit must match the number of
    // texts.
    const QString key[] = { data->Sprache, data->Knoten, data->KnVer, data->LfdNr,
        data->DokuSprache, data->DokuNr, data->DokuVer, data->Seite };
    for (int i = 0; i < 8; ++i)
        request.SetKey(13 + i, key[i]);
    request.SetKey(21, data->Text);
    ShowRelatedInfo(&request);
}

void TZubKapitelTreeView::ShowPopup(const QPoint &point)
{
    QTreeWidgetItem *item = m_tree->itemAt(point);
    if (item == nullptr)
        return;
    // The menu's actions work on the selected item, so the one under the mouse is selected first.
    // A click beside the items opens no menu.
    m_tree->setCurrentItem(item);
    m_editNotiz->setVisible(m_notesEnabled);
    // The point is relative to the viewport, as itemAt expects, so it must be mapped from there
    // and not from the tree widget.
    m_popup->popup(m_tree->viewport()->mapToGlobal(point));
}

#include "moc_zub_kapitel_tree.cpp"
