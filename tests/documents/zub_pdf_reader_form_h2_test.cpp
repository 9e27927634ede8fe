// The PDF view with a real H2 catalogue: a link to the local document server
// that names a document of the catalogue opens it through the main window.

#include "documents/widgets/zub_pdf_reader_form.h"
#include "documents/zub_doku_http_server.h"
#include "documents/zub_doku_link_target.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Fixes the language to DE so that it agrees with the D_SPRACH of the catalogue row; it is also
// the last field of the command sent.
class TGermanPdfView : public TFormPdfReaderHttp
{
public:
    void GetDokuLanguage(QString &language) override { language = u"DE"_s; }
};

void WriteOnePage(const QString &path)
{
    // The painter is declared after the writer and so destroyed first, which finishes the page
    // while the writer still exists.
    QPdfWriter writer(path);
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), u"Teile"_s);
}

// Fixture with an H2 catalogue holding a single document, N7 version 1, whose file lies in a
// subfolder of the pool.
class PdfReaderH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        m_pool = m_tmp.path() + u"/pool"_s;
        QDir().mkpath(m_pool + u"/sub"_s);
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path(), u"6.1"_s);
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, m_pool);
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        m_dbs.SetConfig(&m_config);
        m_dbs.SetConnected(true);
        ASSERT_TRUE(m_dbs.IsConnected());
        const QStringList tables { u"DOKU"_s };
        QStringList errors;
        ASSERT_TRUE(m_dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, u"DE"_s);
        row.SetValue(u"D_NR"_s, u"N7"_s);
        row.SetValue(u"D_VER"_s, u"1"_s);
        row.SetValue(u"D_TITEL"_s, u"Teileliste"_s);
        // Stored relative to the pool and with a backslash, while the test links to the full path
        // with slashes; the lookup has to bring both forms together.
        row.SetValue(u"D_FILE"_s, u"sub\\teile.pdf"_s);
        m_dbs.InsertRecord(u"DOKU"_s, row);
    }
    void TearDown() override
    {
        // The sender captures a list local to the test, so it must not stay installed for the next
        // one.
        SetDokuLinkSender({});
        ShutDownDokuServer();
        m_dbs.SetConnected(false);
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/pdf-h2-XXXXXX"_s };
    QString m_pool;
    TZubConfigExe m_config;
    TZubDbsExe m_dbs;
};

} // namespace

TEST_F(PdfReaderH2, AServerLinkToACatalogueDocumentSendsD2)
{
    const QString shown = m_pool + u"/start.pdf"_s;
    const QString target = m_pool + u"/sub/teile.pdf"_s;
    WriteOnePage(shown);
    WriteOnePage(target);
    TGermanPdfView view;
    view.SetConfig(&m_config);
    view.SetDbs(&m_dbs);
    ASSERT_TRUE(view.LoadFile(shown));
    view.ShowDocument();

    QList<QStringList> sent;
    SetDokuLinkSender([&sent](bool check, const QStringList &fields) {
        // The sender is also called with check set, which is a question and not a command;
        // counting those calls would spoil the expected size of one. Returning true accepts the
        // command.
        if (!check)
            sent.append(fields);
        return true;
    });
    const QString url = GetDokuServer(QString(), 1).UrlFor(target) + u"#page=2"_s;
    EXPECT_TRUE(view.LinkClicked(url));
    ASSERT_EQ(sent.size(), 1);
    // The fields after D2 are number, version, an empty one and the language. The page from the
    // address appears in none of them.
    EXPECT_EQ(sent.constFirst(), (QStringList { u"D2"_s, u"N7"_s, u"1"_s, QString(), u"DE"_s }));
    // The view stays on its own document, as the linked one is left to the receiver of the
    // command.
    EXPECT_EQ(view.LastShown(), shown);
}
