/*
 * Turns the rows of a computed where-used hierarchy into a tree and answers questions about the
 * selected node. ShowUsage builds the nodes either top-down from the outermost assemblies or
 * bottom-up from the searched object, then hands them to the model in one step. Texts and pictures
 * are fetched from the database when the tree first asks for a node and are then kept in its item.
 * Each item is one parent-child row: top-down a node stands for the child of its row, bottom-up
 * for the parent, and most methods choose their keys by that rule. A node without an item marks a
 * recursion.
 */
#include "relatedinfo/widgets/zub_usage_tree_view.h"

#include "relatedinfo/relatedinfo_logging.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "controls/zub_fort_dialog.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_navigation_path.h"
#include "ui/zub_pictures_image_list.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_embed_panel.h"

#include <QContextMenuEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

// The parent key of the bottom-up root item.
const QString RootMarker = u"_Endxxx_    "_s;

// The image list and the list of names are both filled from this list, because the position of a
// name serves as the index of its picture.
const QStringList &NamedPictures()
{
    static const QStringList names { u"ImgBaugruppe"_s, u"ImgBauteil"_s, u"ImgAddZeichnung"_s,
        u"ImgError"_s };
    return names;
}

// A marker counts only when number and version both carry it. Such a pair stands for an end of the
// hierarchy and not for an assembly, so it must not be handed out as a key.
bool IsMarker(const QString &number, const QString &version)
{
    return (number == UsageKeys::TopMarker && version == UsageKeys::TopMarker)
        || (number == UsageKeys::EndMarker && version == UsageKeys::EndMarker)
        || (number == RootMarker && version == RootMarker);
}

// Progress is shown at most this often.
constexpr qint64 ProgressIntervalMs = 300;

} // namespace

QString UsageAssemblyCaption(TZubForm &form, const QString &number, const QString &version)
{
    // The catalogue root and an empty key pair share the root text, and no database is needed for
    // it.
    if (IsCatalogueRoot(number, version) || (number.isEmpty() && version.isEmpty()))
        return form.GetRootNodeText();
    QString caption;
    try {
        auto *database = qobject_cast<TZubDbs *>(form.GetDbs());
        if (database != nullptr && database->IsConnected()) {
            const QString language = form.GetConfig()->GetViewerLanguage();
            caption = GetModuleHeaderOneLine(*database, *form.GetVisObject(), nullptr,
                TNavigationPath(), number, version, language, language, true);
        }
    } catch (const QKException &e) {
        // A failed read costs only the heading. The fallback below still gives the node a text.
        qCDebug(lcRelatedInfo) << "no heading for" << number << version << e.WideMessage();
    }
    // Built from the keys when there is no heading: number 4711 with version B gives "4711 B",
    // without a version just "4711".
    if (caption.trimmed().isEmpty())
        caption = version.isEmpty() ? number : number + u' ' + version;
    return caption;
}

// --- TUsageTreeNode --------------------------------------------------------------------

int TUsageTreeNode::Row() const
{
    // The invisible root has no siblings and counts as row 0. For other nodes the parent's
    // children are searched one by one, so the cost grows with their number.
    if (Parent == nullptr)
        return 0;
    for (size_t i = 0; i < Parent->Children.size(); ++i) {
        if (Parent->Children[i].get() == this)
            return int(i);
    }
    return 0;
}

// Takes over the item; null makes a cycle node. The returned pointer stays valid while more
// children are added, since the vector holds pointers and the nodes themselves do not move.
TUsageTreeNode *TUsageTreeNode::AddChild(std::unique_ptr<TUsageTreeItem> item)
{
    auto node = std::make_unique<TUsageTreeNode>();
    node->Parent = this;
    node->Item = std::move(item);
    Children.push_back(std::move(node));
    return Children.back().get();
}

// Null has two meanings here: there is no child, or the first child is a cycle node.
TUsageTreeItem *TUsageTreeNode::FirstChildItem() const
{
    return Children.empty() ? nullptr : Children.front()->Item.get();
}

// --- TUsageTreeModel -------------------------------------------------------------------

TUsageTreeModel::TUsageTreeModel(TFormUsageTreeObjectView *view)
    : QAbstractItemModel(view)
    , m_view(view)
    , m_root(std::make_unique<TUsageTreeNode>())
{
}

TUsageTreeModel::~TUsageTreeModel() = default;

// All earlier node pointers and indexes are dead after this call. The reset signals make the tree
// view drop its own before it asks again. Null leaves an empty root, so the root pointer is never
// null.
void TUsageTreeModel::ReplaceRoot(std::unique_ptr<TUsageTreeNode> root)
{
    beginResetModel();
    m_root = root ? std::move(root) : std::make_unique<TUsageTreeNode>();
    endResetModel();
}

TUsageTreeNode *TUsageTreeModel::NodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<TUsageTreeNode *>(index.internalPointer()) : nullptr;
}

// The invisible root has no index of its own. Qt stands for it with an invalid one, which is also
// the answer for null.
QModelIndex TUsageTreeModel::IndexOf(const TUsageTreeNode *node) const
{
    if (node == nullptr || node == m_root.get())
        return {};
    return createIndex(node->Row(), 0, const_cast<TUsageTreeNode *>(node));
}

// Unlike ReplaceRoot this keeps the nodes, and with them the expanded lines and the selection. It
// is meant for changed texts and pictures, not for added or removed nodes.
void TUsageTreeModel::RefreshAll()
{
    // a layout change makes the tree ask every shown node again
    Q_EMIT layoutAboutToBeChanged();
    Q_EMIT layoutChanged();
}

QModelIndex TUsageTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    const TUsageTreeNode *node = parent.isValid() ? NodeOf(parent) : m_root.get();
    if (node == nullptr || row >= int(node->Children.size()))
        return {};
    // The index carries the node's address, which NodeOf turns back into the node without a
    // search.
    return createIndex(row, 0, node->Children[size_t(row)].get());
}

QModelIndex TUsageTreeModel::parent(const QModelIndex &child) const
{
    const TUsageTreeNode *node = NodeOf(child);
    // Top-level nodes hang below the invisible root and must report an invalid parent, or the view
    // would look for a line that does not exist.
    if (node == nullptr || node->Parent == nullptr || node->Parent == m_root.get())
        return {};
    return IndexOf(node->Parent);
}

int TUsageTreeModel::rowCount(const QModelIndex &parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    const TUsageTreeNode *node = parent.isValid() ? NodeOf(parent) : m_root.get();
    return node ? int(node->Children.size()) : 0;
}

int TUsageTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant TUsageTreeModel::data(const QModelIndex &index, int role) const
{
    TUsageTreeNode *node = NodeOf(index);
    if (node == nullptr)
        return {};
    // Text and picture are asked from the view at this moment, so nodes that were never shown cost
    // no database read.
    if (role == Qt::DisplayRole)
        return m_view->NodeText(node);
    if (role == Qt::DecorationRole)
        return m_view->NodeIcon(node);
    return {};
}

// --- TFormUsageTreeObjectView ------------------------------------------------------------

TFormUsageTreeObjectView::TFormUsageTreeObjectView(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormUsageTreeObjectView"_s);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    // Guarded for the same reason as in the where-used form: a foreign window may destroy the
    // embedded panel first.
    m_panel = PanelMain;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PanelMain);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);

    Tree = new QTreeView(PanelMain);
    Tree->setObjectName(u"Tree"_s);
    Model = new TUsageTreeModel(this);
    Tree->setModel(Model);
    Tree->setHeaderHidden(true);
    // Lets the tree take one height for all rows. Otherwise it would measure each row and so ask
    // for texts that are not on the screen.
    Tree->setUniformRowHeights(true);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(Tree);

    menuOptions = new QMenu(this);
    menuOptions->setObjectName(u"menuOptions"_s);
    const auto item = [this](const QString &name, const QString &text) {
        QAction *action = menuOptions->addAction(TranslateW(text));
        action->setObjectName(name);
        return action;
    };
    menuGotoUsage = item(u"menuGotoUsage"_s, u"!!Gehe zu Verwendung"_s);
    // Hidden until an owner that can go to a usage shows it.
    menuGotoUsage->setVisible(false);
    miUsageRestrict = item(u"miUsageRestrict"_s, u"!!Verwendung in ausgewählter Baugruppe"_s);
    menuOptions->addSeparator();
    miDefaultMenge0or1 = item(u"miDefaultMenge0or1"_s, u"!!Default-Menge 0 verwenden"_s);
    miReverse = item(u"miReverse"_s, u"!!Verwendungsbaum umdrehen"_s);
    menuOptions->addSeparator();
    miExpand = item(u"miExpand"_s, u"!!Expandieren"_s);
    miCollaps = item(u"miCollaps"_s, u"!!Zuklappen"_s);
    menuOptions->addSeparator();
    miCopyToClipboard = item(u"miCopyToClipboard"_s, u"!!Kopieren"_s);

    connect(miUsageRestrict, &QAction::triggered, this,
        &TFormUsageTreeObjectView::miUsageRestrictClick);
    connect(miDefaultMenge0or1, &QAction::triggered, this,
        &TFormUsageTreeObjectView::miDefaultMenge0or1Click);
    connect(miReverse, &QAction::triggered, this, &TFormUsageTreeObjectView::miReverseClick);
    connect(miExpand, &QAction::triggered, this, &TFormUsageTreeObjectView::miExpandClick);
    connect(miCollaps, &QAction::triggered, this, &TFormUsageTreeObjectView::miCollapsClick);
    connect(miCopyToClipboard, &QAction::triggered, this,
        &TFormUsageTreeObjectView::miCopyToClipboardClick);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The commands act on the current node, so a right click first moves it to the line under
        // the pointer. A click on empty space keeps the current one.
        const QModelIndex index = Tree->indexAt(at);
        if (index.isValid())
            Tree->setCurrentIndex(index);
        PrepareMenu();
        menuOptions->popup(Tree->viewport()->mapToGlobal(at));
    });
    // The selection model exists only after setModel, so this connection has to come later than
    // that call.
    connect(Tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (OnSelectionChanged)
            OnSelectionChanged(this);
    });
    connect(Tree, &QTreeView::doubleClicked, this, [this] {
        if (SelectedNode() != nullptr && OnTreeDblClick)
            OnTreeDblClick(this);
    });
    FillImageList(m_pictures.ImageList, NamedPictures());
    m_pictures.Names = NamedPictures();
    InitForm();
}

// The panel goes first, also while it lies in another window: its tree
// asks the model for texts while it goes.
TFormUsageTreeObjectView::~TFormUsageTreeObjectView()
{
    delete m_panel.data();
}

void TFormUsageTreeObjectView::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// --- building the tree ---------------------------------------------------------------

std::unique_ptr<TUsageTreeItem> TFormUsageTreeObjectView::CreateItem(int index, bool asRoot) const
{
    // Reads one row of the hierarchy into a new item. The row index must come from the hierarchy
    // of the current UsageTree, which may not be null here.
    auto item = std::make_unique<TUsageTreeItem>();
    UsageTree->Hierarchy().GetUsage(index, item->ParentVari, item->ParentVer, item->ParentLfdnr,
        item->ChildVari, item->ChildVer, item->Menge, item->Mengeart, item->Recursive);
    // The first line bottom-up stands for the searched object and has no user of its own. Its
    // parent keys are replaced by the marker, while row number, quantity and unit stay those of
    // the row.
    if (asRoot) {
        item->ParentVari = RootMarker;
        item->ParentVer = RootMarker;
    }
    // Top-down each row that ends at the searched object gets its type. Bottom-up only the
    // artificial first line does, and all users above it stay utHierarchy.
    const bool searched
        = TopDown ? item->IsEnd() : item->ParentVari == RootMarker && item->ParentVer == RootMarker;
    item->ItemType = searched ? SearchedType : utHierarchy;
    return item;
}

bool TFormUsageTreeObjectView::ReportProgress(const QString &number)
{
    if (!m_progress)
        return false;
    // The first call shows its number at once, later ones only after more than 300 ms. With calls
    // at 0, 120, 300 and 301 ms the dialog changes at 0 and 301. In between only the cancel state
    // is asked, which keeps the building fast.
    if (!m_progressShown || m_lastProgress.elapsed() > ProgressIntervalMs) {
        m_progress->SetText(TranslateW(u"!!Loading"_s) + u": "_s + number);
        m_progressShown = true;
        m_lastProgress.start();
        return m_progress->CheckCancel();
    }
    return m_progress->Cancelled();
}

void TFormUsageTreeObjectView::ShowUsage(TUsageTreeObject *usageTree, TUsageItemType searchedType,
    const QString &searchedCaption, const QString &drawingNr, const QString &drawingVer,
    const QString &assemblyNr, const QString &assemblyVer, bool &cancelled)
{
    cancelled = false;
    // The view keeps the bare pointer and reads the hierarchy again later, so the caller must keep
    // the object alive. The other arguments are stored because miReverseClick builds the same
    // result a second time.
    UsageTree = usageTree;
    SearchedType = searchedType;
    SearchedCaption = searchedCaption;
    DrawingNr = drawingNr;
    DrawingVer = drawingVer;
    AssemblyNr = assemblyNr;
    AssemblyVer = assemblyVer;
    m_progress = std::make_unique<TQKFortDLG>(this);
    m_progress->Start(TranslateW(u"!!Lade Darstellung"_s), true, false, true);
    // Makes the first node of this run report at once, whatever time the previous run left behind.
    m_progressShown = false;
    if (TopDown)
        ShowTopDown(cancelled);
    else
        ShowBottomUp(cancelled);
    m_progress.reset();
    ExpandFirstPath();
}

void TFormUsageTreeObjectView::ShowTopDown(bool &cancelled)
{
    TWaitCursor wait;
    // The nodes are built aside and handed over at the end, so the tree view sees one reset and no
    // half-built state.
    auto root = std::make_unique<TUsageTreeNode>();
    m_nesting = 0;
    if (UsageTree != nullptr) {
        QList<int> tops;
        UsageTree->Hierarchy().GetTopIndexes(tops);
        for (const int index : std::as_const(tops)) {
            AddNodeTopDown(root.get(), index, cancelled);
            if (cancelled)
                break;
        }
    }
    // Also reached after Cancel, so the part built so far is shown and the caller learns of the
    // gap through cancelled.
    Model->ReplaceRoot(std::move(root));
    if (Model->rowCount() > 0)
        Tree->expand(Model->index(0, 0));
}

// Adds the row and, depth first, all rows below it. An assembly used in two places gets its whole
// subtree in both: with C used in A and in B, C and its children appear once under each.
void TFormUsageTreeObjectView::AddNodeTopDown(TUsageTreeNode *parent, int index, bool &cancelled)
{
    if (ReportProgress(UsageTree->Hierarchy().GetChildNr(index)))
        cancelled = true;
    if (cancelled)
        return;
    // a path this deep is taken for an endless recursion: it ends in a
    // cycle node instead of going on
    if (m_nesting >= MaxNesting) {
        qCDebug(lcRelatedInfo) << "where-used path deeper than" << MaxNesting;
        parent->AddChild(nullptr);
        return;
    }
    ++m_nesting;
    std::unique_ptr<TUsageTreeItem> item = CreateItem(index, false);
    const bool recursive = item->Recursive;
    // Copied out because the item is moved into the node below, while the search for children
    // still needs the keys.
    const QString childNr = item->ChildVari;
    const QString childVer = item->ChildVer;
    TUsageTreeNode *node = parent->AddChild(std::move(item));
    // A row marked as recursive gets a cycle node and is not followed, since its children would
    // lead back to it without end.
    if (recursive) {
        node->AddChild(nullptr);
    } else {
        QList<int> children;
        UsageTree->GetChildIndexes(childNr, childVer, children);
        for (const int child : std::as_const(children)) {
            AddNodeTopDown(node, child, cancelled);
            if (cancelled)
                break;
        }
    }
    --m_nesting;
}

void TFormUsageTreeObjectView::ShowBottomUp(bool &cancelled)
{
    TWaitCursor wait;
    auto root = std::make_unique<TUsageTreeNode>();
    m_nesting = 0;
    if (UsageTree != nullptr) {
        QList<int> ends;
        UsageTree->Hierarchy().GetEndIndexes(ends);
        if (!ends.isEmpty()) {
            // One line stands for the searched object, made from the first end row. The loop then
            // goes over all end rows, the first included, and puts a direct user under it for
            // each: users B and C give one line with two children. Without end rows the tree stays
            // empty.
            TUsageTreeNode *top = root->AddChild(CreateItem(ends.first(), true));
            for (const int index : std::as_const(ends)) {
                AddNodeBottomUp(top, index, cancelled);
                if (cancelled)
                    break;
            }
        }
    }
    Model->ReplaceRoot(std::move(root));
    if (Model->rowCount() > 0)
        Tree->expand(Model->index(0, 0));
}

// The counterpart of AddNodeTopDown: the node stands for the parent of its row, and the search
// climbs towards the outermost assemblies.
void TFormUsageTreeObjectView::AddNodeBottomUp(TUsageTreeNode *parent, int index, bool &cancelled)
{
    if (ReportProgress(UsageTree->Hierarchy().GetParentNr(index)))
        cancelled = true;
    if (cancelled)
        return;
    std::unique_ptr<TUsageTreeItem> item = CreateItem(index, false);
    // A row whose parent is the top marker names no real user. The path ends at the assembly below
    // it.
    if (item->IsTop())
        return;
    // as top-down: a path this deep ends in a cycle node
    if (m_nesting >= MaxNesting) {
        qCDebug(lcRelatedInfo) << "where-used path deeper than" << MaxNesting;
        parent->AddChild(nullptr);
        return;
    }
    const bool recursive = item->Recursive;
    const QString parentNr = item->ParentVari;
    const QString parentVer = item->ParentVer;
    TUsageTreeNode *node = parent->AddChild(std::move(item));
    if (recursive) {
        node->AddChild(nullptr);
        return;
    }
    ++m_nesting;
    QList<int> parents;
    UsageTree->GetParentIndexes(parentNr, parentVer, parents);
    // Runs from the last row to the first, so the lines stand in reverse order of the rows: rows 3
    // and 7 appear as 7, then 3.
    for (qsizetype i = parents.size() - 1; i >= 0; --i) {
        AddNodeBottomUp(node, parents[i], cancelled);
        if (cancelled)
            break;
    }
    --m_nesting;
}

void TFormUsageTreeObjectView::ExpandFirstPath()
{
    // Opens the first child of each level down to the last one that has children. In A, B, C with
    // C as the leaf, A and B are expanded and the loop ends at C. An empty tree gives an invalid
    // index and nothing happens.
    QModelIndex at = Model->index(0, 0);
    while (at.isValid()) {
        Tree->expand(at);
        at = Model->index(0, 0, at);
        if (at.isValid() && Model->rowCount(at) == 0)
            break;
    }
}

// --- texts and pictures --------------------------------------------------------------

bool TFormUsageTreeObjectView::CanShowTexts()
{
    // Texts and pictures need an active form and a connected database. Callers treat false as "not
    // now" and store nothing, so the node is asked again later.
    if (!IsActive())
        return false;
    try {
        TZubDbsBase *database = GetDbs();
        return database != nullptr && database->IsConnected();
    } catch (const QKException &) {
        return false;
    }
}

QString TFormUsageTreeObjectView::AssemblyText(const QString &number, const QString &version)
{
    return UsageAssemblyCaption(*this, number, version);
}

bool TFormUsageTreeObjectView::IsRootNode(const TUsageTreeNode *node) const
{
    // Top-level nodes have the invisible root as parent. Callers use this for bottom-up trees,
    // where the only such node is the searched object.
    return node != nullptr && node->Parent == Model->Root();
}

QString TFormUsageTreeObjectView::NodeText(TUsageTreeNode *node)
{
    if (!node->Item)
        return TranslateW(u"!!Rekursion entdeckt!"_s);
    TUsageTreeItem &item = *node->Item;
    // The flag decides and not the text, so an empty caption is also remembered and not read
    // again.
    if (item.ItemTextKnown)
        return item.ItemText;
    // Returned without setting the flag. Otherwise a node painted while the database was closed
    // would stay blank for good.
    if (!CanShowTexts())
        return QString();
    // Top-down the node shows the child of its row, bottom-up the parent. The searched object has
    // marker keys in that place, so its caption comes from ShowUsage.
    if (TopDown)
        item.ItemText = item.ItemType != utHierarchy ? SearchedCaption
                                                     : AssemblyText(item.ChildVari, item.ChildVer);
    else
        item.ItemText
            = IsRootNode(node) ? SearchedCaption : AssemblyText(item.ParentVari, item.ParentVer);
    item.ItemTextKnown = true;
    return item.ItemText;
}

QString TFormUsageTreeObjectView::NodeLevel(TUsageTreeNode *node, const TUsageTreeItem &item)
{
    QString level;
    // The keys of the searched object's node are markers and would find no level, so the owner is
    // asked. Without a handler, or when it finds none, the level stays empty and the fixed picture
    // is taken.
    const bool searched = TopDown ? item.IsEnd() : IsRootNode(node);
    if (searched) {
        bool found = false;
        if (OnGetSearchedLevel)
            OnGetSearchedLevel(level, found);
        return found ? level : QString();
    }
    auto *database = qobject_cast<TZubDbs *>(GetDbs());
    if (database == nullptr)
        return QString();
    if (TopDown)
        database->GetModuleEbene(item.ChildVari, item.ChildVer, level);
    else
        database->GetModuleEbene(item.ParentVari, item.ParentVer, level);
    return level;
}

int TFormUsageTreeObjectView::LevelPicture(const QString &level, const QString &fallback)
{
    // A picture set up for the level wins only when its file exists and could be loaded. Each
    // failure falls through to the named picture.
    if (!level.isEmpty()) {
        TZubConfig *config = GetConfig();
        const QString file = GetLevelIcon(*config, level);
        if (!file.isEmpty() && QFileInfo::exists(file)) {
            const int index = m_pictures.IconIndex(file, IsLevelIconTransparent(*config, level));
            if (index >= 0)
                return index;
        }
    }
    return m_pictures.IndexOfName(fallback);
}

QVariant TFormUsageTreeObjectView::NodeIcon(TUsageTreeNode *node)
{
    if (!node->Item || UsageTree == nullptr || !CanShowTexts())
        return {};
    TUsageTreeItem &item = *node->Item;
    // A negative index means that the picture has not been determined yet. Once found it is kept
    // until ForgetPictures resets it.
    if (item.ImageIndex < 0) {
        try {
            auto *database = GetDbs();
            // During a structure update no level is read and nothing is stored, so a later paint
            // can still find the right picture.
            if (database->IsStructureUpdating())
                return {};
            switch (item.ItemType) {
            case utRekursion:
                item.ImageIndex = m_pictures.IndexOfName(u"ImgError"_s);
                break;
            case utHierarchy:
            case utBaugruppeEndNode:
                item.ImageIndex = LevelPicture(NodeLevel(node, item), u"ImgBaugruppe"_s);
                break;
            case utMaterial:
                item.ImageIndex = LevelPicture(NodeLevel(node, item), u"ImgBauteil"_s);
                break;
            case utZeichnung:
                item.ImageIndex = m_pictures.IndexOfName(u"ImgAddZeichnung"_s);
                break;
            case utNone:
                return {};
            }
        } catch (const QKException &e) {
            // The index stays negative, so the next paint tries again. Without the catch the
            // exception would escape into the painting of the tree.
            qCDebug(lcRelatedInfo) << "no picture for a where-used node:" << e.WideMessage();
            return {};
        }
    }
    // The index may have stayed negative when no picture was found, and the list must not be asked
    // outside its range.
    if (item.ImageIndex < 0 || item.ImageIndex >= m_pictures.ImageList.Count())
        return {};
    return m_pictures.ImageList.Icon(item.ImageIndex);
}

void TFormUsageTreeObjectView::UpdatePictures()
{
    bool usable = IsActive();
    try {
        TZubDbsBase *database = GetDbs();
        usable = usable && database != nullptr && database->IsConnected()
            && !database->IsStructureUpdating();
    } catch (const QKException &) {
        usable = false;
    }
    // Without a usable database the tree is emptied and not merely left without pictures. It does
    // not come back by itself: the owner has to call ShowUsage again.
    if (!usable) {
        Model->ReplaceRoot(nullptr);
        m_pictures.Clear();
        m_pictures.ImageList.Clear();
        return;
    }
    m_pictures.Clear();
    FillImageList(m_pictures.ImageList, NamedPictures());
    m_pictures.Names = NamedPictures();
    // The image list was just refilled, so indexes kept in the items may point to other pictures.
    // They are dropped before RefreshAll makes the tree ask again.
    ForgetPictures(Model->Root());
    Model->RefreshAll();
}

void TFormUsageTreeObjectView::ForgetPictures(TUsageTreeNode *node)
{
    if (node->Item)
        node->Item->ImageIndex = -1;
    for (const auto &child : node->Children)
        ForgetPictures(child.get());
}

// --- selection, path and totals --------------------------------------------------------

TUsageTreeNode *TFormUsageTreeObjectView::SelectedNode() const
{
    // The pointer holds only until the next ReplaceRoot and must not be kept longer.
    return Model->NodeOf(Tree->currentIndex());
}

void TFormUsageTreeObjectView::SelectNode(const TUsageTreeNode *node)
{
    const QModelIndex index = Model->IndexOf(node);
    // Scrolling also opens collapsed lines above the node. Null or the invisible root gives an
    // invalid index, which clears the current node.
    Tree->scrollTo(index);
    Tree->setCurrentIndex(index);
}

QString TFormUsageTreeObjectView::GetSelectedKeyNr() const
{
    const TUsageTreeNode *node = SelectedNode();
    if (node == nullptr || !node->Item)
        return QString();
    const TUsageTreeItem &item = *node->Item;
    // The same rule as in NodeText, so the key always belongs to the assembly the line shows. For
    // the searched object the pair is a marker and the result is empty.
    const QString number = TopDown ? item.ChildVari : item.ParentVari;
    const QString version = TopDown ? item.ChildVer : item.ParentVer;
    return IsMarker(number, version) ? QString() : number;
}

QString TFormUsageTreeObjectView::GetSelectedKeyVer() const
{
    const TUsageTreeNode *node = SelectedNode();
    if (node == nullptr || !node->Item)
        return QString();
    const TUsageTreeItem &item = *node->Item;
    const QString number = TopDown ? item.ChildVari : item.ParentVari;
    const QString version = TopDown ? item.ChildVer : item.ParentVer;
    // Number and version are tested together, as in GetSelectedKeyNr, so both getters turn empty
    // for the same nodes.
    return IsMarker(number, version) ? QString() : version;
}

QString TFormUsageTreeObjectView::GetSelectedParentVari() const
{
    const TUsageTreeNode *node = SelectedNode();
    // The raw parent key of the row, which may be a marker, unlike the result of GetSelectedKeyNr.
    // A cycle node gives an empty text.
    return node && node->Item ? node->Item->ParentVari : QString();
}

QString TFormUsageTreeObjectView::GetSelectedParentVer() const
{
    const TUsageTreeNode *node = SelectedNode();
    return node && node->Item ? node->Item->ParentVer : QString();
}

QString TFormUsageTreeObjectView::GetSelectedParentLfdnr() const
{
    const TUsageTreeNode *node = SelectedNode();
    return node && node->Item ? node->Item->ParentLfdnr : QString();
}

double TFormUsageTreeObjectView::GetQuantityOf(
    const QString &number, const QString &version, double defaultQuantity)
{
    if (UsageTree == nullptr)
        return 0;
    // A negative argument stands for the view's own setting: -1 with DefaultQuantity 1 counts with
    // 1, while an explicit 0 stays 0.
    return UsageTree->GetTotalQuantity(
        number, version, defaultQuantity < 0 ? DefaultQuantity : defaultQuantity);
}

double TFormUsageTreeObjectView::GetSelectedQuantity(double defaultQuantity)
{
    const TUsageTreeNode *node = SelectedNode();
    if (UsageTree == nullptr || node == nullptr || !node->Item)
        return 0;
    return GetQuantityOf(GetSelectedKeyNr(), GetSelectedKeyVer(), defaultQuantity);
}

bool TFormUsageTreeObjectView::GetUsagePath(
    TNavigationPath &path, QString &row, QString &drawingNr, QString &drawingVer) const
{
    // The results are emptied before the first return, so a call without a usable selection leaves
    // no old values behind.
    path.Clear();
    row.clear();
    drawingNr.clear();
    drawingVer.clear();
    const TUsageTreeNode *selected = SelectedNode();
    if (selected == nullptr || !selected->Item)
        return false;
    const TUsageTreeItem &item = *selected->Item;
    // the target decides what is opened: a copy, so that its type may be
    // the searched object's for a direct user bottom-up
    std::optional<TUsageTreeItem> target;
    if (TopDown) {
        // An assembly line leads to what it contains. A child that is the searched object is
        // preferred, so that its row gets marked; otherwise the first child is taken, unless that
        // is a cycle node.
        if (item.ItemType == utHierarchy) {
            for (const auto &child : selected->Children) {
                if (child->Item && child->Item->ItemType != utHierarchy) {
                    target = *child->Item;
                    break;
                }
            }
            if (!target && !selected->Children.empty() && selected->Children.front()->Item)
                target = *selected->Children.front()->Item;
        } else {
            target = item;
        }
        // Climbs from the selected node and inserts each assembly at the front, so the path runs
        // from the outermost one inwards. With C selected under B under A it becomes A, B, C.
        for (const TUsageTreeNode *at = selected; at != nullptr && at != Model->Root();
             at = at->Parent) {
            if (!at->Item)
                continue;
            if (at->Item->IsNavigable())
                path.InsertModule(0, at->Item->ChildVari, at->Item->ChildVer);
            if (at->Item->IsTop())
                break;
        }
    } else if (IsRootNode(selected)) {
        target = item;
        // The searched object itself has no place of its own, so its line leads to the first
        // direct user.
        if (const TUsageTreeItem *first = selected->FirstChildItem())
            path.AddModule(first->ParentVari, first->ParentVer);
    } else {
        // Bottom-up the path names only the assembly of the line, not the assemblies that use it.
        path.AddModule(item.ParentVari, item.ParentVer);
        target = item;
        if (IsRootNode(selected->Parent) && selected->Parent->Item)
            target->ItemType = selected->Parent->Item->ItemType;
    }
    if (!target)
        return false;
    switch (target->ItemType) {
    case utBaugruppeEndNode:
        // The selected line decides here and not the target. Bottom-up with assembly A used in B,
        // the line of A gives the path B, A, while the line of B gives the path B and the row in
        // which A stands.
        if (item.ItemType == utBaugruppeEndNode)
            path.AddModule(AssemblyNr, AssemblyVer);
        else
            row = target->ParentLfdnr;
        break;
    case utMaterial:
    case utHierarchy:
        row = target->ParentLfdnr;
        break;
    case utZeichnung:
        drawingNr = DrawingNr;
        drawingVer = DrawingVer;
        break;
    case utRekursion:
    case utNone:
        break;
    }
    // An empty path leads nowhere and counts as failure, even when a row or a drawing was filled
    // in.
    return !path.IsEmpty();
}

// --- menu and commands ---------------------------------------------------------------

void TFormUsageTreeObjectView::PrepareMenu()
{
    const TUsageTreeNode *node = SelectedNode();
    // A cycle node has no item and is treated like no selection, which disables the commands that
    // need keys. Reversing and the default quantity concern the whole tree and need only a result.
    const TUsageTreeItem *item = node ? node->Item.get() : nullptr;
    miUsageRestrict->setEnabled(item != nullptr && !item->IsEnd());
    const bool open = item != nullptr && (TopDown ? !item->IsEnd() : !item->IsTop());
    miExpand->setEnabled(open);
    miCollaps->setEnabled(open);
    miCopyToClipboard->setEnabled(item != nullptr);
    miReverse->setEnabled(UsageTree != nullptr);
    miDefaultMenge0or1->setEnabled(UsageTree != nullptr);
}

void TFormUsageTreeObjectView::miUsageRestrictClick()
{
    const TUsageTreeNode *node = SelectedNode();
    // Tested again here, since the method can also be called without PrepareMenu having set the
    // state of the menu entry.
    if (node == nullptr || !node->Item || node->Item->IsEnd() || !OnUsageRestrict)
        return;
    const TUsageTreeItem &item = *node->Item;
    if (TopDown)
        OnUsageRestrict(item.ChildVari, item.ChildVer);
    else
        OnUsageRestrict(item.ParentVari, item.ParentVer);
}

void TFormUsageTreeObjectView::ExpandSubtree(const QModelIndex &index, bool &cancelled)
{
    Tree->expand(index);
    for (int row = 0; row < Model->rowCount(index); ++row) {
        // Asked before each child, so Cancel takes effect soon even in a wide tree. Lines opened
        // by then stay open.
        if (m_progress && m_progress->CheckCancel())
            cancelled = true;
        if (cancelled)
            return;
        ExpandSubtree(Model->index(row, 0, index), cancelled);
    }
}

void TFormUsageTreeObjectView::miExpandClick()
{
    const QModelIndex index = Tree->currentIndex();
    if (!index.isValid())
        return;
    TWaitCursor wait;
    // ExpandSubtree polls this dialog through the field, so it is made before the call and removed
    // right after it.
    m_progress = std::make_unique<TQKFortDLG>(this);
    m_progress->Start(TranslateW(u"!!Expandieren"_s), true, false, true);
    bool cancelled = false;
    ExpandSubtree(index, cancelled);
    m_progress.reset();
}

void TFormUsageTreeObjectView::miCollapsClick()
{
    const QModelIndex index = Tree->currentIndex();
    if (!index.isValid())
        return;
    // Children are closed before their parent. Collapsing only the selected line would keep the
    // state below it, and opening it again would show the old depth. A std::function is used
    // because the lambda calls itself by name.
    std::function<void(const QModelIndex &)> collapse = [&](const QModelIndex &at) {
        for (int row = 0; row < Model->rowCount(at); ++row)
            collapse(Model->index(row, 0, at));
        Tree->collapse(at);
    };
    collapse(index);
}

void TFormUsageTreeObjectView::miCopyToClipboardClick()
{
    const TUsageTreeNode *node = SelectedNode();
    if (node == nullptr || !node->Item)
        return;
    const bool hasChildren = !node->Children.empty();
    if (TopDown) {
        // Top-down only the searched object ends a path, so a node with children is an assembly
        // and one without is taken for the searched object.
        if (hasChildren) {
            if (OnCopyAssembly)
                OnCopyAssembly(node->Item->ChildVari, node->Item->ChildVer);
        } else if (OnCopySearched) {
            OnCopySearched(this);
        }
        return;
    }
    if (IsRootNode(node)) {
        if (OnCopySearched)
            OnCopySearched(this);
    } else if (const TUsageTreeItem *first = node->FirstChildItem()) {
        // The first child's row links this assembly to one that uses it, so this assembly stands
        // there as the child.
        if (OnCopyAssembly)
            OnCopyAssembly(first->ChildVari, first->ChildVer);
    }
}

void TFormUsageTreeObjectView::miReverseClick()
{
    // Turned even without a result, so that a ShowUsage that follows uses the new direction.
    TopDown = !TopDown;
    if (UsageTree == nullptr)
        return;
    bool cancelled = false;
    // The direction is fixed while the nodes are built, so the tree is made anew from the stored
    // arguments. The selection and the expanded lines are lost with the old nodes.
    ShowUsage(UsageTree, SearchedType, SearchedCaption, DrawingNr, DrawingVer, AssemblyNr,
        AssemblyVer, cancelled);
}

void TFormUsageTreeObjectView::miDefaultMenge0or1Click()
{
    DefaultQuantity = DefaultQuantity != 0 ? 0 : 1;
    // The entry names the value the next click will set: while 1 is in use it offers 0, and the
    // other way round.
    miDefaultMenge0or1->setText(
        TranslateW(DefaultQuantity != 0 ? u"!!Default-Menge 0 verwenden"_s
                                        : u"!!Default-Menge 1 verwenden"_s));
    // The tree itself shows no quantities, so only the owner has to renew its total.
    if (OnDefaultQuantityChanged)
        OnDefaultQuantityChanged(this);
}

// --- notifications -------------------------------------------------------------------

void TFormUsageTreeObjectView::SettingsChanged()
{
    TZubForm::SettingsChanged();
    if (!IsActive())
        return;
    QString language;
    try {
        language = GetConfig()->GetViewerLanguage();
    } catch (const QKException &) {
        return;
    }
    // Other settings do not touch the texts. Skipping them saves reading the heading of each shown
    // node again.
    if (language == m_language)
        return;
    m_language = language;
    // Fetched before the texts are dropped, since NodeText puts this caption on the searched
    // object's line as soon as the tree asks again.
    if (OnGetSearchedCaption)
        OnGetSearchedCaption(SearchedCaption);
    // the texts in the new language
    std::function<void(TUsageTreeNode *)> forget = [&](TUsageTreeNode *node) {
        // Only the flag is reset. The new text is read when the node is next shown, so hidden
        // nodes cost nothing now.
        if (node->Item)
            node->Item->ItemTextKnown = false;
        for (const auto &child : node->Children)
            forget(child.get());
    };
    forget(Model->Root());
    Model->RefreshAll();
}

void TFormUsageTreeObjectView::DatabaseStateChanged()
{
    TZubForm::DatabaseStateChanged();
    UpdatePictures();
}

void TFormUsageTreeObjectView::SetActive(bool active)
{
    // The base class comes first because UpdatePictures asks IsActive. Deactivating therefore
    // empties the tree, and activating renews the pictures of the nodes that are there.
    TZubForm::SetActive(active);
    UpdatePictures();
}
