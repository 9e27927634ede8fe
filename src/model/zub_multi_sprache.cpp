/*
 * Keeps a multilingual text as two lists matched by position: code i belongs to text i, so both
 * must grow and shrink together. PutText stores codes in upper case and changes the lists
 * silently; the methods built on it decide whether to report through Changed, so a bulk merge
 * notifies once. The other holders are thin: one owns such texts by pointer, one pairs a caption
 * with lines and one wraps a string map.
 */
#include "model/zub_multi_sprache.h"

#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_wide_strings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// TZubMultiSprache

TZubMultiSprache::TZubMultiSprache(const TZubMultiSprache &other)
    : m_textId(other.m_textId)
    , m_languages(other.m_languages)
    , m_texts(other.m_texts)
    , m_isFile(other.m_isFile)
{
}

TZubMultiSprache &TZubMultiSprache::operator=(const TZubMultiSprache &other)
{
    if (&other != this)
        Assign(&other);
    return *this;
}

void TZubMultiSprache::SetTextId(const QString &id)
{
    m_textId = id;
    Changed();
}

bool TZubMultiSprache::HasLanguage(const QString &code) const
{
    return m_languages.contains(WideUpperCase(code));
}

QString TZubMultiSprache::GetLanguage(int index) const
{
    return m_languages.value(index);
}

QString TZubMultiSprache::GetTextAt(int index) const
{
    return m_texts.value(index);
}

QString TZubMultiSprache::GetText(const QString &code) const
{
    const qsizetype index = m_languages.indexOf(WideUpperCase(code));
    return index < 0 ? QString() : m_texts.at(index);
}

QString TZubMultiSprache::GetTextWithFallback(
    const QString &code, const QStringList *fallback) const
{
    QString text = GetText(code);
    if (!text.isEmpty())
        return text;
    // A copy, because EN, DE and FR are appended. For code IT with fallback ES the lookups run IT,
    // ES, EN, DE, FR. A language stored with an empty text is passed over like a missing one.
    QStringList candidates;
    if (fallback)
        candidates = *fallback;
    candidates << u"EN"_s << u"DE"_s << u"FR"_s;
    for (const QString &candidate : std::as_const(candidates)) {
        text = GetText(candidate);
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

void TZubMultiSprache::PutText(const QString &code, const QString &text)
{
    const QString upper = WideUpperCase(code);
    const qsizetype index = m_languages.indexOf(upper);
    if (index >= 0) {
        m_texts[index] = text;
    } else {
        m_languages.append(upper);
        m_texts.append(text);
    }
}

void TZubMultiSprache::SetText(const QString &code, const QString &text)
{
    PutText(code, text);
    Changed();
}

void TZubMultiSprache::SetLanguages(const QStringList &codes)
{
    // Drops the text id too but leaves the file flag. Clear fires once and SetText once per code,
    // so three codes cause four notifications.
    Clear();
    for (const QString &code : codes)
        SetText(code, QString());
}

void TZubMultiSprache::AddMissingLanguages(const QStringList &codes)
{
    for (const QString &code : codes) {
        // Without this check PutText would overwrite an existing text with an empty one.
        if (!HasLanguage(code))
            PutText(code, QString());
    }
}

void TZubMultiSprache::Clear()
{
    m_textId.clear();
    m_languages.clear();
    m_texts.clear();
    Changed();
}

void TZubMultiSprache::ClearTexts()
{
    for (QString &text : m_texts)
        text.clear();
    Changed();
}

bool TZubMultiSprache::IsEmpty() const
{
    return std::all_of(
        m_texts.begin(), m_texts.end(), [](const QString &text) { return text.isEmpty(); });
}

void TZubMultiSprache::Assign(const TZubMultiSprache *other)
{
    if (other == this)
        return;
    if (other) {
        // Fires before the lists are copied, so a listener is called twice: first with the new id
        // beside the old languages, then with the full state. With nullptr it is called once and
        // the file flag stays.
        SetTextId(other->m_textId);
        m_isFile = other->m_isFile;
        m_languages = other->m_languages;
        m_texts = other->m_texts;
    } else {
        m_languages.clear();
        m_texts.clear();
    }
    Changed();
}

void TZubMultiSprache::AddTexts(const TZubMultiSprache &other)
{
    const TZubMultiSprache source(other); // other may be this text
    m_textId = source.m_textId;
    for (qsizetype i = 0; i < source.m_languages.size(); ++i)
        PutText(source.m_languages.at(i), source.m_texts.at(i));
    Changed();
}

void TZubMultiSprache::AddNonEmptyTexts(const TZubMultiSprache &other)
{
    const TZubMultiSprache source(other);
    m_textId = source.m_textId;
    for (qsizetype i = 0; i < source.m_languages.size(); ++i) {
        // Merging DE "Rad", EN "" into DE "Alt", EN "wheel" gives DE "Rad", EN "wheel"; AddTexts
        // would have emptied EN.
        if (!source.m_texts.at(i).isEmpty())
            PutText(source.m_languages.at(i), source.m_texts.at(i));
    }
    Changed();
}

void TZubMultiSprache::UpdateExistingTexts(const TZubMultiSprache &other)
{
    const TZubMultiSprache source(other);
    for (qsizetype i = 0; i < source.m_languages.size(); ++i) {
        const qsizetype index = m_languages.indexOf(source.m_languages.at(i));
        if (index >= 0)
            m_texts[index] = source.m_texts.at(i);
    }
    Changed();
}

bool TZubMultiSprache::IsEqual(const TZubMultiSprache &other) const
{
    if (m_textId != other.m_textId || m_languages.size() != other.m_languages.size())
        return false;
    // Languages may stand in a different order. Codes are unique and the counts equal, so finding
    // this side's codes in the other proves that both hold the same set. The file flag is not
    // compared.
    for (qsizetype i = 0; i < m_languages.size(); ++i) {
        const qsizetype index = other.m_languages.indexOf(m_languages.at(i));
        if (index < 0 || other.m_texts.at(index) != m_texts.at(i))
            return false;
    }
    return true;
}

bool TZubMultiSprache::IsEqualIgnoringMissing(const TZubMultiSprache &other) const
{
    // Pads two copies to the same languages, so neither original changes and no event fires. DE
    // "Rad" equals DE "Rad" plus EN "", but the text ids must still match.
    TZubMultiSprache mine(*this);
    TZubMultiSprache theirs(other);
    mine.AddMissingLanguages(other.m_languages);
    theirs.AddMissingLanguages(m_languages);
    return mine.IsEqual(theirs);
}

void TZubMultiSprache::Changed()
{
    if (OnChange)
        OnChange(this);
}

// ---------------------------------------------------------------------------
// TZubMultiSpracheList

TZubMultiSprache *TZubMultiSpracheList::Add(std::unique_ptr<TZubMultiSprache> item)
{
    if (!item)
        throw QKException(u"TZubMultiSpracheList.Add: no item given"_s);
    // The list holds pointers, so the returned address stays valid while the vector grows, until
    // Delete, Clear or the list's end frees the item.
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TZubMultiSprache *TZubMultiSpracheList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

void TZubMultiSpracheList::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_items.erase(m_items.begin() + index);
}

// ---------------------------------------------------------------------------
// TInfoHeader

void TInfoHeader::Assign(const TInfoHeader *other)
{
    // A null source changes nothing here, whereas the caption's own Assign would empty its lists.
    // The caption's event fires before Lines is copied.
    if (!other || other == this)
        return;
    Caption.Assign(&other->Caption);
    Lines = other->Lines;
}

// ---------------------------------------------------------------------------
// TZubMemoryConfig

void TZubMemoryConfig::Assign(const TZubMemoryConfig &other)
{
    if (&other != this)
        m_map.Assign(&other.m_map);
}

void TZubMemoryConfig::Clear()
{
    m_map.Clear();
}

bool TZubMemoryConfig::IsEmpty() const
{
    return m_map.Count() == 0;
}

void TZubMemoryConfig::GetKeys(QStringList &keys) const
{
    keys.clear();
    for (qsizetype i = 0; i < m_map.Count(); ++i)
        keys.append(m_map.GetKey(i));
}

QString TZubMemoryConfig::ReadValue(const QString &key, const QString &defaultValue) const
{
    return m_map.GetValueDef(key, defaultValue);
}

void TZubMemoryConfig::WriteValue(const QString &key, const QString &value)
{
    m_map.SetValue(key, value);
}

// ---------------------------------------------------------------------------

QString PrefixForConfigFeldTyp(int fieldType)
{
    // This numbering is separate from the FeldTyp constants although both start at 0:
    // FeldTyp::Integer is 4 and would throw here. A new type needs its own case.
    switch (fieldType) {
    case 0:
        return u"s"_s;
    case 1:
        return u"i"_s;
    case 2:
        return u"b"_s;
    case 3:
        return u"l"_s;
    default:
        throw QKException(u"PrefixForConfigFeldTyp: Wrong Type"_s);
    }
}
