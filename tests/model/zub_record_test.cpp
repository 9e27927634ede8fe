/*
 * Checks a record of named text fields, and the list that holds such records, by building small
 * ones and comparing what comes back. MakeRecord fills a record through SetValue, MessageOf turns
 * a raised QKException into its text, and ColumnOf reads one field down a list to show its order.
 * Many tests reuse one object, so a step often builds on the state left by the step before it.
 * Record comparison runs from a table of pairs, tried in both directions; the list tests cover
 * sorting, searching and ownership.
 */
#include "model/zub_record.h"

#include "foundation/text/zub_date_texts.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <initializer_list>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Fields stand in the order of the list, which the tests rely on when they ask by index. A name
// given twice would overwrite the first value instead of adding a field, since SetValue does the
// filling; a record with a repeated name needs ReplaceField.
TZubRecord MakeRecord(std::initializer_list<std::pair<QString, QString>> fields)
{
    TZubRecord record;
    for (const auto &[name, value] : fields)
        record.SetValue(name, value);
    return record;
}

// An empty result means that nothing was raised, or that the message itself was empty, so tests
// that do not know the exact text check for a non-empty one. Exceptions of another type pass
// through and fail the calling test.
QString MessageOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QKException &e) {
        return e.WideMessage();
    }
    return QString();
}

// The values come in list order, so comparing the result with a literal list checks both the order
// and the number of records.
QStringList ColumnOf(const TZubRecords &records, const QString &name)
{
    QStringList values;
    for (int i = 0; i < records.Count(); ++i)
        values.append(records.GetRecord(i)->Value(name));
    return values;
}

} // namespace

TEST(ZubRecord, FieldNames_FoldAsciiLowerCaseOnly)
{
    TZubRecord record;
    record.SetValue(u"k_vari"_s, u"A1"_s);
    // Fatal on failure, because the next line reads field 0.
    ASSERT_EQ(record.FieldCount(), 1);
    EXPECT_EQ(record.GetField(0)->Name(), u"K_VARI"_s);
    EXPECT_EQ(record.FieldByName(u"K_Vari"_s)->Value(), u"A1"_s);
    EXPECT_TRUE(record.HasField(u"k_VARI"_s));
    // IndexOfField compares exactly, without folding.
    EXPECT_EQ(record.IndexOfField(u"k_vari"_s), -1);
    EXPECT_EQ(record.IndexOfField(u"K_VARI"_s), 0);

    // A setter changes the existing field instead of adding a second one.
    record.SetValue(u"K_vari"_s, u"A2"_s);
    EXPECT_EQ(record.FieldCount(), 1);
    EXPECT_EQ(record.Value(u"K_VARI"_s), u"A2"_s);

    // Only a-z are folded: other letters keep their case, and a name without
    // a-z is kept and compared as it is.
    record.SetValue(u"feld_ä"_s, u"x"_s);
    // Index 1, as K_VARI holds index 0. The letters f, e, l and d are raised, while ä stays small.
    EXPECT_EQ(record.GetField(1)->Name(), u"FELD_ä"_s);
    record.SetValue(u"ÄÖ"_s, u"y"_s);
    // Nothing in "äö" is folded, so it is compared as it stands and differs from "ÄÖ". Without the
    // second argument a miss gives a null pointer, not an exception.
    EXPECT_EQ(record.FieldByName(u"äö"_s), nullptr);
    EXPECT_EQ(record.Value(u"ÄÖ"_s), u"y"_s);
}

TEST(ZubRecord, MissingField_RaisesWithTheFoldedName)
{
    const TZubRecord record = MakeRecord({ { u"A"_s, u"1"_s } });
    EXPECT_EQ(record.FieldByName(u"b"_s), nullptr);
    // The flag turns the miss into an exception. The message carries the name after folding,
    // M_MATNR, not the spelling of the caller.
    EXPECT_EQ(MessageOf([&] { record.FieldByName(u"m_matnr"_s, true); }),
        u"The field M_MATNR does not exist"_s);
    QStringList values;
    EXPECT_EQ(MessageOf([&] {
        record.GetValues({ u"A"_s, u"B"_s }, values);
    }),
        u"The field B does not exist"_s);
    // The list is reused after the failed GetValues. Exactly two entries are expected, so whatever
    // that call left in it must be replaced, and the results follow the order of the names asked
    // for, not that of the fields.
    record.GetValuesOrEmpty({ u"B"_s, u"a"_s }, values, false);
    EXPECT_EQ(values, (QStringList { QString(), u"1"_s }));

    // Deleting needs a record that can be changed, and the one above is const.
    TZubRecord changed = record;
    changed.DeleteField(u"missing"_s); // without the flag: nothing happens
    EXPECT_FALSE(MessageOf([&] { changed.DeleteField(u"missing"_s, true); }).isEmpty());
    changed.DeleteField(u"a"_s, true);
    EXPECT_EQ(changed.FieldCount(), 0);
}

TEST(ZubRecord, TypedValues_ConvertOnTheFlyAndNeverFail)
{
    TZubRecord record;
    record.SetBoolValue(u"B"_s, true);
    record.SetFloatValue(u"F"_s, 2.5);
    // The number lies below the 32-bit minimum of -2147483648, so a conversion through a 32-bit
    // integer would show up as another text.
    record.SetInt64Value(u"I"_s, -9000000000LL);
    record.SetDateTimeValue(u"D"_s, QDateTime(QDate(2024, 1, 31), QTime(10, 15, 0)));
    record.SetDateTimeValue(u"Z"_s, QDateTime());
    EXPECT_EQ(record.Value(u"B"_s), u"1"_s);
    EXPECT_EQ(record.Value(u"F"_s), u"2.5"_s);
    EXPECT_EQ(record.Value(u"I"_s), u"-9000000000"_s);
    EXPECT_EQ(record.Value(u"D"_s), u"20240131T101500"_s);
    EXPECT_EQ(record.Value(u"Z"_s), QString()); // the date-time 0 is stored empty
    EXPECT_EQ(
        record.FieldByName(u"D"_s)->AsDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 15)));

    // The decimal comma is read like a point. For "12a" the leading digits are not used: the whole
    // text counts as no number and gives 0, not 12.
    TZubField field(u"X"_s, u"1,5"_s);
    EXPECT_DOUBLE_EQ(field.AsFloat(), 1.5);
    field.SetValue(u"12a"_s);
    EXPECT_EQ(field.AsInt64(), 0);
    EXPECT_DOUBLE_EQ(field.AsFloat(), 0.0);
    EXPECT_TRUE(field.AsDateTime().isNull());
    // Words work as truth values too, here in German.
    field.SetValue(u"jawohl"_s);
    EXPECT_TRUE(field.AsBoolean());
    field.SetValue(u"nein"_s);
    EXPECT_FALSE(field.AsBoolean());

    // The time stamp decodes as a hex stamp, also under another spelling.
    const QDateTime stamped(QDate(2023, 6, 1), QTime(12, 0));
    TZubField stamp(u"t_stamp"_s, DateTimeToHexStamp(stamped));
    EXPECT_EQ(stamp.Name(), u"T_STAMP"_s);
    // The decoded time may lie up to two seconds before or after the original, so the hex stamp is
    // not compared for equality.
    EXPECT_LE(qAbs(stamp.AsDateTime().secsTo(stamped)), 2);
}

TEST(ZubRecord, UpdateAndDeleteMarks_FollowTheTimeStamp)
{
    // The mark is set by writing the text UPD into T_STAMP, through the same SetValue as for other
    // fields.
    TZubRecord record = MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"UPD"_s } });
    EXPECT_TRUE(record.IsUpdated());
    EXPECT_FALSE(record.IsDeleted());

    TZubRecord copy;
    copy.Assign(record);
    // Overwriting the text does not take the mark away: after a hex stamp replaces UPD, the record
    // still counts as updated. Clear is what resets it.
    copy.SetValue(u"T_STAMP"_s, u"8A1F0000"_s);
    EXPECT_TRUE(copy.IsUpdated()); // the copy took the flag
    copy.Clear();
    EXPECT_FALSE(copy.IsUpdated());

    // The two marks exclude each other here: writing DEL sets the deleted mark and drops the
    // updated one that UPD had set.
    record.SetValue(u"T_STAMP"_s, u"DEL"_s);
    EXPECT_TRUE(record.IsDeleted());
    EXPECT_FALSE(record.IsUpdated());
}

TEST(ZubRecord, AssignAndCopy_AreDeep)
{
    const TZubRecord original = MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"2"_s } });
    TZubRecord copy = original;
    copy.SetValue(u"A"_s, u"changed"_s);
    EXPECT_EQ(original.Value(u"A"_s), u"1"_s);
    // The text lists the fields in their order as "name = value", joined by "; " with nothing
    // after the last.
    EXPECT_EQ(copy.AsText(), u"A = changed; B = 2"_s);
    // An Assign that emptied its target before reading the source would lose both fields here.
    copy.Assign(copy); // assigning a record to itself does nothing
    EXPECT_EQ(copy.FieldCount(), 2);
}

// One name object asked of records whose fields stand in other orders finds
// each record's own field; where a replaced field repeats a name, the first
// of that name answers.
TEST(ZubRecord, LookUps_SameNameInRecordsOfOtherOrders)
{
    // The same string object is passed to each look-up below, so a position remembered for this
    // name from one record would be tried on the next.
    const QString a = u"A"_s;
    const TZubRecord first = MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"2"_s } });
    const TZubRecord second
        = MakeRecord({ { u"C"_s, u"3"_s }, { u"B"_s, u"4"_s }, { u"A"_s, u"5"_s } });
    const TZubRecord shorter = MakeRecord({ { u"B"_s, u"6"_s } });
    // A stands at index 2 in second, is absent from the single-field shorter, and stands at index
    // 0 in first. An index carried over from second would lie beyond the end of shorter. The
    // second round repeats this with look-ups that have already run.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(second.Value(a), u"5"_s);
        EXPECT_EQ(shorter.FieldByName(a), nullptr);
        EXPECT_EQ(first.Value(a), u"1"_s);
        EXPECT_EQ(second.ValueOrEmpty(a), u"5"_s);
    }
    TZubRecord repeated = MakeRecord({ { u"A"_s, u"first"_s }, { u"B"_s, u"2"_s } });
    // ReplaceField puts the new field at index 1 without merging it with the A at index 0.
    // SetValue could not build this record, as it would overwrite the existing A.
    repeated.ReplaceField(1, std::make_unique<TZubField>(u"A"_s, u"second"_s));
    const TZubRecord copy = repeated;
    // Here A stands at index 1, the place of the duplicate in repeated. Asking this record first
    // makes index 1 the latest hit, so taking it over without looking further forward would give
    // "second" instead of "first".
    const TZubRecord atTwo = MakeRecord({ { u"X"_s, u"0"_s }, { u"A"_s, u"at 1"_s } });
    EXPECT_EQ(atTwo.Value(a), u"at 1"_s);
    EXPECT_EQ(repeated.Value(a), u"first"_s);
    EXPECT_EQ(atTwo.Value(a), u"at 1"_s);
    EXPECT_EQ(copy.Value(a), u"first"_s);
}

// Names of one length that differ inside or in their last letter, held where
// the same look-up found its name last in another record, are told apart; a
// name in lower case finds its field there too.
TEST(ZubRecord, LookUps_NamesOfOneLengthAtTheSamePlace)
{
    // The names have six characters. K_MVER differs from K_SVER in the third, K_SVEX only in the
    // last, so comparing lengths or just the ends is not enough to tell them apart.
    const QString sver = u"K_SVER"_s;
    const QString lower = u"k_sver"_s;
    const TZubRecord keys = MakeRecord({ { u"K_SACH"_s, u"S"_s }, { u"K_SVER"_s, u"V"_s } });
    const TZubRecord inside = MakeRecord({ { u"K_SVER"_s, u"v"_s }, { u"K_MVER"_s, u"m"_s } });
    const TZubRecord last = MakeRecord({ { u"K_SVEX"_s, u"x"_s }, { u"K_SVER"_s, u"w"_s } });
    const TZubRecord none = MakeRecord({ { u"K_SVEX"_s, u"x"_s }, { u"K_MVER"_s, u"m"_s } });
    for (int round = 0; round < 2; ++round) {
        // Pointers keep the same two string objects in use for both rounds; a list of QString
        // values would hold copies.
        for (const QString *name : { &sver, &lower }) {
            EXPECT_EQ(keys.Value(*name), u"V"_s);
            EXPECT_EQ(inside.Value(*name), u"v"_s);
            EXPECT_EQ(keys.Value(*name), u"V"_s);
            EXPECT_EQ(last.Value(*name), u"w"_s);
            // The look-up in last has just hit index 1, where none holds K_MVER; at index 0, where
            // inside has the name, none holds K_SVEX. Only a comparison of the whole text gives
            // the null pointer.
            EXPECT_EQ(none.FieldByName(*name), nullptr);
            EXPECT_EQ(last.Value(*name), u"w"_s);
            EXPECT_EQ(none.FieldByName(*name), nullptr);
        }
    }
}

// A field's address holds while its record grows and when the record moves
// (callers keep fields to write into row after row); copies and deletions
// leave the other records and fields as they were.
TEST(ZubRecord, Fields_KeepTheirAddressWhileTheRecordGrows)
{
    TZubRecord record;
    record.SetValue(u"FIRST"_s, u"1"_s);
    // Taken before the record grows by a hundred fields, so storage that moved its fields on
    // growth would leave this pointer dangling.
    TZubField *first = record.FieldByName(u"FIRST"_s);
    std::vector<TZubField *> kept;
    for (int i = 0; i < 100; ++i) {
        record.SetValue(u"F"_s + QString::number(i), QString::number(i));
        // FIRST holds index 0, so F0 stands at 1 and F99 at 100.
        kept.push_back(record.GetField(i + 1));
    }
    first->SetValue(u"written"_s);
    EXPECT_EQ(record.Value(u"FIRST"_s), u"written"_s);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(kept[size_t(i)], record.FieldByName(u"F"_s + QString::number(i)));

    // Made after the write through the pointer and before the move, so the copy holds 101 fields
    // and FIRST = "written". Later changes to moved must not reach it.
    TZubRecord copy = record;
    TZubRecord moved = std::move(record);
    // The move hands over the field objects themselves, so pointers taken from the old record now
    // belong to the new one. The old record is left with no fields.
    EXPECT_EQ(moved.FieldByName(u"FIRST"_s), first);
    EXPECT_EQ(record.FieldCount(), 0);
    // The fields behind F0 move down one index but keep their address: F1 goes from index 2 to 1
    // and is still kept[1]. Of 101 fields 100 remain, so NEW then lands at index 100. The entry
    // kept[0] stood for the deleted field and is not used again.
    moved.DeleteField(u"F0"_s);
    EXPECT_EQ(moved.FieldCount(), 100);
    EXPECT_EQ(moved.GetField(1), kept[1]);
    EXPECT_EQ(moved.Value(u"F99"_s), u"99"_s);
    moved.SetValue(u"NEW"_s, u"n"_s);
    EXPECT_EQ(moved.GetField(100)->Name(), u"NEW"_s);
    EXPECT_EQ(copy.FieldCount(), 101);
    EXPECT_EQ(copy.Value(u"F0"_s), u"0"_s);
    EXPECT_EQ(copy.Value(u"FIRST"_s), u"written"_s);
    EXPECT_FALSE(copy.HasField(u"NEW"_s));
    // The replacement takes effect at the old address: first, obtained as FIRST, now reads OTHER.
    // A caller that keeps a pointer over ReplaceField sees the new field.
    moved.ReplaceField(0, std::make_unique<TZubField>(u"OTHER"_s, u"o"_s));
    EXPECT_EQ(first->Name(), u"OTHER"_s);
    EXPECT_EQ(copy.Value(u"FIRST"_s), u"written"_s);
    moved.Clear();
    EXPECT_EQ(moved.FieldCount(), 0);
    // A cleared record can be filled again, and none of the earlier fields come back.
    moved.SetValue(u"AGAIN"_s, u"a"_s);
    EXPECT_EQ(moved.AsText(), u"AGAIN = a"_s);
}

// A deleted field and a cleared record give their texts back at once, not
// when the record goes.
TEST(ZubRecord, DeleteFieldAndClear_GiveTheirTextsBack)
{
    QString value = u"a long text"_s;
    // A _s literal refers to static data without a reference count, and isDetached would report
    // false for it throughout. Detaching gives the string a counted buffer of its own, so the
    // checks below can tell whether someone else still shares it.
    value.detach();
    TZubRecord record = MakeRecord({ { u"A"_s, value }, { u"B"_s, value } });
    // Makes sure that the fields really share the buffer; otherwise the later checks would pass
    // without showing anything.
    ASSERT_FALSE(value.isDetached());
    record.DeleteField(u"A"_s);
    record.DeleteField(u"B"_s);
    // True only once both fields have let go of the buffer. The record is still alive here, so its
    // destructor cannot be what released them.
    EXPECT_TRUE(value.isDetached());
    record.SetValue(u"C"_s, value);
    record.Clear();
    EXPECT_TRUE(value.isDetached());
    EXPECT_EQ(record.FieldCount(), 0);
}

// Record comparison --------------------------------------------------------

struct SameValuesCase {
    // Serves as the suffix of the test name as well, so it must be unique in the table and consist
    // of letters, digits and underscores.
    const char *name;
    TZubRecord left;
    TZubRecord right;
    QStringList skipNames;
    bool skipTimeStamp;
    // When set, a field found on one side only is left out; when not, the missing side counts as
    // an empty value.
    bool ignoreMissing;
    bool expected;
};

// GoogleTest finds this overload through the argument type and uses it to print a parameter.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const SameValuesCase &c, std::ostream *os)
{
    *os << c.name;
}

// Needs no members: it only ties the suite to its parameter type.
class ZubRecordSameValues : public testing::TestWithParam<SameValuesCase>
{
};

TEST_P(ZubRecordSameValues, ComparesBothDirections)
{
    const SameValuesCase &c = GetParam();
    EXPECT_EQ(
        c.left.SameValues(c.right, c.skipNames, c.skipTimeStamp, c.ignoreMissing), c.expected);
    // The comparison is symmetric.
    EXPECT_EQ(
        c.right.SameValues(c.left, c.skipNames, c.skipTimeStamp, c.ignoreMissing), c.expected);
}

// The values of a row are name, left, right, names to skip, skipTimeStamp, ignoreMissing and the
// expected result. In "SameCountDifferentNames" both records have two fields, so equal counts
// prove nothing: B is empty and matches its absence, but C = x has no partner on the left, hence
// false.
INSTANTIATE_TEST_SUITE_P(Cases, ZubRecordSameValues,
    testing::Values(SameValuesCase { "MissingEqualsEmpty",
                        MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u""_s } }),
                        MakeRecord({ { u"A"_s, u"1"_s } }), {}, false, false, true },
        SameValuesCase { "MissingDiffersFromValue",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"x"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s } }), {}, false, false, false },
        SameValuesCase { "IgnoreMissing_SkipsAbsentField",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"x"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s } }), {}, false, true, true },
        SameValuesCase { "IgnoreMissing_StillComparesPresentFields",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"x"_s } }),
            MakeRecord({ { u"A"_s, u"2"_s } }), {}, false, true, false },
        SameValuesCase { "SameCountDifferentNames",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u""_s } }),
            MakeRecord({ { u"A"_s, u"1"_s }, { u"C"_s, u"x"_s } }), {}, false, false, false },
        SameValuesCase { "TimeStampSkipped",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"8A1F0001"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"8A1F0002"_s } }), {}, true, false,
            true },
        SameValuesCase { "TimeStampComparedWithoutFlag",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"8A1F0001"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"8A1F0002"_s } }), {}, false, false,
            false },
        SameValuesCase { "TimeStampOnOneSideOnly",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"T_STAMP"_s, u"8A1F0001"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s } }), {}, true, false, true },
        SameValuesCase { "SkipNames_AreFolded",
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"2"_s } }),
            MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u"3"_s } }), { u"b"_s }, false, false,
            true },
        SameValuesCase { "ValuesAreCaseSensitive", MakeRecord({ { u"A"_s, u"x"_s } }),
            MakeRecord({ { u"A"_s, u"X"_s } }), {}, false, false, false }),
    [](const testing::TestParamInfo<SameValuesCase> &info) {
        // Gives test names that end in, for example, "/MissingEqualsEmpty" instead of a running
        // number.
        return std::string(info.param.name);
    });

TEST(ZubRecord, ValueListComparisons)
{
    const TZubRecord record = MakeRecord({ { u"A"_s, u"1"_s }, { u"B"_s, u""_s } });
    EXPECT_TRUE(record.ValuesEqual({ u"a"_s, u"B"_s }, { u"1"_s, u""_s }));
    // A missing field is not taken for an empty one here, unlike in SameValues: C fails although
    // the expected value is empty.
    EXPECT_FALSE(record.ValuesEqual({ u"A"_s, u"C"_s }, { u"1"_s, u""_s })); // C is missing
    EXPECT_FALSE(record.ValuesEqual({ u"A"_s }, { u"1"_s, u""_s })); // lengths differ
    EXPECT_TRUE(record.HasFields({ u"A"_s, u"B"_s }));
    EXPECT_FALSE(record.HasFields({ u"a"_s })); // exact comparison

    const TZubRecord other = MakeRecord({ { u"A"_s, u"1"_s } });
    // Here missing and empty are the same again: B is empty on one side and absent on the other,
    // and C is absent on both.
    EXPECT_TRUE(record.SameValuesOn(other, { u"A"_s, u"B"_s, u"C"_s }));
    EXPECT_FALSE(record.SameValuesOn(MakeRecord({ { u"B"_s, u"x"_s } }), { u"B"_s }));
}

// Record lists --------------------------------------------------------------

TEST(ZubRecords, Sort_DescendingAppliesToTheFirstNameOnly)
{
    TZubRecords records;
    for (const auto &[a, b] : { std::pair { u"1"_s, u"y"_s }, { u"2"_s, u"z"_s },
             { u"2"_s, u"x"_s }, { u"1"_s, u"x"_s }, { u"3"_s, u"a"_s } })
        records.Add(MakeRecord({ { u"A"_s, a }, { u"B"_s, b } }));
    // A falls from 3 to 1, while B breaks ties in rising order: the two records with A = 2 come
    // out as x, z. If the flag reached B too, they would be z, x.
    records.Sort({ u"A"_s, u"B"_s }, true);
    EXPECT_EQ(ColumnOf(records, u"A"_s), (QStringList { u"3"_s, u"2"_s, u"2"_s, u"1"_s, u"1"_s }));
    EXPECT_EQ(ColumnOf(records, u"B"_s), (QStringList { u"a"_s, u"x"_s, u"z"_s, u"x"_s, u"y"_s }));
}

TEST(ZubRecords, SortTyped_UsesTheCompareKindOfEachName)
{
    TZubRecords records;
    for (const QString &value : { u"10"_s, u"9"_s, u""_s, u"-1"_s })
        records.Add(MakeRecord({ { u"N"_s, value } }));
    // The order is -1, 0 for the empty text, 9, 10.
    records.SortTyped({ u"N"_s }, { SortNumeric }); // empty counts as 0
    EXPECT_EQ(ColumnOf(records, u"N"_s), (QStringList { u"-1"_s, u""_s, u"9"_s, u"10"_s }));
    // The same values as text: the empty one first, then "-1", and "10" before "9" because the
    // character 1 precedes 9.
    records.SortTyped({ u"N"_s }, { SortTextCaseInsensitive });
    EXPECT_EQ(ColumnOf(records, u"N"_s), (QStringList { u""_s, u"-1"_s, u"10"_s, u"9"_s }));

    TZubRecords parts;
    for (const QString &value : { u"m8x20"_s, u"M8x3"_s, u"m10x1"_s })
        parts.Add(MakeRecord({ { u"P"_s, value } }));
    // Runs of digits are compared as numbers: 8 comes before 10, and with 8 equal, 3 before 20.
    // Plain text order would put m10x1 ahead of m8x20.
    parts.SortTyped({ u"P"_s }, { SortNatural });
    EXPECT_EQ(ColumnOf(parts, u"P"_s), (QStringList { u"M8x3"_s, u"m8x20"_s, u"m10x1"_s }));
}

TEST(ZubRecords, Sort_MissingFieldRaises)
{
    TZubRecords records;
    records.Add(MakeRecord({ { u"A"_s, u"2"_s } }));
    records.Add(MakeRecord({ { u"B"_s, u"1"_s } }));
    // Sorting does not treat the absent A as empty; the exception of the field look-up reaches the
    // caller.
    EXPECT_EQ(MessageOf([&] { records.Sort({ u"A"_s }); }), u"The field A does not exist"_s);
}

TEST(ZubRecords, MoveExchangeAndSearch)
{
    TZubRecords records;
    for (const QString &key : { u"a"_s, u"b"_s, u"c"_s })
        records.Add(MakeRecord({ { u"K"_s, key } }));

    records.Move(0, 3); // a target beyond the end moves the record last
    EXPECT_EQ(ColumnOf(records, u"K"_s), (QStringList { u"b"_s, u"c"_s, u"a"_s }));
    // Takes "a" from the end back to the front, which restores a, b, c. The three calls after it
    // must change nothing and raise nothing, so one comparison covers them together.
    records.Move(2, 0);
    records.Move(5, 0); // source out of range
    records.Move(1, -1); // negative target
    records.Exchange(0, 7); // out of range
    EXPECT_EQ(ColumnOf(records, u"K"_s), (QStringList { u"a"_s, u"b"_s, u"c"_s }));
    records.Exchange(0, 2);
    EXPECT_EQ(ColumnOf(records, u"K"_s), (QStringList { u"c"_s, u"b"_s, u"a"_s }));

    // A negative start searches from the beginning, and a start equal to the count finds nothing.
    // The start also bounds the search: "c" stands at index 0 and is not found from 1 on.
    EXPECT_EQ(records.IndexOfValueList({ u"K"_s }, { u"a"_s }, -4), 2);
    EXPECT_EQ(records.IndexOfValueList({ u"K"_s }, { u"c"_s }, 1), -1);
    EXPECT_EQ(records.IndexOfValueList({ u"K"_s }, { u"a"_s }, records.Count()), -1);
    // The record sought is a temporary, so the match is made by content, not by address. The extra
    // empty X in the next line prevents a match, although SameValues would let a missing field
    // equal an empty one.
    EXPECT_EQ(records.IndexOfRecord(MakeRecord({ { u"K"_s, u"b"_s } })), 1);
    EXPECT_EQ(records.IndexOfRecord(MakeRecord({ { u"K"_s, u"b"_s }, { u"X"_s, u""_s } })), -1);

    // Valid indexes end at 2. Unlike Move and Exchange, which ignore a bad index, GetRecord
    // raises.
    EXPECT_FALSE(MessageOf([&] { records.GetRecord(3); }).isEmpty());
}

TEST(ZubRecords, OwnershipMovesWithExtractAndMoveAllTo)
{
    TZubRecords records;
    records.Add(MakeRecord({ { u"K"_s, u"1"_s } }));
    records.Add(MakeRecord({ { u"K"_s, u"2"_s } }));

    TZubRecords copies;
    copies.AddCopies(records, false);
    // The flag skips records that are already in the list. The entries are copies at other
    // addresses, so this too goes by content, and the count stays 2.
    copies.AddCopies(records, true); // both already there
    EXPECT_EQ(copies.Count(), 2);
    copies.GetRecord(0)->SetValue(u"K"_s, u"changed"_s);
    EXPECT_EQ(records.GetRecord(0)->Value(u"K"_s), u"1"_s);

    // The record leaves the list without being destroyed, and the returned pointer now owns it.
    // The rest of the list closes up, so its count falls to 1.
    std::unique_ptr<TZubRecord> extracted = records.Extract(0);
    EXPECT_EQ(extracted->Value(u"K"_s), u"1"_s);
    EXPECT_EQ(records.Count(), 1);

    TZubRecords target;
    target.Add(MakeRecord({ { u"K"_s, u"0"_s } }));
    // The records are appended behind those of the target in their old order, and the source list
    // stays usable but empty.
    copies.MoveAllTo(target);
    EXPECT_EQ(copies.Count(), 0);
    EXPECT_EQ(ColumnOf(target, u"K"_s), (QStringList { u"0"_s, u"changed"_s, u"2"_s }));
}
