#pragma once

// The order export: the writer that fits the configuration's file syntax,
// prepared from the database or a basket object and driven through the
// order file's parts in a fixed order, to a file or to a list of texts.

#include "model/zub_parts_list_layout.h"

#include <QString>
#include <QStringList>

#include <memory>

class TAPIPluginManager;
class TOrderToFileWriterBase;
class TSimpleSB;
class TVisObject;
class TZubBestAdress;
class TZubDbs;
class TZubExportConfigOrder;
class TZubExportFileSyntax;

// The order's addresses (not owned, nullptr when absent) and the order
// header's extra fields.
class TExportOrderData
{
public:
    // Copies of the layout's fields replace the own ones.
    void SetUserFields(const TStuecklistenFelder &layout);

    const TZubBestAdress *Recipient = nullptr;
    const TZubBestAdress *Invoice = nullptr;
    const TZubBestAdress *Shipping = nullptr;
    const TZubBestAdress *Sender = nullptr;
    TStuecklistenFelder UserFields;
};

class TZubExportOrder
{
public:
    virtual ~TZubExportOrder() = default;

    // One export run. With toFile the file must not exist yet ("!!Datei
    // vorhanden" and its name). With a basket object that basket is
    // written, else the order list of the user and record id with the
    // configuration's fields. The result list, when given, receives the
    // produced text. Every error reaches the caller; the writer is closed
    // first when writing the items failed.
    virtual void Execute(TZubDbs *database, TZubExportConfigOrder &config, const TSimpleSB *basket,
        const QString &fileName, bool toFile, QStringList *result, const QString &language,
        const TExportOrderData &data, const QString &user, const QString &satzId,
        TAPIPluginManager *plugins, TVisObject *vis);

    void ExportToFile(TZubDbs *database, TZubExportConfigOrder &config, const QString &fileName,
        const QString &language, const TExportOrderData &data, const QString &user,
        const QString &satzId, TAPIPluginManager *plugins, TVisObject *vis);
    void ExportToList(TZubDbs *database, TZubExportConfigOrder &config, QStringList &result,
        const QString &language, const TExportOrderData &data, const QString &user,
        const QString &satzId, TAPIPluginManager *plugins, TVisObject *vis);
};

// The schema writer for a schema-conform syntax, the older XML writer for
// any other XML syntax, the CSV writer for a CSV syntax; any other syntax
// raises "File Format is not supported.".
std::unique_ptr<TOrderToFileWriterBase> MakeOrderWriter(
    TZubDbs *database, const TZubExportFileSyntax *syntax, bool toFile, quint8 namingMode);
