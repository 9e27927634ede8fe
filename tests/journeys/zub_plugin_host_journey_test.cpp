// A plug-in in the program folder: the program the user starts loads it with
// its own plug-in manager, and the plug-in reaches the program through the
// API library (configuration, display texts, languages, entry picker) while
// the parts list, the search and the substitution display show what it
// answers.

#include "zub_program_fixture.h"

#include "app/widgets/zub_parts_list_page.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_routines.h"
#include "controls/zub_edit_control.h"
#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/widgets/zub_related_info_subst_form.h"
#include "search/widgets/zub_search_result_grid.h"
#include "search/widgets/zub_std_suche.h"
#include "search/widgets/zub_std_suche_und_pdf.h"
#include "search/widgets/zub_subst_suche.h"
#include "ui/widgets/zub_string_grid.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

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

    // The project's parts-list level gets a field the plug-in fills.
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
