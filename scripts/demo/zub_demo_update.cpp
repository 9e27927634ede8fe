/*
 * Builds a signed data update from the demo content and sets the catalogue's configuration up to
 * use it. WriteDemoUpdateSource gathers the package in a temporary folder, has it signed into the
 * source folder, writes the list naming it and signs that list last. The changed part is found
 * through FirstPart wherever it is needed, so package, report, list and callers agree on it. Dates
 * derive from FixedTime, not from the clock.
 */
#include "zub_demo_update.h"

#include "zub_demo_catalogue.h"

#include "config/zub_config.h"
#include "foundation/archive/zub_signature.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "model/zub_record.h"
#include "update/zub_update_list.h"
#include "update/zub_update_sign_tool.h"
#include "update/zub_update_signing.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

void WriteDemoFile(const QString &fileName, const QByteArray &bytes)
{
    // QSaveFile replaces the target at commit. After a short write the chain stops before commit,
    // and an earlier file of that name stays as it was.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw QKException(u"the demo update file cannot be written: "_s + fileName);
}

namespace
{

QByteArray Attribute(const QString &text)
{
    // Escapes the double quote as well as the angle brackets and the ampersand, so the text can
    // stand inside a quoted attribute.
    return text.toHtmlEscaped().toUtf8();
}

// The first part (not an assembly) of the first machine's main assembly.
const TDemoMaterial &FirstPart(const TDemoContent &content)
{
    const TDemoAssembly &main = content.Assemblies.at(size_t(content.Machines.at(0).MainAssembly));
    // A row counts as a part when it names no sub-assembly and has a material. The returned
    // reference points into the content, which must outlive it.
    for (const TDemoRow &row : main.Rows) {
        if (row.SubAssembly < 0 && row.Material >= 0)
            return content.Materials.at(size_t(row.Material));
    }
    throw QKException(u"the demo's first machine has no part"_s);
}

} // namespace

namespace ZubDemo
{

QString UpdateFolder()
{
    return u"Updates"_s;
}

QString UpdateNumber()
{
    return u"1"_s;
}

QByteArray UpdateSigningKey()
{
    // 32 bytes, the length of an Ed25519 private key. WriteDemoUpdateKinds signs with the same
    // key, so the one configured public half fits its packages too.
    return QByteArray::fromHex("5a75622064656d6f2076656e646f72206b657920666f72207570646174657321");
}

QString UpdatedMaterial(const TDemoContent &content)
{
    return FirstPart(content).Number;
}

QString UpdatedOrderNumber(const TDemoContent &content)
{
    // Derived from the content on each call: 4711 becomes 4711-N.
    return FirstPart(content).OrderNumber + u"-N"_s;
}

} // namespace ZubDemo

void WriteDemoUpdateSource(TZubConfig &config, const TDemoContent &content, const QString &folder,
    const QString &sourceFolder)
{
    const QString source = folder + u'/' + sourceFolder;
    if (!QDir().mkpath(source))
        throw QKException(u"the demo update folder cannot be made: "_s + source);
    const QString number = ZubDemo::UpdateNumber();
    // Day 30 after the fixed time; the further kinds of update follow from day 31.
    const QDateTime released = ZubDemo::FixedTime().addDays(30);

    // the data package: the part's row of MAT with its new order number
    const TDemoMaterial &part = FirstPart(content);
    // Deleted with its files when the function ends, so the package has to be signed into the
    // source folder before that.
    QTemporaryDir package;
    if (!package.isValid())
        throw QKException(u"no temporary folder for the demo update"_s);
    // The record serves as a converter: the bool is set and read back as text, which gives
    // M_BESTFLAG the record's own spelling of it.
    TZubRecord flags;
    flags.SetBoolValue(u"F"_s, part.Orderable);
    WriteDemoFile(package.filePath(u"MAT.xml"_s),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<MAT><File Name=\"mat1.xml\"/></MAT>\r\n");
    WriteDemoFile(package.filePath(u"mat1.xml"_s),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DATA><Record M_MATNR=\""
            + Attribute(part.Number) + "\" M_VER=\"" + Attribute(DemoVersion())
            + "\" M_TEXTNR=\"" + Attribute(part.Number) + "\" M_BESTNR=\""
            + Attribute(ZubDemo::UpdatedOrderNumber(content)) + "\" M_BESTFLAG=\""
            + Attribute(flags.ValueOrEmpty(u"F"_s)) + "\" M_STATUS=\""
            + (part.Orderable ? "A" : "E") + "\" T_STAMP=\""
            + Attribute(DateTimeToHexStamp(released)) + "\"/></DATA>\r\n");
    WriteDemoFile(package.filePath(u"UpdateReport.html"_s),
        "<html><head><meta charset=\"utf-8\"><title>Update " + number.toUtf8()
            + "</title></head><body><h1>Update " + number.toUtf8()
            + "</h1><p>Neue Bestellnummer f\xc3\xbcr " + Attribute(part.Number) + ": "
            + Attribute(ZubDemo::UpdatedOrderNumber(content)) + "</p></body></html>\r\n");
    // One name for the file and for its row in the list: update_1.zip for number 1.
    const QString zipName = u"update_"_s + number + u".zip"_s;
    const QByteArray key = ZubDemo::UpdateSigningKey();
    SignUpdatePackage(package.path(), source + u'/' + zipName, key, released);

    // the list, then its signature over the list and the package
    const QByteArray list = "UpdNr\tKatalogkennung\tDatum\tBeschreibung\tZipdatei\tverfuegbar\tTyp\r\n"
        + number.toUtf8() + '\t'
        + config.ReadString(u"VIEWER\\Kennung"_s, u"XLV"_s).toUtf8() + '\t'
        + released.toString(u"yyyyMMdd"_s).toUtf8() + "\tNeue Bestellnummer "
        + part.Number.toUtf8() + '\t' + zipName.toUtf8() + "\tJ\tD\r\n";
    WriteDemoFile(source + u'/' + UpdateListFileName.toString(), list);
    // Comes after both files are final; whoever changes the list later has to sign it again, as
    // WriteDemoUpdateKinds does.
    SignUpdateList(source, key);

    // updates on, from the folder beside the project file, with their reports
    config.WriteBool(u"VIEWER\\MitUpdate"_s, true);
    config.WriteBool(u"BROVAN\\Update\\UpdateReport\\Enabled"_s, true);
    config.WriteInteger(u"USER\\Update\\Download\\Protocol"_s, 2);
    // The folder is stored relative and with backslashes: a/b is written as a\b.
    config.WriteString(
        u"USER\\Update\\Download\\File\\Folder"_s, QString(sourceFolder).replace(u'/', u'\\'));
    // the vendor's key, trusted through the catalogue's signed configuration
    if (!SetCatalogueUpdateKeys(config, { Ed25519PublicKeyOf(key) }))
        throw QKException(u"the demo's update key cannot be signed"_s);
}
