#pragma once

// A text held in several languages: language codes (upper-case, each once, in
// insertion order) with one text each, a text id (the S_TEXTID of SPRACHE)
// and a flag that says the texts are per-language file names. Beside it three
// small value holders: a list of such texts, an information header and an
// in-memory key/value configuration.

#include "foundation/containers/zub_maps.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TZubMultiSprache
{
public:
    using TChangeEvent = std::function<void(TZubMultiSprache *sender)>;

    TZubMultiSprache() = default;
    // Copies text id, file flag, languages and texts; not the change event.
    TZubMultiSprache(const TZubMultiSprache &other);
    // Assign: the event stays this object's own and fires.
    TZubMultiSprache &operator=(const TZubMultiSprache &other);
    virtual ~TZubMultiSprache() = default;

    const QString &TextId() const { return m_textId; }
    // Fires the change event.
    void SetTextId(const QString &id);
    bool IsFile() const { return m_isFile; }
    void SetIsFile(bool isFile) { m_isFile = isFile; }

    int Count() const { return int(m_languages.size()); }
    bool HasLanguage(const QString &code) const;
    // The code and the text at a position (empty out of range).
    QString GetLanguage(int index) const;
    QString GetTextAt(int index) const;
    const QStringList &Languages() const { return m_languages; }
    const QStringList &Texts() const { return m_texts; }

    // The text of the language; empty when it is missing.
    QString GetText(const QString &code) const;
    // The text of the language; while it is empty, the first non-empty text
    // of the fallback languages in order, then of EN, DE and FR.
    QString GetTextWithFallback(const QString &code, const QStringList *fallback = nullptr) const;

    // Replaces the text of the language or appends the language; fires.
    void SetText(const QString &code, const QString &text);
    // Clear, then every code with an empty text.
    void SetLanguages(const QStringList &codes);
    // Appends each missing code with an empty text; does not fire.
    void AddMissingLanguages(const QStringList &codes);
    // Empties text id, languages and texts; fires.
    void Clear();
    // Empties every text and keeps the languages; fires.
    void ClearTexts();
    // Every text is empty (also with no language).
    bool IsEmpty() const;

    // With another text: its text id, file flag and both lists. With nullptr:
    // both lists emptied, the text id kept. Fires.
    void Assign(const TZubMultiSprache *other);
    // The other's text id, and every language of the other with its text.
    void AddTexts(const TZubMultiSprache &other);
    // The same name as the configuration reads it.
    void MergeFrom(const TZubMultiSprache &other) { AddTexts(other); }
    // As AddTexts, only for the other's non-empty texts.
    void AddNonEmptyTexts(const TZubMultiSprache &other);
    // The texts of those of the other's languages this text already has; the
    // text id stays.
    void UpdateExistingTexts(const TZubMultiSprache &other);

    // Equal text ids, the same number of languages, and every language here
    // present there with an equal text (case-sensitive).
    bool IsEqual(const TZubMultiSprache &other) const;
    // As IsEqual, a missing language counting as an empty text.
    bool IsEqualIgnoringMissing(const TZubMultiSprache &other) const;

    TChangeEvent OnChange;

protected:
    // Calls OnChange when set.
    virtual void Changed();

private:
    void PutText(const QString &code, const QString &text);

    QString m_textId;
    QStringList m_languages;
    QStringList m_texts;
    bool m_isFile = false;
};

// The multilingual text that edited records make for their copies.
class TEditMultiSprache : public TZubMultiSprache
{
};

// An owning list of multilingual texts.
class TZubMultiSpracheList
{
public:
    int Count() const { return int(m_items.size()); }
    // Returns the item, now owned by the list.
    TZubMultiSprache *Add(std::unique_ptr<TZubMultiSprache> item);
    // Index errors raise the list's index error.
    TZubMultiSprache *GetItem(int index) const;
    void Delete(int index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TZubMultiSprache>> m_items;
};

// The header of an information block (order additional data, substitution
// display): a caption and lines.
class TInfoHeader
{
public:
    TZubMultiSprache Caption;
    QStringList Lines;

    // Copies caption and lines; nothing happens for nullptr.
    void Assign(const TInfoHeader *other);
};

// Key/value settings held in memory, in key order.
class TZubMemoryConfig
{
public:
    void Assign(const TZubMemoryConfig &other);
    void Clear();
    bool IsEmpty() const;
    // Clears the list, then adds every key in map order.
    void GetKeys(QStringList &keys) const;
    QString ReadValue(const QString &key, const QString &defaultValue) const;
    void WriteValue(const QString &key, const QString &value);

private:
    TMapStrToStr m_map;
};

// The one-letter prefix of a configuration field type the export code uses:
// 0 "s", 1 "i", 2 "b", 3 "l". Any other number raises
// "PrefixForConfigFeldTyp: Wrong Type".
QString PrefixForConfigFeldTyp(int fieldType);
