/*
 * Builds a small quotation database at an older structure version, with two people and two quotes,
 * in a folder of its own below the catalogue folder. The steps depend on each other: the project
 * file with database type and version comes first, then the configuration object opens it and adds
 * the database folders, and only then is the connection made and the tables created. People go in
 * before the quotes, which carry the customer's id, and each quote goes in before its items.
 * Errors reported by the structure update or by a quote or item insert become exceptions that end
 * the run.
 */
#include "zub_demo_quotation_old.h"

#include "zub_demo_content.h"
#include "zub_demo_quotation.h"

#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_record.h"
#include "quotation/zub_quotation_database.h"
#include "ui/zub_translate.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

// Both the folder that is cleared and the project file's path are built from this name, so they
// stay together.
const QString OldQuotationFolder = u"AngeboteAlt"_s;

// The people of the old database: the dealer and one customer.
constexpr TDemoPerson OldPeople[] = {
    { u"{7A1F0C2B-0000-4000-8000-000000000001}", u"Dealer", u"H-100", u"Vandrel Service GmbH",
        u"Jana Vogt", u"{7A1F0C2B-0000-4000-8000-000000000101}", u"Ersatzteilvertrieb",
        u"Industriestraße 12", u"50667", u"Köln", u"Deutschland", u"+49 221 555 100",
        u"service@vandrel.example" },
    { u"{7A1F0C2B-0000-4000-8000-000000000002}", u"Customer", u"K-3300",
        u"Südhang Kelterei eG", u"Anton Weiß", u"{7A1F0C2B-0000-4000-8000-000000000102}",
        u"Einkauf", u"Weinbergweg 7", u"97082", u"Würzburg", u"Deutschland",
        u"+49 931 555 3300", u"einkauf@suedhang.example" },
};

void Insert(TZubDbsBase &dbs, const QString &table, TZubRecord record)
{
    // InsertRecord reports problems through the list here, so they have to be turned into an
    // exception or a quote could go missing unnoticed.
    QStringList errors;
    dbs.InsertRecord(table, record, QString(), &errors);
    if (!errors.isEmpty())
        throw QKException(errors.join(u'\n'));
}

// The orderable parts with a price of the demo, the first count of them.
QStringList PricedParts(const TDemoContent &content, int count)
{
    QStringList parts;
    for (const TDemoMaterial &material : content.Materials) {
        if (material.Orderable && material.PriceCents > 0 && !material.IsAssembly)
            parts.append(material.Number);
        // Checked after each material, so the search stops at the count-th match and keeps the
        // order of content.Materials.
        if (parts.size() == count)
            return parts;
    }
    // A shorter list is never returned, because the item table below indexes the parts by fixed
    // numbers up to 2.
    throw QKException(u"the demo content has too few priced parts for the old quotes"_s);
}

} // namespace

namespace ZubDemo
{
QString OldQuotationProjectFile()
{
    return OldQuotationFolder + u"/Angebote.zqo"_s;
}

QString OldQuotationVersion()
{
    // Written as text into the project file and converted to the number 2.2 for the table
    // structure, so both come from this one value.
    return u"2.2"_s;
}
} // namespace ZubDemo

void WriteDemoOldQuotation(const TDemoContent &content, const QString &folder)
{
    const QString base = folder + u'/' + OldQuotationFolder;
    // Clears the whole folder, so that no database of an earlier run is left for the new tables
    // and fixed ids to meet.
    QDir(base).removeRecursively();
    QDir().mkpath(base);
    const QString file = folder + u'/' + ZubDemo::OldQuotationProjectFile();
    {
        // Lives in its own block, so this object is gone before the configuration below opens the
        // same file.
        TZubConfigXMLFast project;
        project.OpenFile(file);
        zubconfig::InBatch(project, [&] {
            project.WriteString(u"DATABASE\\TYP"_s, u"H2Database"_s);
            project.WriteString(u"DATABASE\\Version"_s, ZubDemo::OldQuotationVersion());
        });
    }
    TOrderZubConfig quotation;
    quotation.OpenConfigFile(file, true);
    zubconfig::InUpdate(quotation, [&] {
        quotation.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Data"_s, u"Data"_s);
        quotation.WriteFileName(u"DATABASE\\H2Database\\Verzeichnis\\Local"_s, u"Local"_s);
    });
    // Declared after quotation and therefore destroyed before it, so the configuration it was
    // given outlives it.
    TOrderZubDbs dbs;
    dbs.SetConfig(&quotation);
    dbs.SetConnected(true);
    dbs.SetNoTimeStamp(true);
    QStringList errors;
    // the tables as version 2.2 had them
    if (!dbs.UpdateStructureFromDictionary(
            true, &errors, QString(), nullptr, ZubDemo::OldQuotationVersion().toDouble()))
        throw QKException(TranslateW(u"!!Die Datenbank kann nicht angelegt werden"_s) + u"\n"_s
            + errors.join(u"\n"_s));
    WriteDemoPeople(dbs, OldPeople);
    // two quotes for the customer; the packages of their items were not kept
    // before 2.3
    const QStringList parts = PricedParts(content, 3);
    // Entry 1 of OldPeople is the customer and entry 0 the dealer, whose name is used further
    // down; reordering the table would swap them.
    const QString customer = QString::fromUtf16(OldPeople[1].Id);
    struct TOldItem {
        const char16_t *Order;
        int Part;
        const char16_t *Quantity;
        const char16_t *PackSize;
    };
    // Order ties an item to its quote and Part is an index into parts; an empty PackSize marks an
    // item without a package size.
    const TOldItem items[] = {
        { u"A-2019-001", 0, u"3", u"2" },
        { u"A-2019-001", 1, u"10", u"" },
        { u"A-2019-002", 2, u"12", u"4" },
    };
    int number = 0;
    for (const QString &order : { u"A-2019-001"_s, u"A-2019-002"_s }) {
        TZubRecord row;
        row.SetValue(u"O_ID"_s, order);
        row.SetValue(u"O_UID"_s, customer);
        // Raises number for this quote, so the lines below must stay after it: they see 1 and then
        // 2. The display numbers become 000001 and 000002, the creation dates 7 and 14 March 2019.
        row.SetValue(u"O_DISPID"_s, QString::number(++number).rightJustified(6, u'0'));
        row.SetValue(u"O_COMMENT"_s, u"Angebot aus der früheren Installation"_s);
        row.SetDateTimeValue(u"O_CTIME"_s, QDateTime(QDate(2019, 3, number * 7), QTime(9, 30)));
        // the first quote went out to the customer
        if (number == 1) {
            row.SetDateTimeValue(u"O_QFTIME"_s, QDateTime(QDate(2019, 3, 8), QTime(11, 15)));
            row.SetValue(u"O_QFUSER"_s, QString::fromUtf16(OldPeople[0].Name));
        }
        Insert(dbs, u"ORDERTAB"_s, row);
        // Restarts for each quote: the items of A-2019-001 get 1 and 2, the one of A-2019-002 gets
        // 1.
        int position = 0;
        for (const TOldItem &item : items) {
            if (order != QString::fromUtf16(item.Order))
                continue;
            TZubRecord line;
            line.SetValue(u"OI_OID"_s, order);
            line.SetValue(u"OI_LFDNR"_s, QString::number(++position));
            line.SetValue(u"OI_MATNR"_s, parts.at(item.Part));
            line.SetValue(u"OI_QQUANT"_s, QString::fromUtf16(item.Quantity));
            // Without a pack size the field is left out of the record instead of being set to
            // empty text.
            if (*item.PackSize != 0)
                line.SetValue(u"OI_QPACKSIZE"_s, QString::fromUtf16(item.PackSize));
            Insert(dbs, u"ORDERITEM"_s, line);
        }
    }
    dbs.SetConnected(false);
    // the configuration keeps a copy of the file before rewriting it
    QFile::remove(base + u"/Angebote.~zqo"_s);
}
