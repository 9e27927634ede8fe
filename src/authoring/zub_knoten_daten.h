#pragma once

// The head data of an assembly: its head row in KATALOG (K_SACH/K_SVER equal
// to its own K_VARI/K_VER) together with the assembly's material.
//
// The key is K_VARI, K_VER, K_SACH, K_SVER. Renaming an assembly rewrites the
// parts-list rows that use it (with its new material when that changed too),
// its drawing assignments (IMAGES) and its document links; deleting it
// removes the rows that use it, its own parts-list rows and its drawing
// assignments. The catalogue root ("0") and the placeholder ("$$"), both with
// an empty version, have no head row and read nothing.

#include "authoring/zub_material.h"

class TKnotenDaten : public TZubKatalogRowWithMaterial
{
public:
    TKnotenDaten();

    void InitKeyFields(TZubDbsBase &database) override;
    void InitNew(TZubDbsBase &database) override;
    void Clear() override;
    void Revert() override;
    bool IsModified() const override;
    bool HasData() const override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    void UpdateWithReferences(TZubDbsBase &database, QStringList *errorSink) override;
    void Delete(TZubDbsBase &database) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    bool IsEqualForTables(const TZubDatenSatz &other) const override;
    void Assign(TZubDbsBase *database, const TZubDatenSatz &other) override;

    QString GetKVari() const;
    QString GetKVer() const;
    QString GetKMatNr() const;
    QString GetKMVer() const;
    QString GetEbene() const;
    QString GetOldKVari() const;
    QString GetOldKVer() const;

    // Set K_VARI and K_SACH (K_VER and K_SVER) together, without the
    // key-change handler.
    void SetKVari(const QString &value);
    void SetKVer(const QString &value);

    bool IsRoot() const;
    bool IsPlaceholder() const;
    // Keys present, K_SACH/K_SVER equal to K_VARI/K_VER and the row's
    // material equal to the material record's key.
    bool IsValid() const;

private:
    // The four key values as loaded, in key order.
    QString OldKey(int index) const;
    void WriteHead(TZubDbsBase &database, QStringList *errorSink, bool withReferences);
};
