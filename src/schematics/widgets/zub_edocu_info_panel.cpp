/*
 * Shows the key and value pairs of one schematic item in a two-column grid, or a notice in its
 * place when there are none. ShowItem does the whole job on each call: it empties the grid, reads
 * and sorts the item's rows, translates both columns and then decides which of the two widgets is
 * visible.
 */
#include "schematics/widgets/zub_edocu_info_panel.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_sort.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TFormEDocuDetailInfoPanel::TFormEDocuDetailInfoPanel(QWidget *owner)
    : TEDocuDetailForm(owner)
{
    PanelMain = new QWidget(this);
    auto *layout = new QVBoxLayout(PanelMain);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelNotFound = new QWidget(PanelMain);
    auto *notFoundLayout = new QVBoxLayout(PanelNotFound);
    LabelNotFound = Translated(new QLabel(PanelNotFound), u"!!Keine Werte..."_s);
    notFoundLayout->addWidget(LabelNotFound);
    notFoundLayout->addStretch();
    Grid = new QTableWidget(0, 2, PanelMain);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(PanelNotFound);
    layout->addWidget(Grid);
    EmbedInto(nullptr);
    // Empty keys bring up the notice without a search for the schematic, which could raise an
    // error this early.
    ShowItem(QString(), QString());
}

void TFormEDocuDetailInfoPanel::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

void TFormEDocuDetailInfoPanel::ShowItem(const QString &itemType, const QString &itemId)
{
    Grid->setRowCount(0);
    // The captions are set again on each call, so they follow a change of the interface language.
    Grid->setHorizontalHeaderLabels({ TranslateW(u"!!Wert"_s), TranslateW(u"!!Inhalt"_s) });
    // One filled key is enough to start a query. From here on an owner with a schematic and a
    // database object are required.
    if (!itemType.isEmpty() || !itemId.isEmpty()) {
        TEDocuSchematic &schematic = GetSchematic();
        TZubDbsBase &database = *GetDbs();
        QString language;
        GetDataBaseLanguage(language);
        TZubRecords rows;
        database.ReadRecords(rows, u"EITEMDATA"_s,
            { schematic.Schema(), schematic.SchemaVer(), itemType, itemId },
            { u"ED_SCHEMA"_s, u"ED_SCHEMAVER"_s, u"ED_ITEMTYPE"_s, u"ED_ITEMID"_s });
        rows.SortTyped({ u"ED_SORT"_s }, { quint8(SortNatural) });
        Grid->setRowCount(rows.Count());
        for (int i = 0; i < rows.Count(); ++i) {
            const TZubRecord &row = *rows.GetRecord(i);
            // The grid takes ownership of the cells, and setRowCount(0) deletes them on the next
            // call.
            Grid->setItem(i, 0,
                new QTableWidgetItem(
                    schematic.TranslateText(database, row.ValueOrEmpty(u"ED_KEY"_s), language)));
            Grid->setItem(i, 1,
                new QTableWidgetItem(
                    schematic.TranslateText(database, row.ValueOrEmpty(u"ED_VALUE"_s), language)));
        }
    }
    // Judged by the rows in the grid, so an unknown item and empty keys look the same.
    const bool empty = Grid->rowCount() == 0;
    PanelNotFound->setVisible(empty);
    Grid->setVisible(!empty);
}

#include "moc_zub_edocu_info_panel.cpp"
