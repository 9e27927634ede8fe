/*
 * Shows the assembly hierarchy as a tree that reads its levels from the database on demand.
 * SetRoot leads through FillRoots, ExpandNode and RefreshNode to ReadChildren, which adds an
 * assembly's sub-assemblies with a "..." placeholder below them; expanding such a node reads its
 * own rows, collapsing it drops them again. DoIdle completes captions and removes placeholders
 * that have nothing behind them, working from two queues of node ids. Selection runs through
 * OnCurrentChanged to OnSelectionChanged, and m_clearing keeps that quiet while the tree is
 * cleared or searched.
 */
#include "partslist/widgets/zub_tree_view.h"

#include "authoring/zub_keldmar_clipboard.h"
#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "search/zub_module_hierarchie_net.h"
#include "controls/zub_fort_dialog.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QApplication>
#include <QMenu>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Replaces line breaks by blanks.
QString OneLine(QString text)
{
    // The pair goes first so that it becomes one blank; the single replacements alone would turn
    // it into two.
    text.replace(u"\r\n"_s, u" "_s);
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Number and version must both match exactly, and a null node, a placeholder or a marker does not
// match. Callers can therefore pass the result of a failed lookup without a test of their own.
bool Shows(const TZubTreeNode *node, const QString &number, const QString &version)
{
    return node && node->Kind == TZubTreeNode::Assembly && node->Record.K_SACH == number
        && node->Record.K_SVER == version;
}

// Builds the entries that stand for no assembly, the placeholder and the recursion marker. Their
// caption counts as known from the start, so no lookup is queued for them.
std::unique_ptr<TZubTreeNode> NewNode(TZubTreeNode::TKind kind, const QString &caption)
{
    auto node = std::make_unique<TZubTreeNode>();
    node->Kind = kind;
    node->Record.Caption = caption;
    node->Record.CaptionKnown = true;
    return node;
}

class TBusyCursor
{
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TFormZubTreeView::TFormZubTreeView(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormZubTreeView"_s);
    m_model = new TZubTreeModel(this);
    // data() reports a node again whenever the view asks for its text, so the queue takes an id
    // just once. The lookup itself waits for DoIdle, which keeps painting free of database reads.
    // Ids are stored instead of pointers because the node may be gone by then.
    m_model->OnCaptionWanted = [this](TZubTreeNode *node) {
        if (std::find(m_pendingCaptions.begin(), m_pendingCaptions.end(), node->Id())
            == m_pendingCaptions.end())
            m_pendingCaptions.push_back(node->Id());
    };
    m_tree = new QTreeView(this);
    m_tree->setObjectName(u"TreeView"_s);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(false);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setModel(m_model);
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Without mouse tracking the view would not emit entered while the mouse moves with no button
    // pressed, and the hover underline depends on that signal.
    m_tree->setMouseTracking(true);
    m_tree->viewport()->installEventFilter(this);
    m_viewport = m_tree->viewport();
    m_model->OnDecoration = [this](const TZubTreeNode *node) { return LevelIcon(node); };
    connect(m_tree, &QAbstractItemView::entered, this,
        [this](const QModelIndex &index) { m_model->SetHovered(m_model->NodeOf(index)); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);

    m_popup = new QMenu(this);
    m_popup->setObjectName(u"PopupMenuMain"_s);
    m_menuItemUpdate = Translated(m_popup->addAction(u"!!Aktualisieren"_s), u"!!Aktualisieren"_s);
    m_menuItemUpdate->setObjectName(u"menuItemUpdate"_s);
    m_menuItemCopy = Translated(m_popup->addAction(u"!!Kopieren"_s), u"!!Kopieren"_s);
    m_menuItemCopy->setObjectName(u"menuItemCopy"_s);

    connect(m_tree, &QTreeView::expanded, this, &TFormZubTreeView::OnExpanded);
    connect(m_tree, &QTreeView::collapsed, this, &TFormZubTreeView::OnCollapsed);
    // setModel gives the view a new selection model, so this connection has to come after it.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &TFormZubTreeView::OnCurrentChanged);
    connect(m_tree, &QWidget::customContextMenuRequested, this, &TFormZubTreeView::ShowPopup);
    connect(m_menuItemUpdate, &QAction::triggered, this, [this] {
        if (TZubTreeNode *node = SelectedNode())
            RefreshNode(node);
    });
    connect(m_menuItemCopy, &QAction::triggered, this, [this] { CopySelected(); });
}

TFormZubTreeView::~TFormZubTreeView()
{
    // the tree control may sit in a host's panel; it goes with the form
    delete m_tree.data();
}

// --- services ---------------------------------------------------------------------------------

TZubDbs *TFormZubTreeView::Database()
{
    // A missing database is an ordinary state here: the exception of GetDbs and an object of
    // another type both end as null, which Connected turns into false.
    try {
        return qobject_cast<TZubDbs *>(GetDbs());
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TFormZubTreeView::Connected()
{
    TZubDbs *database = Database();
    return database != nullptr && database->IsConnected();
}

void TFormZubTreeView::ReadNavigationSetting()
{
    m_navigationWithExpand = false;
    try {
        TZubConfig *config = GetConfig();
        if (config != nullptr && !config->IsAuthoringMode())
            m_navigationWithExpand
                = config->ReadBool(u"VIEWER\\ModuleNavigationWithExpand"_s, false);
    } catch (const QKException &) {
        // no configuration: plain navigation
    }
}

void TFormZubTreeView::EmbedInto(QWidget *parent)
{
    EmbedPanel(m_tree, parent != nullptr ? parent : this);
}

void TFormZubTreeView::DatabaseStateChanged()
{
    m_missed.reset();
    const bool connected = Connected();
    if (connected) {
        // The roots are filled again only when the database was marked closed and the tree is
        // empty; a state change on an open connection keeps what the user has expanded. On loss
        // the tree and the level icons are dropped, but the root lists stay and serve the next
        // FillRoots.
        if (m_databaseClosed && m_model->Top()->ChildCount() == 0)
            FillRoots();
        m_databaseClosed = false;
    } else {
        ClearTree();
        m_levelIcons.clear();
        m_databaseClosed = true;
    }
    ReadNavigationSetting();
    m_tree->setEnabled(connected);
}

// --- filling ----------------------------------------------------------------------------------

void TFormZubTreeView::SetRoot(
    const QString &number, const QString &version, const QString &caption, int depthLimit)
{
    m_rootNumbers = { number };
    m_rootVersions = { version };
    m_rootCaptions = { caption };
    m_depthLimit = depthLimit;
    ReadNavigationSetting();
    FillRoots();
}

void TFormZubTreeView::ClearTree()
{
    m_missed.reset();
    // Removing nodes can move the current row and so reach OnCurrentChanged. With m_clearing set,
    // that neither asks OnChanging nor reports, and the listeners hear of the empty selection
    // once, at the end. m_lastSelected is reset after the removal, since OnCurrentChanged may have
    // written to it meanwhile.
    m_clearing = true;
    m_pendingChildren.clear();
    m_pendingCaptions.clear();
    m_model->Clear();
    m_lastSelected = 0;
    m_clearing = false;
    DoSelectionChange();
}

void TFormZubTreeView::FillRoots()
{
    ClearTree();
    std::unique_ptr<TQKFortDLG> progress;
    const int count = int(m_rootNumbers.size());
    if (count > RootProgressLimit) {
        progress = std::make_unique<TQKFortDLG>(this);
        progress->Start(TranslateW(u"!!Lade Knoten"_s), true, true, false);
        progress->SetMax(count);
    }
    TZubDbs *database = Connected() ? Database() : nullptr;
    QString language;
    if (database != nullptr)
        GetDataBaseLanguage(language);
    for (int i = 0; i < count; ++i) {
        QString caption = m_rootCaptions.value(i);
        const QString number = m_rootNumbers.at(i);
        const QString version = m_rootVersions.value(i);
        // The header is looked up for modules the database knows, except number "0" without a
        // version, which keeps the caption passed to SetRoot. An empty caption leaves CaptionKnown
        // false, and the root goes to the idle queue.
        if (database != nullptr && database->ModuleExists(number, version)
            && !(number == u"0"_s && version.isEmpty())) {
            try {
                TNavigationPath path;
                path.AddModule(number, version);
                caption = GetModuleHeaderIfPresent(*database, *GetVisObject(), nullptr, path,
                    language, language, true, caption, version, number);
            } catch (const QKException &) {
                // no display object: the entry's own caption
            }
        }
        auto node = std::make_unique<TZubTreeNode>();
        node->Record.K_LFDNR = u"0"_s;
        node->Record.K_SACH = number;
        node->Record.K_SVER = version;
        node->Record.Caption = OneLine(caption);
        node->Record.CaptionKnown = !caption.isEmpty();
        TZubTreeNode *added = m_model->AppendChild(nullptr, std::move(node));
        if (!added->Record.CaptionKnown)
            m_pendingCaptions.push_back(added->Id());
        ExpandNode(added);
        // Every 37th root is selected and scrolled into view, then a cancel is polled for. After a
        // cancel the roots added so far stay and the others are left out.
        if (progress && (i + 1) % 37 == 0) {
            SelectNode(added);
            progress->SetPosition(i + 1);
            if (progress->CheckCancel())
                break;
        }
    }
}

void TFormZubTreeView::FillNode(
    TZubTreeNode *item, const QString &number, const QString &version, bool force)
{
    if (item == nullptr || (number.isEmpty() && version.isEmpty()) || !Connected())
        return;
    // The level counts from 0 at the roots: a limit of 1 shows the roots alone, a limit of 2 also
    // their children, because an item on level 1 satisfies 1 >= 2 - 1 and gets no children.
    // OnStopDescent is asked only when the limit is negative.
    if ((m_depthLimit >= 0 && item->Level() >= m_depthLimit - 1)
        || (m_depthLimit < 0 && OnStopDescent && OnStopDescent(item))) {
        m_model->RemoveChildren(item);
        return;
    }
    // an assembly whose parts list was entered further up contains itself
    for (const TZubTreeNode *node = item; node != nullptr && node != m_model->Top();
         node = node->Parent()) {
        // K_VARI and K_VER name the parts list in which the node's row stands. If A holds B and B
        // holds A, the inner A has a row of B, and its parent has a row of A; filling the inner A
        // meets that parent and ends in a marker. Roots have both fields empty and are passed
        // over.
        const TBaugruppenRecord &record = node->Record;
        if ((!record.K_VARI.isEmpty() || !record.K_VER.isEmpty()) && record.K_VARI == number
            && record.K_VER == version) {
            m_model->RemoveChildren(item);
            m_model->AppendChild(
                item, NewNode(TZubTreeNode::Marker, TranslateW(u"!!Rekursion entdeckt!"_s)));
            return;
        }
    }
    // A closed node is not read yet. Its id is queued for DoIdle, and a placeholder child makes
    // the view offer the expand sign; a child already present serves the same purpose.
    if (!item->Expanded && !force) {
        if (std::find(m_pendingChildren.begin(), m_pendingChildren.end(), item->Id())
            == m_pendingChildren.end())
            m_pendingChildren.push_back(item->Id());
        if (item->ChildCount() == 0)
            m_model->AppendChild(item, NewNode(TZubTreeNode::Placeholder, u"..."_s));
        return;
    }
    ReadChildren(item, number, version);
}

void TFormZubTreeView::ReadChildren(
    TZubTreeNode *item, const QString &number, const QString &version)
{
    TZubDbs &database = *Database();
    TZubConfig &config = database.GetConfig();
    const bool withSeqNr = config.GetDatabaseVersion() >= 4.6 - 1e-9;
    const QString katalog = u"KATALOG"_s;

    // the sort field of the assembly's level, else the sequence or running number
    QString level;
    database.GetModuleEbene(number, version, level);
    QString sortTable = katalog;
    QString sortField;
    bool byLevelField = false;
    {
        TStuecklistenDescription description;
        config.GetStuecklistenDescription(description);
        if (const TEbenenDaten *levelData = description.FindEbene(level)) {
            const TStuecklistenFeld *field = levelData->GetSortFeld();
            const QString table = field ? field->GetTableName().toUpper() : QString();
            // A level's sort field counts only if it lies in one of the three tables whose fields
            // are read from each row below; anything else falls back to K_SEQNR or K_LFDNR.
            if (table == katalog || table == u"MAT"_s || table == u"PREISE"_s) {
                sortTable = table;
                sortField = field->GetFieldName();
                byLevelField = m_sortByLevelField;
            }
        }
    }
    if (sortField.isEmpty())
        sortField = withSeqNr ? u"K_SEQNR"_s : u"K_LFDNR"_s;

    // one select of the assembly's rows with the fields the tree needs; the
    // builder adds the fields the display filter tests
    TStuecklistenFelder fields;
    const auto addField = [&fields](const QString &table, const QString &field) {
        if (fields.IndexOfTableField(table, field) >= 0)
            return;
        auto entry = std::make_unique<TStuecklistenFeld>();
        entry->SetName(table + u'.' + field);
        fields.Add(std::move(entry));
    };
    addField(sortTable, sortField);
    for (const QString &field : { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_SACH"_s,
             u"K_SVER"_s, u"K_EBENE"_s, u"K_MATNR"_s, u"K_MVER"_s })
        addField(katalog, field);
    if (withSeqNr)
        addField(katalog, u"K_SEQNR"_s);
    TPartsListSqlSelect select;
    select.BuildPartsListSelect(database, number, version, config.GetDataBaseSprache(),
        config.GetCurrency(), TPartsListSqlSelect::PriceCountry(config), fields, false);

    TZubFilter *filter = database.GetFilter();
    const bool filtering = m_useDisplayFilter && filter != nullptr && filter->IsActive();
    const TZubDbsBase::TFilterRecordEvent recordFilter = database.GetOnFilterRecord();

    struct TKept {
        TBaugruppenRecord Record;
        QString Sort, Seq, Lfdnr;
    };
    // The rows are copied out completely first, so the query is closed again before the tree
    // changes and FillNode runs for the children.
    std::vector<TKept> kept;
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    try {
        for (; !database.AbfrageEof(query); database.AbfrageNext(query)) {
            TZubRecord row;
            TZubRecord mat;
            TZubRecord preise;
            ReadTableFieldsFromRow(database, query, katalog, row, fields);
            ReadTableFieldsFromRow(database, query, u"MAT"_s, mat, fields);
            ReadTableFieldsFromRow(database, query, u"PREISE"_s, preise, fields);
            if (row.ValueOrEmpty(u"K_SACH"_s).isEmpty() && row.ValueOrEmpty(u"K_SVER"_s).isEmpty())
                continue; // a part, not an assembly
            // Two filters decide: the database's record event can set skip, and an active display
            // filter must pass both the KATALOG and the MAT fields. The PREISE fields serve
            // sorting and are not tested.
            bool skip = false;
            if (recordFilter)
                recordFilter(database, katalog, skip, query);
            if (skip || (filtering
                    && (!filter->RecordPasses(katalog, row)
                        || !filter->RecordPasses(u"MAT"_s, mat))))
                continue;
            TKept entry;
            TBaugruppenRecord &record = entry.Record;
            record.K_VARI = row.ValueOrEmpty(u"K_VARI"_s);
            record.K_VER = row.ValueOrEmpty(u"K_VER"_s);
            record.K_LFDNR = row.ValueOrEmpty(u"K_LFDNR"_s);
            record.K_SACH = row.ValueOrEmpty(u"K_SACH"_s);
            record.K_SVER = row.ValueOrEmpty(u"K_SVER"_s);
            record.K_MATNR = row.ValueOrEmpty(u"K_MATNR"_s);
            record.K_MVER = row.ValueOrEmpty(u"K_MVER"_s);
            record.Updated = m_showUpdateMarks && (row.IsUpdated() || mat.IsUpdated());
            const TZubRecord &sortRecord = sortTable == katalog ? row
                : sortTable == u"MAT"_s                         ? mat
                                                                : preise;
            entry.Sort = sortRecord.ValueOrEmpty(sortField);
            entry.Seq = withSeqNr ? row.ValueOrEmpty(u"K_SEQNR"_s) : QString();
            entry.Lfdnr = record.K_LFDNR;
            kept.push_back(std::move(entry));
        }
    } catch (...) {
        database.AbfrageClose(query);
        throw;
    }
    database.AbfrageClose(query);

    // Rows compare by the sort field when the level's field is in force or K_SEQNR is absent, then
    // by K_SEQNR, then by K_LFDNR. Two rows with the same sort text and the sequence numbers 20
    // and 10 end up with 10 first. Rows equal in all of these keep the order of the query through
    // stable_sort.
    const auto less = [withSeqNr, byLevelField](const TKept &a, const TKept &b) {
        int order = 0;
        if (byLevelField || !withSeqNr)
            order = CompareNaturalTexts(a.Sort, b.Sort);
        if (order == 0 && withSeqNr)
            order = CompareNaturalTexts(a.Seq, b.Seq);
        if (order == 0)
            order = CompareNaturalTexts(a.Lfdnr, b.Lfdnr);
        return order < 0;
    };
    std::stable_sort(kept.begin(), kept.end(), less);

    std::vector<std::unique_ptr<TZubTreeNode>> children;
    std::vector<TZubTreeNode *> added;
    for (TKept &entry : kept) {
        auto node = std::make_unique<TZubTreeNode>();
        node->Record = std::move(entry.Record);
        added.push_back(node.get());
        children.push_back(std::move(node));
    }
    // The nodes must be in the model before FillNode sees them: until then they have id 0 and no
    // parent, and the depth and recursion tests as well as the idle queue depend on both. The raw
    // pointers in added stay valid, since moving a unique_ptr does not move its node.
    m_model->AppendChildren(item, std::move(children));
    for (TZubTreeNode *child : added)
        FillNode(child, child->Record.K_SACH, child->Record.K_SVER, false);
}

void TFormZubTreeView::RefreshNode(TZubTreeNode *item)
{
    if (!m_model->Contains(item))
        return;
    m_missed.reset();
    // The new children are appended behind the old ones, and the old ones go afterwards, by id.
    // FillNode may itself have removed them; Find then gives null, which RemoveNode ignores. If
    // the query throws, the old children are still in place.
    std::vector<quint64> old;
    for (int i = 0; i < item->ChildCount(); ++i)
        old.push_back(item->Child(i)->Id());
    FillNode(item, item->Record.K_SACH, item->Record.K_SVER, true);
    for (quint64 id : old)
        m_model->RemoveNode(m_model->Find(id));
    m_tree->viewport()->update();
}

// --- expanding and collapsing -----------------------------------------------------------------

void TFormZubTreeView::ExpandNode(TZubTreeNode *node)
{
    if (!m_model->Contains(node) || node->Kind != TZubTreeNode::Assembly)
        return;
    if (!node->Expanded) {
        TBusyCursor busy;
        node->Expanded = true;
        RefreshNode(node);
    }
    if (m_model->Contains(node)) {
        // expand() emits expanded, which leads to OnExpanded; the flag keeps a change made by the
        // program from coming back as one made by the user.
        m_syncingView = true;
        m_tree->expand(m_model->IndexOf(node));
        m_syncingView = false;
    }
}

void TFormZubTreeView::CollapseNode(TZubTreeNode *node)
{
    if (!m_model->Contains(node) || node->Kind != TZubTreeNode::Assembly)
        return;
    m_syncingView = true;
    m_tree->collapse(m_model->IndexOf(node));
    m_syncingView = false;
    if (!node->Expanded)
        return;
    node->Expanded = false;
    // the subtree is read again on the next expansion
    TZubTreeNode *selected = SelectedNode();
    // This has to be settled before RemoveChildren destroys the nodes. The loop climbs from the
    // selected node and finds out whether the collapsed node is one of its ancestors; if so, the
    // selection moves to the collapsed node at the end.
    bool selectionInside = false;
    for (const TZubTreeNode *up = selected; up != nullptr; up = up->Parent())
        selectionInside |= up->Parent() == node;
    m_model->RemoveChildren(node);
    // The placeholder keeps the expand sign, and the id goes back into the queue so that DoIdle
    // checks again whether anything is below.
    m_model->AppendChild(node, NewNode(TZubTreeNode::Placeholder, u"..."_s));
    if (std::find(m_pendingChildren.begin(), m_pendingChildren.end(), node->Id())
        == m_pendingChildren.end())
        m_pendingChildren.push_back(node->Id());
    if (selectionInside)
        SelectNode(node);
}

void TFormZubTreeView::OnExpanded(const QModelIndex &index)
{
    if (!m_syncingView)
        ExpandNode(m_model->NodeOf(index));
}

void TFormZubTreeView::OnCollapsed(const QModelIndex &index)
{
    if (!m_syncingView)
        CollapseNode(m_model->NodeOf(index));
}

QVariant TFormZubTreeView::LevelIcon(const TZubTreeNode *node)
{
    if (!node->Record.LevelKnown || node->Record.Level.isEmpty())
        return {};
    // Icons are cached by level, including the empty icon of a level without a usable file, so a
    // missing file is not looked for at each repaint. DatabaseStateChanged empties the cache when
    // the connection ends.
    auto it = m_levelIcons.find(node->Record.Level);
    if (it == m_levelIcons.end()) {
        QIcon icon;
        try {
            if (TZubConfig *config = GetConfig()) {
                const QString file = GetLevelIcon(*config, node->Record.Level);
                // a level without its own icon names no file
                QImage image;
                if (!file.isEmpty())
                    image.load(file);
                if (!image.isNull()) {
                    if (IsLevelIconTransparent(*config, node->Record.Level)
                        && !image.hasAlphaChannel()) {
                        // the bottom-left pixel's colour is transparent
                        const QColor key = image.pixelColor(0, image.height() - 1);
                        image = image.convertToFormat(QImage::Format_ARGB32);
                        for (int y = 0; y < image.height(); ++y) {
                            for (int x = 0; x < image.width(); ++x) {
                                if (image.pixelColor(x, y) == key)
                                    image.setPixelColor(x, y, Qt::transparent);
                            }
                        }
                    }
                    icon = QIcon(QPixmap::fromImage(image));
                }
            }
        } catch (const QKException &) {
            // no configuration: no icon
        }
        it = m_levelIcons.emplace(node->Record.Level, icon).first;
    }
    return it->second.isNull() ? QVariant() : QVariant(it->second);
}

bool TFormZubTreeView::eventFilter(QObject *watched, QEvent *event)
{
    // leaving the tree ends the underline of the hovered node; the tree is
    // not asked for its viewport: this also runs while the tree is being
    // destroyed
    if (watched == m_viewport && event->type() == QEvent::Leave)
        m_model->SetHovered(nullptr);
    return TZubForm::eventFilter(watched, event);
}

// --- captions and idle work -------------------------------------------------------------------

void TFormZubTreeView::CompleteCaption(TZubTreeNode *item)
{
    if (!m_model->Contains(item) || item->Kind != TZubTreeNode::Assembly || !Connected())
        return;
    TZubDbs &database = *Database();
    TBaugruppenRecord &record = item->Record;
    // Without a usable header text the number serves, followed by the version if there is one:
    // K_SACH 4711 with K_SVER B becomes "4711 B". CaptionKnown is set in that case too, so the
    // lookup is not repeated.
    if (!record.CaptionKnown) {
        TNavigationPath path;
        GetNodePath(item, path);
        QString language;
        GetDataBaseLanguage(language);
        QString caption;
        try {
            caption = GetModuleHeaderOneLine(database, *GetVisObject(), nullptr, path,
                record.K_SACH, record.K_SVER, language, language, true);
        } catch (const QKException &) {
            // no display object: the assembly's number below
        }
        if (caption.trimmed().isEmpty())
            caption = record.K_SVER.isEmpty() ? record.K_SACH
                                              : record.K_SACH + u" "_s + record.K_SVER;
        record.Caption = OneLine(caption);
        record.CaptionKnown = true;
    }
    if (!record.LevelKnown) {
        database.GetModuleEbene(record.K_SACH, record.K_SVER, record.Level);
        record.LevelKnown = true;
    }
    m_model->NodeChanged(item);
}

bool TFormZubTreeView::IsVisible(const TZubTreeNode *item) const
{
    // An item in a closed branch has an empty rectangle and counts as not visible, like one
    // scrolled out of the viewport.
    const QRect rect = m_tree->visualRect(m_model->IndexOf(item));
    return rect.isValid() && rect.intersects(m_tree->viewport()->rect());
}

bool TFormZubTreeView::HasSubAssembly(const TZubTreeNode *item)
{
    // One row with a value in K_SACH or K_SVER is enough for a yes; module head rows are passed
    // over. The caller must have checked the connection, since Database() is used here without a
    // test.
    TZubRecords rows;
    QString level;
    Database()->ReadModuleRows(
        level, &rows, m_useDisplayFilter, false, item->Record.K_SACH, item->Record.K_SVER);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (TZubDbs::IsModuleHeadRecord(row))
            continue;
        if (!row.ValueOrEmpty(u"K_SACH"_s).isEmpty() || !row.ValueOrEmpty(u"K_SVER"_s).isEmpty())
            return true;
    }
    return false;
}

void TFormZubTreeView::DoIdle(bool &done)
{
    done = true;
    if (!Connected())
        return;
    try {
        const qint64 start = ClockMs();
        // The time limit covers the whole call and is tested between nodes, so a single slow
        // lookup can run past it.
        const auto overdue = [start] { return ClockMs() - start > IdleBudgetMs; };
        if (TZubTreeNode *selected = SelectedNode()) {
            const auto it
                = std::find(m_pendingChildren.begin(), m_pendingChildren.end(), selected->Id());
            if (it != m_pendingChildren.end()) {
                m_pendingChildren.erase(it);
                m_pendingChildren.push_front(selected->Id());
            }
            if (!selected->Record.CaptionKnown) {
                CompleteCaption(selected);
                done = false;
            }
        }
        // The first pass takes the nodes in view and leaves the others in the queue; the second
        // takes what remains. Ids of removed nodes are dropped in either pass. An erase moves the
        // next entry to position i, so i advances only on a skip.
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < m_pendingCaptions.size();) {
                if (overdue()) {
                    done = false;
                    return;
                }
                TZubTreeNode *node = m_model->Find(m_pendingCaptions[i]);
                if (pass == 0 && node != nullptr && !IsVisible(node)) {
                    ++i;
                    continue;
                }
                // The id leaves the queue before the lookup. If that throws, the entry is not met
                // again and cannot hold up the others at the next call.
                m_pendingCaptions.erase(m_pendingCaptions.begin() + long(i));
                if (node != nullptr && !node->Record.CaptionKnown) {
                    CompleteCaption(node);
                    done = false;
                }
            }
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (size_t i = 0; i < m_pendingChildren.size();) {
                if (overdue()) {
                    done = false;
                    return;
                }
                TZubTreeNode *node = m_model->Find(m_pendingChildren[i]);
                if (pass == 0 && node != nullptr && !IsVisible(node)) {
                    ++i;
                    continue;
                }
                m_pendingChildren.erase(m_pendingChildren.begin() + long(i));
                if (node == nullptr)
                    continue;
                done = false;
                if (node->Expanded)
                    break;
                // With no sub-assembly behind its placeholder, the node becomes a leaf and loses
                // its expand sign; otherwise the placeholder stays until the node is opened.
                if (node->HasPlaceholder() && !HasSubAssembly(node))
                    m_model->RemoveChildren(node);
            }
        }
    } catch (const std::exception &) {
        // idle work tries again on the next call with what is left
    }
}

// --- selection and paths ----------------------------------------------------------------------

TZubTreeNode *TFormZubTreeView::SelectedNode() const
{
    const QModelIndex current = m_tree->currentIndex();
    // The current row can differ from the selected one for a moment, for instance during a mouse
    // press, so both are asked. Placeholders and markers count as no selection.
    if (!current.isValid() || !m_tree->selectionModel()->isSelected(current))
        return nullptr;
    TZubTreeNode *node = m_model->NodeOf(current);
    return node && node->Kind == TZubTreeNode::Assembly ? node : nullptr;
}

void TFormZubTreeView::SelectNode(TZubTreeNode *node)
{
    // Null or a node outside the tree gives an invalid index and leaves the selection alone.
    // Otherwise setCurrentIndex leads to OnCurrentChanged, where OnChanging can still refuse, so a
    // caller cannot count on the node being selected afterwards.
    const QModelIndex index = m_model->IndexOf(node);
    if (!index.isValid())
        return;
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
}

void TFormZubTreeView::OnCurrentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    TZubTreeNode *node = m_model->NodeOf(current);
    if (OnChanging && !m_clearing && node != nullptr) {
        bool allow = true;
        OnChanging(this, node, allow);
        if (!allow) {
            // The signals are held back so that the step back to the previous row does not come in
            // here again and ask OnChanging a second time.
            const QSignalBlocker block(m_tree->selectionModel());
            m_tree->selectionModel()->setCurrentIndex(
                previous, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
    // a mouse press makes the row current before the view selects it; those
    // told of the change ask for the selected node, so it is selected first
    if (node != nullptr && !m_tree->selectionModel()->isSelected(current)) {
        const QSignalBlocker block(m_tree->selectionModel());
        m_tree->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
    const quint64 id = node ? node->Id() : 0;
    // The id is stored even while m_clearing silences the report, so code that sets the flag has
    // to call DoSelectionChange itself afterwards, as ClearTree and SelectModule do.
    if (id != m_lastSelected) {
        m_lastSelected = id;
        DoSelectionChange();
    }
}

void TFormZubTreeView::DoSelectionChange()
{
    if (!m_clearing && OnSelectionChanged)
        OnSelectionChanged(this);
}

QString TFormZubTreeView::SelectedModule() const
{
    const TZubTreeNode *node = SelectedNode();
    return node ? node->Record.K_SACH : QString();
}

QString TFormZubTreeView::SelectedVersion() const
{
    const TZubTreeNode *node = SelectedNode();
    return node ? node->Record.K_SVER : QString();
}

QString TFormZubTreeView::SelectedCaption() const
{
    const TZubTreeNode *node = SelectedNode();
    if (node == nullptr)
        return {};
    // The caption may be wanted before DoIdle has got to it, so it is read here on demand; the
    // casts allow that in a const method.
    if (!node->Record.CaptionKnown)
        const_cast<TFormZubTreeView *>(this)->CompleteCaption(const_cast<TZubTreeNode *>(node));
    return node->Record.Caption;
}

void TFormZubTreeView::GetNodePath(const TZubTreeNode *item, TNavigationPath &path) const
{
    path.Clear();
    if (item == nullptr)
        return;
    // The path grows from its end by inserting at 0. If row 10 of A leads to B and row 20 of B to
    // C, node C gives first C, then B with 20 in front of it, then A with 10: A, B, C. The root's
    // record has no K_VARI or K_VER and adds nothing.
    path.InsertModule(0, item->Record.K_SACH, item->Record.K_SVER);
    for (const TZubTreeNode *node = item; node != nullptr && node != m_model->Top();
         node = node->Parent()) {
        const TBaugruppenRecord &record = node->Record;
        if (!record.K_VARI.isEmpty() || !record.K_VER.isEmpty())
            path.InsertModule(0, record.K_VARI, record.K_VER, record.K_LFDNR);
    }
}

void TFormZubTreeView::GetNavigationPath(TNavigationPath &path)
{
    GetNodePath(SelectedNode(), path);
}

void TFormZubTreeView::GetRootModule(QString &number, QString &version)
{
    TNavigationPath path;
    GetNavigationPath(path);
    // Without a selection the first root answers; without roots both arguments keep their values.
    if (path.Count() > 0) {
        number = path.GetModuleId(0).Module;
        version = path.GetModuleId(0).Version;
    } else if (!m_rootNumbers.isEmpty()) {
        number = m_rootNumbers.first();
        version = m_rootVersions.first();
    }
}

bool TFormZubTreeView::GetSelectedEntry(QString &kVari, QString &kVer, QString &kLfdnr,
    QString &kSach, QString &kSver, QString &kMatnr, QString &kMver) const
{
    const TZubTreeNode *node = SelectedNode();
    // A root has no parts-list row leading to it, so it gives no entry and the arguments stay
    // untouched.
    if (node == nullptr || node->Parent() == m_model->Top())
        return false;
    const TBaugruppenRecord &record = node->Record;
    kVari = record.K_VARI;
    kVer = record.K_VER;
    kLfdnr = record.K_LFDNR;
    kSach = record.K_SACH;
    kSver = record.K_SVER;
    kMatnr = record.K_MATNR;
    kMver = record.K_MVER;
    return true;
}

TZubTreeNode *TFormZubTreeView::FindChild(
    TZubTreeNode *item, const QString &number, const QString &version)
{
    // Null means the first root. The item itself is tested before its children, which lets
    // SelectPath pass a step already reached; among equal children the first one wins.
    if (item == nullptr) {
        if (m_model->Top()->ChildCount() == 0)
            return nullptr;
        item = m_model->Top()->Child(0);
    }
    if (Shows(item, number, version))
        return item;
    for (int i = 0; i < item->ChildCount(); ++i) {
        if (Shows(item->Child(i), number, version))
            return item->Child(i);
    }
    return nullptr;
}

bool TFormZubTreeView::SelectPath(
    const QString &number, const QString &version, const TNavigationPath &path)
{
    TZubTreeNode *current
        = m_model->Top()->ChildCount() > 0 ? m_model->Top()->Child(0) : nullptr;
    // For the path A, B, C below root A, the first step finds A itself, the second expands A and
    // finds B, the third expands B and finds C. The walk stops at the first step without a node,
    // and the test below then decides.
    for (int i = 0; i < path.Count() && current != nullptr; ++i) {
        const TModuleId &entry = path.GetModuleId(i);
        if (!Shows(current, entry.Module, entry.Version)) {
            ExpandNode(current);
        }
        TZubTreeNode *next = FindChild(current, entry.Module, entry.Version);
        if (next == nullptr)
            break;
        current = next;
    }
    if (Shows(current, number, version)) {
        SelectNode(current);
        return true;
    }
    // The fallback searches for the module without regard to the path. The result stays false even
    // if it finds one, since the node was not reached by the given path.
    SelectModule(number, version, true, true);
    return false;
}

bool TFormZubTreeView::SearchBelow(TZubTreeNode *item, const QString &number,
    const QString &version, bool includeTarget, TModuleHierarchieNet &net)
{
    TZubDbs *database = Database();
    if (database == nullptr)
        return false;
    QString startNumber = u"0"_s;
    QString startVersion;
    if (item != nullptr) {
        startNumber = item->Record.K_SACH;
        startVersion = item->Record.K_SVER;
    } else if (!m_rootNumbers.isEmpty()) {
        startNumber = m_rootNumbers.first();
        startVersion = m_rootVersions.first();
    }
    TCustom2DStringArray table;
    GetPathToModule(*database, net, startNumber, startVersion, number, version,
        m_useDisplayFilter, true, table);
    if (table.RowCount() == 0)
        return false;
    TZubTreeNode *current = item;
    if (current == nullptr) {
        for (int i = 0; i < m_model->Top()->ChildCount() && current == nullptr; ++i) {
            if (Shows(m_model->Top()->Child(i), startNumber, startVersion))
                current = m_model->Top()->Child(i);
        }
    }
    // Row i of the table holds one step, number in column 0 and version in column 1. A step that
    // the current node already shows is passed; otherwise the node is expanded, because its
    // children may not have been read, and FindChild looks among them. A step without a node ends
    // the walk with null, and the search fails.
    for (int i = 0; i < table.RowCount() && current != nullptr; ++i) {
        const QString stepNumber = table.GetCell(0, i);
        const QString stepVersion = table.GetCell(1, i);
        if (Shows(current, stepNumber, stepVersion))
            continue;
        ExpandNode(current);
        current = FindChild(current, stepNumber, stepVersion);
    }
    // Without includeTarget the node at the end of the path is selected and true returned, whether
    // or not it shows the module looked for.
    if (current != nullptr && includeTarget) {
        ExpandNode(current);
        current = FindChild(current, number, version);
    }
    if (current == nullptr)
        return false;
    SelectNode(current);
    return true;
}

bool TFormZubTreeView::SelectModule(
    const QString &number, const QString &version, bool searchBelowCurrent, bool includeTarget)
{
    if (Shows(SelectedNode(), number, version))
        return true;
    for (int i = 0; i < m_rootNumbers.size(); ++i) {
        if (m_rootNumbers.at(i) == number && m_rootVersions.value(i) == version
            && m_model->Top()->ChildCount() > 0) {
            // During the quiet selection OnChanging is not asked and nothing is reported;
            // DoSelectionChange then tells the listeners once.
            m_clearing = true;
            SelectNode(m_model->Top()->Child(0));
            m_clearing = false;
            DoSelectionChange();
            return true;
        }
    }
    const TZubTreeNode *selected = SelectedNode();
    // The memo covers the target, both flags and the id of the selected node, where the first
    // search starts. It is consulted only while a TMissMemo exists, and a repeated miss still
    // notifies the listeners.
    const TMissedSearch search { number, version, selected ? selected->Id() : 0,
        searchBelowCurrent, includeTarget };
    if (m_missMemos > 0 && m_missed == search) {
        DoSelectionChange();
        return false;
    }
    bool found = false;
    m_clearing = true;
    try {
        // a net that holds everything above the target answers the second
        // search too
        TModuleHierarchieNet net;
        if (searchBelowCurrent && SelectedNode() != nullptr)
            found = SearchBelow(SelectedNode(), number, version, includeTarget, net);
        if (!found)
            found = SearchBelow(nullptr, number, version, includeTarget, net);
    } catch (...) {
        m_clearing = false;
        throw;
    }
    m_clearing = false;
    // The miss is stored after the search, because nodes expanded on the way pass through
    // RefreshNode, which clears m_missed.
    if (m_missMemos > 0 && !found)
        m_missed = search;
    DoSelectionChange();
    return found;
}

// As long as one such object lives, SelectModule remembers its last failed search and answers a
// repeat at once. The counter allows nesting; the memory goes with the last object, or earlier
// through ClearTree, RefreshNode or DatabaseStateChanged.
TFormZubTreeView::TMissMemo::TMissMemo(TFormZubTreeView &tree)
    : m_tree(&tree)
{
    ++tree.m_missMemos;
}

TFormZubTreeView::TMissMemo::~TMissMemo()
{
    if (m_tree && --m_tree->m_missMemos == 0)
        m_tree->m_missed.reset();
}

// --- next and previous assembly ---------------------------------------------------------------

TZubTreeNode *TFormZubTreeView::NodeBelow(TZubTreeNode *node) const
{
    // tree order over the nodes read so far
    if (node->ChildCount() > 0 && node->Child(0)->Kind == TZubTreeNode::Assembly)
        return node->Child(0);
    // With nothing below, the walk climbs until a node has a next sibling. For A with the children
    // B and C, C follows a childless B; after C comes A's next sibling, or null if A is the last
    // root.
    for (TZubTreeNode *up = node; up != nullptr && up != m_model->Top(); up = up->Parent()) {
        TZubTreeNode *parent = up->Parent();
        const int row = up->Row();
        if (row + 1 < parent->ChildCount())
            return parent->Child(row + 1);
    }
    return nullptr;
}

TZubTreeNode *TFormZubTreeView::NodeAbove(TZubTreeNode *node) const
{
    // The node above is the last descendant of the previous sibling: if B has the children D and
    // E, a childless E stands above B's next sibling C. A first child has its parent above it, the
    // first root nothing.
    TZubTreeNode *parent = node->Parent();
    const int row = node->Row();
    if (row == 0)
        return parent == m_model->Top() ? nullptr : parent;
    TZubTreeNode *above = parent->Child(row - 1);
    while (above->ChildCount() > 0
        && above->Child(above->ChildCount() - 1)->Kind == TZubTreeNode::Assembly)
        above = above->Child(above->ChildCount() - 1);
    return above;
}

TZubTreeNode *TFormZubTreeView::NextNode(bool flag)
{
    TZubTreeNode *selected = SelectedNode();
    if (selected == nullptr)
        return nullptr;
    // With this setting the node is read first so that its children can be the next stop; flag has
    // no effect then.
    if (m_navigationWithExpand) {
        ExpandNode(selected);
        return NodeBelow(selected);
    }
    if (flag) {
        // With flag set, an unopened node is not entered: next comes its sibling or the next
        // sibling of the nearest ancestor that has one. Without flag the move stays among
        // siblings.
        if (selected->Expanded)
            return NodeBelow(selected);
        for (TZubTreeNode *up = selected; up != m_model->Top(); up = up->Parent()) {
            if (up->Row() + 1 < up->Parent()->ChildCount())
                return up->Parent()->Child(up->Row() + 1);
        }
        return nullptr;
    }
    const int row = selected->Row();
    return row + 1 < selected->Parent()->ChildCount() ? selected->Parent()->Child(row + 1)
                                                      : nullptr;
}

TZubTreeNode *TFormZubTreeView::PreviousNode(bool flag)
{
    TZubTreeNode *selected = SelectedNode();
    if (selected == nullptr)
        return nullptr;
    const int row = selected->Row();
    TZubTreeNode *parent = selected->Parent();
    if (m_navigationWithExpand) {
        // For a first child the target is the parent, which needs no opening. Otherwise the
        // previous sibling has to be opened down to its last descendant, or NodeAbove would stop
        // at the nodes read so far. A marker or a node without children ends the descent.
        TZubTreeNode *open = row > 0 ? parent->Child(row - 1)
                                     : (parent == m_model->Top() ? nullptr : parent);
        if (open == nullptr)
            return nullptr;
        if (open != parent) {
            // open the previous sibling with its last descendants
            for (TZubTreeNode *last = open; last != nullptr;) {
                ExpandNode(last);
                last = last->ChildCount() > 0
                        && last->Child(last->ChildCount() - 1)->Kind == TZubTreeNode::Assembly
                    ? last->Child(last->ChildCount() - 1)
                    : nullptr;
            }
        }
        return NodeAbove(selected);
    }
    if (flag) {
        if (row == 0)
            return parent == m_model->Top() ? nullptr : parent;
        TZubTreeNode *above = parent->Child(row - 1);
        // Unlike NodeAbove, this descent enters only nodes marked Expanded, and nothing is read
        // from the database.
        while (above->Expanded && above->ChildCount() > 0
            && above->Child(above->ChildCount() - 1)->Kind == TZubTreeNode::Assembly)
            above = above->Child(above->ChildCount() - 1);
        return above;
    }
    return row > 0 ? parent->Child(row - 1) : nullptr;
}

bool TFormZubTreeView::SelectNext(bool flag)
{
    TZubTreeNode *next = NextNode(flag);
    if (next == nullptr)
        return false;
    SelectNode(next);
    m_tree->setFocus();
    return true;
}

bool TFormZubTreeView::CanSelectNext(bool flag)
{
    TZubTreeNode *selected = SelectedNode();
    if (selected == nullptr)
        return false;
    // NextNode would expand the selected node here, so the answer is worked out without it: a
    // placeholder counts as a successor, a recursion marker does not.
    if (m_navigationWithExpand) {
        // anything after the selected node, read or not yet read
        if (selected->ChildCount() > 0 && selected->Child(0)->Kind != TZubTreeNode::Marker)
            return true;
        for (TZubTreeNode *up = selected; up != m_model->Top(); up = up->Parent()) {
            if (up->Row() + 1 < up->Parent()->ChildCount())
                return true;
        }
        return false;
    }
    return NextNode(flag) != nullptr;
}

bool TFormZubTreeView::SelectPrevious(bool flag)
{
    TZubTreeNode *previous = PreviousNode(flag);
    if (previous == nullptr)
        return false;
    SelectNode(previous);
    m_tree->setFocus();
    return true;
}

bool TFormZubTreeView::CanSelectPrevious(bool flag)
{
    TZubTreeNode *selected = SelectedNode();
    if (selected == nullptr)
        return false;
    if (m_navigationWithExpand)
        return selected->Parent() != m_model->Top();
    return PreviousNode(flag) != nullptr;
}

// --- pop-up menu ------------------------------------------------------------------------------

bool TFormZubTreeView::CanCopy() const
{
    const TZubTreeNode *node = SelectedNode();
    return node != nullptr && !(node->Record.K_SACH == u"0"_s && node->Record.K_SVER.isEmpty());
}

void TFormZubTreeView::CopySelected()
{
    if (!CanCopy())
        return;
    const TZubTreeNode *node = SelectedNode();
    // SelectedCaption reads a caption that is still unknown, so the "..." of the display does not
    // reach the clipboard. In authoring mode the assembly's number and version go to a second
    // clipboard as well; if the configuration cannot be had, the text copy stands alone.
    CopyTextToClipboard(SelectedCaption());
    bool authoring = false;
    try {
        authoring = GetConfig() != nullptr && GetConfig()->IsAuthoringMode();
    } catch (const QKException &) {
    }
    if (authoring)
        KeldmarClipBoard().CopyAssembly(node->Record.K_SACH, node->Record.K_SVER);
}

void TFormZubTreeView::ShowPopup(const QPoint &point)
{
    // a right click selects the item under the mouse first
    const QModelIndex index = m_tree->indexAt(point);
    if (TZubTreeNode *node = m_model->NodeOf(index); node && node->Kind == TZubTreeNode::Assembly)
        SelectNode(node);
    // The menu states are set after the selection, which the click may have changed. A click on an
    // empty area keeps the earlier selection, and the commands then apply to that.
    m_menuItemCopy->setEnabled(CanCopy());
    m_menuItemUpdate->setEnabled(SelectedNode() != nullptr);
    m_popup->popup(m_tree->viewport()->mapToGlobal(point));
}

#include "moc_zub_tree_view.cpp"
