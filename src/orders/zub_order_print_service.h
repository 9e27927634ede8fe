#pragma once

// The order print run: prints one order list (the basket's list or a
// quotation record) by its record id, in the interface language and the
// database language. The order printing of the quotation system registers it
// at start-up; until then no run exists and the order window says that
// printing is not available.

#include <QString>

#include <functional>

using TOrderListPrintRun = std::function<void(
    int orderListId, const QString &interfaceLanguage, const QString &databaseLanguage)>;

void SetOrderListPrintRun(TOrderListPrintRun run);
// Empty while no order printing is registered.
const TOrderListPrintRun &OrderListPrintRun();
