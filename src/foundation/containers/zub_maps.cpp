/*
 * Implements the maps as thin layers over key/value entry lists: a search turns the key into a
 * position, and the position gives the entry. Writing goes through a find-or-insert step, so
 * setting an existing key replaces its value and keys stay unique. Positions shift when a key is
 * inserted or removed, so an index is good only until the next such change. The map with two
 * integer keys nests one map in another, and its walk relies on inner maps not being empty.
 */
#include "foundation/containers/zub_maps.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_list.h"
#include "foundation/text/zub_wide_strings.h"

// Does not return, so the list's At can index its entries straight after the range check that
// calls this.
void RaiseListIndexError(qsizetype index)
{
    throw QKException(QStringLiteral("List index out of bounds (%1)").arg(index));
}

// TMapStrToStr

TMapStrToStr::TMapStrToStr(bool sorted)
{
    m_list.SetSorted(sorted);
}

void TMapStrToStr::Clear()
{
    m_list.Clear();
}

qsizetype TMapStrToStr::Count() const
{
    return m_list.Count();
}

void TMapStrToStr::SetValue(const QString &key, const QString &value)
{
    // A missing key is inserted with an empty value first, so the index is in range. The reference
    // must not outlive a later insertion or removal, which can move the entries.
    QString &stored = m_list.At(m_list.FindOrAdd(key)).value;
    stored = value;
    TrimAtNulW(stored);
}

bool TMapStrToStr::TryGetValue(const QString &key, QString &value) const
{
    const qsizetype index = m_list.IndexOf(key);
    // On a miss the caller's value is left as it was.
    if (index < 0)
        return false;
    value = m_list.At(index).value;
    return true;
}

QString TMapStrToStr::GetValueDef(const QString &key, const QString &defaultValue) const
{
    QString value;
    // Goes by presence, not content: a stored empty text is returned as such and does not give way
    // to the default.
    return TryGetValue(key, value) ? value : defaultValue;
}

qsizetype TMapStrToStr::IndexOf(const QString &key) const
{
    return m_list.IndexOf(key);
}

QString TMapStrToStr::GetKey(qsizetype index) const
{
    return m_list.Valid(index) ? m_list.At(index).key : QString();
}

void TMapStrToStr::GetPair(qsizetype index, QString &key, QString &value) const
{
    const auto &entry = m_list.At(index);
    key = entry.key;
    value = entry.value;
}

void TMapStrToStr::Remove(const QString &key)
{
    // A missing key gives -1, which Delete ignores.
    Delete(m_list.IndexOf(key));
}

void TMapStrToStr::Delete(qsizetype index)
{
    if (m_list.Valid(index))
        m_list.RemoveAt(index);
}

bool TMapStrToStr::Sorted() const
{
    return m_list.Sorted();
}

void TMapStrToStr::SetSorted(bool sorted)
{
    m_list.SetSorted(sorted);
}

void TMapStrToStr::Assign(const TMapStrToStr *other)
{
    // Must come before Clear, which would otherwise empty the source too.
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    // The pairs come in the other's order, which is already key order when
    // it is sorted.
    m_list.SetSorted(false);
    m_list.Entries() = other->m_list.Entries();
    m_list.SetSorted(other->Sorted());
}

QString TMapStrToStr::ToText(const QString &separator) const
{
    const QString underscore = QStringLiteral("_");
    auto clean = [&](QString text) {
        // An empty separator has to bypass replace, which would match between all characters and
        // insert underscores there.
        return separator.isEmpty() ? text : text.replace(separator, underscore);
    };
    QString text;
    // With ";" the pairs a → "1;2" and b → "3" give "a;1_2;b;3;". The underscore is not turned
    // back by FromText.
    for (const auto &entry : m_list.Entries())
        text += clean(entry.key) + separator + clean(entry.value) + separator;
    return text;
}

void TMapStrToStr::FromText(const QString &separator, const QString &text)
{
    Clear();
    QStringList parts;
    SplitString(parts, text, separator);
    // Five parts give pairs (0,1) and (2,3), and part 4 is dropped. When a key occurs twice, the
    // later value wins.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        SetValue(parts.at(i), parts.at(i + 1));
}

TNullBasedString MapToNullBasedString(const TMapStrToStr *map)
{
    if (!map)
        return nullptr;
    QStringList items;
    items.reserve(map->Count() * 2);
    for (qsizetype i = 0; i < map->Count(); ++i) {
        QString key;
        QString value;
        map->GetPair(i, key, value);
        items.append(key);
        items.append(value);
    }
    return ListToNullBasedString(items);
}

// TMapStrToInt

void TMapStrToInt::Clear()
{
    m_list.Clear();
}

qsizetype TMapStrToInt::Count() const
{
    return m_list.Count();
}

qsizetype TMapStrToInt::IndexOf(const QString &key) const
{
    return m_list.IndexOf(key);
}

bool TMapStrToInt::TryGetValue(const QString &key, qint32 &value) const
{
    const qsizetype index = m_list.IndexOf(key);
    if (index < 0)
        return false;
    value = m_list.At(index).value;
    return true;
}

void TMapStrToInt::GetPair(qsizetype index, QString &key, qint32 &value) const
{
    const auto &entry = m_list.At(index);
    key = entry.key;
    value = entry.value;
}

void TMapStrToInt::SetValue(const QString &key, qint32 value)
{
    m_list.At(m_list.FindOrAdd(key)).value = value;
}

void TMapStrToInt::Remove(const QString &key)
{
    const qsizetype index = m_list.IndexOf(key);
    // RemoveAt does not check its index, so -1 must not reach it.
    if (index >= 0)
        m_list.RemoveAt(index);
}

// TMapStrToStrings

TMapStrToStrings::TMapStrToStrings(bool sorted)
    : TMapStrToObject<QStringList>(true, sorted)
{
}

bool TMapStrToStrings::GetStrings(const QString &key, QStringList &list) const
{
    list.clear();
    const QStringList *strings = GetObject(key);
    if (!strings)
        return false;
    list = *strings;
    return true;
}

void TMapStrToStrings::SetStrings(const QString &key, const QStringList &list)
{
    // An existing list is overwritten in place, so pointers to it from GetObject stay valid. A new
    // one passes to the map, which was constructed as owning.
    if (QStringList *strings = GetObject(key))
        *strings = list;
    else
        SetObject(key, std::make_unique<QStringList>(list));
}

// TMapInt2ToInt

void TMapInt2ToInt::Clear()
{
    m_outer.Clear();
}

qsizetype TMapInt2ToInt::TotalCount() const
{
    // Counts pairs, not first keys: 1 → {5, 7} and 2 → {3} give 3.
    qsizetype total = 0;
    for (qsizetype i = 0; i < m_outer.Count(); ++i)
        total += m_outer.GetObject(i)->Count();
    return total;
}

void TMapInt2ToInt::SetValue(qint32 first, qint32 second, qint32 value)
{
    TMapIntToInt *inner = nullptr;
    if (!m_outer.TryGetValue(first, inner)) {
        auto created = std::make_unique<TMapIntToInt>();
        // The raw pointer stays usable after the move, because the outer map takes over the same
        // object. The inner map gets its first pair right below, so none is left empty here.
        inner = created.get();
        m_outer.SetValue(first, std::move(created));
    }
    inner->SetValue(second, value);
}

bool TMapInt2ToInt::Find(
    qint32 first, qint32 second, qsizetype &outerIndex, qsizetype &innerIndex) const
{
    // Stays -1 when the first key is absent. With only 1 → {5, 7} stored, Find(1, 6) fails with
    // indexes 0 and 1, the place where 6 belongs, while Find(0, 6) fails with 0 and -1.
    innerIndex = -1;
    if (!m_outer.Find(first, outerIndex))
        return false;
    return m_outer.GetObject(outerIndex)->Find(second, innerIndex);
}

bool TMapInt2ToInt::TryGetValue(qint32 first, qint32 second, qint32 &value) const
{
    TMapIntToInt *inner = nullptr;
    if (!m_outer.TryGetValue(first, inner)) {
        // The same value the inner map gives for an absent second key. A stored -1 looks alike, so
        // only the result tells them apart.
        value = -1;
        return false;
    }
    return inner->TryGetValue(second, value);
}

qsizetype TMapInt2ToInt::IndexOf(qint32 first) const
{
    return m_outer.IndexOf(first);
}

TMapIntToInt *TMapInt2ToInt::Inner(qsizetype outerIndex) const
{
    if (outerIndex < 0 || outerIndex >= m_outer.Count())
        return nullptr;
    return m_outer.GetObject(outerIndex);
}

void TMapInt2ToInt::GetAt(
    qsizetype outerIndex, qsizetype innerIndex, qint32 &first, qint32 &second, qint32 &value) const
{
    TMapIntToInt *inner = nullptr;
    // Raises on a bad outer index, so inner is set below. With a bad inner index, first has
    // already been written when the error is raised.
    m_outer.GetPair(outerIndex, first, inner);
    inner->GetPair(innerIndex, second, value);
}

bool TMapInt2ToInt::First(qsizetype &outerIndex, qsizetype &innerIndex) const
{
    if (TotalCount() == 0) {
        outerIndex = -1;
        innerIndex = -1;
        return false;
    }
    outerIndex = 0;
    innerIndex = 0;
    return true;
}

bool TMapInt2ToInt::Next(
    qsizetype outerIndex, qsizetype innerIndex, qsizetype &nextOuter, qsizetype &nextInner) const
{
    const TMapIntToInt *inner = Inner(outerIndex);
    // For 1 → {5, 7} and 2 → {3} the walk goes (0,0), (0,1), (1,0), then yields (2,0) with false.
    // The outputs are written even at the end, so the result must be checked before they are used.
    if (inner && innerIndex + 1 < inner->Count()) {
        nextOuter = outerIndex;
        nextInner = innerIndex + 1;
    } else {
        nextOuter = outerIndex + 1;
        nextInner = 0;
    }
    return nextOuter < m_outer.Count();
}
