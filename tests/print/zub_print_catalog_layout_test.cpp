// The catalogue layout without a catalogue behind it: the stored forms of
// its settings and bookmark settings, the field chooser's tables per data
// context (with the virtual fields of a real print plug-in), the sections
// of catalogue layouts, the multilingual section, the page index printed
// for the following pages, and the grid of the part-picture gallery.

#include "plugin_test_support.h"
#include "print_engine_texts.h"
#include "print_layout_test_nodes.h"

#include "print/zub_print_catalog_indexes.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_objects.h"
#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_page_index.h"
#include "print/zub_print_stk_section.h"

#include "catalogue/zub_vis_object.h"
#include "ui/zub_translate.h"

#include <QImage>

using namespace Qt::StringLiterals;
using printtest::NewProjectFile;
using printtest::OpenProject;
using printtest::PagePictures;
using printtest::PageTexts;

namespace
{

// Place in a fresh project file where the first saved layout lands. The tests read and change raw
// entries below it, so that a stored form is checked on its own and not merely through a load that
// might mirror an error of the save.
const QString kCatalogKey = u"PRINT\\Objects\\o1"_s;

// The kind decides how the value is read: the text itself for tdkFixedText, "TABLE.FIELD" for
// tdkDatabase, a name such as "Page" for tdkFunction. The caller gets sole ownership and normally
// passes it straight on to AddField.
std::unique_ptr<TPrintPropertyTextDataField> CatalogField(quint8 kind, const QString &value)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = kind;
    field->Value = value;
    return field;
}

// A catalogue provider with no catalogue behind it: the run walks nothing,
// the sections are printed on their own.
class TOfflineCatalogProvider : public TPrintDataObjectCatalog
{
public:
    // Because nothing is loaded here, rows and contents entries that a test puts into the provider
    // before Print are still there when the sections ask for them.
    void StartRun() override { }
};

// --- stored forms
// ---------------------------------------------------------------------------------

class CatalogLayoutStore : public testing::Test
{
protected:
    void SetUp() override
    {
        // A layout is stored with its class name as text, so the classes are registered before any
        // list is loaded from the project file.
        registerPrintClasses();
        config = OpenProject(NewProjectFile());
    }

    // Gives the one layout in the store, or null if there are none, several, or one of another
    // class; callers therefore assert on the result first. The layout belongs to the list passed
    // in and must not be used after that list is gone.
    TPrintConfig *Reloaded(TPrintConfigList &list)
    {
        list.LoadLayouts(*config);
        return list.GetLayoutCount() == 1 ? dynamic_cast<TPrintConfig *>(list.GetLayout(0))
                                          : nullptr;
    }

    // Lists get a plain pointer to it, so it has to outlive every list made from it. The tests
    // keep their lists in local scopes for that reason.
    std::unique_ptr<TZubConfigExe> config;
};

TEST_F(CatalogLayoutStore, NewLayoutStoresNoContentsSort_LanguagesReadAsNumbers)
{
    {
        // The inner scope ends the list before the next one is made, so what is read later can
        // come only from the project file and not from objects still in memory.
        TPrintConfigList list(nullptr, config.get());
        new TPrintConfig(&list);
        list.SaveLayouts(*config);
    }
    EXPECT_EQ(config->ReadString(kCatalogKey + u"\\ClassName"_s, QString()), u"TPrintConfig"_s);
    EXPECT_FALSE(config->ReadSubKeys(kCatalogKey).contains(u"InhaltSort"_s));
    // a new bookmark property lists no language until one is chosen
    EXPECT_TRUE(
        TPrintPropertyPDFBookMarks(u"PDFBookMarks"_s, nullptr, QString()).Languages.isEmpty());
    // a boolean at its default is not written
    EXPECT_FALSE(config->ReadSubKeys(kCatalogKey).contains(u"RepeatBaugruppenInInhalt"_s));

    // An absent entry and a new property give different results: a new property has an empty
    // language list, but loading without the entry yields the single language 1.
    config->DeleteKey(kCatalogKey + u"\\PDFBookMarks\\Languages"_s);
    {
        TPrintConfigList list(nullptr, config.get());
        TPrintConfig *layout = Reloaded(list);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->InhaltSort->DisplayText(), TranslateW(u"!!Wie Baugruppen"_s));
        EXPECT_EQ(layout->PDFBookMarks->Languages, QList<qint32>({ 1 }));
        EXPECT_TRUE(layout->RepeatBaugruppenInInhalt->Value);
        EXPECT_TRUE(layout->BaugruppenSortStruct->Value);
        EXPECT_FALSE(layout->RepeatBaugruppen->Value);
    }
    // An entry that is no number is dropped rather than read as 0, and the others keep their
    // order: "2;x;4" becomes 2 and 4.
    config->WriteString(kCatalogKey + u"\\PDFBookMarks\\Languages"_s, u"2;x;4"_s);
    TPrintConfigList list(nullptr, config.get());
    TPrintConfig *layout = Reloaded(list);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->PDFBookMarks->Languages, QList<qint32>({ 2, 4 }));
}

TEST_F(CatalogLayoutStore, OwnContentsSortRoundTrip_DisplaysFieldsAndStructureChoice)
{
    {
        TPrintConfigList list(nullptr, config.get());
        auto *layout = new TPrintConfig(&list);
        TPrintPropertySortInhalt &sort = *layout->InhaltSort;
        sort.SameAsBaugruppe = false;
        sort.SortWithStruct = false;
        sort.SortObject->AddField(CatalogField(tdkFunction, u"Page"_s));
        sort.SortObject->AddField(CatalogField(tdkControlFile, u"Key"_s));
        list.SaveLayouts(*config);
    }
    // The default passed here is true, so false can only come from a value that was really
    // written.
    EXPECT_FALSE(config->ReadBool(kCatalogKey + u"\\InhaltSort\\SameAsBaugruppe"_s, true));
    TPrintConfigList list(nullptr, config.get());
    TPrintConfig *layout = Reloaded(list);
    ASSERT_NE(layout, nullptr);
    const TPrintPropertySortInhalt &sort = *layout->InhaltSort;
    EXPECT_FALSE(sort.SameAsBaugruppe);
    EXPECT_FALSE(sort.SortWithStruct);
    ASSERT_EQ(sort.SortObject->GetFieldCount(), 2);
    // With SameAsBaugruppe off, the display is the list of sort fields followed by the structure
    // choice in brackets; SortWithStruct is false, hence "Nein". The two fields are joined by a
    // comma, which the next check relies on.
    EXPECT_EQ(sort.DisplayText(),
        sort.SortObject->DisplayText() + u" ("_s + TranslateW(u"!!Nein"_s) + u')');
    EXPECT_TRUE(sort.SortObject->DisplayText().contains(u", "_s));

    // equal while both follow the assemblies, whatever their own sort holds
    TPrintPropertySortInhalt other(u"InhaltSort"_s, nullptr, QString());
    // A new property follows the assemblies while the loaded one does not, and that alone makes
    // them differ. The property compared next has a field of its own yet still equals the new one,
    // since its sort is not in use. Assign has to carry over both switches and the fields to reach
    // equality.
    EXPECT_FALSE(other.IsEqual(sort));
    TPrintPropertySortInhalt same(u"InhaltSort"_s, nullptr, QString());
    same.SortObject->AddField(CatalogField(tdkFunction, u"Page"_s));
    EXPECT_TRUE(other.IsEqual(same));
    other.Assign(sort);
    EXPECT_TRUE(other.IsEqual(sort));
}

// Saves A, B and C, deletes B and saves again over the same key. The second save must close the
// gap, so that C moves from the third entry to Item2, and must remove the third entry; an entry
// left behind would come back as an extra text on the next load.
TEST_F(CatalogLayoutStore, NamedTextsAreRewrittenAsItem1AndItem2_InactiveRootTextsDoNotCount)
{
    TPrintPropertyPDFBookMarks marks(u"PDFBookMarks"_s, nullptr, QString());
    marks.Reset();
    marks.UserModuleTextsActive = true;
    for (const QString &name : { u"A"_s, u"B"_s, u"C"_s }) {
        TNamedTextData *text = marks.UserModuleTexts.AddNew();
        text->Name = name;
        text->AddField(CatalogField(tdkFixedText, u"Fest "_s + name));
    }
    marks.SaveToConfig(*config, kCatalogKey);
    marks.UserModuleTexts.Delete(1);
    marks.SaveToConfig(*config, kCatalogKey);
    EXPECT_EQ(config->ReadSubKeys(kCatalogKey + u"\\UserModuleTexts\\Values"_s),
        QStringList({ u"Item1"_s, u"Item2"_s }));
    EXPECT_EQ(
        config->ReadString(kCatalogKey + u"\\UserModuleTexts\\Values\\Item2\\Name"_s, QString()),
        u"C"_s);

    TPrintPropertyPDFBookMarks loaded(u"PDFBookMarks"_s, nullptr, QString());
    loaded.LoadFromConfig(*config, kCatalogKey);
    ASSERT_EQ(loaded.UserModuleTexts.Count(), 2);
    EXPECT_TRUE(loaded.IsEqual(marks));
    // The call qualified with the base class skips the override, giving the text without its name.
    // That lets the expected value be put together as name, dash and base text.
    EXPECT_EQ(loaded.UserModuleTexts.GetItem(1)->DisplayText(),
        u"C - "_s + loaded.UserModuleTexts.GetItem(1)->TPrintPropertyTextData::DisplayText());

    // the root texts count only while the root node is active
    loaded.RootNodeText.SetText(u"DE"_s, u"Katalog"_s);
    EXPECT_TRUE(loaded.IsEqual(marks));
    // The root node is switched on in both objects, because a differing switch could itself make
    // them unequal. This way the root text is the one thing left to tell them apart.
    loaded.RootNodeActive = true;
    marks.RootNodeActive = true;
    EXPECT_FALSE(loaded.IsEqual(marks));
    // two named texts may share a name
    loaded.UserModuleTexts.GetItem(0)->Name = u"C"_s;
    EXPECT_EQ(loaded.UserModuleTexts.GetItem(0)->Name, loaded.UserModuleTexts.GetItem(1)->Name);
    EXPECT_EQ(marks.DisplayText(), TranslateW(u"!!Einstellungen..."_s));
}

// --- the field chooser
// ----------------------------------------------------------------------------

struct TChooserCall {
    QStringList Tables;
    // One string per virtual table, made of its name, a colon and its field names joined by
    // commas, for example "[PLUG]:[LATE]". Comparing whole strings checks the order of the fields
    // as well.
    QStringList VirtualTables;
    QStringList PageIndexFields;
    QString Current;
};

class CatalogFieldChooser : public plugtest::ManagerFixture
{
protected:
    void SetUp() override
    {
        registerPrintClasses();
        config = OpenProject(NewProjectFile());
        list = std::make_unique<TPrintConfigList>(nullptr, config.get());
        // the user's choice in the dialog
        SetPrintFieldChooser(
            [this](TZubConfig &, const QStringList &tables, const TVirtualUserTables &virtualTables,
                const QString &current, quint32, QString &result) {
                // The record is emptied on each call, so a check sees what the latest
                // ChooseDataField offered and nothing of the calls before it. The answer below is
                // fixed, whatever was offered: getting KATALOG.K_POS back shows that the dialog
                // function was reached and its result passed on.
                call = {};
                call.Tables = tables;
                call.Current = current;
                for (int t = 0; t < virtualTables.Count(); ++t) {
                    const TVirtualUserTable &table = *virtualTables.GetItem(t);
                    QStringList fields;
                    for (int f = 0; f < table.Fields.Count(); ++f)
                        fields.append(table.Fields.GetItem(f)->Name);
                    call.VirtualTables.append(table.Name + u':' + fields.join(u','));
                }
                result = u"KATALOG.K_POS"_s;
                return true;
            });
    }
    void TearDown() override
    {
        // Both hooks are set through free functions and hold a pointer to this fixture, so they
        // must be emptied before it goes away. The list is released ahead of the project file it
        // points to, and the base class is torn down last.
        SetPrintFieldChooser({});
        SetPrintPluginManagerSource({});
        list.reset();
        plugtest::ManagerFixture::TearDown();
    }

    std::unique_ptr<TZubConfigExe> config;
    std::unique_ptr<TPrintConfigList> list;
    TChooserCall call;
};

// The data context decides what happens to the tables handed in. Section texts drop both and offer
// a virtual table instead, the page index keeps both and adds its own virtual table, and a
// parts-list type keeps both and adds IMAGES without any virtual table.
TEST_F(CatalogFieldChooser, SectionTextsOfferOnlySections_PageIndexAddsItsColumns)
{
    auto *layout = new TPrintConfig(list.get());
    const QStringList tables = { u"KATALOG"_s, u"MAT"_s };
    EXPECT_EQ(layout->ChooseDataField(tables, u"MAT.M_TEXT"_s, 8187, pdcSectionTexts),
        u"KATALOG.K_POS"_s);
    EXPECT_TRUE(call.Tables.isEmpty());
    // Adjacent literals are joined before the suffix applies, and the second piece takes on the
    // prefix of the first, so this is one string with ten column names.
    const QString columns = u"Column1,Column2,Column3,Column4,Column5,Column6,Column7,Column8,"
                            "Column9,Column10"_s;
    EXPECT_EQ(call.VirtualTables, QStringList({ u"Sections:"_s + columns }));
    EXPECT_EQ(call.Current, u"MAT.M_TEXT"_s);

    layout->ChooseDataField(tables, QString(), 8187, pdcPageIndex);
    EXPECT_EQ(call.Tables, tables);
    EXPECT_EQ(call.VirtualTables, QStringList({ u"PageIndex:"_s + columns }));

    layout->ChooseDataField(tables, QString(), 8187, pdcPartsListType);
    EXPECT_EQ(call.Tables, QStringList({ u"KATALOG"_s, u"MAT"_s, u"IMAGES"_s }));
    EXPECT_TRUE(call.VirtualTables.isEmpty());

    // without the dialog nothing is chosen
    SetPrintFieldChooser({});
    // Without a dialog the result is empty, not the current field, so a caller must not store it
    // as a choice.
    EXPECT_EQ(layout->ChooseDataField(tables, u"MAT.M_TEXT"_s, 0, pdcLayout), QString());
}

TEST_F(CatalogFieldChooser, PluginFieldOfPartsListLayoutsOnlyIsNotOffered)
{
    Start(plugtest::MakePluginFolder(QStringList { u"ZubPlugPrintKinds.so"_s }));
    ASSERT_EQ(manager->PluginCount(), 1);
    // The manager is fetched through a function whenever it is needed, so the plug-in has to be
    // started before the layout asks for its fields. The layout reports kind 0, and for that kind
    // the plug-in's table comes with [LATE] alone.
    SetPrintPluginManagerSource([this] { return manager.get(); });
    auto *layout = new TPrintConfig(list.get());
    layout->ChooseDataField({ u"KATALOG"_s }, QString(), 8187, pdcLayout);
    EXPECT_EQ(call.VirtualTables, QStringList({ u"[PLUG]:[LATE]"_s }));
    EXPECT_EQ(layout->GetLayoutKind(), 0);
}

// --- sections
// -------------------------------------------------------------------------------------

TEST(CatalogSections, LastTypeSectionOfTheTypeElseTheFirst_ClassesRegistered)
{
    registerPrintClasses();
    for (const QString &name :
        { u"TPrintConfig"_s, u"TPrintStkLstSection"_s, u"TPrintStkLstTypSection"_s,
            u"TPrintDataControlSection"_s, u"TPrintPageNumberConfigSection"_s,
            u"TPrintMultiLanguageSection"_s, u"TPrintPageIndexSection"_s, u"TPrintPageIndexTable"_s,
            u"TPrintStkLstObject"_s, u"TPrintStkDrawingObject"_s, u"TPrintPartsImagesObject"_s })
        EXPECT_NE(FindPrintClass(name), nullptr) << name.toStdString();

    TPrintStkLstSection section(nullptr);
    // With no type sections at all the search gives null. As soon as there is one, an unknown type
    // falls back to the first, so null can come back only from an empty section.
    EXPECT_EQ(section.FindTypeSection(u"X"_s), nullptr);
    auto *first = new TPrintStkLstTypSection(&section);
    first->EbenenTyp->Value = u"A"_s;
    auto *second = new TPrintStkLstTypSection(&section);
    second->EbenenTyp->Value = u"B"_s;
    auto *third = new TPrintStkLstTypSection(&section);
    third->EbenenTyp->Value = u"B"_s;
    // Two sections carry type B and the later one wins. The comparison takes the type as written:
    // " B" with its leading space matches neither of them and ends at the fallback, which is the
    // section for A.
    EXPECT_EQ(section.FindTypeSection(u"B"_s), third);
    EXPECT_EQ(section.FindTypeSection(u"A"_s), first);
    EXPECT_EQ(section.FindTypeSection(u" B"_s), first);
    EXPECT_EQ(section.GetTypeSectionCount(), 3);
    (void)second;
    EXPECT_TRUE(section.AcceptsChildClass(u"TPrintStkLstTypSection"_s));
    EXPECT_FALSE(section.AcceptsChildClass(u"TPrintPage"_s));
    EXPECT_TRUE(first->AcceptsChildClass(u"TPrintPageIndexSection"_s));
    EXPECT_TRUE(first->CanBeChildOf(&section));
    EXPECT_FALSE(first->CanBeChildOf(first));
    EXPECT_EQ(first->GetDataContext(), pdcPartsListType);

    TPrintPropertyStkSortTyp order(u"PrintTyp"_s, nullptr, QString());
    TPrintPropertyInteger number(u"PrintTyp"_s, nullptr, QString());
    // Both properties bear the same name, so it is the class that makes them unequal.
    EXPECT_FALSE(order.IsEqual(number));
    EXPECT_TRUE(order.NotStored());
    order.SetOption(1);
    EXPECT_EQ(order.DisplayText(),
        TranslateW(u"!!Zeichnungen und Stückliste bei mehreren Blättern wiederholen"_s));
}

class CatalogSectionRun : public testing::Test
{
protected:
    void SetUp() override
    {
        registerPrintClasses();
        config = OpenProject(NewProjectFile());
        list = std::make_unique<TPrintConfigList>(nullptr, config.get());
        // The layout belongs to the list, and the member is a plain pointer to it. Sections, pages
        // and objects are handed to their parent in the same way, which is why the tests create
        // them with new and do not delete them.
        layout = new TPrintConfig(list.get());
        engine.BeginDocument();
        layout->SetEngine(&engine);
        layout->SetDataObject(&provider);
        provider.SetVisObject(&vis);
        provider.Languages = { u"DE"_s, u"EN"_s };
    }

    // A page with a text in the run's first print language.
    static TPrintPage *LanguagePage(TPrintConfigBaseObject *section)
    {
        auto *page = new TPrintPage(section);
        auto *text = new TPrintDataTextObject(page);
        auto field = CatalogField(tdkFixedText, QString());
        // The number counts from one into the provider's print languages and does not name a fixed
        // language. When the list is reordered, the same field prints another text: Deutsch while
        // DE stands first, English once EN does.
        field->UserLanguage = 1;
        field->ValueMulti.SetText(u"DE"_s, u"Deutsch"_s);
        field->ValueMulti.SetText(u"EN"_s, u"English"_s);
        text->Text->AddField(std::move(field));
        text->Pos->Position.Width = 1000;
        text->Pos->Position.Height = 100;
        return page;
    }

    // A page with a fixed text.
    static TPrintPage *TextPage(TPrintConfigBaseObject *section, const QString &text)
    {
        auto *page = new TPrintPage(section);
        auto *object = new TPrintDataTextObject(page);
        object->Text->AddField(CatalogField(tdkFixedText, text));
        object->Pos->Position.Width = 1000;
        object->Pos->Position.Height = 100;
        return page;
    }

    std::unique_ptr<TZubConfigExe> config;
    std::unique_ptr<TPrintConfigList> list;
    TPrintConfig *layout = nullptr;
    TQKVPEngine engine;
    // no catalogue: values are printed as they are
    TVisObject vis;
    TOfflineCatalogProvider provider;
};

TEST_F(CatalogSectionRun, MultilingualSectionPrintsOncePerLanguage_TheFirstComesBack)
{
    auto *section = new TPrintMultiLanguageSection(layout);
    // Three prints are asked for but there are two languages, so the smaller number counts and two
    // pages come out. A count of zero or an empty language list prints nothing and makes Print
    // return false. The language order is back as it was after the run, which later sections
    // depend on.
    section->MultiLangCount->Value = 3;
    LanguagePage(section);
    EXPECT_TRUE(layout->Print());
    ASSERT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(PageTexts(engine, 1), QStringList({ u"Deutsch"_s }));
    EXPECT_EQ(PageTexts(engine, 2), QStringList({ u"English"_s }));
    EXPECT_EQ(provider.Languages, QStringList({ u"DE"_s, u"EN"_s }));

    section->MultiLangCount->Value = 0;
    EXPECT_FALSE(section->Print());
    provider.Languages.clear();
    section->MultiLangCount->Value = 3;
    EXPECT_FALSE(section->Print());
}

TEST_F(CatalogSectionRun, IndexOfTheFollowingPagesMovesBeforeThemWithAnEvenPageCount)
{
    auto *index = new TPrintPageIndexSection(layout);
    // Direction on makes the index list the pages after it. Their entries are not known when its
    // turn comes, so it is printed behind them and then moved to the front.
    index->Direction->Value = true;
    auto *table = new TPrintPageIndexTable(new TPrintPage(index));
    table->Pos->Position.Width = 1800;
    table->Pos->Position.Height = 2800;
    TPrintTableObjectRows &rows = table->GetDataRows();
    rows.GetRow(0)->SetHeight(700);
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkDatabase, u"PageIndex.Column1"_s));
    // The row is widened first, because GetCell takes the column and then the row, and column 1
    // does not exist before this.
    rows.GetRow(0)->SetCellCount(2);
    rows.GetCell(1, 0)->Text->AddField(CatalogField(tdkFunction, u"Page"_s));
    auto *body = new TPrintSection(layout);
    for (int n = 1; n <= 9; ++n) {
        TPrintPage *page = TextPage(body, u"Body %1"_s.arg(n));
        // A page is listed when this switch is on, and its index fields fill the columns in order:
        // the one field added here is what PageIndex.Column1 shows.
        page->PageIndexData->PageIsInPageIndex = true;
        page->PageIndexData->AddField(CatalogField(tdkFixedText, u"Listed %1"_s.arg(n)));
    }
    layout->Print();
    // 9 body pages, 3 index pages of 3 rows and an empty one, all four moved to the front
    ASSERT_EQ(engine.PageCount(), 13);
    const QStringList first = PageTexts(engine, 1);
    EXPECT_TRUE(first.contains(u"Listed 1"_s)) << first.join(u'|').toStdString();
    // its page numbers are filled in after the move: the pages it stands on now
    EXPECT_TRUE(first.contains(u"1"_s)) << first.join(u'|').toStdString();
    // The index was printed as pages 10 to 13 behind the nine body pages, so 10 is the number its
    // first page had before the move. The list is searched for whole texts, so "Listed 1" cannot
    // be taken for the "1" expected above.
    EXPECT_FALSE(first.contains(u"10"_s)) << first.join(u'|').toStdString();
    EXPECT_TRUE(PageTexts(engine, 3).contains(u"Listed 9"_s));
    EXPECT_TRUE(PageTexts(engine, 4).isEmpty());
    // the listed pages keep their parity: body page 1 is page 5
    EXPECT_EQ(PageTexts(engine, 5), QStringList({ u"Body 1"_s }));
    EXPECT_EQ(PageTexts(engine, 13), QStringList({ u"Body 9"_s }));
}

// The rows of a page index share one copy of a cell whose text is only
// fixed texts and fields filled in after the pass; a cell that also shows a row's data keeps
// a copy of its own.
TEST_F(CatalogSectionRun, PageIndexRowsShareTheCellCopy_UnlessTheCellHoldsRowData)
{
    auto *index = new TPrintPageIndexSection(layout);
    auto *table = new TPrintPageIndexTable(new TPrintPage(index));
    TPrintTableObjectRows &rows = table->GetDataRows();
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkFixedText, u"Seite"_s));
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkDatabase, u"PageIndex.Column1"_s));
    // Gives the address of the cell copy that a fill-in refers to, or null if the fill-in is of
    // another class or does not hold exactly one cell. Addresses can be compared over several runs
    // because each fill-in keeps its copy alive, so a freed address cannot be reused for a new
    // one.
    const auto cellOf = [&](int fillIn) {
        const auto *object
            = dynamic_cast<const TAfterPrintObjectPageIndexData *>(provider.AfterPrintObjectAt(fillIn));
        return object && object->Cells.size() == 1 ? object->Cells.front().Cell.get() : nullptr;
    };
    table->BeginRun();
    table->RowsPlaced(0, rows);
    table->RowsPlaced(0, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 2);
    ASSERT_NE(cellOf(0), nullptr);
    EXPECT_EQ(cellOf(0), cellOf(1));
    // the next page of the index: the same copy
    table->Print();
    table->RowsPlaced(0, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 3);
    EXPECT_EQ(cellOf(2), cellOf(0));
    // the next run copies the cell as it is then, also after a run that
    // stopped before its end
    table->BeginRun();
    table->RowsPlaced(0, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 4);
    EXPECT_NE(cellOf(3), cellOf(0));
    // the run's end lets go of its copies; the fill-ins keep theirs
    const auto holders = [&](int fillIn) {
        // The cast to a reference throws if the fill-in is of another class, and no copy of the
        // shared pointer is made, so the count shows the real holders. After EndRun it must be
        // exactly one lower: the table's share is gone, the fill-in's remains.
        return dynamic_cast<const TAfterPrintObjectPageIndexData &>(
            *provider.AfterPrintObjectAt(fillIn))
            .Cells.front()
            .Cell.use_count();
    };
    const long held = holders(3);
    table->EndRun();
    EXPECT_EQ(holders(3), held - 1);

    // From here on the cell also shows a field of the catalogue row, whose value can change from
    // row to row. A shared copy would show one row's data for all, so the two rows placed next
    // each get their own.
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkDatabase, u"KATALOG.K_VARI"_s));
    table->RowsPlaced(0, rows);
    table->RowsPlaced(0, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 6);
    EXPECT_NE(cellOf(4), cellOf(5));
    EXPECT_NE(cellOf(4), cellOf(0));
}

// The contents' rows share one copy of a cell that shows only fixed texts
// and the entry's page, on every page of the contents in a run; the next
// run copies the cell again, and the end of a run lets go of its copy.
TEST_F(CatalogSectionRun, ContentsRowsShareTheCellCopy_WithinARun)
{
    auto *section = new TPrintContentsSection(layout);
    auto *table = new TPrintContentsTable(new TPrintPage(section));
    // A contents row is printed for an entry of the provider's contents, so one is put in by hand;
    // it points to the section itself, as there are no assemblies.
    auto entry = std::make_unique<TPrintTOCData>();
    entry->Section = section;
    provider.Contents.Add(std::move(entry));
    TPrintTableObjectRows &rows = table->GetDataRows();
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkFixedText, u"Seite"_s));
    rows.GetCell(0, 0)->Text->AddField(CatalogField(tdkFunction, u"Page"_s));
    const auto cellOf = [&](int fillIn) {
        const auto *object
            = dynamic_cast<const TAfterPrintObjectCell *>(provider.AfterPrintObjectAt(fillIn));
        return object ? object->Cell : std::shared_ptr<TPrintConfigBaseObject>();
    };
    table->BeginRun();
    table->RowsPlaced(TPrintTableObject::DataGroup, rows);
    table->Print(); // the next page
    table->RowsPlaced(TPrintTableObject::DataGroup, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 2);
    ASSERT_NE(cellOf(0), nullptr);
    EXPECT_EQ(cellOf(0), cellOf(1));
    // a run stopped before its end leaves its copy to no other run
    table->BeginRun();
    table->RowsPlaced(TPrintTableObject::DataGroup, rows);
    ASSERT_EQ(provider.AfterPrintObjectCount(), 3);
    EXPECT_NE(cellOf(2), cellOf(0));
    // cellOf returns a shared pointer by value, so each count includes that temporary holder. It
    // is included before and after EndRun alike, which leaves a difference of one for the copy the
    // table lets go.
    const long held = cellOf(2).use_count();
    table->EndRun();
    EXPECT_EQ(cellOf(2).use_count(), held - 1);
}

TEST_F(CatalogSectionRun, IndexOfThePrecedingPagesListsThePagesSinceTheLastIndex)
{
    auto *body = new TPrintSection(layout);
    for (int n = 1; n <= 4; ++n) {
        TPrintPage *page = TextPage(body, u"Body %1"_s.arg(n));
        page->PageIndexData->PageIsInPageIndex = true;
        page->PageIndexData->AddField(CatalogField(tdkFixedText, u"Listed %1"_s.arg(n)));
    }
    // Direction stays at its default here, so the index looks back. Sections print in the order
    // they are created: body pages 1 to 4, an index on page 5, two more body pages, and an index
    // on page 8, which makes eight pages in all.
    const auto addIndex = [&] {
        auto *index = new TPrintPageIndexSection(layout);
        auto *table = new TPrintPageIndexTable(new TPrintPage(index));
        table->Pos->Position.Width = 1800;
        table->Pos->Position.Height = 2800;
        table->GetDataRows().GetCell(0, 0)->Text->AddField(
            CatalogField(tdkDatabase, u"PageIndex.Column1"_s));
        auto *pageCell = table->GetDataRows().GetRow(0);
        pageCell->SetCellCount(2);
        // This cell gets two fields, joined by a space. The second one is empty, yet the space
        // remains, so the printed text on page 5 is "5 " and not "5".
        table->GetDataRows().GetCell(1, 0)->Text->AddField(CatalogField(tdkFunction, u"Page"_s));
        // a field past the page's data stays empty
        table->GetDataRows().GetCell(1, 0)->Text->AddField(
            CatalogField(tdkDatabase, u"PageIndex.Column12"_s));
    };
    addIndex();
    auto *more = new TPrintSection(layout);
    for (int n = 5; n <= 6; ++n) {
        TPrintPage *page = TextPage(more, u"Body %1"_s.arg(n));
        page->PageIndexData->PageIsInPageIndex = true;
        page->PageIndexData->AddField(CatalogField(tdkFixedText, u"Listed %1"_s.arg(n)));
    }
    addIndex();
    layout->Print();
    ASSERT_EQ(engine.PageCount(), 8);
    const QStringList firstIndex = PageTexts(engine, 5);
    EXPECT_TRUE(firstIndex.contains(u"Listed 4"_s)) << firstIndex.join(u'|').toStdString();
    EXPECT_FALSE(firstIndex.contains(u"Listed 5"_s));
    // the cell with the function shows the page the index is printed on
    EXPECT_TRUE(firstIndex.contains(u"5 "_s)) << firstIndex.join(u'|').toStdString();
    const QStringList secondIndex = PageTexts(engine, 8);
    EXPECT_TRUE(secondIndex.contains(u"Listed 5"_s)) << secondIndex.join(u'|').toStdString();
    EXPECT_TRUE(secondIndex.contains(u"Listed 6"_s));
    EXPECT_FALSE(secondIndex.contains(u"Listed 4"_s));
}

// The index page is itself marked for the index, so printing it adds an entry it has not shown
// yet. It is printed once more on the same page with both entries, and the run must then end on
// its own: two pages, without being stopped from outside.
TEST_F(CatalogSectionRun, IndexWhosePagesAreListedToo_ListsItselfAndEnds)
{
    TPrintPage *page = TextPage(new TPrintSection(layout), u"Body"_s);
    page->PageIndexData->PageIsInPageIndex = true;
    page->PageIndexData->AddField(CatalogField(tdkFixedText, u"Listed body"_s));
    auto *index = new TPrintPageIndexSection(layout);
    auto *indexPage = new TPrintPage(index);
    indexPage->PageIndexData->PageIsInPageIndex = true;
    indexPage->PageIndexData->AddField(CatalogField(tdkFixedText, u"Listed index"_s));
    auto *table = new TPrintPageIndexTable(indexPage);
    table->Pos->Position.Width = 1800;
    table->Pos->Position.Height = 2800;
    table->GetDataRows().GetCell(0, 0)->Text->AddField(
        CatalogField(tdkDatabase, u"PageIndex.Column1"_s));
    layout->Print();
    // printed again once its own page had data, then no more
    ASSERT_EQ(engine.PageCount(), 2);
    const QStringList texts = PageTexts(engine, 2);
    EXPECT_TRUE(texts.contains(u"Listed body"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"Listed index"_s)) << texts.join(u'|').toStdString();
    EXPECT_FALSE(provider.RunStopped());
}

// --- the part-picture gallery
// ---------------------------------------------------------------------

// A gallery whose every module row has a picture (the pictures of the
// catalogue's values stand in for).
class TPictureGallery : public TPrintNodeClass<TPictureGallery, TPrintPartsImagesObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPictureGallery";
    using TPrintNodeClass::TPrintNodeClass;
    bool LoadPicture(QImage &image) override
    {
        auto *provider = dynamic_cast<TPrintDataObjectCatalog *>(DataObject());
        // The result turns false once the provider has no current row, and that is how the gallery
        // learns that it is finished. The method does not move to the next row itself, and it
        // leaves the image untouched when it returns false.
        if (!provider || provider->RowsDone())
            return false;
        image = QImage(20, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        return true;
    }
};

class PartsGallery : public CatalogSectionRun
{
protected:
    // The height is given in cells of 600, so 2.7 makes 1620 and leaves room for two whole rows.
    // Without a page the gallery gets a section and page of its own; passing one in lets other
    // objects stand beside it.
    TPrintPartsImagesObject *Gallery(
        bool withPictures, double cellHeights, TPrintPage *page = nullptr)
    {
        if (!page)
            page = new TPrintPage(new TPrintSection(layout));
        TPrintPartsImagesObject *gallery = withPictures
            ? static_cast<TPrintPartsImagesObject *>(new TPictureGallery(page))
            : new TPrintPartsImagesObject(page);
        gallery->Pos->Position.Width = 1800;
        gallery->Pos->Position.Height = cellHeights * 600;
        gallery->TextText->AddField(CatalogField(tdkFixedText, u"Bild"_s));
        return gallery;
    }

    // Must be called before Print. The provider's run start loads nothing, so these rows are all
    // the gallery has to walk through.
    void Rows(int count)
    {
        for (int i = 0; i < count; ++i) {
            TZubRecord row;
            row.SetValue(u"K_LFDNR"_s, QString::number(i + 1));
            provider.Rows.Add(row);
        }
    }
};

// Two rows of cells with six pictures on the first page means three to a row. The part of a cell
// left over, 0.7, is not used, and the seventh picture starts a second page.
TEST_F(PartsGallery, TwoRowsIn2Point7CellHeights_TheSeventhPictureGoesToTheNextPage)
{
    Gallery(true, 2.7);
    Rows(7);
    layout->Print();
    ASSERT_EQ(engine.PageCount(), 2);
    EXPECT_EQ(PagePictures(engine, 1), 6);
    EXPECT_EQ(PageTexts(engine, 1).count(u"Bild"_s), 6);
    EXPECT_EQ(PagePictures(engine, 2), 1);
    EXPECT_TRUE(provider.Errors.Count() == 0);
}

// A band that prints only on pages with data prints on the page where the
// gallery starts.
TEST_F(PartsGallery, BandOnPagesWithData_PrintsWhereTheGalleryStarts)
{
    auto *page = new TPrintPage(new TPrintSection(layout));
    auto *band = new TPrintBand(page);
    band->BandDataControl->Value = 2;
    band->Pos->Position.Y = 2000;
    band->Pos->Position.Width = 1800;
    band->Pos->Position.Height = 200;
    auto *text = new TPrintDataTextObject(band);
    text->Text->AddField(CatalogField(tdkFixedText, u"Kopf"_s));
    text->Pos->Position.Width = 1000;
    text->Pos->Position.Height = 100;
    Gallery(true, 2.7, page);
    // Three pictures take half of the six places, so there is a single page, and the band has to
    // appear on the very page where the gallery first finds data.
    Rows(3);
    layout->Print();
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(PagePictures(engine, 1), 3);
    EXPECT_TRUE(PageTexts(engine, 1).contains(u"Kopf"_s)) << PageTexts(engine, 1).join(u'|').toStdString();
}

TEST_F(PartsGallery, TopToBottomFillsAColumnFirst)
{
    TPrintPartsImagesObject *gallery = Gallery(true, 2.7);
    // With two rows to a column, three pictures fill the first column and begin the second. The
    // check is on their number and the single page, not on their positions.
    gallery->Direction->Value = 1;
    Rows(3);
    layout->Print();
    ASSERT_EQ(engine.PageCount(), 1);
    EXPECT_EQ(PagePictures(engine, 1), 3);
}

TEST_F(PartsGallery, PictureTextWithTwoFieldsFindsNoPicture)
{
    // The plain gallery is used here, because the test class replaces LoadPicture and would
    // deliver a picture whatever PictureText holds. Both methods asked below must answer false
    // although three rows are waiting; otherwise the gallery would keep asking for pages.
    TPrintPartsImagesObject *gallery = Gallery(false, 2.7);
    gallery->PictureText->AddField(CatalogField(tdkDatabase, u"MAT.M_BILD"_s));
    gallery->PictureText->AddField(CatalogField(tdkDatabase, u"MAT.M_TEXT"_s));
    Rows(3);
    EXPECT_FALSE(gallery->PicturesLeft());
    layout->Print();
    EXPECT_EQ(PagePictures(engine, 1), 0);
    EXPECT_FALSE(gallery->HasMoreDrawings());
}

TEST_F(PartsGallery, CellsWithoutHeightReportAndPrintNothing)
{
    TPrintPartsImagesObject *gallery = Gallery(true, 2.7);
    // Picture and text height together make up the cell, so setting both to zero leaves no height
    // to divide the area by. The gallery has to report this and stop. The error keeps the
    // untranslated text with its leading "!!".
    gallery->PictureHeight->Value = 0;
    gallery->TextHeight->Value = 0;
    Rows(2);
    layout->Print();
    for (int page = 1; page <= engine.PageCount(); ++page)
        EXPECT_EQ(PagePictures(engine, page), 0);
    ASSERT_GT(provider.Errors.Count(), 0);
    EXPECT_EQ(provider.Errors.Items(0).Message, u"!!nicht genug Platz"_s);
}

} // namespace

// The keyword rows keep every cell's text as it was given, numbers and
// texts alike, through changes and deleted rows.
TEST(PrintKeywordRows, CellsReadBackAsGiven)
{
    TPrintKeywordRows rows;
    // Among these are texts that would change if kept as plain numbers: "000123" would come back
    // as 123, "+7" as 7 and "-0" as 0. The second row adds values on both sides of -2^30, its
    // upper counterpart 2^30 - 1, and the largest 32-bit integer.
    const QStringList first { u"310010"_s, QString(), u"1"_s, u"4"_s, u"000123"_s, u"-1"_s,
        u"0"_s, u"+7"_s, u"-0"_s };
    const QStringList second { u"310010"_s, u"A"_s, u"2147483647"_s, u"-1073741825"_s,
        u"Lager ä"_s, u"1073741823"_s, u"-1073741824"_s, u" 5"_s, u"310010"_s };
    rows.AddRow(first);
    rows.AddRow(second);
    // A row may be shorter than the column count; its other cells read as empty.
    rows.AddRow({ u"short"_s });
    ASSERT_EQ(rows.RowCount(), 3);
    for (int c = 0; c < TPrintKeywordRows::ColumnCount; ++c) {
        EXPECT_EQ(rows.GetCell(c, 0), first.at(c)) << "column " << c;
        EXPECT_EQ(rows.GetCell(c, 1), second.at(c)) << "column " << c;
        EXPECT_EQ(rows.GetCell(c, 2), c == 0 ? u"short"_s : QString()) << "column " << c;
    }
    rows.SetCell(3, 0, u"12"_s);
    rows.SetCell(4, 1, u"Lager"_s);
    // Deleting from the back keeps the earlier index valid. What was row 1 is now row 0, and its
    // changed cell must have moved along with it. Column 9 and row 1 lie outside after that and
    // read as empty instead of failing.
    rows.DeleteRow(2);
    rows.DeleteRow(0);
    ASSERT_EQ(rows.RowCount(), 1);
    EXPECT_EQ(rows.GetCell(4, 0), u"Lager"_s);
    EXPECT_EQ(rows.GetCell(2, 0), u"2147483647"_s);
    EXPECT_EQ(rows.GetCell(9, 0), QString());
    EXPECT_EQ(rows.GetCell(0, 1), QString());
}

// The rows are written to their spool as they come and read back between
// writes; a page that is no number as QString::number writes it stays text.
TEST(PrintKeywordRows, ManyRowsReadBackBetweenWrites_PagesThatAreNoNumberStayText)
{
    TPrintKeywordRows rows;
    // Every value follows from n, so any row can be worked out again for comparison. For n = 123
    // that is M4, V, 00123, page 22 (123 % 50 - 1), Ä-123, an empty cell and 123.
    const auto rowOf = [](int n) {
        return QStringList { u"M%1"_s.arg(n % 7), u"V"_s, QString::number(n).rightJustified(5, u'0'),
            QString::number(n % 50 - 1), u"Ä-%1"_s.arg(n), QString(), QString::number(n) };
    };
    for (int n = 0; n < 3000; ++n) {
        rows.AddRow(rowOf(n));
        // Reads a row from the middle of what exists so far, then goes on adding, so reading must
        // not disturb the place where the next row is written. The comparison stops at seven cells
        // because the row comes back filled up with two empty ones.
        if (n % 500 == 0) {
            EXPECT_EQ(rows.GetRow(n / 2).mid(0, 7), rowOf(n / 2));
        }
    }
    for (const QString &page : { u"x"_s, u"+7"_s, u"007"_s, u"-2147483648"_s, QString() }) {
        rows.SetCell(TPrintKeywordRows::PageColumn, 10, page);
        EXPECT_EQ(rows.GetCell(TPrintKeywordRows::PageColumn, 10), page);
    }
    // Row 10 has been overwritten several times by now, and the last value has to win. The full
    // pass below also shows that the rows next to the two changed ones kept their contents.
    rows.SetCell(TPrintKeywordRows::PageColumn, 10, u"-2147483647"_s);
    rows.SetCell(4, 11, u"neu"_s);
    for (int n = 0; n < 3000; ++n) {
        QStringList expected = rowOf(n);
        if (n == 10)
            expected[TPrintKeywordRows::PageColumn] = u"-2147483647"_s;
        if (n == 11)
            expected[4] = u"neu"_s;
        expected << QString() << QString();
        ASSERT_EQ(rows.GetRow(n), expected) << n;
    }
    rows.Clear();
    EXPECT_EQ(rows.RowCount(), 0);
    // After Clear the numbering starts again at row 0. Asking for a whole row past the end gives
    // an empty list, not a list of empty cells.
    rows.AddRow(rowOf(5));
    EXPECT_EQ(rows.GetCell(4, 0), u"Ä-5"_s);
    EXPECT_EQ(rows.GetRow(1), QStringList());
}

// The keyword rows follow the pages moved (a page index placed in front of
// the pages it lists) and lose those of deleted pages.
TEST(PrintKeywordRows, FollowPagesMovedAndDeleted)
{
    TPrintDataObjectCatalog provider;
    provider.KeywordRows.AddRow({ u"310010"_s, QString(), u"1"_s, u"4"_s });
    provider.KeywordRows.AddRow({ u"310010"_s, QString(), u"2"_s, u"2"_s });
    provider.KeywordRows.AddRow({ u"310010"_s, QString(), u"3"_s, u"6"_s });
    provider.KeywordRows.AddRow({ u"310010"_s, QString(), u"4"_s, u"-1"_s });
    // Moving page 4 to the front turns 4 into 1 and pushes pages 1 to 3 up by one, so 2 becomes 3.
    // Page 6 lies behind the move and stays, and -1 stands for no page and is left alone.
    provider.MovePage(4, 1, nullptr);
    const auto pages = [&] {
        QStringList texts;
        for (int r = 0; r < provider.KeywordRows.RowCount(); ++r)
            texts << provider.KeywordRows.GetCell(3, r);
        return texts;
    };
    EXPECT_EQ(pages(), QStringList({ u"1"_s, u"3"_s, u"6"_s, u"-1"_s }));
    // The row on page 3 falls in the range and is removed whole, so the list gets shorter. Page 6
    // keeps its number in this call: the pages behind the deleted ones are not renumbered.
    provider.DeletePages(3, 5, false, nullptr);
    EXPECT_EQ(pages(), QStringList({ u"1"_s, u"6"_s, u"-1"_s }));
}
