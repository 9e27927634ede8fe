// The parts-list data provider: a demo assembly's entries and drawings in a
// real H2 database (parts-list order by database version, drawings exported
// from the pool into the run's folder), the sheet matching, the cursors
// with their data state, entry splitting, and the footnote walk over real
// print plug-ins.

#include "plugin_test_support.h"
#include "zub_demo_h2.h"

#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"
#include "print/zub_print_layout_values.h"
#include "print/zub_print_partslist_provider.h"

#include "model/zub_navigation_path.h"
#include "model/zub_parts_list_layout.h"

#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace
{

// The parts list of one module: its head row is the current record.
class TTestStkProvider : public TPrintDataObjectBaseStkListen
{
public:
    // Both record getters hand out the address of this member, so a test decides what the provider
    // sees as root and as current record by setting it; left alone, it is an empty record.
    TZubRecord Head;
    TPrintPropertySort *GetEntrySort() override { return nullptr; }
    // Finds the column by the part of the field name after the first dot: KATALOG.K_POS looks up
    // K_POS. The table name in front is not compared with anything.
    void FillRecordFields(bool fromHigherLevel, const TZubRecord *record,
        const std::vector<TPrintPropertyTextDataField *> &fields) override
    {
        if (fromHigherLevel || !record)
            return;
        for (TPrintPropertyTextDataField *field : fields) {
            // Fields of another value type, and columns the record does not have, keep the value
            // they had.
            const QString column = field->Value.section(u'.', 1);
            if (field->ValueTyp == tdkDatabase && record->HasField(column))
                field->DbValue.SetTexts(record->Value(column), field->Value);
        }
    }
    const TZubRecord *GetRootRecord() override { return &Head; }
    const TZubRecord *GetCurrentRecord() override { return &Head; }
    // An empty spec falls back to German; any other text comes back unchanged.
    QString GetLanguageCode(const QString &spec) override
    {
        return spec.isEmpty() ? u"DE"_s : spec;
    }
};

TZubRecord Row(const QList<std::pair<QString, QString>> &values)
{
    TZubRecord record;
    for (const auto &[name, value] : values)
        record.SetValue(name, value);
    return record;
}

// Appends an entry by hand, without LoadAssembly and so without a database. Its line range keeps
// the default, which Ranges shows as 0..-1.
void AddEntry(TPrintDataObjectBaseStkListen &provider, const TZubRecord &record)
{
    auto entry = std::make_unique<TPrintPartsListEntry>();
    entry->Record = record;
    provider.Entries.push_back(std::move(entry));
}

// Both ends of a range are inclusive, so 0..2 stands for three lines. A last line of -1 means the
// range is open and runs to the end of the entry.
QStringList Ranges(const TPrintDataObjectBaseStkListen &provider)
{
    QStringList ranges;
    for (const auto &entry : provider.Entries)
        ranges.append(u"%1..%2"_s.arg(entry->LineRange.FirstLine).arg(entry->LineRange.LastLine));
    return ranges;
}

// --- on the demo catalogue ----------------------------------------------------------------------

class PartsListProviderH2 : public zubtest::TDemoH2Test
{
protected:
    // An assembly of the demo catalogue with at least two sheets.
    void FindAssembly()
    {
        TZubRecords sheets;
        dbs.ReadRecords(sheets, u"IMAGES"_s, {}, {});
        QMap<QString, int> counts;
        for (int i = 0; i < sheets.Count(); ++i) {
            const TZubRecord &sheet = *sheets.GetRecord(i);
            // The tab keeps name and version apart: without it, name A with version 11 and name A1
            // with version 1 would share the key A11.
            const QString key
                = sheet.ValueOrEmpty(u"I_TIFFNAME"_s) + u'\t' + sheet.ValueOrEmpty(u"I_VER"_s);
            // A new key starts at 0, so the second sheet of an assembly brings its count to 2. The
            // test for an empty module keeps the first assembly found; later ones are still
            // counted but do not replace it.
            if (++counts[key] == 2 && module.isEmpty()) {
                module = sheet.ValueOrEmpty(u"I_TIFFNAME"_s);
                version = sheet.ValueOrEmpty(u"I_VER"_s);
            }
        }
        ASSERT_FALSE(module.isEmpty()) << "no assembly of the demo has two sheets";
    }

    // Loads the assembly anew on every call and returns the running numbers in the order of the
    // entries, so that two calls under different database versions can be compared.
    QStringList LoadedNumbers(TTestStkProvider &provider)
    {
        provider.LoadAssembly(module, version, false, u"DE"_s);
        QStringList numbers;
        for (const auto &entry : provider.Entries)
            numbers.append(entry->Record.ValueOrEmpty(u"K_LFDNR"_s));
        return numbers;
    }

    // Empty until FindAssembly has run, which also uses the emptiness as its mark for nothing
    // found yet. Each test gets a fixture object of its own, so nothing carries over.
    QString module;
    QString version;
};

TEST_F(PartsListProviderH2, EntriesInPartsListOrderOfTheDatabaseVersion_DrawingsExported)
{
    FindAssembly();
    TZubRecords rows;
    QString level;
    dbs.ReadModuleRows(level, &rows, false, false, module, version);
    ASSERT_GE(rows.Count(), 2);
    // sequence numbers against the running numbers
    QStringList byRunning;
    // Sorted first, so that byRunning is the order expected by running number and i grows along
    // with it in the loop.
    rows.SortTyped({ u"K_LFDNR"_s }, { SortNatural });
    for (int i = 0; i < rows.Count(); ++i) {
        TZubRecord row = *rows.GetRecord(i);
        byRunning.append(row.ValueOrEmpty(u"K_LFDNR"_s));
        // The first row gets 1000, the second 999, and so on, so rising sequence numbers give
        // exactly the reverse of byRunning. Compared as text, 1000 would come before 999, so the
        // expected order also needs a numeric comparison.
        row.SetValue(u"K_SEQNR"_s, QString::number(1000 - i));
        // The key values stand in the same order as the key columns: module, version, running
        // number. None of the three is changed, so each update meets the row it was read from.
        dbs.UpdateRecord(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s }, nullptr, row,
            { module, version, row.ValueOrEmpty(u"K_LFDNR"_s) });
    }
    QStringList bySequence = byRunning;
    std::reverse(bySequence.begin(), bySequence.end());

    // Filled inside the block below and read after it: the provider is destroyed at the block's
    // end, and its exported files have to be gone by then.
    QStringList files;
    {
        TTestStkProvider provider;
        provider.SetDbs(&dbs);
        // The same rows are loaded under two versions. At 4.5 the entries follow K_LFDNR, at 4.6
        // K_SEQNR, which pins the change of order between these two values and shows that the
        // version is looked at on each load.
        config.SetDatabaseVersion(4.5);
        EXPECT_EQ(LoadedNumbers(provider), byRunning);
        config.SetDatabaseVersion(4.6);
        EXPECT_EQ(LoadedNumbers(provider), bySequence);
        // This follows the second load on the same provider: loading replaces the entries of the
        // load before, otherwise there would be twice as many entries as expected.
        EXPECT_EQ(provider.Rows.Count(), int(provider.Entries.size()));
        for (const auto &entry : provider.Entries)
            EXPECT_FALSE(TZubDbs::IsModuleHeadRecord(entry->Record));

        // the drawings by sheet, each exported into the run's folder
        ASSERT_GE(provider.Drawings.Count(), 2);
        // Drawings and DrawingFiles run in parallel: the same index means the same sheet in both,
        // so their lengths have to agree.
        ASSERT_EQ(provider.DrawingFiles.size(), provider.Drawings.Count());
        for (const QString &file : std::as_const(provider.DrawingFiles)) {
            ASSERT_FALSE(file.isEmpty());
            EXPECT_TRUE(file.startsWith(provider.TempFolder())) << file.toStdString();
            // The reader recognises the format from the file's content, so this tells a real image
            // from an empty or broken file with the right name.
            QImageReader reader(file);
            EXPECT_TRUE(reader.canRead()) << file.toStdString();
            EXPECT_TRUE(reader.size().isValid()) << file.toStdString();
            files.append(file);
        }
        EXPECT_EQ(provider.GetDrawingCount(), provider.Drawings.Count());
        EXPECT_EQ(provider.GetCurrentDrawingFile(), files.first());
        provider.NextDrawing();
        // After one step of the drawing cursor the current record is that of drawing 0, and the
        // field filled below takes its value from it.
        EXPECT_EQ(provider.GetCurrentDrawingRecord(), provider.Drawings.GetRecord(0));
        // the drawing's columns fill the IMAGES fields, with the column's source
        TPrintPropertyTextDataField sheet;
        sheet.Value = u"IMAGES.I_BLATT"_s;
        provider.FillTextFields({ &sheet });
        EXPECT_EQ(sheet.DbValue.Text, provider.Drawings.GetRecord(0)->Value(u"I_BLATT"_s));
        EXPECT_EQ(sheet.DbValue.SourceField, u"IMAGES.I_BLATT"_s);
    }
    for (const QString &file : std::as_const(files))
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
}

TEST_F(PartsListProviderH2, HigherLevelRecordsAlongThePath)
{
    FindAssembly();
    TTestStkProvider provider;
    provider.SetDbs(&dbs);
    // the assembly as the child of the row that leads to it
    TZubRecords usage;
    // Looks the assembly up as a child: the result is the rows whose K_SACH and K_SVER name it,
    // that is, the places where it is used.
    dbs.ReadRecords(usage, u"KATALOG"_s, { module, version }, { u"K_SACH"_s, u"K_SVER"_s });
    const TZubRecord *parentRow = nullptr;
    // Stops at the first row that is not a module's head record. The pointer comes from usage, so
    // usage has to stay in scope for as long as parentRow is read.
    for (int i = 0; i < usage.Count() && !parentRow; ++i) {
        if (!TZubDbs::IsModuleHeadRecord(*usage.GetRecord(i)))
            parentRow = usage.GetRecord(i);
    }
    ASSERT_NE(parentRow, nullptr) << "the assembly is used nowhere";
    TNavigationPath path;
    // The upper path entry names the parent module and, by its running number, the row through
    // which the path goes down. The last entry is the assembly itself and needs no row.
    path.AddModule(parentRow->Value(u"K_VARI"_s), parentRow->Value(u"K_VER"_s),
        parentRow->Value(u"K_LFDNR"_s));
    path.AddModule(module, version);

    TPrintConfigDataFromHigherLevel level;
    TZubRecord found;
    level.Type = 1; // the installation point
    // With two path entries the answer is the row in the parent that leads to the assembly, not a
    // row of the assembly: its running number is parentRow's and its K_SACH names the module.
    ASSERT_TRUE(provider.FindHigherLevelRecord(found, path, level));
    EXPECT_EQ(found.Value(u"K_LFDNR"_s), parentRow->Value(u"K_LFDNR"_s));
    EXPECT_EQ(found.Value(u"K_SACH"_s), module);
    // levels counted down from the last entry, never reaching the top entry
    level.Type = 2;
    // Level 0 is the last path entry, here the assembly, and the record found for it is its head
    // row.
    level.EbenenNo = 0;
    ASSERT_TRUE(provider.FindHigherLevelRecord(found, path, level));
    EXPECT_TRUE(TZubDbs::IsModuleHeadRecord(found));
    EXPECT_EQ(found.Value(u"K_VARI"_s), module);
    // One level further up is already the first of the two path entries. That is the top one, so
    // nothing is found.
    level.EbenenNo = 1;
    EXPECT_FALSE(provider.FindHigherLevelRecord(found, path, level));
    // with one path entry the installation point is the module's head row
    TNavigationPath single;
    single.AddModule(module, version);
    ASSERT_TRUE(provider.FindInstallationRecord(found, single));
    EXPECT_EQ(found.Value(u"K_VARI"_s), module);
    EXPECT_TRUE(TZubDbs::IsModuleHeadRecord(found));
}

TEST_F(PartsListProviderH2, ItemNumbersMatchTheLinksOfTypeN_OthersGoOnTheExtraSheet)
{
    FindAssembly();
    TTestStkProvider provider;
    provider.SetDbs(&dbs);
    provider.LoadAssembly(module, version, false, u"DE"_s);
    const int drawings = provider.Drawings.Count();
    // Added after loading, because LoadAssembly fills the entries anew. It is therefore the last
    // entry, and one that no link can match.
    AddEntry(provider, Row({ { u"K_POS"_s, u"no such item"_s } }));
    provider.BuildSheetIndex(true, 1, u"KATALOG.K_POS"_s, false);
    ASSERT_TRUE(provider.UsesSheetIndex());
    EXPECT_EQ(provider.GetSheetCount(), drawings + 1);
    // Sheets are numbered from 0 and kept as text. With three drawings these are 0, 1 and 2, and
    // the extra sheet is 3, the same number as the count of drawings.
    EXPECT_EQ(provider.SheetIndex->EntrySheets.last(), QString::number(drawings));
    // every entry on a sheet has its item number among that drawing's links
    int matched = 0;
    // The bound leaves out the last entry, the one added by hand, which is on no drawing.
    for (int e = 0; e + 1 < int(provider.Entries.size()); ++e) {
        const QString item = provider.Entries[size_t(e)]->Record.ValueOrEmpty(u"K_POS"_s).trimmed();
        for (int d = 0; d < drawings; ++d) {
            if (!provider.SheetIndex->IsOnSheet(e, d))
                continue;
            ++matched;
            const TZubRecord &drawing = *provider.Drawings.GetRecord(d);
            // The drawing's own key, the link type N and the trimmed item number select the links;
            // the values stand in the order of the columns named after them.
            TZubRecords links;
            dbs.ReadRecords(links, u"LINKS"_s,
                { drawing.ValueOrEmpty(u"I_IMAGES"_s), drawing.ValueOrEmpty(u"I_PVER"_s), u"N"_s,
                    item },
                { u"L_IMAGES"_s, u"L_VER"_s, u"L_ART"_s, u"L_TEXT"_s });
            EXPECT_GT(links.Count(), 0) << item.toStdString();
        }
    }
    // Without this count the loop would also pass with an index that puts no entry on any drawing.
    EXPECT_GT(matched, 0) << "no item number of the demo assembly is linked";
}

// --- sheets and cursors
// ---------------------------------------------------------------------------

TEST_F(PartsListProviderH2, SheetIndexMatchesEntriesToSheetsAndAnExtraSheet)
{
    // No assembly is loaded here. Drawings, file names and entries are set by hand, so the
    // expected sheets follow from the values below alone.
    TTestStkProvider provider;
    provider.SetDbs(&dbs);
    for (const char *sheet : { "1", "2", "3" })
        provider.Drawings.Add(Row({ { u"I_BLATT"_s, QString::fromUtf8(sheet) } }));
    // One name for each drawing, in the same order; the walk further down shows these names to
    // tell which sheet it is on.
    provider.DrawingFiles = QStringList { u"a"_s, u"b"_s, u"c"_s };
    for (const char *sheets : { "2,3", "", "7" })
        AddEntry(provider, Row({ { u"K_POS"_s, QString::fromUtf8(sheets) } }));

    // With true as the last argument the field's text is read as a list of sheet numbers; the test
    // before passes false and has it matched as an item number. The second argument is the minimum
    // of drawings, here 4 against 3.
    provider.BuildSheetIndex(true, 4, u"KATALOG.K_POS"_s, true);
    EXPECT_FALSE(provider.UsesSheetIndex()); // fewer drawings than the minimum
    provider.BuildSheetIndex(true, 1, u"KATALOG.K_POS"_s, true);
    ASSERT_TRUE(provider.UsesSheetIndex());
    // Sheets 2 and 3 are the drawings with index 1 and 2. An entry without a sheet belongs to all
    // three drawings, and sheet 7 matches none, so that entry goes to the extra sheet 3.
    EXPECT_EQ(provider.SheetIndex->EntrySheets, QStringList({ u"1,2"_s, u"0,1,2"_s, u"3"_s }));
    EXPECT_EQ(provider.GetSheetCount(), 4);

    // the walk: the entries and the one drawing of every sheet
    QStringList walk;
    // The entries are restarted by hand only for the first sheet. NextSheet has to do it for the
    // later ones, otherwise the inner loop would find EntriesDone true from the sheet before and
    // add nothing.
    for (provider.FirstSheet(), provider.RestartEntries(); !provider.SheetsDone();
         provider.NextSheet()) {
        QString sheet = provider.GetCurrentDrawingFile() + u':';
        for (; !provider.EntriesDone(); provider.NextEntry())
            sheet += QString::number(provider.GetEntryCursor());
        walk.append(sheet);
    }
    // Entry 1 names no sheet and so appears with each drawing, entry 0 only with b and c. The
    // extra sheet has no drawing, hence the empty file name before entry 2.
    EXPECT_EQ(walk, QStringList({ u"a:1"_s, u"b:01"_s, u"c:01"_s, u":2"_s }));

    // Only entry 2 goes, as it stands on the extra sheet alone. The entry with the empty sheet
    // list stays, because it counts as being on every drawing.
    provider.DropEntriesWithoutDrawing();
    EXPECT_EQ(provider.Entries.size(), 2u);
}

TEST(PartsListProvider, DataFlowKeysAndDataStates)
{
    TTestStkProvider provider;
    // One drawing is enough for a single NextDrawing to reach the end of the drawings, while the
    // two entries leave one to go after NextEntry.
    provider.Drawings.Add(Row({ { u"I_BLATT"_s, u"1"_s } }));
    AddEntry(provider, Row({ { u"K_LFDNR"_s, u"1"_s } }));
    AddEntry(provider, Row({ { u"K_LFDNR"_s, u"2"_s } }));
    provider.Rows.Add(Row({ { u"K_LFDNR"_s, u"1"_s } }));
    provider.RestartEntries();

    TPageDataFlowValue onlyAtBegin;
    onlyAtBegin.PageDoOnlyPrintCondition = u"BeginOfModuleEntry"_s;
    TPageDataFlowValue notAfterDrawings;
    notAfterDrawings.PageDoNotPrintCondition = u"EndOfModuleImages"_s;
    TPageDataFlowValue unknown;
    // A condition name the provider does not know does not hold the page back.
    unknown.PageDoOnlyPrintCondition = u"Whatever"_s;
    EXPECT_TRUE(provider.CheckPageDataFlow(onlyAtBegin));
    EXPECT_TRUE(provider.CheckPageDataFlow(notAfterDrawings));
    EXPECT_TRUE(provider.CheckPageDataFlow(unknown));

    // Taken while all cursors are at their start. All three are then moved, so the checks after
    // the restore show which of them the state covers: entry and drawing, but not row.
    const auto state = provider.NewDataState();
    provider.NextEntry();
    provider.NextDrawing();
    provider.NextRow();
    EXPECT_FALSE(provider.CheckPageDataFlow(onlyAtBegin));
    EXPECT_FALSE(provider.CheckPageDataFlow(notAfterDrawings));
    provider.RestoreDataState(*state);
    EXPECT_EQ(provider.GetEntryCursor(), 0);
    EXPECT_TRUE(provider.AtFirstDrawing());
    EXPECT_EQ(provider.GetRowCursor(), 1); // the row cursor stays
    EXPECT_TRUE(provider.CheckPageDataFlow(onlyAtBegin));
}

TEST(PartsListProvider, SplittingAnEntryTwiceAndUnsplittingTheRest)
{
    TTestStkProvider provider;
    AddEntry(provider, Row({ { u"K_LFDNR"_s, u"1"_s } }));
    AddEntry(provider, Row({ { u"K_LFDNR"_s, u"2"_s } }));
    provider.RestartEntries();
    // The current entry keeps its first three lines, 0..2, and a new entry with the open rest,
    // 3..-1, goes in right behind it. The second record's entry moves from index 1 to 2.
    provider.SplitEntry(3);
    EXPECT_EQ(Ranges(provider), QStringList({ u"0..2"_s, u"3..-1"_s, u"0..-1"_s }));
    EXPECT_EQ(provider.GetEntryLineCount({}), 3);
    provider.NextEntry();
    // The count is relative to the part at the cursor, not to the whole entry: two lines of 3..-1
    // are 3..4, and the rest begins at 5.
    provider.SplitEntry(2);
    EXPECT_EQ(Ranges(provider), QStringList({ u"0..2"_s, u"3..4"_s, u"5..-1"_s, u"0..-1"_s }));
    EXPECT_EQ(provider.GetEntryLineCount({}), 2);
    // splitting the same place again moves the rest, adds no item
    provider.SplitEntry(1);
    // The part at the cursor shrinks from 3..4 to 3..3, and the rest behind it now begins at 4
    // instead of 5.
    EXPECT_EQ(Ranges(provider), QStringList({ u"0..2"_s, u"3..3"_s, u"4..-1"_s, u"0..-1"_s }));
    provider.SplitEntry(2);
    provider.UnsplitEntry();
    EXPECT_EQ(Ranges(provider), QStringList({ u"0..2"_s, u"3..-1"_s, u"0..-1"_s }));
}

// --- footnotes
// ------------------------------------------------------------------------------------

class Footnotes : public plugtest::ManagerFixture
{
};

TEST_F(Footnotes, SecondPluginsFootnotesInOrder_ATenLineFootnoteSplitsSixAndFour)
{
    // the first plug-in has no footnotes, the second two of ten lines
    Start(plugtest::MakePluginFolder(QStringList { u"ZubPlugPrint.so"_s, u"ZubPlugZNotes.so"_s }));
    ASSERT_EQ(manager->PluginCount(), 2);
    // Looked up by name, so the test does not depend on the order in which the plug-ins were
    // loaded. Further down, 1 - notes is the other plug-in, which holds only because there are
    // exactly two.
    const int notes = IndexOf(u"ZubPlugZNotes.so"_s);
    ASSERT_GE(notes, 0);

    TTestStkProvider provider;
    provider.Head = Row({ { u"K_VARI"_s, u"A"_s }, { u"K_VER"_s, u"1"_s } });
    EXPECT_TRUE(provider.FootnotesDone()); // no plug-in manager: no footnotes
    // The answer given without a manager must not stick: from here on the same provider has
    // footnotes to walk.
    provider.SetApiPluginManager(manager.get());
    EXPECT_EQ(provider.GetPluginFootnoteCount(1 - notes), 0);

    QStringList walk;
    for (; !provider.FootnotesDone(); provider.NextFootnote()) {
        const TFootNoteEntry &entry = *provider.Footnotes[size_t(provider.GetFootnoteCursor())];
        walk.append(u"%1/%2"_s.arg(entry.PluginIndex).arg(entry.FootnoteIndex));
    }
    EXPECT_EQ(walk, QStringList({ u"%1/0"_s.arg(notes), u"%1/1"_s.arg(notes) }));

    // The walk left the cursor behind the last footnote, so it has to go back before anything is
    // split.
    provider.SetFootnoteCursor(0);
    EXPECT_TRUE(provider.AtFirstFootnote());
    EXPECT_EQ(provider.GetFootnoteLineCount(), 10);
    provider.SplitFootnote(6);
    provider.NextFootnote();
    EXPECT_EQ(provider.GetFootnoteLineCount(), 4);
    const TFootNoteEntry &rest = *provider.Footnotes[1];
    // Still footnote 0: the rest was put in at index 1, ahead of the plug-in's second footnote.
    EXPECT_EQ(rest.FootnoteIndex, 0);
    EXPECT_EQ(rest.LineRange.FirstLine, 6);
    // Joining works on the footnote at the cursor, so the cursor first goes back from the rest to
    // the first part.
    provider.SetFootnoteCursor(0);
    provider.UnsplitFootnote();
    EXPECT_EQ(provider.GetFootnoteLineCount(), 10);
    // a new sheet starts the footnotes again
    provider.NextSheet();
    // An empty list does not mean that there are no footnotes: right after NextSheet the list is
    // empty, and yet FootnotesDone answers false.
    EXPECT_TRUE(provider.Footnotes.empty());
    EXPECT_FALSE(provider.FootnotesDone());
}

// --- parts-list objects -----------------------------------------------------------------------

// Stands for the parts-list print section.
class TViewerSection : public TPrintNodeClass<TViewerSection, TPrintSection>
{
public:
    // The name matters here: the class declares nothing else of its own, and the drawing object
    // accepts a page below it while refusing one below a plain section.
    static constexpr QStringView StaticClassName = u"TPrintDataObjectStkListeViewerSection";
    using TPrintNodeClass::TPrintNodeClass;
};

TEST(PartsListObjects, AutomaticTableSharesItsWidthAmongTheVisibleFields)
{
    // The widths share 2550 in the ratio 1:1:2, which gives 637.5, 637.5 and 1275. Halves are
    // rounded up, so the sum is 2551, one more than the table's width.
    EXPECT_EQ(ShareColumnWidths({ 100, 100, 200 }, 2550), (std::vector<int> { 638, 638, 1275 }));

    TStuecklistenFelder level;
    // The invisible field takes neither a column nor a share. If its 50 counted, the first column
    // would be 2550 * 100 / 450, about 567, instead of 638.
    for (const auto &[name, width, visible] :
        { std::tuple { u"KATALOG.K_POS"_s, 100, true }, std::tuple { u"MAT.M_TEXT"_s, 50, false },
            std::tuple { u"KATALOG.K_MENGE"_s, 100, true },
            std::tuple { u"MAT.M_BENENNUNG"_s, 200, true } }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        field->Width = width;
        field->Visible = visible;
        field->Caption.SetText(u"DE"_s, u"Titel "_s + name);
        level.Add(std::move(field));
    }
    TPrintViewerStkLstAutoObject table(nullptr);
    TPrintPosition position;
    // Set before the columns are built, since their widths are shares of it.
    position.Width = 2550;
    table.Pos->SetPosition(position);
    table.BuildColumnsFrom(level, u"DE"_s);
    ASSERT_EQ(table.GetColumnCount(), 3);
    TPrintTableObjectRow &header = *table.GetHeaderRows()->GetRow(0);
    TPrintTableObjectRow &data = *table.GetDataRows().GetRow(0);
    EXPECT_EQ(header.GetFixedHeight(), 50); // an 8-point font
    QList<int> widths;
    for (int c = 0; c < 3; ++c)
        widths.append(int(header.GetCell(c)->Width->Value));
    EXPECT_EQ(widths, QList<int>({ 638, 638, 1275 }));
    // Column 1 is K_MENGE, because the hidden M_TEXT before it was left out. A header cell holds
    // the caption itself, a data cell the name of the database field to be filled in.
    EXPECT_EQ(header.GetCell(1)->Text->GetField(0)->Value, u"Titel KATALOG.K_MENGE"_s);
    EXPECT_EQ(header.GetCell(1)->Font->Font.Style() & 1, 1); // bold
    EXPECT_EQ(data.GetCell(2)->Text->GetField(0)->Value, u"MAT.M_BENENNUNG"_s);
    EXPECT_EQ(data.GetCell(2)->Text->GetField(0)->ValueTyp, tdkDatabase);
    EXPECT_EQ(int(data.GetCell(0)->Width->Value), 638);
    EXPECT_EQ(data.GetCell(0)->Frame->Frame.Kind, fkContour);
    EXPECT_TRUE(table.PrintAllRows->Value);
}

TEST(PartsListObjects, OnlyInsideAPartsListPrintSection)
{
    // Has to come before the lookups, which search the registered classes by name.
    registerPrintClasses();
    for (const QString &name : { u"TPrintViewerDrawingObject"_s, u"TPrintViewerStkLstObject"_s,
             u"TPrintViewerStkLstAutoObject"_s, u"TPrintViewerStkLstHeading"_s,
             u"TPrintFootNodeTable"_s })
        EXPECT_NE(FindPrintClass(name), nullptr) << name.toStdString();
    TPrintConfigBase layout(nullptr);
    auto *plainPage = new TPrintPage(new TPrintSection(&layout));
    auto *viewerPage = new TPrintPage(new TViewerSection(&layout));
    TPrintViewerDrawingObject drawing(nullptr);
    // Both candidates are plain pages and differ only in the section above them, so the check has
    // to look beyond the direct parent.
    EXPECT_FALSE(drawing.CanBeChildOf(plainPage));
    EXPECT_TRUE(drawing.CanBeChildOf(viewerPage));
    // without plug-ins offering a footnote field there is no footnote table
    TPrintFootNodeTable footnotes(nullptr);
    EXPECT_FALSE(footnotes.CanBeChildOf(viewerPage));
    EXPECT_EQ(footnotes.GetDataContext(), 4);
}

} // namespace
