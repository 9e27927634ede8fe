// The documentation tree: nodes, their children, chapter keys and copies.

#include "authoring/zub_doku_knoten.h"

#include "authoring/authoring_logging.h"
#include "model/zub_catalogue_names.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

// The root and the orphan node are pseudo entries: they are recognised by these numbers together
// with an empty version and LfdNr. SaveChildren, Reload, RevertToStored and CheckLanguages leave
// their own record alone and treat just their entries.
const QString RootNode = u"0"_s;
const QString OrphanNode = u"$$"_s;

QString ExceptionText(const std::exception &e)
{
    return TranslateW(u"!!Exception:"_s) + u' ' + GetExceptionMessage(e);
}

} // namespace

// --- lists ------------------------------------------------------------------------------

TDokuKnoten *TDokuKnotenList::Node(int index) const
{
    // The cast is unchecked, so nothing but TDokuKnoten objects may be put into this list, whether
    // through AddNode or through Insert as Attach does.
    return static_cast<TDokuKnoten *>(GetItem(index));
}

TDokuKnoten *TDokuKnotenList::AddNode(std::unique_ptr<TDokuKnoten> node)
{
    return static_cast<TDokuKnoten *>(Add(std::move(node)));
}

// LfdNr is the text part of an entry's order and SeqNr the numeric part, the same two fields that
// LoadChildren hands to FillChildren for sorting.
QString TDokuKnotenList::GetSortText(int index) const
{
    return Node(index)->GetLfdNr();
}

int TDokuKnotenList::GetSortNumber(int index) const
{
    return Node(index)->GetSeqNr();
}

void TDokuKnotenList::SetSortText(int index, const QString &text)
{
    Node(index)->SetLfdNr(text);
}

void TDokuKnotenList::SetSortNumber(int index, int number)
{
    Node(index)->SetSeqNr(number);
}

bool TDokuKnotenList::IsNewEntry(int index) const
{
    return Node(index)->IsNew();
}

bool TDokuKnotenList::IsRenumberEntry(int index) const
{
    return Node(index)->IsRenumber();
}

void TDokuKnotenList::SetNewEntry(int index, bool flag)
{
    Node(index)->SetNewFlag(flag);
}

void TDokuKnotenList::SetRenumberEntry(int index, bool flag)
{
    Node(index)->SetRenumberFlag(flag);
}

int TDokuKnotenList::IndexOfReference(
    const QString &language, const QString &node, const QString &version) const
{
    for (int i = 0; i < Count(); ++i) {
        const TDokuKnoten *item = Node(i);
        if (item->GetRefLanguage() == language && item->GetRefNode() == node
            && item->GetRefNodeVersion() == version)
            return i;
    }
    return -1;
}

// Fills this list with detached clones: they have no parent and no loaded children, so later
// changes to the originals do not reach them. The other list must not be this one, because Clear
// runs before the copying.
void TDokuKnotenList::AssignCopies(const TDokuKnotenList &other)
{
    Clear();
    for (int i = 0; i < other.Count(); ++i)
        AddNode(other.Node(i)->Clone());
}

// Gives nullptr on an empty stack. The stack holds plain pointers, so popping frees no node.
TDokuKnoten *TDokuKnotenStack::Pop()
{
    if (m_items.empty())
        return nullptr;
    TDokuKnoten *top = m_items.back();
    m_items.pop_back();
    return top;
}

// --- chapter keys ------------------------------------------------------------------------

void TDokuKapitelKeyCreator::SetPrefix(const QString &affix)
{
    m_mode = Prefix;
    m_affix = affix;
}

void TDokuKapitelKeyCreator::SetSuffix(const QString &affix)
{
    m_mode = Suffix;
    m_affix = affix;
}

// With the prefix "N-" the title "Pump" becomes "N-Pump", with the suffix "-N" it becomes
// "Pump-N". In automatic mode the affix is not used and the title stays as it is.
QString TDokuKapitelKeyCreator::DecorateTitle(const QString &title) const
{
    if (!m_decorate)
        return title;
    switch (m_mode) {
    case Prefix:
        return m_affix + title;
    case Suffix:
        return title + m_affix;
    case Automatic:
        break;
    }
    return title;
}

// Builds the k-th candidate. For node "7" and k = 3, prefix "X" gives "X37", suffix "X" gives
// "7X3", an empty affix gives "73" and automatic mode gives "@3". In prefix mode the counter
// stands between the affix and the old number.
QString TDokuKapitelKeyCreator::Numbered(const QString &nodeNumber, qint64 k) const
{
    const QString counter = QString::number(k);
    if (m_mode == Automatic)
        return u"@"_s + counter;
    if (m_affix.isEmpty())
        return nodeNumber + counter;
    return m_mode == Prefix ? m_affix + counter + nodeNumber : nodeNumber + m_affix + counter;
}

// A chapter number is stored twice, as the reference of the chapter entry and as the node of its
// children, so it has to fit both columns. A candidate that is too long is replaced by "@" and the
// counter, which no longer contains the old number.
QString TDokuKapitelKeyCreator::Fitted(
    const TDokuKnoten &node, const QString &candidate, qint64 k) const
{
    TZubDbsBase &db = *node.Database();
    const QString table = node.TableName();
    const auto fits = [&](const QString &value) {
        return db.FitsFieldLength(value, table, node.FieldNode())
            && db.FitsFieldLength(value, table, node.FieldRefNode());
    };
    if (fits(candidate))
        return candidate;
    const QString fallback = u"@"_s + QString::number(k);
    if (db.FitsFieldLength(fallback, table, node.FieldNode())
        && db.FitsFieldLength(fallback, table, node.FieldRefNode()))
        return fallback;
    // Names the column that refused the fallback; the node column is tested first, so it is the
    // one reported when both are too short.
    const QString field = db.FitsFieldLength(fallback, table, node.FieldNode())
        ? node.FieldRefNode()
        : node.FieldNode();
    throw QKException(TranslateW(u"!!Feld zu klein:"_s) + u' ' + field);
}

// A number counts as used if it occurs in the table as a node or as a reference, whatever the
// language, version or part context. Only stored rows are looked at, so numbers given to entries
// still in memory are not seen.
bool TDokuKapitelKeyCreator::IsFree(const TDokuKnoten &node, const QString &candidate) const
{
    TZubDbsBase &db = *node.Database();
    return !db.RecordExists(node.TableName(), { node.FieldNode() }, { candidate })
        && !db.RecordExists(node.TableName(), { node.FieldRefNode() }, { candidate });
}

// Takes language and version over from the node and derives a new number from the node's own one.
// The caller must therefore pass a node that still carries the number to build on. Nothing is
// written to the node; the caller sets the three results as a reference.
void TDokuKapitelKeyCreator::CreateKey(
    const TDokuKnoten &node, QString &language, QString &number, QString &version)
{
    if (!node.Database())
        throw QKException(u"TDokuKapitelKeyCreator.CreateKey: node without database"_s);
    language = node.GetLanguage();
    version = node.GetNodeVersion();
    const QString n = node.GetNode();
    QString first;
    // The first try has no counter: for node "7" and affix "X" it is "X7" or "7X", in automatic
    // mode a bare "@". Counted numbers come into play when this one is in use.
    switch (m_mode) {
    case Prefix:
        first = m_affix + n;
        break;
    case Suffix:
        first = n + m_affix;
        break;
    case Automatic:
        first = u"@"_s;
        break;
    }
    if (IsFree(node, first)) {
        number = first;
        return;
    }
    // Length fitting happens inside the candidate, so the availability test and the number
    // returned concern the same string. It raises an exception when not even the "@" form fits.
    const auto candidate = [&](qint64 k) { return Fitted(node, Numbered(n, k), k); };
    if (IsFree(node, candidate(0))) {
        number = candidate(0);
        return;
    }
    // Bisection over the counter; exact when the numbers in use run from 0
    // without gaps, the linear steps afterwards keep the result right.
    qint64 a = 0;
    // The first midpoint is 536870911, so in automatic mode the search begins by testing
    // "@536870911". Both key columns must be able to take that length once "@" and "@0" are in
    // use.
    qint64 e = 1073741822;
    qint64 m = 0;
    bool taken = false;
    // Example with 0 to 4 in use: the free midpoints shrink the upper bound to 7, then 3 is taken,
    // 5 is free and 4 is taken. The bounds are now 5 and 4, the loop ends, and the linear search
    // starts at 5.
    while (std::abs(a - e) != 1) {
        m = (a + e) / 2;
        if (m == a || m == e)
            throw QKException(TranslateW(u"!!Keine neue Kapitelnummer bestimmbar"_s));
        taken = !IsFree(node, candidate(m));
        // The two bounds may stand in either order, hence max and min. A used midpoint keeps the
        // upper bound and a free one the lower bound; the midpoint itself then becomes the other
        // end, so the border between used and free stays enclosed.
        a = taken ? std::max(a, e) : std::min(a, e);
        e = m;
    }
    // The last midpoint is itself a possible result if it was free; if it was taken, the search
    // goes on behind it. Each number is tested again here, so gaps in the numbering cannot lead to
    // a number in use.
    for (qint64 k = taken ? m + 1 : m;; ++k) {
        if (k > 1073741822)
            throw QKException(TranslateW(u"!!Keine neue Kapitelnummer bestimmbar"_s));
        const QString c = candidate(k);
        if (IsFree(node, c)) {
            number = c;
            return;
        }
    }
}

// --- the node: fields and record --------------------------------------------------------

TDokuKnoten::TDokuKnoten()
    : m_document(std::make_unique<TBasisDokument>())
    , m_children(std::make_unique<TDokuKnotenList>())
    , m_storedChildren(std::make_unique<TDokuKnotenList>())
{
}

TDokuKnoten::~TDokuKnoten() = default;

// Gives -1 when the database works without sequence numbers. With them, an empty or non-numeric
// field reads as 0, since toInt returns 0 on failure.
int TDokuKnoten::GetSeqNr() const
{
    if (!m_sequence)
        return -1;
    return Value(FieldSeqNr()).trimmed().toInt();
}

void TDokuKnoten::SetSeqNr(int value)
{
    SetFieldInt(FieldSeqNr(), value);
}

bool TDokuKnoten::IsRootKey(const QString &node, const QString &version)
{
    return node == RootNode && version.isEmpty();
}

// Access to the database for methods that get none passed in. A node has to go through InitNew,
// LoadByKey or LoadFromRecord first, otherwise this raises an exception.
TZubDbsBase &TDokuKnoten::Db() const
{
    if (!m_database)
        throw QKException(u"TDokuKnoten: node without database"_s);
    return *m_database;
}

// Copies the entry without its subtree. The clone has no parent and reads its children from the
// database on first use, by the reference it took over, so unsaved changes to the children of this
// node are missing from it.
std::unique_ptr<TDokuKnoten> TDokuKnoten::Clone() const
{
    auto copy = CreateNew(Db());
    copy->AssignFrom(Db(), *this);
    return copy;
}

// Context fields are copied just between nodes of one table, as another table need not have them;
// fields the record lacks are passed over.
void TDokuKnoten::AdoptContext(const TDokuKnoten &parent)
{
    if (parent.TableName() != TableName())
        return;
    for (const QString &field : ContextFields()) {
        if (m_record.HasField(field))
            Set(field, parent.Value(field));
    }
}

// For a node class without context fields this is false, while SamePartContext is true for two
// such nodes.
bool TDokuKnoten::HasPartContext() const
{
    const QStringList fields = ContextFields();
    return std::any_of(fields.begin(), fields.end(),
        [this](const QString &field) { return !Value(field).isEmpty(); });
}

bool TDokuKnoten::SamePartContext(const TDokuKnoten &other) const
{
    const QStringList fields = ContextFields();
    return std::all_of(fields.begin(), fields.end(),
        [&](const QString &field) { return Value(field) == other.Value(field); });
}

std::unique_ptr<TDokuKnoten> TDokuKnoten::CreateChild() const
{
    auto child = CreateNew(Db());
    child->AdoptContext(*this);
    return child;
}

bool TDokuKnoten::IsNodeInUse(TZubDbsBase &database)
{
    Q_UNUSED(database);
    return false;
}

// The empty LfdNr tells the root from its entries: an entry of the root also has node "0" and no
// version, but carries an LfdNr of its own.
bool TDokuKnoten::IsRoot() const
{
    return IsRootKey(GetNode(), GetNodeVersion()) && GetLfdNr().isEmpty();
}

bool TDokuKnoten::IsOrphanRoot() const
{
    return GetNode() == OrphanNode && GetNodeVersion().isEmpty() && GetLfdNr().isEmpty();
}

// The reference language alone does not make a reference; number or version must be set.
bool TDokuKnoten::HasReference() const
{
    return !GetRefNode().isEmpty() || !GetRefNodeVersion().isEmpty();
}

// Looks one level down at most. Children that were never loaded cannot have been changed, so
// asking does not trigger a database read. For each loaded child its own record is tested, not its
// subtree, hence the qualified call.
bool TDokuKnoten::IsModified() const
{
    if (TZubDatenSatz::IsModified())
        return true;
    if (m_childrenChanged || !m_childrenLoaded)
        return m_childrenChanged;
    for (int i = 0; i < m_children->Count(); ++i) {
        if (m_children->Node(i)->TZubDatenSatz::IsModified())
            return true;
    }
    return false;
}

void TDokuKnoten::UpdateReferences(TZubDbsBase &database)
{
    Q_UNUSED(database);
}

void TDokuKnoten::DeleteReferences(TZubDbsBase &database)
{
    Q_UNUSED(database);
}

void TDokuKnoten::InitNew(TZubDbsBase &database)
{
    TZubDatenSatz::InitNew(database);
    m_document->InitNew(database);
    m_database = &database;
    m_sequence = UsesSequenceNumbers(database);
}

// The document is emptied first, so an entry without a document number, or with one that has no
// row, ends up with an empty document and not with the previous one.
void TDokuKnoten::LoadDocument()
{
    m_document->InitNew(Db());
    const QStringList key { GetDocLanguage(), GetDocNr(), GetDocVersion() };
    if (!GetDocNr().isEmpty()
        && Db().RecordExists(Doku, { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s }, key))
        m_document->LoadByKey(Db(), key);
}

void TDokuKnoten::LoadByKey(TZubDbsBase &database, const QStringList &keyValues)
{
    // The node may be reused for another key, so children, snapshot and flags of the former record
    // are dropped before the new one is read.
    m_children->Clear();
    m_storedChildren->Clear();
    m_new = m_renumber = m_cyclic = m_childrenLoaded = m_childrenChanged = false;
    m_database = &database;
    m_sequence = UsesSequenceNumbers(database);
    TZubDatenSatz::LoadByKey(database, keyValues);
    LoadDocument();
}

// Reads just the entry's own record. The document is not loaded, which spares a query for each row
// when a whole level is read; CreateFromRecord adds that step.
void TDokuKnoten::LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember)
{
    m_database = &database;
    m_sequence = UsesSequenceNumbers(database);
    TZubDatenSatz::LoadFromRecord(database, record, remember);
}

void TDokuKnoten::Insert(TZubDbsBase &database, QStringList *errorLines)
{
    InsertIntoDB(database, errorLines);
}

// With an invalid language nothing is written, and the message goes to the node's own errors, not
// to errorSink.
void TDokuKnoten::Update(TZubDbsBase &database, QStringList *errorSink)
{
    if (CheckLanguages(database))
        TZubDatenSatz::Update(database, errorSink);
}

bool TDokuKnoten::IsInUse(TZubDbsBase &database)
{
    return IsNodeInUse(database);
}

// Version, language and the other key fields may be empty; the node number must contain something
// other than blanks.
bool TDokuKnoten::IsValidKeyValue(const QString &field, const QString &value)
{
    if (!IsKeyField(field))
        return false;
    if (field.compare(FieldNode(), Qt::CaseInsensitive) == 0)
        return !value.trimmed().isEmpty();
    return true;
}

void TDokuKnoten::GetDisplayValues(
    TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts)
{
    Q_UNUSED(database);
    texts.clear();
    for (int i = 0; i < layout.Count(); ++i) {
        const QString name = layout.GetFeld(i)->Name();
        // Cuts off a table prefix: "KAPITEL.K_TEXT" becomes "K_TEXT". Without a dot indexOf gives
        // -1, so mid(0) keeps the whole name.
        const QString field = name.mid(name.indexOf(u'.') + 1);
        texts.append(m_record.ValueOrEmpty(field));
    }
}

void TDokuKnoten::Delete(TZubDbsBase &database)
{
    TZubDatenSatz::Delete(database);
    TDokuKnoten *parent = m_parent;
    if (!parent)
        return;
    // The count is tested first because IndexOfChild would otherwise load the parent's children
    // just to remove one of them.
    const int index = parent->m_children->Count() > 0 ? parent->IndexOfChild(*this) : -1;
    // Parent, index and this flag are held in locals because the list owns the node: after the
    // removal no member of this object may be touched.
    const bool snapshot = m_snapshotAfterDelete;
    if (index >= 0)
        parent->m_children->Delete(index); // may free this node
    if (snapshot) {
        // The row is already gone, so the parent's snapshot is brought level with its list and the
        // removal does not count as an unsaved change.
        parent->m_storedChildren->AssignCopies(*parent->m_children);
        parent->m_childrenChanged = false;
    }
}

// --- reading the tree ---------------------------------------------------------------------

void TDokuKnoten::ContextKey(QStringList &names, QStringList &values) const
{
    for (const QString &field : ContextFields()) {
        names.append(field);
        values.append(Value(field));
    }
}

void TDokuKnoten::CreateNodesFromRecords(
    const TZubRecords &records, TDokuKnotenList &list, bool append, TDokuKnoten *parent) const
{
    if (!append)
        list.Clear();
    for (int i = 0; i < records.Count(); ++i) {
        auto node = CreateNew(Db());
        node->LoadFromRecord(Db(), *records.GetRecord(i), true);
        node->m_parent = parent;
        list.AddNode(std::move(node));
    }
}

// Sorts the rows and builds two separate sets of nodes from them: m_children is the one edited,
// m_storedChildren the record of what the database holds. SaveChildren later deletes by the second
// and writes the first.
void TDokuKnoten::FillChildren(TZubRecords &rows, const QStringList &sortFields)
{
    m_children->Clear();
    m_storedChildren->Clear();
    QStringList names;
    QList<quint8> kinds;
    for (const QString &field : sortFields) {
        // Sort fields that the rows do not contain are left out, judged by the first row, since
        // the records come from one table.
        if (field.isEmpty() || (rows.Count() > 0 && !rows.GetRecord(0)->HasField(field)))
            continue;
        names.append(field);
        kinds.append(SortNatural);
    }
    if (!names.isEmpty())
        rows.SortTyped(names, kinds);
    CreateNodesFromRecords(rows, *m_storedChildren, false, this);
    CreateNodesFromRecords(rows, *m_children, false, this);
    m_childrenLoaded = true;
    MarkCyclicChildren();
}

// The children of an entry are the rows whose node key equals this entry's reference: an entry
// referring to "@5" owns the rows with node "@5". Without a reference no query is made, and the
// empty result still marks the children as loaded.
void TDokuKnoten::LoadChildren()
{
    TZubRecords rows;
    if (HasReference()) {
        QStringList names;
        QStringList values;
        ContextKey(names, values);
        names << FieldLanguage() << FieldNode() << FieldNodeVersion();
        values << GetRefLanguage() << GetRefNode() << GetRefNodeVersion();
        Db().ReadRecords(rows, TableName(), values, names);
    }
    if (m_sequence)
        FillChildren(rows, { FieldSeqNr(), FieldLfdNr() });
    else
        FillChildren(rows, { FieldLfdNr() });
}

// Used for the root, which has no reference: its entries are the rows that carry its own node and
// version. They are sorted by context fields first, so entries of one part stay together.
void TDokuKnoten::LoadEntriesOfNode(const QString &language)
{
    QStringList names;
    QStringList values;
    ContextKey(names, values);
    names << FieldLanguage() << FieldNode() << FieldNodeVersion();
    values << language << GetNode() << GetNodeVersion();
    TZubRecords rows;
    Db().ReadRecords(rows, TableName(), values, names);
    QStringList sortFields = ContextFields();
    if (m_sequence)
        sortFields.append(FieldSeqNr());
    sortFields.append(FieldLfdNr());
    FillChildren(rows, sortFields);
}

void TDokuKnoten::LoadEntriesRootOfOrphans()
{
    RaiseAbstract("LoadEntriesRootOfOrphans");
}

// Reads the children once, on first access. Methods that work on m_children directly rely on this
// having run before, as an unloaded list looks just like an empty one.
void TDokuKnoten::EnsureChildren()
{
    if (m_childrenLoaded)
        return;
    if (IsRoot())
        LoadEntriesOfNode(GetLanguage());
    else if (IsOrphanRoot())
        LoadEntriesRootOfOrphans();
    else
        LoadChildren();
}

// Appends each row that shares this entry's reference. The reference values are those from
// loading, so after an unsaved change of the reference the rows still using the stored one are
// found.
void TDokuKnoten::LoadUsages(
    TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list, bool ignoreLanguage)
{
    if (!HasReference())
        return;
    QStringList names { FieldRefNode(), FieldRefNodeVersion() };
    QStringList values { m_loadedRecord.ValueOrEmpty(FieldRefNode()),
        m_loadedRecord.ValueOrEmpty(FieldRefNodeVersion()) };
    if (!ignoreLanguage) {
        names.append(FieldRefLanguage());
        values.append(m_loadedRecord.ValueOrEmpty(FieldRefLanguage()));
    }
    ContextKey(names, values);
    TZubRecords rows;
    database.ReadRecords(rows, TableName(), values, names);
    for (int i = 0; i < rows.Count(); ++i) {
        auto node = CreateNew(database);
        node->LoadFromRecord(database, *rows.GetRecord(i), true);
        list.push_back(std::move(node));
    }
}

// The list always starts empty. A plain entry without reference has a single usage, itself, and is
// returned as a clone.
void TDokuKnoten::CollectUsages(
    TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list, bool ignoreLanguage)
{
    list.clear();
    if (IsRoot() || IsOrphanRoot())
        return;
    if (HasReference())
        LoadUsages(database, list, ignoreLanguage);
    else
        list.push_back(Clone());
}

// Reads the record again under its current key. The base class method is called because LoadByKey
// of this class would also throw away the children.
void TDokuKnoten::Reload()
{
    if (IsRoot() || IsOrphanRoot())
        return;
    const QStringList key = GetKeyValues();
    TZubDatenSatz::LoadByKey(Db(), key);
    LoadDocument();
}

void TDokuKnoten::RevertToStored()
{
    if (IsRoot() || IsOrphanRoot())
        return;
    auto stored = CreateNew(Db());
    // Uses the key from loading, so an edited key is undone as well. Assign takes over the record
    // without touching the children; the document is left empty and has to be loaded by
    // LoadDocument when needed.
    stored->LoadByKey(Db(), KeyValuesAtLoad());
    Assign(&Db(), *stored);
    m_document->InitNew(Db());
}

// --- the tree -------------------------------------------------------------------------------

int TDokuKnoten::ChildCount()
{
    EnsureChildren();
    return m_children->Count();
}

TDokuKnotenList &TDokuKnoten::Children()
{
    EnsureChildren();
    return *m_children;
}

// Compares keys and not addresses, so a clone finds the entry it was made from.
int TDokuKnoten::IndexOfChild(const TDokuKnoten &node)
{
    EnsureChildren();
    const QStringList key = node.GetKeyValues();
    for (int i = 0; i < m_children->Count(); ++i) {
        if (m_children->Node(i)->IsKeyEqual(key))
            return i;
    }
    return -1;
}

// Removes the entry in memory only. Its row stays in the snapshot, which is how SaveChildren knows
// to delete it. An index out of range is ignored.
void TDokuKnoten::RemoveChildAt(int index)
{
    EnsureChildren();
    if (index < 0 || index >= m_children->Count())
        return;
    m_children->Delete(index);
    m_childrenChanged = true;
}

TDokuKnoten *TDokuKnoten::AddNewChild(int index)
{
    return AddChild(CreateChild(), index);
}

TDokuKnoten *TDokuKnoten::AddChapterEntry(bool isChapter, const QString &text, int index)
{
    TDokuKnoten *child = AddNewChild(index);
    child->SetChapterFlag(isChapter ? u"1"_s : u"0"_s);
    child->SetText(text);
    return child;
}

// The common end of all ways to add a child. An index below 0 or past the end appends. The entry
// is flagged as new while RenumberChildren assigns the order, and that call clears the flag again.
// Nothing is stored before SaveChildren.
TDokuKnoten *TDokuKnoten::Attach(std::unique_ptr<TDokuKnoten> child, int index)
{
    if (m_sequence)
        child->SetLfdNr(m_children->NewTemporarySortText());
    child->m_new = true;
    child->m_parent = this;
    TDokuKnoten *added = index < 0 || index >= m_children->Count()
        ? m_children->AddNode(std::move(child))
        : static_cast<TDokuKnoten *>(m_children->Insert(index, std::move(child)));
    m_childrenChanged = true;
    RenumberChildren();
    return added;
}

TDokuKnoten *TDokuKnoten::AddChild(std::unique_ptr<TDokuKnoten> child, int index)
{
    EnsureChildren();
    if (IsRoot() || IsOrphanRoot()) {
        child->SetLanguage(GetLanguage());
        child->SetNode(GetNode());
        child->SetNodeVersion(GetNodeVersion());
    } else {
        // The first child turns a plain entry into a chapter: it gets a fresh number as its
        // reference and the chapter flag "1". An entry that already has a reference keeps it, even
        // with no children, so the new child joins that chapter.
        if (m_children->Count() == 0 && !HasReference()) {
            TDokuKapitelKeyCreator creator;
            creator.SetDecorateTitles(false);
            QString language;
            QString number;
            QString version;
            creator.CreateKey(*this, language, number, version);
            SetRefLanguage(language);
            SetRefNode(number);
            SetRefNodeVersion(version);
            SetChapterFlag(u"1"_s);
        }
        // The child's node key has to equal this entry's reference, as LoadChildren finds it by
        // that. If the entry refers to "@5", the child gets node "@5".
        child->SetLanguage(GetRefLanguage());
        child->SetNode(GetRefNode());
        child->SetNodeVersion(GetRefNodeVersion());
        child->AdoptContext(*this);
    }
    return Attach(std::move(child), index);
}

TDokuKnoten *TDokuKnoten::AddChildWithKey(
    std::unique_ptr<TDokuKnoten> child, TDokuKapitelKeyCreator &creator, int index)
{
    EnsureChildren();
    if (IsRoot() || IsOrphanRoot()) {
        // entries of the pseudo roots stay entries of their node
        child->SetLanguage(GetLanguage());
        child->SetNode(GetNode());
        child->SetNodeVersion(GetNodeVersion());
    } else {
        // Here the missing children alone decide, so a chapter without entries gets a new
        // reference, where AddChild would keep the old one.
        if (m_children->Count() == 0) {
            QString language;
            QString number;
            QString version;
            // The new number is built from the child's old node number, so this must happen before
            // SetNode below overwrites it. For a copy, that is the number of the source chapter
            // with the affix added.
            creator.CreateKey(*child, language, number, version);
            SetRefLanguage(language);
            SetRefNode(number);
            SetRefNodeVersion(version);
            SetChapterFlag(u"1"_s);
        }
        child->SetLanguage(GetRefLanguage());
        child->SetNode(GetRefNode());
        child->SetNodeVersion(GetRefNodeVersion());
    }
    // The child starts with the position of this entry. With sequence numbers Attach replaces the
    // LfdNr by a temporary text, and max keeps a negative number from being passed on.
    child->SetLfdNr(GetLfdNr());
    if (m_sequence)
        child->SetSeqNr(std::max(0, GetSeqNr()));
    return Attach(std::move(child), index);
}

TDokuKnoten *TDokuKnoten::AddCopyOf(
    const TDokuKnoten &source, bool keepReference, int index, TDokuKapitelKeyCreator &creator)
{
    std::unique_ptr<TDokuKnoten> copy;
    // Between different tables AssignFrom copies the shared fields without the reference, so
    // keepReference has no effect in that case.
    if (source.TableName() != TableName()) {
        copy = CreateNew(Db());
        copy->AssignFrom(Db(), source);
    } else {
        copy = source.Clone();
        // A cleared reference makes the copy start without children. Left in place, it would show
        // the children of the source chapter, and entries added to the copy would land there.
        if (!keepReference) {
            copy->SetRefLanguage(QString());
            copy->SetRefNode(QString());
            copy->SetRefNodeVersion(QString());
        }
    }
    copy->AdoptContext(*this);
    copy->SetLanguage(GetLanguage());
    return AddChildWithKey(std::move(copy), creator, index);
}

// State of one copy run, shared by all levels of the recursion. The vectors run in parallel:
// copies[i] is the copy of sources[i].
struct TDokuKnoten::THierarchicCopy {
    TDokuKapitelKeyCreator creator;
    std::vector<TDokuKnoten *> sources;
    std::vector<TDokuKnoten *> copies;
};

TDokuKnoten *TDokuKnoten::AddHierarchicCopy(
    TDokuKnoten &source, const QString &affix, int index, bool prefixMode, bool decorate)
{
    THierarchicCopy work;
    if (prefixMode)
        work.creator.SetPrefix(affix);
    else
        work.creator.SetSuffix(affix);
    work.creator.SetDecorateTitles(decorate);
    TZubDbsBase &db = Db();
    db.StartTransaction();
    try {
        TDokuKnoten *copy = AddCopyOf(source, false, index, work.creator);
        copy->SetText(work.creator.DecorateTitle(copy->GetText()));
        // The pair is noted before the descent, so an entry below that refers back to this same
        // chapter is mapped to the copy and does not start another round.
        work.sources.push_back(&source);
        work.copies.push_back(copy);
        CopySubtree(*copy, source, work);
        SaveChildren(db);
        db.Commit();
        return copy;
    } catch (const std::exception &e) {
        db.Rollback();
        m_errors.Add(ExceptionText(e), nullptr, ekNone);
        throw QKException(u"TDokuKnoten.AddHierarchicCopy: Failure "_s + GetExceptionMessage(e));
    }
}

void TDokuKnoten::CopyAllChildrenHierarchisch(TDokuKnoten &target, TDokuKnoten &source)
{
    THierarchicCopy work;
    CopySubtree(target, source, work);
}

void TDokuKnoten::CopySubtree(TDokuKnoten &target, TDokuKnoten &source, THierarchicCopy &work)
{
    TZubDbsBase &db = Db();
    TDokuKnoten *last = nullptr;
    db.StartTransaction();
    try {
        // The count is fixed before the loop: if target and source were the same node, entries
        // appended during the copying would otherwise be copied too.
        const int count = source.ChildCount();
        for (int i = 0; i < count; ++i) {
            TDokuKnoten &c = *source.Child(i);
            if (c.HasReference()) {
                const auto done = std::find_if(work.sources.begin(), work.sources.end(),
                    [&](const TDokuKnoten *s) { return s->RefersToSameNode(c, false); });
                if (done != work.sources.end()) {
                    // A later use of a sub-chapter copied already: the entry
                    // keeps its own title and page and references that copy.
                    const TDokuKnoten &firstCopy
                        = *work.copies.at(size_t(done - work.sources.begin()));
                    // The entry is added before the reference is read from firstCopy. If firstCopy
                    // is the target itself and still empty, adding this child is what gives it its
                    // reference.
                    last = target.AddCopyOf(c, true, -1, work.creator);
                    last->SetText(work.creator.DecorateTitle(last->GetText()));
                    last->SetRefLanguage(firstCopy.GetRefLanguage());
                    last->SetRefNode(firstCopy.GetRefNode());
                    last->SetRefNodeVersion(firstCopy.GetRefNodeVersion());
                    continue;
                }
                last = target.AddCopyOf(c, false, -1, work.creator);
                last->SetText(work.creator.DecorateTitle(last->GetText()));
                work.sources.push_back(&c);
                work.copies.push_back(last);
                CopySubtree(*last, c, work);
            } else {
                // Entries without a reference are copied with their title unchanged; decoration is
                // for chapters.
                last = target.AddCopyOf(c, false, -1, work.creator);
            }
        }
        // Rows are written after the descent because a copied chapter entry gets its reference
        // when its first child is added; an earlier insert would store it without one. Entries the
        // target had before already have a row and are skipped. The target's own row is left to
        // the caller, as AddHierarchicCopy does with SaveChildren.
        for (int i = 0; i < target.m_children->Count(); ++i) {
            TDokuKnoten &child = *target.m_children->Node(i);
            if (!db.RecordExists(child.TableName(), child.KeyNames(), child.GetKeyValues())) {
                QStringList lines;
                child.TZubDatenSatz::Insert(db, &lines);
            }
        }
        target.m_storedChildren->AssignCopies(*target.m_children);
        target.m_childrenChanged = false;
        db.Commit();
    } catch (const std::exception &e) {
        // The most recently added copy is the likeliest holder of details, so its errors are taken
        // over before the general message.
        if (last)
            m_errors.AddCascade(&last->Errors());
        m_errors.Add(ExceptionText(e), nullptr, ekNone);
        db.Rollback();
        throw QKException(u"TDokuKnoten.CopyAllChildrenHierarchisch: Failure Copying"_s);
    }
}

void TDokuKnoten::InsertNodeAsChild(
    TZubDbsBase &database, std::unique_ptr<TDokuKnoten> node, int index)
{
    AddChild(std::move(node), index);
    SaveChildren(database);
}

void TDokuKnoten::RenumberChildren()
{
    bool changed = false;
    m_children->AllocateOrder(Db(), nullptr, changed);
    for (int i = 0; i < m_children->Count(); ++i) {
        m_children->Node(i)->m_new = false;
        m_children->Node(i)->m_renumber = false;
    }
}

// Replaces the stored rows of this level. If the snapshot holds 1, 2, 3 and entry 2 was removed,
// all three rows are deleted and the remaining two inserted, so neither removed nor renumbered
// entries leave an old row. Deeper levels are not saved.
void TDokuKnoten::SaveChildren(TZubDbsBase &database)
{
    const bool pseudo = IsRoot() || IsOrphanRoot();
    database.StartTransaction();
    try {
        if (m_childrenLoaded) {
            // The base class Delete removes the row alone. Delete of this class would also look
            // for the key among the parent's children and take the live entry out of the list.
            for (int i = 0; i < m_storedChildren->Count(); ++i)
                m_storedChildren->Node(i)->TZubDatenSatz::Delete(database);
            if (!pseudo)
                Update(database, nullptr);
            for (int i = 0; i < m_children->Count(); ++i) {
                TDokuKnoten &child = *m_children->Node(i);
                QStringList lines;
                // A row can still exist here if it was not part of the snapshot. The insert is the
                // base class one, because Insert of this class would load and write the child's
                // whole subtree.
                if (database.RecordExists(
                        child.TableName(), child.KeyNames(), child.GetKeyValues()))
                    child.Update(database, &lines);
                else
                    child.TZubDatenSatz::Insert(database, &lines);
                m_errors.AddLines(lines, ekNone);
            }
        } else if (!pseudo) {
            Update(database, nullptr);
        }
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
    // The snapshot is renewed after the commit. If saving fails, it still describes the rows in
    // the database and the next attempt deletes the right ones.
    if (m_childrenLoaded)
        m_storedChildren->AssignCopies(*m_children);
    m_childrenChanged = false;
}

// Writes the entry and, by recursion, its subtree, each level within its own transaction calls. An
// invalid language ends the call with no exception; the message is in the node's errors and that
// subtree is not written.
void TDokuKnoten::InsertIntoDB(TZubDbsBase &database, QStringList *messages)
{
    if (!CheckLanguages(database))
        return;
    EnsureChildren();
    database.StartTransaction();
    try {
        TZubDatenSatz::Insert(database, messages);
        for (int i = 0; i < m_children->Count(); ++i)
            m_children->Node(i)->InsertIntoDB(database, messages);
        database.Commit();
    } catch (const std::exception &e) {
        m_errors.Add(ExceptionText(e), nullptr, ekNone);
        database.Rollback();
        throw QKException(u"TDokuKnoten.InsertIntoDB: Failure Inserting"_s);
    }
}

// Adds an entry for a file and links it to a pool document, either a known one or a newly imported
// one. The entry itself exists in memory until SaveChildren; the transaction covers the document
// work.
TDokuKnoten *TDokuKnoten::AddDocumentFromFile(const QString &baseDir, const QString &source,
    const TReuseQuestion &question, bool reuseKnown, int index, bool copyToPool)
{
    TZubDbsBase &db = Db();
    db.StartTransaction();
    try {
        TBasisDokument doc;
        TDokuKnoten *entry = AddNewChild(index);
        if (copyToPool) {
            bool reuse = false;
            if (question || reuseKnown) {
                TBasisDokument found;
                // If a question callback is given, it decides and reuseKnown is ignored;
                // reuseKnown counts only without one. With neither, the search for a duplicate is
                // skipped and the file is imported.
                if (found.IsSameFileInPoolBelow(db, baseDir, source, GetLanguage()))
                    reuse = question ? question(found, source) : reuseKnown;
                if (reuse)
                    doc.Assign(&db, found);
            }
            if (!reuse)
                doc.ImportToPoolKeepingTree(db, baseDir, GetLanguage(), source);
        } else {
            doc.FindOrCreateForFile(db, source, GetLanguage());
        }
        m_errors.AddCascade(&doc.Errors());
        entry->SetDocLanguage(doc.GetLanguage());
        entry->SetDocNr(doc.GetNumber());
        entry->SetDocVersion(doc.GetVersion());
        entry->SetText(doc.GetTitle());
        entry->m_document->Assign(&db, doc);
        db.Commit();
        return entry;
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// Like AddDocumentFromFile, but without a base directory to keep the tree of and without looking
// for duplicates.
TDokuKnoten *TDokuKnoten::AddDocumentFlat(const QString &source, bool copyToPool, int index)
{
    TZubDbsBase &db = Db();
    db.StartTransaction();
    try {
        TBasisDokument doc;
        TDokuKnoten *entry = AddNewChild(index);
        if (copyToPool)
            doc.ImportToPool(db, source, GetLanguage());
        else
            doc.FindOrCreateForFile(db, source, GetLanguage());
        m_errors.AddCascade(&doc.Errors());
        entry->SetDocLanguage(doc.GetLanguage());
        entry->SetDocNr(doc.GetNumber());
        entry->SetDocVersion(doc.GetVersion());
        entry->SetText(doc.GetTitle());
        entry->m_document->Assign(&db, doc);
        db.Commit();
        return entry;
    } catch (...) {
        db.Rollback();
        throw;
    }
}

// For nodes of one table the whole record and the ordering flags are taken over; between tables
// just the fields both kinds have. Reference, position and context then stay as they were in this
// node.
void TDokuKnoten::AssignFrom(TZubDbsBase &database, const TDokuKnoten &node)
{
    if (node.TableName() == TableName()) {
        Assign(&database, node);
        m_document->Assign(&database, *node.m_document);
        m_database = node.m_database ? node.m_database : &database;
        m_sequence = node.m_sequence;
        m_new = node.m_new;
        m_renumber = node.m_renumber;
    } else {
        SetLanguage(node.GetLanguage());
        SetNode(node.GetNode());
        SetNodeVersion(node.GetNodeVersion());
        SetDocLanguage(node.GetDocLanguage());
        SetDocNr(node.GetDocNr());
        SetDocVersion(node.GetDocVersion());
        SetPage(node.GetPage());
        SetExtView(node.GetExtView());
        SetText(node.GetText());
        m_document->Assign(&database, *node.m_document);
    }
    // The loaded children belonged to the former record, so they are dropped and read again when
    // next needed.
    m_children->Clear();
    m_storedChildren->Clear();
    m_childrenLoaded = false;
}

// Reports the first invalid language and stops there. The document language matters only if a
// document is set, the reference language only if there is a reference; the entry's own language
// is tested in any case except for the pseudo roots.
bool TDokuKnoten::CheckLanguages(TZubDbsBase &database)
{
    if (IsRoot() || IsOrphanRoot())
        return true;
    QString field;
    QString value;
    if (!IsValidLanguage(database, GetLanguage())) {
        field = FieldLanguage();
        value = GetLanguage();
    } else if ((!GetDocNr().isEmpty() || !GetDocVersion().isEmpty())
        && !IsValidLanguage(database, GetDocLanguage())) {
        field = FieldDocLanguage();
        value = GetDocLanguage();
    } else if (HasReference() && !IsValidLanguage(database, GetRefLanguage())) {
        field = FieldRefLanguage();
        value = GetRefLanguage();
    } else {
        return true;
    }
    m_errors.AddErrorArrays(u"!!Ungültiges Sprachkürzel"_s, { field }, { value });
    return false;
}

// Marks children that lead back up the tree. Example: this entry lies in chapter "@1" and refers
// to "@2"; a child in "@2" that refers to "@1" is marked. The snapshot nodes are not marked.
void TDokuKnoten::MarkCyclicChildren()
{
    for (int i = 0; i < m_children->Count(); ++i) {
        TDokuKnoten *child = m_children->Node(i);
        child->m_cyclic = child->RefersToAncestor(*this, false);
    }
}

bool TDokuKnoten::RefersToAncestor(const TDokuKnoten &node, bool ignoreLanguage) const
{
    for (const TDokuKnoten *up = &node; up; up = up->m_parent) {
        if (RefersToNodeOf(*up, ignoreLanguage))
            return true;
    }
    return false;
}

// Compares this entry's reference with the node the other entry lies in, whereas RefersToSameNode
// compares the two references with each other.
bool TDokuKnoten::RefersToNodeOf(const TDokuKnoten &node, bool ignoreLanguage) const
{
    return GetRefNode() == node.GetNode() && GetRefNodeVersion() == node.GetNodeVersion()
        && (ignoreLanguage || GetRefLanguage() == node.GetLanguage());
}

bool TDokuKnoten::RefersToSameNode(const TDokuKnoten &node, bool ignoreLanguage) const
{
    // Two plain entries have equal, empty references, but that does not make them uses of one
    // chapter.
    if (!HasReference() && !node.HasReference())
        return false;
    return GetRefNode() == node.GetRefNode() && GetRefNodeVersion() == node.GetRefNodeVersion()
        && (ignoreLanguage || GetRefLanguage() == node.GetRefLanguage());
}

bool TDokuKnoten::IsReferenceModified() const
{
    return IsFieldModified(TableName(), FieldRefLanguage())
        || IsFieldModified(TableName(), FieldRefNode())
        || IsFieldModified(TableName(), FieldRefNodeVersion());
}

// --- KAPITEL ------------------------------------------------------------------------------------

TKapitelKnoten::TKapitelKnoten()
{
    // The table name decides in AssignFrom, AddCopyOf and AdoptContext whether two nodes are of
    // the same kind, so it has to be set from construction on.
    SetTableName(u"KAPITEL"_s);
}

QString TKapitelKnoten::FieldDocNr() const
{
    return u"K_NR"_s;
}
QString TKapitelKnoten::FieldPage() const
{
    return u"K_SEITE"_s;
}
QString TKapitelKnoten::FieldDocLanguage() const
{
    return u"K_DSPRACH"_s;
}
QString TKapitelKnoten::FieldDocVersion() const
{
    return u"K_NRVER"_s;
}
QString TKapitelKnoten::FieldChapterFlag() const
{
    return u"K_KAP"_s;
}
QString TKapitelKnoten::FieldExtView() const
{
    return u"K_EXTVIEW"_s;
}
QString TKapitelKnoten::FieldText() const
{
    return u"K_TEXT"_s;
}
// The reference columns K_VKNOTEN, K_VSPRACH and K_VKNVER of a chapter entry match K_KNOTEN,
// K_SPRACH and K_KNVER of its children; LoadChildren joins the levels by these three pairs.
QString TKapitelKnoten::FieldRefNode() const
{
    return u"K_VKNOTEN"_s;
}
QString TKapitelKnoten::FieldRefLanguage() const
{
    return u"K_VSPRACH"_s;
}
QString TKapitelKnoten::FieldRefNodeVersion() const
{
    return u"K_VKNVER"_s;
}
// Sorts ahead of K_LFDNR where the database uses sequence numbers; otherwise K_LFDNR alone gives
// the order.
QString TKapitelKnoten::FieldSeqNr() const
{
    return u"K_SEQNR"_s;
}
QString TKapitelKnoten::FieldNode() const
{
    return u"K_KNOTEN"_s;
}
QString TKapitelKnoten::FieldNodeVersion() const
{
    return u"K_KNVER"_s;
}
QString TKapitelKnoten::FieldLfdNr() const
{
    return u"K_LFDNR"_s;
}
QString TKapitelKnoten::FieldLanguage() const
{
    return u"K_SPRACH"_s;
}

// InitNew ties the node to the database and finds out about sequence numbers; a node without it
// fails in Db().
std::unique_ptr<TDokuKnoten> TKapitelKnoten::CreateNew(TZubDbsBase &database) const
{
    auto node = std::make_unique<TKapitelKnoten>();
    node->InitNew(database);
    return node;
}

std::unique_ptr<TDokuKnoten> TKapitelKnoten::CreateFromRecord(const TZubRecord &record) const
{
    auto node = CreateNew(Db());
    node->LoadFromRecord(Db(), record, true);
    node->LoadDocument();
    return node;
}
