#include "schematics/widgets/zub_edocu_schematics_tree.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_open_document.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{
const QString Placeholder = u"..."_s;
constexpr int IdleBudgetMs = 100;

TEDocuPickerRunner &PickerRunner()
{
    static TEDocuPickerRunner runner;
    return runner;
}
} // namespace

// --- the record -------------------------------------------------------------------------

void TEDocuStructRecord::Assign(const TZubRecord &record)
{
    static const QStringList fields { u"ES_KEY"_s, u"ES_KEYVER"_s, u"ES_LFDNR"_s, u"ES_KEYDEST"_s,
        u"ES_KEYDESTVER"_s, u"ES_DESTSCHEMAENTRY"_s, u"ES_DESTSCHEMAENTRYVER"_s };
    for (const QString &field : fields)
        if (!record.HasField(field))
            throw QKException(u"TEDocuStructRecord.Assign: wrong Data."_s);
    Key = record.ValueOrEmpty(fields[0]);
    KeyVer = record.ValueOrEmpty(fields[1]);
    LfdNr = record.ValueOrEmpty(fields[2]);
    KeyDest = record.ValueOrEmpty(fields[3]);
    KeyDestVer = record.ValueOrEmpty(fields[4]);
    DestSchemaEntry = record.ValueOrEmpty(fields[5]);
    DestSchemaEntryVer = record.ValueOrEmpty(fields[6]);
}

// --- the tree items ---------------------------------------------------------------------

class TFormEDocuSchematicsTree::TItem : public QTreeWidgetItem
{
public:
    TItem(TFormEDocuSchematicsTree &form, std::unique_ptr<TEDocuStructRecord> record)
        : Record(std::move(record))
        , m_form(form)
    {
    }
    ~TItem() override { m_form.ItemGone(this); }

    std::unique_ptr<TEDocuStructRecord> Record;

private:
    TFormEDocuSchematicsTree &m_form;
};

const TEDocuStructRecord *TFormEDocuSchematicsTree::RecordOf(const QTreeWidgetItem *item)
{
    const auto *own = dynamic_cast<const TItem *>(item);
    return own ? own->Record.get() : nullptr;
}

// --- the tree form ----------------------------------------------------------------------

TFormEDocuSchematicsTree::TFormEDocuSchematicsTree(QWidget *owner)
    : TZubForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setMouseTracking(true);
    layout->addWidget(m_tree);
    m_rootPosition.SetRoot();

    connect(m_tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!m_selectingByProgram)
            LoadChildren(item);
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem *item) { Collapsed(item); });
    connect(m_tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (OnSelectionChange)
            OnSelectionChange(*this);
    });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (OnDblClick)
            OnDblClick(*this);
    });
    connect(m_tree, &QTreeWidget::itemEntered, this,
        [this](QTreeWidgetItem *item) { m_hotItem = item; });
}

TFormEDocuSchematicsTree::~TFormEDocuSchematicsTree()
{
    m_destroying = true;
    m_tree->clear();
}

QString TFormEDocuSchematicsTree::Language()
{
    if (!m_language.isEmpty())
        return m_language;
    TZubConfig *config = GetConfig();
    return config ? config->GetDataBaseSprache() : QString();
}

bool TFormEDocuSchematicsTree::Connected()
{
    TZubDbsBase *database = GetDbs();
    return database && database->IsConnected();
}

void TFormEDocuSchematicsTree::ItemGone(QTreeWidgetItem *item)
{
    if (m_hotItem == item)
        m_hotItem = nullptr;
    if (!m_destroying) {
        m_pending.removeAll(item);
        m_withChildren.remove(item);
    }
}

TFormEDocuSchematicsTree::TItem *TFormEDocuSchematicsTree::AddItem(
    QTreeWidgetItem *parent, const QString &caption, std::unique_ptr<TEDocuStructRecord> record)
{
    auto *item = new TItem(*this, std::move(record));
    item->setText(0, caption);
    if (parent)
        parent->addChild(item);
    else
        m_tree->addTopLevelItem(item);
    return item;
}

void TFormEDocuSchematicsTree::SetRootPosition(const TEDocuPosition *position)
{
    if (position)
        m_rootPosition.Assign(*position);
    else
        m_rootPosition.SetRoot();
    Rebuild();
}

void TFormEDocuSchematicsTree::Rebuild()
{
    m_pending.clear();
    m_withChildren.clear();
    m_tree->clear();
    m_emptiedByClose = false;
    if (!Connected())
        return;
    TZubDbsBase &database = *GetDbs();
    auto record = std::make_unique<TEDocuStructRecord>();
    if (m_rootPosition.IsNode()) {
        record->KeyDest = m_rootPosition.NodeKey();
        record->KeyDestVer = m_rootPosition.NodeKeyVer();
    } else {
        record->Key = m_rootPosition.EntryKey();
        record->KeyVer = m_rootPosition.EntryKeyVer();
        record->LfdNr = m_rootPosition.EntryLfdNr();
        TZubRecord row;
        if (database.ReadRecord(row, u"ESTRUCT"_s, { record->Key, record->KeyVer, record->LfdNr },
                { u"ES_KEY"_s, u"ES_KEYVER"_s, u"ES_LFDNR"_s })) {
            // the entry's own sub-structure is what the root item opens
            record->KeyDest = row.ValueOrEmpty(u"ES_KEYDEST"_s);
            record->KeyDestVer = row.ValueOrEmpty(u"ES_KEYDESTVER"_s);
            record->DestSchemaEntry = row.ValueOrEmpty(u"ES_DESTSCHEMAENTRY"_s);
            record->DestSchemaEntryVer = row.ValueOrEmpty(u"ES_DESTSCHEMAENTRYVER"_s);
        }
    }
    const QString key = record->KeyDest;
    const QString version = record->KeyDestVer;
    TItem *root = AddItem(nullptr, m_rootPosition.GetTitle(database, Language()), std::move(record));
    AddChildren(root, key, version, false);
    m_tree->setCurrentItem(root);
}

void TFormEDocuSchematicsTree::MarkExpandable(QTreeWidgetItem *item)
{
    if (!m_pending.contains(item))
        m_pending.append(item);
    if (!item->isExpanded() && item->childCount() == 0)
        AddItem(item, Placeholder, nullptr);
}

void TFormEDocuSchematicsTree::LoadChildren(QTreeWidgetItem *item)
{
    const auto cursor = SetScreenCursor(QCursor(Qt::WaitCursor));
    m_tree->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> previous;
    for (int i = 0; i < item->childCount(); ++i)
        previous.append(item->child(i));
    if (const TEDocuStructRecord *record = RecordOf(item))
        AddChildren(item, record->KeyDest, record->KeyDestVer, true);
    for (QTreeWidgetItem *child : previous)
        if (item->indexOfChild(child) >= 0)
            delete child;
    m_pending.removeAll(item);
    m_tree->setUpdatesEnabled(true);
}

void TFormEDocuSchematicsTree::AddChildren(
    QTreeWidgetItem *item, const QString &key, const QString &version, bool forced)
{
    if ((key.isEmpty() && version.isEmpty()) || !Connected())
        return;
    if (!item->isExpanded() && !forced) {
        MarkExpandable(item);
        return;
    }
    for (const QTreeWidgetItem *ancestor = item; ancestor; ancestor = ancestor->parent()) {
        const TEDocuStructRecord *record = RecordOf(ancestor);
        if (record && record->Key == key && record->KeyVer == version) {
            AddItem(item, TranslateW(u"!!Rekursion entdeckt!"_s),
                std::make_unique<TEDocuStructRecord>());
            return;
        }
    }
    TZubDbsBase &database = *GetDbs();
    TZubRecords rows;
    database.ReadRecords(rows, u"ESTRUCT"_s, { key, version }, { u"ES_KEY"_s, u"ES_KEYVER"_s });
    if (const TZubFilter *filter = database.GetFilter())
        filter->FilterRecords(u"ESTRUCT"_s, rows);
    std::vector<const TZubRecord *> sorted;
    for (int i = 0; i < rows.Count(); ++i)
        sorted.push_back(rows.GetRecord(i));
    std::stable_sort(sorted.begin(), sorted.end(), [](const TZubRecord *a, const TZubRecord *b) {
        return CompareNaturalTexts(a->ValueOrEmpty(u"ES_LFDNR"_s), b->ValueOrEmpty(u"ES_LFDNR"_s))
            < 0;
    });
    const QString language = Language();
    for (const TZubRecord *row : sorted) {
        auto record = std::make_unique<TEDocuStructRecord>();
        record->Assign(*row);
        TEDocuPosition position;
        position.SetEntry(record->Key, record->KeyVer, record->LfdNr);
        TItem *child = AddItem(item, position.GetTitle(database, language), std::move(record));
        MarkExpandable(child);
    }
}

void TFormEDocuSchematicsTree::Collapsed(QTreeWidgetItem *item)
{
    m_tree->setUpdatesEnabled(false);
    qDeleteAll(item->takeChildren());
    AddItem(item, Placeholder, nullptr);
    if (!m_pending.contains(item))
        m_pending.append(item);
    m_tree->setUpdatesEnabled(true);
}

bool TFormEDocuSchematicsTree::HasStructureChildren(const TEDocuStructRecord &record)
{
    if (record.KeyDest.isEmpty() && record.KeyDestVer.isEmpty())
        return false;
    return GetDbs()->RecordExists(
        u"ESTRUCT"_s, { u"ES_KEY"_s, u"ES_KEYVER"_s }, { record.KeyDest, record.KeyDestVer });
}

void TFormEDocuSchematicsTree::DoIdle(bool &done)
{
    if (!Connected() || m_pending.isEmpty())
        return;
    if (QTreeWidgetItem *selected = m_tree->currentItem(); m_pending.removeAll(selected) > 0)
        m_pending.prepend(selected);
    QElapsedTimer clock;
    clock.start();
    bool handled = false;
    for (int round = 0; round < 2; ++round) {
        const QList<QTreeWidgetItem *> items = m_pending;
        for (QTreeWidgetItem *item : items) {
            if (clock.elapsed() >= IdleBudgetMs)
                break;
            if (!m_pending.contains(item) || m_withChildren.contains(item))
                continue;
            if (round == 0) {
                const QRect area = m_tree->visualItemRect(item);
                if (!area.isValid() || !m_tree->viewport()->rect().intersects(area))
                    continue;
            }
            handled = true;
            const TEDocuStructRecord *record = RecordOf(item);
            if (item->isExpanded() || !record) {
                m_pending.removeAll(item);
                continue;
            }
            if (!HasStructureChildren(*record)) {
                qDeleteAll(item->takeChildren());
                m_pending.removeAll(item);
            } else {
                // stays pending for a selection by the program, but is not
                // asked again
                m_withChildren.insert(item);
            }
        }
    }
    if (handled)
        done = false;
}

void TFormEDocuSchematicsTree::DatabaseStateChanged()
{
    if (!Connected()) {
        if (m_tree->topLevelItemCount() > 0 || !m_pending.isEmpty()) {
            m_pending.clear();
            m_withChildren.clear();
            m_tree->clear();
            m_emptiedByClose = true;
        }
    } else if (m_emptiedByClose) {
        Rebuild();
    }
}

TEDocuPosition TFormEDocuSchematicsTree::PositionOf(const QTreeWidgetItem *item) const
{
    TEDocuPosition position;
    const TEDocuStructRecord *record = RecordOf(item);
    if (!record)
        return position;
    if (!item->parent())
        position.SetNode(record->KeyDest, record->KeyDestVer);
    else if (record->Key.isEmpty() && record->KeyVer.isEmpty() && record->LfdNr.isEmpty())
        position.SetRoot();
    else
        position.SetEntry(record->Key, record->KeyVer, record->LfdNr);
    return position;
}

void TFormEDocuSchematicsTree::LoadAllPending()
{
    bool loaded = true;
    while (loaded) {
        loaded = false;
        const QList<QTreeWidgetItem *> items = m_pending;
        for (QTreeWidgetItem *item : items) {
            if (!m_pending.contains(item))
                continue;
            m_pending.removeAll(item);
            if (item->isExpanded())
                continue;
            LoadChildren(item);
            loaded = true;
        }
    }
}

void TFormEDocuSchematicsTree::SelectFirst(
    const std::function<bool(const QTreeWidgetItem *)> &matches)
{
    LoadAllPending();
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        if (!matches(*it))
            continue;
        m_selectingByProgram = true;
        for (QTreeWidgetItem *parent = (*it)->parent(); parent; parent = parent->parent())
            parent->setExpanded(true);
        m_tree->setCurrentItem(*it);
        m_tree->scrollToItem(*it);
        m_selectingByProgram = false;
        return;
    }
}

void TFormEDocuSchematicsTree::SelectSchematic(const QString &schema, const QString &version)
{
    if (schema.isEmpty() && version.isEmpty())
        return;
    SelectFirst([&](const QTreeWidgetItem *item) {
        const TEDocuStructRecord *record = RecordOf(item);
        return record && record->DestSchemaEntry == schema
            && record->DestSchemaEntryVer == version;
    });
}

void TFormEDocuSchematicsTree::SelectPosition(const TEDocuPosition &position)
{
    SelectFirst([&](const QTreeWidgetItem *item) {
        return RecordOf(item) && PositionOf(item).IsEqual(position);
    });
}

bool TFormEDocuSchematicsTree::GetSelectedSchematic(
    QString &schema, QString &caption, QString &version) const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    const TEDocuStructRecord *record = item ? RecordOf(item) : nullptr;
    if (!record || !record->NamesSchematic())
        return false;
    schema = record->DestSchemaEntry;
    version = record->DestSchemaEntryVer;
    caption = item->text(0);
    return true;
}

bool TFormEDocuSchematicsTree::GetSelectedPosition(TEDocuPosition &position) const
{
    const QTreeWidgetItem *item = m_tree->currentItem();
    if (!item || !RecordOf(item))
        return false;
    position = PositionOf(item);
    return true;
}

// --- the picker ---------------------------------------------------------------------------

TFormEDocuDlgSelectSchematic::TFormEDocuDlgSelectSchematic(QWidget *owner, bool schematicMode)
    : TZubForm(owner)
    , m_schematicMode(schematicMode)
{
    SetCaption(TranslateW(u"!!Wählen Sie den gewünschten Schaltplan"_s));
    auto *layout = new QVBoxLayout(this);
    auto *treePanel = new QWidget(this);
    auto *treeLayout = new QVBoxLayout(treePanel);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    m_tree = new TFormEDocuSchematicsTree(treePanel);
    m_tree->setWindowFlags(Qt::Widget);
    treeLayout->addWidget(m_tree);
    m_toolbarPanel = new QWidget(this);
    m_toolbarPanel->hide();
    auto *buttons = new QWidget(this);
    auto *buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->addStretch();
    m_ok = Translated(new QPushButton(buttons), u"!!OK"_s);
    m_ok->setDefault(true);
    m_cancel = Translated(new QPushButton(buttons), u"!!Abbrechen"_s);
    buttonLayout->addWidget(m_ok);
    buttonLayout->addWidget(m_cancel);
    layout->addWidget(m_toolbarPanel);
    layout->addWidget(treePanel, 1);
    layout->addWidget(buttons);
    resize(420, 520);

    connect(m_ok, &QPushButton::clicked, this, [this] {
        if (!CanAccept())
            return;
        m_accepted = true;
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] { reject(); });
    m_tree->OnSelectionChange = [this](TFormEDocuSchematicsTree &) { UpdateButtons(); };
    m_tree->OnDblClick = [this](TFormEDocuSchematicsTree &) {
        if (CanAccept())
            m_ok->click();
    };
}

TFormEDocuDlgSelectSchematic::~TFormEDocuDlgSelectSchematic()
{
    // the tree outlives this part of the dialog: its selection changes while
    // it is taken down must not call back into a dialog already half gone
    m_tree->OnSelectionChange = nullptr;
    m_tree->OnDblClick = nullptr;
}

bool TFormEDocuDlgSelectSchematic::CanAccept() const
{
    if (m_schematicMode) {
        QString schema, caption, version;
        return m_tree->GetSelectedSchematic(schema, caption, version);
    }
    TEDocuPosition position;
    return m_tree->GetSelectedPosition(position);
}

void TFormEDocuDlgSelectSchematic::UpdateButtons()
{
    m_ok->setEnabled(CanAccept());
}

bool TFormEDocuDlgSelectSchematic::Execute()
{
    UpdateButtons();
    if (const TEDocuPickerRunner &runner = PickerRunner())
        return runner(*this) && CanAccept();
    return ShowModal() == QDialog::Accepted && m_accepted;
}

void SetEDocuPickerRunner(TEDocuPickerRunner runner)
{
    PickerRunner() = std::move(runner);
}

bool SelectEDocuSchematic(QString &schema, QString &version, QString &caption,
    const TEDocuPosition *rootPosition, QWidget *owner, TEDocuPosition *position)
{
    TFormEDocuDlgSelectSchematic dialog(owner, true);
    dialog.Tree()->SetRootPosition(rootPosition);
    dialog.Tree()->SelectSchematic(schema, version);
    if (!dialog.Execute())
        return false;
    QString chosenSchema, chosenVersion;
    if (!dialog.Tree()->GetSelectedSchematic(chosenSchema, caption, chosenVersion))
        return false;
    schema = chosenSchema;
    version = chosenVersion;
    if (position)
        dialog.Tree()->GetSelectedPosition(*position);
    return true;
}

bool SelectEDocuPosition(const TEDocuPosition *select, TEDocuPosition &position, QWidget *owner,
    const TEDocuPosition *rootPosition)
{
    TFormEDocuDlgSelectSchematic dialog(owner, false);
    dialog.Tree()->SetRootPosition(rootPosition);
    if (select)
        dialog.Tree()->SelectPosition(*select);
    if (!dialog.Execute())
        return false;
    return dialog.Tree()->GetSelectedPosition(position);
}

#include "moc_zub_edocu_schematics_tree.cpp"
