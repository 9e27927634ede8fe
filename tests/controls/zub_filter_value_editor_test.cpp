// The value list editor of the display filter: the input rules of the kinds,
// adding and deleting, and loading the values from real files.

#include "controls/zub_filter_value_editor.h"

#include "catalogue/zub_filter_types.h"
#include "foundation/io/zub_text_files.h"
#include "controls/zub_date_edits.h"

#include "dialog_driver.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// Returns what the user sees in the list. For dates this differs from GetValues, which returns the
// stored stamps.
QStringList ListTexts(const QListWidget &list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Takes raw bytes so that a test decides on the line ends itself. Each call uses a new folder, so
// the files of different cases do not meet.
QString WriteLines(const QByteArray &bytes)
{
    const QString path = zubtest::NewFolder() + u"/werte.txt"_s;
    zubtest::WriteBytes(path, bytes);
    return path;
}

} // namespace

TEST(FilterValueEditor, NumberKind_TakesDigitsOnly_TypedOrPasted_AtMost18)
{
    TFormEdFilter editor;
    editor.Init(QString(), {}, faNumerisch);
    QLineEdit *input = editor.ed_value();
    ASSERT_FALSE(input->isHidden());

    // Characters that are not digits are dropped one by one and the typing goes on: "1a2-b3"
    // leaves 123.
    QTest::keyClicks(input, u"1a2-b3"_s);
    EXPECT_EQ(input->text(), u"123"_s);
    // editing keys still work
    QTest::keyClick(input, Qt::Key_Backspace);
    EXPECT_EQ(input->text(), u"12"_s);

    // Pasting goes through the same rule. "4 x5,6" is reduced to 456 and added at the cursor
    // behind 12.
    QApplication::clipboard()->setText(u"4 x5,6"_s);
    input->paste();
    EXPECT_EQ(input->text(), u"12456"_s);

    input->clear();
    // 22 digits are cut to the first 18; the input is shortened and not refused as a whole.
    input->insert(u"1234567890123456789012"_s);
    EXPECT_EQ(input->text(), u"123456789012345678"_s);

    // other kinds take any text
    TFormEdFilter texts;
    texts.Init(QString(), {}, faAlphaNumerisch);
    QTest::keyClicks(texts.ed_value(), u"A-1 b"_s);
    EXPECT_EQ(texts.ed_value()->text(), u"A-1 b"_s);
}

TEST(FilterValueEditor, AddSelectsAPresentValue_DeleteRemovesTheLastOccurrence)
{
    TFormEdFilter editor;
    // The first argument is the value to start with: it is looked up in the list, selected there
    // and put into the input. The second is the list, which may hold duplicates.
    editor.Init(u"6"_s, { u"5"_s, u"6"_s, u"5"_s }, faAlphaNumerisch);
    EXPECT_EQ(editor.Lbx_Values()->currentRow(), 1);
    EXPECT_EQ(editor.ed_value()->text(), u"6"_s);

    editor.ed_value()->setText(u"7"_s);
    // Return in the input does the same as the button for a new value: 7 is appended and selected,
    // and the input is emptied for the next one.
    QTest::keyClick(editor.ed_value(), Qt::Key_Return);
    EXPECT_EQ(ListTexts(*editor.Lbx_Values()), (QStringList { u"5"_s, u"6"_s, u"5"_s, u"7"_s }));
    EXPECT_TRUE(editor.ed_value()->text().isEmpty());
    EXPECT_EQ(editor.Lbx_Values()->currentRow(), 3);

    // A value that is listed already is selected instead, here row 1, and stays in the input.
    editor.ed_value()->setText(u"6"_s);
    editor.Btn_neu()->click();
    EXPECT_EQ(editor.Lbx_Values()->count(), 4) << "a present value is not added twice";
    EXPECT_EQ(editor.Lbx_Values()->currentRow(), 1);
    EXPECT_EQ(editor.ed_value()->text(), u"6"_s);

    // 5 is at the rows 0 and 2. The one at row 2 goes, so the list is 5, 6, 7 and not 6, 5, 7.
    // Afterwards no row is selected.
    editor.ed_value()->setText(u"5"_s);
    editor.btn_Delete()->click();
    EXPECT_EQ(ListTexts(*editor.Lbx_Values()), (QStringList { u"5"_s, u"6"_s, u"7"_s }));
    EXPECT_TRUE(editor.Lbx_Values()->selectedItems().isEmpty());

    // change replaces the selected entry unless the input is listed already
    editor.Lbx_Values()->setCurrentRow(0);
    // 7 is already at row 2, so row 0 keeps its 5. Replacing it would have made a duplicate.
    editor.ed_value()->setText(u"7"_s);
    editor.Btn_change()->click();
    EXPECT_EQ(ListTexts(*editor.Lbx_Values()), (QStringList { u"5"_s, u"6"_s, u"7"_s }));
    editor.ed_value()->setText(u"9"_s);
    editor.Btn_change()->click();
    EXPECT_EQ(ListTexts(*editor.Lbx_Values()), (QStringList { u"9"_s, u"6"_s, u"7"_s }));

    editor.btn_DelAll()->click();
    EXPECT_EQ(editor.Lbx_Values()->count(), 0);
    // With an empty list there is nothing to delete or change, so both buttons are off.
    EXPECT_FALSE(editor.btn_Delete()->isEnabled());
    EXPECT_FALSE(editor.Btn_change()->isEnabled());
    EXPECT_EQ(editor.GetSummaryText(), u"<Kein>"_s);
}

TEST(FilterValueEditor, DateKind_ListShowsDisplayTexts_ValuesStayStamps)
{
    TFormEdFilter editor;
    editor.Init(u"20240131"_s, { u"20231224"_s, u"20240131"_s }, faDatum);
    ASSERT_FALSE(editor.DateEdit()->isHidden());
    EXPECT_TRUE(editor.ed_value()->isHidden());
    EXPECT_EQ(ListTexts(*editor.Lbx_Values()), (QStringList { u"24.12.2023"_s, u"31.01.2024"_s }));
    EXPECT_EQ(editor.Lbx_Values()->currentRow(), 1);
    EXPECT_EQ(editor.DateEdit()->GetValue(), u"20240131"_s);

    // This date is new and is appended. The next one is present at row 0, so it is selected and
    // the list stays at three values.
    editor.DateEdit()->SetValue(u"20240301"_s);
    editor.Btn_neuClick();
    editor.DateEdit()->SetValue(u"20231224"_s);
    editor.Btn_neuClick();
    QStringList values;
    // Returns the stamps and not the texts shown in the list, so the filter stores the same form
    // whatever the display format is.
    editor.GetValues(&values);
    EXPECT_EQ(values, (QStringList { u"20231224"_s, u"20240131"_s, u"20240301"_s }));
    EXPECT_EQ(editor.Lbx_Values()->currentRow(), 0);
    EXPECT_EQ(editor.GetSummaryText(), u"mehrere Werte"_s);

    editor.btn_DelAll()->click();
    editor.DateEdit()->SetValue(u"20240229"_s);
    editor.Btn_neuClick();
    // A single value is named in the summary, in its display form; two or more are summed up as
    // "mehrere Werte".
    EXPECT_EQ(editor.GetSummaryText(), u"29.02.2024"_s);
}

// One file and the expected outcome. The base part carries the name that RowName uses for the test
// case.
struct LoadCase : zubtest::NamedRow {
    quint8 kind;
    const char *content;
    bool accepted;
    // Null in the accepted rows; the test reads it in the branch for refused files alone.
    const char16_t *message; // the refusal
};

class FilterValueEditorLoad : public testing::TestWithParam<LoadCase>
{
};

TEST_P(FilterValueEditorLoad, DateFilesNeedStampsOfTheKindsLengthOnEveryLine)
{
    const LoadCase &row = GetParam();
    zubtest::TUiLogCapture log;
    TFormEdFilter editor;
    // The list starts with one stamp of the kind's own length, 14 digits with a time and 8
    // without. A refused file must leave exactly this value.
    const QStringList before { row.kind == faDatumUhrzeit ? u"20200101120000"_s : u"20200101"_s };
    editor.Init(QString(), before, row.kind);

    const bool loaded = editor.LoadValuesFromFile(WriteLines(QByteArray(row.content)));
    EXPECT_EQ(loaded, row.accepted);
    QStringList values;
    editor.GetValues(&values);
    if (row.accepted) {
        // Each line becomes one value in the order of the file; the line end after the last one
        // adds no empty value.
        EXPECT_EQ(values, QString::fromUtf8(row.content).trimmed().split(u'\n'));
        EXPECT_FALSE(log.Lines.join(u'\n').contains(u"ISO 8601"_s));
    } else {
        EXPECT_EQ(values, before) << "a refused file changes nothing";
        EXPECT_TRUE(log.Lines.join(u'\n').contains(QString::fromUtf16(row.message)))
            << log.Lines.join(u'\n').toStdString();
    }
}

// One wrong line refuses the whole file: "2024-01-31" has ten characters where eight are needed,
// although the line before it is right. The length depends on the kind, so "20240131" is taken for
// a date but not for a date with time.
INSTANTIATE_TEST_SUITE_P(Files, FilterValueEditorLoad,
    testing::Values(LoadCase { { "dates" }, faDatum, "20240131\n20231224\n", true, nullptr },
        LoadCase { { "dates_one_line_of_ten" }, faDatentypDatum, "20240131\n2024-01-31\n", false,
            u"Dateiinhalt nicht im ISO 8601 - Datums- und Uhrzeitformat" },
        LoadCase { { "dates_empty_file" }, faDatum, "", false,
            u"Dateiinhalt nicht im ISO 8601 - Datums- und Uhrzeitformat" },
        LoadCase { { "stamps" }, faDatumUhrzeit, "20240131235959\n", true, nullptr },
        LoadCase { { "stamps_date_only" }, faDatumUhrzeit, "20240131\n", false,
            u"Dateiinhalt nicht im ISO 8601 - Datum mit Zeitformat" }),
    zubtest::RowName);

TEST(FilterValueEditor, TextFileReplacesTheListAndClearsTheInput)
{
    TFormEdFilter editor;
    editor.Init(u"alt"_s, { u"alt"_s }, faAlphaNumerisch);
    EXPECT_EQ(editor.ed_value()->text(), u"alt"_s);
    // The carriage returns do not become part of the values, and the blank inside "A 1" stays. The
    // old entry "alt" is gone from the list as well as from the input.
    ASSERT_TRUE(editor.LoadValuesFromFile(WriteLines("A 1\r\nB-2\r\n")));
    QStringList values;
    editor.GetValues(&values);
    EXPECT_EQ(values, (QStringList { u"A 1"_s, u"B-2"_s }));
    EXPECT_TRUE(editor.ed_value()->text().isEmpty());
}
