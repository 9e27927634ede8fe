// Editable field lists: the visible list beside the main list, invalid
// entries, copies, sort fields, language of multilingual columns, captions,
// column widths from the short date format and the configured bounds, and the
// column list of a record grid.

#include "authoring/zub_edit_felder.h"

#include "authoring/zub_edit_settings.h"
#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_draw_helpers.h"
#include "zub_authoring_fixture.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace authoringtest;

namespace
{

// Visible is set before the entry is handed over, because AddFeld puts only visible entries into
// the visible list.
std::unique_ptr<TEditFeld> Field(const QString &name, bool visible = true)
{
    auto field = std::make_unique<TEditFeld>();
    field->SetName(name);
    field->Visible = visible;
    return field;
}

// Walks the visible list by its own positions, which differ from those of the main list as soon as
// a hidden or inserted entry stands in between.
QStringList VisibleList(const TEditFelder &fields)
{
    QStringList names;
    for (int i = 0; i < fields.VisibleCount(); ++i)
        names.append(fields.GetVisibleField(i)->Name());
    return names;
}

class InvalidName : public testing::TestWithParam<const char *>
{
};

// A refused entry must leave both the main list and the visible list as they were, so one valid
// field is added first and counted afterwards.
TEST_P(InvalidName, RaisesAndLeavesTheListUnchanged)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_MATNR"_s));
    // The exception is caught by hand because its text is compared too; EXPECT_THROW would check
    // the type alone.
    try {
        fields.AddFeld(Field(QString::fromUtf8(GetParam())));
        FAIL() << "no exception";
    } catch (const QKException &error) {
        EXPECT_EQ(error.WideMessage(), u"TEditFelder.AddFeld: Invalid Field"_s);
    }
    EXPECT_EQ(Names(fields), (QStringList { u"MAT.M_MATNR"_s }));
    EXPECT_EQ(fields.VisibleCount(), 1);
}

// A name needs a table, a dot and a field. The three values lack the field, the table, and both
// table and dot.
INSTANTIATE_TEST_SUITE_P(EditFelder, InvalidName, testing::Values("MAT.", ".M_MATNR", "M_MATNR"));

TEST(EditFelder, HiddenAndInsertedEntriesAreNeverInTheVisibleList)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_MATNR"_s));
    fields.AddFeld(Field(u"MAT.M_VER"_s, false));
    fields.AddFeld(Field(u"MAT.M_TEXTNR"_s));
    // Insert places the entry in the main list only. Its Visible flag is true, yet it shifts the
    // others by one without entering the visible list.
    fields.Insert(0, Field(u"MAT.M_BESTNR"_s));

    EXPECT_EQ(Names(fields),
        (QStringList { u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"MAT.M_TEXTNR"_s }));
    EXPECT_EQ(VisibleList(fields), (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }));
    // Two entries are visible, so 2 is the first position past the end. Positions out of range on
    // either side give null and do not raise.
    EXPECT_EQ(fields.GetVisibleField(2), nullptr);
    EXPECT_EQ(fields.GetVisibleField(-1), nullptr);
    // VisibleIndexOf turns a main index into a visible one. Main index 0 is the inserted entry and
    // 2 the hidden one, both -1; 3 is M_TEXTNR, second among the visible ones, hence 1; 9 lies
    // past the end.
    EXPECT_EQ(fields.VisibleIndexOf(0), -1);
    EXPECT_EQ(fields.VisibleIndexOf(2), -1);
    EXPECT_EQ(fields.VisibleIndexOf(3), 1);
    EXPECT_EQ(fields.VisibleIndexOf(9), -1);

    // an inserted visible entry is visible but not in the list
    TEditFelder copies;
    // The lookup by field name goes through the visible list. M_BESTNR is in the main list but was
    // inserted, so nothing is found, and finding nothing raises.
    EXPECT_THROW(fields.GetVisibleFelderOfFeldName(u"M_BESTNR"_s, copies), QKException);
    EXPECT_EQ(fields.CountVisibleOfFeldName(u"M_TEXTNR"_s), 1);

    // Delete takes a main index, here M_MATNR, and the entry has to leave the visible list as
    // well. After the second deletion M_BESTNR and M_VER remain in the main list, but neither
    // counts as visible.
    fields.Delete(1);
    EXPECT_EQ(VisibleList(fields), (QStringList { u"MAT.M_TEXTNR"_s }));
    fields.DeleteByName(u"MAT.M_TEXTNR"_s);
    EXPECT_EQ(fields.VisibleCount(), 0);
}

TEST(EditFelder, CopiesCarryTheEditSettingsAndRebuildTheVisibleList)
{
    TEditFelder fields;
    // The list owns the entry; AddFeld returns a plain pointer through which it can still be
    // changed after it was handed over.
    TEditFeld *first = fields.AddFeld(Field(u"MAT.M_MATNR"_s));
    // The sort index and the two language flags differ from the defaults checked at the end of
    // this test, so a setting that is not copied shows up.
    first->SortIndex = 1;
    first->SortActive = true;
    first->SortDescending = true;
    first->Locked = true;
    first->FollowDataLanguage = false;
    first->TextIdEditable = false;
    first->Width = 17;
    fields.AddFeld(Field(u"MAT.M_VER"_s, false));
    // Inserted here, M_TEXTNR is missing from the source's visible list; the copy differs from its
    // source on this point.
    fields.Insert(2, Field(u"MAT.M_TEXTNR"_s));

    TEditFelder copy;
    copy.AssignEditFelder(fields);
    ASSERT_EQ(copy.Count(), 3);
    const TEditFeld *copied = copy.GetEditFeld(0);
    // The copy holds entries of its own, so changing or deleting one in either list does not reach
    // the other.
    EXPECT_NE(copied, first);
    EXPECT_EQ(copied->SortIndex, 1);
    EXPECT_TRUE(copied->SortActive && copied->SortDescending && copied->Locked);
    EXPECT_FALSE(copied->FollowDataLanguage || copied->TextIdEditable);
    EXPECT_EQ(copied->Width, 17);
    // copied through AddFeld: the visible ones are all in the list now
    EXPECT_EQ(VisibleList(copy), (QStringList { u"MAT.M_MATNR"_s, u"MAT.M_TEXTNR"_s }));
    // one entry takes over another's settings (a grid's header sections do)
    TEditFeld section;
    section.AssignEdit(*first);
    EXPECT_EQ(section.Name(), u"MAT.M_MATNR"_s);
    EXPECT_EQ(section.SortIndex, 1);
    EXPECT_TRUE(section.SortActive && section.SortDescending && section.Locked);
    EXPECT_FALSE(section.FollowDataLanguage || section.TextIdEditable);
    EXPECT_EQ(section.Width, 17);

    // a plain layout is taken over with the edit settings at their defaults
    TStuecklistenFelder layout;
    // The entry is of the base type without edit settings. GetEditFeld returning non-null
    // afterwards shows that the copy made a TEditFeld of it.
    auto plain = std::make_unique<TStuecklistenFeld>();
    plain->SetName(u"MAT.M_BESTNR"_s);
    layout.Add(std::move(plain));
    layout.KeyFeld = u"MAT.M_BESTNR"_s;
    copy.AssignStuecklistenFelder(layout);
    // The copy held three entries before, so a count of 1 shows that the assignment replaces the
    // content. The key field's name is taken over with it.
    ASSERT_EQ(copy.Count(), 1);
    ASSERT_NE(copy.GetEditFeld(0), nullptr);
    EXPECT_EQ(copy.GetEditFeld(0)->SortIndex, -1);
    EXPECT_TRUE(copy.GetEditFeld(0)->FollowDataLanguage);
    EXPECT_EQ(copy.KeyFeld, u"MAT.M_BESTNR"_s);
    EXPECT_EQ(copy.VisibleCount(), 1);
}

TEST(EditFelder, SortFieldsComeInSortOrderAndClearSortKeepsTheLanguageSettings)
{
    TEditFelder fields;
    const QStringList names { u"MAT.M_MATNR"_s, u"MAT.M_VER"_s, u"MAT.M_TEXTNR"_s,
        u"MAT.M_BESTNR"_s };
    // Traced by index: M_MATNR has 2, M_VER 0, M_TEXTNR -1 and M_BESTNR 1 but inactive. An entry
    // needs both an index of at least 0 and the active flag, which leaves M_VER before M_MATNR;
    // the gap at 1 does no harm.
    const int order[] = { 2, 0, -1, 1 };
    const bool active[] = { true, true, true, false };
    for (int i = 0; i < names.size(); ++i) {
        TEditFeld *entry = fields.AddFeld(Field(names.at(i)));
        entry->SortIndex = order[i];
        entry->SortActive = active[i];
        entry->FollowDataLanguage = false;
    }
    TEditFelder sorted;
    fields.GetSortFields(sorted);
    EXPECT_EQ(Names(sorted), (QStringList { u"MAT.M_VER"_s, u"MAT.M_MATNR"_s }));

    // One entry is locked so that the loop can tell whether ClearSort releases locks too. The
    // language setting was turned off above and has to stay off.
    fields.GetEditFeld(0)->Locked = true;
    fields.ClearSort();
    for (int i = 0; i < fields.Count(); ++i) {
        const TEditFeld *entry = fields.GetEditFeld(i);
        EXPECT_EQ(entry->SortIndex, -1);
        EXPECT_FALSE(entry->SortActive || entry->Locked);
        EXPECT_FALSE(entry->FollowDataLanguage);
    }
}

TEST(EditFelder, MoveHiddenToEndKeepsTheOrderOfEachPart)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_MATNR"_s, false));
    fields.AddFeld(Field(u"MAT.M_TEXTNR"_s));
    fields.AddFeld(Field(u"MAT.M_VER"_s, false));
    fields.AddFeld(Field(u"MAT.M_BESTNR"_s));
    // The move is stable: hidden M_MATNR and M_VER go behind the visible two, and within each part
    // the earlier entry stays earlier. The visible list keeps its order.
    fields.MoveHiddenToEnd();
    EXPECT_EQ(Names(fields),
        (QStringList { u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s, u"MAT.M_MATNR"_s, u"MAT.M_VER"_s }));
    EXPECT_EQ(VisibleList(fields), (QStringList { u"MAT.M_TEXTNR"_s, u"MAT.M_BESTNR"_s }));
}

TEST(EditFelder, ApplyLanguageLeavesAFieldShownInSeveralLanguagesAlone)
{
    TEditFelder fields;
    // Adds a multilingual entry with its language already set and returns the list's pointer, so
    // that each entry can be checked on its own later.
    const auto addText = [&](const QString &name, const QString &language, bool visible) {
        auto entry = Field(name, visible);
        entry->MultiLanguage = true;
        entry->Language = language;
        return fields.AddFeld(std::move(entry));
    };
    TEditFeld *german = addText(u"DOKULINK.D_TEXT"_s, u"DE"_s, true);
    TEditFeld *english = addText(u"DOKULINK.D_TEXT"_s, u"EN"_s, true);
    TEditFeld *once = addText(u"MAT.M_TEXTNR"_s, u"DE"_s, true);
    TEditFeld *hidden = addText(u"STRUKT.S_TEXT"_s, u"DE"_s, false);
    TEditFeld *plain = fields.AddFeld(Field(u"MAT.M_MATNR"_s));

    // Only a multilingual field that is visible exactly once changes language. D_TEXT is shown in
    // DE and EN and keeps both, since setting both to FR would give two equal columns; the hidden
    // entry and the one that is not multilingual stay as they are.
    fields.ApplyLanguage(u"FR"_s);
    EXPECT_EQ(german->Language, u"DE"_s);
    EXPECT_EQ(english->Language, u"EN"_s);
    EXPECT_EQ(once->Language, u"FR"_s);
    EXPECT_EQ(hidden->Language, u"DE"_s);
    EXPECT_EQ(plain->Language, QString());
    EXPECT_TRUE(fields.HasFieldTwice(u"DOKULINK"_s, u"D_TEXT"_s));
    EXPECT_FALSE(fields.HasFieldTwice(u"MAT"_s, u"M_TEXTNR"_s));

    TEditFelder texts;
    // Both language columns of the same field are collected, not just the first match.
    fields.GetVisibleFelderOfFeldName(u"D_TEXT"_s, texts);
    EXPECT_EQ(texts.Count(), 2);
}

TEST(EditFelder, ValuesFollowTheEntriesAndAreEmptyForMissingFields)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_MATNR"_s));
    fields.AddFeld(Field(u"MAT.M_FEHLT"_s));
    TZubRecord record;
    record.SetValue(u"M_MATNR"_s, u"4711"_s);
    // The old content must go: the result has one value per entry, in list order, so a leftover
    // would shift the values against their columns.
    QStringList values { u"stale"_s };
    fields.GetValues(record, values);
    // The field missing in the record still takes its place with an empty string. RecordHasField
    // tells such a gap from a field that is present but empty.
    EXPECT_EQ(values, (QStringList { u"4711"_s, QString() }));
    EXPECT_TRUE(TEditFelder::RecordHasField(*fields.GetFeld(0), record));
    EXPECT_FALSE(TEditFelder::RecordHasField(*fields.GetFeld(1), record));
}

// --- with the project's data dictionary -------------------------------------------------------

class EditColumns : public ProjectTest
{
protected:
    void SetUp() override { Open(); }

    const TZubDataBaseDescription &Dictionary()
    {
        m_reference = config.GetDataBaseDescriptionRef();
        return *m_reference->GetDescription();
    }

    // Kept as a member because Dictionary() returns a plain reference reached through it; a local
    // would be released when that function returns.
    IRefZubDataBaseDescription m_reference;
};

struct TWidthCase {
    const char *name;
    QString field;
    // The width set on the entry before bounds and special rules apply.
    int width; // configured
    // Upper bound in characters; 0 means no bound, as the case with 80 characters shows.
    int maximum;
    int minimum;
    int expected;
};

// The parameter comes in through WithParamInterface because ProjectTest already is a test fixture;
// TestWithParam would add a second testing::Test base.
class ColumnWidth : public ProjectTest, public testing::WithParamInterface<TWidthCase>
{
protected:
    void SetUp() override { Open(); }
};

TEST_P(ColumnWidth, InCharacters)
{
    const TWidthCase &row = GetParam();
    const auto field = Field(row.field);
    field->Width = row.width;
    const IRefZubDataBaseDescription reference = config.GetDataBaseDescriptionRef();
    // The date format is passed in, so the expected stamp width does not depend on the regional
    // settings of the machine.
    EXPECT_EQ(ColumnCharWidth(
                  *field, *reference->GetDescription(), row.maximum, row.minimum, u"dd.MM.yyyy"_s),
        row.expected);
}

// The stamp ignores its configured 8 and gets 17 from the date format, but still obeys a maximum
// of 12. For ordinary fields 80 is cut to 30 and 0 raised to 1. DOKU.D_SPRACH gets 3 + 2 = 5,
// while POOL.P_SPRACH keeps its 3.
INSTANTIATE_TEST_SUITE_P(EditFelder, ColumnWidth,
    testing::Values(TWidthCase { "StampFromTheDateFormat", u"MAT.T_STAMP"_s, 8, 30, 1, 17 },
        TWidthCase { "StampCutToTheMaximum", u"MAT.T_STAMP"_s, 8, 12, 1, 12 },
        TWidthCase { "NoUpperBound", u"MAT.M_MATNR"_s, 80, 0, 1, 80 },
        TWidthCase { "CutToTheMaximum", u"MAT.M_MATNR"_s, 80, 30, 1, 30 },
        TWidthCase { "RaisedToTheMinimum", u"MAT.M_VER"_s, 0, 30, 1, 1 },
        TWidthCase { "DocumentLanguageTwoWider", u"DOKU.D_SPRACH"_s, 3, 30, 1, 5 },
        TWidthCase { "PoolLanguageAsConfigured", u"POOL.P_SPRACH"_s, 3, 30, 1, 3 }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EditColumns, PixelWidthsAreCharactersOfTheGridFontPlusThree)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_MATNR"_s))->Width = 10;
    fields.AddFeld(Field(u"MAT.T_STAMP"_s))->Width = 8;
    // Nothing is drawn; the image only gives the painter a device on which to measure the font.
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QFont font(u"DejaVu Sans"_s, 10);
    TColumnWidths widths;
    // Three old values for a list of two columns: the first two must be overwritten. The size is
    // checked only as at least 2, so the array may stay longer than the list.
    widths.Chars = { 99, 99, 99 };
    ComputeColumnWidths(fields, Dictionary(), painter, font, widths, 30, 1, u"dd.MM.yyyy"_s);

    // The character width is measured with the same painter and font as in the call, so the
    // expectation holds whatever font the system substitutes.
    const double a = GetCharWidth(painter, font);
    ASSERT_GE(widths.Chars.size(), 2);
    EXPECT_EQ(widths.Chars.at(0), 10);
    EXPECT_EQ(widths.Chars.at(1), 17);
    // The product is rounded first and the 3 pixels are added afterwards. With a character width
    // of 7.4, 10 characters give 74 + 3 = 77 and 17 give 126 + 3 = 129.
    EXPECT_EQ(widths.Pixels.at(0), int(std::lround(10 * a)) + 3);
    EXPECT_EQ(widths.Pixels.at(1), int(std::lround(17 * a)) + 3);
    // The total is the sum of the two columns plus one pixel, 77 + 129 + 1 = 207 in that example;
    // a leftover third element must not be counted.
    EXPECT_EQ(widths.Total, widths.Pixels.at(0) + widths.Pixels.at(1) + 1);
}

TEST_F(EditColumns, CaptionsComeFromTheEntryTheDictionaryOrTheName)
{
    TEditFelder fields;
    TEditFeld *own = fields.AddFeld(Field(u"MAT.M_BESTNR"_s));
    // Only this entry has a caption of its own, and it has to win over the dictionary in Caption
    // mode but not in FieldName mode.
    own->Caption.SetText(u"DE"_s, u"Bestellung"_s);
    fields.AddFeld(Field(u"MAT.M_MATNR"_s));
    TEditFeld *text = fields.AddFeld(Field(u"MAT.M_TEXTNR"_s));
    text->MultiLanguage = true;

    QStringList captions;
    fields.GetColumnCaptions(config, u"DE"_s, captions, TFieldCaptionMode::FieldName);
    EXPECT_EQ(captions, (QStringList { u"M_BESTNR"_s, u"M_MATNR"_s, u"M_TEXTNR"_s }));
    fields.GetColumnCaptions(config, u"DE"_s, captions, TFieldCaptionMode::Caption);
    // Three sources in one list: the entry's own caption, then the dictionary's text for M_MATNR
    // and for the multilingual M_TEXTNR.
    EXPECT_EQ(captions, (QStringList { u"Bestellung"_s, u"Materialnummer"_s, u"Benennung"_s }));

    // one entry: a multilingual field without caption shows its name
    EXPECT_EQ(TEditFelder::GetFieldCaption(*text, config, u"DE"_s, TFieldCaptionMode::Caption),
        u"M_TEXTNR"_s);
    EXPECT_EQ(TEditFelder::GetFieldCaption(
                  *fields.GetFeld(1), config, u"DE"_s, TFieldCaptionMode::Caption),
        u"Materialnummer"_s);
    // Alias mode passes over the entry's own caption and gives the field name here.
    EXPECT_EQ(TEditFelder::GetFieldCaption(*own, config, u"DE"_s, TFieldCaptionMode::Alias),
        u"M_BESTNR"_s);
}

TEST_F(EditColumns, GridColumnsTakeTypeAndFlagsFromTheDictionary)
{
    TEditFelder fields;
    fields.AddFeld(Field(u"MAT.M_BESTFLAG"_s))->SortIndex = 3;
    // A column without a counterpart in the dictionary. It must still get a section, with type and
    // flags 0, or later columns would no longer match their entries.
    fields.AddFeld(Field(u"DummyField.Pos"_s));
    fields.AddFeld(Field(u"MAT.M_MATNR"_s, false));

    THeaderSectionInfos columns;
    columns.BuildFrom(fields, Dictionary());
    ASSERT_EQ(columns.Count(), 3);
    const TZubDataBaseField *flag = Dictionary().FindField(u"MAT"_s, u"M_BESTFLAG"_s);
    ASSERT_NE(flag, nullptr);
    // Type and flags are compared with the dictionary's own entry, not with literals, so the test
    // holds if the dictionary's definition changes.
    EXPECT_EQ(columns.GetSection(0)->DataType, flag->Type());
    EXPECT_EQ(columns.GetSection(0)->FieldFlags, flag->Flags);
    EXPECT_EQ(columns.GetSection(0)->SortIndex, 3);
    EXPECT_EQ(columns.GetSection(1)->DataType, 0);
    EXPECT_EQ(columns.GetSection(1)->FieldFlags, 0);
    EXPECT_EQ(columns.VisibleCount(), 2);

    // Texts are assigned by column position, the hidden column included. The fourth text has no
    // column and is dropped, and asking for a position past the end gives an empty string.
    columns.SetSearchTexts({ u"1"_s, QString(), u"47*"_s, u"beyond"_s });
    QStringList texts;
    columns.GetSearchTexts(texts);
    EXPECT_EQ(texts, (QStringList { u"1"_s, QString(), u"47*"_s }));
    EXPECT_EQ(columns.GetSearchText(7), QString());
    columns.ClearSearchTexts();
    columns.GetSearchTexts(texts);
    // Clearing leaves one empty text per column, not an empty list.
    EXPECT_EQ(texts, (QStringList { QString(), QString(), QString() }));
}

} // namespace
