// The catalogue print on a small structure written into a copy of the demo
// catalogue in H2: the product-family matrix, the walk of the catalogue
// structure with its repeat and hide rules, the table of contents and the
// page bookkeeping of the catalogue provider.

#include "print_catalog_fixture.h"

#include "print/zub_print_product_family.h"
#include "print/zub_print_stk_section.h"

using namespace cattest;

namespace
{

// --- product families ---------------------------------------------------------------------------

class ProductFamilyH2 : public CatalogH2
{
protected:
    void Families()
    {
        // two variants with the same part in quantities 2 and 3
        Head(u"FAM2"_s);
        Row(u"FAM2"_s, 1, u"V1"_s);
        Row(u"FAM2"_s, 2, u"V2"_s);
        Head(u"V1"_s);
        Row(u"V1"_s, 4, QString(), 1, u"2"_s, 10);
        Head(u"V2"_s);
        Row(u"V2"_s, 7, QString(), 1, u"3"_s, 10);
        // three variants: a part in the first two, one only in the second, one only in the third
        Head(u"FAM3"_s);
        Row(u"FAM3"_s, 1, u"W1"_s);
        Row(u"FAM3"_s, 2, u"W2"_s);
        Row(u"FAM3"_s, 3, u"W3"_s);
        Head(u"W1"_s);
        Row(u"W1"_s, 1, QString(), 1, u"1"_s, 10);
        Head(u"W2"_s);
        Row(u"W2"_s, 1, QString(), 2, u"4"_s, 20);
        Row(u"W2"_s, 2, QString(), 1, QString(), 10);
        Head(u"W3"_s);
        Row(u"W3"_s, 1, QString(), 0, u"x"_s, 30);
    }
};

TEST_F(ProductFamilyH2, SamePartInTwoVariantsIsOneRowWithBothQuantities)
{
    Families();
    TProductFamily family;
    QStringList progress;
    family.Progress = [&](int step, int count, const QString &) {
        progress.append(u"%1/%2"_s.arg(step).arg(count));
    };
    family.LoadFromDB(dbs, u"FAM2"_s, QString(), Ver);
    ASSERT_EQ(family.Variants.Count(), 2);
    EXPECT_EQ(progress, QStringList({ u"1/2"_s, u"2/2"_s }));
    const TProductFamilyPartList &parts = family.PartList;
    ASSERT_EQ(parts.Count(), 1);
    EXPECT_EQ(parts.Matrix.GetAmount(0, 0), 2);
    EXPECT_EQ(parts.Matrix.GetAmount(0, 1), 3);
    EXPECT_EQ(parts.Matrix.GetAmount(0, 2), -1);
    EXPECT_EQ(parts.Matrix.GetAmount(1, 0), -1);
    const T2DStringArray &keys = parts.GetOriginalKeys(0);
    ASSERT_EQ(keys.RowCount(), 2);
    EXPECT_EQ(keys.GetRow(0), QStringList({ u"V1"_s, Ver, u"00004"_s }));
    EXPECT_EQ(keys.GetRow(1), QStringList({ u"V2"_s, Ver, u"00007"_s }));
    EXPECT_EQ(parts.GetPart(0)->GetKVari(), QString());
    EXPECT_EQ(parts.GetPart(0)->GetLfdNr(), u"00001"_s);

    // what the print keeps: the keys of the first variant entry
    TPrintMatrixData data;
    data.Load(dbs, u"FAM2"_s, Ver);
    ASSERT_EQ(data.GetVariantCount(), 2);
    EXPECT_EQ(data.GetVariant(1)->Value(u"K_VARI"_s), u"V2"_s);
    ASSERT_EQ(data.Rows.Count(), 1);
    EXPECT_EQ(data.Rows.GetRecord(0)->Value(u"K_VARI"_s), u"V1"_s);
    EXPECT_EQ(data.Rows.GetRecord(0)->Value(u"K_LFDNR"_s), u"00004"_s);
    EXPECT_EQ(data.GetAmount(0, 2), -1);
}

TEST_F(ProductFamilyH2, PartsOfSingleVariantsGetZerosElsewhere_QuantityOneForNonNumbers)
{
    Families();
    TPrintMatrixData data;
    data.Load(dbs, u"FAM3"_s, Ver);
    ASSERT_EQ(data.GetVariantCount(), 3);
    ASSERT_EQ(data.Matrix.GetRowCount(), 3);
    QStringList rows;
    for (int r = 0; r < 3; ++r) {
        QStringList amounts;
        for (int v = 0; v < 3; ++v)
            amounts.append(QString::number(data.GetAmount(r, v)));
        rows.append(data.Rows.GetRecord(r)->Value(u"K_VARI"_s) + u':' + amounts.join(u','));
    }
    // the empty quantity in W2 and the "x" in W3 count as 1
    EXPECT_EQ(rows, QStringList({ u"W1:1,1,0"_s, u"W2:0,4,0"_s, u"W3:0,0,1"_s }));
    EXPECT_EQ(data.GetAmount(0, 3), -1);

    EXPECT_TRUE(data.ExchangeRows(0, 2));
    EXPECT_EQ(data.Rows.GetRecord(0)->Value(u"K_VARI"_s), u"W3"_s);
    EXPECT_EQ(data.GetAmount(0, 2), 1);
    EXPECT_FALSE(data.ExchangeRows(1, 1));
    EXPECT_FALSE(data.ExchangeRows(0, 3));

    // the merged list renumbers 00001, 00002, ...
    TProductFamily family;
    family.LoadFromDB(dbs, u"FAM3"_s, QString(), Ver);
    QStringList numbers;
    for (int i = 0; i < family.PartList.Count(); ++i)
        numbers.append(family.PartList.GetPart(i)->GetLfdNr());
    EXPECT_EQ(numbers, QStringList({ u"00001"_s, u"00002"_s, u"00003"_s }));
}

TEST(PartAmountsRow, AssignIsRefused_CopyRowAndCopyFromCopy)
{
    TPartAmountsRow row;
    row.Fill(3, 0);
    row.SetAmount(1, 5);
    TPartAmountsRow other;
    EXPECT_THROW(other.Assign(&row), QKException);
    other.CopyRow(row);
    EXPECT_EQ(other.GetAmount(1), 5);
    EXPECT_EQ(other.GetAmount(3), -1);
    EXPECT_EQ(other.GetAmount(-1), -1);

    TPartProductMatrix matrix;
    auto first = std::make_unique<TPartAmountsRow>();
    first->CopyRow(row);
    matrix.AddRow(std::move(first));
    TPartProductMatrix copy;
    copy.CopyFrom(nullptr, matrix);
    ASSERT_EQ(copy.GetRowCount(), 1);
    EXPECT_EQ(copy.GetRow(0)->GetAmount(1), 5);
    // no variants: every amount is outside
    EXPECT_EQ(copy.GetAmount(0, 0), -1);
}

// --- the compact rows of the assembly list -----------------------------------------------------

TZubRecord RowOf(std::initializer_list<std::pair<QString, QString>> fields)
{
    TZubRecord row;
    for (const auto &[name, value] : fields)
        row.SetValue(name, value);
    return row;
}

TEST(PrintRowStore, RowsComeBackWithEveryNameAndValue)
{
    TPrintRowStore store;
    // numbers that read back as other texts stay texts; one layout serves both rows
    const TZubRecord first = RowOf({ { u"K_VARI"_s, u"007"_s }, { u"K_LFDNR"_s, u"12"_s },
        { u"K_TEXT"_s, u"Größe ½"_s }, { u"K_MENGE"_s, u"-3"_s }, { u"K_EMPTY"_s, QString() },
        { u"K_BIG"_s, u"4294967296"_s }, { u"K_PLUS"_s, u"+5"_s } });
    const TZubRecord second = RowOf({ { u"K_VARI"_s, u"12"_s }, { u"K_LFDNR"_s, u"007"_s },
        { u"K_TEXT"_s, u"Größe ½"_s }, { u"K_MENGE"_s, u"1073741824"_s }, { u"K_EMPTY"_s, u"x"_s },
        { u"K_BIG"_s, u" 1"_s }, { u"K_PLUS"_s, u"-0"_s } });
    const quint32 a = store.Add(first);
    const quint32 b = store.Add(second);
    for (const auto &[handle, row] : { std::pair { a, &first }, std::pair { b, &second } }) {
        EXPECT_EQ(store.Record(handle).AsText(), row->AsText());
        for (int f = 0; f < row->FieldCount(); ++f)
            EXPECT_EQ(store.Value(handle, row->GetField(f)->Name()), row->GetField(f)->Value());
    }
    // names fold as a record folds them; a missing field is empty
    EXPECT_EQ(store.Value(a, u"k_vari"_s), u"007"_s);
    EXPECT_EQ(store.Value(a, u"K_NONE"_s), QString());
}

// Sibling paths share their start; each key's row is the one through which
// the next key was entered.
TEST(PrintEntryPath, SiblingsShareTheirStart_RowsLeadToTheNextKey)
{
    const TPrintEntryPath root = TPrintEntryPath().Extended(u"R"_s, u"1"_s, u"ignored"_s);
    const TPrintEntryPath a = root.Extended(u"A"_s, u"1"_s, u"00002"_s);
    const TPrintEntryPath b = root.Extended(u"B"_s, u"1"_s, u"00003"_s);
    const TPrintEntryPath s = a.Extended(u"S"_s, u"2"_s, u"00007"_s);
    ASSERT_EQ(s.Count(), 3);
    const TNavigationPath walked = s.ToNavigationPath();
    ASSERT_EQ(walked.Count(), 3);
    struct Key {
        QString module, version, row;
    };
    const std::vector<Key> keys { { u"R"_s, u"1"_s, u"00002"_s }, { u"A"_s, u"1"_s, u"00007"_s },
        { u"S"_s, u"2"_s, QString() } };
    for (int i = 0; i < 3; ++i) {
        for (const TModuleId &id : { s.GetModuleId(i), walked.GetModuleId(i) }) {
            EXPECT_EQ(id.Module, keys[size_t(i)].module) << i;
            EXPECT_EQ(id.Version, keys[size_t(i)].version) << i;
            EXPECT_EQ(id.Row, keys[size_t(i)].row) << i;
        }
    }
    EXPECT_EQ(s.GetModuleId(3).Module, QString());
    EXPECT_EQ(root.GetModuleId(0).Row, QString());
    EXPECT_TRUE(s.Contains(u"A"_s, u"1"_s));
    EXPECT_FALSE(s.Contains(u"A"_s, u"2"_s));
    EXPECT_FALSE(s.Contains(u"B"_s, u"1"_s));
    EXPECT_TRUE(s.StartsWith(a));
    EXPECT_TRUE(s.StartsWith(TPrintEntryPath()));
    EXPECT_FALSE(s.StartsWith(b));
    EXPECT_FALSE(a.StartsWith(s));
    // the same keys made again: the same modules; the rows decide SameAs
    const TPrintEntryPath again = TPrintEntryPath()
                                      .Extended(u"R"_s, u"1"_s, QString())
                                      .Extended(u"A"_s, u"1"_s, u"00002"_s);
    EXPECT_TRUE(a.SameModules(again));
    EXPECT_TRUE(a.SameAs(again));
    const TPrintEntryPath otherRow = root.Extended(u"A"_s, u"1"_s, u"00009"_s);
    EXPECT_TRUE(a.SameModules(otherRow));
    EXPECT_FALSE(a.SameAs(otherRow));
    EXPECT_FALSE(a.SameModules(b));
    EXPECT_FALSE(a.SameModules(s));
    EXPECT_FALSE(a.SameAs(root));
    TPrintEntryPath added;
    added.AddModule(u"X"_s, u"1"_s);
    EXPECT_TRUE(added.SameAs(TPrintEntryPath().Extended(u"X"_s, u"1"_s, QString())));
}

// Thousands of texts, one longer than the pool's blocks, each kept once: a
// text comes back as it went in, also after the pool gave back its index.
TEST(PrintTextPool, ManyTextsComeBackAndEqualOnesShareTheirNumber)
{
    TPrintTextPool pool;
    QStringList texts;
    for (int i = 0; i < 5000; ++i)
        texts.append(u"Baugruppe "_s + QString::number(i) + (i % 7 == 0 ? u" 𝄞"_s : QString()));
    // longer than a block, and than 16 bits can count
    texts.append(QString(70000, u'x') + u"y"_s);
    texts.append(u"0012"_s);
    std::vector<quint32> cells;
    for (const QString &text : std::as_const(texts))
        cells.push_back(pool.Encode(text));
    pool.Squeeze();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(pool.Decode(cells[size_t(i)]), texts.at(i)) << i;
        EXPECT_EQ(pool.Encode(QString(texts.at(i))), cells[size_t(i)]) << i;
    }
    EXPECT_NE(cells.front(), cells.back());
    EXPECT_EQ(pool.Decode(pool.Encode(u"17"_s)), u"17"_s);
    EXPECT_TRUE(pool.Decode(pool.Encode(QString())).isNull());
    EXPECT_EQ(pool.Encode(u""_s), pool.Encode(QString()));
    pool.Clear();
    EXPECT_EQ(pool.Decode(cells[1]), QString());
    EXPECT_EQ(pool.Decode(pool.Encode(u"again"_s)), u"again"_s);
}

TEST(PrintRowStore, RowsCompareAsRecordsDoLeavingOutTheStampAndMissingFields)
{
    const TZubRecord base = RowOf({ { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"1"_s },
        { u"T_STAMP"_s, u"UPD"_s }, { u"K_TEXT"_s, u"t"_s } });
    struct Case {
        const char *what;
        TZubRecord other;
        bool same;
    };
    const Case cases[] = {
        { "equal", base, true },
        { "only the stamp differs",
            RowOf({ { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"1"_s }, { u"T_STAMP"_s, u"DEL"_s },
                { u"K_TEXT"_s, u"t"_s } }),
            true },
        { "a value differs",
            RowOf({ { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"1"_s }, { u"T_STAMP"_s, u"UPD"_s },
                { u"K_TEXT"_s, u"u"_s } }),
            false },
        { "a number against its text with a zero",
            RowOf({ { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"01"_s }, { u"T_STAMP"_s, u"UPD"_s },
                { u"K_TEXT"_s, u"t"_s } }),
            false },
        { "fewer fields in another order",
            RowOf({ { u"K_TEXT"_s, u"t"_s }, { u"K_VARI"_s, u"A"_s } }), true },
        { "more fields", RowOf({ { u"K_VARI"_s, u"A"_s }, { u"K_NEW"_s, u"n"_s } }), true },
        { "fewer fields, one differing",
            RowOf({ { u"K_TEXT"_s, u"x"_s }, { u"K_VARI"_s, u"A"_s } }), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(base.SameValues(c.other, nullptr, true, true), c.same);
        TPrintRowStore store;
        const quint32 a = store.Add(base);
        const quint32 b = store.Add(c.other);
        EXPECT_EQ(store.SameValues(a, store, b), c.same);
        EXPECT_EQ(store.SameValues(b, store, a), c.same);
        // rows of two stores are compared by their texts
        TPrintRowStore other;
        const quint32 elsewhere = other.Add(c.other);
        EXPECT_EQ(store.SameValues(a, other, elsewhere), c.same);
    }
}

// Thousands of rows of two layouts, more than the spool keeps in memory,
// one with a value longer than its blocks: each reads back whole and by
// field, in any order, and compares with the others as its record does.
TEST(PrintRowStore, ManyRowsReadBackFromTheSpoolInAnyOrder)
{
    TPrintRowStore store;
    std::vector<TZubRecord> rows;
    std::vector<quint32> handles;
    for (int i = 0; i < 3000; ++i) {
        TZubRecord row = i % 2 == 0
            ? RowOf({ { u"K_VARI"_s, QString::number(310000 + i) }, { u"K_VER"_s, u"1"_s },
                  { u"K_TEXT"_s, u"Baugruppe %1 Größe 中文 𝄞"_s.arg(i % 700) } })
            : RowOf({ { u"K_TEXT"_s, u"Baugruppe %1 Größe 中文 𝄞"_s.arg(i % 700) },
                  { u"K_VARI"_s, QString::number(310000 + i) }, { u"K_EBENE"_s, u"E%1"_s.arg(i % 3) } });
        if (i == 1500)
            row.SetValue(u"K_TEXT"_s, QString(70000, u'x') + u"y"_s);
        handles.push_back(store.Add(row));
        rows.push_back(row);
    }
    store.Squeeze();
    for (int i = int(rows.size()) - 1; i >= 0; i -= 7) {
        SCOPED_TRACE(i);
        const TZubRecord back = store.Record(handles[size_t(i)]);
        ASSERT_EQ(back.FieldCount(), rows[size_t(i)].FieldCount());
        for (int f = 0; f < back.FieldCount(); ++f) {
            EXPECT_EQ(back.GetField(f)->Name(), rows[size_t(i)].GetField(f)->Name());
            EXPECT_EQ(back.GetField(f)->Value(), rows[size_t(i)].GetField(f)->Value());
        }
        EXPECT_EQ(store.Value(handles[size_t(i)], u"k_text"_s), rows[size_t(i)].Value(u"K_TEXT"_s));
        EXPECT_EQ(store.Value(handles[0], u"K_VARI"_s), u"310000"_s);
        EXPECT_EQ(store.Value(handles[size_t(i)], u"K_MISSING"_s), QString());
        // rows 700 apart share their text but not their module
        const size_t twin = size_t(i) >= 700 ? size_t(i) - 700 : size_t(i) + 700;
        EXPECT_FALSE(store.SameValues(handles[size_t(i)], store, handles[twin]));
        EXPECT_TRUE(store.SameValues(handles[size_t(i)], store, handles[size_t(i)]));
    }
    store.Clear();
    const quint32 again = store.Add(rows.front());
    EXPECT_EQ(store.Value(again, u"K_VARI"_s), u"310000"_s);
}

// A row whose record in the spool file was spoilt (its layout one past the
// store's) is reported, not read.
TEST(PrintRowStore, ASpoiltRowIsReported)
{
    auto buffer = std::make_unique<QBuffer>();
    ASSERT_TRUE(buffer->open(QIODevice::ReadWrite));
    QBuffer *device = buffer.get();
    TPrintRowStore store(std::move(buffer));
    std::vector<quint32> handles;
    // more than the spool keeps in memory: the first rows are in the file
    for (int i = 0; i < 200; ++i)
        handles.push_back(store.Add(RowOf({ { u"K_VARI"_s, QString(1000, QChar(u'a' + i % 26)) } })));
    ASSERT_EQ(store.Value(handles[0], u"K_VARI"_s), QString(1000, u'a'));
    ASSERT_GT(device->size(), 1000);
    // (the rows read last are kept: others are read after it)
    for (int i = 1; i <= 4; ++i)
        ASSERT_EQ(store.Value(handles[size_t(i)], u"K_VARI"_s).size(), 1000);
    const quint32 oneTooMany = 1;
    device->buffer().replace(0, sizeof oneTooMany,
        QByteArray(reinterpret_cast<const char *>(&oneTooMany), sizeof oneTooMany));
    try {
        store.Value(handles[0], u"K_VARI"_s);
        FAIL() << "a spoilt row was read";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Baugruppenspeicher nicht lesbar"_s);
    }
    EXPECT_EQ(store.Value(handles[1], u"K_VARI"_s), QString(1000, u'b'));
}

TEST(PrintRowStore, EntriesWithoutRowsMatchAnyOtherUnlessTheirPathsDiffer)
{
    TPrintBaugruppenDaten none;
    TPrintBaugruppenDaten other;
    EXPECT_TRUE(none.IsSame(other, false));
    EXPECT_TRUE(none.IsSame(other, true));
    other.Path.AddModule(u"X"_s, u"1"_s);
    EXPECT_TRUE(none.IsSame(other, false));
    EXPECT_FALSE(none.IsSame(other, true));
    EXPECT_EQ(none.AssemblyValue(u"K_VARI"_s), QString());
    EXPECT_EQ(none.AssemblyRecord().FieldCount(), 0);
}

// The recorded pages read and written as text cells: numbers only, nothing
// outside the rows.
TEST(PrintAssemblyPages, CellsAreNumbersAndRowsOutsideAreLeftAlone)
{
    TPrintAssemblyPages pages;
    pages.SetRowCount(1);
    pages.SetCell(TPrintAssemblyPages::PageColumn, 0, u"12"_s);
    pages.SetCell(TPrintAssemblyPages::StateColumn, 0, u"2"_s);
    pages.SetCell(TPrintAssemblyPages::AssemblyColumn, 0, u"x"_s);
    pages.SetCell(5, 0, u"5"_s);
    for (int row : { -1, 1 }) {
        pages.SetCell(TPrintAssemblyPages::PageColumn, row, u"7"_s);
        EXPECT_EQ(pages.GetCell(TPrintAssemblyPages::PageColumn, row), QString());
    }
    ASSERT_EQ(pages.RowCount(), 1);
    EXPECT_EQ(pages.GetCell(TPrintAssemblyPages::PageColumn, 0), u"12"_s);
    EXPECT_EQ(pages.Page(0), 12);
    EXPECT_EQ(pages.GetCell(TPrintAssemblyPages::StateColumn, 0), QString());
    EXPECT_EQ(pages.GetCell(TPrintAssemblyPages::AssemblyColumn, 0), QString());
    EXPECT_EQ(pages.GetCell(5, 0), QString());
    pages.SetCell(TPrintAssemblyPages::StateColumn, 0, u"1"_s);
    EXPECT_EQ(pages.State(0), 1);
    pages.DeleteRow(0);
    EXPECT_EQ(pages.RowCount(), 0);
}

// --- the walk -----------------------------------------------------------------------------------

class CatalogWalkH2 : public CatalogH2
{
};

TEST_F(CatalogWalkH2, SharedAssemblyOnceWithItsFirstChapter_TwiceWhenRepeated)
{
    SharedStructure();
    provider.BuildAssemblyList();
    EXPECT_EQ(
        Walked(provider.Assemblies), QStringList({ u"CR"_s, u"A 1"_s, u"S 1.1"_s, u"B 2"_s }));
    // the contents repeat by their own setting (true by default)
    EXPECT_EQ(provider.Contents.Count(), 5);
    EXPECT_EQ(provider.Contents.GetChapter(4), u"2.1"_s);
    layout->RepeatBaugruppenInInhalt->Value = false;
    provider.BuildAssemblyList();
    EXPECT_EQ(provider.Contents.Count(), 4);
    EXPECT_EQ(provider.Contents.GetChapter(2), u"1.1"_s);

    layout->RepeatBaugruppen->Value = true;
    provider.BuildAssemblyList();
    EXPECT_EQ(Walked(provider.Assemblies),
        QStringList({ u"CR"_s, u"A 1"_s, u"S 1.1"_s, u"B 2"_s, u"S 2.1"_s }));
    EXPECT_EQ(provider.Contents.Count(), 4);
    // the path leads through the parent's row
    const TNavigationPath path = provider.Assemblies.Get(4)->Path.ToNavigationPath();
    ASSERT_EQ(path.Count(), 3);
    EXPECT_EQ(path.GetModuleId(1).Module, u"B"_s);
    EXPECT_EQ(path.GetModuleId(0).Row, u"00002"_s);
    // the second S belongs to the contents entry of S (not strictly the same)
    EXPECT_EQ(provider.ContentsIndexOfAssembly(4), 2);
    layout->RepeatBaugruppenInInhalt->Value = true;
    provider.BuildAssemblyList();
    EXPECT_EQ(provider.Contents.Count(), 5);
    EXPECT_EQ(provider.ContentsIndexOfAssembly(4), 4);
    // a repeated assembly finds its next occurrence
    EXPECT_EQ(provider.FindAssembly(u"S"_s, Ver, 3), 4);
    EXPECT_EQ(provider.FindAssembly(u"S"_s, Ver, 5), 4);
    EXPECT_EQ(provider.FindAssembly(u"S"_s, Ver, 0), 2);
    EXPECT_EQ(provider.FindAssembly(u"X"_s, Ver, 0), -1);
}

TEST_F(CatalogWalkH2, HeadRowsComeBackWholeAndLeadToTheirEntry)
{
    SharedStructure();
    provider.BuildAssemblyList();
    ASSERT_EQ(provider.Assemblies.Count(), 4);
    TZubRecord stored;
    ASSERT_TRUE(dbs.ReadRecord(stored, u"KATALOG"_s, { u"S"_s, Ver, u"00000"_s },
        { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }));
    const TPrintBaugruppenDaten &s = *provider.Assemblies.Get(2);
    const TZubRecord *record = provider.AssemblyRecordOf(s);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->SameValues(stored, nullptr, false));
    EXPECT_EQ(record->FieldCount(), stored.FieldCount());
    EXPECT_EQ(s.AssemblyValue(u"K_EBENE"_s), u"TST"_s);
    // the installation row is the parent's row that leads to S
    EXPECT_EQ(s.InstallationRecord().ValueOrEmpty(u"K_VARI"_s), u"A"_s);
    EXPECT_EQ(s.InstallationRecord().ValueOrEmpty(u"K_SACH"_s), u"S"_s);
    // the same record while it is in use, through the current entry too
    for (int other = 0; other < 4; ++other)
        provider.AssemblyRecordOf(*provider.Assemblies.Get(other));
    EXPECT_EQ(provider.AssemblyRecordOf(s), record);
    TNavigationPath path;
    EXPECT_EQ(provider.GetPathOfRecord(path, record, false), 2);
    EXPECT_EQ(path.Count(), 3);
    // the contents are a walk of their own (they repeat S): where an entry is
    // the same as the assembly list's (rows, path and chapter), it is that
    // entry; the repeated S is another
    EXPECT_EQ(provider.GetPathOfRecord(path, record, true), 2);
    EXPECT_EQ(provider.Contents.Get(2)->AsAssembly(), &s);
    const TZubRecord *listed = provider.AssemblyRecordOf(*provider.Contents.Get(4)->AsAssembly());
    EXPECT_EQ(provider.GetPathOfRecord(path, listed, true), 4);
    EXPECT_EQ(path.GetModuleId(1).Module, u"B"_s);
    EXPECT_EQ(path.GetModuleId(0).Row, u"00002"_s);
    EXPECT_EQ(provider.GetPathOfRecord(path, listed, false), -1);
    EXPECT_EQ(provider.Contents.Get(4)->AsAssembly()->AssemblyValue(u"K_EBENE"_s), u"TST"_s);
    provider.CursorData.AssemblyCursor = 2;
    EXPECT_EQ(provider.GetCurrentRecord(), record);
    // no entry of a new list owns it, nor is a copy of the row an entry's
    const TZubRecord copy = *record;
    EXPECT_EQ(provider.GetPathOfRecord(path, &copy, false), -1);
    provider.BuildAssemblyList();
    const TZubRecord *again = provider.AssemblyRecordOf(*provider.Assemblies.Get(2));
    EXPECT_TRUE(again->SameValues(stored, nullptr, false));
}

TEST_F(CatalogWalkH2, AModuleWithoutHeadRowIsListedWithItsModuleAndVersion)
{
    SharedStructure();
    Row(u"B"_s, 2, u"N"_s);
    Row(u"N"_s, 1, QString(), 1);
    provider.BuildAssemblyList();
    const int n = provider.FindAssembly(u"N"_s, Ver, 0);
    ASSERT_GE(n, 0) << Walked(provider.Assemblies).join(u',').toStdString();
    const TPrintBaugruppenDaten &entry = *provider.Assemblies.Get(n);
    EXPECT_EQ(entry.Version(), Ver);
    const TZubRecord head = entry.AssemblyRecord();
    EXPECT_EQ(head.ValueOrEmpty(u"K_VARI"_s), u"N"_s);
    EXPECT_EQ(head.ValueOrEmpty(u"K_VER"_s), Ver);
    EXPECT_TRUE(head.HasField(u"K_EBENE"_s));
    EXPECT_TRUE(head.HasField(u"K_LFDNR"_s));
}

TEST_F(CatalogWalkH2, HiddenAssemblysChildrenAreNumberedOnItsLevel)
{
    SharedStructure(u"HID"_s);
    TPrintPropertyModuleFilterListElement *rule = layout->NichtAufzuloesendeTypen->AddRule();
    rule->FilterFunction = 0;
    rule->Value = u"HID"_s;
    rule->HideModule = true;
    rule->HideChilds = false;
    provider.BuildAssemblyList();
    // the hidden A counts no chapter of its own
    EXPECT_EQ(Walked(provider.Assemblies), QStringList({ u"CR"_s, u"A 0"_s, u"S 1"_s, u"B 2"_s }));
    // the hidden assembly is not printed: the cursor passes it
    EXPECT_FALSE(provider.IsEntryPrintable(*provider.Assemblies.Get(1), false));
    EXPECT_TRUE(provider.IsEntryPrintable(*provider.Assemblies.Get(2), false));

    // with its children hidden as well, nothing below it prints
    rule->HideChilds = true;
    provider.BuildAssemblyList();
    EXPECT_FALSE(provider.IsEntryPrintable(*provider.Assemblies.Get(2), false));
}

TEST_F(CatalogWalkH2, AStructureContainingItselfIsWalkedOncePerPath)
{
    SharedStructure();
    Row(u"S"_s, 3, u"A"_s);
    layout->RepeatBaugruppen->Value = true;
    provider.BuildAssemblyList();
    EXPECT_EQ(Walked(provider.Assemblies),
        QStringList({ u"CR"_s, u"A 1"_s, u"S 1.1"_s, u"B 2"_s, u"S 2.1"_s, u"A 2.1.1"_s }));
}

TEST_F(CatalogWalkH2, ContentsStartWithSectionsBeforeThePartsListAndEndWithThoseAfter)
{
    SharedStructure();
    auto *before = new TPrintSection(layout);
    auto *unlisted = new TPrintSection(layout);
    new TPrintStkLstSection(layout);
    auto *after = new TPrintSection(layout);
    before->MainIndexData->SectionIsInIndex = true;
    after->MainIndexData->SectionIsInIndex = true;
    (void)unlisted;
    layout->RepeatBaugruppenInInhalt->Value = false;
    provider.BuildAssemblyList();
    ASSERT_EQ(provider.Contents.Count(), 6);
    EXPECT_EQ(provider.Contents.Get(0)->AsSection(), before);
    EXPECT_TRUE(provider.Contents.Get(1)->IsAssembly());
    EXPECT_EQ(provider.Contents.Get(5)->AsSection(), after);
    EXPECT_EQ(provider.ContentsIndexOfAssembly(0), 1);
    EXPECT_EQ(provider.AssemblyIndexOfContents(1), 0);
    EXPECT_EQ(provider.AssemblyIndexOfContents(0), -1);
    EXPECT_EQ(provider.Contents.GetChapter(5), QString());
}

TEST_F(CatalogWalkH2, LanguageSpecsPickThePrintLanguages)
{
    EXPECT_EQ(provider.GetLanguageCode(u"2"_s), u"EN"_s);
    EXPECT_EQ(provider.GetLanguageCode(u"3"_s), u"EN"_s);
    EXPECT_EQ(provider.GetLanguageCode(u"EN"_s), u"EN"_s);
    EXPECT_EQ(provider.GetLanguageCode(u"?"_s), u"DE"_s);
    provider.Languages.clear();
    EXPECT_EQ(provider.GetLanguageCode(u"3"_s), u"DE"_s);
}

// --- page bookkeeping ---------------------------------------------------------------------------

TEST_F(CatalogWalkH2, FinalPagesWinOverProvisionalOnes_HiddenAncestorsTakeTheirFirstChildsPage)
{
    SharedStructure(u"HID"_s);
    TPrintPropertyModuleFilterListElement *rule = layout->NichtAufzuloesendeTypen->AddRule();
    rule->Value = u"HID"_s;
    rule->HideModule = true;
    rule->HideChilds = false;
    provider.BuildAssemblyList();
    // S (index 2) referenced on page 5, printed on page 9, referenced again on 12
    provider.NoteAssemblyPage(2, 5, false);
    EXPECT_EQ(provider.GetAssemblyPage(2), 5);
    provider.NoteAssemblyPage(2, 9, true);
    provider.NoteAssemblyPage(2, 12, false);
    EXPECT_EQ(provider.GetAssemblyPage(2), 9);
    // the hidden A above it starts where S starts
    EXPECT_EQ(provider.GetAssemblyPage(1), 9);
    EXPECT_EQ(provider.GetAssemblyPage(3), -1);
    EXPECT_EQ(provider.GetAssemblyOfPage(10), 2);
    EXPECT_EQ(provider.GetChapterOfPage(10), u"1"_s);

    // unless its rule takes no pages from sub-assemblies
    rule->UseSubModulesForPageNo = false;
    provider.AssemblyPages.Clear();
    provider.NoteAssemblyPage(2, 7, true);
    EXPECT_EQ(provider.GetAssemblyPage(1), -1);

    // moving page 3 to the front renumbers what was recorded
    provider.AssemblyPages.Clear();
    provider.NoteAssemblyPage(0, 1, true);
    provider.NoteAssemblyPage(3, 2, true);
    provider.NoteAssemblyPage(2, 3, true);
    provider.MovePage(3, 1, nullptr);
    EXPECT_EQ(provider.GetAssemblyPage(0), 2);
    EXPECT_EQ(provider.GetAssemblyPage(3), 3);
    EXPECT_EQ(provider.GetAssemblyPage(2), 1);
    provider.DeletePages(1, 1, false, nullptr);
    EXPECT_EQ(provider.GetAssemblyPage(2), -1);
}

TEST_F(CatalogWalkH2, ChaptersAfterThePartsListSectionCountOnePastTheAssemblies)
{
    for (int i = 0; i < 40; ++i)
        provider.Assemblies.Add(std::make_unique<TPrintBaugruppenDaten>());
    provider.LastPartsListPage = 20;
    EXPECT_EQ(provider.GetChapterOfPage(21), u"41"_s);
    EXPECT_EQ(provider.GetAssemblyOfPage(21), -1);
    EXPECT_EQ(provider.GetPlaceholderValue(u"Chapters"_s, false), QString());
    provider.SetCurrentPage(25);
    EXPECT_EQ(provider.GetPlaceholderValue(u"Chapters"_s, false), u"41"_s);
    EXPECT_EQ(provider.GetPlaceholderValue(u"Chapters"_s, true), u"1000"_s);
    EXPECT_EQ(provider.GetPlaceholderValue(u"DateYearShort"_s, false),
        QString::number(QDate::currentDate().year()).mid(2));
}

TEST_F(CatalogWalkH2, KeywordRowsOfPrintedRowsAndCompletedOnes)
{
    SharedStructure();
    layout->RepeatBaugruppen->Value = true;
    provider.BuildAssemblyList();
    provider.SetCurrentPage(4);
    TZubRecords rows;
    QString level;
    dbs.ReadModuleRows(level, &rows, false, false, u"B"_s, Ver);
    ASSERT_EQ(rows.Count(), 1);
    // B's row to S notes S (index 4, after B) as referenced on page 4
    provider.AddKeywordRow(*rows.GetRecord(0), 3);
    EXPECT_EQ(provider.KeywordRows.RowCount(), 1);
    EXPECT_EQ(provider.KeywordRows.GetCell(3, 0), u"4"_s);
    EXPECT_EQ(provider.GetAssemblyPage(4), 4);
    EXPECT_EQ(provider.GetAssemblyPage(2), -1);

    provider.KeywordsChanged = false;
    provider.ReReadKeywordRows();
    // CR 2, A 1, S 2 (twice in the list, once in the rows); B's row was there
    EXPECT_EQ(provider.KeywordRows.RowCount(), 6);
    EXPECT_EQ(provider.KeywordRows.GetCell(3, 5), u"-1"_s);
    EXPECT_EQ(provider.KeywordRows.GetCell(6, 5), QString());
    EXPECT_TRUE(provider.KeywordsChanged);
}

} // namespace
