// The browser and PDF document views come from modules of their own that the
// viewer factory loads when it first makes such a view: this program links
// neither, as the viewer does not, so each case sees the process before and
// after the module's load.

#include "documents/widgets/zub_doku_form.h"
#include "documents/widgets/zub_doku_view_modules.h"
#include "documents/widgets/zub_doku_viewer_factory.h"

#include "foundation/core/zub_exception.h"
#include "platform/zub_shared_library.h"

#include "support/zub_test_files.h"
#include "zub_browser_test_setup.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>

#include <link.h>

using namespace Qt::StringLiterals;

namespace
{

// Whether a loaded library's file name holds the text.
bool IsLoaded(const char *text)
{
    struct TSearch {
        const char *Text;
        bool Found;
    } search { text, false };
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *s = static_cast<TSearch *>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, s->Text))
                s->Found = true;
            return 0;
        },
        &search);
    return search.Found;
}

// The messages the program writes while it runs.
QStringList g_messages;
void KeepMessage(QtMsgType, const QMessageLogContext &, const QString &text)
{
    g_messages.append(text);
}

} // namespace

TEST(DokuViewModules, PdfViewIsLoadedWithItsModuleWhenFirstMade)
{
    ASSERT_FALSE(IsLoaded("libzub_documents_pdf_widgets")) << "the PDF module was loaded at start";
    ASSERT_FALSE(IsLoaded("libpoppler"));
    QWidget owner;
    TZubDokuForm *view = CreateDokuViewer(&owner, u"/doc/manual.pdf"_s, false, false);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "TFormPdfReaderHttp");
    EXPECT_TRUE(IsLoaded("libzub_documents_pdf_widgets"));
    // the module stays: a second view comes from the same factory
    EXPECT_STREQ(CreateModuleDokuView(TDokuViewModule::Pdf, &owner)->metaObject()->className(),
        "TFormPdfReaderHttp");
}

TEST(DokuViewModules, BrowserLoadedAfterTheApplicationShowsAPage)
{
    ASSERT_FALSE(IsLoaded("libQt6WebEngineCore")) << "the browser engine was loaded at start";
    const QString page = zubtest::NewFolder() + u"/page.html"_s;
    zubtest::WriteBytes(
        page, "<html><head><title>Wartungsplan</title></head><body>Keilriemen</body></html>");
    g_messages.clear();
    const QtMessageHandler before = qInstallMessageHandler(&KeepMessage);
    QWidget owner;
    TZubDokuForm *view = CreateDokuViewer(&owner, page, true, false);
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->metaObject()->className(), "TFormIEViewer");
    QObject *browser = view->findChild<QObject *>(u"WebBrowser"_s);
    ASSERT_NE(browser, nullptr);
    // the page's title once loaded (the bound only keeps a broken browser
    // from hanging the run)
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(browser, SIGNAL(loadFinished(bool)), &loop, SLOT(quit()));
    QTimer bound;
    bound.setSingleShot(true);
    QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    bound.start(180000);
    ASSERT_TRUE(view->LoadFile(page));
    view->ShowDocument();
    owner.resize(640, 480);
    owner.show();
    loop.exec();
    loaded = bound.isActive();
    qInstallMessageHandler(before);
    EXPECT_TRUE(loaded) << "the page did not load";
    EXPECT_EQ(browser->property("title").toString(), u"Wartungsplan"_s);
    for (const QString &message : g_messages)
        EXPECT_FALSE(message.contains(u"initialized from a plugin"_s)) << message.toStdString();
}

TEST(DokuViewModules, AModuleThatCannotServeIsReportedWithItsFile)
{
    const QString folder = zubtest::NewFolder();
    const QString file = folder + u"/libzub_documents_pdf_widgets.so"_s;
    const auto message = [&folder] {
        try {
            LoadDokuViewModule(TDokuViewModule::Pdf, folder);
        } catch (const std::exception &e) {
            return GetExceptionMessage(e);
        }
        return QString();
    };
    // no file: the loader's reason
    QString text = message();
    EXPECT_TRUE(text.contains(file)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"No such file"_s)) << text.toStdString();
    // a library of another kind (zlib: one that keeps no state of its own
    // when a second copy is loaded)
    TZubModule zlib = ZubLoadModule(u"libz.so.1"_s);
    ASSERT_NE(zlib, nullptr);
    const QString other = ZubModuleFileOf(ZubModuleSymbol(zlib, "zlibVersion"));
    ZubFreeModule(zlib);
    ASSERT_FALSE(other.isEmpty());
    ASSERT_TRUE(QFile::copy(other, file));
    text = message();
    EXPECT_TRUE(text.contains(file) && text.contains(u"ZubCreatePdfDokuView"_s))
        << text.toStdString();
    EXPECT_FALSE(IsLoaded(QFile::encodeName(file).constData()))
        << "a failed load left the file loaded";
}
