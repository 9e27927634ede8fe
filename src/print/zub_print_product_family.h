#pragma once

// A product family is an assembly whose parts-list entries are the family's
// variants, each a sub-assembly. For a variant parts list the parts lists of
// all variants are merged into one: every distinct part once, with one
// quantity per variant. The result is a matrix of merged parts (rows) by
// variants (columns). TPrintMatrixData keeps what the catalogue print needs
// of it: the variants' head rows, the merged rows and the quantities.

#include "authoring/zub_katalog_knoten.h"
#include "authoring/zub_stueckliste.h"

#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_number_lists.h"
#include "model/zub_record.h"

#include <functional>
#include <memory>
#include <vector>

class TZubDbsBase;

// The progress of a family build: step (from 1), step count, text.
using TProductFamilyProgress = std::function<void(int step, int count, const QString &text)>;

// One row of the matrix: value i is the part's quantity in variant i.
class TPartAmountsRow : public TFloatList
{
public:
    // -1 for an index outside the row.
    double GetAmount(int index) const;
    void SetAmount(int index, double value);
    // Empties the row, then appends count copies of the value.
    void Fill(int count, double value);
    void CopyRow(const TPartAmountsRow &other);
    // Refused: rows are copied with CopyRow ("Function not allowed").
    void Assign(const TFloatList *source) override;
};

class TPartProductMatrix
{
public:
    TPartProductMatrix() = default;
    TPartProductMatrix(const TPartProductMatrix &) = delete;
    TPartProductMatrix &operator=(const TPartProductMatrix &) = delete;

    int GetRowCount() const { return int(m_rows.size()); }
    // None outside the rows.
    TPartAmountsRow *GetRow(int index) const;
    int GetVariantCount() const { return Variants.Count(); }
    // -1 outside the rows or the variants.
    double GetAmount(int row, int variant) const;
    // Clears, then takes copies of the variant nodes.
    void Init(TZubDbsBase *database, const TKatalogKnotenList &variants);
    void CopyFrom(TZubDbsBase *database, const TPartProductMatrix &other);
    // False when i = j or either is outside the rows.
    bool ExchangeRows(int i, int j);
    void AddRow(std::unique_ptr<TPartAmountsRow> row) { m_rows.push_back(std::move(row)); }
    void Clear();

    // One copy per variant, in column order.
    TKatalogKnotenList Variants;

private:
    std::vector<std::unique_ptr<TPartAmountsRow>> m_rows;
};

// One merged part: the entry's record with K_VARI and K_VER emptied, and
// the keys (module, version, running number) of every variant entry that
// was merged into it, in merge order.
class TPartWithOriginalKeys : public TStueckListenEntry
{
public:
    TPartWithOriginalKeys();
    // Also empties OriginalKeys (three columns, no lines).
    void Clear() override;

    T2DStringArray OriginalKeys;
    // The quantities while the list is built; moved into the matrix after.
    std::unique_ptr<TPartAmountsRow> Amounts;
};

class TProductFamilyPartList : public TStueckListenEntryList
{
public:
    // Merges the parts lists of the variants (in column order).
    void Build(TZubDbsBase *database, const TKatalogKnotenList &variants,
        const TProductFamilyProgress &progress);
    // The first merged entry that is the same part, or -1.
    int FindSamePart(const TStueckListenEntry &entry) const;
    TPartWithOriginalKeys *GetPart(int index) const;
    const T2DStringArray &GetOriginalKeys(int index) const { return GetPart(index)->OriginalKeys; }
    void Clear();

    // Not owned.
    TZubDbsBase *Database = nullptr;
    TPartProductMatrix Matrix;
    TKatalogKnotenList Variants;

private:
    void AddEntry(int variant, const TStueckListenEntry &entry,
        std::vector<std::unique_ptr<TPartWithOriginalKeys>> &merged);
};

class TProductFamily : public TKatalogKnoten
{
public:
    TProductFamily();

    void Assign(TZubDbsBase *database, const TKatalogKnoten &other) override;
    void Clear() override;
    void LoadFromDB(TZubDbsBase &database, const QString &number, const QString &language,
        const QString &version) override;

    TKatalogKnotenList Variants;
    TProductFamilyPartList PartList;
    TProductFamilyProgress Progress;

private:
    void BuildFamily();
};

// What the catalogue print keeps of a product family.
class TPrintMatrixData
{
public:
    // The head rows of the variants, in column order.
    TZubRecords Variants;
    // The merged parts-list rows, in matrix row order.
    TZubRecords Rows;
    TPartProductMatrix Matrix;

    void Load(TZubDbsBase &database, const QString &module, const QString &version);
    double GetAmount(int row, int variant) const { return Matrix.GetAmount(row, variant); }
    int GetVariantCount() const { return Variants.Count(); }
    const TZubRecord *GetVariant(int index) const;
    // Exchanges the rows and the matrix rows; the matrix's answer.
    bool ExchangeRows(int i, int j);
};
