// The order-exchange file of a finished order against its golden file
// (data/export/ego/order.ego), named by the real order-exchange test
// plug-in; no file without its answer or without an account code; the
// delivery code; a refused export when an item column is missing; the
// fixed columns of one line.

#include "quotation/zub_order_exchange_file.h"
#include "quotation/zub_quotation_addresses.h"

#include "zub_quote_export_fixture.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace exporttest;

namespace
{

class OrderExchange : public TQuoteExportTest
{
protected:
    // The text export of the stored order in the order stage, then the
    // order-exchange file of kind 1.
    bool Run(TFileExportQuoteTxt &exporter, QStringList &files, int kind = 1)
    {
        Load(exporter, 1, TmpPath(u"export/o_header.txt"_s));
        EXPECT_TRUE(exporter.Execute());
        files = { TmpPath(u"export/o_header.txt"_s), exporter.GetFileName() };
        return WriteOrderExchangeFile(kind, order, exporter, files, quotation, plugins.get());
    }
};

TEST_F(OrderExchange, PluginsName_GetsTheGoldenFile)
{
    StoreOrder(true, true);
    quotation.WriteString(u"QUOTATION\\AccountCode"_s, u"A123"_s);
    LoadPlugin();
    const QString target = TmpPath(u"outbox/A123.ego"_s);
    PlugAnswerWith(target);
    TFileExportQuoteTxt exporter;
    QStringList files;
    ASSERT_TRUE(Run(exporter, files)) << exporter.GetFieldNames().join(u'\n').toStdString();

    EXPECT_EQ(ReadBytes(target), ReadBytes(DataFile(u"ego/order.ego"_s)));
    EXPECT_EQ(files.size(), 3);
    EXPECT_EQ(files.value(2), target) << "the plug-in's file goes with the export";
    // the plug-in was asked with the order and the proposed name
    EXPECT_EQ(PlugCalls(), 1);
    EXPECT_EQ(PlugSeen("PlugSeenOrder"), OrderId);
    EXPECT_EQ(PlugSeen("PlugSeenProposal"), TmpPath(u"export/A123_PO-4711.ego"_s));
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"export/A123_PO-4711.ego"_s)));
}

TEST_F(OrderExchange, WithoutAnswerOrAccountCode_NoFile)
{
    StoreOrder(true, true);
    LoadPlugin();
    PlugAnswerWith(TmpPath(u"outbox/A123.ego"_s));
    TFileExportQuoteTxt first;
    QStringList files;
    // no account code: nothing is built and no plug-in asked
    ASSERT_TRUE(Run(first, files));
    EXPECT_EQ(PlugCalls(), 0);
    EXPECT_EQ(files.size(), 2);

    // the plug-in declines: no file anywhere
    quotation.WriteString(u"QUOTATION\\AccountCode"_s, u"A123"_s);
    PlugAnswerWith(QString());
    TFileExportQuoteTxt second;
    ASSERT_TRUE(Run(second, files));
    EXPECT_EQ(PlugCalls(), 1);
    EXPECT_EQ(files.size(), 2);
    EXPECT_TRUE(QDir(TmpPath(u"export"_s)).entryList({ u"*.ego"_s }).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"outbox/A123.ego"_s)));

    // an answer the export has already is no new name
    PlugAnswerWith(TmpPath(u"outbox/A123.ego"_s));
    TFileExportQuoteTxt again;
    Load(again, 1, TmpPath(u"export/o_header.txt"_s));
    ASSERT_TRUE(again.Execute());
    files = { TmpPath(u"outbox/A123.ego"_s) };
    ASSERT_TRUE(WriteOrderExchangeFile(1, order, again, files, quotation, plugins.get()));
    EXPECT_EQ(files.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"outbox/A123.ego"_s)));

    // a quote (kind 0) has no order-exchange file
    PlugAnswerWith(TmpPath(u"outbox/A123.ego"_s));
    TFileExportQuoteTxt quote;
    ASSERT_TRUE(Run(quote, files, 0));
    EXPECT_EQ(PlugCalls(), 2);
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"outbox/A123.ego"_s)));
}

TEST_F(OrderExchange, DeliveryCode_OfTheAddressElseTheSetting)
{
    const struct {
        const char *Name;
        QString DeliveryId;
        QString DelAddr;
        QString Expected;
    } cases[] = {
        { "address without code, no setting", u"CD"_s, QString(), u"00"_s },
        { "address without code, setting", u"CD"_s, u"55"_s, u"55"_s },
        { "address with code", u"CD7"_s, u"55"_s, u"07"_s },
    };
    quotation.WriteString(u"QUOTATION\\AccountCode"_s, u"A123"_s);
    LoadPlugin();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        StoreOrder(true, true, c.DeliveryId);
        if (c.DelAddr.isEmpty())
            quotation.DeleteKey(u"QUOTATION\\DelADDR"_s);
        else
            quotation.WriteString(u"QUOTATION\\DelADDR"_s, c.DelAddr);
        TFileExportQuoteTxt exporter;
        Load(exporter, 1, TmpPath(u"export/o_header.txt"_s));
        ASSERT_TRUE(exporter.Execute());
        exporter.AddOrderExchangeFields(1);
        QStringList lines;
        ASSERT_TRUE(
            BuildOrderExchangeLines(exporter, u"A123"_s, DeliveryAddressId(quotation), lines));
        ASSERT_EQ(lines.size(), 4);
        for (int i : { 1, 2 })
            EXPECT_EQ(lines[i].mid(11, c.Expected.size() + 1), c.Expected + u' ');
        order.Delete(orders);
    }
}

TEST_F(OrderExchange, MissingItemColumn_RefusesTheFile)
{
    WriteItemFields({ u"MAT.M_MATNR"_s, u"MAT.M_BESTNR"_s });
    StoreOrder(true, true);
    quotation.WriteString(u"QUOTATION\\AccountCode"_s, u"A123"_s);
    LoadPlugin();
    PlugAnswerWith(TmpPath(u"outbox/A123.ego"_s));
    TFileExportQuoteTxt exporter;
    QStringList files;
    EXPECT_FALSE(Run(exporter, files));
    ASSERT_EQ(exporter.GetFieldNames().size(), 1);
    EXPECT_TRUE(exporter.GetFieldNames()[0].contains(u"ORDERITEM.OI_OQUANTUOI"_s))
        << exporter.GetFieldNames()[0].toStdString();
    EXPECT_FALSE(exporter.GetFieldNames()[0].contains(u"M_BESTNR"_s));
    EXPECT_EQ(PlugCalls(), 0);
    EXPECT_FALSE(QFileInfo::exists(TmpPath(u"outbox/A123.ego"_s)));
}

TEST(OrderExchangeLine, FixedColumns)
{
    const struct {
        QString Account, Delivery, Number, Material, Quantity, Expected;
    } cases[] = {
        { u"A1"_s, u"00"_s, u"PO-1"_s, u"B-7"_s, u"3"_s,
            u"EGO  A1    00       PO-1                 B-7                        3"_s
                + QString(20, u' ') },
        // a value longer than its width is written whole and shifts the rest
        { u"ACCOUNT9"_s, u"123"_s, u"N234567890123XY"_s, u"M"_s, u"12345678"_s,
            u"EGO  ACCOUNT9123       N234567890123XY        M                    12345678"_s
                + QString(20, u' ') },
    };
    for (const auto &c : cases)
        EXPECT_EQ(
            OrderExchangeLine(c.Account, c.Delivery, c.Number, c.Material, c.Quantity), c.Expected);
}

} // namespace
