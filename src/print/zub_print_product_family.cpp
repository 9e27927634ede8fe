/*
 * Merges the parts lists of a family's variants into one list of distinct parts and a matrix of
 * quantities, then copies the result for printing. TProductFamily loads or takes over the
 * assembly, collects its child assemblies as variants and hands them to
 * TProductFamilyPartList::Build, which merges the entries through AddEntry, then sorts and
 * renumbers them. List item i and matrix row i belong to the same part, so both are filled and
 * exchanged together. TPrintMatrixData::Load runs all this on a temporary family.
 */
#include "print/zub_print_product_family.h"

#include "catalogue/zub_dbs_base.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_general.h"
#include "foundation/text/zub_wide_strings.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// --- amounts row ---------------------------------------------------------------------------

double TPartAmountsRow::GetAmount(int index) const
{
    // -1 marks a missing cell, while 0 is what the build puts where a variant has no such part.
    if (index < 0 || index >= GetCount())
        return -1;
    return double(Get(index));
}

void TPartAmountsRow::SetAmount(int index, double value)
{
    Put(index, value);
}

void TPartAmountsRow::Fill(int count, double value)
{
    Clear();
    for (int i = 0; i < count; ++i)
        Add(value);
}

void TPartAmountsRow::CopyRow(const TPartAmountsRow &other)
{
    Clear();
    for (qsizetype i = 0; i < other.GetCount(); ++i)
        Add(other.Get(i));
}

void TPartAmountsRow::Assign(const TFloatList *)
{
    throw QKException(u"Function not allowed"_s);
}

// --- matrix ---------------------------------------------------------------------------------

TPartAmountsRow *TPartProductMatrix::GetRow(int index) const
{
    if (index < 0 || index >= GetRowCount())
        return nullptr;
    return m_rows[size_t(index)].get();
}

double TPartProductMatrix::GetAmount(int row, int variant) const
{
    if (variant < 0 || variant >= GetVariantCount())
        return -1;
    const TPartAmountsRow *amounts = GetRow(row);
    return amounts ? amounts->GetAmount(variant) : -1;
}

void TPartProductMatrix::Init(TZubDbsBase *database, const TKatalogKnotenList &variants)
{
    Clear();
    Variants.CopyFrom(database, variants);
}

void TPartProductMatrix::CopyFrom(TZubDbsBase *database, const TPartProductMatrix &other)
{
    // Init clears this matrix first, so copying it onto itself would lose its rows and variants.
    if (this == &other)
        return;
    Init(database, other.Variants);
    for (const auto &row : other.m_rows) {
        auto copy = std::make_unique<TPartAmountsRow>();
        copy->CopyRow(*row);
        m_rows.push_back(std::move(copy));
    }
}

bool TPartProductMatrix::ExchangeRows(int i, int j)
{
    if (i == j || !GetRow(i) || !GetRow(j))
        return false;
    // Only the owning pointers change places, so a row obtained from GetRow stays valid but then
    // sits at the other index.
    std::swap(m_rows[size_t(i)], m_rows[size_t(j)]);
    return true;
}

void TPartProductMatrix::Clear()
{
    m_rows.clear();
    Variants.Clear();
}

// --- merged entry ---------------------------------------------------------------------------

TPartWithOriginalKeys::TPartWithOriginalKeys()
{
    // The columns are K_VARI, K_VER and K_LFDNR, in the order AddEntry writes them and
    // TPrintMatrixData::Load reads them back.
    OriginalKeys.SetColCount(3);
}

void TPartWithOriginalKeys::Clear()
{
    TStueckListenEntry::Clear();
    OriginalKeys.Clear();
    OriginalKeys.SetColCount(3);
}

// --- merged list ----------------------------------------------------------------------------

TPartWithOriginalKeys *TProductFamilyPartList::GetPart(int index) const
{
    return static_cast<TPartWithOriginalKeys *>(GetItem(index));
}

void TProductFamilyPartList::Clear()
{
    TStueckListenEntryList::Clear();
    Matrix.Clear();
    Variants.Clear();
    Database = nullptr;
}

namespace
{

// The fields in which two variant entries of the same part may differ.
const QStringList &SamePartIgnoredFields()
{
    // The keys tell where an entry came from and the quantity goes into the matrix, so a
    // difference in these alone must not split a part into two rows.
    static const QStringList fields = { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s, u"K_MENGE"_s };
    return fields;
}

int FindSameIn(TZubDbsBase &database,
    const std::vector<std::unique_ptr<TPartWithOriginalKeys>> &merged,
    const TStueckListenEntry &entry)
{
    for (size_t i = 0; i < merged.size(); ++i) {
        if (merged[i]->IsSamePart(database, entry, SamePartIgnoredFields()))
            return int(i);
    }
    return -1;
}

} // namespace

int TProductFamilyPartList::FindSamePart(const TStueckListenEntry &entry) const
{
    // The comparison needs the database, which is null before Build and after Clear; the answer is
    // then -1, as for a part not found.
    if (!Database)
        return -1;
    for (int i = 0; i < Count(); ++i) {
        if (GetPart(i)->IsSamePart(*Database, entry, SamePartIgnoredFields()))
            return i;
    }
    return -1;
}

// Puts one entry of a variant into merged: a new part gets a row of zeros with its quantity in the
// variant's column, a known part gets the quantity in its existing row. With three variants, a
// part first met in variant 1 with quantity 2 starts as 0, 2, 0; met again in variant 2 with
// quantity 5 it becomes 0, 2, 5.
void TProductFamilyPartList::AddEntry(int variant, const TStueckListenEntry &entry,
    std::vector<std::unique_ptr<TPartWithOriginalKeys>> &merged)
{
    const QStringList keys = { entry.GetKVari(), entry.GetKVer(), entry.GetLfdNr() };
    auto part = std::make_unique<TPartWithOriginalKeys>();
    part->CopyFrom(Database, entry);
    part->OriginalKeys.Clear();
    part->SetKVari(QString());
    part->SetKVer(QString());

    double quantity = entry.GetQuantity();
    // A quantity of -1 counts as one piece, so it cannot be mistaken for the -1 that GetAmount
    // returns outside the matrix.
    if (quantity == -1)
        quantity = 1;

    // The first entry met supplies the fields of the merged part; later matches add just their
    // quantity and keys, and their copy is dropped.
    const int found = FindSameIn(*Database, merged, *part);
    if (found < 0) {
        part->Amounts = std::make_unique<TPartAmountsRow>();
        part->Amounts->Fill(Variants.Count(), 0);
        part->Amounts->SetAmount(variant, quantity);
        part->OriginalKeys.AddRow(keys);
        merged.push_back(std::move(part));
        return;
    }
    TPartWithOriginalKeys &same = *merged[size_t(found)];
    same.Amounts->SetAmount(variant, quantity);
    same.OriginalKeys.AddRow(keys);
}

void TProductFamilyPartList::Build(TZubDbsBase *database, const TKatalogKnotenList &variants,
    const TProductFamilyProgress &progress)
{
    // Clear also resets Database, so it has to come before the assignment.
    Clear();
    Database = database;
    Variants.CopyFrom(database, variants);
    Matrix.Init(database, Variants);
    // Without a database the variants are still set, but no parts are merged and the matrix has no
    // rows.
    if (!Database)
        return;

    std::vector<std::unique_ptr<TPartWithOriginalKeys>> merged;
    for (int v = 0; v < Variants.Count(); ++v) {
        TKatalogKnoten &node = *Variants.GetItem(v);
        // Reported before the variant is merged, counting from 1: the second of three variants
        // gives 2 and 3.
        if (progress) {
            const QString name = node.IsPlaceholder() || node.IsRoot()
                ? node.GetVari()
                : node.HeadData().GetRecord().ValueOrEmpty(u"K_BEZ"_s);
            progress(v + 1, Variants.Count(), name.isEmpty() ? node.GetVari() : name);
        }
        TStueckliste &list = node.PartsList();
        list.SetCallerFlag(true);
        for (int i = 0; i < list.Count(); ++i)
            AddEntry(v, *list.GetEntry(i), merged);
    }

    // Each part still carries the running number of the first entry merged into it, and that
    // decides its place. The keys are indexed like merged, so only the index list is sorted; the
    // stable sort leaves parts with equal keys in merge order.
    std::vector<QString> sortKeys;
    for (const auto &part : merged)
        sortKeys.push_back(MakeNaturalSortKey(part->GetLfdNr()));
    std::vector<size_t> order(merged.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
        [&](size_t a, size_t b) { return WideCompareText(sortKeys[a], sortKeys[b]) < 0; });

    // An order of 2, 0, 1 puts the third merged part first, as number 1. Amounts and part move in
    // the same pass, which keeps matrix rows and list items at equal indexes. The new numbers are
    // set only now, after the old ones have served the sort.
    for (size_t position = 0; position < order.size(); ++position) {
        std::unique_ptr<TPartWithOriginalKeys> part = std::move(merged[order[position]]);
        part->SetLfdNr(LfdNrToStr(int(position) + 1));
        Matrix.AddRow(std::move(part->Amounts));
        Add(std::move(part));
    }
}

// --- family ---------------------------------------------------------------------------------

TProductFamily::TProductFamily()
{
    PartsList().SetCallerFlag(true);
}

void TProductFamily::Assign(TZubDbsBase *database, const TKatalogKnoten &other)
{
    Clear();
    TKatalogKnoten::Assign(database, other);
    BuildFamily();
}

// Progress is left alone, so a callback set beforehand still serves the build that Assign or
// LoadFromDB starts after clearing.
void TProductFamily::Clear()
{
    TKatalogKnoten::Clear();
    PartsList().SetCallerFlag(true);
    PartList.Clear();
    Variants.Clear();
}

void TProductFamily::LoadFromDB(
    TZubDbsBase &database, const QString &number, const QString &language, const QString &version)
{
    Clear();
    TKatalogKnoten::LoadFromDB(database, number, language, version);
    BuildFamily();
}

// Must run after the base class has its data, since the variants are collected from it. Build then
// works on its own copies of these nodes.
void TProductFamily::BuildFamily()
{
    PartsList().SetCallerFlag(true);
    ChildAssemblies(Variants, true);
    for (int i = 0; i < Variants.Count(); ++i)
        Variants.GetItem(i)->PartsList().SetCallerFlag(true);
    PartList.Build(Database(), Variants, Progress);
}

// --- print data -----------------------------------------------------------------------------

const TZubRecord *TPrintMatrixData::GetVariant(int index) const
{
    if (index < 0 || index >= Variants.Count())
        return nullptr;
    return Variants.GetRecord(index);
}

bool TPrintMatrixData::ExchangeRows(int i, int j)
{
    // Load gives Rows and Matrix the same number of rows, so both accept or refuse the same
    // indexes and stay in step.
    if (i != j && i >= 0 && j >= 0 && i < Rows.Count() && j < Rows.Count())
        Rows.Exchange(i, j);
    return Matrix.ExchangeRows(i, j);
}

void TPrintMatrixData::Load(TZubDbsBase &database, const QString &module, const QString &version)
{
    Variants.Clear();
    Rows.Clear();
    Matrix.Clear();
    // The family lives only until the end of this call, so the matrix is copied from it below. No
    // Progress is set, so this build reports no steps.
    auto family = std::make_unique<TProductFamily>();
    family->LoadFromDB(database, module, QString(), version);
    for (int i = 0; i < family->Variants.Count(); ++i)
        Variants.Add(family->Variants.GetItem(i)->HeadData().GetRecord());
    const TProductFamilyPartList &list = family->PartList;
    for (int i = 0; i < list.Count(); ++i) {
        const TPartWithOriginalKeys &part = *list.GetPart(i);
        TZubRecord row = part.GetRecord();
        // Build emptied K_VARI and K_VER and renumbered K_LFDNR, so the row gets back the keys of
        // the first entry merged into it. A part found in variants 0 and 2 thus carries the keys
        // from variant 0. GetCell takes the column first, then the line.
        if (part.OriginalKeys.RowCount() > 0) {
            row.SetValue(u"K_VARI"_s, part.OriginalKeys.GetCell(0, 0));
            row.SetValue(u"K_VER"_s, part.OriginalKeys.GetCell(1, 0));
            row.SetValue(u"K_LFDNR"_s, part.OriginalKeys.GetCell(2, 0));
        }
        Rows.Add(row);
    }
    Matrix.CopyFrom(&database, list.Matrix);
}
