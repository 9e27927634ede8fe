// The price import as the user reaches it: "Preisinformation einlesen..." in
// the options menu opens the price file dialog, the user names a price file
// and loads it, then chooses the prices to show; a price file named on the
// command line is loaded at start without the user.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "exchange/widgets/zub_price_import_choice.h"
#include "exchange/widgets/zub_price_import_dialog.h"
#include "exchange/widgets/zub_price_import_wizard.h"
#include "exchange/zub_import_mapping.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_std_stueckliste.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_interaction.h"

#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTreeView>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

class ImportJourney : public TProgramTest
{
protected:
    void TearDown() override
    {
        ResetInteractionMode();
        TProgramTest::TearDown();
    }

    QString PriceFile(const QByteArray &rows)
    {
        const QString path = folder + u"/preise.txt"_s;
        WriteBytes(path, "Material\tPreis\tWaehrung\tLand\tVersion\r\n" + rows);
        return path;
    }

    // The stored price of the material's version 1 in DE and EUR; empty when
    // none.
    QString StoredPrice(const QString &material)
    {
        TZubRecord record;
        if (!window->Dbs()->ReadRecord(record, u"PREISE"_s,
                { material, u"1"_s, u"EUR"_s, u"DE"_s },
                { u"P_MATNR"_s, u"P_MVER"_s, u"P_WKZ"_s, u"P_IDKEY"_s }))
            return QString();
        return record.ValueOrEmpty(u"P_PREIS"_s);
    }

    // The parts list of the catalogue page the start shows, once it has rows.
    TFormStdStueckListe *ShownPartsList()
    {
        TMainPartsListPage *page = FirstPartsListPage(*window);
        if (page == nullptr)
            return nullptr;
        TFormStdStueckListe *list = page->PartsList();
        return WaitUntil([&] { return list->Frame()->RowCount() > 0; }) ? list : nullptr;
    }

    // The text of the price column in the row of the material; "no price
    // column" or "no row" when the grid has none.
    static QString PriceShown(TFormStdStueckListe &list, const QString &material)
    {
        QAbstractItemModel *model = list.Frame()->GridListe()->model();
        int priceColumn = -1;
        int materialColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (title.startsWith(u"Preis"_s) && priceColumn < 0)
                priceColumn = c;
            if (title == u"Materialnummer"_s)
                materialColumn = c;
        }
        if (priceColumn < 0 || materialColumn < 0)
            return u"no price column"_s;
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, materialColumn).data().toString().contains(material))
                return QTextDocumentFragment::fromHtml(model->index(r, priceColumn).data().toString())
                    .toPlainText()
                    .trimmed();
        }
        return u"no row"_s;
    }

    static void SaveWidgetPicture(QWidget &widget, const QString &name)
    {
        const QString pictures = QString::fromUtf8(ZUB_JOURNEY_PICTURES);
        QDir().mkpath(pictures);
        widget.grab().save(pictures + u'/' + name + u".png"_s, "PNG");
    }
};

TEST_F(ImportJourney, OptionsMenuLoadsAPriceFile_ThenTheUserChoosesThePrices)
{
    // a new price for a part of the machine's parts list, which the start shows
    const QString file
        = PriceFile("JRN-1\t12,50\tEUR\tDE\t1\r\n100.361.00\t77,70\tEUR\tDE\t1\r\n");
    StartProgram();
    TFormStdStueckListe *list = ShownPartsList();
    ASSERT_NE(list, nullptr);
    const int rowsBefore = list->Frame()->RowCount();
    ASSERT_GT(rowsBefore, 0);
    auto *options = window->findChild<QMenu *>(u"Optionen1"_s);
    ASSERT_NE(options, nullptr);
    QAction *load = window->MenuItem(u"mnu_ImportPreise"_s);
    ASSERT_NE(load, nullptr);
    auto *bar = window->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(options->menuAction()).center());
    Settle();
    ASSERT_TRUE(options->isVisible());
    ASSERT_TRUE(load->isVisible() && load->isEnabled()) << load->toolTip().toStdString();

    // the user names the file and loads it
    SetNonInteractive(false);
    bool loaded = false;
    WhenModal<TFormPreisDlg>([&](TFormPreisDlg &dialog) {
        QLineEdit *edit = dialog.Fne1->Edit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, file);
        SaveWidgetPicture(dialog, u"price_file_dialog"_s);
        loaded = true;
        QTest::mouseClick(dialog.BtnLoad, Qt::LeftButton);
    });
    // then the choice of the prices shown: all countries, the first row, OK
    QString chosen;
    WhenModal<TFormSelectPreise>([&](TFormSelectPreise &dialog) {
        // on the button's circle: a radio button takes clicks on its circle and text
        QTest::mouseClick(dialog.rbAll, Qt::LeftButton, {}, QPoint(8, dialog.rbAll->height() / 2));
        if (dialog.Grid1->rowCount() == 0) {
            dialog.reject();
            return;
        }
        QTableWidget *grid = dialog.Grid1;
        QTest::mousePress(
            grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
        QTest::mouseRelease(
            grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(0, 1)).center());
        chosen = grid->item(0, 1)->text() + u'/' + grid->item(0, 2)->text();
        SaveWidgetPicture(dialog, u"price_choice"_s);
        QTest::mouseClick(dialog.ButtonPanel->GetButton(btOK), Qt::LeftButton);
    });
    QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(load).center());
    ASSERT_TRUE(WaitUntil([&] { return QApplication::activeModalWidget() == nullptr; }));
    SetNonInteractive(true);
    ASSERT_TRUE(loaded) << "the price file dialog did not show";
    EXPECT_EQ(StoredPrice(u"JRN-1"_s).toDouble(), 12.5);
    EXPECT_EQ(chosen, u"DE/EUR"_s);
    EXPECT_EQ(window->Config()->ReadString(u"USER\\Preis\\aktlkz"_s, QString()), u"DE"_s);
    EXPECT_EQ(window->Config()->GetCurrency(), u"EUR"_s);
    const QStringList faults = TProgramLog::Instance().LinesWith(u"no handler registered"_s);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    // the parts list the user had open shows its rows again, with the new price
    ASSERT_TRUE(WaitUntil([&] { return list->Frame()->RowCount() == rowsBefore; }))
        << "the parts list is empty after the price import";
    // (in the German interface's form)
    EXPECT_EQ(PriceShown(*list, u"100.361.00"_s), u"77,70"_s);
    // and the structure tree names the machine's assemblies again
    QTreeView *tree = FirstPartsListPage(*window)->Tree()->TreeView();
    const auto named = [&] {
        const QModelIndex top = tree->model()->index(0, 0);
        if (tree->model()->rowCount(top) == 0)
            return false;
        for (int i = 0; i < tree->model()->rowCount(top); ++i) {
            if (tree->model()->index(i, 0, top).data().toString() == u"..."_s)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(WaitUntil(named)) << "the tree shows its assemblies as \"...\"";
    SavePicture(u"price_import"_s);
}

TEST_F(ImportJourney, PriceFileOnTheCommandLine_IsLoadedAtStart)
{
    const QString file = PriceFile("JRN-2\t7\tEUR\tDE\t1\r\n");
    StartProgram({ u"-PRICEFILE:"_s + file });
    ASSERT_TRUE(WaitUntil([&] { return !StoredPrice(u"JRN-2"_s).isEmpty(); }))
        << "the price file named on the command line was not loaded";
    EXPECT_EQ(StoredPrice(u"JRN-2"_s).toDouble(), 7);
    // the start's parts list is there after the import
    EXPECT_NE(ShownPartsList(), nullptr) << "the parts list is empty after the price import";
    SavePicture(u"price_import_command_line"_s);
}

} // namespace
