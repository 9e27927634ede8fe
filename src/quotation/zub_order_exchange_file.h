#pragma once

// The order-exchange file (".ego") of a finished order: fixed-column 8-bit
// text (Windows-1252), lines ended by CR LF, between "%%EGTbegin" and
// "%%EGTend" one line per item position with the dealer's account code,
// the delivery-address code, the order number, the item's material order
// number and its quantity in packages. A plug-in decides the file's name;
// without a plug-in's answer no file is written.

#include <QString>
#include <QStringList>

class TAPIPluginManager;
class TFileExportQuoteBase;
class TOrder;
class TZubConfig;

// One item line: "EGO  ", the account code (6, left-aligned), the delivery
// code (not padded), 7 blanks, the order number (13, left), 8 blanks, the
// material order number (21, left), the quantity (7, right), 20 blanks. A
// longer value is written whole.
QString OrderExchangeLine(const QString &accountCode, const QString &deliveryCode,
    const QString &orderNumber, const QString &materialNumber, const QString &quantity);

// The lines of the file for the exporter's prepared export fields; false
// with a message in the exporter's message list when the item fields lack a
// column the file needs.
bool BuildOrderExchangeLines(TFileExportQuoteBase &exporter, const QString &accountCode,
    const QString &defaultDeliveryCode, QStringList &lines);

// Only for kind 1 (order): adds the exchange fields to the exporter; with an
// account code (QUOTATION\AccountCode of the quotation configuration) builds
// the lines and asks each plug-in in load order for the file name (the
// proposal is the exporter's folder, account code "_" order number ".ego");
// a new answer joins the file list and becomes the name. The file is
// written only when a plug-in answered. False when the file was refused or
// could not be written (the exporter's messages say why).
bool WriteOrderExchangeFile(int kind, const TOrder &order, TFileExportQuoteBase &exporter,
    QStringList &files, TZubConfig &quotationConfig, TAPIPluginManager *plugins);
