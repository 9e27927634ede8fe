// The common-information page and the schematic-links page on the demo
// catalogue in a real H2 database: custom properties the case writes into its
// copy, the order of the page's sections, the copy commands of its grid; the
// schematic items of parts-list entries with one, none and two links, the
// direct jump and the list's links.

#include "relatedinfo/widgets/zub_related_info_common.h"
#include "relatedinfo/widgets/zub_related_info_edocu.h"
#include "relatedinfo/zub_common_info.h"
#include "relatedinfo/zub_note_categories.h"

#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "model/zub_navigation_path.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_app_events.h"

#include "zub_demo_h2.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Root of the page's settings. The tests write the section order to its "Sort" sub key and the
// categories to "CustomProperties", and ShowCommonInfo loads the page from this same key, so the
// two sides must stay in step.
const QString CommonInfoKey = u"DATABASE\\RelatedInfo\\Stueckliste\\CommonInfo"_s;

// A part row of the demo: its keys as the page gets them.
struct TEntry {
    QString KVari, KVer, KLfdnr, KMatnr, KMver;

    // The list is positional: places 0 to 2 name the entry, 5 and 6 the material with its version,
    // 7 and 8 the assembly shown. The last two stay empty here because the entry itself is known;
    // CommonInfo_EntryByMaterialWithoutAssembly fills them instead and leaves 0 to 2 empty.
    TRelInfoPartsListKey Key() const
    {
        return { { KVari, KVer, KLfdnr, QString(), QString(), KMatnr, KMver, QString(),
            QString() } };
    }
};

// The values must follow the member order of TEntry. They are all strings, so the compiler would
// not notice two that are swapped.
TEntry EntryOf(const TZubRecord &row)
{
    return { row.ValueOrEmpty(u"K_VARI"_s), row.ValueOrEmpty(u"K_VER"_s),
        row.ValueOrEmpty(u"K_LFDNR"_s), row.ValueOrEmpty(u"K_MATNR"_s),
        row.ValueOrEmpty(u"K_MVER"_s) };
}

class PagesH2 : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        // The base class goes first because the settings and the database used below come from it.
        TDemoH2Test::SetUp();
        vis.Reload();
        owner = std::make_unique<TZubForm>();
        demo.Attach(*owner);
        // Texts and titles written by the cases use this language, so that they match what the
        // page looks up.
        language = config.GetDataBaseSprache();
    }
    void TearDown() override
    {
        // The owner goes first and takes the page with it while the base fixture's database and
        // settings still exist. The event handlers are global and may capture this fixture, so
        // they are cleared before it dies.
        owner.reset();
        ZubAppEvents().Clear();
        TDemoH2Test::TearDown();
    }

    // The first row of a part (not of an assembly) in the demo.
    TEntry FirstPartRow()
    {
        TZubRecords rows;
        // No key values and no key fields: the whole table is read, and the first match in the
        // order returned is taken.
        dbs.ReadRecords(rows, u"KATALOG"_s, {}, {});
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            if (!row.ValueOrEmpty(u"K_MATNR"_s).isEmpty()
                && row.ValueOrEmpty(u"K_SACH"_s).isEmpty())
                return EntryOf(row);
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, which could not
        // use ASSERT or FAIL because it returns a value. The caller goes on with empty keys.
        ADD_FAILURE() << "the demo has no part row";
        return {};
    }

    // Writes one custom property. The keys left empty set its scope: assembly and entry number
    // without a material mean that entry, a material alone means the material wherever it is used,
    // and assembly plus material without kLfdnr means the material within that assembly. An empty
    // lang makes the text language-neutral.
    void Property(const QString &kVari, const QString &kVer, const QString &kLfdnr,
        const QString &matNr, const QString &mVer, const QString &key, const QString &lang,
        const QString &text)
    {
        TZubRecord row;
        row.SetValue(u"C_KVARI"_s, kVari);
        row.SetValue(u"C_KVER"_s, kVer);
        row.SetValue(u"C_KLFDNR"_s, kLfdnr);
        row.SetValue(u"C_MATNR"_s, matNr);
        row.SetValue(u"C_MVER"_s, mVer);
        row.SetValue(u"C_KEY"_s, key);
        row.SetValue(u"C_SPRACH"_s, lang);
        row.SetValue(u"C_TEXT"_s, text);
        dbs.InsertRecord(u"CUSTPROP"_s, row);
    }

    // Saves the categories in the order given, titled "Titel " plus the key in the fixture's
    // language; "TA" becomes "Titel TA". Saving replaces the list stored before, so a later call
    // does not add to an earlier one.
    void Categories(const QStringList &keys)
    {
        TNoteCategoryList list;
        for (const QString &key : keys) {
            TZubMultiSprache title;
            title.SetText(language, u"Titel "_s + key);
            list.Add(key, title);
        }
        list.SaveToConfig(config, CommonInfoKey + u"\\CustomProperties"_s);
    }

    // The page for the entry with its settings, and its form with the rows
    // built.
    TRelatedInfoCommonForm *ShowCommonInfo(
        const TRelInfoPartsListKey &key, const TNavigationPath *path = nullptr)
    {
        // the owner frees the page
        delete page.data();
        // The QPointer turns null when the page is deleted, whether here or by the owner, so a
        // test may call this repeatedly. Each call builds a new page and form.
        page = new TRelatedInfoCommonInfo(owner.get());
        // The settings are read at this point, so a case has to write its sort order and
        // categories before it calls ShowCommonInfo.
        page->LoadSettings(CommonInfoKey);
        page->SetPartsListKey(key, path);
        auto *form = qobject_cast<TRelatedInfoCommonForm *>(page->CreateDetailForm());
        // A fixed size settles the width of the grid's viewport, on which the width of the caption
        // column depends.
        form->resize(600, 400);
        form->show();
        form->LoadFromPage(page);
        return form;
    }

    // The number of the layout's fields shown on the page for the entry's
    // assembly.
    int PartsListFieldCount()
    {
        // The expected count is worked out from the configured layout instead of being a fixed
        // number, so the tests hold when the demo's layout changes. Without a standard level it is
        // 0.
        TStuecklistenDescription levels;
        config.GetStuecklistenDescription(levels);
        const TEbenenDaten *level = levels.GetStandardEbene();
        int count = 0;
        for (int f = 0; level != nullptr && f < level->Count(); ++f) {
            const TStuecklistenFeld &field = *level->GetFeld(f);
            // The condition adds 0 or 1. A field of the price table counts just when prices are
            // displayed, so a layout with five marked fields, one of them a price, gives 4 with
            // prices off.
            count += field.InRelatedInfo
                && (IsPriceDisplayActive(config) || field.GetTableName() != u"PREISE"_s);
        }
        return count;
    }

    std::unique_ptr<TZubForm> owner;
    // The owner form holds the page; this pointer merely watches it.
    QPointer<TRelatedInfoCommonInfo> page;
    QString language;
};

// --- custom properties ----------------------------------------------------------------------

TEST_F(PagesH2, CustomProperties_LanguageScopeAndCategoryRules)
{
    const TEntry entry = FirstPartRow();
    // Has to differ from the language under test, or the "TB" text would count as a match and show
    // up.
    const QString other = language == u"FR"_s ? u"EN"_s : u"FR"_s;
    // a language text beats the neutral one
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TA"_s, QString(),
        u"neutral A"_s);
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TA"_s, language,
        u"language A"_s);
    // a key only in another language is hidden
    Property(
        QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TB"_s, other, u"other B"_s);
    // a key of the entry and of the material shows twice, the entry's first
    Property(entry.KVari, entry.KVer, entry.KLfdnr, QString(), QString(), u"TC"_s, QString(),
        u"entry C"_s);
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TC"_s, QString(),
        u"material C"_s);
    // the material within the assembly
    Property(entry.KVari, entry.KVer, QString(), entry.KMatnr, entry.KMver, u"TE"_s, QString(),
        u"in assembly E"_s);
    // a key that is no category
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TD"_s, QString(),
        u"no category D"_s);

    // Reads the properties of the three scopes together. Categories play no part until
    // KeepCategoryProperties below.
    QList<TCustomPropertyRow> rows = ReadEntryCustomProperties(
        dbs, language, entry.KVari, entry.KVer, entry.KLfdnr, entry.KMatnr, entry.KMver);
    TNoteCategoryList categories;
    // This order differs on purpose from the order of the inserts: the result has to follow the
    // categories.
    for (const QString &key : { u"TC"_s, u"TE"_s, u"TA"_s, u"TB"_s })
        categories.Add(key, TZubMultiSprache());
    KeepCategoryProperties(rows, categories);
    // Traced by category: "TC" gives the entry's text and then the material's, "TE" the one in the
    // assembly, "TA" its language text without the neutral one, and "TB" nothing, as its text is
    // in another language. "TD" drops out for want of a category, which leaves four rows.
    const QList<TCustomPropertyRow> expected { { u"TC"_s, QString(), u"entry C"_s },
        { u"TC"_s, QString(), u"material C"_s }, { u"TE"_s, QString(), u"in assembly E"_s },
        { u"TA"_s, language, u"language A"_s } };
    // Must be an ASSERT, since the loop indexes the expected list by the size of the rows read.
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Key, expected[i].Key) << i;
        EXPECT_EQ(rows[i].Text, expected[i].Text) << i;
        EXPECT_EQ(rows[i].Language, expected[i].Language) << i;
    }

    // the page shows them under the categories' titles, below the fields
    Categories({ u"TA"_s });
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"PartsList"_s, u"CustomProperty"_s });
    TRelatedInfoCommonForm *form = ShowCommonInfo(entry.Key());
    // One row more than the fields: the database still holds "TC" and "TE", but "TA" is now the
    // sole category.
    ASSERT_EQ(form->Rows.RowCount(), PartsListFieldCount() + 1);
    const int last = form->Rows.RowCount() - 1;
    EXPECT_EQ(form->Rows.GetCell(0, last), u"Titel TA"_s);
    // This property has a language, which takes column 1 and puts the text in column 2. The text
    // is held as HTML and is turned into plain text before it is compared.
    EXPECT_EQ(form->Rows.GetCell(1, last), language);
    EXPECT_EQ(
        QTextDocumentFragment::fromHtml(form->Rows.GetCell(2, last)).toPlainText(), u"language A"_s)
        << form->Rows.GetCell(2, last).toStdString();
    EXPECT_EQ(form->gridInfo->GridModel()->rowCount(), form->Rows.RowCount());
}

TEST_F(PagesH2, NoteCategoryList_SavingReplacesEverySubKey_TitleFallsBackToTheKey)
{
    TNoteCategoryList list;
    TZubMultiSprache title;
    title.SetText(u"DE"_s, u"Gewicht"_s);
    list.Add(u"GEW"_s, title);
    list.Add(u"HERK"_s, TZubMultiSprache());
    // The list accepts a second entry with the same key. Lookups by key find the first one, and
    // saving and loading keep both.
    list.Add(u"GEW"_s, TZubMultiSprache());
    EXPECT_EQ(list.IndexOf(u"GEW"_s), 0) << "the first of two equal keys";
    // Keys are compared with their case.
    EXPECT_EQ(list.IndexOf(u"gew"_s), -1);
    // An entry without a title in the language asked for shows its key.
    EXPECT_EQ(list.Items(1)->GetTitle(u"DE"_s), u"HERK"_s);
    const QString key = u"VIEWER\\Notes\\Category\\Items"_s;
    for (int i = 0; i < 5; ++i)
        config.WriteString(key + u"\\Old%1\\Key"_s.arg(i), u"X"_s);
    list.SaveToConfig(config, key);
    // Five old sub keys face three new entries, so a save that merely overwrote by position or
    // added its own would leave some "Old" keys in this list.
    EXPECT_EQ(config.ReadSubKeys(key), (QStringList { u"Elem0"_s, u"Elem1"_s, u"Elem2"_s }));
    TNoteCategoryList read;
    read.LoadFromConfig(config, key);
    QStringList keys;
    read.GetKeys(keys);
    EXPECT_EQ(keys, (QStringList { u"GEW"_s, u"HERK"_s, u"GEW"_s }));
    EXPECT_EQ(read.Items(0)->GetTitle(u"DE"_s), u"Gewicht"_s);
}

// --- the page's sections ----------------------------------------------------------------------

struct TSortCase {
    const char *Name;
    QStringList Sort;
    bool FieldsShown;
    bool PropertiesShown;
    // Read just for cases that show the properties. With the fields hidden either value means row
    // 0.
    bool PropertiesFirst;
};

class CommonInfoSort : public PagesH2, public testing::WithParamInterface<TSortCase>
{
};

TEST_P(CommonInfoSort, SectionsInTheirOrder)
{
    const TSortCase &sort = GetParam();
    const TEntry entry = FirstPartRow();
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TA"_s, QString(),
        u"value A"_s);
    Categories({ u"TA"_s });
    // Clears any order already stored, so that the case with an empty list really runs without the
    // setting.
    config.DeleteKey(CommonInfoKey + u"\\Sort"_s);
    if (!sort.Sort.isEmpty())
        config.WriteStrings(CommonInfoKey + u"\\Sort"_s, sort.Sort);
    TRelatedInfoCommonForm *form = ShowCommonInfo(entry.Key());
    const int fields = sort.FieldsShown ? PartsListFieldCount() : 0;
    // The case writes a single property with a category, so the properties section adds exactly
    // one row when shown.
    ASSERT_EQ(form->Rows.RowCount(), fields + (sort.PropertiesShown ? 1 : 0));
    if (sort.PropertiesShown) {
        // Properties that come first start at row 0; otherwise they follow directly after the
        // fields.
        const int at = sort.PropertiesFirst ? 0 : fields;
        EXPECT_EQ(form->Rows.GetCell(0, at), u"Titel TA"_s);
    }
}

// The property and its category exist in each case, so "Default" shows that without a stored order
// the properties stay hidden. Names that are no section, such as "Unknown" and "None", add no
// rows. The case names become part of the test names and therefore hold letters only.
INSTANTIATE_TEST_SUITE_P(PagesH2, CommonInfoSort,
    testing::Values(TSortCase { "Default", {}, true, false, false },
        TSortCase { "PartsListFirst", { u"PartsList"_s, u"CustomProperty"_s }, true, true, false },
        TSortCase { "PropertiesFirst", { u"CustomProperty"_s, u"PartsList"_s }, true, true, true },
        TSortCase { "PropertiesOnly", { u"CustomProperty"_s, u"Unknown"_s }, false, true, true },
        TSortCase { "Nothing", { u"None"_s, u"None"_s }, false, false, false }),
    [](const testing::TestParamInfo<TSortCase> &info) { return std::string(info.param.Name); });

TEST_F(PagesH2, CommonInfo_EntryByMaterialWithoutAssembly)
{
    const TEntry entry = FirstPartRow();
    // the key names the material and the assembly shown, not the entry
    TRelInfoPartsListKey key = { { QString(), QString(), QString(), QString(), QString(),
        entry.KMatnr, entry.KMver, entry.KVari, entry.KVer } };
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"PartsList"_s, u"None"_s });
    TRelatedInfoCommonForm *form = ShowCommonInfo(key);
    // HasData and the contents are separate: the page reports no data for this key, yet its form
    // still lists the fields found through the material and the assembly shown.
    EXPECT_FALSE(page->HasData()) << "the button is off without an assembly";
    EXPECT_EQ(form->Rows.RowCount(), PartsListFieldCount());
    EXPECT_GT(form->Rows.RowCount(), 0);

    // a material the assembly does not hold: no fields
    key.Texts[5] = u"NOT-IN-THE-CATALOGUE"_s;
    form = ShowCommonInfo(key);
    EXPECT_EQ(form->Rows.RowCount(), 0);
}

TEST_F(PagesH2, CommonInfo_AFieldWithoutCaptionIsTitledWithItsName)
{
    const TEntry entry = FirstPartRow();
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"PartsList"_s, u"None"_s });
    TRelatedInfoCommonForm *form = ShowCommonInfo(entry.Key());
    ASSERT_GT(form->Rows.RowCount(), 0);
    const QString caption = form->Rows.GetCell(0, 0);
    // An empty caption would match any field that has none, and the search below would pick the
    // wrong field.
    ASSERT_FALSE(caption.isEmpty());
    // the first field shown has no caption in the viewer's language on any level
    const TEbenenDaten *standard = page->Levels.GetStandardEbene();
    ASSERT_NE(standard, nullptr);
    QString name;
    QString fieldName;
    // Finds the field behind the first row by its caption and stops at the first hit. Name()
    // identifies the field on the other levels, while GetFieldName() is the title expected later.
    for (int f = 0; f < standard->Count() && name.isEmpty(); ++f) {
        const TStuecklistenFeld &field = *standard->GetFeld(f);
        if (field.InRelatedInfo && field.Caption.GetText(config.GetViewerLanguage()) == caption) {
            name = field.Name();
            fieldName = field.GetFieldName();
        }
    }
    ASSERT_FALSE(name.isEmpty()) << "no field is captioned " << caption.toStdString();
    // The caption is removed on each level, as one left on another level could still supply the
    // title.
    for (int l = 0; l < page->Levels.Count(); ++l) {
        const TEbenenDaten &level = *page->Levels.GetEbene(l);
        for (int f = 0; f < level.Count(); ++f)
            if (level.GetFeld(f)->Name() == name)
                level.GetFeld(f)->Caption = TZubMultiSprache();
    }
    // Loads the same page again. ShowCommonInfo would make a new page with the levels from the
    // configuration and lose the captions cleared above.
    form->LoadFromPage(page);
    ASSERT_GT(form->Rows.RowCount(), 0);
    EXPECT_EQ(form->Rows.GetCell(0, 0), fieldName) << "titled with the field's name";
}

TEST_F(PagesH2, CommonInfo_LongCaptionsWrapButKeepTheirLongestWord)
{
    const TEntry entry = FirstPartRow();
    Property(
        QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TA"_s, QString(), u"value"_s);
    TNoteCategoryList list;
    TZubMultiSprache title;
    const QString word = u"Donaudampfschifffahrtsgesellschaftskapitaen"_s;
    title.SetText(language, u"Ein sehr langer Titel mit dem Wort "_s + word);
    list.Add(u"TA"_s, title);
    list.SaveToConfig(config, CommonInfoKey + u"\\CustomProperties"_s);
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"CustomProperty"_s, u"None"_s });
    TRelatedInfoCommonForm *form = ShowCommonInfo(entry.Key());
    ASSERT_EQ(form->Rows.RowCount(), 1);
    // The expected widths are measured in bold, the font the column width is worked out with; the
    // plain font would give smaller numbers.
    QFont bold = form->gridInfo->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    const int third = form->gridInfo->viewport()->width() / 3;
    const int wordWidth = metrics.horizontalAdvance(word) + 20;
    // The column is narrower than the whole caption on one line, so the caption has to wrap.
    EXPECT_LT(form->LabelWidth, metrics.horizontalAdvance(form->Rows.GetCell(0, 0)) + 20);
    // The column takes a third of the viewport, or more if the longest word needs it. With a
    // viewport of 590 and a word of 300, the third is 196 and the word with its margin 320, so the
    // column is 320 wide.
    EXPECT_EQ(form->LabelWidth, std::max(third, wordWidth));
    EXPECT_EQ(form->gridInfo->header()->sectionSize(0), form->LabelWidth);
    // the caption shows on several lines, its row as high as they are
    const QModelIndex caption = form->gridInfo->GridModel()->index(0, 0);
    EXPECT_TRUE(caption.data().toString().contains(u"<br>"_s));
    // More than two text lines high, so the row has grown with the wrapped caption.
    EXPECT_GT(form->gridInfo->visualRect(caption).height(), 2 * metrics.height());
}

TEST_F(PagesH2, CommonInfo_CopyCommandsOfTheGrid)
{
    const TEntry entry = FirstPartRow();
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TA"_s, QString(),
        u"Wert A"_s);
    Property(QString(), QString(), QString(), entry.KMatnr, entry.KMver, u"TB"_s, QString(),
        u"Wert B"_s);
    Categories({ u"TA"_s, u"TB"_s });
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"CustomProperty"_s, u"None"_s });
    TRelatedInfoCommonForm *form = ShowCommonInfo(entry.Key());
    TQKStringGrid *grid = form->gridInfo;
    ASSERT_EQ(grid->GridModel()->rowCount(), 2);
    // a right click on the second row's value
    const QPoint at = grid->visualRect(grid->GridModel()->index(1, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mousePress(grid->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::RightButton, {}, at);
    // The copy commands work from the cell that was clicked, so the click has to come before they
    // are triggered.
    EXPECT_EQ(form->ClickedColumn, 1);
    EXPECT_TRUE(form->miCopy->isEnabled());

    QClipboard *clipboard = QGuiApplication::clipboard();
    form->miCopyCell->trigger();
    EXPECT_EQ(clipboard->text().trimmed(), u"Wert B"_s);
    form->miCopyRow->trigger();
    EXPECT_EQ(clipboard->text().trimmed(), u"Titel TB\tWert B"_s);
    form->miCopyCol->trigger();
    // Copying a column or the whole grid ends each row with CR LF, the last one included, and
    // cells are parted by a tab. The cell and row commands above are compared trimmed, which
    // leaves their line ends open.
    EXPECT_EQ(clipboard->text(), u"Wert A\r\nWert B\r\n"_s);
    form->miCopyAll->trigger();
    EXPECT_EQ(clipboard->text(), u"Titel TA\tWert A\r\nTitel TB\tWert B\r\n"_s);

    // an empty grid offers nothing to copy
    config.WriteStrings(CommonInfoKey + u"\\Sort"_s, { u"None"_s, u"None"_s });
    form = ShowCommonInfo(entry.Key());
    QTest::mousePress(form->gridInfo->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_FALSE(form->miCopy->isEnabled());
}

// --- schematic links --------------------------------------------------------------------------

class SchematicLinksH2 : public PagesH2
{
protected:
    void SetUp() override
    {
        // The base fixture comes first: the search for test entries below needs the open database.
        PagesH2::SetUp();
        // the main window's schematics page holds every schematic and shows
        // the item asked for (stand-ins for the main window)
        ZubAppEvents().OnCanShowSchematic
            = [](QObject *, bool &found, const QString &, const QString &) { found = true; };
        ZubAppEvents().OnCanShowAssembly
            = [](QObject *, bool &found, const QString &, const QString &) { found = true; };
        // Records each item asked for as "schema/item". The handler captures this fixture, which
        // is why TearDown clears the events.
        ZubAppEvents().OnShowSchematicItem
            = [this](QObject *, const QString &schema, const QString &, const QString &itemId,
                  const QString &) { shown.append(schema + u'/' + itemId); };
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
        // single, none, path and partLink being filled.
        ASSERT_TRUE(FindSingleLink());
    }

    // Counts the links along the member path, so the path must already lead to the entry's
    // assembly when this is called.
    int LinkCount(const TEntry &entry)
    {
        TEDocuFromMechanikLinks links;
        GetFromMechanikLinks(dbs, links, path, entry.KVari, entry.KVer, entry.KLfdnr, false,
            entry.KMatnr, entry.KMver);
        return links.Count();
    }

    // A part row of a schematic's assembly whose material one item uses, and
    // a row of the same assembly whose material no item uses.
    bool FindSingleLink()
    {
        TZubRecords partLinks;
        dbs.ReadRecords(partLinks, u"EPARTLINK"_s, {}, {});
        for (int i = 0; i < partLinks.Count(); ++i) {
            const TZubRecord &link = *partLinks.GetRecord(i);
            const QString schema = link.ValueOrEmpty(u"EP_SCHEMA"_s);
            TZubRecord part;
            // Follows a link to its part, then through the schematic to the assembly it belongs
            // to, and at last to the catalogue rows with the part's material. A link that breaks
            // off at one of the first two steps is skipped.
            if (!dbs.ReadRecord(part, u"EPARTS"_s,
                    { schema, link.ValueOrEmpty(u"EP_SCHEMAVER"_s),
                        link.ValueOrEmpty(u"EP_PARTNO"_s) },
                    { u"EP_SCHEMA"_s, u"EP_SCHEMAVER"_s, u"EP_PARTNO"_s }))
                continue;
            TZubRecord top;
            if (!dbs.ReadRecord(top, u"EMECHLINK"_s, { schema }, { u"EM_SCHEMA"_s }))
                continue;
            TZubRecords rows;
            dbs.ReadRecords(
                rows, u"KATALOG"_s, { part.ValueOrEmpty(u"EP_LINKPARTNO"_s) }, { u"K_MATNR"_s });
            for (int r = 0; r < rows.Count(); ++r) {
                const TEntry entry = EntryOf(*rows.GetRecord(r));
                // The path is built anew for each candidate: the schematic's assembly first, then
                // the assembly holding the row. LinkCount depends on it.
                path.Clear();
                path.AddModule(top.ValueOrEmpty(u"EM_KVARI"_s), top.ValueOrEmpty(u"EM_KVER"_s));
                path.AddModule(entry.KVari, entry.KVer);
                if (LinkCount(entry) != 1)
                    continue;
                single = entry;
                // Kept for AddSecondItem, which copies this record, and for the item id the tests
                // expect.
                partLink.Assign(link);
                // a row of the same assembly without items
                TZubRecords siblings;
                dbs.ReadRecords(siblings, u"KATALOG"_s, { entry.KVari, entry.KVer },
                    { u"K_VARI"_s, u"K_VER"_s });
                for (int s = 0; s < siblings.Count(); ++s) {
                    const TEntry sibling = EntryOf(*siblings.GetRecord(s));
                    // The sibling lies in the same assembly, so the path built for the entry holds
                    // for it too.
                    if (!sibling.KMatnr.isEmpty() && LinkCount(sibling) == 0) {
                        none = sibling;
                        // Returning here leaves the path at the entry found, and the tests use it
                        // as it stands. Without a fitting sibling the search goes on and a later
                        // candidate overwrites single and partLink.
                        return true;
                    }
                }
            }
        }
        return false;
    }

    // Links the single entry's part to a second item of its schematic.
    void AddSecondItem()
    {
        TZubRecords items;
        dbs.ReadRecords(items, u"EITEMS"_s,
            { partLink.ValueOrEmpty(u"EP_SCHEMA"_s), partLink.ValueOrEmpty(u"EP_SCHEMAVER"_s) },
            { u"EI_SCHEMA"_s, u"EI_SCHEMAVER"_s });
        for (int i = 0; i < items.Count(); ++i) {
            const QString id = items.GetRecord(i)->ValueOrEmpty(u"EI_ITEMID"_s);
            // The item already linked is passed over, as linking it again would not give a second
            // one.
            if (id == partLink.ValueOrEmpty(u"EP_ITEMID"_s))
                continue;
            TZubRecord second;
            // Everything but the item's id and type is copied, so the new row links the same part
            // of the same schematic to another item.
            second.Assign(partLink);
            second.SetValue(u"EP_ITEMID"_s, id);
            second.SetValue(u"EP_ITEMTYPE"_s, items.GetRecord(i)->ValueOrEmpty(u"EI_ITEMTYPE"_s));
            dbs.InsertRecord(u"EPARTLINK"_s, second);
            return;
        }
        FAIL() << "the schematic has a single item";
    }

    bool Jump(const TEntry &entry)
    {
        // The material goes before the entry's keys here, unlike in LinkCount. The arguments are
        // strings, so a mix-up would still compile.
        return JumpToSingleSchematicLink(owner.get(), path, entry.KMatnr, entry.KMver, language,
            entry.KVari, entry.KVer, entry.KLfdnr);
    }

    TNavigationPath path;
    TEntry single;
    TEntry none;
    TZubRecord partLink;
    QStringList shown;
};

TEST_F(SchematicLinksH2, OneLinkOpensAtOnce_NoneOrTwoOpenNothing)
{
    EXPECT_TRUE(Jump(single));
    ASSERT_EQ(shown.size(), 1);
    // The slash in front makes the whole item id match and not just the end of a longer one.
    EXPECT_TRUE(shown.front().endsWith(u'/' + partLink.ValueOrEmpty(u"EP_ITEMID"_s)));

    shown.clear();
    EXPECT_FALSE(Jump(none));
    AddSecondItem();
    // Confirms that the second link is really there, so the refused jump below comes from having
    // two links and not from having none.
    EXPECT_EQ(LinkCount(single), 2);
    EXPECT_FALSE(Jump(single));
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(SchematicLinksH2, PageHasDataForLinkedEntries_UnlessDocumentLinksAreOff)
{
    // The page lives on the stack and is gone when the test body ends, before TearDown frees its
    // owner.
    TRelatedInfoEDocu edocu(owner.get());
    EXPECT_TRUE(edocu.IsAvailable());
    edocu.SetPartsListKey(single.Key(), &path);
    EXPECT_TRUE(edocu.HasData());
    config.WriteBool(u"VIEWER\\MitDokuLink"_s, false);
    // The switch takes effect on the same page object, with neither the key nor the settings
    // loaded again.
    EXPECT_FALSE(edocu.HasData());
    // Switched on again so that the last check fails for want of links and not because of the
    // setting.
    config.WriteBool(u"VIEWER\\MitDokuLink"_s, true);
    edocu.SetPartsListKey(none.Key(), &path);
    EXPECT_FALSE(edocu.HasData());
}

TEST_F(SchematicLinksH2, ListShowsARowPerItem_ItsLinksOpenTheirItem)
{
    // The second item is added before the page gets its key, so that the list has two rows to tell
    // apart.
    AddSecondItem();
    TRelatedInfoEDocu edocu(owner.get());
    edocu.SetPartsListKey(single.Key(), &path);
    auto *form = qobject_cast<TRelatedInfoEDocuForm *>(edocu.CreateDetailForm());
    ASSERT_NE(form, nullptr);
    form->LoadFromPage(&edocu);
    TFormMechToEDocuPanel &panel = *form->Panel();
    QTableWidget *grid = panel.GridLinks;
    ASSERT_EQ(panel.LinkCount(), 2);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->columnCount(), 5);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), u"Nummer"_s);
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), u"Schaltplan"_s);
    for (int row = 0; row < 2; ++row) {
        // The link carries the row number counted from 0, and GridLinksLinkClick takes the row
        // from that text.
        EXPECT_TRUE(grid->item(row, 0)->text().contains(u"href=\"Index%1\""_s.arg(row)));
        EXPECT_FALSE(grid->item(row, 4)->text().isEmpty()) << "no plan title in row " << row;
    }

    // only "Index" and a number open a link
    for (const QString &href : { u"Index"_s, u"Indexx"_s, u"Index7"_s, u"Link1"_s })
        panel.GridLinksLinkClick(href);
    // Turned away in turn: no number, letters in place of a number, a number beyond the two rows,
    // and another word in front.
    EXPECT_TRUE(shown.isEmpty());
    panel.GridLinksLinkClick(u"Index1"_s);
    ASSERT_EQ(shown.size(), 1);
    // Row 1 holds the item that was added, so the one opened must not be the item of the original
    // link.
    EXPECT_FALSE(shown.front().endsWith(u'/' + partLink.ValueOrEmpty(u"EP_ITEMID"_s)));

    // no items: the headers alone
    edocu.SetPartsListKey(none.Key(), &path);
    // Reloading the same form empties the grid in place, so the pointer taken above stays usable.
    form->LoadFromPage(&edocu);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), u"Bezeichnung"_s);
}

} // namespace
