/*
 * Holds the KAPITEL table in memory and answers whether documents and chapters lie under a
 * position. Read fetches the rows with one select, numbers the chapter nodes and links rows into
 * lists by the chapter they refer to and by the document they hold. SetPosition then marks each
 * row as the position sees it and forgets earlier answers. A question starts at a node or at a
 * document's entries and climbs through Chapter and RowMatches, which call each other, while
 * m_answers keeps the result per node. Questions need a successful Read first, because it sets the
 * text conversion that StoredKey calls.
 */
#include "documents/zub_kapitel_scope_tree.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_query_closer.h"
#include "model/zub_catalogue_schema.h"
#include "model/zub_field_types.h"
#include "model/zub_record.h"

#include <array>

using namespace Qt::StringLiterals;

namespace
{

// The fields of a row as the walk reads them, in the order they are sent:
// the entry, the chapter it refers to, the document it holds.
enum TPart {
    // Language, node and version, and likewise the two later groups of three, are cut from a row
    // as one key, so each group must stay together and in this order. TreePartNames follows the
    // same order, and pStamp must stay last among the fields because it is left out when the table
    // has none.
    pLanguage,
    pNode,
    pVersion,
    pLfdNr,
    pRefLanguage,
    pRefNode,
    pRefVersion,
    pDocLanguage,
    pDocNumber,
    pDocVersion,
    pStamp,
    pCount
};
const std::array<QString, pCount> TreePartNames { u"K_SPRACH"_s, u"K_KNOTEN"_s, u"K_KNVER"_s,
    u"K_LFDNR"_s, u"K_VSPRACH"_s, u"K_VKNOTEN"_s, u"K_VKNVER"_s, u"K_DSPRACH"_s, u"K_NR"_s,
    u"K_NRVER"_s, u"T_STAMP"_s };
const QString TreeTable = u"KAPITEL"_s;
const QString TreeRowColumn = u"ZUB_ROW"_s;

// A row travels as one text: each value behind a mark (NULL as nothing),
// the values apart. A stored NULL is no value a read by key can match.
constexpr QChar TreeValueMark = QChar(0x02);
constexpr QChar TreePartSeparator = QChar(0x1f);

// The char(2) here and the char(31) in Read's select are TreeValueMark and TreePartSeparator; each
// pair must change together. Without the case, one NULL would turn the whole concatenated row into
// NULL. An empty text still sends its mark and so differs from NULL.
QString TreePartExpression(TZubDbsDataBase &driver, const QString &field)
{
    const QString name = driver.FieldSqlName(field);
    return u"case when "_s + name + u" is null then '' else char(2) || "_s + name + u" end"_s;
}

} // namespace

size_t qHash(const TKapitelTreeKey &key, size_t seed) noexcept
{
    // FNV-1a over the characters
    quint64 hash = 14695981039346656037ull ^ quint64(seed);
    for (const QChar c : key.View) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    return size_t(hash ^ (hash >> 32));
}

TKapitelScopeTree::TKapitelScopeTree(const TDokuKapitelPosition &position)
    : m_position(position)
{
}

// Must give exactly the characters that keyOf in Read cuts from a row, or lookups find nothing.
// The 5 extra characters are three marks and two separators.
QString TKapitelScopeTree::LookupKey(const QString &a, const QString &b, const QString &c)
{
    QString key;
    key.reserve(a.size() + b.size() + c.size() + 5);
    key += TreeValueMark;
    key += a;
    key += TreePartSeparator;
    key += TreeValueMark;
    key += b;
    key += TreePartSeparator;
    key += TreeValueMark;
    key += c;
    return key;
}

QString TKapitelScopeTree::StoredKey(const QString &a, const QString &b, const QString &c) const
{
    return LookupKey(m_stored(a), m_stored(b), m_stored(c));
}

// Works out once per position what the walk asks of each row, so that climbing tests flags instead
// of comparing texts. A position whose node no row names gets the node -1, and then no row counts
// as lying in it.
void TKapitelScopeTree::SetPosition(const TDokuKapitelPosition &position)
{
    m_position = position;
    const bool positionIsEntry = m_position.IsEntry();
    const int positionNode
        = NodeId(LookupKey(m_position.GetSprache(), m_position.GetKnoten(), m_position.GetKnVer()));
    for (TRow &row : m_rows) {
        row.InPositionNode = positionNode >= 0 && row.Node == positionNode;
        row.IsPositionEntry
            = positionIsEntry && row.InPositionNode && row.LfdNr == m_position.GetLfdNr();
        row.RefersToPosition = row.RefLanguage == m_position.GetSprache()
            && row.RefNode == m_position.GetKnoten() && row.RefVersion == m_position.GetKnVer();
        row.RootOfPositionLanguage = m_position.IsRoot() && row.Language == m_position.GetSprache();
    }
    // Both lists get one place per node, which Chapter relies on when it indexes them. Every
    // question raises m_walk before it climbs; at 0 all nodes would look visited already.
    m_answers.assign(m_children.size(), TAnswer::Unknown);
    m_visited.assign(m_children.size(), 0);
    m_walk = 0;
    m_otherAnswers.clear();
}

// Rows and keys are views into m_texts, so they are dropped together with it. The position stays,
// and Read applies it again at its end.
void TKapitelScopeTree::Clear()
{
    m_rows.clear();
    m_nodes.clear();
    m_children.clear();
    m_documents.clear();
    m_texts.clear();
    m_otherAnswers.clear();
}

bool TKapitelScopeTree::CanRead(TZubDbs &database)
{
    TZubDbsDataBase &driver = database.GetDriver();
    return driver.DatabaseKind() == u"H2Database"_s && !database.IsFilterActive()
        && !driver.BlankForEmpty()
        && (driver.PersistStringType() == pstString || driver.PersistStringType() == pstWideString);
}

bool TKapitelScopeTree::Read(TZubDbs &database)
{
    Clear();
    if (!CanRead(database))
        return false;
    TZubDbsDataBase &driver = database.GetDriver();
    // every field a text the database compares as given; the stamp only
    // where the table has one
    bool withStamp = true;
    QStringList parts;
    for (int i = 0; i < pCount; ++i) {
        quint8 type = 0;
        int size = 0;
        bool caseInsensitive = false;
        const bool known
            = database.GetFieldInfo(TreeTable, TreePartNames[i], type, size, caseInsensitive, false);
        // A missing stamp field is no failure: the loop ends before adding it, and no row is then
        // tested for deletion.
        if (i == pStamp) {
            withStamp = known;
            if (!known)
                break;
        } else if (!known || type != FeldTyp::String || caseInsensitive) {
            return false;
        }
        parts.append(TreePartExpression(driver, TreePartNames[i]));
    }
    // The enum value pStamp doubles as the number of fields before it, 10 of the 11.
    const qsizetype partCount = withStamp ? pCount : pStamp;
    // The conversion keeps a pointer to the database, which must therefore outlive the questions
    // asked of this tree.
    TZubDbs *stored = &database;
    m_stored = [stored](const QString &text) { return stored->GetDriver().ToDbString(text); };

    // Gives a key its number, new ones in order of first appearance, whether a row belongs to the
    // node or just refers to it. m_children grows in step, so the number indexes it too. The key
    // is stored as a view and must point into m_texts.
    const auto nodeOf = [this](QStringView key) {
        const auto found = m_nodes.constFind(TKapitelTreeKey { key });
        if (found != m_nodes.cend())
            return found.value();
        const int id = int(m_children.size());
        m_nodes.insert(TKapitelTreeKey { key }, id);
        m_children.emplace_back();
        return id;
    };
    // Chains rows through their own index fields, so one row can stand in a chapter list and a
    // document list at once. Appending rows 3 and 7 gives First 3, Last 7, and row 3 points to 7.
    const auto append = [this](TRowList &list, int index, int TRow::*next) {
        if (list.Last >= 0)
            m_rows[size_t(list.Last)].*next = index;
        else
            list.First = index;
        list.Last = index;
    };
    // as many nodes and documents as rows at the most
    const int expected = std::max(0, database.GetRecordCount(TreeTable));
    m_nodes.reserve(expected);
    m_documents.reserve(expected);
    m_rows.reserve(size_t(expected));
    m_texts.reserve(size_t(expected));
    const TZubQueryHandle query = database.CreateAbfrageSqlString(
        u"select "_s + parts.join(u" || char(31) || "_s) + u" as "_s + TreeRowColumn + u" from "_s
            + driver.TableSqlName(TreeTable),
        {}, {});
    const TZubQueryCloser closer(database, query);
    TZubRecord record;
    std::array<QStringView, pCount> values;
    std::array<qsizetype, pCount + 1> starts {};
    bool broken = false;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, record);
        database.AbfrageNext(query);
        if (record.FieldCount() != 1) {
            broken = true;
            break;
        }
        // The views taken below point at the string's character data, which QString keeps on the
        // heap. They stay valid when m_texts grows and moves its strings, but a stored text must
        // not be changed.
        m_texts.push_back(record.GetField(0)->Value());
        const QStringView line = m_texts.back();
        qsizetype count = 0;
        for (QStringView part : line.tokenize(TreePartSeparator)) {
            if (count == partCount)
                break;
            starts[size_t(count)] = part.data() - line.data();
            values[size_t(count++)] = part;
        }
        // A separator inside a value makes one part too many, and the last part kept then ends
        // before the line does. The row could not be split reliably, so the read is given up.
        if (count != partCount || values[size_t(partCount - 1)].end() != line.end()) {
            broken = true;
            break;
        }
        // NULL is the part without even a mark; an empty text still has length 1.
        const auto isNull = [&values](int part) { return values[size_t(part)].isEmpty(); };
        const auto value = [&values](int part) {
            return values[size_t(part)].isEmpty() ? values[size_t(part)] : values[size_t(part)].mid(1);
        };
        // three fields as one key, as they stand in the row
        const auto keyOf = [&](int first) {
            // The cut runs from the mark of the first field to the end of the third, separators
            // included, which is the form LookupKey builds.
            return line.mid(starts[size_t(first)],
                values[size_t(first + 2)].end() - line.data() - starts[size_t(first)]);
        };
        // deleted rows are no rows, as for the reads by key
        if (withStamp && value(pStamp) == TimeStampDeleted) {
            // No row or key views this text yet, so it can be taken out again.
            m_texts.pop_back();
            continue;
        }
        TRow row;
        // the entry's node as a key its values read as (NULL as empty)
        QStringView node = keyOf(pLanguage);
        // A NULL field lacks its mark, so the cut key would never equal one from LookupKey. The
        // rebuilt key puts a NULL version and an empty version into the same node, and it is
        // stored in m_texts because the node's key views it.
        if (isNull(pLanguage) || isNull(pNode) || isNull(pVersion)) {
            m_texts.push_back(LookupKey(
                value(pLanguage).toString(), value(pNode).toString(), value(pVersion).toString()));
            node = m_texts.back();
        }
        row.Node = nodeOf(node);
        const bool refComplete = !isNull(pRefLanguage) && !isNull(pRefNode) && !isNull(pRefVersion);
        row.Language = value(pLanguage);
        row.LfdNr = value(pLfdNr);
        row.RefLanguage = value(pRefLanguage);
        row.RefNode = value(pRefNode);
        row.RefVersion = value(pRefVersion);
        row.IsRootEntry = value(pNode) == u"0" && value(pVersion).isEmpty();
        const int index = int(m_rows.size());
        m_rows.push_back(row);
        // a row is found by the chapter it refers to and by the document it
        // holds only where every field of that key has a value
        if (refComplete)
            append(m_children[size_t(nodeOf(keyOf(pRefLanguage)))], index, &TRow::NextChild);
        if (!isNull(pDocLanguage) && !isNull(pDocNumber) && !isNull(pDocVersion))
            append(m_documents[TKapitelTreeKey { keyOf(pDocLanguage) }], index, &TRow::NextOfDocument);
    }
    // One unfit row drops the whole tree, since answers from part of the rows could be wrong.
    if (broken) {
        Clear();
        return false;
    }
    // Must come after the last row, when the number of nodes is final.
    SetPosition(m_position);
    return true;
}

int TKapitelScopeTree::NodeId(QStringView key) const
{
    return m_nodes.value(TKapitelTreeKey { key }, -1);
}

// The walk of IsChapterUnderPosition over the rows held: a node seen before
// on this walk answers false (a cycle), a known answer is taken, else the
// first row that refers to the node and matches decides.
bool TKapitelScopeTree::Chapter(int node)
{
    if (node < 0)
        return false;
    // Nothing found is lost here: an Inside ends the walk at once, so a node met again was either
    // answered Outside or is still being climbed.
    if (m_visited[size_t(node)] == m_walk)
        return false;
    m_visited[size_t(node)] = m_walk;
    if (m_answers[size_t(node)] != TAnswer::Unknown)
        return m_answers[size_t(node)] == TAnswer::Inside;
    // The rows that refer to this node are its entries in other chapters; RowMatches goes on from
    // the chapter each of them belongs to.
    for (int index = m_children[size_t(node)].First; index >= 0;
         index = m_rows[size_t(index)].NextChild) {
        if (RowMatches(m_rows[size_t(index)])) {
            m_answers[size_t(node)] = TAnswer::Inside;
            return true;
        }
    }
    m_answers[size_t(node)] = TAnswer::Outside;
    return false;
}

// For an entry position the row must be that very entry; for others it is enough that it refers to
// the position's chapter. A root entry ends the climb and counts only for a root position of the
// same language.
bool TKapitelScopeTree::RowMatches(const TRow &row)
{
    if (m_position.IsEntry() ? row.IsPositionEntry : row.RefersToPosition)
        return true;
    if (!row.IsRootEntry)
        return Chapter(row.Node);
    return row.RootOfPositionLanguage;
}

// Judges a document's own entry, which can be the position itself or stand directly in its node.
// RowMatches instead asks which chapter a row refers to.
bool TKapitelScopeTree::Entry(const TRow &row)
{
    if (m_position.IsEntry() && row.IsPositionEntry)
        return true;
    if (m_position.IsNode() && row.InPositionNode)
        return true;
    return Chapter(row.Node);
}

bool TKapitelScopeTree::IsDocumentUnder(
    const QString &language, const QString &number, const QString &version)
{
    const QString key = StoredKey(language, number, version);
    // An unknown document gives the default list with First -1, so the loop does not run and the
    // answer is false.
    const TRowList entries = m_documents.value(TKapitelTreeKey { key });
    // one walk for all the document's entries
    ++m_walk;
    for (int index = entries.First; index >= 0; index = m_rows[size_t(index)].NextOfDocument) {
        if (Entry(m_rows[size_t(index)]))
            return true;
    }
    return false;
}

// Looks up without climbing; no value means the node has not been answered for this position.
std::optional<bool> TKapitelScopeTree::KnownChapter(
    const QString &language, const QString &node, const QString &version) const
{
    const QString key = StoredKey(language, node, version);
    const int id = NodeId(key);
    if (id < 0) {
        const auto other = m_otherAnswers.find(key);
        return other == m_otherAnswers.end() ? std::nullopt : std::optional<bool>(other->second);
    }
    if (m_answers[size_t(id)] == TAnswer::Unknown)
        return std::nullopt;
    return m_answers[size_t(id)] == TAnswer::Inside;
}

bool TKapitelScopeTree::IsChapterUnder(
    const QString &language, const QString &node, const QString &version)
{
    // A node that no row names has the number -1 and gives false, without anything being kept and
    // without a look at m_otherAnswers, which KnownChapter alone reads.
    ++m_walk;
    return Chapter(NodeId(StoredKey(language, node, version)));
}

// Call it after SetPosition for the same position, which would otherwise wipe the answer. For a
// node in the tree, later walks take the kept answer as it is and do not climb further from there.
void TKapitelScopeTree::KeepChapter(
    const QString &language, const QString &node, const QString &version, bool inside)
{
    const QString key = StoredKey(language, node, version);
    const int id = NodeId(key);
    if (id < 0)
        m_otherAnswers[key] = inside;
    else
        m_answers[size_t(id)] = inside ? TAnswer::Inside : TAnswer::Outside;
}
