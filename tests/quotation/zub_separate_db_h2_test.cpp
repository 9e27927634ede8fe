// The separate-database administration over real H2 databases: the
// conversion of a quotation database of version 2.2 to 2.3 through working
// copies, its cancellation, and the page base that follows the catalogue
// database and checks the version after every connection.

#include "quotation/widgets/zub_konvert_database.h"
#include "quotation/widgets/zub_other_db_main.h"
#include "quotation/widgets/zub_other_db_wizard.h"
#include "quotation/widgets/zub_select_tables.h"
#include "quotation/zub_separate_db_convert.h"

#include "config/zub_config.h"
#include "model/zub_data_dictionary.h"
#include "ui/widgets/zub_button_panel.h"

#include "zub_quotation_database_checks.h"
#include "zub_quotation_h2_fixture.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <tuple>

using namespace Qt::StringLiterals;

namespace
{

// A quotation database of the version with a user, an order and an item.
class SeparateDatabase : public testing::Test
{
protected:
    // H2 is a Java database, so the tests need a Java VM, which is started before the first of
    // them.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        SetMessageSink(&sink);
        ASSERT_TRUE(m_tmp.isValid());
        // The catalogue gets a folder of its own, apart from the quotation databases that
        // MakeQuotation puts beside it.
        QDir().mkpath(m_tmp.path() + u"/cat"_s);
        ASSERT_TRUE(quotationtest::OpenCatalogueProject(catalogue, m_tmp.path() + u"/cat"_s));
    }

    void TearDown() override
    {
        SetMessageSink(nullptr);
        // The connection is closed here because the temporary folder is the last member declared
        // and therefore the first destroyed. Its files would otherwise be removed under an open
        // database.
        dbs.SetConnected(false);
    }

    // Builds a quotation database of the given version, leaves config and dbs set up for it and
    // keeps its project file in path. With aligned the catalogue is handed to the builder too, as
    // the tests of the page and the wizard need it; the tests that convert directly pass false.
    QString MakeQuotation(const QString &version, bool aligned)
    {
        QStringList errors;
        path = quotationtest::MakeQuotationDatabase(m_tmp.path() + u"/q"_s + version, version,
            config, dbs, aligned ? &catalogue : nullptr, errors);
        EXPECT_FALSE(path.isEmpty()) << errors.join(u'\n').toStdString();
        return path;
    }

    // Opens the project file again with a configuration of its own, so it reports the version that
    // was written to disk. The config member could still show a number that was never saved.
    // MakeQuotation has to run first, since it sets path.
    double StoredVersion()
    {
        TOrderZubConfig reread;
        EXPECT_TRUE(reread.OpenConfigFile(path, true));
        return reread.GetDatabaseVersion();
    }

    // The conversion builds each table as a copy with the prefix DUT_ before it replaces the old
    // one. None of these may remain, whether the run was completed or cancelled.
    void ExpectNoWorkingCopies()
    {
        for (const char *table : { "KEYVALUE", "USERTAB", "ADDRESS", "ORDERTAB", "ORDERITEM" })
            EXPECT_FALSE(dbs.TableExists(u"DUT_"_s + QString::fromLatin1(table))) << table;
    }

    quotationtest::TSilentSink sink;
    TZubConfigExe catalogue;
    TOrderZubConfig config;
    TOrderZubDbs dbs;
    QString path;

private:
    QTemporaryDir m_tmp;
};

TEST_F(SeparateDatabase, Version22_ConvertsTo23_RowsKept)
{
    MakeQuotation(u"2.2"_s, false);
    // Makes sure that the starting point really is the old layout; with the column already there
    // the checks after the conversion would pass without one.
    ASSERT_FALSE(dbs.HasDataBaseField(u"ORDERITEM"_s, u"OI_TYPE"_s));
    QStringList captions;
    EXPECT_EQ(ConvertSeparateDatabase(dbs, OrderDatabaseVersion23, {},
                  [&](const QString &text, int) { captions.append(text); }),
        TConversionResult::Converted);
    // One caption for the start and one for each of the five tables KEYVALUE, USERTAB, ADDRESS,
    // ORDERTAB and ORDERITEM make at least 6.
    EXPECT_GE(captions.size(), 6);
    // The conversion must hand the database back connected, because the checks below go on using
    // the same object.
    ASSERT_TRUE(dbs.IsConnected());
    for (const QString &column : quotationtest::ItemColumnsFrom23)
        EXPECT_TRUE(dbs.HasDataBaseField(u"ORDERITEM"_s, column)) << column.toStdString();
    EXPECT_EQ(dbs.GetRecordCount(u"USERTAB"_s), 1);
    EXPECT_EQ(dbs.GetRecordCount(u"ORDERTAB"_s), 1);
    TZubRecord item;
    // An item is identified by its order id and its running number together, here O1 and 1.
    // Reading it by this key shows that the key columns came through as well as the values.
    ASSERT_TRUE(dbs.ReadRecordByLists(
        item, u"ORDERITEM"_s, { u"O1"_s, u"1"_s }, { u"OI_OID"_s, u"OI_LFDNR"_s }));
    EXPECT_EQ(item.ValueOrEmpty(u"OI_MATNR"_s), u"M-4711"_s);
    EXPECT_EQ(item.ValueOrEmpty(u"OI_QQUANT"_s), u"3"_s);
    ExpectNoWorkingCopies();
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.3);
    // The line above checks the configuration in memory and this one the file. A version raised in
    // only one of them would disagree with the tables at the next start.
    EXPECT_DOUBLE_EQ(StoredVersion(), 2.3);
}

TEST_F(SeparateDatabase, CancelledAfterTheFirstTable_KeepsVersion22)
{
    MakeQuotation(u"2.2"_s, false);
    int steps = 0;
    // This callback is asked during the run and cancels by returning true. It lets position 0 pass
    // and stops from position 1 on, so some work has already been done when the cancellation
    // arrives.
    EXPECT_EQ(ConvertSeparateDatabase(dbs, OrderDatabaseVersion23,
                  [&](const QString &, int position, int) { return position >= 1 && ++steps > 0; }),
        TConversionResult::Cancelled);
    ExpectNoWorkingCopies();
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.2);
    EXPECT_DOUBLE_EQ(StoredVersion(), 2.2);
    // The old table must still be in place with its row, since a cancelled run may not replace
    // anything.
    EXPECT_EQ(dbs.GetRecordCount(u"ORDERITEM"_s), 1);
}

// The rows of an older item table as they are stored.
void StoreItemQuantities(TOrderZubDbs &dbs, const QString &packageQuantity)
{
    TZubRecord item;
    ASSERT_TRUE(dbs.ReadRecordByLists(
        item, u"ORDERITEM"_s, { u"O1"_s, u"1"_s }, { u"OI_OID"_s, u"OI_LFDNR"_s }));
    // A quantity of 10 with a pack size of 4 gives 10 / 4 = 2.5 packages, the value the conversion
    // tests expect when the package quantity was empty.
    item.SetValue(u"OI_QQUANT"_s, u"10"_s);
    item.SetValue(u"OI_QPACKSIZE"_s, u"4"_s);
    // An empty text means that the package quantity is still to be worked out; any other value has
    // to survive the conversion.
    item.SetValue(u"OI_QQUANTUOI"_s, packageQuantity);
    item.SetValue(u"OI_OQUANT"_s, u"6"_s);
    item.SetValue(u"OI_OPACKSIZE"_s, u"2.5"_s); // no whole number: nothing to divide by
    QStringList errors;
    dbs.UpdateRecord(
        u"ORDERITEM"_s, { u"OI_OID"_s, u"OI_LFDNR"_s }, &errors, item, { u"O1"_s, u"1"_s });
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Reads one column of the item O1/1 as text. EXPECT_TRUE is used because ASSERT_TRUE can only
// stand in functions that return void.
QString ItemValue(TOrderZubDbs &dbs, const QString &field)
{
    TZubRecord item;
    EXPECT_TRUE(dbs.ReadRecordByLists(
        item, u"ORDERITEM"_s, { u"O1"_s, u"1"_s }, { u"OI_OID"_s, u"OI_LFDNR"_s }));
    return item.ValueOrEmpty(field);
}

TEST_F(SeparateDatabase, RecordHook_FillsThePackageQuantitiesOfConvertedItems)
{
    MakeQuotation(u"2.2"_s, false);
    StoreItemQuantities(dbs, QString());
    QStringList tablesSeen;
    // The last callback sees each record on its way into the new table and may change it. The two
    // empty arguments before it are the cancel check and the captions, which may both be left out.
    EXPECT_EQ(ConvertSeparateDatabase(dbs, OrderDatabaseVersion23, {}, {},
                  [&](const QString &table, TZubRecord &record) {
                      // The hook runs once per record, so a table is noted only the first time it
                      // appears.
                      if (!tablesSeen.contains(table))
                          tablesSeen.append(table);
                      // The hook is called for every table and is given the table's name, so
                      // FillPackageQuantities has to decide by itself which records concern it.
                      FillPackageQuantities(table, record);
                  }),
        TConversionResult::Converted);
    EXPECT_TRUE(tablesSeen.contains(u"ORDERITEM"_s));
    EXPECT_TRUE(tablesSeen.contains(u"USERTAB"_s));
    EXPECT_EQ(ItemValue(dbs, u"OI_QQUANTUOI"_s), u"2.5"_s);
    // The order side has a pack size of 2.5, which is not a whole number, so its package quantity
    // stays empty and is not set to 6 / 2.5 = 2.4.
    EXPECT_EQ(ItemValue(dbs, u"OI_OQUANTUOI"_s), QString());
    EXPECT_EQ(ItemValue(dbs, u"OI_MATNR"_s), u"M-4711"_s);
    EXPECT_EQ(dbs.GetRecordCount(u"ORDERITEM"_s), 1);
}

TEST_F(SeparateDatabase, RecordHook_KeepsAPackageQuantityThatIsThere)
{
    MakeQuotation(u"2.2"_s, false);
    StoreItemQuantities(dbs, u"7"_s);
    EXPECT_EQ(ConvertSeparateDatabase(dbs, OrderDatabaseVersion23, {}, {}, FillPackageQuantities),
        TConversionResult::Converted);
    // Calculated from 10 and 4 the value would be 2.5; the 7 shows that a quantity already entered
    // has priority.
    EXPECT_EQ(ItemValue(dbs, u"OI_QQUANTUOI"_s), u"7"_s);
}

TEST_F(SeparateDatabase, TableChoice_ConvertsOnlyTheChosenTables)
{
    MakeQuotation(u"2.2"_s, false);
    QStringList captions;
    // The choice is passed by address, so the list has to live until the call returns. The tests
    // that pass no list get every table converted.
    const QStringList chosen { u"ORDERITEM"_s };
    EXPECT_EQ(ConvertSeparateDatabase(dbs, OrderDatabaseVersion23, {},
                  [&](const QString &text, int) { captions.append(text); }, {}, &chosen),
        TConversionResult::Converted);
    // the start line and the one table
    EXPECT_EQ(captions.size(), 2) << captions.join(u", "_s).toStdString();
    for (const QString &column : quotationtest::ItemColumnsFrom23)
        EXPECT_TRUE(dbs.HasDataBaseField(u"ORDERITEM"_s, column)) << column.toStdString();
    EXPECT_EQ(dbs.GetRecordCount(u"USERTAB"_s), 1);
    ExpectNoWorkingCopies();
    // The version rises although the other tables were not rebuilt. That is consistent only
    // because the one table with new columns, ORDERITEM, was among those chosen.
    EXPECT_DOUBLE_EQ(StoredVersion(), 2.3);
}

TEST_F(SeparateDatabase, SelectTables_FixesWhatMustBeRebuiltAndOffersTheRest)
{
    MakeQuotation(u"2.2"_s, false);
    // Finds the entry by the table name kept in its item data and not by the visible text; a null
    // result means that the form does not list the table.
    const auto entry = [](TFormSelectTables &form, const QString &table) -> QTreeWidgetItem * {
        for (int i = 0; i < form.TreeTables->topLevelItemCount(); ++i) {
            QTreeWidgetItem *item = form.TreeTables->topLevelItem(i);
            if (item->data(0, TFormSelectTables::TableNameRole).toString() == table)
                return item;
        }
        return nullptr;
    };
    {
        TFormSelectTables form(dbs, true, u"Tabellen konvertieren"_s, false,
            OrderDatabaseVersion23);
        EXPECT_EQ(form.PanelTitle->text(), u"Tabellen konvertieren"_s);
        // the item table has new columns in 2.3: it is rebuilt whatever the
        // user says; the others are the user's, unchecked at first
        QTreeWidgetItem *items = entry(form, u"ORDERITEM"_s);
        QTreeWidgetItem *users = entry(form, u"USERTAB"_s);
        ASSERT_NE(items, nullptr);
        ASSERT_NE(users, nullptr);
        // Checked but not selectable is how the form marks a table that must be rebuilt: the user
        // sees it and cannot take it out.
        EXPECT_FALSE(TFormSelectTables::IsSelectable(items));
        EXPECT_EQ(items->checkState(0), Qt::Checked);
        EXPECT_TRUE(TFormSelectTables::IsSelectable(users));
        EXPECT_EQ(users->checkState(0), Qt::Unchecked);
        EXPECT_EQ(form.CheckedTables(), QStringList { u"ORDERITEM"_s });
        EXPECT_TRUE(form.ButtonOk->isEnabled());
        form.ButtonSelectAll->click();
        EXPECT_TRUE(form.CheckedTables().contains(u"USERTAB"_s));
        // Select none clears only the free entries, so the result falls back to the fixed table
        // and never to an empty list while one must be rebuilt.
        form.ButtonSelectNone->click();
        EXPECT_EQ(form.CheckedTables(), QStringList { u"ORDERITEM"_s });
    }
    {
        // a table of the project's own that the target does not describe is
        // the user's choice
        TZubDataBaseDescription dictionary;
        // The description is read, extended by one table and written back. The table is only
        // described here and not created in the database.
        config.GetDataBaseDescription(dictionary);
        dictionary.AddTable(u"NOTIZEN"_s, QString(), 0, 0);
        dictionary.AddField(
            u"NOTIZEN"_s, u"N_TEXT"_s, QString(), 40, FeldTyp::String, 0, 0, false);
        config.WriteDataBaseDescription(dictionary);
        TFormSelectTables form(dbs, true, QString(), false, OrderDatabaseVersion23);
        QTreeWidgetItem *notes = entry(form, u"NOTIZEN"_s);
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(TFormSelectTables::IsSelectable(notes));
        EXPECT_EQ(notes->checkState(0), Qt::Unchecked);
    }
    {
        // with the database checked every table that fails its check is fixed
        // and the free ones start checked
        dbs.GetDriver().DropTable(u"ADDRESS"_s, QString());
        // ADDRESS has just been dropped from the database while the description still lists it, so
        // its check fails and the table becomes fixed. USERTAB passes and stays free.
        TFormSelectTables form(dbs, false, QString(), true, OrderDatabaseVersion23);
        // An empty title hides its panel. isVisibleTo() is needed because the form itself is not
        // shown in this test.
        EXPECT_FALSE(form.PanelTitle->isVisibleTo(&form));
        QTreeWidgetItem *addresses = entry(form, u"ADDRESS"_s);
        ASSERT_NE(addresses, nullptr);
        EXPECT_FALSE(TFormSelectTables::IsSelectable(addresses));
        EXPECT_EQ(addresses->checkState(0), Qt::Checked);
        // In the form without the database check the same free table started unchecked, so the
        // default depends on how the form is opened.
        EXPECT_EQ(entry(form, u"USERTAB"_s)->checkState(0), Qt::Checked);
    }
}

TEST_F(SeparateDatabase, ChooseTables_OkGivesTheCheckedTables_CancelNone)
{
    MakeQuotation(u"2.2"_s, false);
    // ChooseTables blocks in its modal dialog, so the click has to be queued before the call. The
    // timer of 0 ms fires in the dialog's own event loop, where the form is the active modal
    // widget.
    const auto answer = [](const QString &button) {
        QTimer::singleShot(0, [button] {
            auto *form = qobject_cast<TFormSelectTables *>(QApplication::activeModalWidget());
            if (form == nullptr) {
                ADD_FAILURE() << "the table choice does not show";
                return;
            }
            form->findChild<QPushButton *>(button)->click();
        });
    };
    // The entry is no table name. It has to survive Cancel unchanged, and Ok has to replace it
    // instead of adding to it.
    QStringList tables { u"left as it was"_s };
    answer(u"ButtonCancel"_s);
    EXPECT_FALSE(ChooseTables(nullptr, dbs, tables, true, QString(), false,
        OrderDatabaseVersion23));
    EXPECT_EQ(tables, QStringList { u"left as it was"_s });
    answer(u"ButtonOk"_s);
    EXPECT_TRUE(ChooseTables(nullptr, dbs, tables, true, QString(), false,
        OrderDatabaseVersion23));
    EXPECT_EQ(tables, QStringList { u"ORDERITEM"_s });
}

// Both halves use the same database, so the cancelled run must leave it in a state from which the
// second run can still convert.
TEST_F(SeparateDatabase, Window_WithTableChoice_ConvertsTheChoice_CancelKeepsTheVersion)
{
    MakeQuotation(u"2.2"_s, false);
    {
        TKonvertDataBase window(&dbs, OrderDatabaseVersion23, nullptr, true);
        // The window would start by itself through this timer. Stopping it makes Run() happen only
        // where the test calls it, after the choice has been replaced.
        window.StartTimer->stop();
        // the user cancels the choice
        window.ChooseTablesStep = [](QStringList &) { return false; };
        window.Run();
        EXPECT_TRUE(window.Cancelled());
        EXPECT_FALSE(window.Converted());
        EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.2);
        // Cancelling the choice comes before any table is touched, so the new column must still be
        // missing.
        EXPECT_FALSE(dbs.HasDataBaseField(u"ORDERITEM"_s, u"OI_TYPE"_s));
    }
    StoreItemQuantities(dbs, QString());
    // The last argument is the record hook that the window passes on to the conversion; the
    // quantities stored just above give it 10 / 4 to work out.
    TKonvertDataBase window(
        &dbs, OrderDatabaseVersion23, nullptr, true, FillPackageQuantities);
    window.StartTimer->stop();
    // Stands in for the dialog: it fills the list and returns true as Ok would.
    window.ChooseTablesStep = [](QStringList &tables) {
        tables = { u"ORDERITEM"_s };
        return true;
    };
    window.Run();
    EXPECT_TRUE(window.Converted());
    EXPECT_TRUE(dbs.HasDataBaseField(u"ORDERITEM"_s, u"OI_TYPE"_s));
    EXPECT_EQ(ItemValue(dbs, u"OI_QQUANTUOI"_s), u"2.5"_s);
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.3);
}

// The page base on its own quotation configuration and database.
class TTestOtherDBPage : public TFormOtherDBMain
{
public:
    using TFormOtherDBMain::TFormOtherDBMain;
    void ConvertRecord(const QString &, TZubRecord &) override { }
    TZubConfig *GetOtherConfig() override { return Config; }
    TZubDbsBase *GetOtherDbs() override { return Dbs; }
    QString GetOlderVersionText() override { return u"older"_s; }
    void AfterFirstConnect() override { }
    // Counts only connections that came out of a conversion, so a test can tell these from a plain
    // connect.
    void AfterConnect(bool converted) override { Converted += converted ? 1 : 0; }
    // Neither this pointer nor the next is owned. Page() sets them before the page opens its
    // project, and the fixture's objects behind them have to outlive the page.
    TZubConfig *Config = nullptr;
    TZubDbsBase *Dbs = nullptr;
    int Converted = 0;
};

// Adds a connected catalogue database and a host form to the quotation database, since the page
// takes its catalogue from the host it is created on.
class OtherDBPage : public SeparateDatabase
{
protected:
    void SetUp() override
    {
        SeparateDatabase::SetUp();
        catalogueDbs.SetConfig(&catalogue);
        catalogueDbs.SetConnected(true);
        ASSERT_TRUE(catalogueDbs.IsConnected());
        host.SetConfig(&catalogue);
        host.SetDbs(&catalogueDbs);
    }
    void TearDown() override
    {
        // The page goes first, while the databases and the host it points to are still there. Only
        // then is the catalogue disconnected, followed by the base class, which closes the
        // quotation database.
        page.reset();
        catalogueDbs.SetConnected(false);
        SeparateDatabase::TearDown();
    }

    // Starts a page the way the program would with this project file remembered in the catalogue;
    // an empty name stands for a catalogue that has no quotation system yet. A second call
    // replaces the page of the first, so older references must not be used any more.
    TTestOtherDBPage &Page(const QString &project)
    {
        // MakeQuotation leaves the database connected. It is closed here so that a later
        // connection can only have been made by the page.
        dbs.SetConnected(false);
        dbs.SetConfig(&config);
        catalogue.WriteFileName(u"USER\\Quotation\\QuotationQKK"_s, project);
        page = std::make_unique<TTestOtherDBPage>(&host);
        page->Config = &config;
        page->Dbs = &dbs;
        page->ConfigKeyPath = u"USER\\Quotation\\QuotationQKK"_s;
        page->SyncEntries = QuotationSyncEntries();
        page->RequiredVersion = OrderDatabaseVersion23;
        // Has to come last, because it looks up the remembered name under ConfigKeyPath and opens
        // it through the configuration set above.
        page->OpenRemembered();
        return *page;
    }

    TZubDbsExe catalogueDbs;
    TZubForm host;
    std::unique_ptr<TTestOtherDBPage> page;
};

TEST_F(OtherDBPage, FollowsTheCatalogueDatabase)
{
    const QString project = MakeQuotation(u"2.3"_s, true);
    TTestOtherDBPage &p = Page(project);
    ASSERT_TRUE(p.IsConfigured());
    // A remembered project makes the page configured but does not connect it. The connection waits
    // until the catalogue database is reported as connected.
    EXPECT_FALSE(dbs.IsConnected());
    p.DatabaseChanged(&catalogueDbs, true);
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_TRUE(sink.Texts.isEmpty());
    EXPECT_EQ(p.GetSecondDbs(), &dbs);
    catalogueDbs.SetConnected(false);
    p.DatabaseChanged(&catalogueDbs, false);
    EXPECT_FALSE(dbs.IsConnected());
    // Losing the catalogue database closes the connection only. The project stays chosen, so the
    // next connect needs no new setup.
    EXPECT_TRUE(p.IsConfigured());
}

TEST_F(OtherDBPage, Version22_AsksAndNoLeavesItUnconfigured)
{
    const QString project = MakeQuotation(u"2.2"_s, true);
    TTestOtherDBPage &p = Page(project);
    // This stub must not be reached. The question about the old version comes first, and the
    // silent sink does not answer it with Yes.
    p.RunConversion = [](TZubDbsBase &, double) {
        ADD_FAILURE() << "converted without asking";
        return true;
    };
    p.DatabaseChanged(&catalogueDbs, true);
    ASSERT_EQ(sink.Texts.size(), 1);
    EXPECT_TRUE(sink.Texts[0].startsWith(u"older"_s));
    EXPECT_FALSE(p.IsConfigured());
    EXPECT_FALSE(dbs.IsConnected());
    // After the refusal the page falls back on a temporary project file, so it still has a
    // configuration to work with while it counts as unconfigured.
    EXPECT_FALSE(p.TemporaryProjectFile().isEmpty());
    // the remembered name stays for the next start
    EXPECT_EQ(catalogue.ReadFileName(u"USER\\Quotation\\QuotationQKK"_s, QString()), project);
}

TEST_F(OtherDBPage, FailedConversion_LeavesItUnconfigured_AConvertedOneStays)
{
    class TYes : public quotationtest::TSilentSink
    {
    public:
        // Answers every question with Yes, which leads past the version question to the conversion
        // itself.
        int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
        {
            Texts.append(text);
            return MsgDlgButtonResult(mbYes);
        }
    } yes;
    SetMessageSink(&yes);
    const QString project = MakeQuotation(u"2.2"_s, true);
    {
        TTestOtherDBPage &p = Page(project);
        // The stub reports failure without touching the database, so the same project is still of
        // version 2.2 when the second half converts it.
        p.RunConversion = [](TZubDbsBase &, double) { return false; };
        p.DatabaseChanged(&catalogueDbs, true);
        EXPECT_FALSE(p.IsConfigured());
        EXPECT_FALSE(dbs.IsConnected());
        EXPECT_EQ(p.Converted, 0);
    }
    TTestOtherDBPage &p = Page(project);
    // Now the real conversion runs, and its three possible outcomes are reduced to success or not,
    // as the page expects.
    p.RunConversion = [](TZubDbsBase &database, double version) {
        return ConvertSeparateDatabase(database, version) == TConversionResult::Converted;
    };
    p.DatabaseChanged(&catalogueDbs, true);
    EXPECT_TRUE(p.IsConfigured());
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_EQ(p.Converted, 1);
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.3);
    // The answering sink is a local object, so the fixture's one is put back before it goes out of
    // scope.
    SetMessageSink(&sink);
}

TEST_F(OtherDBPage, WizardNotConfirmed_NothingConnectedNorRemembered)
{
    TTestOtherDBPage &p = Page(QString());
    int shown = 0;
    p.RunWizard = [&shown](const TZubDataBaseDescription &, TOtherDBHelper &) {
        ++shown;
        return false;
    };
    EXPECT_FALSE(p.Connect(&TOrderDBHelper::Create));
    // Connect must have reached the wizard exactly once. The empty state checked below is then the
    // result of the refusal and not of an earlier exit.
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(p.IsConfigured());
    EXPECT_FALSE(dbs.IsConnected());
    EXPECT_TRUE(catalogue.ReadFileName(u"USER\\Quotation\\QuotationQKK"_s, QString()).isEmpty());
}

TEST_F(OtherDBPage, MissingProject_StartsUnconfigured)
{
    // The name is remembered but there is no such file. The page has to start without it and must
    // not connect when the catalogue does.
    TTestOtherDBPage &p = Page(u"/nowhere/gone.zqo"_s);
    EXPECT_FALSE(p.IsConfigured());
    p.DatabaseChanged(&catalogueDbs, true);
    EXPECT_FALSE(dbs.IsConnected());
    // The name is copied because the page is destroyed next, and the file has to be looked for
    // afterwards: the page removes its temporary project file when it goes.
    const QString temporary = p.TemporaryProjectFile();
    EXPECT_FALSE(temporary.isEmpty());
    page.reset();
    EXPECT_FALSE(QFile::exists(temporary));
}

} // namespace

namespace
{

class YesSink : public quotationtest::TSilentSink
{
public:
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons buttons, TMsgDlgBtn) override
    {
        Texts.append(text);
        // The wizard shows questions as well as plain notices. Yes is returned only where that
        // button is offered, otherwise OK, so no message gets an answer it did not allow.
        return buttons.Contains(mbYes) ? MsgDlgButtonResult(mbYes) : MsgDlgButtonResult(mbOK);
    }
};

class OtherDBWizard : public OtherDBPage
{
protected:
    // The wizard keeps a pointer to kind, so the caller has to hold the helper for as long as the
    // wizard lives.
    std::unique_ptr<TFormOtherDBOptionenWizard> Wizard(TOtherDBHelper &kind)
    {
        TZubDataBaseDescription dictionary;
        catalogue.GetDataBaseDescription(dictionary);
        auto wizard
            = std::make_unique<TFormOtherDBOptionenWizard>(dictionary, &catalogue, &kind, &host);
        wizard->show();
        return wizard;
    }
};

TEST_F(OtherDBWizard, ExistingFile_PreselectsConnect_StartClosesAtOnce)
{
    const QString project = MakeQuotation(u"2.3"_s, true);
    // The database is closed first, so the last check of the test can show that Start did not open
    // it.
    dbs.SetConnected(false);
    const auto kind = TOrderDBHelper::Create(&config, &dbs);
    auto wizard = Wizard(*kind);
    EXPECT_EQ(wizard->windowTitle(), u"Angebotssystem konfigurieren"_s);
    EXPECT_EQ(wizard->Buttons->GetButton(btStarten)->text(), u"Speichern"_s);
    EXPECT_EQ(wizard->edtConfigFile->text(), project);
    EXPECT_EQ(wizard->Mode(), TFormOtherDBOptionenWizard::ModeConnect);
    QPushButton *next = wizard->Buttons->GetButton(btWeiter);
    EXPECT_TRUE(next->isEnabled());
    // the user may leave the wizard from its first tab on
    EXPECT_TRUE(wizard->Buttons->GetButton(btEnde)->isEnabled());
    wizard->NextClick();
    EXPECT_EQ(wizard->CurrentTab(), TFormOtherDBOptionenWizard::TabSelectConfigFile);
    // The file selection is the last tab when connecting to an existing file, so there is nothing
    // to go on to.
    EXPECT_FALSE(next->isEnabled());
    EXPECT_TRUE(wizard->Buttons->GetButton(btEnde)->isEnabled());
    // the catalogue's own project file is refused
    wizard->edtConfigFile->setText(catalogue.GetConfigFileName());
    QStringList messages;
    EXPECT_FALSE(wizard->CheckTab(messages));
    EXPECT_EQ(messages, QStringList { u"Konfigurationsdatei darf nicht ausgewählt werden!"_s });
    // CheckTab adds to the list it is given. Without clearing it the next comparison would also
    // find the message about the catalogue's file.
    messages.clear();
    wizard->edtConfigFile->clear();
    EXPECT_FALSE(wizard->CheckTab(messages));
    EXPECT_EQ(messages, QStringList { u"Bitte wählen Sie einen gültigen Dateinamen"_s });
    wizard->edtConfigFile->setText(project);
    wizard->StartClick();
    EXPECT_EQ(wizard->result(), int(QDialog::Accepted));
    // Start only accepts the choice here; connecting is left to the page that ran the wizard.
    EXPECT_FALSE(dbs.IsConnected());
}

// A page just disconnected from its database offers it again: the proposed
// file when it exists, nothing for a file that is gone.
TEST_F(OtherDBWizard, UnconfiguredPage_OffersTheProposedFileWhenItExists)
{
    const QString project = MakeQuotation(u"2.3"_s, true);
    TTestOtherDBPage &p = Page(QString());
    ASSERT_FALSE(p.IsConfigured());
    // The same proposal is made once with the file in place and once with ".gone" added to its
    // name. The missing file gives an empty field and the mode for a new database.
    for (const auto &[proposed, shown, mode] :
        { std::tuple { project, project, TFormOtherDBOptionenWizard::ModeConnect },
            std::tuple { project + u".gone"_s, QString(), TFormOtherDBOptionenWizard::ModeNew } }) {
        SCOPED_TRACE(proposed.toStdString());
        TZubDataBaseDescription dictionary;
        catalogue.GetDataBaseDescription(dictionary);
        const auto kind = TOrderDBHelper::Create(&config, &dbs);
        TFormOtherDBOptionenWizard wizard(dictionary, &catalogue, kind.get(), &p);
        // The proposal has to be set before the wizard is shown, because the field and the mode
        // are expected to be filled in by then.
        wizard.SetProposedFile(proposed);
        wizard.show();
        EXPECT_EQ(wizard.edtConfigFile->text(), shown);
        EXPECT_EQ(wizard.Mode(), mode);
        EXPECT_TRUE(wizard.Buttons->GetButton(btEnde)->isEnabled());
    }
}

TEST_F(OtherDBWizard, NewDatabase_IsCreatedAndConnected_ThePageIsConfigured)
{
    YesSink yes;
    SetMessageSink(&yes);
    TTestOtherDBPage &p = Page(QString());
    ASSERT_FALSE(p.IsConfigured());
    const QString temporary = p.TemporaryProjectFile();
    ASSERT_FALSE(temporary.isEmpty());
    // No quotation database was made in this test, so path is empty and the new project goes into
    // the folder of the catalogue's project file.
    const QString project
        = QFileInfo(path.isEmpty() ? catalogue.GetConfigFileName() : path).absolutePath()
        + u"/neu.zqo"_s;
    // Takes the place of the modal run: the wizard is shown, filled in and started by code, and
    // its result is passed back as the answer of a user would be.
    p.RunWizard = [&](const TZubDataBaseDescription &dictionary, TOtherDBHelper &kind) {
        TFormOtherDBOptionenWizard wizard(dictionary, &catalogue, &kind, &p);
        wizard.show();
        // an unconfigured page: no file yet, a new database
        EXPECT_TRUE(wizard.edtConfigFile->text().isEmpty());
        EXPECT_EQ(wizard.Mode(), TFormOtherDBOptionenWizard::ModeNew);
        wizard.NextClick();
        // The name is entered after the step to the file tab and before Start, which creates the
        // database and its project under this name.
        wizard.edtConfigFile->setText(project);
        wizard.StartClick();
        return wizard.result() == QDialog::Accepted;
    };
    // With no project configured this has to run the wizard, and it returns true only once the
    // page has a database it can use.
    ASSERT_TRUE(p.EnsureConfigured(&TOrderDBHelper::Create, u"Kein Angebotssystem"_s));
    EXPECT_TRUE(p.IsConfigured());
    EXPECT_TRUE(dbs.IsConnected());
    EXPECT_TRUE(dbs.TableExists(u"ORDERITEM"_s));
    EXPECT_TRUE(yes.Texts.contains(u"Datenbank wurde erfolgreich erzeugt"_s));
    // Only the file name is compared, so the test does not depend on how the folder is written in
    // the stored path.
    EXPECT_EQ(
        QFileInfo(catalogue.ReadFileName(u"USER\\Quotation\\QuotationQKK"_s, QString())).fileName(),
        u"neu.zqo"_s);
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.3);
    // the temporary project file is gone and forgotten
    EXPECT_FALSE(QFile::exists(temporary));
    EXPECT_TRUE(p.TemporaryProjectFile().isEmpty());
    // The sink made in this test ends with it, so the fixture's own takes over again before
    // TearDown.
    SetMessageSink(&sink);
}

} // namespace

namespace
{

TEST_F(SeparateDatabase, Window_WithoutWarnings_ReportsOk_CancelAfterTheRunCloses)
{
    MakeQuotation(u"2.2"_s, false);
    EXPECT_TRUE(RunDatabaseConversion(nullptr, &dbs, OrderDatabaseVersion23));
    EXPECT_DOUBLE_EQ(config.GetDatabaseVersion(), 2.3);
    ExpectNoWorkingCopies();
    // a finished run's Abbrechen closes the window without asking
    TKonvertDataBase window(&dbs, OrderDatabaseVersion23);
    window.StartTimer->stop();
    // The database already has version 2.3 by now. A further run to the same version still ends as
    // converted and without warnings.
    window.Run();
    EXPECT_TRUE(window.Converted());
    EXPECT_TRUE(window.Warnings().isEmpty());
    // The number of messages is noted after the run, so that the comparison below covers only what
    // CancelClick() itself might ask.
    const int asked = int(sink.Texts.size());
    window.CancelClick();
    // The dialog result is Rejected even though the conversion succeeded, so a caller has to ask
    // Converted() and not rely on the result.
    EXPECT_EQ(window.result(), int(QDialog::Rejected));
    EXPECT_EQ(sink.Texts.size(), asked);
}

} // namespace
