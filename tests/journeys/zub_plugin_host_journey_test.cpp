// A plug-in in the program folder: the program the user starts loads it with
// its own plug-in manager, and the plug-in reaches the program through the
// API library (configuration, display texts, languages, entry picker) while
// the parts list, the search and the substitution display show what it
// answers.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "controls/zub_edit_control.h"
#include "controls/zub_tool_bar.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "relatedinfo/widgets/zub_subst_anz.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "app/widgets/zub_std_suche_und_pdf.h"
#include "relatedinfo/widgets/zub_subst_suche.h"
#include "search/zub_page_configuration.h"
#include "search/zub_subst_search.h"
#include "ui/widgets/zub_string_grid.h"

#include <QAbstractItemModel>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include <cstring>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class PluginHostJourney : public TProgramTest
{
protected:
    void SetUp() override
    {
        TProgramTest::SetUp();
        UseProgramFolderWith({ QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugHost.so"_s });
    }

    void Start()
    {
        StartProgram();
        window->resize(1400, 900);
        Settle();
        ASSERT_NE(window->Plugins(), nullptr);
        ASSERT_EQ(window->Plugins()->PluginCount(), 1) << "the plug-in of the program folder";
    }

    // An export of the loaded plug-in.
    template <class Fn> Fn Export(const char *name)
    {
        TAPIPluginManager *plugins = window->Plugins();
        TPlugin *plugin = plugins->GetPlugin(0);
        auto fn = reinterpret_cast<Fn>(plugins->GetPluginProc(plugin->Module(), name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    int Calls(int slot) { return Export<int32_t (*)(int32_t)>("HostCalls")(slot); }

    TFormStdStueckListe *PartsList()
    {
        const auto &pages = window->Pages();
        for (const auto &page : pages)
            if (auto *parts = qobject_cast<TMainPartsListPage *>(page->Form.data()))
                return parts->PartsList();
        return nullptr;
    }

    // The column of a layout field in the parts grid; -1 when not shown.
    static int ColumnOf(
        TFormZeichnungStueckliste &frame, const QString &table, const QString &field)
    {
        for (int c = PartsColumn::FirstLayoutColumn; c < frame.ColumnCount(); ++c)
            if (frame.Column(c).TableName == table && frame.Column(c).FieldName == field)
                return c;
        return -1;
    }

    // A row of a part (an entry with a material and no assembly below it).
    static int PartRow(TFormZeichnungStueckliste &frame)
    {
        for (int r = 0; r < frame.RowCount(); ++r)
            if (!frame.GetRow(r)->Value(PartsColumn::KMatnr).isEmpty()
                && frame.GetRow(r)->Value(PartsColumn::KSach).isEmpty())
                return r;
        return -1;
    }

    // The project's parts-list level gets the field of the journey's own
    // plug-in (a variant: the demo ships no plug-in, so no such column).
    void AddPluginFieldToTheLevel()
    {
        TZubConfigExe config;
        ASSERT_TRUE(config.OpenConfigFile(project, false));
        TStuecklistenDescription levels;
        config.GetStuecklistenDescription(levels);
        TEbenenDaten *level = levels.FindEbene(levels.StandardLevel);
        ASSERT_NE(level, nullptr);
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(u"MAT.[PLUGFELD]"_s);
        field->StdWidth = false;
        field->Width = 120;
        level->Add(std::move(field));
        config.BeginUpdate();
        config.WriteStuecklistenDescription(levels);
        config.EndUpdate();
    }
};

} // namespace

TEST_F(PluginHostJourney, PartsList_ShowsWhatThePluginSupplies)
{
    AddPluginFieldToTheLevel();
    // the hint is read over a row the flyer of schematic items covers
    SwitchOffRelInfoFlyer(project);
    Start();
    TFormStdStueckListe *list = PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    TFormZeichnungStueckliste &frame = *list->Frame();
    QTableView *grid = frame.GridListe();
    QAbstractItemModel *model = grid->model();

    // the field the plug-in hides is gone, the one it claims has its caption
    EXPECT_EQ(ColumnOf(frame, u"KATALOG"_s, u"K_MENGEART"_s), -1);
    const int claimed = ColumnOf(frame, u"MAT"_s, u"M_BESTNR"_s);
    ASSERT_GE(claimed, 0);
    EXPECT_EQ(model->headerData(claimed, Qt::Horizontal).toString(), u"Bestellnummer (Plug-in)"_s);

    // its text: the program's display text of the value (through the host
    // function record), the field it asked to be read with the row, and a
    // configuration value (through the configuration callback)
    const int row = PartRow(frame);
    ASSERT_GE(row, 0);
    TZubConfig *config = window->Config();
    const QString value = frame.GetRow(row)->Value(claimed);
    ASSERT_FALSE(value.isEmpty());
    const QString display = window->VisObject()->GetFieldDisplayText(
        u"MAT"_s, u"M_BESTNR"_s, value, config->GetDataBaseSprache());
    ASSERT_FALSE(display.isEmpty());
    TZubRecord material;
    ASSERT_TRUE(window->Dbs()->ReadRecord(material, u"MAT"_s,
        { frame.GetRow(row)->Value(PartsColumn::KMatnr),
            frame.GetRow(row)->Value(PartsColumn::KMver) },
        { u"M_MATNR"_s, u"M_VER"_s }));
    const QString status = material.Value(u"M_STATUS"_s);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(model->index(row, claimed).data().toString(),
        display + u'|' + status + u'|' + config->ReadString(u"DATABASE\\TYP"_s, QString()));

    // the bracketed field shows the plug-in's value
    const int pluginField = ColumnOf(frame, u"MAT"_s, u"[PLUGFELD]"_s);
    ASSERT_GE(pluginField, 0);
    EXPECT_EQ(frame.GetRow(row)->Value(pluginField),
        u"plug:"_s + frame.GetRow(row)->Value(PartsColumn::KMatnr));
    EXPECT_TRUE(model->index(row, pluginField)
                    .data()
                    .toString()
                    .contains(frame.GetRow(row)->Value(pluginField)));

    // the hint of a selected row leaves out the field the plug-in refuses
    const int textColumn = ColumnOf(frame, u"MAT"_s, u"M_TEXTNR"_s);
    const int numberColumn = ColumnOf(frame, u"MAT"_s, u"M_MATNR"_s);
    ASSERT_GE(textColumn, 0);
    ASSERT_GE(numberColumn, 0);
    const QRect cell = grid->visualRect(model->index(row, numberColumn));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    Settle();
    QTest::mouseMove(grid->viewport(), cell.center() + QPoint(2, 0));
    ASSERT_TRUE(WaitUntil([&] { return list->Flyer() && list->Flyer()->isVisible(); }))
        << "no hint over the selected row";
    QLabel *flyer = list->Flyer();
    EXPECT_TRUE(flyer->text().contains(frame.Column(numberColumn).Caption.toHtmlEscaped()))
        << flyer->text().toStdString();
    EXPECT_FALSE(flyer->text().contains(frame.Column(textColumn).Caption.toHtmlEscaped()))
        << flyer->text().toStdString();
    EXPECT_TRUE(flyer->text().contains(u"</b> "_s + frame.GetRow(row)->Value(PartsColumn::KMatnr)))
        << "the value as HTML, not its markup: " << flyer->text().toStdString();
    EXPECT_GT(Calls(ZUB_SLOT_CHECK_TEXT), 0);

    grid->scrollTo(model->index(row, claimed));

    EXPECT_EQ(Export<int32_t (*)()>("HostOutstanding")(), 0)
        << "the program gives back what it got";
    SavePicture(u"plugin_parts_list"_s);
}

TEST_F(PluginHostJourney, Search_TakesTheValueThePluginMakesOfTheTypedOne)
{
    Start();
    // what the plug-in makes of "PLUGTEST": the name of a part in the parts list
    TFormStdStueckListe *list = PartsList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() > 0; }));
    TFormZeichnungStueckliste &frame = *list->Frame();
    const int row = PartRow(frame);
    const int textColumn = ColumnOf(frame, u"MAT"_s, u"M_TEXTNR"_s);
    ASSERT_GE(row, 0);
    ASSERT_GE(textColumn, 0);
    QString partName = frame.GridListe()->model()->index(row, textColumn).data().toString();
    partName.remove(u"<html>"_s).remove(u"</html>"_s);
    ASSERT_FALSE(partName.isEmpty());
    Export<void (*)(const char16_t *, const char16_t *)>("HostSetSearchAlias")(
        u"PLUGTEST", reinterpret_cast<const char16_t *>(partName.utf16()));

    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    Settle();
    auto *page = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabSearch; }));
    auto *search = qobject_cast<TFormStdSuche *>(page->TabForm(TFormStdSucheUndPdf::TabParts));
    ASSERT_NE(search, nullptr);
    TQKEditControl *editor = nullptr;
    for (const TSearchEditor &entry : search->Editors())
        if (entry.FieldName == u"MAT.M_TEXTNR"_s)
            editor = entry.Editor;
    ASSERT_NE(editor, nullptr);

    QTest::mouseClick(editor->Control(), Qt::LeftButton);
    QTest::keyClicks(editor->Control(), u"PLUGTEST"_s);
    ASSERT_TRUE(WaitUntil([&] { return search->OKBtn->isEnabled(); }));
    QTest::mouseClick(search->OKBtn, Qt::LeftButton);
    // the search runs with the plug-in's value, which its field shows
    ASSERT_TRUE(WaitUntil([&] { return !search->InfoText().isEmpty(); }));
    // the search asks once; the quick search bar, which mirrors the term the
    // search ran with, reads it through the same criteria
    EXPECT_GE(Calls(ZUB_SLOT_CHANGE_SEARCH_TEXTS), 1);
    QString shown;
    editor->GetValue(shown);
    EXPECT_EQ(shown, partName) << "the editor shows the plug-in's text";
    SavePicture(u"plugin_search"_s);
}

TEST_F(PluginHostJourney, SubstitutionDisplay_ShowsThePluginsPictureAndTellsItOfAClick)
{
    Start();
    QTest::mouseClick(window->ButtonSearch(), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(WaitUntil([&] { return window->CurrentTab() == TMainWindow::TabSearch; }));
    auto *page = qobject_cast<TFormStdSucheUndPdf *>(window->SearchPage());
    ASSERT_NE(page, nullptr);
    QTabWidget *tabs = page->PageControl();
    const int tab = tabs->indexOf(page->TabSheet(TFormStdSucheUndPdf::TabSubst));
    ASSERT_GE(tab, 0) << "no substitution search";
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
    Settle();
    ASSERT_EQ(tabs->currentIndex(), tab);
    auto *search = qobject_cast<TFormSubstSuche *>(page->TabForm(TFormStdSucheUndPdf::TabSubst));
    ASSERT_NE(search, nullptr);

    // The demo's substitution as the search engine reports a hit (standing
    // in for the engine, whose hits reach the page through a part of the
    // program of its own): the first set of the chain with its item,
    // anchored at the chain's parts-list row.
    TZubRecords links;
    window->Dbs()->ReadAllRecords(links, u"S_CHAIN"_s);
    ASSERT_GT(links.Count(), 0);
    const TZubRecord *anchorLink = nullptr;
    for (int i = 0; i < links.Count(); ++i)
        if (links.GetRecord(i)->ValueOrEmpty(u"SC_ST_SOURCE"_s).isEmpty())
            anchorLink = links.GetRecord(i);
    ASSERT_NE(anchorLink, nullptr) << "the demo's chain starts at no row";
    TSubstSearch hit;
    hit.Chain.LoadFromRecord(*anchorLink);
    const QStringList setKey { hit.Chain.SC_ST_DEST, hit.Chain.SC_ST_DEST_VER };
    TZubRecord set;
    ASSERT_TRUE(
        window->Dbs()->ReadRecord(set, u"S_SET"_s, setKey, { u"ST_ST_NR"_s, u"ST_VER"_s }));
    hit.Set.LoadFromRecord(set);
    TZubRecords items;
    window->Dbs()->ReadRecords(items, u"S_ITEMS"_s, setKey, { u"SI_ST_NR"_s, u"SI_ST_VER"_s });
    ASSERT_GT(items.Count(), 0);
    hit.Item.LoadFromRecord(*items.GetRecord(0));
    search->HitFound(hit);
    search->FlushHits(false);

    // the user selects the hit: its chain shows below the grid
    QTreeView *grid = search->ResultGrid()->Grid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
        grid->visualRect(grid->model()->index(0, 1)).center());
    TRelatedInfoSubstForm *display = search->SubstDisplay();
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return display->PBSubst->isVisible(); }));
    const QList<TSubstBlock *> blocks = display->Graph().Blocks();
    ASSERT_GE(blocks.size(), 2) << "the row and the chain's sets";

    // every material line carries the plug-in's picture
    int lines = 0;
    int withPicture = 0;
    const TSubstBlockStripe *first = nullptr;
    for (TSubstBlock *block : blocks) {
        for (size_t i = 1; i < block->Stripes.size(); ++i) {
            const TSubstBlockStripe &stripe = *block->Stripes[i];
            ++lines;
            if (stripe.Pictures.Count() > 0 && stripe.Pictures.GetIconPluginIndex(0) == 0) {
                ++withPicture;
                if (first == nullptr && stripe.SetNr == hit.Chain.SC_ST_DEST)
                    first = &stripe;
            }
        }
    }
    EXPECT_EQ(withPicture, lines);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->Pictures.Icon(0).Picture.isNull());

    const QPoint at(first->PictureX + first->Pictures.Icon(0).Picture.width() / 2,
        first->PictureRect.center().y());
    display->ElScrollBox1->ensureVisible(at.x(), at.y());
    QTest::mouseClick(display->PBSubst, Qt::LeftButton, {}, at);
    EXPECT_EQ(Calls(ZUB_SLOT_SUBST_ICON_CLICKED), 1);
    EXPECT_EQ(QString::fromUtf16(Export<const char16_t *(*)()>("HostLastClickedSet")()),
        hit.Chain.SC_ST_DEST);
    SavePicture(u"plugin_substitution"_s);
}

TEST_F(PluginHostJourney, HostRecord_AnswersFromTheRunningProgram)
{
    Start();
    // what every plug-in reaches through the API library, asked as a plug-in
    // asks it
    const TExportFunktionRecordW *host = ZubApiHostFunctions();
    ASSERT_NE(host, nullptr);
    TZubConfig *config = window->Config();

    // the configuration callback reads the open project
    char value[1] = {};
    char out[256] = {};
    const int32_t length = ZubApiGetConfig(101, "DATABASE\\TYP", value, 1, out, int32_t(sizeof out));
    EXPECT_EQ(length, int32_t(std::strlen(out)));
    EXPECT_EQ(QString::fromUtf8(out), config->ReadString(u"DATABASE\\TYP"_s, QString()));
    EXPECT_FALSE(QString::fromUtf8(out).isEmpty());
    ZubApiGetConfig(27, "", value, 1, out, int32_t(sizeof out));
    EXPECT_STREQ(out, "1") << "a project file is mounted";

    // the owner form's languages and display object
    const auto text = [](const char16_t *buffer) { return QString::fromUtf16(buffer); };
    char16_t buffer[512];
    QString language;
    window->GetDataBaseLanguage(language);
    reinterpret_cast<void (*)(char16_t *, int32_t)>(host->Entry[ZUB_API_GET_DATABASE_LANGUAGE])(
        buffer, 512);
    EXPECT_EQ(text(buffer), language);
    QString documents;
    window->GetDokuLanguage(documents);
    reinterpret_cast<void (*)(char16_t *, int32_t)>(host->Entry[ZUB_API_GET_DOCUMENT_LANGUAGE])(
        buffer, 512);
    EXPECT_EQ(text(buffer), documents);
    reinterpret_cast<TZubApiGetHtmlText>(host->Entry[ZUB_API_GET_HTML_TEXT])(
        u"MAT", u"M_BESTNR", u"E-4711", reinterpret_cast<const char16_t *>(language.utf16()),
        ZUB_TRUE, buffer, 512);
    const IRefZubDataBaseDescription dictionary = config->GetDataBaseDescriptionRef();
    EXPECT_EQ(text(buffer),
        window->VisObject()->GetHtmlText(u"MAT"_s, u"M_BESTNR"_s, u"E-4711"_s,
            TVisObject::TypeOfField, true, dictionary->GetDescription(), language));
    EXPECT_TRUE(text(buffer).contains(u"E-4711"_s));
    reinterpret_cast<TZubApiFourTexts>(host->Entry[ZUB_API_GET_PRINT_TEXT])(u"MAT", u"M_BESTNR",
        u"E-4711", reinterpret_cast<const char16_t *>(language.utf16()), buffer, 512);
    EXPECT_EQ(text(buffer),
        window->VisObject()->GetPrintText(u"MAT"_s, u"M_BESTNR"_s, u"E-4711"_s, language));

    // the entry picker over the shown assembly: the user picks a row and
    // confirms (the hook gives the test the modal picker)
    TFormStdStueckListe *list = PartsList();
    ASSERT_NE(list, nullptr);
    QString picked;
    SetEntryPickerShowHook([&](TFormSelectPartsListEntries *picker) {
        TFormZeichnungStueckliste &frame = *picker->Frame();
        const int row = PartRow(frame);
        ASSERT_GE(row, 0);
        picked = frame.GetRow(row)->Value(PartsColumn::KLfdnr);
        QTableView *grid = frame.GridListe();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
            grid->visualRect(grid->model()->index(row, PartsColumn::FirstLayoutColumn)).center());
        QTest::mouseClick(picker->ButtonPanel()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    char16_t **chosen = reinterpret_cast<TZubApiSelectEntries>(
        host->Entry[ZUB_API_SELECT_PARTS_LIST_ENTRIES])(u"Auswahl", u"Welche Teile?",
        reinterpret_cast<const char16_t *>(list->ModuleNumber.utf16()),
        reinterpret_cast<const char16_t *>(list->ModuleVersion.utf16()), nullptr, nullptr, 1);
    SetEntryPickerShowHook({});
    ASSERT_NE(chosen, nullptr) << "the confirmed choice comes back";
    ASSERT_NE(chosen[0], nullptr);
    EXPECT_EQ(chosen[1], nullptr);
    TZubRecord record;
    BufferToRecord(chosen[0], record);
    EXPECT_EQ(record.ValueOrEmpty(u"K_LFDNR"_s), picked);
    EXPECT_EQ(record.ValueOrEmpty(u"K_VARI"_s), list->ModuleNumber);
    reinterpret_cast<void (*)(char16_t **)>(host->Entry[ZUB_API_FREE_RECORD_LIST])(chosen);
    EXPECT_TRUE(TProgramLog::Instance().LinesWith(u"host function"_s).isEmpty())
        << TProgramLog::Instance().LinesWith(u"host function"_s).join(u'\n').toStdString();
}
