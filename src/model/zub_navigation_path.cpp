/*
 * Stores a navigation path as a list of module, version and row entries running from the root to
 * the shown assembly, and converts it to and from text and string buffers. Both readers empty the
 * path first and rebuild it through AddModule, so old entries do not mix with new ones. A
 * related-information request carries its own copy of a path beside its key texts. The chapter
 * tree owns nodes downwards and links them upwards with plain pointers, which the ancestor search
 * follows.
 */
#include "model/zub_navigation_path.h"

#include "foundation/core/zub_exception.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/text/zub_property_text.h"
#include "foundation/text/zub_string_list.h"

#include <QMetaEnum>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// TModuleId

bool TModuleId::IsEqual(const TModuleId &other) const
{
    return Module == other.Module && Version == other.Version && Row == other.Row;
}

// ---------------------------------------------------------------------------
// TNavigationPath

void TNavigationPath::AddModule(const QString &module, const QString &version, const QString &row)
{
    m_entries.append(TModuleId { module, version, row });
}

void TNavigationPath::InsertModule(
    int index, const QString &module, const QString &version, const QString &row)
{
    if (index < 0)
        RaiseListIndexError(index);
    // Limits the position to the end: index 7 in a path of two entries inserts at 2. Negative
    // values were rejected above, so the lower bound needs no limit.
    m_entries.insert(
        std::min(qsizetype(index), m_entries.size()), TModuleId { module, version, row });
}

const TModuleId &TNavigationPath::GetModuleId(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_entries.at(index);
}

TModuleId &TNavigationPath::GetModuleId(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_entries[index];
}

void TNavigationPath::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_entries.removeAt(index);
}

void TNavigationPath::Assign(const TNavigationPath *other)
{
    if (other == this)
        return;
    // The self test has to come before this, or assigning a path to itself would empty it.
    m_entries.clear();
    if (other)
        m_entries = other->m_entries;
}

QString TNavigationPath::GetLastModule() const
{
    return m_entries.isEmpty() ? QString() : m_entries.last().Module;
}

QString TNavigationPath::GetLastVersion() const
{
    return m_entries.isEmpty() ? QString() : m_entries.last().Version;
}

QString TNavigationPath::GetAsText() const
{
    QStringList lines;
    lines.reserve(m_entries.size());
    // Since rows are dropped, a path read back by ParseText passes SameModules with the original,
    // but SameAs only if the original rows were empty.
    for (const TModuleId &entry : m_entries)
        lines.append(entry.Module + u'\t' + entry.Version);
    return lines.join(u"\r\n"_s);
}

void TNavigationPath::ParseText(const QString &text, TNavigationPath &target)
{
    target.Clear();
    QStringList lines;
    SplitString(lines, text, u"\r\n"_s);
    for (const QString &line : std::as_const(lines)) {
        // value() returns an empty string for a missing part, so "A<TAB>1" becomes module A,
        // version 1 and an empty row, and a line without tabs becomes a module alone.
        const QStringList parts = line.split(u'\t');
        target.AddModule(parts.value(0), parts.value(1), parts.value(2));
    }
}

void TNavigationPath::ToNullBasedStrings(
    TNullBasedString &modules, TNullBasedString &versions, TNullBasedString &rows) const
{
    // Reset before the empty test, so that an empty path does not leave the caller with buffers
    // from an earlier call.
    modules.reset();
    versions.reset();
    rows.reset();
    if (m_entries.isEmpty())
        return;
    QStringList moduleList;
    QStringList versionList;
    QStringList rowList;
    for (const TModuleId &entry : m_entries) {
        moduleList.append(entry.Module);
        versionList.append(entry.Version);
        rowList.append(entry.Row);
    }
    modules = ListToNullBasedString(moduleList);
    versions = ListToNullBasedString(versionList);
    rows = ListToNullBasedString(rowList);
}

void TNavigationPath::FromNullBasedStrings(
    const char16_t *modules, const char16_t *versions, const char16_t *rows)
{
    Clear();
    QStringList moduleList;
    QStringList versionList;
    QStringList rowList;
    NullBasedStringToList(modules, moduleList);
    NullBasedStringToList(versions, versionList);
    if (rows)
        NullBasedStringToList(rows, rowList);
    // Checked before the first entry is added, so a failure leaves the path empty rather than half
    // filled. Surplus versions and rows are ignored.
    if (versionList.size() < moduleList.size())
        throw QKException(u"The navigation path holds fewer versions than modules"_s);
    for (qsizetype i = 0; i < moduleList.size(); ++i)
        AddModule(moduleList.at(i), versionList.at(i), rowList.value(i));
}

bool TNavigationPath::ContainsAncestor(
    const QString &module, const QString &version, const QString &row) const
{
    // Stops one short of the end, because the last entry is the shown assembly itself and not its
    // ancestor. In the path A, B, C only A and B are compared; a path of one entry gives false.
    for (qsizetype i = 0; i + 1 < m_entries.size(); ++i) {
        const TModuleId &entry = m_entries.at(i);
        if (entry.Module == module && entry.Version == version
            && (row.isEmpty() || entry.Row == row))
            return true;
    }
    return false;
}

bool TNavigationPath::SameAs(const TNavigationPath &other) const
{
    if (Count() != other.Count())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_entries.at(i).IsEqual(other.m_entries.at(i)))
            return false;
    }
    return true;
}

bool TNavigationPath::SameModules(const TNavigationPath &other) const
{
    if (Count() != other.Count())
        return false;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const TModuleId &a = m_entries.at(i);
        const TModuleId &b = other.m_entries.at(i);
        if (a.Module != b.Module || a.Version != b.Version)
            return false;
    }
    return true;
}

QString TNavigationPath::GetDebugText() const
{
    QString text = u"Path:"_s;
    for (const TModuleId &entry : m_entries)
        text += u" ("_s + entry.Module + u',' + entry.Version + u',' + entry.Row + u')';
    return text;
}

// ---------------------------------------------------------------------------
// Related-information options

const QStringList RelatedInfoOptionValueNames = {
    u"Visible"_s,
    u"EmbedVisible"_s,
    u"EmbedOrderDetail"_s,
    u"FlyerVisible"_s,
    u"BesidePartsList"_s,
};

TRelatedInfoEntryOptions StringToRelatedInfoEntryOptions(const QString &text)
{
    // The names come from the enum declaration at run time, so renaming an enumerator changes the
    // text that is understood here and written below.
    const QMetaEnum options = QMetaEnum::fromType<TRelatedInfoEntryOption>();
    return TRelatedInfoEntryOptions::FromBits(StringToSetValue(text.toUtf8(), options, false));
}

QString RelatedInfoEntryOptionsToString(TRelatedInfoEntryOptions options)
{
    const QMetaEnum meta = QMetaEnum::fromType<TRelatedInfoEntryOption>();
    QStringList names;
    // Walks the enum in declaration order, so equal sets give equal text however they were built.
    // An empty set gives an empty string.
    for (int i = 0; i < meta.keyCount(); ++i) {
        const auto option = static_cast<TRelatedInfoEntryOption>(meta.value(i));
        if (options.Contains(option))
            names.append(QString::fromUtf8(meta.key(i)));
    }
    return names.join(u',');
}

// ---------------------------------------------------------------------------
// TRelInfoData

QString TRelInfoData::Key(int position) const
{
    if (position < 1 || position > KeyCount)
        return QString();
    // Positions count from 1 and the array from 0, so position 21 reads element 20.
    return m_keys[size_t(position - 1)];
}

void TRelInfoData::SetKey(int position, const QString &text)
{
    if (position >= 1 && position <= KeyCount)
        m_keys[size_t(position - 1)] = text;
}

void TRelInfoData::Clear()
{
    Path.Clear();
    Section.clear();
    for (QString &key : m_keys)
        key.clear();
}

void TRelInfoData::SetPartsListKey(const QStringList &sevenKeys, const TNavigationPath *path)
{
    Section = u"DATABASE\\RelatedInfo\\Stueckliste"_s;
    // List index 0 goes to position 2 and index 6 to position 8. A short list overwrites the
    // remaining ones with empty texts, while positions 9 to 21 keep their values unless Clear was
    // called before.
    for (int i = 0; i < 7; ++i)
        SetKey(i + 2, sevenKeys.value(i));
    Path.Assign(path);
}

// ---------------------------------------------------------------------------
// TKapitelHierarchie

TKapitelHierarchie *TKapitelHierarchie::AddChild(std::unique_ptr<TKapitelHierarchie> child)
{
    if (!child)
        throw QKException(u"TKapitelHierarchie.AddChild: no node given"_s);
    // Must precede the move, after which child is null. The returned pointer stays valid as
    // siblings are added, because the vector holds pointers to the nodes.
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

void TKapitelHierarchie::Clear()
{
    Node.clear();
    NodeVersion.clear();
    Place.clear();
    Language.clear();
    // Destroys the descendants, so pointers to them become invalid. The parent link and Hidden are
    // kept, and the node stays in its tree.
    m_children.clear();
}

TKapitelHierarchie *TKapitelHierarchie::GetChild(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_children[size_t(index)].get();
}

bool TKapitelHierarchie::IsInAncestors(
    const QString &language, const QString &node, const QString &version) const
{
    // Starts at the parent, so this node's own key is not compared, and ends after the root, whose
    // parent is null.
    for (const TKapitelHierarchie *ancestor = m_parent; ancestor; ancestor = ancestor->m_parent) {
        if (ancestor->Language == language && ancestor->Node == node
            && ancestor->NodeVersion == version)
            return true;
    }
    return false;
}

#include "moc_zub_navigation_path.cpp"
