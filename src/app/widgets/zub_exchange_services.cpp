#include "app/widgets/zub_exchange_services.h"

#include "exchange/zub_table_file.h"
#include "partslist/widgets/zub_parts_list_print.h"

void RegisterExchangeServices()
{
    // the parts list's export: the grid's visible columns from the first
    // column, with their captions, into a new workbook opened for the user
    SetPartsListExportService([](const QAbstractItemModel &model, const QList<int> &visibleColumns,
                                  int firstColumn, bool withCaptions) {
        TQKExcel excel;
        return excel.ExportGrid(model, visibleColumns, firstColumn, withCaptions);
    });
}
