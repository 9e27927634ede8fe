#pragma once

// The multilingual texts of one edited record: one slot per field of the
// record, in field order, holding the field's TZubMultiSprache for a
// multilingual field and nothing for every other field. The list keeps its own
// copy of the record's values; for a multilingual field the value is the text
// number under which table SPRACHE keeps the texts.
//
// The texts are read lazily: Init only remembers the database, the table and
// the values, and the first access that needs a text reads them all. Two
// lists whose texts were never read compare by their text numbers alone, so
// that an edited record that touched no text costs no database read.
//
// Reading texts raises what the database object raises.

#include "model/zub_multi_sprache.h"
#include "model/zub_record.h"

#include <QString>

#include <memory>
#include <vector>

class TZubDbsBase;

class TEditMultiSprachListe
{
public:
    // Empty and loaded, without database or table.
    TEditMultiSprachListe() = default;
    // Assign.
    TEditMultiSprachListe(const TEditMultiSprachListe &other);
    TEditMultiSprachListe &operator=(const TEditMultiSprachListe &other);
    ~TEditMultiSprachListe();

    // Clears, copies the record, remembers database and table; the texts are
    // read on first use.
    void Init(TZubDbsBase *database, const QString &tableName, const TZubRecord &record);
    // Empty and loaded again, without database or table.
    void Clear();

    // The number of slots (one per field once loaded); loads first.
    int Count() const;
    // The text of the slot; nullptr for a field that is not multilingual and
    // for an index out of range. Loads first.
    TZubMultiSprache *GetText(int index) const;
    // Whether the field at the index of the values is multilingual in the
    // table's data dictionary; does not load.
    bool IsMultiLanguageField(int index) const;
    // Puts a copy of the text into the slot (loads first); nothing for an
    // index out of range.
    void SetText(int index, const TZubMultiSprache &text);
    // When the table is this list's table: loads first, then sets the field's
    // value (a text number that changed).
    void SetFieldValue(const QString &table, const QString &field, const QString &value);

    // Clears, then copies database, table, values and the loaded state; the
    // texts of a loaded list are copied, an unloaded list reads them itself.
    void Assign(const TEditMultiSprachListe &other);

    // True when the texts differ (see the source for the rules). Without
    // compareTexts two unloaded lists differ as soon as a text number differs.
    bool Differs(const TEditMultiSprachListe &other, bool compareTexts) const;
    bool IsEqual(const TEditMultiSprachListe &other, bool compareTexts) const
    {
        return !Differs(other, compareTexts);
    }
    // Strict: the same multilingual fields, and texts equal with their text
    // ids.
    bool SameTexts(const TEditMultiSprachListe &other) const;

    // Position of the field in the values (names folded as records fold
    // them); -1 when missing.
    int IndexOfField(const QString &field) const;
    const TZubRecord &Values() const { return m_values; }
    const QString &TableName() const { return m_tableName; }
    TZubDbsBase *Database() const { return m_database; }
    bool IsLoaded() const { return m_loaded; }

private:
    // Reads the texts when they are not read yet.
    void EnsureLoaded() const;
    bool IsMultiLanguage(const QString &field) const;

    mutable std::vector<std::unique_ptr<TZubMultiSprache>> m_texts;
    TZubDbsBase *m_database = nullptr;
    TZubRecord m_values;
    mutable bool m_loaded = true;
    QString m_tableName;
};
