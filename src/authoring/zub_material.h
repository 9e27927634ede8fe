#pragma once

// The material record (one row of MAT) and the common base of the records
// that edit a KATALOG row together with its material (assembly head data,
// parts-list entries).
//
// A material keeps the key it was loaded with; its reference rules find the
// rows that name it by that old key: a key change is carried into KATALOG
// and DOKULINK, a material still used by an existing assembly is in use, and
// deleting an unused material also removes the parts-list rows left behind
// in assemblies that no longer exist.

#include "catalogue/zub_datensatz.h"

#include <QString>
#include <QStringList>

#include <memory>

class TStuecklistenFelder;
class TZubDbsBase;
class TZubRecord;

class TMaterial : public TZubDatenSatz
{
public:
    TMaterial();

    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

    // Set the key fields through the field setter (the key-change handler
    // fires).
    virtual void SetMatNr(const QString &value);
    virtual void SetMatVer(const QString &value);

    QString GetMatNr() const;
    QString GetMatVer() const;
    QString GetTextNr() const;

    // M_MATNR and M_VER as they were at load.
    QString OldMatNr() const;
    QString OldMatVer() const;

    // The usage tests one by one, with the old key: a document link on the
    // material itself, a head row or a row of an existing assembly, a
    // substitution item (from database version 5.1 on).
    bool IsUsedByDocumentLink(TZubDbsBase &database) const;
    bool IsUsedInPartsLists(TZubDbsBase &database) const;
    bool IsUsedInSubstitutions(TZubDbsBase &database) const;

private:
    QString OldKeyValue(const QString &field) const;
    // A material that was never stored has no rows that refer to it.
    bool HasOldKey() const;
};

// A KATALOG row edited together with its material: table "KATALOG" is served
// by the row, "MAT" by the material; any other table gives empty answers and
// sets nothing.
class TZubKatalogRowWithMaterial : public TZubDatensatzMultTables
{
public:
    TZubKatalogRowWithMaterial();
    ~TZubKatalogRowWithMaterial() override;

    TMaterial &Material() { return *m_material; }
    const TMaterial &Material() const { return *m_material; }

    QString GetFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const override;
    QString GetLoadedFieldTextForTable(
        const QString &table, const QString &field, const QString &language) const override;
    TZubMultiSprache *GetFieldMultiLangForTable(
        const QString &table, const QString &field) const override;
    TZubMultiSprache *GetLoadedFieldMultiLangForTable(
        const QString &table, const QString &field, QString &value) const override;
    bool HasFieldForTable(const QString &table, const QString &field) const override;
    void SetFieldValueForTable(
        const QString &table, const QString &field, const QString &value) override;
    void SetFieldTextForTable(const QString &table, const QString &field, const QString &language,
        const QString &text) override;
    void SetFieldMultiLangForTable(
        const QString &table, const QString &field, const TZubMultiSprache &text) override;
    bool IsFieldModifiedForTable(
        const QString &table, const QString &field, const QString &language) const override;

    // Each layout field from the row, else from the material.
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

protected:
    // The row's values (T_STAMP aside) and texts equal the other's.
    bool SameRowAs(const TZubDatenSatz &other) const;

    std::unique_ptr<TMaterial> m_material;
};

// The display texts of a layout, each field taken from the first record that
// has it: multilingual fields in the layout field's language, else in the
// interface language.
void FillDisplayValues(TZubDbsBase &database, const TStuecklistenFelder &layout,
    std::initializer_list<const TZubRecord *> records, QStringList &texts);
