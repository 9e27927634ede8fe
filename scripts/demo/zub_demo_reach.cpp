#include "zub_demo_reach.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/system/zub_general.h"
#include "model/zub_record.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

QString ZubDemo::MailServer()
{
    return u"127.0.0.1:2525"_s;
}

QString ZubDemo::ChapterNoteTitle()
{
    return u"Wartungsintervalle"_s;
}

namespace
{

// A note on the first chapter below the German documentation's root.
void WriteChapterNote(TZubDbsBase &dbs)
{
    TZubRecords entries;
    dbs.ReadRecords(entries, u"KAPITEL"_s, { u"DE"_s, u"DOKU"_s }, { u"K_SPRACH"_s, u"K_KNOTEN"_s });
    const TZubRecord *chapter = nullptr;
    for (int i = 0; i < entries.Count(); ++i) {
        const TZubRecord *entry = entries.GetRecord(i);
        if (entry->ValueOrEmpty(u"K_NR"_s).isEmpty()
            && (chapter == nullptr
                || entry->ValueOrEmpty(u"K_LFDNR"_s) < chapter->ValueOrEmpty(u"K_LFDNR"_s)))
            chapter = entry;
    }
    if (chapter == nullptr)
        return;
    TZubRecord note;
    note.SetValue(u"N_SPRACH"_s, chapter->ValueOrEmpty(u"K_SPRACH"_s));
    note.SetValue(u"N_TYP"_s, u"K"_s);
    note.SetValue(u"N_STATUS"_s, u"0"_s);
    note.SetValue(u"N_KVARI"_s, chapter->ValueOrEmpty(u"K_KNOTEN"_s));
    note.SetValue(u"N_KVER"_s, chapter->ValueOrEmpty(u"K_KNVER"_s));
    note.SetValue(u"N_KLFDNR"_s, chapter->ValueOrEmpty(u"K_LFDNR"_s));
    note.SetValue(u"N_DVER"_s, QString());
    note.SetValue(u"N_LFDNR"_s, LfdNrToStr(1));
    note.SetValue(u"N_TITEL"_s, ZubDemo::ChapterNoteTitle());
    note.SetValue(u"N_TEXT"_s, u"Die Wartungsintervalle gelten für den Einschichtbetrieb."_s);
    note.SetValue(u"N_CATEGORY"_s, u"Service"_s);
    dbs.InsertRecord(u"NOTIZ"_s, note);
}

// The supplier's new euro prices of the first three priced materials, each
// a tenth above the list price: material, price, currency, country, version.
QList<QStringList> SupplierPrices(TZubDbsBase &dbs)
{
    TZubRecords prices;
    dbs.ReadRecords(prices, u"PREISE"_s, { u"EUR"_s, u"DE"_s }, { u"P_WKZ"_s, u"P_IDKEY"_s });
    QList<QStringList> rows;
    for (int i = 0; i < prices.Count() && rows.size() < 3; ++i) {
        const TZubRecord &price = *prices.GetRecord(i);
        const double value = price.ValueOrEmpty(u"P_PREIS"_s).toDouble() * 1.1;
        rows.append({ price.ValueOrEmpty(u"P_MATNR"_s), QString::number(value, 'f', 2), u"EUR"_s,
            u"DE"_s, price.ValueOrEmpty(u"P_MVER"_s) });
    }
    return rows;
}

// A price list below its heading line, in UTF-8 with its byte-order mark.
void WritePriceList(const QString &file, const QStringList &heading, const QList<QStringList> &rows,
    const QString &separator)
{
    QStringList lines { heading.join(separator) };
    for (const QStringList &row : rows)
        lines.append(row.join(separator));
    SaveFileOrRaise(file, "\xEF\xBB\xBF" + lines.join(u"\r\n"_s).toUtf8() + "\r\n");
}

// The supplier's list in the layout of the shipped price import (Tab between
// material, price, currency, country and version), and another supplier's
// list in a layout of its own (";" between price, material, currency,
// country and version) for the import's wizard.
void WriteSupplierPrices(const QString &folder, TZubDbsBase &dbs)
{
    const QList<QStringList> rows = SupplierPrices(dbs);
    WritePriceList(QDir(folder).filePath(ZubDemo::SupplierPriceFile()),
        { u"Artikel"_s, u"Preis"_s, u"Währung"_s, u"Land"_s, u"Version"_s }, rows, u"\t"_s);
    QList<QStringList> foreign;
    for (const QStringList &row : rows)
        foreign.append({ row[1], row[0], row[2], row[3], row[4] });
    WritePriceList(QDir(folder).filePath(ZubDemo::ForeignPriceFile()),
        { u"Preis"_s, u"Artikel"_s, u"Währung"_s, u"Land"_s, u"Version"_s }, foreign, u";"_s);
}

} // namespace

QString ZubDemo::SupplierPriceFile()
{
    return u"Preisliste_Lieferant.txt"_s;
}

QString ZubDemo::ForeignPriceFile()
{
    return u"Preisliste_Fremdlieferant.txt"_s;
}

void WriteDemoReach(const QString &projectFile, TZubDbsBase &dbs)
{
    WriteChapterNote(dbs);
    WriteSupplierPrices(QFileInfo(projectFile).absolutePath(), dbs);
    // the user's keys are written into the project file itself, not through
    // a configuration object that would keep them in its user's own file
    TZubConfigXMLFast config;
    config.OpenFile(projectFile);
    zubconfig::InBatch(config, [&] {
        // the order window's e-mail: over SMTP to the relay on this machine,
        // without a login, the order as XML file; the settings are the
        // user's (copied into the user's own settings at the first start),
        // and "E-Mail-Optionen..." offers the desktop's mail client instead
        const QString email = u"USER\\Email\\"_s;
        config.WriteString(email + u"System"_s, u"SMTP"_s);
        config.WriteString(email + u"Server"_s, ZubDemo::MailServer());
        config.WriteBool(email + u"SSLActive"_s, false);
        config.WriteString(email + u"PopAfterSmtp"_s, u"NO"_s);
        config.WriteInteger(email + u"Attach"_s, 1);
        config.WriteString(email + u"Setup"_s, u"YES"_s);
        // the price file dialog proposes the supplier's list
        config.WriteString(u"VIEWER\\Preis\\PreisDatei"_s, ZubDemo::SupplierPriceFile());
    });
}
