/*
 * Provides four document views: one passes its work to a plug-in's form, one shows and prints
 * pictures and drawings, and two offer a start button for files left to other programs. The base
 * TZubDokuForm supplies the file name and the document key; the picture view and the start views
 * decrypt or fetch a file differently when the key is not empty. EmbedInto moves a view's panel
 * into a host widget or, without one, back to the form. The message sink and the two choosers are
 * static, so setting one affects all forms.
 */
#include "documents/widgets/zub_doku_extra_views.h"

#include "documents/widgets/zub_doku_view_parts.h"
#include "documents/zub_doku_link_target.h"

#include "foundation/archive/zub_crypt.h"
#include "foundation/core/zub_exception.h"
#include "foundation/gui/zub_wide_gui.h"
#include "plugins/zub_plugin_manager.h"
#include "print/zub_engine_routing.h"
#include "print/zub_paper_sizes.h"
#include "print/zub_vp_engine.h"
#include "plugins/zub_plugin_menus.h"
#include "controls/zub_dll_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_message_boxes.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/zub_tiff_io.h"
#include "ui/zub_wait_cursor.h"
#include "ui/widgets/zub_translated.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QMimeDatabase>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

bool IsHttp(const QString &name)
{
    return name.startsWith(u"http://"_s, Qt::CaseInsensitive)
        || name.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

// Upper case, because the kind lists and the TIFF checks compare exactly: "plan.svgz" gives
// "SVGZ".
QString Ext(const QString &fileName)
{
    return QFileInfo(fileName).suffix().toUpper();
}

// The middle of a long text replaced by "...", at most max characters.
QString ShortenMiddle(const QString &text, int max)
{
    if (text.size() <= max)
        return text;
    // With max 50, 47 characters are kept: 24 from the start and 23 from the end, plus the three
    // dots. An odd count gives the extra character to the start.
    const int keep = max - 3;
    return text.left(keep - keep / 2) + u"..."_s + text.right(keep / 2);
}

// The picture's pixel size and resolution (pixels per metre, 0 unknown).
bool ReadPictureGeometry(const QByteArray &bytes, const QString &extension, QSize &size, QSizeF &perMetre)
{
    // TIFF goes through our own reader, which also reports the resolution; the other formats are
    // left to Qt. On failure the function returns before size and perMetre are written, so the
    // caller's values stay.
    if (extension == u"TIF"_s || extension == u"TIFF"_s) {
        QImage picture;
        int x = 0;
        int y = 0;
        if (ReadTiff(bytes, picture, x, y) != TiffReadStatus::Ok || picture.isNull())
            return false;
        size = picture.size();
        perMetre = QSizeF(x, y);
        return true;
    }
    QImage picture;
    if (!picture.loadFromData(bytes))
        return false;
    size = picture.size();
    perMetre = QSizeF(picture.dotsPerMeterX(), picture.dotsPerMeterY());
    return true;
}

// A failed load shows only as a null picture, which PrintTo tests for.
QImage ReadPicture(const QByteArray &bytes, const QString &extension)
{
    QImage picture;
    if (extension == u"TIF"_s || extension == u"TIFF"_s) {
        int x = 0;
        int y = 0;
        ReadTiff(bytes, picture, x, y);
    } else {
        picture.loadFromData(bytes);
    }
    return picture;
}

// Held in a function's static, so that it exists at the first use, whichever form or caller comes
// first. An empty function means the message box is used.
std::function<void(const QString &)> &MessageSink()
{
    static std::function<void(const QString &)> sink;
    return sink;
}

TFormStartExt::TFolderChooser &FolderChooser()
{
    static TFormStartExt::TFolderChooser chooser;
    return chooser;
}

TFormStartUnknown::TSaveChooser &SaveChooser()
{
    static TFormStartUnknown::TSaveChooser chooser;
    return chooser;
}

} // namespace

// Expects the extension in upper case and without a dot, as Ext returns it. These kinds are
// decrypted in memory when the document has a key.
bool IsRasterDokuKind(const QString &e)
{
    static const QStringList kinds { u"JPG"_s, u"PNG"_s, u"BMP"_s, u"WMF"_s, u"TIF"_s, u"TIFF"_s };
    return kinds.contains(e);
}

// Kinds the viewer draws itself. They get no initial zoom from the pixel size, and they are
// printed from an exported image instead of the file's bytes.
bool IsDrawingDokuKind(const QString &e)
{
    static const QStringList kinds { u"SVG"_s, u"SVGZ"_s, u"XV3"_s, u"XV2"_s, u"JT"_s, u"CGM"_s,
        u"ISO"_s, u"ISOZ"_s, u"SMG"_s };
    return kinds.contains(e);
}

// --- plug-in view ---------------------------------------------------------------------

TFormDokuViewerFromDLL::TFormDokuViewerFromDLL(QWidget *owner)
    : TZubDokuForm(owner)
{
    setObjectName(u"FormDokuViewerFromDLL"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pnlMain = new QWidget(this);
    pnlMain->setObjectName(u"pnlMain"_s);
    layout->addWidget(pnlMain);
    InitForm();
}

TFormDokuViewerFromDLL::~TFormDokuViewerFromDLL()
{
    // The plug-in's form must be freed through its manager; deleting the Qt widgets alone would
    // leave it alive in the plug-in. A form number of 0 means there is none.
    if (m_formId != 0)
        if (TAPIPluginManager *plugins = Plugins())
            plugins->FreePluginForm(m_pluginIndex, m_formId);
}

// A manager that cannot be had counts as no manager. The destructor calls this too, and an
// exception leaving a destructor would end the program.
TAPIPluginManager *TFormDokuViewerFromDLL::Plugins()
{
    try {
        return GetApiPluginManagerOrNil();
    } catch (const QKException &) {
        return nullptr;
    }
}

// Must come before the first EmbedInto, which creates the plug-in's form from these two numbers.
void TFormDokuViewerFromDLL::BindToPlugin(int pluginIndex, int formNo)
{
    m_pluginIndex = pluginIndex;
    m_formNo = formNo;
}

void TFormDokuViewerFromDLL::EmbedInto(QWidget *parent)
{
    TAPIPluginManager *plugins = Plugins();
    if (parent != nullptr) {
        EmbedPanel(pnlMain, parent);
        // The panel and the plug-in's form are created with the first host. Moving on to another
        // host moves only pnlMain, and the form with its loaded document goes along inside it.
        if (m_panel == nullptr) {
            m_panel = new TDLLPanel(pnlMain);
            if (pnlMain->layout() == nullptr) {
                auto *layout = new QVBoxLayout(pnlMain);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            pnlMain->layout()->addWidget(m_panel);
            if (plugins != nullptr) {
                m_formId = plugins->CreatePluginForm(u"DOCU_FORM"_s, m_pluginIndex, m_formNo);
                // The form gets the panel's native window as its parent, so the panel has to exist
                // before the form is created.
                if (m_formId != 0)
                    plugins->SetPluginFormParent(m_pluginIndex, m_formId, m_panel->Handle());
            }
        }
    } else {
        if (m_formId != 0 && plugins != nullptr) {
            // The form is detached from the panel's window before it is freed, and the number is
            // cleared afterwards so that the destructor does not free it a second time.
            plugins->SetPluginFormParent(m_pluginIndex, m_formId, ZubWindowHandle {});
            plugins->FreePluginForm(m_pluginIndex, m_formId);
        }
        m_formId = 0;
        EmbedPanel(pnlMain, this);
    }
    pnlMain->updateGeometry();
}

// Without a panel, done keeps the value the caller gave it.
void TFormDokuViewerFromDLL::DoIdle(bool &done)
{
    if (m_panel != nullptr)
        m_panel->DoIdle(done);
}

void TFormDokuViewerFromDLL::SetActive(bool active)
{
    TZubDokuForm::SetActive(active);
    if (m_formId != 0)
        if (TAPIPluginManager *plugins = Plugins())
            plugins->SetPluginFormActive(m_pluginIndex, m_formId, active);
}

bool TFormDokuViewerFromDLL::LoadFile(const QString &fileName)
{
    TAPIPluginManager *plugins = Plugins();
    if (m_formId == 0 || plugins == nullptr)
        return false;
    // The name is remembered only on success, so after a failed load m_loaded still names the last
    // document that was opened.
    const bool loaded = plugins->OpenPluginDocument(m_pluginIndex, m_formId, fileName);
    if (loaded)
        m_loaded = fileName;
    return loaded;
}

// Forwards one call to the plug-in's document view and returns its result, or the fallback when no
// form or manager exists. Void methods pass void() as the fallback, which makes "return void();"
// valid there. The macro returns from the enclosing method, so nothing placed after it would run.
#define ZUB_PLUGIN_VIEW(call, fallback)                                                           \
    do {                                                                                           \
        TAPIPluginManager *plugins = Plugins();                                                    \
        if (m_formId == 0 || plugins == nullptr)                                                   \
            return fallback;                                                                       \
        auto view = plugins->DocumentView(m_pluginIndex, m_formId);                                \
        return view.call;                                                                          \
    } while (false)

void TFormDokuViewerFromDLL::ShowDocument() { ZUB_PLUGIN_VIEW(ShowDocument(), void()); }

// Written out instead of using the macro because the result is assigned: without a form, the
// caller's list stays as it was.
void TFormDokuViewerFromDLL::CollectHitPositions(const QString &word, QStringList &positions)
{
    TAPIPluginManager *plugins = Plugins();
    if (m_formId != 0 && plugins != nullptr)
        positions = plugins->DocumentView(m_pluginIndex, m_formId).CollectHitPositions(word);
}

bool TFormDokuViewerFromDLL::GetCurrentPosition(QString &position)
{
    ZUB_PLUGIN_VIEW(GetCurrentPosition(position), false);
}

void TFormDokuViewerFromDLL::GoToAnchor(const QString &anchor) { ZUB_PLUGIN_VIEW(GoToAnchor(anchor), void()); }

void TFormDokuViewerFromDLL::GoToHitPosition(const QString &position)
{
    ZUB_PLUGIN_VIEW(GoToHitPosition(position), void());
}

void TFormDokuViewerFromDLL::SetToolBarVisible(bool visible)
{
    ZUB_PLUGIN_VIEW(SetToolBarVisible(visible), void());
}

bool TFormDokuViewerFromDLL::CanPrint() { ZUB_PLUGIN_VIEW(CanPrint(), false); }

bool TFormDokuViewerFromDLL::SupportsHitPositions() { ZUB_PLUGIN_VIEW(SupportsHitPositions(), false); }

void TFormDokuViewerFromDLL::PrintDocument(bool withDialog, int option)
{
    // The view takes the option first and the dialog flag second, the reverse of this method's
    // order.
    ZUB_PLUGIN_VIEW(PrintDocument(option != 0, withDialog), void());
}

void TFormDokuViewerFromDLL::ShowView() { ZUB_PLUGIN_VIEW(ShowView(true), void()); }

void TFormDokuViewerFromDLL::HideView() { ZUB_PLUGIN_VIEW(ShowView(false), void()); }

bool TFormDokuViewerFromDLL::SetPrintEnabled(bool enabled)
{
    // The base class records the state even when there is no plug-in form to tell.
    TZubDokuForm::SetPrintEnabled(enabled);
    TAPIPluginManager *plugins = Plugins();
    if (m_formId != 0 && plugins != nullptr)
        plugins->DocumentView(m_pluginIndex, m_formId).SetPrintEnabled(enabled);
    return enabled;
}

#undef ZUB_PLUGIN_VIEW

// --- image view ------------------------------------------------------------------------

TFormImageViewer::TFormImageViewer(QWidget *owner)
    : TZubDokuForm(owner)
{
    setObjectName(u"FormImageViewer"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *panelLayout = new QVBoxLayout(PanelMain);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(PanelMain);
    ToolBar->setObjectName(u"ToolBar"_s);
    btnPrint = ToolBar->addAction(QIcon(u":/images/ImgPrinter.png"_s), TranslateW(u"!!Drucken"_s));
    btnPrint->setObjectName(u"btnPrint"_s);
    btnCopy = ToolBar->addAction(QIcon(u":/images/ImgCopy.png"_s), TranslateW(u"!!Kopieren"_s));
    btnCopy->setObjectName(u"btnCopy"_s);
    btnCopy->setShortcut(QKeySequence::Copy);
    // The copy key works only while the focus is in the widget that holds the action or in its
    // children, so it does not compete with other copy shortcuts of the window.
    btnCopy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    panelLayout->addWidget(ToolBar);
    PanelGear = new QWidget(PanelMain);
    PanelGear->setObjectName(u"PanelGear"_s);
    panelLayout->addWidget(PanelGear, 1);
    layout->addWidget(PanelMain, 1);

    m_viewer = new TFormBaseImageViewer(this);
    m_viewer->EmbedInto(PanelGear);
    // The viewer is given this form's bar, so the viewer's tools and the two actions above share
    // one tool bar.
    m_viewer->SetExternalToolBar(ToolBar, nullptr);
    // Stays hidden until ShowDocument has a file to show.
    PanelGear->setVisible(false);

    connect(btnCopy, &QAction::triggered, this, [this] { m_viewer->Gear()->CopyToClipboard(); });
    // The button passes option 0, so it prints on A4 whatever the size of the picture.
    connect(btnPrint, &QAction::triggered, this, [this] { PrintDocument(true, 0); });
    // Hides the whole bar, and so the copy button as well as the print button.
    if (!IsPrintAllowed())
        ToolBar->hide();
    InitForm();
}

TFormImageViewer::~TFormImageViewer()
{
    DropTempCopy();
}

// May be called at any time: with no copy the name is empty and nothing is removed. Clearing the
// name keeps a later call from removing a file twice.
void TFormImageViewer::DropTempCopy()
{
    if (!m_tempCopy.isEmpty())
        QFile::remove(m_tempCopy);
    m_tempCopy.clear();
}

void TFormImageViewer::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent ? parent : this);
}

void TFormImageViewer::ShowDocument()
{
    const QString file = GetFileName();
    // The same name is not loaded again. m_shown is set at the very end, so a load broken off by
    // an exception is tried again at the next call.
    if (file == m_shown)
        return;
    DropTempCopy();
    TWaitCursor wait;
    const QString e = Ext(file);
    const QString key = GetDocumentKey();
    QByteArray bytes;
    if (!file.isEmpty()) {
        // Four ways to the viewer: a picture with a key is decrypted in memory, an SVG with a key
        // goes through a short-lived temporary file, any other kind with a key is fetched by its
        // server address, and a file without a key is loaded directly. Only the first and the last
        // fill bytes, which the zoom below needs.
        if (!key.isEmpty() && IsRasterDokuKind(e)) {
            if (ReadDokuBytes(file, key, bytes)) {
                // The buffer reads from bytes without copying them, so bytes must outlive it.
                QBuffer buffer(&bytes);
                buffer.open(QIODevice::ReadOnly);
                m_viewer->LoadDrawingStream(&buffer, false, file, true, true);
            }
        } else if (!key.isEmpty() && (e == u"SVG"_s || e == u"SVGZ"_s)) {
            // The name keeps the extension, for example ".svgz". Automatic removal is off because
            // DropTempCopy removes the file.
            QTemporaryFile temp(QDir::tempPath() + u"/zubdoku_XXXXXX."_s + e.toLower());
            temp.setAutoRemove(false);
            if (temp.open()) {
                m_tempCopy = temp.fileName();
                // Opening was needed only to create the file and learn its name; DecryptFile then
                // writes to it by that name.
                temp.close();
                if (DecryptFile(file, m_tempCopy, key))
                    m_viewer->LoadDrawingFile(m_tempCopy, false);
            }
            DropTempCopy(); // the viewer has its copy now
        } else if (!key.isEmpty() && !IsRasterDokuKind(e)) {
            m_viewer->LoadDrawingFile(GetServerUrl(file), false);
        } else {
            m_viewer->LoadDrawingFile(file, false);
            QFile source(file);
            if (source.open(QIODevice::ReadOnly))
                bytes = source.readAll();
        }
    }
    if (!file.isEmpty() && !IsDrawingDokuKind(e)) {
        QSize size;
        QSizeF perMetre;
        // The panel is shown and laid out before it is measured, since a hidden panel would still
        // report an outdated size.
        PanelGear->setVisible(true);
        PanelMain->layout()->activate();
        const QSize client = PanelGear->size();
        if (ReadPictureGeometry(bytes, e, size, perMetre))
            m_viewer->SetZoom(size.width() >= client.width() / 4 || size.height() >= client.height() / 4
                    ? 100
                    : 50);
    }
    m_shown = file;
    PanelGear->setVisible(!file.isEmpty());
}

// Writes one page with the picture into the engine. Returns false after telling the user that the
// file has no usable picture, and throws when the picture file cannot be written. The folder must
// last as long as the engine's page is in use, since the page is given the picture by file name.
bool TFormImageViewer::PrintTo(TQKVPEngine &engine, bool paperOption, const QString &folder)
{
    const QString file = GetFileName();
    const QString e = Ext(file);
    QByteArray bytes;
    QImage picture;
    if (IsDrawingDokuKind(e)) {
        // the drawing as the viewer shows it, exported as a picture
        QTemporaryFile temp(QDir::tempPath() + u"/zubprint_XXXXXX.bmp"_s);
        if (temp.open()) {
            // Only the name is needed here; the export writes the file. It has to be loaded inside
            // this block, because the temporary file is removed at its end.
            temp.close();
            m_viewer->Gear()->ExportImage(temp.fileName(), 10000);
            picture.load(temp.fileName());
        }
    } else if (ReadDokuBytes(file, GetDocumentKey(), bytes)) {
        picture = ReadPicture(bytes, e);
    }
    if (picture.isNull()) {
        WideMessageBox(this, TranslateW(u"!!Datei nicht im richtigen Dateiformat:"_s) + u'\n' + file,
            QString(), MB_OK | MB_ICONERROR);
        return false;
    }
    const QString pictureFile = folder + u"/drawing.png"_s;
    if (!picture.save(pictureFile, "PNG"))
        throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + pictureFile);
    int paper = PaperA4;
    // Only pictures can ask for A3. Drawings always go on A4, as the size of their export says
    // nothing of the size on paper.
    if (paperOption && !IsDrawingDokuKind(e)) {
        QSize size;
        QSizeF perMetre;
        ReadPictureGeometry(bytes, e, size, perMetre);
        // tenths of a millimetre: pixels / dots per inch * 254
        const double dpiX = perMetre.width() > 0 ? perMetre.width() * 0.0254 : 96.0;
        const double dpiY = perMetre.height() > 0 ? perMetre.height() * 0.0254 : 96.0;
        // At 96 dots per inch, 1549 pixels are about 4098 tenths of a millimetre and stay on A4,
        // while 1550 are about 4101 and take A3. One side over the limit is enough.
        if (size.width() / dpiX * 254 > 4099 || size.height() / dpiY * 254 > 4099)
            paper = PaperA3;
    }
    engine.BeginDocument();
    engine.SetTitle(TranslateW(u"!!Zeichnung"_s));
    engine.SetPaper(paper);
    // A square picture counts as wide and gets 2. The page's width and height are read below, once
    // paper and orientation are set.
    engine.SetOrientation(picture.width() < picture.height() ? 1 : 2);
    // 1 mm from the paper's edges
    WritePictureFitted(
        engine, 10, 10, engine.PageWidth - 10, engine.PageHeight - 10, pictureFile);
    return true;
}

void TFormImageViewer::PrintDocument(bool withDialog, int option)
{
    // a printer or file that cannot be written is reported, not thrown
    // through the button's click
    try {
        // Declared before the engine, so it is destroyed after it: the picture file stays in place
        // through the preview and the printing.
        QTemporaryDir folder;
        if (!folder.isValid())
            throw QKException(
                TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' ' + folder.path());
        TQKVPEngine engine;
        {
            // The block ends the wait cursor before the preview or the printing starts.
            TWaitCursor wait;
            if (!PrintTo(engine, option != 0, folder.path()))
                return;
        }
        if (withDialog)
            ShowPreview(engine, true);
        else
            PrintEngine(engine);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

void TFormImageViewer::HideView() { PanelMain->hide(); }
void TFormImageViewer::ShowView() { PanelMain->show(); }
void TFormImageViewer::SetToolBarVisible(bool visible) { ToolBar->setVisible(visible); }

bool TFormImageViewer::SetPrintEnabled(bool enabled)
{
    // The base keeps the state, the button shows it. Copying is not affected.
    TZubDokuForm::SetPrintEnabled(enabled);
    btnPrint->setEnabled(enabled);
    return enabled;
}

bool TFormImageViewer::IsDetailWindowShown() { return m_viewer->GetDetailWindowVisible(); }
void TFormImageViewer::SetDetailWindowShown(bool shown) { m_viewer->SetDetailWindowVisible(shown); }
bool TFormImageViewer::IsDetailWindowActive() { return m_viewer->GetDetailWindowActive(); }

// --- start and open-with views ---------------------------------------------------------

TFormStartBase::TFormStartBase(QWidget *owner)
    : TZubDokuForm(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *panel = new QVBoxLayout(PanelMain);
    lblTitle = new QLabel(PanelMain);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblTitle->setFont(bold);
    Label1 = new QLabel(PanelMain);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    lblName = new QLabel(PanelMain);
    lb_Filename = new QLabel(PanelMain);
    lb_Filename->setObjectName(u"lb_Filename"_s);
    lblStarter = new QLabel(PanelMain);
    lblStarter->setObjectName(u"lblStarter"_s);
    Image = new QLabel(PanelMain);
    Image->setObjectName(u"Image"_s);
    BtnStart = new QPushButton(PanelMain);
    BtnStart->setObjectName(u"BtnStart"_s);
    // The order of this list is the order on the panel from top to bottom; the button follows
    // below, centred.
    for (QWidget *w :
        std::initializer_list<QWidget *> { lblTitle, Label1, Image, lblName, lb_Filename, lblStarter })
        panel->addWidget(w);
    panel->addWidget(BtnStart, 0, Qt::AlignHCenter);
    layout->addWidget(PanelMain, 0, Qt::AlignCenter);
    // StartClick is called through the lambda when the button is clicked, so the override of the
    // actual form runs.
    connect(BtnStart, &QPushButton::clicked, this, [this] { StartClick(); });
}

void TFormStartBase::SetMessageSink(std::function<void(const QString &)> sink)
{
    MessageSink() = std::move(sink);
}

// With a sink set no message box opens, so the call returns without waiting for the user.
void TFormStartBase::Report(const QString &text)
{
    if (MessageSink())
        MessageSink()(text);
    else
        WideMessageBox(nullptr, text, QString(), MB_OK | MB_ICONERROR);
}

void TFormStartBase::EmbedInto(QWidget *parent)
{
    // The former host is let go first, else its resizing would still rearrange a panel that has
    // moved elsewhere.
    if (m_host)
        m_host->removeEventFilter(this);
    QWidget *target = parent ? parent : this;
    PanelMain->setParent(target);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    PanelMain->show();
    m_host = parent;
    if (m_host)
        m_host->installEventFilter(this);
    Arrange();
}

bool TFormStartBase::eventFilter(QObject *watched, QEvent *event)
{
    // The panel is in no layout of the host, so it has to be centred again at each resize. The
    // event is passed on, and the host still handles it.
    if (watched == m_host && event->type() == QEvent::Resize)
        Arrange();
    return TZubDokuForm::eventFilter(watched, event);
}

void TFormStartBase::Arrange()
{
    QWidget *host = PanelMain->parentWidget();
    // Inside this form there is nothing to compute; only a foreign host needs the placing below.
    if (host == nullptr || host == this)
        return;
    PanelMain->adjustSize();
    // At least the designed width, but never wider than the host. If the designed width is 400 and
    // the hint 350 x 200, a host of 1000 x 600 puts the panel at 300, 200 with width 400; a host
    // 300 wide narrows it to 300 at 0.
    const int width = std::min(host->width(), std::max(m_designedWidth, PanelMain->sizeHint().width()));
    const int height = PanelMain->sizeHint().height();
    PanelMain->setGeometry((host->width() - width) / 2, (host->height() - height) / 2, width, height);
}

void TFormStartBase::ShowView()
{
    PanelMain->show();
    // The size hint may have changed with new texts while the panel was hidden.
    Arrange();
}

void TFormStartBase::HideView() { PanelMain->hide(); }

void TFormStartBase::ShowFileKind(const QString &fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName);
    // Falls back step by step: the icon of the exact type, the icon of its general group, then the
    // style's plain file icon. The last is needed on systems without an icon theme.
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    Image->setPixmap(icon.pixmap(32, 32));
    // The default type means the file was not recognised, and its description would tell the user
    // nothing, so the text stays empty.
    lblStarter->setText(type.isDefault() ? QString() : type.comment());
}

TFormStartExt::TFormStartExt(QWidget *owner)
    : TFormStartBase(owner)
{
    setObjectName(u"FormStartExt"_s);
    SetCaptionTranslated(lblTitle, u"!!Programm starten..."_s);
    SetCaptionTranslated(lblName, u"!!Programmname:"_s);
    SetCaptionTranslated(BtnStart, u"!!Start ..."_s);
    InitForm();
}

void TFormStartExt::SetFolderChooser(TFolderChooser chooser)
{
    FolderChooser() = std::move(chooser);
}

bool TFormStartExt::LoadFile(const QString &fileName)
{
    // The icon and the explanation are set even when loading fails; the displayed name changes
    // only on success.
    const bool loaded = TZubDokuForm::LoadFile(fileName);
    ShowFileKind(fileName);
    if (loaded)
        lb_Filename->setText(ShortenMiddle(fileName, 50));
    Label1->setText(TranslateW(u"!!Zu diesem Produkt gibt es ein externes Programm."_s) + u'\n'
        + TranslateW(u"!!Um in das Programm zu wechseln, betätigen Sie bitte die"_s) + u'\n'
        + TranslateW(u"!!Taste START."_s));
    return loaded;
}

void TFormStartExt::StartClick()
{
    const QString file = GetFileName();
    if (file.isEmpty())
        return;
    const QString key = GetDocumentKey();
    // With a key the user gets a decrypted copy of the whole folder of the program, subfolders
    // included, because a program may need the files beside it. Cancelling the choice ends the
    // method without a message.
    if (!key.isEmpty()) {
        const QString target = FolderChooser()
            ? FolderChooser()(this)
            : QFileDialog::getExistingDirectory(this, TranslateW(u"!!Anwendung exportieren nach..."_s));
        if (target.isEmpty())
            return;
        const QDir source = QFileInfo(file).absoluteDir();
        QDirIterator it(source.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
        bool ok = true;
        while (it.hasNext()) {
            const QString from = it.next();
            // The path relative to the source folder is kept: "bin/a.dat" below it becomes
            // "bin/a.dat" below the target, and the missing folders are made first.
            const QString to = QDir(target).filePath(source.relativeFilePath(from));
            QDir().mkpath(QFileInfo(to).absolutePath());
            try {
                // DecryptFile stands before "&& ok" so that it is still called after an earlier
                // failure: one bad file does not stop the rest, but ok stays false.
                ok = DecryptFile(from, to, key) && ok;
            } catch (const QKException &) {
                ok = false;
            }
        }
        m_exported = QDir(target).filePath(QFileInfo(file).fileName());
        if (!ok)
            Report(TranslateW(u"!!Programm konnte nicht gestartet werden"_s));
    }
    // programs from a catalogue are never run here
    Report(TranslateW(u"!!Programm konnte nicht gestartet werden"_s) + u"\n"_s
        + TranslateW(u"!!Programme aus dem Katalog werden auf diesem System nicht gestartet:"_s) + u'\n'
        + QDir::toNativeSeparators(m_exported.isEmpty() ? file : m_exported));
}

TFormStartUnknown::TFormStartUnknown(QWidget *owner)
    : TFormStartBase(owner)
{
    setObjectName(u"FormStartUnknown"_s);
    SetCaptionTranslated(lblTitle, u"!!Dokument öffnen"_s);
    SetCaptionTranslated(Label1, u"!!Dieses Dokument kann nur von einem externen Viewer geöffnet und betrachtet werden"_s);
    SetCaptionTranslated(lblName, u"!!Dokumentname:"_s);
    BtnStart->setText(u"Start"_s);
    InitForm();
}

void TFormStartUnknown::SetSaveChooser(TSaveChooser chooser)
{
    SaveChooser() = std::move(chooser);
}

bool TFormStartUnknown::LoadFile(const QString &fileName)
{
    // Cleared first, since StartClick prefers the address: a file loaded after a web address would
    // otherwise open the old address.
    m_url.clear();
    // A web address never reaches the base class, so the base keeps the file name it had before.
    // StartClick therefore has to test m_url before it asks for a file.
    if (IsHttp(fileName)) {
        m_url = fileName;
        lb_Filename->setText(ShortenMiddle(fileName, 50));
        return true;
    }
    const bool loaded = TZubDokuForm::LoadFile(fileName);
    ShowFileKind(fileName);
    if (loaded)
        lb_Filename->setText(ShortenMiddle(fileName, 50));
    return loaded;
}

void TFormStartUnknown::StartClick()
{
    bool started = false;
    if (!m_url.isEmpty()) {
        started = DokuShellOpen(QUrl(m_url));
    } else {
        const QString file = TZubDokuForm::GetFileName();
        if (file.isEmpty())
            return;
        const QString key = GetDocumentKey();
        if (!key.isEmpty()) {
            const QString dot = u'.' + QFileInfo(file).suffix();
            // For "plan.pdf" this gives "*.pdf (*.pdf)", the form Qt's file dialog expects.
            const QString filter = u"*"_s + dot + u" (*"_s + dot + u')';
            const QString target = SaveChooser()
                ? SaveChooser()(this, QFileInfo(file).fileName(), filter)
                : QFileDialog::getSaveFileName(this, QString(), QFileInfo(file).fileName(), filter);
            // Cancelling is no failure, so nothing is reported and the form stays open.
            if (target.isEmpty())
                return;
            bool ok = false;
            // A file that cannot be decrypted ends in the same message as a viewer that does not
            // start, and the external program is not called for it.
            try {
                ok = DecryptFile(file, target, key);
            } catch (const QKException &) {
                ok = false;
            }
            started = ok && OpenDokuFileExternal(this, target);
        } else {
            started = OpenDokuFileExternal(this, file);
        }
    }
    if (!started) {
        Report(TranslateW(u"!!Dateibetrachter konnte nicht gestartet werden"_s));
        return;
    }
    // Only a form standing on its own closes after a successful start; with the panel in a host,
    // the view stays.
    if (PanelMain->parentWidget() == this)
        close();
}

#include "moc_zub_doku_extra_views.cpp"
