// PDF security through PDFBox in the Java VM of the process: the copy of a
// PDF read back by PDFBox, with and without the right to print.

#include "documents/zub_doku_copy.h"
#include "documents/zub_pdf_security.h"

#include "foundation/archive/zub_crypt.h"
#include "ui/zub_translate.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// The painter is declared after the writer, so it is destroyed first and ends its drawing before
// the writer goes. Swapping the two would leave an active painter on a dead device.
void WritePdf(const QString &path)
{
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawRect(100, 100, 2000, 1000);
    painter.drawText(200, 600, u"Ersatzteil"_s);
}

class PdfSecurity : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both jar paths outlive a single test, and one test redirects the PDFBox path, so it is
        // put back before and after each test.
        SetPdfProtectJarPath(QString::fromLocal8Bit(ZUB_PDFPROTECT_JAR));
        SetPdfBoxJarPath(QString());
        m_folder = zubtest::NewFolder();
        m_source = m_folder + u"/src/manual.pdf"_s;
        QDir().mkpath(m_folder + u"/src"_s);
        WritePdf(m_source);
    }
    void TearDown() override { SetPdfBoxJarPath(QString()); }

    QString m_folder;
    QString m_source;
};

} // namespace

TEST_F(PdfSecurity, CopiedPdf_CarriesThePermissionSetWithOrWithoutPrinting)
{
    ASSERT_TRUE(IsPdfSecurityAvailable());
    // The drawn source carries no security and reads as -1, so any permission value found later
    // was set by the copy.
    EXPECT_EQ(ReadPdfPermissions(m_source), -1);

    QStringList messages;
    ASSERT_TRUE(CopyDokuWithReferences(
        m_source, m_folder + u"/noprint/manual.pdf"_s, false, QString(), &messages));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(ReadPdfPermissions(m_folder + u"/noprint/manual.pdf"_s), kPdfPermissionsNoPrint);
    // Securing rewrites the content, yet the copy must keep the modification time of its source.
    EXPECT_EQ(QFileInfo(m_folder + u"/noprint/manual.pdf"_s).lastModified(),
        QFileInfo(m_source).lastModified());

    // An enciphered export: secured with printing, then enciphered.
    const QString key = u"export-key"_s;
    ASSERT_TRUE(
        CopyDokuWithReferences(m_source, m_folder + u"/enc/manual.pdf"_s, true, key, &messages));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    // The permissions can be read only from a deciphered file, so the export is first turned back
    // with the same key.
    ASSERT_TRUE(DecryptFile(m_folder + u"/enc/manual.pdf"_s, m_folder + u"/dec.pdf"_s, key));
    EXPECT_EQ(ReadPdfPermissions(m_folder + u"/dec.pdf"_s), kPdfPermissionsWithPrint);

    // Printing allowed and no key: the file is copied unchanged.
    ASSERT_TRUE(
        CopyDokuWithReferences(m_source, m_folder + u"/plain/manual.pdf"_s, true, {}, &messages));
    EXPECT_EQ(zubtest::ReadBytes(m_folder + u"/plain/manual.pdf"_s), zubtest::ReadBytes(m_source));
}

TEST_F(PdfSecurity, FailureOrMissingPdfBox_StillCopiesTheFileAndSaysWhy)
{
    // The header looks like a PDF but no document follows, so PDFBox is reached and fails on the
    // content. The copy must still arrive byte for byte.
    const QString broken = m_folder + u"/src/broken.pdf"_s;
    zubtest::WriteBytes(broken, "%PDF-1.4\nthis is no document\n");
    QStringList messages;
    ASSERT_TRUE(
        CopyDokuWithReferences(broken, m_folder + u"/out/broken.pdf"_s, false, {}, &messages));
    EXPECT_EQ(
        zubtest::ReadBytes(m_folder + u"/out/broken.pdf"_s), "%PDF-1.4\nthis is no document\n");
    // A failure gives two messages in fixed order: the translated notice with the source path,
    // then the reason, which is also kept as the last error.
    ASSERT_EQ(messages.size(), 2) << messages.join(u'\n').toStdString();
    EXPECT_EQ(messages.at(0),
        TranslateW(u"!!PDF-Sicherheit konnte nicht gesetzt werden (%s)"_s)
            .replace(u"%s"_s, broken));
    EXPECT_FALSE(messages.at(1).isEmpty());
    EXPECT_EQ(GetLastPdfSecurityError(), messages.at(1));

    messages.clear();
    // Nothing is ever created at this path, so PDFBox counts as missing. That gives a single
    // message without a reason, and the source is copied as it is.
    SetPdfBoxJarPath(m_folder + u"/hidden/pdfbox2.jar"_s);
    ASSERT_TRUE(
        CopyDokuWithReferences(m_source, m_folder + u"/nobox/manual.pdf"_s, false, {}, &messages));
    EXPECT_EQ(messages, QStringList { TranslateW(u"!!PDF-Verschlüsselung nicht verfügbar"_s) });
    EXPECT_EQ(zubtest::ReadBytes(m_folder + u"/nobox/manual.pdf"_s), zubtest::ReadBytes(m_source));
}
