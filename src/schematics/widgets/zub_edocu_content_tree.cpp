/*
 * Builds the content tree of a schematic from ETREE rows and turns selections in it into page
 * changes. Load clears the tree and lets LoadLevel fill it recursively, one key per level, with
 * nodes that own their records. The navigation methods search the nodes in tree order and end in
 * SelectNode; the resulting change of the current item reaches NodeChanged, which calls
 * OnSheetChanged. A listener then asks CurrentSheet what to show. Zoom and position travel
 * separately through OnPageLinkView, after the selection.
 */
#include "schematics/widgets/zub_edocu_content_tree.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_html_snippets.h"
#include "controls/zub_html_delegate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Holds the title as plain text beside the HTML in the display role, so that lookups compare
// against what was passed in and not against markup.
constexpr int PlainTextRole = Qt::UserRole + 1;

// A tree node that owns its record.
class TContentNode : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Deleting the node deletes the record, so a pointer from RecordOf is good only until the next
    // Clear or Load.
    std::unique_ptr<TEDocuContentRecord> Record;
};

// Both forms of the title are written together here; setting the text alone would leave
// DisplayText and GoToTitle working with the old title.
void SetNodeText(QTreeWidgetItem *node, const QString &title)
{
    node->setText(0, TextToHtmlLabel(title));
    node->setData(0, PlainTextRole, title);
}

} // namespace

TFormEDocuContentTreePanel::TFormEDocuContentTreePanel(QWidget *owner)
    : TEDocuDetailForm(owner)
{
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    TreeView = new QTreeWidget(PanelMain);
    TreeView->setHeaderHidden(true);
    TreeView->setColumnCount(1);
    TreeView->setMouseTracking(true);
    m_delegate = new TZubHtmlDelegate(TreeView);
    m_delegate->SetLineHints(true);
    TreeView->setItemDelegate(m_delegate);
    PanelNotFound = new QWidget(PanelMain);
    auto *notFoundLayout = new QVBoxLayout(PanelNotFound);
    LabelNotFound = Translated(new QLabel(PanelNotFound), u"!!Kein Schaltplan ausgewählt..."_s);
    notFoundLayout->addWidget(LabelNotFound);
    notFoundLayout->addStretch();
    PanelNotFound->hide();
    layout->addWidget(PanelNotFound);
    layout->addWidget(TreeView);
    connect(
        TreeView, &QTreeWidget::currentItemChanged, this, &TFormEDocuContentTreePanel::NodeChanged);
    // Runs last because PanelMain must exist; null puts it into this form until another host is
    // given.
    EmbedInto(nullptr);
}

TFormEDocuContentTreePanel::~TFormEDocuContentTreePanel()
{
    // The callbacks are dropped before anything else, so a late selection change cannot reach a
    // listener during teardown.
    OnSheetChanged = nullptr;
    OnPageLinkView = nullptr;
    // the tree outlives this part of the form: its last signals find no one
    TreeView->disconnect(this);
}

void TFormEDocuContentTreePanel::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

const TEDocuContentRecord *TFormEDocuContentTreePanel::RecordOf(const QTreeWidgetItem *node)
{
    // The cast gives null both for a null node and for the plain recursion marker, which is how
    // callers tell the marker from real entries.
    const auto *content = dynamic_cast<const TContentNode *>(node);
    return content != nullptr ? content->Record.get() : nullptr;
}

QString TFormEDocuContentTreePanel::DisplayText(const QTreeWidgetItem *node)
{
    return node != nullptr ? node->data(0, PlainTextRole).toString() : QString();
}

bool TFormEDocuContentTreePanel::DatabaseConnected()
{
    TZubDbsBase *database = GetDbs();
    return database != nullptr && database->IsConnected();
}

// Emptying the tree can itself report a change of the current item. The remembered node is reset
// first, so NodeChanged finds nothing to repaint for; its null current item also keeps
// OnSheetChanged quiet.
void TFormEDocuContentTreePanel::Clear()
{
    m_lastSelected = nullptr;
    TreeView->clear();
}

void TFormEDocuContentTreePanel::Load()
{
    Clear();
    // The top level of the contents is stored under key 0.
    LoadLevel(nullptr, u"0"_s);
}

void TFormEDocuContentTreePanel::LoadLevel(QTreeWidgetItem *parent, const QString &key)
{
    // An empty key ends the descent. The connection test also has to come before the database
    // pointer is dereferenced below.
    if (key.isEmpty() || !DatabaseConnected())
        return;
    // Stops cycles in the data by comparing the key with the level of each ancestor. Example: a
    // node of level 0 leads to level 5, and a node there leads back to 0. Loading 0 below it meets
    // the first node's Key 0, so a marker is added instead of another round. The same level may
    // still appear in two separate branches.
    for (const QTreeWidgetItem *up = parent; up != nullptr; up = up->parent()) {
        const TEDocuContentRecord *record = RecordOf(up);
        if (record != nullptr && record->Key == key) {
            auto *marker = new QTreeWidgetItem(parent);
            SetNodeText(marker, TranslateW(u"!!Rekursion entdeckt!"_s));
            return;
        }
    }
    TEDocuSchematic &schematic = GetSchematic();
    TZubDbsBase &database = *GetDbs();
    QString language;
    GetDataBaseLanguage(language);
    TreeView->setUpdatesEnabled(false);
    // The guard turns painting back on however the method is left, an exception included.
    auto repaint = qScopeGuard([this] {
        TreeView->setUpdatesEnabled(true);
        TreeView->viewport()->update();
    });
    TZubRecords rows;
    database.ReadRecords(rows, u"ETREE"_s, { schematic.Schema(), schematic.SchemaVer(), key },
        { u"ET_SCHEMA"_s, u"ET_SCHEMAVER"_s, u"ET_KEY"_s });
    // The sequence numbers are text; natural order puts 2 before 10, where plain text order would
    // not.
    rows.SortTyped({ u"ET_LFDNR"_s }, { quint8(SortNatural) });
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        auto *node = parent != nullptr ? new TContentNode(parent) : new TContentNode(TreeView);
        // The values are matched by position, so their order must follow the fields of
        // TEDocuContentRecord.
        node->Record = std::make_unique<TEDocuContentRecord>(
            TEDocuContentRecord { row.ValueOrEmpty(u"ET_KEY"_s), row.ValueOrEmpty(u"ET_LFDNR"_s),
                row.ValueOrEmpty(u"ET_DESTKEY"_s), row.ValueOrEmpty(u"ET_DESTSHEET"_s) });
        QString title
            = schematic.TranslateText(database, row.ValueOrEmpty(u"ET_TITLE"_s), language);
        const QString sheet = node->Record->DestSheet;
        // An entry without a title of its own borrows the title of the sheet it names. If that row
        // is not found either, the node stays with an empty text.
        if (title.isEmpty() && !sheet.isEmpty()) {
            TZubRecord sheetRow;
            if (database.ReadRecord(sheetRow, u"ESHEET"_s,
                    { schematic.Schema(), schematic.SchemaVer(), sheet },
                    { u"ES_SCHEMA"_s, u"ES_SCHEMAVER"_s, u"ES_SHEET"_s }))
                title = schematic.TranslateText(
                    database, sheetRow.ValueOrEmpty(u"ES_TITLE"_s), language);
        }
        SetNodeText(node, title);
        // The levels below are read at once and not on expansion, so navigation can find sheets in
        // collapsed branches.
        if (!node->Record->DestKey.isEmpty())
            LoadLevel(node, node->Record->DestKey);
    }
}

QList<QTreeWidgetItem *> TFormEDocuContentTreePanel::NodesInTreeOrder() const
{
    QList<QTreeWidgetItem *> nodes;
    for (QTreeWidgetItemIterator it(TreeView); *it != nullptr; ++it)
        nodes.append(*it);
    return nodes;
}

// Both outputs are cleared first, so nothing stale is left on failure. A section without a sheet
// returns false but still delivers its text.
bool TFormEDocuContentTreePanel::CurrentSheet(QString &sheet, QString &text) const
{
    sheet.clear();
    text.clear();
    const QTreeWidgetItem *node = TreeView->currentItem();
    if (node == nullptr)
        return false;
    if (const TEDocuContentRecord *record = RecordOf(node))
        sheet = record->DestSheet;
    text = DisplayText(node);
    return !sheet.isEmpty();
}

// Opens the ancestors from the parent upwards, then makes the node current. That step fires
// NodeChanged unless the node was current already.
void TFormEDocuContentTreePanel::SelectNode(QTreeWidgetItem *node)
{
    for (QTreeWidgetItem *up = node->parent(); up != nullptr; up = up->parent())
        up->setExpanded(true);
    TreeView->setCurrentItem(node);
    TreeView->scrollToItem(node);
}

// Picks the first node in tree order that names the sheet. OnPageLinkView follows the selection,
// so the listener gets zoom and position after OnSheetChanged. If the node was already current,
// only OnPageLinkView is called, which still allows a jump within the shown sheet.
bool TFormEDocuContentTreePanel::GoToSheet(
    const QString &sheet, const QString &zoom, const QString &top, const QString &left)
{
    if (sheet.isEmpty())
        return false;
    for (QTreeWidgetItem *node : NodesInTreeOrder()) {
        const TEDocuContentRecord *record = RecordOf(node);
        if (record == nullptr || record->DestSheet != sheet)
            continue;
        SelectNode(node);
        if (OnPageLinkView)
            OnPageLinkView(this, zoom, top, left);
        return true;
    }
    return false;
}

// Compares the whole plain title, case included. Unlike GoToSheet it also accepts nodes that name
// no sheet, such as sections.
bool TFormEDocuContentTreePanel::GoToTitle(
    const QString &text, const QString &zoom, const QString &top, const QString &left)
{
    for (QTreeWidgetItem *node : NodesInTreeOrder()) {
        if (DisplayText(node) != text)
            continue;
        SelectNode(node);
        if (OnPageLinkView)
            OnPageLinkView(this, zoom, top, left);
        return true;
    }
    return false;
}

void TFormEDocuContentTreePanel::FirstSheet()
{
    for (QTreeWidgetItem *node : NodesInTreeOrder())
        if (const TEDocuContentRecord *record = RecordOf(node);
            record && !record->DestSheet.isEmpty()) {
            GoToSheet(record->DestSheet, QString(), QString(), QString());
            return;
        }
}

void TFormEDocuContentTreePanel::LastSheet()
{
    const QList<QTreeWidgetItem *> nodes = NodesInTreeOrder();
    for (auto it = nodes.crbegin(); it != nodes.crend(); ++it)
        if (const TEDocuContentRecord *record = RecordOf(*it);
            record && !record->DestSheet.isEmpty()) {
            // the sheet's first node in tree order is the one selected
            GoToSheet(record->DestSheet, QString(), QString(), QString());
            return;
        }
}

// Looks ahead from the current node, skipping sections and markers that name no sheet. The result
// is empty without a current node or after the last sheet, so NextSheet then does nothing.
QString TFormEDocuContentTreePanel::GetNextSheet() const
{
    const QList<QTreeWidgetItem *> nodes = NodesInTreeOrder();
    const qsizetype at = nodes.indexOf(TreeView->currentItem());
    if (TreeView->currentItem() == nullptr || at < 0)
        return QString();
    for (qsizetype i = at + 1; i < nodes.size(); ++i)
        if (const TEDocuContentRecord *record = RecordOf(nodes.at(i));
            record && !record->DestSheet.isEmpty())
            return record->DestSheet;
    return QString();
}

QString TFormEDocuContentTreePanel::GetPreviousSheet() const
{
    const QList<QTreeWidgetItem *> nodes = NodesInTreeOrder();
    const qsizetype at = nodes.indexOf(TreeView->currentItem());
    if (TreeView->currentItem() == nullptr || at < 0)
        return QString();
    for (qsizetype i = at - 1; i >= 0; --i)
        if (const TEDocuContentRecord *record = RecordOf(nodes.at(i));
            record && !record->DestSheet.isEmpty())
            return record->DestSheet;
    return QString();
}

void TFormEDocuContentTreePanel::NextSheet()
{
    const QString sheet = GetNextSheet();
    if (!sheet.isEmpty())
        GoToSheet(sheet, QString(), QString(), QString());
}

void TFormEDocuContentTreePanel::PreviousSheet()
{
    const QString sheet = GetPreviousSheet();
    if (!sheet.isEmpty())
        GoToSheet(sheet, QString(), QString(), QString());
}

// Turning the content off also empties the tree. Turning it on loads nothing; that takes a call of
// Load.
void TFormEDocuContentTreePanel::ShowContent(bool visible)
{
    PanelNotFound->setVisible(!visible);
    TreeView->setEnabled(visible);
    if (!visible)
        Clear();
}

// A lost connection empties the tree, while a new one does not fill it by itself.
void TFormEDocuContentTreePanel::DatabaseStateChanged()
{
    if (!DatabaseConnected())
        Clear();
}

void TFormEDocuContentTreePanel::NodeChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    Q_UNUSED(previous);
    if (m_lastSelected != nullptr)
        TreeView->viewport()->update();
    m_lastSelected = current;
    // The listener hears of any node with a record, even one without a sheet, and learns the
    // difference from the result of CurrentSheet.
    if (current != nullptr && RecordOf(current) != nullptr && DatabaseConnected() && OnSheetChanged)
        OnSheetChanged(this);
}

#include "moc_zub_edocu_content_tree.cpp"
