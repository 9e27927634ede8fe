// The table-file component: the reader chosen by extension, trimming, rows;
// and TZubExcel with a real test plug-in (the hooks plug-in that
// tests/plugins builds) that claims a text file and delivers its lines.

#include "exchange/zub_table_file.h"

#include "plugin_test_support.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "support/zub_test_files.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

QString TextFile(const QString &name, const QByteArray &bytes)
{
    const QString file = zubtest::ScratchPath(name);
    zubtest::WriteBytes(file, bytes);
    return file;
}

TEST(TableFile, ReaderByExtension)
{
    TQKExcel excel;
    // Only the last extension decides, so a.xlsx.bak counts as text, and so does a name without
    // any. SelectReader gets bare names here; none of these files is created.
    for (const QString &name : { u"a.csv"_s, u"a"_s, u"a.txt"_s, u"a.xlsx.bak"_s }) {
        excel.SelectReader(name);
        EXPECT_TRUE(excel.IsTextFile) << name.toStdString();
        EXPECT_EQ(excel.ActiveReader(), excel.TextReader());
    }
    // The comparison ignores case.
    for (const QString &name : { u"a.XlsX"_s, u"a.xls"_s, u"a.XLSM"_s, u"b.xlsb"_s }) {
        excel.SelectReader(name);
        EXPECT_FALSE(excel.IsTextFile) << name.toStdString();
        EXPECT_EQ(excel.ActiveReader(), excel.ExcelReader());
    }
}

TEST(TableFile, TrimmingAndRows)
{
    const QString file = TextFile(u"trim.csv"_s, " a b ;x\r\n \t ;y\r\n");
    TQKExcel excel;
    excel.SetSeparator(u";"_s);
    excel.Open(file);
    EXPECT_EQ(excel.ColCount(), 2);
    EXPECT_EQ(excel.RowCount(), 2);
    EXPECT_EQ(excel.GetCell(0, 0), u"a b"_s);
    EXPECT_EQ(excel.GetCell(0, 1), QString()) << "only white space";
    // Trimming happens when a cell is fetched. The flags can therefore be changed on an open file
    // and act on the next GetCell without a new Open.
    excel.TrimRight = false;
    EXPECT_EQ(excel.GetCell(0, 0), u"a b "_s);
    excel.TrimLeft = false;
    excel.TrimRight = true;
    EXPECT_EQ(excel.GetCell(0, 0), u" a b"_s);
    excel.TrimLeft = true;

    QStringList row;
    EXPECT_TRUE(excel.ReadRow(1, 2, row));
    EXPECT_EQ(row, (QStringList { QString(), u"y"_s }));
    // The list is still resized to the three columns asked for and filled with empty strings, so
    // no values of the row read before remain in it.
    EXPECT_FALSE(excel.ReadRow(5, 3, row)) << "beyond the end";
    EXPECT_EQ(row, (QStringList { QString(), QString(), QString() }));
    excel.Close();
}

TEST(TableFile, Workbook_RowCountWithTheEmptyLastRow)
{
    TQKExcel excel;
    excel.Open(zubtest::DataFile(u"parts.xlsx"_s));
    EXPECT_FALSE(excel.IsTextFile);
    EXPECT_EQ(excel.ColCount(), 3);
    EXPECT_EQ(excel.RowCount(), 4);
    EXPECT_EQ(excel.GetCell(1, 1), u"Schraube M8x20"_s);
    EXPECT_TRUE(excel.Messages().isEmpty());
    // The limit acts at the next Open, which is why the file is opened again. A limit of 1 gives a
    // count of 2, because the empty last row is counted on top.
    excel.SetMaxRows(1);
    excel.Open(zubtest::DataFile(u"parts.xlsx"_s));
    EXPECT_EQ(excel.RowCount(), 2);
}

// Fixture with one loaded plug-in whose answers are set through functions it exports, so a test
// can change its behaviour between two files.
class PluginTable : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder({ u"ZubPlugHooks.so"_s }));
        ASSERT_EQ(manager->PluginCount(), 1);
        // The plug-in builds each line from this tag and the line's number counted from 1. Its
        // third line is f, a tab and then g;3.
        Export<void (*)(const char16_t *)>(*manager, 0, "HooksSetTag")(u"f\tg;");
    }
    void Answer(int slot, int answer)
    {
        Export<void (*)(int32_t, int32_t)>(*manager, 0, "HooksSetAnswer")(slot, answer);
    }
};

TEST_F(PluginTable, PluginClaimsTheFile_ItsLinesAreRead_NextFileChoosesAfresh)
{
    // An answer of -1 claims the file and 0 declines it. It is asked again at each
    // OpenWithPlugins, so the same object can change readers.
    Answer(ZUB_SLOT_FIND_TABLE, -1);
    Answer(ZUB_SLOT_READ_TABLE_LINE, 3); // lines before its end
    const QString file = TextFile(u"claimed.txt"_s, "own\tlines\tthree\r\n");
    TZubExcel excel;
    excel.OpenWithPlugins(file, manager.get());
    EXPECT_TRUE(excel.UsePluginReader);
    EXPECT_EQ(excel.ActiveReader(), excel.PluginReader());
    EXPECT_EQ(excel.PluginReader()->PluginName, u"ZubPlugHooks.so"_s);
    EXPECT_EQ(excel.ColCount(), 2) << "the fields of the plug-in's first line";
    EXPECT_EQ(excel.RowCount(), 3);
    EXPECT_EQ(excel.GetCell(0, 0), u"f"_s);
    // The separator is still the tab here, so the semicolon stays inside the second cell.
    EXPECT_EQ(excel.GetCell(1, 2), u"g;3"_s);

    // the plug-in no longer claims it: the file's own lines
    Answer(ZUB_SLOT_FIND_TABLE, 0);
    excel.OpenWithPlugins(file, manager.get());
    EXPECT_FALSE(excel.UsePluginReader);
    EXPECT_EQ(excel.ColCount(), 3);
    EXPECT_EQ(excel.GetCell(2, 0), u"three"_s);

    // a workbook never goes to the plug-in reader
    Answer(ZUB_SLOT_FIND_TABLE, -1);
    excel.OpenWithPlugins(zubtest::DataFile(u"parts.xlsx"_s), manager.get());
    EXPECT_EQ(excel.ActiveReader(), excel.ExcelReader());

    // the separator reaches the plug-in reader with the other text options
    excel.SetSeparator(u";"_s);
    excel.OpenWithPlugins(file, manager.get());
    EXPECT_TRUE(excel.UsePluginReader);
    // Split at the semicolon, the first line gives two cells: f, tab, g as one and the number 1 as
    // the other.
    EXPECT_EQ(excel.GetCell(1, 0), u"1"_s);
    // opened without asking the plug-ins: our own reader
    excel.Open(file);
    EXPECT_FALSE(excel.UsePluginReader);
    // The file holds no semicolon, so with the separator set above its whole line is one cell.
    EXPECT_EQ(excel.GetCell(0, 0), u"own\tlines\tthree"_s);
}

} // namespace
