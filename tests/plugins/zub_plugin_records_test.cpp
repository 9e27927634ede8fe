/*
 * Checks how the host lays out the data it shares with plug-ins and how it reads that data back.
 * Most tests build a value with one of the helpers, pack it into a record or a null-based string,
 * unpack it and compare names, values and order. Memory is handled by hand: a filled API record is
 * freed by its matching Free function, and a buffer made here is held by TNullBasedString. The
 * echo tests at the end send the same formats through a loaded plug-in, whose buffers must go back
 * through its own release slot.
 */
#include "plugins/zub_plugin_records.h"

#include "plugin_test_support.h"

#include "plugins/zub_plugin_buffers.h"

#include "model/zub_multi_sprache.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_exception.h"

#include <cstring>

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

// Shows the raw sequence of items, so a test can check the layout of a buffer itself and not only
// what BufferToRecord makes of it.
QStringList ItemsOf(const char16_t *buffer)
{
    QStringList items;
    NullBasedStringToList(buffer, items);
    return items;
}

TZubRecord MakeRecord(const QStringList &pairs)
{
    TZubRecord record;
    // The test on i + 1 drops a name without a value: with three items the pair at 0 and 1 is
    // taken, and the item at 2 is left out.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        record.SetValue(pairs.at(i), pairs.at(i + 1));
    return record;
}

// Reverses MakeRecord by reading the fields by index, so comparing two of these lists checks
// names, values and field order at once.
QStringList PairsOf(const TZubRecord &record)
{
    QStringList pairs;
    for (int i = 0; i < record.FieldCount(); ++i)
        pairs << record.GetField(i)->Name() << record.GetField(i)->Value();
    return pairs;
}

// Numbers the entries from 1, so MakePath(2) holds M1/V1/R1 and M2/V2/R2, and MakePath(0) stays
// empty.
TNavigationPath MakePath(int entries)
{
    TNavigationPath path;
    for (int i = 1; i <= entries; ++i)
        path.AddModule(u"M%1"_s.arg(i), u"V%1"_s.arg(i), u"R%1"_s.arg(i));
    return path;
}

} // namespace

// --- the plug-in object ---------------------------------------------------------

TEST(TPlugin, Create_ClearsTheTableAndStoresItsSize)
{
    TPlugin plugin;
    // The size counts bytes and includes slot 0 itself: 285 pointers are 2280 bytes on a 64-bit
    // platform. That leaves slots 1 to 284 for entries.
    EXPECT_EQ(plugin.GetEntryTable()->Slot[0], 285 * sizeof(void *));
    for (int slot = 1; slot < ZUB_ENTRY_TABLE_SLOTS; ++slot)
        ASSERT_FALSE(plugin.HasEntry(slot)) << slot;
    EXPECT_TRUE(plugin.FileName().isEmpty());
    EXPECT_EQ(plugin.Module(), nullptr);
    EXPECT_EQ(plugin.Unloadable(), 0);

    plugin.SetFileName("ZubPlugX.so");
    plugin.SetUnloadable(1);
    // The number only marks the slot, to show that Reset clears the name and the unloadable state
    // but not the table. It is never called as a function.
    plugin.GetEntryTable()->Slot[5] = 42;
    plugin.Reset();
    EXPECT_TRUE(plugin.FileName().isEmpty());
    EXPECT_EQ(plugin.Unloadable(), 0);
    EXPECT_EQ(plugin.GetEntryTable()->Slot[5], 42u) << "the table stays";
    // Slot 0 holds a number other than zero, so an unchecked read would return the table size as a
    // function pointer. Index 285 is the first one behind the table.
    EXPECT_EQ(plugin.Entry<void (*)()>(0), nullptr) << "slot 0 is the size, no entry";
    EXPECT_EQ(plugin.Entry<void (*)()>(285), nullptr);
}

// --- API records ------------------------------------------------------------------

TEST(TApiRowRecord, Fill_StoresTheValuesAtTheirPlaces)
{
    // Index i holds the text of number i + 1, so a value found in the wrong field shows at once
    // which number it came from.
    TApiRowValues values;
    for (int i = 0; i < 19; ++i)
        values[size_t(i)] = u"v%1"_s.arg(i + 1);
    values[4] = QString(); // an absent value becomes an empty text
    const TNavigationPath path = MakePath(2);
    TApiRowRecord record;
    FillApiRowRecord(record, u"K"_s, values, &path);

    // The 24 pointer-sized fields are the size, the view letter, 16 values, the three path lists
    // and then values 8, 12 and 16.
    EXPECT_EQ(record.Size, 24 * sizeof(void *));
    EXPECT_EQ(WideTextOf(record.ViewLetter), u"K"_s);
    // the order of the fields in memory: 1-7, 9-11, 13-15, 17-19, paths, 8, 12, 16
    const char16_t *const *field = &record.ViewLetter;
    const QStringList inMemory = { u"v1"_s, u"v2"_s, u"v3"_s, u"v4"_s, QString(), u"v6"_s, u"v7"_s,
        u"v9"_s, u"v10"_s, u"v11"_s, u"v13"_s, u"v14"_s, u"v15"_s, u"v17"_s, u"v18"_s, u"v19"_s };
    // The walk starts at ViewLetter, so field[1] is v1 and field[16] is v19. It works only while
    // these members are pointers lying directly behind one another; a member put in between shifts
    // the rest.
    for (int i = 0; i < inMemory.size(); ++i) {
        // Even the absent fifth value must be a real, empty text and not a null pointer.
        ASSERT_NE(field[1 + i], nullptr) << i;
        EXPECT_EQ(WideTextOf(field[1 + i]), inMemory.at(i)) << i;
    }
    EXPECT_EQ(WideTextOf(record.Value8), u"v8"_s);
    EXPECT_EQ(WideTextOf(record.Value12), u"v12"_s);
    EXPECT_EQ(WideTextOf(record.Value16), u"v16"_s);
    EXPECT_EQ(ItemsOf(record.PathModules), (QStringList { u"M1"_s, u"M2"_s }));
    EXPECT_EQ(ItemsOf(record.PathVersions), (QStringList { u"V1"_s, u"V2"_s }));
    EXPECT_EQ(ItemsOf(record.PathRows), (QStringList { u"R1"_s, u"R2"_s }));
    // The lookup goes by value number, not by place in memory: number 8 has to find the field
    // behind the path lists.
    for (int n = 1; n <= 19; ++n)
        EXPECT_EQ(ApiRowRecordValue(record, n), values[size_t(n - 1)]) << n;
    // the hidden length word: bytes, the word included
    quint32 length = 0;
    // The word sits in the four bytes before the text. For "v10" it counts 4 for itself and 2
    // bytes for each of the three characters and the closing zero, 12 in all.
    std::memcpy(&length, reinterpret_cast<const char *>(record.Value10) - 4, 4);
    EXPECT_EQ(length, 4u + 2 * 4);
    FreeApiRowRecord(record);
    // Freeing also sets the pointers to null, checked here on a value and on a path list.
    EXPECT_EQ(record.Value1, nullptr);
    EXPECT_EQ(record.PathRows, nullptr);
}

// With fewer than two entries the three lists stay null pointers instead of empty buffers, and a
// missing path gives the same result. Freeing must therefore cope with records that have no lists.
TEST(TApiRowRecord, PathLists_OnlyForTwoOrMoreEntries)
{
    for (int entries : { 0, 1 }) {
        const TNavigationPath path = MakePath(entries);
        TApiRowRecord record;
        FillApiRowRecord(record, u"D"_s, {}, &path);
        EXPECT_EQ(record.PathModules, nullptr) << entries;
        EXPECT_EQ(record.PathVersions, nullptr);
        EXPECT_EQ(record.PathRows, nullptr);
        FreeApiRowRecord(record);
    }
    TApiRowRecord record;
    FillApiRowRecord(record, u"D"_s, {}, nullptr);
    EXPECT_EQ(record.PathModules, nullptr);
    FreeApiRowRecord(record);
}

// Here the array holds values 3 to 20, so Value[k] carries number k + 3, while values 1 and 2 have
// fields of their own at the end.
TEST(TApiRowRecordEx, Fill_ValuesOneAndTwoFollowThePathLists)
{
    TApiRowValuesEx values;
    for (int i = 0; i < 20; ++i)
        values[size_t(i)] = u"v%1"_s.arg(i + 1);
    const TNavigationPath path = MakePath(3);
    TApiRowRecordEx record;
    FillApiRowRecordEx(record, u"t1"_s, u"t2"_s, values, &path);
    // The 26 fields are the size, two texts, 18 values, three path lists and the two values at the
    // end.
    EXPECT_EQ(record.Size, 26 * sizeof(void *));
    EXPECT_EQ(WideTextOf(record.Text1), u"t1"_s);
    EXPECT_EQ(WideTextOf(record.Text2), u"t2"_s);
    EXPECT_EQ(WideTextOf(record.Value[0]), u"v3"_s);
    EXPECT_EQ(WideTextOf(record.Value[17]), u"v20"_s);
    EXPECT_EQ(WideTextOf(record.Value1), u"v1"_s);
    EXPECT_EQ(WideTextOf(record.Value2), u"v2"_s);
    EXPECT_EQ(ItemsOf(record.PathRows).size(), 3);
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(ApiRowRecordExValue(record, n), values[size_t(n - 1)]) << n;
    // a record whose size ends before Value2 reads it as empty
    record.Size = offsetof(TApiRowRecordEx, Value2);
    // The size now ends exactly where Value2 begins, so Value1 in front of it still counts as
    // present.
    EXPECT_EQ(ApiRowRecordExValue(record, 1), u"v1"_s);
    EXPECT_EQ(ApiRowRecordExValue(record, 2), QString());
    // The full size is put back, so the record is whole again when it is freed.
    record.Size = sizeof record;
    FreeApiRowRecordEx(record);
}

TEST(TApiPanelRecord, SizeKeepsReadersInside)
{
    TApiPanelRecord record;
    FillApiPanelRecord(record, 0xABCD, u"root"_s, u"1"_s);
    EXPECT_EQ(record.Size, 6 * sizeof(void *));
    EXPECT_EQ(record.Window, 0xABCDu);
    // Only two texts were passed in, so the others must be empty texts.
    EXPECT_EQ(WideTextOf(record.Text3), QString());
    ASSERT_NE(record.Text4, nullptr);
    // Text4 ends exactly at the record's size and still counts as inside; the address one pointer
    // further on does not.
    EXPECT_TRUE(ApiRecordHasField(&record, &record.Text4));
    EXPECT_FALSE(ApiRecordHasField(&record, &record.Text4 + 1));
    const uintptr_t block[3] = { 3 * sizeof(uintptr_t), 0, 0 };
    EXPECT_FALSE(ApiRecordHasField(&block[1], &block[0])) << "a field before the record";
    FreeApiPanelRecord(record);
    EXPECT_EQ(record.Window, 0xABCDu) << "the window handle is not freed";
}

// --- records, lists and configurations as buffers ---------------------------------

TEST(RecordBuffers, RecordRoundTrip_KeepsFieldOrderAndValues)
{
    // The empty value comes last on purpose: it must be written as an item of its own, or EMPTY
    // would be left without a partner and lost when read back.
    const TZubRecord record
        = MakeRecord({ u"K_VARI"_s, u"4711"_s, u"TEXT"_s, u"Grüße 日本"_s, u"EMPTY"_s, QString() });
    const TNullBasedString buffer(RecordToBuffer(record));
    EXPECT_EQ(ItemsOf(buffer.get()),
        (QStringList {
            u"K_VARI"_s, u"4711"_s, u"TEXT"_s, u"Grüße 日本"_s, u"EMPTY"_s, QString() }));
    // The target starts with a field of its own, to show that reading replaces the content and
    // does not add to it.
    TZubRecord back = MakeRecord({ u"OLD"_s, u"x"_s });
    BufferToRecord(buffer.get(), back);
    EXPECT_EQ(PairsOf(back), PairsOf(record));
}

TEST(RecordBuffers, EmptyRecord_IsJustTheClosingZeros)
{
    const TNullBasedString buffer(RecordToBuffer(TZubRecord()));
    EXPECT_EQ(buffer.get()[0], 0);
    EXPECT_EQ(buffer.get()[1], 0);
    TZubRecord back = MakeRecord({ u"OLD"_s, u"x"_s });
    BufferToRecord(buffer.get(), back);
    // An empty buffer is a valid record without fields, so reading it removes OLD as well.
    EXPECT_EQ(back.FieldCount(), 0);
}

TEST(RecordBuffers, OddItemCount_DropsTheLastItem)
{
    // Three items make one pair, A with 1; B has no value and is left out of both the record and
    // the configuration.
    const TNullBasedString buffer(ListToNullBasedString(QStringList { u"A"_s, u"1"_s, u"B"_s }));
    TZubRecord record;
    BufferToRecord(buffer.get(), record);
    EXPECT_EQ(PairsOf(record), (QStringList { u"A"_s, u"1"_s }));

    TZubMemoryConfig config;
    config.WriteValue(u"old"_s, u"x"_s);
    BufferToMemoryConfig(buffer.get(), config);
    QStringList keys;
    config.GetKeys(keys);
    EXPECT_EQ(keys, QStringList { u"A"_s });
}

TEST(RecordBuffers, RecordList_RoundTripAndRoomForFiveMore)
{
    TZubRecords records;
    records.Add(MakeRecord({ u"A"_s, u"1"_s }));
    records.Add(MakeRecord({ u"A"_s, u"2"_s, u"B"_s, u"x"_s }));
    // The result is an array of record buffers closed by a null pointer, so two records fill
    // list[0] and list[1].
    char16_t **list = RecordsToList(records);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list[1], nullptr);
    EXPECT_EQ(list[2], nullptr);
    TZubRecords back;
    ListToRecords(list, back);
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(PairsOf(*back.GetRecord(1)), (QStringList { u"A"_s, u"2"_s, u"B"_s, u"x"_s }));
    FreeRecordList(list);

    char16_t **empty = RecordsToList(TZubRecords());
    EXPECT_EQ(empty[0], nullptr) << "an empty list is just the null pointer";
    // The target still holds the two records from above, so a count of 0 proves that they were
    // replaced.
    ListToRecords(empty, back);
    EXPECT_EQ(back.Count(), 0);
    FreeRecordList(empty);
    FreeRecordList(nullptr);
}

TEST(RecordBuffers, MemoryConfig_RoundTripInKeyOrder)
{
    TZubMemoryConfig config;
    config.WriteValue(u"b"_s, u"2"_s);
    config.WriteValue(u"a"_s, u"1"_s);
    const TNullBasedString buffer(MemoryConfigToBuffer(config));
    QStringList keys;
    config.GetKeys(keys);
    // The expected items follow GetKeys, so the test demands that buffer and configuration agree
    // on the order, without fixing what that order is.
    QStringList expected;
    for (const QString &key : keys)
        expected << key << config.ReadValue(key, QString());
    EXPECT_EQ(ItemsOf(buffer.get()), expected);
    TZubMemoryConfig back;
    BufferToMemoryConfig(buffer.get(), back);
    EXPECT_EQ(back.ReadValue(u"a"_s, QString()), u"1"_s);
    EXPECT_EQ(back.ReadValue(u"b"_s, QString()), u"2"_s);
}

TEST(RecordBuffers, BrokenBuffer_RaisesWrongFormat)
{
    // The first item, A, is well formed. The second starts with x where the first has its s, and
    // this is what the reader must refuse.
    const char16_t broken[] = { u's', u'A', 0, u'x', u'B', 0, 0 };
    TZubRecord record = MakeRecord({ u"OLD"_s, u"x"_s });
    try {
        BufferToRecord(broken, record);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Wrong Format NullBasedString"_s);
    }
    // A failed read leaves the record empty: OLD is gone, and A, which stood before the bad item,
    // was not taken over.
    EXPECT_EQ(record.FieldCount(), 0);
}

TEST(Origins, NamesBothWays)
{
    const QStringList names
        = { u"Unknown"_s, u"Catalog"_s, u"Subst"_s, u"Edoku"_s, u"Manual"_s, u"Plugin"_s };
    // The place in the list is the origin's number, so a new origin belongs at the place of its
    // number. Names and numbers that match nothing fall back to Unknown.
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(OriginToName(i), names.at(i));
        EXPECT_EQ(NameToOrigin(names.at(i)), i);
    }
    EXPECT_EQ(NameToOrigin(u"plugin"_s), boUnknown) << "exact comparison";
    EXPECT_EQ(NameToOrigin(u"Elsewhere"_s), boUnknown);
    EXPECT_EQ(OriginToName(9), u"Unknown"_s);
}

TEST(TextBuffers, CopyWithCapacity)
{
    struct Row {
        qsizetype capacity;
        bool fits;
        QString content;
    };
    // "abc" needs 4 characters
    for (const Row &row :
        { Row { 3, false, QString() }, Row { 4, true, u"abc"_s }, Row { 40, true, u"abc"_s } }) {
        char16_t buffer[40];
        // The filler makes a missing write visible: after a copy that does not fit, the buffer
        // must read as empty, not as # characters.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        qsizetype needed = 0;
        EXPECT_EQ(CopyTextToBuffer(u"abc"_s, buffer, row.capacity, &needed), row.fits);
        // The needed length includes the closing zero and is reported even when the text does not
        // fit, so a caller can learn the size from a failed call.
        EXPECT_EQ(needed, 4);
        EXPECT_EQ(ReadTextBuffer(buffer, row.capacity), row.content) << row.capacity;
    }
    // A missing buffer counts as too small whatever its capacity, and the needed length may be
    // left out.
    EXPECT_FALSE(CopyTextToBuffer(u"abc"_s, static_cast<char16_t *>(nullptr), 10));
    // a buffer a plug-in left unterminated is read up to its capacity
    const char16_t unterminated[] = { u'x', u'y', u'z' };
    // The array has no closing zero, so the capacity alone keeps the read inside it.
    EXPECT_EQ(ReadTextBuffer(unterminated, 3), u"xyz"_s);
    // a new wide text of an empty text holds only its zero
    char16_t *empty = NewWideText(QString());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty[0], 0);
    FreeWideText(empty);
    FreeWideText(nullptr);
}

// --- round trips through the echo plug-in ---------------------------------------------

class EchoFixture : public ManagerFixture
{
protected:
    // Exactly one plug-in is loaded, which is why the helpers below can use index 0 throughout.
    void SetUp() override
    {
        Start(MakePluginFolder(QStringList { u"ZubPlugEcho.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
    }
    // Looks up an exported function by name. Fn must match the real signature, since the name says
    // nothing about it. The check is not a fatal one because Google Test allows those only in
    // functions returning void.
    template <class Fn> Fn Echo(const char *name)
    {
        auto fn = Export<Fn>(*manager, 0, name);
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    // Gives a buffer the plug-in returned back through its release slot.
    void ReleaseToPlugin(void *data)
    {
        // Memory from the plug-in goes back to the code that allocated it; the host's own free
        // functions are not used on it.
        auto release = manager->GetPlugin(0)->Entry<TZubReleaseProc>(ZUB_SLOT_RELEASE_TEXT);
        ASSERT_NE(release, nullptr);
        release(data);
    }
};

TEST_F(EchoFixture, RecordBuffer_ComesBackThroughThePluginsMemory)
{
    const TZubRecord record = MakeRecord({ u"M_MATNR"_s, u"A-1"_s, u"M_TEXT"_s, u"Ölfilter €"_s });
    const TNullBasedString sent(RecordToBuffer(record));
    char16_t *echoed = Echo<char16_t *(*)(const char16_t *)>("EchoBuffer")(sent.get());
    ASSERT_NE(echoed, nullptr);
    // A different address shows that the plug-in answered with a copy of its own, not with the
    // host's buffer.
    ASSERT_NE(echoed, sent.get());
    TZubRecord back;
    BufferToRecord(echoed, back);
    // The record is compared only after the release, so it must hold its own texts and not point
    // into the plug-in's buffer.
    ReleaseToPlugin(echoed);
    EXPECT_EQ(PairsOf(back), PairsOf(record));
    EXPECT_EQ(Echo<int32_t (*)()>("EchoReleases")(), 1);
}

TEST_F(EchoFixture, BrokenBufferFromThePlugin_RaisesWrongFormat)
{
    char16_t *broken = Echo<char16_t *(*)()>("EchoBrokenBuffer")();
    TZubRecord record;
    try {
        BufferToRecord(broken, record);
        // The failure is noted without leaving the test, so the buffer still reaches the release
        // below.
        ADD_FAILURE() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Wrong Format NullBasedString"_s);
    }
    ReleaseToPlugin(broken);
}

TEST_F(EchoFixture, RowRecord_ThePluginReadsTheFieldsWhereTheHostPutThem)
{
    TApiRowValues values;
    for (int i = 0; i < 19; ++i)
        values[size_t(i)] = u"v%1"_s.arg(i + 1);
    // Two entries are the least that give path lists at all; with one, the plug-in would find null
    // pointers there.
    const TNavigationPath path = MakePath(2);
    TApiRowRecord record;
    FillApiRowRecord(record, u"K"_s, values, &path);
    char16_t *fields = Echo<char16_t *(*)(const TApiRowRecord *)>("EchoRowRecordFields")(&record);
    // The record can go before the comparison because the plug-in's answer is a separate buffer.
    FreeApiRowRecord(record);
    // The plug-in reports the first item of each path list, so M2, V2 and R2 do not appear. Values
    // 8, 12 and 16 follow the paths, as they do in memory.
    EXPECT_EQ(ItemsOf(fields),
        (QStringList { u"K"_s, u"v1"_s, u"v2"_s, u"v3"_s, u"v4"_s, u"v5"_s, u"v6"_s, u"v7"_s,
            u"v9"_s, u"v10"_s, u"v11"_s, u"v13"_s, u"v14"_s, u"v15"_s, u"v17"_s, u"v18"_s, u"v19"_s,
            u"M1"_s, u"V1"_s, u"R1"_s, u"v8"_s, u"v12"_s, u"v16"_s }));
    ReleaseToPlugin(fields);
}
