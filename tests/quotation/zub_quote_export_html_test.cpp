// The HTML template export of a finished quote: the page of the template in
// data/export/html/ against its golden page (values, captions, "&nbsp;",
// the item and charge rows, the logo copied beside it, UTF-8 and escaping),
// the marker rules line by line, the logo's copy, and a missing template.

#include "quotation/zub_file_export_quote_html.h"

#include "zub_quote_export_fixture.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace exporttest;

namespace
{

// Gives the tests a temporary folder, a template setting and a logo setting, so that a test only
// stores an order, loads an exporter and runs it. The logo lies in "assets" and the page goes to
// "page", which makes a copy of the logo necessary. A test that needs another template or logo
// overwrites the setting before Load.
class HtmlExport : public TQuoteExportTest
{
protected:
    void SetUp() override
    {
        TQuoteExportTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // setup would go on with a half-prepared database.
        if (HasFatalFailure())
            return;
        logoSource = TmpPath(u"assets/logo.png"_s);
        QDir().mkpath(TmpPath(u"assets"_s));
        // QFile creates no folders, and some tests write into "page" before any export has run.
        QDir().mkpath(TmpPath(u"page"_s));
        ASSERT_TRUE(QFile::copy(DataFile(u"html/logo.png"_s), logoSource));
        quotation.WriteFileName(
            u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, DataFile(u"html/quote_template.htm"_s));
        quotation.WriteFileName(u"QUOTATION\\Misc\\DealerLogo"_s, logoSource);
    }

    QString logoSource;
};

TEST_F(HtmlExport, FinishedQuote_GivesTheGoldenPageAndTheLogoBesideIt)
{
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    const QString page = TmpPath(u"page/offer.htm"_s);
    // Stage 0 is the quote and stage 1 the order; the order stored here is finished only as a
    // quote.
    Load(exporter, 0, page);
    ASSERT_TRUE(exporter.Execute()) << exporter.GetFieldNames().join(u'\n').toStdString();

    const QByteArray html = ReadBytes(page);
    // Compared byte by byte, so line ends and encoding count too.
    EXPECT_EQ(html, ReadBytes(DataFile(u"html/quote_expected.htm"_s))) << html.toStdString();
    // the umlauts of the template and of a value as UTF-8, the value escaped
    EXPECT_TRUE(html.contains("Angebot \xe2\x80\x93 \xc3\x9c"
                              "bersicht"));
    EXPECT_TRUE(html.contains("&lt;b&gt;&amp; M\xc3\xbcller"));
    EXPECT_FALSE(html.contains("<b>&")) << "no value reaches the page unescaped";
    // the logo is copied beside the page, named in its tag and listed
    const QString copy = TmpPath(u"page/logo.png"_s);
    EXPECT_EQ(ReadBytes(copy), ReadBytes(logoSource));
    // The side file is listed with its full path, while the tag holds only the file name.
    EXPECT_EQ(exporter.SideFiles(), QStringList({ copy }));
    EXPECT_TRUE(html.contains("<img src=\"logo.png\" alt=\"logo.png\">"));
}

TEST_F(HtmlExport, Markers_LineByLine)
{
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    Load(exporter, 0, TmpPath(u"page/offer.htm"_s));
    // SubstituteLine needs the fields filled; Prepare does that without writing a page.
    exporter.Prepare(QuotePrepareHtml);
    // Taken from the exporter, so the cases check the marker rules and not the number format.
    const QString total = exporter.Fields().FindByName(u"MISC.TOTAL-PRICE"_s)->Value;
    ASSERT_FALSE(total.isEmpty());
    // Two hashes ask for the value, four for the caption. A blank after the closing hashes already
    // misses the field and gives "&nbsp;". Bill.City has a caption but no value, because the
    // address CB is stored without a city.
    const struct {
        QString Line;
        QString Expected;
    } cases[] = {
        { u"<td>##MISC.TOTAL-PRICE##</td>"_s, u"<td>"_s + total + u"</td>"_s },
        { u"<td>##MISC.TOTAL-PRICE## </td>"_s, u"<td>&nbsp;</td>"_s },
        { u"<td>####MISC.TOTAL-PRICE####</td>"_s, u"<td>Gesamtsumme</td>"_s },
        { u"<td>####Bill.Bill####</td>"_s, u"<td>Rechnungsadresse</td>"_s },
        { u"<td>####HEADER.HEADER-INFO####</td>"_s, u"<td>Zusatzinformationen</td>"_s },
        { u"<td>####Bill.City####</td>"_s, u"<td>Ort</td>"_s },
        { u"<td>##Bill.Name##</td>"_s, u"<td>Buchhaltung</td>"_s },
        { u"<td>##Bill.City##</td>"_s, u"<td>&nbsp;</td>"_s }, // empty value
        { u"<td>##Nothing##</td>"_s, u"<td>&nbsp;</td>"_s },
        { u"<td>plain # text</td>"_s, u"<td>plain # text</td>"_s },
        // text after the last tag stays, markers included; an open tag goes
        { u"<b>x</b>##Bill.Name##"_s, u"<b>x</b>##Bill.Name##"_s },
        { u"a<b>b</b>c<i"_s, u"a<b>b</b>c"_s },
        // a tag is no marker
        { u"<a title=\"##Bill.Name##\">"_s, u"<a title=\"##Bill.Name##\">"_s },
    };
    for (const auto &c : cases)
        EXPECT_EQ(exporter.SubstituteLine(c.Line), c.Expected) << c.Line.toStdString();
}

TEST_F(HtmlExport, EightBitTemplate_ArrivesAsUtf8)
{
    const QString templ = TmpPath(u"ansi.htm"_s);
    {
        // The block closes the file, so its bytes are on disk before the exporter reads it.
        QFile file(templ);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // F6 and DF are "ö" and "ß" in Latin-1 and not valid UTF-8. The literal is split because
        // the "e" would otherwise be read as a further hex digit.
        file.write("<p>Gr\xf6\xdf"
                   "e</p><p>##Deliver.Company##</p>\r\n");
    }
    quotation.WriteFileName(u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, templ);
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    Load(exporter, 0, TmpPath(u"page/ansi.htm"_s));
    ASSERT_TRUE(exporter.Execute());
    // F6 becomes C3 B6 and DF becomes C3 9F, while the line end stays CR LF. The address CD has no
    // company, so the text is that of the customer record.
    EXPECT_EQ(ReadBytes(TmpPath(u"page/ansi.htm"_s)),
        QByteArray("<p>Gr\xc3\xb6\xc3\x9f"
                   "e</p><p>&lt;b&gt;&amp; M\xc3\xbc"
                   "ller</p>\r\n"));
}

TEST_F(HtmlExport, LogoWithoutValue_KeepsItsTag)
{
    quotation.WriteFileName(u"QUOTATION\\Misc\\DealerLogo"_s, QString());
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    Load(exporter, 0, TmpPath(u"page/offer.htm"_s));
    exporter.Prepare(QuotePrepareHtml);
    // Six hashes in the source mark the logo. Without a value the tag comes back unchanged, not as
    // "&nbsp;" like an empty text marker.
    const QString tag = u"<img src=\"######HEADER.DEALER-LOGO\">"_s;
    EXPECT_EQ(exporter.SubstituteLine(tag), tag);
    EXPECT_TRUE(exporter.SideFiles().isEmpty());
}

TEST_F(HtmlExport, LogoInThePagesFolder_StaysAndIsNoSideFile)
{
    // Source and target of the copy are the same path here, so clearing the target first would
    // destroy the logo itself.
    const QString logo = TmpPath(u"page/logo.png"_s);
    ASSERT_TRUE(QFile::copy(DataFile(u"html/logo.png"_s), logo));
    quotation.WriteFileName(u"QUOTATION\\Misc\\DealerLogo"_s, logo);
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    Load(exporter, 0, TmpPath(u"page/offer.htm"_s));
    ASSERT_TRUE(exporter.Execute());
    EXPECT_EQ(ReadBytes(logo), ReadBytes(DataFile(u"html/logo.png"_s)));
    EXPECT_TRUE(exporter.SideFiles().isEmpty()) << "mailing must not delete the dealer's logo";
    EXPECT_TRUE(ReadBytes(TmpPath(u"page/offer.htm"_s)).contains("<img src=\"logo.png\""));
}

TEST_F(HtmlExport, StaleCopyOfTheLogo_IsReplaced)
{
    // Same name as the logo, so it occupies the copy's target. QFile::copy does not overwrite, so
    // the old file has to go first.
    const QString stale = TmpPath(u"page/logo.png"_s);
    {
        QFile file(stale);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    StoreOrder(true, false);
    TFileExportQuoteHtml exporter;
    Load(exporter, 0, TmpPath(u"page/offer.htm"_s));
    ASSERT_TRUE(exporter.Execute());
    EXPECT_EQ(ReadBytes(stale), ReadBytes(logoSource));
}

TEST_F(HtmlExport, MissingTemplate_FailsWithAnEmptyPage)
{
    const struct {
        const char *Name;
        quint8 Stage;
        QString Template;
    } cases[] = {
        { "template file missing", 0, TmpPath(u"none.htm"_s) },
        { "no template named", 0, QString() },
        // an order that is not finished has no template of its own
        { "unfinished order", 1, DataFile(u"html/quote_template.htm"_s) },
    };
    // Stored once, as the cases differ only in stage and template setting.
    StoreOrder(true, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The last case names an existing quote template, so its failure comes from the stage
        // alone.
        quotation.WriteFileName(u"QUOTATION\\Export\\HTML\\QuoteTemplate"_s, c.Template);
        TFileExportQuoteHtml exporter;
        const QString page = TmpPath(u"page/missing.htm"_s);
        Load(exporter, c.Stage, page);
        EXPECT_FALSE(exporter.Execute());
        // After a failed run GetFieldNames holds the error text, the same one for all three cases.
        EXPECT_EQ(exporter.GetFieldNames(), QStringList({ u"Keine HTML-Vorlage definiert"_s }));
        // no page is made without a template
        EXPECT_FALSE(QFileInfo::exists(page));
    }
}

} // namespace
