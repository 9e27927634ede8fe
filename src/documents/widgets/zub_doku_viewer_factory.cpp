/*
 * Chooses a view for a document and shows documents in a window of their own. ShowDokuSingle finds
 * the file and its record through the main form's database, checks them, and passes on to
 * ShowDokuSingleFile, which opens a TFormShowDokuSingle. The window's LoadDocument has
 * CreateDokuViewer build the view that DokuViewKindFor names, embeds it and loads the file. The
 * last window size is held in one static value shared by the windows.
 */
#include "documents/widgets/zub_doku_viewer_factory.h"

#include "documents/widgets/zub_doku_extra_views.h"
#include "documents/widgets/zub_doku_view_modules.h"
#include "documents/widgets/zub_html_viewer.h"
#include "documents/widgets/zub_multimedia_viewer.h"
#include "documents/widgets/zub_ole_container.h"
#include "documents/widgets/zub_rtf_viewer.h"

#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "database/zub_dbs_table_tools.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "plugins/zub_plugin_global_params.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_embed_panel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QResizeEvent>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The comparison is exact, so callers pass the extension in upper case.
bool IsOneOf(const QString &extension, std::initializer_list<const char16_t *> kinds)
{
    for (const char16_t *kind : kinds)
        if (extension == QStringView(kind))
            return true;
    return false;
}

bool IsHttpUrl(const QString &name)
{
    return name.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || name.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

bool IsMediaKind(const QString &e)
{
    return IsOneOf(e,
        { u"AIF", u"AIFC", u"AIFF", u"ASF", u"ASX", u"AU", u"AVI", u"IVF", u"M1V", u"MOV", u"MP2",
            u"MP2V", u"MPA", u"MPE", u"MPEG", u"MPG", u"MPV2", u"SND", u"QT", u"WM", u"WMV", u"WVX",
            u"MP4", u"M3U", u"MID", u"MIDI", u"MP3", u"RMI", u"WAV", u"WAX", u"WMA" });
}

QSize &SharedSize()
{
    static QSize size(0, 0);
    return size;
}

} // namespace

// The tests run in order and the first match wins, with a plugin's claim ahead of everything. The
// function creates nothing and only weighs its arguments.
TDokuViewKind DokuViewKindFor(const QString &fileName, bool useBrowser, bool enciphered,
    bool pluginClaims, bool browserAvailable, bool browserShowsXml)
{
    if (pluginClaims)
        return TDokuViewKind::Plugin;
    const bool url = IsHttpUrl(fileName);
    const QString e = url ? QString() : QFileInfo(fileName).suffix().toUpper();
    if (e == u"PDF"_s)
        return TDokuViewKind::Pdf;
    if (e == u"RTF"_s)
        return TDokuViewKind::Rtf;
    if (e == u"BAT"_s || e == u"EXE"_s)
        return TDokuViewKind::StartProgram;
    // Text files ignore useBrowser: an available browser is enough.
    if (e == u"TXT"_s)
        return browserAvailable ? TDokuViewKind::Browser : TDokuViewKind::OpenWith;
    if (url || IsOneOf(e, { u"HTML", u"HTM", u"GIF" })) {
        // The browser is used when it is asked for or the document is enciphered. So "a.htm" with
        // neither goes to the Html view, while a web address with neither goes to OpenWith. GIF is
        // settled here too and never gets to the image test below.
        if ((useBrowser || enciphered) && browserAvailable)
            return TDokuViewKind::Browser;
        return url ? TDokuViewKind::OpenWith : TDokuViewKind::Html;
    }
    if (e == u"XML"_s)
        return browserShowsXml ? TDokuViewKind::Browser : TDokuViewKind::OpenWith;
    // MP4 is streamed even when it is not enciphered; the other media kinds are streamed only when
    // they are.
    if (IsMediaKind(e))
        return enciphered || e == u"MP4"_s ? TDokuViewKind::MediaStreamed : TDokuViewKind::Media;
    if (IsRasterDokuKind(e) || IsDrawingDokuKind(e))
        return TDokuViewKind::Image;
    // Without a browser an office document falls through to OpenWith.
    if (IsOfficeDocExt(e) && browserAvailable)
        return TDokuViewKind::Office;
    return fileName.isEmpty() ? TDokuViewKind::None : TDokuViewKind::OpenWith;
}

TZubDokuForm *CreateDokuViewer(QWidget *owner, const QString &fileName, bool useBrowser, bool enciphered)
{
    int pluginIndex = -1;
    int formNo = -1;
    bool claimed = false;
    if (auto *form = qobject_cast<TZubForm *>(owner); form != nullptr && !fileName.isEmpty()) {
        // A claim counts only with both indexes at 0 or above, since BindToPlugin is given them
        // below. An owner that is not a TZubForm has no plugin manager to ask, so the choice then
        // rests on the file alone.
        if (TAPIPluginManager *plugins = form->GetApiPluginManagerOrNil())
            claimed = plugins->FindDocumentPlugin(fileName, pluginIndex, formNo)
                && pluginIndex >= 0 && formNo >= 0;
    }
    TZubDokuForm *view = nullptr;
    switch (DokuViewKindFor(fileName, useBrowser, enciphered, claimed)) {
    case TDokuViewKind::None:
        // An empty name that no earlier rule caught has no view, so callers must be ready for
        // null.
        return nullptr;
    case TDokuViewKind::Plugin: {
        auto *plugin = new TFormDokuViewerFromDLL(owner);
        plugin->BindToPlugin(pluginIndex, formNo);
        view = plugin;
        break;
    }
    case TDokuViewKind::Pdf:
        view = CreateModuleDokuView(TDokuViewModule::Pdf, owner);
        break;
    case TDokuViewKind::Rtf:
        view = new TFormRTFViewer(owner);
        break;
    case TDokuViewKind::StartProgram:
        view = new TFormStartExt(owner);
        break;
    case TDokuViewKind::OpenWith:
        view = new TFormStartUnknown(owner);
        break;
    case TDokuViewKind::Browser:
        view = CreateModuleDokuView(TDokuViewModule::Browser, owner);
        break;
    case TDokuViewKind::Html:
        view = new TFormHTMLViewer(owner);
        break;
    case TDokuViewKind::Media:
        view = new TFormMultiMediaViewer(owner);
        break;
    case TDokuViewKind::MediaStreamed:
        view = new TFormMultiMediaViewerHttp(owner);
        break;
    case TDokuViewKind::Image:
        view = new TFormImageViewer(owner);
        break;
    case TDokuViewKind::Office:
        view = new TFormOleContainer(owner);
        break;
    }
    // Each kind of view is told about the encipherment here, before a caller can load a file into
    // it.
    view->SetEncrypted(enciphered);
    return view;
}

// --- the single-document window ------------------------------------------------------

TFormShowDokuSingle::TFormShowDokuSingle(QWidget *owner)
    : TZubForm(owner, Qt::Window)
{
    setObjectName(u"FormShowDokuSingle"_s);
    // The window deletes itself on closing, so a pointer to it must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u"!!Zusätzliche Information"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    layout->addWidget(PanelMain, 1);
    resize(800, 600);
    InitForm();
}

TFormShowDokuSingle::~TFormShowDokuSingle() = default;

QSize TFormShowDokuSingle::RememberedSize()
{
    return SharedSize();
}

void TFormShowDokuSingle::SetRememberedSize(const QSize &size)
{
    SharedSize() = size;
}

bool TFormShowDokuSingle::UseBrowser()
{
    // A missing configuration, or an exception while reading it, counts as the setting being off.
    try {
        if (TZubConfig *config = GetConfig())
            return config->ReadBool(u"DATABASE\\Doku\\UseIE"_s, false);
    } catch (const QKException &) {
    }
    return false;
}

bool TFormShowDokuSingle::Enciphered()
{
    try {
        // A database with a password is taken to have enciphered documents; without a database the
        // answer is false.
        if (TZubDbsBase *database = GetDbs())
            return !GetH2DatabasePassword(*database).isEmpty();
    } catch (const QKException &) {
    }
    return false;
}

bool TFormShowDokuSingle::LoadDocument(const QString &fileName, const QString &anchor)
{
    // A window can load one document after another. The old view is taken out of the panel and
    // deleted before its successor is created.
    if (m_view) {
        m_view->EmbedInto(nullptr);
        delete m_view.data();
    }
    // A width of 0 means that no size has been remembered yet, and the constructor's 800 by 600
    // stays.
    if (SharedSize().width() > 0)
        resize(SharedSize());
    bool loaded = false;
    m_view = CreateDokuViewer(this, fileName, UseBrowser(), Enciphered());
    if (m_view) {
        m_view->EmbedInto(PanelMain);
        // A name starting with "http" counts as loaded even when LoadFile answers false, so an
        // address is shown and never reported as a missing file.
        loaded = m_view->LoadFile(fileName) || fileName.startsWith(u"http"_s, Qt::CaseInsensitive);
        if (loaded) {
            m_view->ShowDocument();
            if (!anchor.isEmpty())
                m_view->GoToAnchor(anchor);
        } else {
            WideMessageBox(this, TranslateW(u"!!Datei: %s wurde nicht gefunden"_s).replace(u"%s"_s, fileName),
                QString(), MB_OK | MB_ICONERROR);
            // Closing waits for the event loop because WA_DeleteOnClose would destroy the window,
            // and the caller is still working with it when this method returns.
            QTimer::singleShot(0, this, &QWidget::close);
        }
    }
    // From here on resizeEvent remembers sizes. Set any earlier, the first layout of a new window
    // would overwrite the size the user left: after a window dragged to 1024 by 700, the next one
    // has to open at 1024 by 700.
    m_shown = true;
    return loaded;
}

void TFormShowDokuSingle::resizeEvent(QResizeEvent *event)
{
    TZubForm::resizeEvent(event);
    if (m_shown)
        SharedSize() = event->size();
}

TFormShowDokuSingle *ShowDokuSingleFile(
    QWidget *mainForm, const QString &fileName, const QString &anchor, const QString &title)
{
    auto *window = new TFormShowDokuSingle(mainForm);
    // An empty title or a bare "..." is replaced by the file's name without its folder.
    window->setWindowTitle(title.isEmpty() || title == u"..."_s ? QFileInfo(fileName).fileName() : title);
    window->show();
    window->LoadDocument(fileName, anchor);
    return window;
}

namespace
{

// Lets FindDocumentFile ask the database for a file name. The second name that GetDokuFile fills
// in is dropped, and the database is only borrowed, so it must outlive this object.
class TDokuFilesOfDatabase : public IZubDocumentFiles
{
public:
    explicit TDokuFilesOfDatabase(TZubDbs *database)
        : m_database(database)
    {
    }
    void GetDocumentFile(const QString &language, const QString &number, const QString &version,
        QString &fileName) override
    {
        QString stored;
        m_database->GetDokuFile(language, number, fileName, stored, version);
    }

private:
    TZubDbs *m_database;
};

} // namespace

bool ShowDokuSingle(QWidget *mainForm, const QString &language, const QString &number,
    const QString &version, const QString &anchor)
{
    auto *form = qobject_cast<TZubForm *>(mainForm);
    if (form == nullptr)
        return false;
    TZubDbs *database = nullptr;
    try {
        database = dynamic_cast<TZubDbs *>(form->GetDbs());
    } catch (const QKException &) {
        return false;
    }
    if (database == nullptr)
        return false;
    QString shownIn = language;
    // Without a language from the caller the form's document language is used, for both the file
    // and the record below.
    if (shownIn.isEmpty())
        form->GetDokuLanguage(shownIn);
    TDokuFilesOfDatabase files(database);
    QString fileName;
    FindDocumentFile(&files, form->GetApiPluginManagerOrNil(), shownIn, number, version, fileName);
    // A local name must be an existing file; a web address is accepted without being tried.
    if (fileName.isEmpty() || !(QFileInfo(fileName).isFile() || IsHttpUrl(fileName)))
        return false;
    TZubRecord row;
    if (!database->ReadDokuRecord(row, shownIn, number, version))
        return false;
    // A record that the active filter rejects is not shown, even though its file was found.
    if (TZubFilter *filter = database->GetFilter(); filter != nullptr && !filter->RecordPasses(u"DOKU"_s, row))
        return false;
    ShowDokuSingleFile(mainForm, fileName, anchor, row.ValueOrEmpty(u"D_TITEL"_s));
    return true;
}

#include "moc_zub_doku_viewer_factory.cpp"
