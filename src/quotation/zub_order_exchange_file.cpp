/*
 * Turns the export fields of an order into fixed-column lines and writes them to the file a
 * plug-in names. WriteOrderExchangeFile has the exporter add its exchange fields first, because
 * BuildOrderExchangeLines reads the item columns and values from that same exporter;
 * OrderExchangeLine then lays out one position. Problems travel back as text in the exporter's
 * GetFieldNames() list together with a false result, while a true result can also mean that there
 * was nothing to write.
 */
#include "quotation/zub_order_exchange_file.h"

#include "quotation/zub_file_export_quote.h"
#include "quotation/zub_order_data.h"
#include "quotation/zub_quotation_addresses.h"

#include "config/zub_config.h"
#include "foundation/io/zub_paths.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_text_files.h"
#include "orders/zub_order_lists.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString OrderNumberField = u"MISC.OrderNumber"_s;
const QString DeliveryCodeField = u"Deliver.AddrId"_s;
const QString MaterialColumn = u"POS.MAT.M_BESTNR"_s;
const QString QuantityColumn = u"POS.ORDERITEM.OI_OQUANTUOI"_s;
// Extra blanks behind the first item line; later item lines end with the 20 blanks of
// OrderExchangeLine.
constexpr int FirstLinePadding = 125;

} // namespace

QString OrderExchangeLine(const QString &accountCode, const QString &deliveryCode,
    const QString &orderNumber, const QString &materialNumber, const QString &quantity)
{
    // The delivery code has no fixed width, so it moves the columns behind it: with a code of 5
    // characters the order number starts at offset 5 + 6 + 5 + 7 = 23, with 8 characters at 26.
    return u"EGO  "_s + accountCode.leftJustified(6) + deliveryCode + QString(7, u' ')
        + orderNumber.leftJustified(13) + QString(8, u' ') + materialNumber.leftJustified(21)
        + quantity.rightJustified(7) + QString(20, u' ');
}

bool BuildOrderExchangeLines(TFileExportQuoteBase &exporter, const QString &accountCode,
    const QString &defaultDeliveryCode, QStringList &lines)
{
    lines.clear();
    // the file needs both item columns: without one every line would carry
    // another position's value or none
    QStringList missing;
    for (const QString &column : { MaterialColumn, QuantityColumn }) {
        // Cuts off "POS.", since the position fields are searched for the table and column part,
        // such as MAT.M_BESTNR; a field that merely contains it counts as present.
        const QString name = column.mid(4);
        const bool present = std::any_of(exporter.PosFields().begin(), exporter.PosFields().end(),
            [&name](const QString &field) { return field.contains(name); });
        if (!present)
            missing.append(name);
    }
    if (!missing.isEmpty()) {
        exporter.GetFieldNames().append(
            TranslateW(u"!!Der Auftragsdatei fehlen die Positionsfelder: %s"_s)
                .replace(u"%s"_s, missing.join(u", "_s)));
        return false;
    }

    TExportFields &fields = exporter.Fields();
    const int positions = exporter.OrderData().GetPositionCount();
    for (int p = 0; p < positions; ++p) {
        // Fresh strings per position keep a missing value blank instead of repeating the previous
        // position's.
        QString orderNumber;
        QString deliveryCode;
        QString material;
        QString quantity;
        // Order number and delivery code are matched by full name whatever their row, item values
        // by row and a contained name. The scan does not stop at a hit, so the last matching field
        // wins.
        for (int i = 0; i < fields.Count(); ++i) {
            const TExportField &field = *fields.Item(i);
            if (field.Name == OrderNumberField)
                orderNumber = field.Value;
            else if (field.Name == DeliveryCodeField)
                deliveryCode = field.Value;
            else if (field.Row == p && field.Name.contains(MaterialColumn))
                material = field.Value;
            else if (field.Row == p && field.Name.contains(QuantityColumn))
                quantity = field.Value;
        }
        if (deliveryCode.isEmpty())
            deliveryCode = defaultDeliveryCode;
        if (lines.isEmpty())
            lines.append(u"%%EGTbegin"_s);
        QString line
            = OrderExchangeLine(accountCode, deliveryCode, orderNumber, material, quantity);
        // One entry means the list holds just the begin marker, so this is the first item line;
        // the check has to come before the append.
        if (lines.size() == 1)
            line += QString(FirstLinePadding, u' ');
        lines.append(line);
    }
    lines.append(u"%%EGTend"_s);
    return true;
}

bool WriteOrderExchangeFile(int kind, const TOrder &order, TFileExportQuoteBase &exporter,
    QStringList &files, TZubConfig &quotationConfig, TAPIPluginManager *plugins)
{
    if (kind != 1)
        return true;
    exporter.AddOrderExchangeFields(1);
    const QString account = quotationConfig.ReadString(u"QUOTATION\\AccountCode"_s, QString());
    if (account.isEmpty())
        return true;
    QStringList lines;
    if (!BuildOrderExchangeLines(exporter, account, DeliveryAddressId(quotationConfig), lines))
        return false;

    const TExportField *number = exporter.Fields().FindByName(OrderNumberField);
    // Account 4711 and order 12 propose 4711_12.ego beside the exporter's file; without an order
    // number field it is 4711_.ego.
    QString name = QFileInfo(exporter.GetFileName())
                       .dir()
                       .filePath(MakeValidFileName(
                           account + u'_' + (number ? number->Value : QString()) + u".ego"_s));
    bool answered = false;
    const int count = plugins ? plugins->PluginCount() : 0;
    // The proposal is handed on: a plug-in sees the name accepted before it, and the last accepted
    // answer names the file. An answer already in files is passed over and does not by itself lead
    // to a write.
    for (int i = 0; i < count; ++i) {
        const QString answer = plugins->GetOrderExchangeFileName(i, order.Id(), name);
        if (answer.isEmpty() || files.contains(answer))
            continue;
        files.append(answer);
        name = answer;
        answered = true;
    }
    if (!answered)
        return true;
    try {
        // Close stands inside the try so that a QKException raised while finishing the file is
        // reported like a failed write.
        TUnicodeFileWriter writer(name, TextModeAnsi);
        for (const QString &line : std::as_const(lines))
            writer.WriteLine(line);
        writer.Close();
    } catch (const QKException &e) {
        exporter.GetFieldNames().append(e.WideMessage());
        return false;
    }
    return true;
}
