// The order export settings in the demo project and the three order-file
// writers on the demo catalogue in a real H2 database: a fixed basket
// written as CSV (against golden files), as the older XML and as the
// schema-conform XML (both checked by xmllint), and the plug-ins' order
// fields and their say on exported fields, against real test plug-ins.

#include "orders/zub_basket_export.h"
#include "orders/zub_order_address.h"
#include "orders/zub_order_export.h"
#include "orders/zub_order_export_config.h"
#include "orders/zub_order_file_writer.h"
#include "orders/zub_order_file_writers.h"
#include "orders/zub_order_file_xml_schema.h"
#include "orders/zub_order_import.h"
#include "orders/zub_simple_basket.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/sdk/zub_plugin_sdk.h"
#include "ui/zub_interaction.h"

#include "plugin_ui_support.h"
#include "support/zub_test_support.h"
#include "zub_demo_h2.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace
{

// The settings lie below this key: each one under Configurations with its own name, and the names
// of the two standard ones in StandardConfig for CSV and StandardConfigXML for XML.
const QString ShopBasket = u"BROVAN\\Export\\ShopBasket"_s;

// The CSV tests read Windows code page 1252 and the XML tests UTF-8. The file is opened without
// text translation, so the \r\n line ends stay visible to the expected strings. A file that can't
// be opened reads as empty, just like an empty one.
QString ReadText(const QString &fileName, bool utf8)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    return utf8 ? QString::fromUtf8(bytes) : Cp1252ToWide(bytes);
}

// xmllint's verdict; empty when the file is well-formed.
QString XmlLint(const QString &fileName)
{
    QProcess lint;
    lint.start(u"xmllint"_s, { u"--noout"_s, fileName });
    // Waits two minutes at most. The call also returns false when the program could not be
    // started, so a machine without xmllint fails the test instead of passing it.
    if (!lint.waitForFinished(120000))
        return u"xmllint did not finish"_s;
    // The exit code is part of the text, so a failed run that printed nothing still gives a
    // non-empty verdict. With --noout alone xmllint checks that the file is well-formed, not that
    // it follows a schema.
    if (lint.exitStatus() != QProcess::NormalExit || lint.exitCode() != 0)
        return QString::fromUtf8(lint.readAllStandardError()) + u" (exit "_s
            + QString::number(lint.exitCode()) + u')';
    return QString();
}

// The customer number carries the kind, for example K-0 for kind 0, so that addresses mixed up
// between kinds can be told apart. The ß in the street puts the text encoding to use in every
// address.
TZubBestAdress Address(int kind, const QString &name, const QString &city)
{
    TZubBestAdress address;
    address.Kind = quint8(kind);
    address.SetField(AdrKndID, u"K-%1"_s.arg(kind));
    address.SetField(AdrName, name);
    address.SetField(AdrStreet, u"Hauptstraße 1"_s);
    address.SetField(AdrZip, u"12345"_s);
    address.SetField(AdrCity, city);
    address.SetField(AdrCountry, u"DE"_s);
    address.SetField(AdrEmail, u"order@example.com"_s);
    return address;
}

// Writes the basket and order header of the tests: user "tester", order
// list 17, two material lines and a kit line.
class OrderFiles : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2Test::SetUp();
        // A failed ASSERT in the base class only leaves the base SetUp. Without this check the
        // code below would go on with a database that may not be open.
        if (HasFatalFailure())
            return;
        config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, false);
        // the golden files are of a catalogue that does not name its
        // identifier (the demo does)
        config.WriteBool(u"VIEWER\\MitKennung"_s, false);
        // the built-in order kinds instead of the demo's
        config.DeleteKey(u"DATABASE\\Bestellung\\BestellTypen"_s);
        header = dbs.NewOrderHeaderRecord(u"tester"_s, u"17"_s);
        // B_BDATUM is the order date and B_DATUM the shipping date, as the schema-conform file
        // shows. The two differ so that a swap is noticed.
        header->SetValue(u"B_BDATUM"_s, u"20240131"_s);
        header->SetValue(u"B_DATUM"_s, u"20240205"_s);
        // The angle brackets and the ampersand are there for the XML writers, which have to escape
        // them.
        header->SetValue(u"B_BETREFF"_s, u"Spare parts <urgent> & more"_s);
        header->SetValue(u"B_ART"_s, u"0"_s);
        header->SetValue(u"B_VERSAND"_s, u"2"_s);
        // The writers take the header from the database, not from this record, so it must be
        // stored before an export. A test that changes the record has to call UpdateOrderHeader as
        // well.
        dbs.InsertRecord(u"BEST_H"_s, *header);

        TStuecklistenFelderTyp layout;
        // Both kinds get the same names, so a kit line fills the same columns as a material line.
        // The English caption is the part after the point: MAT.M_MATNR gives M_MATNR.
        for (const QString &name : { u"MAT.M_MATNR"_s, u"KATALOG.K_MENGE"_s }) {
            auto field = std::make_unique<TStuecklistenFeldTyp>();
            field->SetTypName(BasketItemKind::Mechanik, name);
            field->SetTypName(BasketItemKind::Kit, name);
            field->Text.SetText(u"EN"_s, name.section(u'.', 1));
            layout.Add(std::move(field));
        }
        layout.AddDataInfos.AddKind(BasketItemKind::Mechanik);
        basket.SetDatabase(&dbs);
        basket.SetFieldLayout(layout);
        basket.User = u"tester"_s;
        basket.SatzId = u"17"_s;
        // Only pointers are handed over. The addresses are members of the fixture and so outlive
        // the exports of a test; a test drops an address by setting its pointer to null.
        data.Recipient = &recipient;
        data.Sender = &sender;
        // The two prices are chosen for the writers: n/a is no number, and 12,50 has a decimal
        // comma. Only SchemaXml_LayoutDatesPricesAndKits adds a kit line to these two.
        AddLine(BasketItemKind::Mechanik, u"A1"_s, u"2"_s, u"n/a"_s);
        AddLine(BasketItemKind::Mechanik, u"B22"_s, u"10"_s, u"12,50"_s);
    }

    // The basket owns the new line; the reference is for changes a test makes right after adding
    // it.
    TSimpleEntry &AddLine(
        int kind, const QString &part, const QString &quantity, const QString &price)
    {
        TSimpleEntry &line = *basket.NewEntry();
        line.ItemKind = kind;
        basket.SetFieldValue(line, u"MAT.M_MATNR"_s, part);
        line.Fixed.Quantity = quantity;
        line.Fixed.Price = price;
        line.Fixed.Wkz = u"EUR"_s;
        return line;
    }

    // The run's file in the test's folder.
    QString Export(
        TZubExportConfigOrder &settings, const QString &name, TAPIPluginManager *plugins = nullptr)
    {
        const QString fileName = QDir(folder).filePath(name);
        TZubExportOrder run;
        // Passing the basket exports its lines as they stand in memory, so no Save is needed
        // first. The flag true sends the output to the file, which is why the result list is null;
        // the text form passes false and a list instead.
        run.Execute(&dbs, settings, &basket, fileName, true, nullptr, u"EN"_s, data, basket.User,
            basket.SatzId, plugins, &vis);
        return fileName;
    }

    std::unique_ptr<TZubRecord> header;
    TSimpleSB basket;
    TZubBestAdress recipient = Address(AddressKindReceiver, u"Vandrel GmbH"_s, u"Ulm"_s);
    TZubBestAdress sender = Address(AddressKindSender, u"Workshop"_s, u"Köln"_s);
    // Not handed over by SetUp. A test that wants the billing address sets data.Invoice itself.
    TZubBestAdress invoice = Address(AddressKindBilling, u"Accounts"_s, u"Bonn"_s);
    TExportOrderData data;
};

// --- settings --------------------------------------------------------------------------

TEST_F(OrderFiles, Settings_WithoutStoredSettingsTwoDefaultsCsvThenXml)
{
    // Removes the stored settings of the demo project, so that Load has nothing to read and must
    // build its two defaults.
    config.DeleteKey(ShopBasket);
    config.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    TListExportWarenkorbSettings settings;
    settings.Load(config);
    ASSERT_EQ(settings.Count(), 2);
    EXPECT_TRUE(settings.Items(0)->IsCSV());
    EXPECT_TRUE(settings.Items(1)->IsXML());
    EXPECT_EQ(settings.Items(0)->Name, u"Config1"_s);
    EXPECT_EQ(settings.Items(2), nullptr) << "past the end";
    EXPECT_EQ(settings.Items(-1), nullptr);
    EXPECT_EQ(settings.StandardCSV(), settings.Items(0));
    EXPECT_EQ(settings.StandardXML(), settings.Items(1));
    EXPECT_EQ(settings.Items(0)->Denomination.GetText(u"DE"_s), u"Standard CSV"_s);
    EXPECT_EQ(settings.Items(1)->Denomination.GetText(u"DE"_s), u"Standard XML"_s);
    const TZubExportConfigOrder &csv = *settings.Items(0)->ExportConfig;
    EXPECT_EQ(csv.DataExported, OrderDataAll);
    EXPECT_EQ(csv.ModeExportNames, ExportNamesImport);
    // The defaults differ in how they name fields: the CSV setting uses the import names, the XML
    // setting the database names.
    EXPECT_EQ(settings.Items(1)->ExportConfig->ModeExportNames, ExportNamesDB);
    EXPECT_EQ(StandardCSVOrderFileExtension(config), u"txt"_s);
    EXPECT_EQ(StandardXMLOrderFileExtension(config), u"xml"_s);
    // The type name in lower case is refused with an exception; it is not taken for the XML type.
    EXPECT_THROW(TListExportWarenkorbSettings::MakeSetting(u"xml"_s), QKException);
}

TEST_F(OrderFiles, Settings_StoredSchemaXmlStartsFromItsDefaults)
{
    // an XML setting stored as schema-conform, and a CSV setting of the 4.1
    // format without DataExported
    const QString xmlPath = ShopBasket + u"\\Configurations\\Mine"_s;
    const QString csvPath = ShopBasket + u"\\Configurations\\Old"_s;
    auto xml = TZubExportConfigOrder::CreateXML();
    auto *xmlSyntax = static_cast<TZubExportFileSyntaxOrderXML *>(xml->Syntax());
    // The syntax object here is still that of the older XML; only its flag says schema-conform.
    // Load has to turn that flag into an object of the schema class, which the dynamic_cast below
    // checks.
    xmlSyntax->SetSchemaConform(true);
    // The name Basket and the indent 7 are stored but must not come back: a schema-conform setting
    // starts from its own defaults, Order and 4.
    xmlSyntax->OrderFileName = u"Basket"_s;
    xmlSyntax->Indent = 7;
    xml->SaveToConfig(config, xmlPath);
    auto csv = TZubExportConfigOrder::CreateCSV();
    csv->Syntax()->Compatibility = 1;
    csv->SaveToConfig(config, csvPath);
    // Has to follow SaveToConfig, which writes the value that is taken away here.
    config.DeleteKey(csvPath + u"\\DataExported"_s);
    config.WriteString(ShopBasket + u"\\StandardConfig"_s, u"Old"_s);
    config.WriteString(ShopBasket + u"\\StandardConfigXML"_s, u"Mine"_s);

    TListExportWarenkorbSettings settings;
    settings.Load(config);
    TZubExportConfigOrder &loadedXml = *settings.StandardXML()->ExportConfig;
    auto *schema = dynamic_cast<TZubExportFileSyntaxOrderXMLSchema *>(loadedXml.Syntax());
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->OrderFileName, u"Order"_s);
    EXPECT_EQ(schema->Indent, 4);
    // Saving the loaded setting again replaces the stored Basket with Order, so the ignored values
    // do not linger in the configuration.
    loadedXml.SaveToConfig(config, xmlPath);
    EXPECT_EQ(config.ReadString(xmlPath + u"\\FileSyntax\\OrderFileName"_s, QString()), u"Order"_s);

    const TZubExportConfigOrder &loadedCsv = *settings.StandardCSV()->ExportConfig;
    EXPECT_EQ(loadedCsv.DataExported, 0) << "a missing DataExported clears every flag";
    EXPECT_TRUE(loadedCsv.AlignColumns);
    EXPECT_TRUE(loadedCsv.Localize);

    // a stored name of the wrong file type gives the default setting
    config.WriteString(ShopBasket + u"\\StandardConfig"_s, u"Mine"_s);
    settings.Load(config);
    // Mine is an XML setting and can't serve as the CSV standard. The flags tell which setting was
    // taken: the stored Old would give 0, the built-in default gives OrderDataAll.
    EXPECT_EQ(settings.StandardCSV()->ExportConfig->DataExported, OrderDataAll);
}

TEST_F(OrderFiles, MakeOrderFileName_GuidNamesOnlyWhenAsked)
{
    auto settings = TZubExportConfigOrder::CreateXML();
    // The file is created first to show that an existing name is handed back as it is: without the
    // GUID option no other name is sought.
    QFile existing(QDir(folder).filePath(u"Order.xml"_s));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    EXPECT_EQ(MakeOrderFileName(settings.get(), folder, u"Order.xml"_s), u"Order.xml"_s);
    static_cast<TZubExportFileSyntaxOrderXML *>(settings->Syntax())->OrderFileNameAsGuid = true;
    const QString name = MakeOrderFileName(settings.get(), folder, u"Order.xml"_s);
    // The GUID is in upper-case hexadecimal digits without braces, in groups of 8, 4, 4, 4 and 12,
    // and it keeps the extension of the name passed in.
    EXPECT_TRUE(QRegularExpression(u"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.xml$"_s)
                    .match(name)
                    .hasMatch())
        << name.toStdString();
    EXPECT_FALSE(MakeOrderFileName(nullptr, folder, u"x"_s).isEmpty());
}

TEST(OrderFileWriter, MakeTagName)
{
    // The usage suffix .V turns into a leading V, and the point between table and field into a
    // hyphen. Square brackets become the prefix VIRT_. Each character outside plain letters,
    // digits and underscores gives one hyphen, so the ö and ß of Größe leave two. Outer spaces are
    // cut off.
    const struct {
        QString In, Out;
    } cases[] = {
        { u"KATALOG.K_MENGE.V"_s, u"VKATALOG-K_MENGE"_s },
        { u"[NOTE]"_s, u"VIRT_NOTE"_s },
        { u"ADDDATA_Größe"_s, u"ADDDATA_Gr--e"_s },
        { u" plain "_s, u"plain"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TOrderToFileWriterBase::MakeTagName(c.In), c.Out) << c.In.toStdString();
}

TEST(OrderFileWriter, SchemaDatesAndPrices)
{
    // The schema needs a date, so a value shorter than eight characters, here an empty one and one
    // of seven, gives the fixed date 2222-02-02. From a longer value only the first eight
    // characters count.
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaDate(QString()), u"2222-02-02"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaDate(u"2024013"_s), u"2222-02-02"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaDate(u"20240131"_s), u"2024-01-31"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaDate(u"2024013199"_s), u"2024-01-31"_s);
    // A number keeps its text, with comma or point alike, and is not rewritten. Text that is no
    // number, or none at all, becomes 0.0.
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaPrice(u"12,50"_s), u"12,50"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaPrice(u"-1.5"_s), u"-1.5"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaPrice(u"n/a"_s), u"0.0"_s);
    EXPECT_EQ(TOrderToFileWriterXMLSchema::SchemaPrice(QString()), u"0.0"_s);
}

// --- CSV -------------------------------------------------------------------------------------

TEST_F(OrderFiles, Csv_GoldenFileWithHeaderAndItsTableOnlyForm)
{
    auto settings = TZubExportConfigOrder::CreateCSV();
    data.Invoice = &invoice; // left out: WithBillAddr is cleared below
    // Replaces the full set of flags, so parts of the header without a flag here, such as the
    // billing address, stay out of the golden file.
    settings->DataExported = OrderDataWithOrderDate | OrderDataWithShippingType;
    const QString full = Export(*settings, u"order.txt"_s);
    EXPECT_EQ(ReadText(full, false), ReadText(zubtest::DataFile(u"order_golden.txt"_s), false));

    // Leaves just the item table. In the current format each line ends in a delimiter, the
    // captions included; WithHeaderLine, switched off next, removes the captions too.
    settings->ExportHeaderRequired = false;
    EXPECT_EQ(ReadText(Export(*settings, u"items.txt"_s), false),
        u"M_MATNR|K_MENGE|\r\nA1|2|\r\nB22|10|\r\n"_s);
    static_cast<TZubExportFileSyntaxCSV *>(settings->Syntax())->WithHeaderLine = false;
    EXPECT_EQ(ReadText(Export(*settings, u"bare.txt"_s), false), u"A1|2|\r\nB22|10|\r\n"_s);

    // the file is never overwritten
    try {
        // The export just above has already made bare.txt, so this second run must throw, and the
        // message has to end in the full path.
        Export(*settings, u"bare.txt"_s);
        ADD_FAILURE() << "an existing file was written again";
    } catch (const QKException &error) {
        EXPECT_TRUE(error.WideMessage().endsWith(QDir(folder).filePath(u"bare.txt"_s)));
    }
}

TEST_F(OrderFiles, Csv_Version41ItemsWithoutTrailingDelimiterOrTotal)
{
    auto settings = TZubExportConfigOrder::CreateCSV();
    // Selects the item form of version 4.1, which puts no delimiter after the last column.
    settings->Syntax()->Compatibility = 1;
    settings->ExportHeaderRequired = false;
    static_cast<TZubExportFileSyntaxCSV *>(settings->Syntax())->WithHeaderLine = false;
    EXPECT_EQ(ReadText(Export(*settings, u"order41.txt"_s), false),
        u"M_MATNR|K_MENGE\r\nA1|2\r\nB22|10\r\n"_s)
        << "the 4.1 table always has its captions";
    // The widths come from the values: A1 is padded to the three characters of B22 and 2 to the
    // two of 10. The caption K_MENGE, seven characters long, has no influence.
    settings->AlignColumns = true;
    EXPECT_EQ(ReadText(Export(*settings, u"aligned.txt"_s), false),
        u"M_MATNR|K_MENGE\r\nA1 |2 \r\nB22|10\r\n"_s)
        << "only the rows below the captions are measured";

    // with prices shown the current format ends in the total, the 4.1 one not
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    settings->ExportHeaderRequired = true;
    const QString text = ReadText(Export(*settings, u"priced41.txt"_s), false);
    EXPECT_FALSE(text.contains(u"Total sum"_s)) << text.toStdString();
    settings->Syntax()->Compatibility = 0;
    settings->AlignColumns = false;
    const QString current = ReadText(Export(*settings, u"priced.txt"_s), false);
    // A third field has joined the line, and it is empty for A1, whose price is n/a. The total
    // further down is set off from the items by a blank line.
    EXPECT_TRUE(current.contains(u"\r\nA1|2||\r\n"_s)) << current.toStdString();
    EXPECT_TRUE(current.contains(u"\r\n\r\nTotal sum: "_s)) << current.toStdString();
}

TEST_F(OrderFiles, Csv_AdditionalDataSpreadsOverTwoLines)
{
    TStuecklistenFelderTyp layout;
    layout.Assign(&basket.Layout);
    // The flag decides which column shows the additional text. The text gets a line of its own
    // below the item, trimmed, with the other column left empty.
    layout.GetItem(0)->AddData = true;
    basket.SetFieldLayout(layout);
    basket.GetItem(0)->Fixed.AddData = u" painted red "_s;
    auto settings = TZubExportConfigOrder::CreateCSV();
    settings->ExportHeaderRequired = false;
    EXPECT_EQ(ReadText(Export(*settings, u"items.txt"_s), false),
        u"M_MATNR|K_MENGE|\r\nA1|2|\r\npainted red||\r\nB22|10|\r\n"_s);
}

// --- XML ----------------------------------------------------------------------------------------

TEST_F(OrderFiles, OlderXml_DefaultSettingsPrefixValues)
{
    auto settings = TZubExportConfigOrder::CreateXML();
    const QString fileName = Export(*settings, u"order.xml"_s);
    EXPECT_EQ(XmlLint(fileName), QString());
    const QString text = ReadText(fileName, true);
    // By default the older form puts an s before each value, so order list 17 is written as s17.
    // The importer has to take it off again.
    EXPECT_TRUE(text.contains(u"<OrderNo>s17</OrderNo>"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<Order Count=\"2\">"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<M_MATNR>sA1</M_MATNR>"_s));
    EXPECT_TRUE(text.contains(u"<TypInfo>sMechanik</TypInfo>"_s));
    EXPECT_TRUE(text.contains(u"<ADRESS0 type="_s));
    EXPECT_TRUE(text.contains(u"<NAME>sVandrel GmbH</NAME>"_s));
    EXPECT_TRUE(
        text.contains(u"<OrderSubject>sSpare parts &amp;lt;urgent&amp;gt; &amp;amp; more"_s))
        << "element text is escaped twice";
    EXPECT_FALSE(text.contains(u"TotalSum"_s)) << "prices are not shown";

    // without the header the items, and with prices the total, still come
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, true);
    settings->ExportHeaderRequired = false;
    const QString bare = ReadText(Export(*settings, u"bare.xml"_s), true);
    EXPECT_FALSE(bare.contains(u"<Header>"_s));
    EXPECT_TRUE(bare.contains(u"<Order Count=\"2\">"_s));
    EXPECT_TRUE(bare.contains(u"<TotalSum>"_s));
}

TEST_F(OrderFiles, OlderXml_TagNamesFallBackToTheFieldName)
{
    // A tag must not begin with a digit, so this caption can't be used and the field name M_MATNR
    // takes its place.
    basket.Layout.GetItem(0)->Text.SetText(u"EN"_s, u"2nd line"_s);
    // This caption can be used after replacement: space, ampersand and space give three hyphens
    // and the ü one more, hence Menge---St-ck.
    basket.Layout.GetItem(1)->Text.SetText(u"EN"_s, u"Menge & Stück"_s);
    auto settings = TZubExportConfigOrder::CreateXML();
    // With the import names the tags come from the captions in the language of the run, which
    // Export sets to EN.
    settings->ModeExportNames = ExportNamesImport;
    const QString fileName = Export(*settings, u"order.xml"_s);
    EXPECT_EQ(XmlLint(fileName), QString());
    const QString text = ReadText(fileName, true);
    EXPECT_TRUE(text.contains(u"<M_MATNR>sA1</M_MATNR>"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<Menge---St-ck>s2</Menge---St-ck>"_s)) << text.toStdString();
}

TEST_F(OrderFiles, OlderXml_UserFieldsNameOnlyWhatTheHeaderHas)
{
    TStuecklistenFelder userFields;
    // Three cases in turn: a column of the order header, a column the header does not have, and a
    // table name without any field.
    for (const QString &name : { u"BEST_H.B_BETREFF"_s, u"BEST_H.B_NOSUCH"_s, u"BEST_H"_s }) {
        auto field = std::make_unique<TStuecklistenFeld>();
        field->SetName(name);
        userFields.Add(std::move(field));
    }
    data.SetUserFields(userFields);
    auto settings = TZubExportConfigOrder::CreateXML();
    const QString fileName = Export(*settings, u"order.xml"_s);
    EXPECT_EQ(XmlLint(fileName), QString());
    const QString text = ReadText(fileName, true);
    // each field keeps its numbered element; only the header's own field is named
    static const QRegularExpression user(
        u"<User(\\d)(?:/>|>(.*?)</User\\1>)"_s, QRegularExpression::DotMatchesEverythingOption);
    QStringList bodies;
    for (auto it = user.globalMatch(text); it.hasNext();)
        bodies << it.next().captured(2).simplified();
    ASSERT_EQ(bodies.size(), 3) << text.toStdString();
    EXPECT_TRUE(bodies[0].contains(u"<Name>sB_BETREFF</Name>"_s)) << bodies[0].toStdString();
    EXPECT_TRUE(bodies[0].contains(u"<Value>sSpare parts"_s)) << bodies[0].toStdString();
    EXPECT_EQ(bodies[1], QString()) << "a field the header lacks";
    EXPECT_EQ(bodies[2], QString()) << "a field without a name";
}

TEST_F(OrderFiles, OlderXml_UserDefinedTagsFallBackToTheDatabaseName)
{
    // Set in the basket's own layout before Assign copies it, so the new layout carries the name
    // along. K_MENGE gets none and thus has to fall back to its database name.
    basket.Layout.GetItem(0)->ExportName = u"PartNo"_s;
    TStuecklistenFelderTyp layout;
    layout.Assign(&basket.Layout);
    auto position = std::make_unique<TStuecklistenFeldTyp>();
    position->SetTypName(BasketItemKind::Mechanik, u"KATALOG.K_POS"_s);
    position->Verwendungsfeld = true;
    layout.Add(std::move(position));
    basket.SetFieldLayout(layout);
    // The key needs the .V suffix, since it is the usage column that is addressed here.
    basket.SetFieldValue(*basket.GetItem(0), u"KATALOG.K_POS.V"_s, u"0010"_s);
    auto settings = TZubExportConfigOrder::CreateXML();
    settings->ModeExportNames = ExportNamesUserDefined;
    const QString fileName = Export(*settings, u"order.xml"_s);
    EXPECT_EQ(XmlLint(fileName), QString());
    const QString text = ReadText(fileName, true);
    EXPECT_TRUE(text.contains(u"<PartNo>sA1</PartNo>"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"<K_MENGE>s2</K_MENGE>"_s)) << text.toStdString();
    // a usage field without its own name keeps the usage prefix
    EXPECT_TRUE(text.contains(u"<VK_POS>s0010</VK_POS>"_s)) << text.toStdString();
}

TEST_F(OrderFiles, SchemaXml_LayoutDatesPricesAndKits)
{
    // An empty order date brings out the replacement date 2222-02-02, while the shipping date
    // stays a real one. The change has to reach the database, because the export reads the header
    // there.
    header->SetValue(u"B_BDATUM"_s, QString());
    dbs.UpdateOrderHeader(*header, u"tester"_s, u"17"_s);
    AddLine(BasketItemKind::Kit, u"KIT-9"_s, u"1"_s, u"5"_s);
    TStuecklistenFelderTyp layout;
    layout.Assign(&basket.Layout);
    auto position = std::make_unique<TStuecklistenFeldTyp>();
    position->SetTypName(BasketItemKind::Mechanik, u"KATALOG.K_POS"_s);
    position->Verwendungsfeld = true;
    position->ExportName = u"Pos"_s;
    layout.Add(std::move(position));
    basket.SetFieldLayout(layout);
    basket.SetFieldValue(*basket.GetItem(0), u"KATALOG.K_POS.V"_s, u"0010"_s);
    auto settings = TZubExportConfigOrder::CreateXML();
    // Replaces the syntax of the older form. The settings object stays the same, and the run picks
    // its writer by the syntax it finds.
    settings->SetSyntax(std::make_unique<TZubExportFileSyntaxOrderXMLSchema>());
    data.Invoice = &invoice;
    settings->DataExported = 0; // the schema writes every address it is given
    const QString fileName = Export(*settings, u"order.xml"_s);
    EXPECT_EQ(XmlLint(fileName), QString());
    const QString text = ReadText(fileName, true);
    // Prints the sought part and the whole file on failure, since a bare false would not show what
    // was written instead.
    const auto has = [&text](const QString &part) {
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    };
    has(u"xsi:noNamespaceSchemaLocation=\"http://www.vandrel.com/download/schemas/ShoppingBasket_v5.xsd\""_s);
    has(u"program=\"Molverant\""_s);
    has(u"qkSchemaVersion=\"1.0\""_s);
    has(u"<orderId>17</orderId>"_s);
    has(u"<orderDate>2222-02-02</orderDate>"_s);
    has(u"<orderShippingDate>2024-02-05</orderShippingDate>"_s);
    has(u"<orderTime>00:00:00</orderTime>"_s);
    has(u"<addressInvoice>"_s);
    has(u"<addrState>DE</addrState>"_s);
    has(u"<currency>EUR</currency>"_s);
    has(u"<country>unknown</country>"_s);
    // The first line's n/a arrives as 0.0 and the second line's price keeps its comma, as
    // SchemaPrice defines.
    has(u"<price>0.0</price>"_s);
    has(u"<price>12,50</price>"_s);
    has(u"<itemSchema>"_s);
    // table and field by their aliases, the usage field with its source's code
    has(u"<field table=\"TableModuleStruct\" name=\"ItemNumber\" isAssemblyData=\"true\" "
        "extendedAssembly=\"0100\" exportName=\"Pos\">"_s);
    has(u"<value>0010</value>"_s);
    EXPECT_FALSE(text.contains(u"<addressShipping>"_s));
    // Two material lines and the kit. The closing bracket in the search text keeps items and
    // itemSchema from being counted.
    EXPECT_EQ(text.count(u"<item>"_s), 3);
    EXPECT_LT(text.indexOf(u"<orderHeader>"_s), text.indexOf(u"<orderBasket>"_s));
}

TEST_F(OrderFiles, SchemaXml_EmptyBasketAndTextResult)
{
    basket.ClearEntries();
    auto settings = TZubExportConfigOrder::CreateXML();
    settings->SetSyntax(std::make_unique<TZubExportFileSyntaxOrderXMLSchema>());
    data.Recipient = nullptr;
    data.Sender = nullptr;
    QStringList result;
    TZubExportOrder run;
    // The flag false with a result list returns the text instead of writing a file, so the file
    // name may be empty.
    run.Execute(&dbs, *settings, &basket, QString(), false, &result, u"EN"_s, data, u"tester"_s,
        u"17"_s, nullptr, &vis);
    // The XML comes as a single string, unlike the CSV list below, which has one string per line.
    ASSERT_EQ(result.size(), 1);
    const QString &text = result.first();
    EXPECT_TRUE(text.contains(u"<currency/>"_s) || text.contains(u"<currency></currency>"_s))
        << text.toStdString();
    // Without any address the whole address block is left out, whereas the blocks for user fields
    // and items are written even when they have nothing to hold.
    EXPECT_FALSE(text.contains(u"orderAddresses"_s));
    EXPECT_TRUE(text.contains(u"orderUserFields"_s));
    EXPECT_TRUE(text.contains(u"<items"_s));
}

TEST_F(OrderFiles, FromDatabase_TheSavedOrderListWithTheConfiguredFields)
{
    // ExportToList gets no basket and reads the order list by user and id, so the lines have to be
    // in the database first.
    basket.Save();
    auto settings = TZubExportConfigOrder::CreateCSV();
    settings->ExportFieldsOrder.Assign(&basket.Layout);
    // Only the first configured field is marked for export. K_MENGE is in the list too but must
    // not appear in the result.
    for (int i = 0; i < settings->ExportFieldsOrder.Count(); ++i)
        settings->ExportFieldsOrder.GetItem(i)->InExport = i == 0;
    settings->ExportHeaderRequired = false;
    QStringList result;
    TZubExportOrder run;
    run.ExportToList(&dbs, *settings, result, u"EN"_s, data, u"tester"_s, u"17"_s, nullptr, &vis);
    EXPECT_EQ(result, QStringList({ u"M_MATNR|"_s, u"A1|"_s, u"B22|"_s }));
}

// --- import ------------------------------------------------------------------------------

class OrderImport : public OrderFiles
{
protected:
    // The file imported as a new order list into a basket of the same
    // columns; the new list's id, or empty when refused.
    QString ImportNew(const QString &fileName, TSimpleSB &target)
    {
        // The target needs the columns before the import, so that the values of the file have
        // fields to go into.
        target.SetFieldLayout(basket.Layout);
        TQKLoadOrderXml loader(dbs);
        loader.User = u"tester"_s;
        // SelectFile comes first: it examines the file and sets the format, and Import then works
        // on the file selected. Either may refuse, and both cases give an empty id.
        if (!loader.SelectFile(fileName) || !loader.Import(target))
            return QString();
        return QString::number(loader.RecordId);
    }

    // The addresses, subject, dates and lines of order list 17 and the other
    // are the same.
    void ExpectSameOrder(const QString &other, bool sameShipping)
    {
        TZubRecord original;
        TZubRecord copy;
        ASSERT_TRUE(dbs.ReadOrderHeader(original, u"tester"_s, u"17"_s));
        ASSERT_TRUE(dbs.ReadOrderHeader(copy, u"tester"_s, other));
        for (const QString &field : { u"B_BETREFF"_s, u"B_BDATUM"_s, u"B_DATUM"_s, u"B_ART"_s })
            EXPECT_EQ(copy.ValueOrEmpty(field), original.ValueOrEmpty(field))
                << field.toStdString();
        // The schema-conform file can't bring the shipping method back, so its test leaves this
        // field out of the comparison.
        if (sameShipping) {
            EXPECT_EQ(copy.ValueOrEmpty(u"B_VERSAND"_s), original.ValueOrEmpty(u"B_VERSAND"_s));
        }
        for (const TZubBestAdress *address : { &recipient, &sender }) {
            TZubBestAdress back;
            // The addresses are rebuilt from the header's columns by kind, so an address stored
            // under the wrong kind fails the comparison.
            back.LoadFromOrderHeader(address->Kind, copy);
            // Cast to int because the kind is a quint8, which a stream would print as a character.
            EXPECT_TRUE(back.Equals(*address)) << int(address->Kind);
        }
        // A fresh basket loaded from the database shows that the lines were stored and are not
        // merely present in the import's target.
        TSimpleSB loaded;
        loaded.SetDatabase(&dbs);
        loaded.SetFieldLayout(basket.Layout);
        loaded.Load(u"tester"_s, other);
        ASSERT_EQ(loaded.Count(), 2);
        EXPECT_EQ(loaded.GetFieldValue(*loaded.GetItem(0), u"MAT.M_MATNR"_s), u"A1"_s);
        EXPECT_EQ(loaded.GetItem(0)->Fixed.Quantity, u"2"_s);
        EXPECT_EQ(loaded.GetFieldValue(*loaded.GetItem(1), u"MAT.M_MATNR"_s), u"B22"_s);
        EXPECT_EQ(loaded.GetItem(1)->Fixed.Quantity, u"10"_s);
    }
};

TEST_F(OrderImport, OlderXml_RoundTripIntoANewOrderList)
{
    // Stores the lines of order list 17 next to the header that SetUp inserted.
    basket.Save();
    auto settings = TZubExportConfigOrder::CreateXML();
    const QString fileName = Export(*settings, u"order.xml"_s);
    TSimpleSB target;
    const QString id = ImportNew(fileName, target);
    ASSERT_FALSE(id.isEmpty());
    EXPECT_NE(id, u"17"_s);
    ExpectSameOrder(id, true);

    // the lines of the file go into the current list on request
    TQKLoadOrderXml loader(dbs);
    loader.User = u"tester"_s;
    // Only with a current list is there a choice of target. Yes adds the file's two lines to the
    // two already in it, hence the count of 4 and the unchanged id.
    loader.CurrentRecordId = id;
    loader.AskTarget = [] { return mrYes; };
    ASSERT_TRUE(loader.SelectFile(fileName));
    ASSERT_TRUE(loader.Import(target));
    EXPECT_EQ(QString::number(loader.RecordId), id);
    EXPECT_EQ(target.Count(), 4);
    TZubRecords headers;
    dbs.ReadOrders(headers, true, QString(), u"tester"_s);
    // The two headers are order list 17 and the one from the first import; adding lines to an
    // existing list must not create a third.
    EXPECT_EQ(headers.Count(), 2) << "no header is written for the current list";
    loader.AskTarget = [] { return mrCancel; };
    EXPECT_FALSE(loader.Import(target));
}

TEST_F(OrderImport, SchemaXml_RoundTripIntoANewOrderList)
{
    auto settings = TZubExportConfigOrder::CreateXML();
    settings->SetSyntax(std::make_unique<TZubExportFileSyntaxOrderXMLSchema>());
    const QString fileName = Export(*settings, u"order.xml"_s);
    TSimpleSB target;
    const QString id = ImportNew(fileName, target);
    ASSERT_FALSE(id.isEmpty());
    // a number is no configured shipping method text
    ExpectSameOrder(id, false);
    TZubRecord copy;
    dbs.ReadOrderHeader(copy, u"tester"_s, id);
    // The target's shipping method stays empty instead of taking over a text that matches no
    // configured method.
    EXPECT_EQ(copy.ValueOrEmpty(u"B_VERSAND"_s), QString());
    EXPECT_EQ(target.GetItem(1)->Fixed.Price, u"12,50"_s);
    EXPECT_EQ(target.GetItem(0)->Fixed.Wkz, u"EUR"_s);
}

TEST_F(OrderImport, VersionCheckAndRefusedFiles)
{
    // At most ten significant digits and no trailing zeros, so the version is spelled the same way
    // in the file as in the comparison.
    const QString current = QString::number(config.GetDatabaseVersion(), 'g', 10);
    // Each call truncates the file, so v.xml can be reused for several versions. The file is
    // closed when the lambda ends, before the loader opens it.
    const auto write = [this](const QString &name, const QByteArray &text) {
        QFile file(QDir(folder).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return file.fileName();
    };
    const auto olderFile = [&](const QString &version) {
        // The values carry the s of the older form, so an empty CDVersion is written as a lone s.
        return write(u"v.xml"_s,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL><DBVersion>s" + version.toUtf8()
                + "</DBVersion><CDVersion>s</CDVersion>"
                  "<Order Count=\"0\"/></VANDREL>");
    };
    TQKLoadOrderXml loader(dbs);
    EXPECT_TRUE(loader.SelectFile(olderFile(QString(current).replace(u'.', u','))))
        << "a comma stands for the point";
    EXPECT_EQ(loader.Format, OrderFileZQ5);
    EXPECT_FALSE(loader.SelectFile(olderFile(u"1,0"_s)));
    // With this value on, the version 1,0 that was refused just before is accepted: true lets
    // other database versions in.
    config.WriteBool(u"DATABASE\\Bestellung\\ImpDBCheck"_s, true);
    EXPECT_TRUE(loader.SelectFile(olderFile(u"1,0"_s)));

    auto csv = TZubExportConfigOrder::CreateCSV();
    EXPECT_FALSE(loader.SelectFile(Export(*csv, u"order.txt"_s)));
    // A refused file must also reset the format, which still stood at the value of the XML file
    // accepted before.
    EXPECT_EQ(loader.Format, OrderFileUnknown);
    // The root element has the attributes of the schema-conform form, so it is the document type
    // with its entity that gets the file refused, not an unknown format.
    EXPECT_FALSE(loader.SelectFile(write(u"entity.xml"_s,
        "<?xml version=\"1.0\"?>\n<!DOCTYPE VANDREL [<!ENTITY big \"boom\">]>\n"
        "<VANDREL program=\"a\" programVersion=\"1\" qkSchemaVersion=\"1.0\">"
        "<order>&big;</order></VANDREL>")));
    EXPECT_FALSE(loader.SelectFile(QDir(folder).filePath(u"missing.xml"_s)));
    // The root element is never closed, so the file is refused as not well-formed.
    EXPECT_FALSE(
        loader.SelectFile(write(u"broken.xml"_s, "<?xml version=\"1.0\"?>\n<VANDREL><order>")));
}

// --- plug-ins --------------------------------------------------------------------------------

class OrderFilePlugins : public zubtest::TDemoH2TestOn<plugtest::UiPluginFixture>
{
};

TEST_F(OrderFilePlugins, HeaderFieldsAndTheSayOnExportedFields)
{
    // without the demo's prices and totals
    config.WriteBool(u"VIEWER\\Preis\\aktiv"_s, false);
    TSimpleSB basket;
    basket.SetDatabase(&dbs);
    TStuecklistenFelderTyp layout;
    for (const QString &name : { u"MAT.M_MATNR"_s, u"KATALOG.K_MENGE"_s }) {
        auto field = std::make_unique<TStuecklistenFeldTyp>();
        field->SetTypName(BasketItemKind::Mechanik, name);
        field->InExport = true;
        layout.Add(std::move(field));
    }
    basket.SetFieldLayout(layout);
    basket.User = u"tester"_s;
    basket.SatzId = u"3"_s;
    TSimpleEntry &line = *basket.NewEntry();
    basket.SetFieldValue(line, u"MAT.M_MATNR"_s, u"A1"_s);
    line.Fixed.Quantity = u"2"_s;
    // ExportToList below reads order list 3 from the database, so the basket has to be saved under
    // that user and id.
    basket.Save();

    // plug-in A declares two order fields; C decides on exported fields
    Arm(0, 67, 2);
    SetTexts(0, 68, u"Sec"_s, u"Extra"_s);
    Arm(0, 68, 0);
    Arm(0, 69, 0);
    // A answers that the field is to be hidden, but C comes later and keeps the flag it was given,
    // so the column is still exported. The last word counts.
    Arm(0, 64, 0);
    Arm(2, 64, 2); // keeps the flag it is given, not A's answer
    auto settings = TZubExportConfigOrder::CreateCSV();
    settings->ExportFieldsOrder.Assign(&layout);
    TExportOrderData data;
    QStringList result;
    TZubExportOrder run;
    run.ExportToList(
        &dbs, *settings, result, u"EN"_s, data, u"tester"_s, u"3"_s, manager.get(), &vis);
    // Both columns are there in spite of A's answer, because C restored the flag.
    EXPECT_TRUE(result.contains(u"A1|2|"_s)) << result.join(u'\n').toStdString();
    EXPECT_TRUE(result.contains(u"Extra0: Extra0"_s)) << result.join(u'\n').toStdString();
    EXPECT_TRUE(result.contains(u"Extra1: Extra1"_s));
    EXPECT_EQ(Argument(2, 64), u"KATALOG.K_MENGE"_s) << "asked with the kind-0 key";
    EXPECT_EQ(Seen(0, 69), 1) << "the order header goes with the value question";

    // the last plug-in hides every field it is asked about
    Arm(2, 64, 0);
    // The flag is set again so that a column absent from the second run was hidden by the plug-in
    // and not by the layout.
    settings->ExportFieldsOrder.GetItem(1)->InExport = true;
    // The check below looks for a line that must be absent, so nothing of the first run may remain
    // in the list.
    result.clear();
    run.ExportToList(
        &dbs, *settings, result, u"EN"_s, data, u"tester"_s, u"3"_s, manager.get(), &vis);
    EXPECT_FALSE(result.contains(u"A1|2|"_s));
    // Hiding applies to the item columns; the order fields that A declares for the header are
    // still written.
    EXPECT_TRUE(result.contains(u"Extra0: Extra0"_s));
}

// Two copies of the scripted test plug-in answer the attachment's name.
class AttachmentNamePlugins : public zubtest::TDemoH2TestOn<plugtest::ManagerFixture>
{
protected:
    void SetUp() override
    {
        zubtest::TDemoH2TestOn<plugtest::ManagerFixture>::SetUp();
        if (HasFatalFailure())
            return;
        // One library is copied under two names, so that it loads as two plug-ins and each can be
        // given an answer of its own.
        Start(plugtest::MakePluginFolder({
            { u"ZubPlugScript.so"_s, u"ZubPlugScriptA.so"_s },
            { u"ZubPlugScript.so"_s, u"ZubPlugScriptB.so"_s },
        }));
        ASSERT_EQ(manager->PluginCount(), 2);
    }
    void Answer(int plugin, const QString &name)
    {
        constexpr int namedText = 5; // the scripted plug-in's kind of named-text entries
        // The plug-in's exported functions are looked up by name and called directly: the first
        // arms the entry, the second supplies the text it answers with.
        plugtest::Export<void (*)(int32_t, int32_t, int32_t)>(*manager, plugin, "ScriptArm")(
            ZUB_SLOT_GET_PARAM, namedText, 0);
        plugtest::Export<void (*)(const char16_t *)>(*manager, plugin, "ScriptSetText")(
            WideArg(name));
    }
};

TEST_F(AttachmentNamePlugins, OneDistinctAnswerNamesTheXmlAttachment)
{
    QString recordId;
    // The database assigns the id and returns it in recordId; the exporter needs it to find the
    // header.
    dbs.CreateOrderHeader(u"tester"_s, u"-1"_s, recordId);
    TShopBasketExporter exporter;
    exporter.Init(&dbs, manager.get(), &vis);
    exporter.RecordId = recordId;
    exporter.User = u"tester"_s;
    TExportOrderData data;
    // Two different answers leave no clear choice, so neither is used and the name comes from the
    // syntax. Once both plug-ins give the same text it counts as one answer and names the file.
    Answer(0, u"First.xml"_s);
    Answer(1, u"Second.xml"_s);
    QString path = exporter.WriteTempOrderFile(false, data);
    EXPECT_EQ(QFileInfo(path).fileName(), u"Order.xml"_s) << "two answers: the syntax's name";
    Answer(1, u"First.xml"_s);
    path = exporter.WriteTempOrderFile(false, data);
    EXPECT_EQ(QFileInfo(path).fileName(), u"First.xml"_s);
    // The plug-ins' answer names the file actually written, not just the path that is returned.
    EXPECT_TRUE(QFileInfo::exists(path));
}

} // namespace
