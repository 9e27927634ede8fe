#pragma once

// The editable record object: the base of every object that edits one row of
// one catalogue table (materials, parts-list entries, assemblies, drawings,
// documents, chapters, substitution sets, order records).
//
// It holds the row twice, as it is now (Record, Texts) and as it was loaded,
// created or last saved (LoadedRecord, LoadedTexts), knows the table's
// primary key from the data dictionary, and inserts, updates and deletes the
// row with its multilingual texts inside one transaction of the database
// object. A subclass sets the table name and gives the operations that know
// the rows referring to its own (UpdateReferences, DeleteReferences, IsInUse)
// and those that need its field layout (IsValidKeyValue, GetDisplayValues).
// Those five raise "abstract" unless the subclass that calls them gives them.
//
// Multilingual fields: the record's value of such a field is the text number
// in table SPRACHE. Setting one language's text with SetFieldText also shows
// that text as the field's value in the record; the text number the save
// writes under is the one the text list keeps, so the texts stay with their
// number and the record holds the number again after a save.
//
// Failures raise QKException with translated texts; the operations that write
// roll their transaction back first and leave the object as it was.

#include "catalogue/zub_edit_multi_sprache.h"
#include "model/zub_record.h"
#include "ui/zub_error_cascade.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class TStuecklistenFelder;
class TZubDbsBase;

class TZubDatenSatz
{
public:
    // Called after a key field's value was set.
    using TKeyFieldChangeEvent = std::function<void(TZubDatenSatz *sender, const QString &table,
        const QString &newValue, const QString &oldValue, const QString &field)>;

    TZubDatenSatz();
    TZubDatenSatz(const TZubDatenSatz &) = delete;
    TZubDatenSatz &operator=(const TZubDatenSatz &) = delete;
    virtual ~TZubDatenSatz();

    TKeyFieldChangeEvent OnKeyFieldChange;

    // --- virtual operations ----------------------------------------------------------
    // The current row (values and texts) differs from the loaded one; T_STAMP
    // does not count.
    virtual bool IsModified() const;
    // The code is one of the languages the program knows.
    virtual bool IsValidLanguage(TZubDbsBase &database, const QString &code);
    // Rewrites the rows that refer to this row after its key changed.
    virtual void UpdateReferences(TZubDbsBase &database);
    // Deletes or rewrites the rows that refer to this row before it goes.
    virtual void DeleteReferences(TZubDbsBase &database);
    // KeyNames from the data dictionary; raises "Tablename Missing" without a
    // table.
    virtual void InitKeyFields(TZubDbsBase &database);
    // Empties both states, the errors and the tags; table and key names stay.
    virtual void Clear();
    // A new row: every field of the table the open database has, with the
    // empty value of its type ("0" for integers and Booleans, "0.00" for
    // prices); blob fields are left out.
    virtual void InitNew(TZubDbsBase &database);
    // Copies the other object's states, keys, table, errors, handler and tags.
    virtual void Assign(TZubDbsBase *database, const TZubDatenSatz &other);
    // Takes a row read elsewhere; with remember it becomes the loaded state.
    virtual void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember);
    // The row has fields, at least as many as the key.
    virtual bool HasData() const;
    // Table and field checks; a key field's change calls OnKeyFieldChange.
    virtual void SetFieldValue(const QString &table, const QString &field, const QString &value);
    // Without checks or events.
    virtual void SetFieldInt(const QString &field, qint64 value);
    virtual void SetFieldDateTime(const QString &field, const QDateTime &value);
    // One language of a multilingual field (a language is required), or the
    // value of any other field as SetFieldValue.
    virtual void SetFieldText(
        const QString &table, const QString &field, const QString &language, const QString &text);
    // All languages of a multilingual field; other fields are left alone.
    virtual void SetFieldMultiLang(
        const QString &table, const QString &field, const TZubMultiSprache &text);
    // Without a language, a multilingual field compares all its texts.
    virtual bool IsFieldModified(
        const QString &table, const QString &field, const QString &language = QString()) const;
    // As LoadByKey.
    virtual void LoadByKeyValues(TZubDbsBase &database, std::initializer_list<QString> keyValues);
    // Loads the row with the key values; when none has them, the object holds
    // a new row and Errors says that the row was not found.
    virtual void LoadByKey(TZubDbsBase &database, const QStringList &keyValues);
    // A row with the current key values exists.
    virtual bool ExistsInDataBase(TZubDbsBase &database);
    // Inserts the row and its texts; warning lines go to Errors and, when
    // given, to the list.
    virtual void Insert(TZubDbsBase &database, QStringList *errorLines);
    // Deletes the row, its texts and (through DeleteReferences) what refers
    // to it.
    virtual void Delete(TZubDbsBase &database);
    // Writes the row found by the loaded key; a key changed to one that
    // exists raises. A changed key calls UpdateReferences.
    virtual void Update(TZubDbsBase &database, QStringList *errorSink);
    // As Update, calling UpdateReferences also when the key stayed.
    virtual void UpdateWithReferences(TZubDbsBase &database, QStringList *errorSink);
    // Insert (isNew) or Update in a transaction of its own, reporting
    // warnings and failures in one error window; true when it was written.
    virtual bool Save(TZubDbsBase &database, bool isNew);
    // Other rows refer to this row.
    virtual bool IsInUse(TZubDbsBase &database);
    // Back to the loaded state.
    virtual void Revert();
    // The text of the language for a multilingual field (the value without a
    // language), the value for any other field.
    virtual QString GetFieldText(
        const QString &table, const QString &field, const QString &language = QString()) const;
    // The same from the loaded state; empty for another table or a field the
    // loaded row lacks (no exception).
    virtual QString GetLoadedFieldText(
        const QString &table, const QString &field, const QString &language = QString()) const;
    // The current text; nullptr for a missing or not multilingual field.
    virtual TZubMultiSprache *GetFieldMultiLang(const QString &table, const QString &field) const;
    // The loaded text, and the loaded value of the field; nullptr when the
    // loaded row lacks the field or it is not multilingual.
    virtual TZubMultiSprache *GetLoadedFieldMultiLang(
        const QString &table, const QString &field, QString &value) const;
    // The value is acceptable for the key field.
    virtual bool IsValidKeyValue(const QString &field, const QString &value);
    // The other object's current state equals this one's.
    virtual bool IsEqual(const TZubDatenSatz &other) const;
    // The display texts of the layout's columns.
    virtual void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts);
    // Table check, then whether the current row has the field.
    virtual bool HasField(const QString &table, const QString &field) const;

    // --- the rest ---------------------------------------------------------------------
    const TZubRecord &GetRecord() const { return m_record; }
    void GetRecordCopy(TZubRecord &record) const { record = m_record; }
    const TZubRecord &GetLoadedRecord() const { return m_loadedRecord; }
    // The current values of the key fields in KeyNames order; a missing key
    // field raises the record's missing-field message.
    const QStringList &GetKeyValues() const;
    // A key field's current value differs from its value at load.
    bool IsKeyModified() const;
    // As many values as key fields, each equal to the current key value.
    bool IsKeyEqual(const QStringList &values) const;
    // Case-insensitive.
    bool IsKeyField(const QString &name) const;
    // No table, or a table with key fields.
    bool HasKeyDefinition() const;
    // Equal values (T_STAMP aside) and equal texts with their text ids.
    bool IsEqualStrict(const TZubDatenSatz &other) const;
    // Updates the row when it still exists; otherwise says that it was
    // deleted meanwhile and tells the database's change handlers.
    void SaveExisting(TZubDbsBase &database);
    // A blob field of the row with the current key as text (UTF-16 bytes).
    void GetBlobText(TZubDbsBase &database, const QString &field, QString &text) const;
    void SetBlobText(TZubDbsBase &database, const QString &field, const QString &text);
    void AddTag(const QString &tag);
    bool HasTag(const QString &tag) const;
    // The current state becomes the loaded state.
    void RememberState();

    const QString &TableName() const { return m_tableName; }
    const QStringList &KeyNames() const { return m_keyNames; }
    const QStringList &KeyValuesAtLoad() const { return m_keyValuesAtLoad; }
    TQKErrorCascade &Errors() { return m_errors; }
    const TQKErrorCascade &Errors() const { return m_errors; }
    const QStringList &Tags() const { return m_tags; }
    const TEditMultiSprachListe &Texts() const { return m_texts; }
    const TEditMultiSprachListe &LoadedTexts() const { return m_loadedTexts; }

protected:
    // The subclass names its table.
    void SetTableName(const QString &table) { m_tableName = table; }
    // Raises "!!Ungültige Tabelle" for another table.
    void CheckTable(const QString &table) const;
    // Raises "!!Feld nicht vorhanden: " for a field the current row lacks.
    void CheckField(const QString &field) const;
    // Raises "!!Keine Primärschlüssel vorhanden" without key fields.
    void CheckKey() const;
    // Whether the field is multilingual in the table's data dictionary.
    bool IsMultiLanguageField(TZubDbsBase &database, const QString &field) const;
    // The slot of the field in the current texts, -1 when it is not
    // multilingual.
    int MultiLanguageIndex(const QString &field) const;
    // Raises that the subclass lacks the operation.
    [[noreturn]] void RaiseAbstract(const char *operation) const;

    QString m_tableName;
    QStringList m_keyNames;
    QStringList m_keyValuesAtLoad;
    mutable QStringList m_keyValueBuffer;
    TQKErrorCascade m_errors;
    QStringList m_tags;
    TEditMultiSprachListe m_texts;
    TEditMultiSprachListe m_loadedTexts;
    TZubRecord m_loadedRecord;
    TZubRecord m_record;

private:
    enum class TUpdateReferences { WhenKeyChanged, Always };
    void DoUpdate(TZubDbsBase &database, QStringList *errorSink, TUpdateReferences references);
    // The row without multilingual and blob fields.
    TZubRecord RowToWrite(TZubDbsBase &database) const;
    // Writes the text of a multilingual field under the text number the text
    // list keeps (empty for a new row) and returns the number it now has.
    QString WriteText(TZubDbsBase &database, const QString &field, const TZubMultiSprache &text,
        const QStringList &keyValues, QStringList *lines, bool isNewRow);
};

// An editable record over several tables: every field operation names its
// table and goes to the operation the subclass gives for that table.
class TZubDatensatzMultTables : public TZubDatenSatz
{
public:
    QString GetFieldText(const QString &table, const QString &field,
        const QString &language = QString()) const override;
    QString GetLoadedFieldText(const QString &table, const QString &field,
        const QString &language = QString()) const override;
    TZubMultiSprache *GetFieldMultiLang(const QString &table, const QString &field) const override;
    TZubMultiSprache *GetLoadedFieldMultiLang(
        const QString &table, const QString &field, QString &value) const override;
    bool HasField(const QString &table, const QString &field) const override;
    void SetFieldValue(const QString &table, const QString &field, const QString &value) override;
    void SetFieldText(const QString &table, const QString &field, const QString &language,
        const QString &text) override;
    void SetFieldMultiLang(
        const QString &table, const QString &field, const TZubMultiSprache &text) override;
    bool IsFieldModified(const QString &table, const QString &field,
        const QString &language = QString()) const override;
    bool IsEqual(const TZubDatenSatz &other) const override;

    // What the subclass gives per table; each raises "abstract" here.
    virtual QString GetFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const;
    virtual QString GetLoadedFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const;
    virtual TZubMultiSprache *GetFieldMultiLangForTable(
        const QString &table, const QString &field) const;
    virtual TZubMultiSprache *GetLoadedFieldMultiLangForTable(
        const QString &table, const QString &field, QString &value) const;
    virtual bool HasFieldForTable(const QString &table, const QString &field) const;
    virtual void SetFieldValueForTable(
        const QString &table, const QString &field, const QString &value);
    virtual void SetFieldTextForTable(
        const QString &table, const QString &field, const QString &language, const QString &text);
    virtual void SetFieldMultiLangForTable(
        const QString &table, const QString &field, const TZubMultiSprache &text);
    virtual bool IsFieldModifiedForTable(
        const QString &table, const QString &field, const QString &language) const;
    virtual bool IsEqualForTables(const TZubDatenSatz &other) const;
    // False unless the subclass compares all its tables.
    virtual bool IsEqualAll(const TZubDatenSatz &other) const;
};
