/*
 * Turns an order into CSV or XML text, either in a new file or in a string list. ExportToFile and
 * ExportToList only fix some arguments; the work happens in Execute, which gets its writer from
 * MakeOrderWriter. That writer carries all state of a run and needs its calls in order: prepare,
 * options, open, header parts, items, close, and only then the copy of the result. The syntax
 * object decides twice: its type selects the writer, and its schema conformity selects one of two
 * header sequences.
 */
#include "orders/zub_order_export.h"

#include "orders/zub_order_address.h"
#include "orders/zub_order_export_config.h"
#include "orders/zub_order_file_writers.h"
#include "orders/zub_order_file_xml_schema.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <QFileInfo>

#include <functional>

using namespace Qt::StringLiterals;

void TExportOrderData::SetUserFields(const TStuecklistenFelder &layout)
{
    // The own fields are emptied before the loop, so the layout passed in must not be this
    // object's UserFields. Cloning leaves the caller's layout independent of the copies.
    UserFields.Clear();
    for (int i = 0; i < layout.Count(); ++i)
        UserFields.Add(layout.GetFeld(i)->Clone());
}

// The type tests run from special to general: a syntax that is both schema and plain XML must meet
// the schema test first. A null syntax fails every cast and ends in the exception, so Execute can
// use the pointer freely afterwards.
std::unique_ptr<TOrderToFileWriterBase> MakeOrderWriter(
    TZubDbs *database, const TZubExportFileSyntax *syntax, bool toFile, quint8 namingMode)
{
    std::unique_ptr<TOrderToFileWriterBase> writer;
    if (auto *schema = dynamic_cast<const TZubExportFileSyntaxOrderXMLSchema *>(syntax))
        writer = std::make_unique<TOrderToFileWriterXMLSchema>(database, *schema, toFile);
    else if (auto *xml = dynamic_cast<const TZubExportFileSyntaxXML *>(syntax))
        writer = std::make_unique<TOrderToFileWriterXML>(database, *xml, toFile);
    else if (auto *csv = dynamic_cast<const TZubExportFileSyntaxCSV *>(syntax))
        writer = std::make_unique<TOrderToFileWriterCSV>(database, *csv, toFile);
    else
        throw QKException(u"File Format is not supported."_s);
    writer->SetNamingMode(namingMode);
    return writer;
}

void TZubExportOrder::Execute(TZubDbs *database, TZubExportConfigOrder &config,
    const TSimpleSB *basket, const QString &fileName, bool toFile, QStringList *result,
    const QString &language, const TExportOrderData &data, const QString &user,
    const QString &satzId, TAPIPluginManager *plugins, TVisObject *vis)
{
    // Checked before a writer exists, so an existing file is left as it was. List mode skips the
    // check and its file name may be empty.
    if (toFile && QFileInfo::exists(fileName))
        throw QKException(TranslateW(u"!!Datei vorhanden"_s) + u": "_s + fileName);
    const TZubExportFileSyntax *syntax = config.Syntax();
    std::unique_ptr<TOrderToFileWriterBase> writer
        = MakeOrderWriter(database, syntax, toFile, config.ModeExportNames);
    TOrderToFileWriterBase &w = *writer;
    if (basket)
        w.PrepareFromBasket(plugins, vis, toFile, language, *basket);
    else
        w.PrepareFromDatabase(
            plugins, vis, toFile, language, &config.ExportFieldsOrder, user, satzId);
    w.SetLocalize(config.Localize);
    w.SetAlignColumns(config.AlignColumns);
    w.Open(fileName);

    // Wraps only the item step. The bare throw passes on the original exception, and the result
    // list stays untouched because the copy at the end is not reached.
    const auto writeItems = [&](const std::function<void()> &items) {
        try {
            items();
        } catch (...) {
            // what was written so far still reaches the file
            w.Close();
            throw;
        }
    };

    // This sequence ignores the DataExported flags and hands over absent addresses as nullptr too.
    // ExportHeaderRequired has no effect on the header here; it only reaches WriteItems, negated.
    if (syntax->IsSchemaConform()) {
        w.WriteProgram();
        w.WriteProgramVersion();
        w.WriteSchemaVersion();
        w.WriteDatabaseVersion();
        w.WriteCatalogueIdentification();
        w.WriteOrderUser();
        w.WriteOrderType();
        w.WriteOrderId();
        w.WriteSubject();
        w.WriteOrderDate();
        w.WriteOrderTime();
        w.WriteGenerationDate();
        w.WriteGenerationTime();
        w.WriteShippingMode();
        w.WriteShippingDate();
        w.WriteAddress(AddressKindReceiver, data.Recipient);
        w.WriteAddress(AddressKindSender, data.Sender);
        w.WriteAddress(AddressKindBilling, data.Invoice);
        w.WriteAddress(AddressKindDelivery, data.Shipping);
        w.WriteUserFields(data.UserFields);
        writeItems([&] { w.WriteItems(!config.ExportHeaderRequired, true); });
    } else {
        // Without a required header the output starts directly with the items, and WriteItems is
        // told so by true as its first argument.
        if (config.ExportHeaderRequired) {
            w.WriteProgram();
            w.WriteProgramVersion();
            w.WriteSchemaVersion();
            w.WriteDatabaseVersion();
            w.WriteCatalogueIdentification();
            w.WriteOrderUser();
            w.WriteEmptyLine();
            w.WriteOrderType();
            w.WriteEmptyLine();
            w.WriteOrderId();
            if (config.Has(OrderDataWithOrderDate))
                w.WriteOrderDate();
            w.WriteShippingDate();
            w.WriteSubject();
            if (config.Has(OrderDataWithShippingType))
                w.WriteShippingMode();
            w.WriteEmptyLine();
            // Receiver and sender depend only on being present, the other two also on their flag.
            // With a recipient, no sender, and an invoice address whose flag is off, one address
            // and one empty line are written.
            const struct {
                int Kind;
                const TZubBestAdress *Address;
                bool Wanted;
            } addresses[] = {
                { AddressKindReceiver, data.Recipient, true },
                { AddressKindSender, data.Sender, true },
                { AddressKindBilling, data.Invoice, config.Has(OrderDataWithBillAddr) },
                { AddressKindDelivery, data.Shipping, config.Has(OrderDataWithShippingAddr) },
            };
            for (const auto &address : addresses) {
                if (address.Address && address.Wanted) {
                    w.WriteAddress(address.Kind, address.Address);
                    w.WriteEmptyLine();
                }
            }
            w.WriteUserFields(data.UserFields);
            w.WriteEmptyLine();
            // The localized title follows the language of the export passed in by the caller.
            w.WriteText(config.Localize ? TranslateW(u"!!Bestellpositionen"_s, language) + u':'
                                        : u"Order items:"_s);
        }
        // Both casts give nullptr for XML, so Compatibility 1 leads to the compatible item form
        // for CSV only. For a syntax that is not CSV the second argument of WriteItems is true.
        auto *csvWriter = dynamic_cast<TOrderToFileWriterCSV *>(writer.get());
        auto *csvSyntax = dynamic_cast<const TZubExportFileSyntaxCSV *>(syntax);
        if (csvWriter && syntax->Compatibility == 1)
            writeItems([&] { csvWriter->WriteItemsCompatible(); });
        else
            writeItems([&] {
                w.WriteItems(
                    !config.ExportHeaderRequired, csvSyntax ? csvSyntax->WithHeaderLine : true);
            });
    }
    w.Close();
    if (result)
        w.CopyResultTo(*result);
}

void TZubExportOrder::ExportToFile(TZubDbs *database, TZubExportConfigOrder &config,
    const QString &fileName, const QString &language, const TExportOrderData &data,
    const QString &user, const QString &satzId, TAPIPluginManager *plugins, TVisObject *vis)
{
    QStringList result;
    Execute(database, config, nullptr, fileName, true, &result, language, data, user, satzId,
        plugins, vis);
}

void TZubExportOrder::ExportToList(TZubDbs *database, TZubExportConfigOrder &config,
    QStringList &result, const QString &language, const TExportOrderData &data, const QString &user,
    const QString &satzId, TAPIPluginManager *plugins, TVisObject *vis)
{
    Execute(database, config, nullptr, QString(), false, &result, language, data, user, satzId,
        plugins, vis);
}
