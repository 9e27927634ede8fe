/*
 * Shows one drawing at a time in a gear, a child view whose class is picked from the file name,
 * and stays the owner's one fixed object while gears come and go. A load parks or releases the old
 * gear, makes the next one, connects its signals, pushes the stored settings into it and only then
 * hands it the drawing. Settings such as the zoom or the link colours are stored here and also
 * forwarded, so they outlive the gear. Operations on the drawing itself are merely forwarded;
 * without a gear they do nothing or give a fixed or last known answer. A parked SVG gear and a
 * spare raster gear may wait hidden beside the shown one.
 */
#include "viewers/widgets/zub_img_viewer.h"

#include "viewers/widgets/zub_gear_registry.h"

#include "foundation/io/zub_files.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusFrame>
#include <QIODevice>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace
{

// Tests the prefix alone, in any case, so "HTTP:" counts too. LoadFromFile uses it to let through
// names that no file on disk can match.
bool IsWebAddress(const QString &name)
{
    return name.startsWith(u"http:"_s, Qt::CaseInsensitive)
        || name.startsWith(u"https:"_s, Qt::CaseInsensitive);
}

// No stream counts as an empty one. A sequential device has no total size, so it is empty only
// when nothing is waiting and its end is reached. For the others the size counts and not the
// position: a stream already read to its end is not empty.
bool IsEmptyStream(QIODevice *stream)
{
    if (!stream)
        return true;
    if (stream->isSequential())
        return stream->bytesAvailable() <= 0 && stream->atEnd();
    return stream->size() <= 0;
}

} // namespace

TQKImgViewer::TQKImgViewer(QWidget *parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
    setLineWidth(0);
    // Without this the white window colour set below would not be painted; it is what shows while
    // there is no gear.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // the drawing shows no cursor of its own: a frame shows that the keys
    // go to it
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // isAncestorOf is false for the widget itself, hence the separate comparison with the
        // gear.
        const bool inDrawing = now != nullptr && m_gear && (now == m_gear || m_gear->isAncestorOf(now));
        if (inDrawing && !m_focusFrame)
            m_focusFrame = new QFocusFrame(this);
        // A null widget takes the frame away again when the focus leaves the drawing.
        if (m_focusFrame)
            m_focusFrame->setWidget(inDrawing ? m_gear.data() : nullptr);
    });
}

// The gears are deleted here and not left to the child cleanup of QObject, which runs after this
// class's members are gone. The spare raster gear has not been through ConnectGear, so it has no
// links back to cut.
TQKImgViewer::~TQKImgViewer()
{
    // The gears are children and go with the facade; they must not call back
    // into it on the way.
    if (m_gear) {
        m_gear->disconnect(this);
        m_gear->SetOnLinkHintTextNeeded({});
        m_gear->SetOnHtmlImageNeeded({});
    }
    delete m_gear;
    delete m_parkedGear;
}

// Tells whether somebody is connected to the signal at this moment. PushSettings asks once per
// gear, so an owner must connect to the link and zoom signals before the load for that gear to
// report them.
template <typename Signal> bool TQKImgViewer::Listened(Signal signal) const
{
    return isSignalConnected(QMetaMethod::fromSignal(signal));
}

// --- loading and the gear ------------------------------------------------------

void TQKImgViewer::LoadFromFile(const QString &fileName)
{
    // The name is kept even when nothing gets loaded, and GetFileName then returns it. An empty
    // name unloads the drawing but leaves a gear that is already parked alone.
    m_fileName = fileName;
    if (!fileName.isEmpty())
        FreeParkedGear();
    ReleaseGear();
    // A name that is neither an existing file nor a web address leaves the facade without a gear.
    if (!WideFileExists(fileName) && !IsWebAddress(fileName))
        return;
    // The settings go in before the load, so the gear already has the password and the parameters
    // when it opens the drawing.
    CreateAndConnect(GetGearClass(fileName).gearClass);
    m_gear->LoadFromFile(fileName);
}

bool TQKImgViewer::LoadFromStream(QIODevice *stream, const QString &fileName)
{
    // Without a stream the shown drawing stays. A stream that is there but empty still removes it,
    // and no new gear is made.
    if (stream) {
        FreeParkedGear();
        ReleaseGear();
    }
    if (IsEmptyStream(stream))
        return true;
    CreateAndConnect(GetGearClass(fileName).gearClass);
    m_gear->LoadFromStream(stream, fileName);
    // The name is preset because a gear may leave the argument untouched, as the placeholder does;
    // the name passed in then stays in force.
    QString loadedName = fileName;
    m_gear->GetFileName(loadedName);
    m_fileName = loadedName;
    return true;
}

// Makes the class asked for the current gear, taking the waiting raster gear if there is one.
// CreateGear may report another class through its last argument, and that one is recorded. Both
// members must be set before ConnectGear, because PushSettings reads m_gearClass and the click
// handlers test m_gear.
void TQKImgViewer::CreateAndConnect(TGearClass gearClass)
{
    TGearClass made = gearClass;
    TQKImageView *gear = nullptr;
    if (gearClass == TGearClass::Raster && m_spareRasterGear) {
        gear = m_spareRasterGear;
        m_spareRasterGear = nullptr;
    } else {
        gear = CreateGear(gearClass, this, &made);
    }
    m_gearClass = made;
    m_gear = gear;
    ConnectGear(gear);
    // For the sequence raster, SVG, raster, the SVG load queues a spare gear and the second raster
    // load takes it, if the event loop ran in between.
    if (made == TGearClass::Raster)
        m_shownRaster = true;
    else if (m_shownRaster)
        QueueSpareRasterGear();
}

void TQKImgViewer::QueueSpareRasterGear()
{
    // made once the event loop is back, not inside the load that shows the
    // other drawing; a facade that only ever shows one kind makes none
    if (m_spareRasterGear)
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Tested again on delivery: several calls may have been queued, or a raster drawing
            // may be showing by now. With this object as context, a call still waiting is dropped
            // when the facade is destroyed.
            if (m_spareRasterGear || m_gearClass == TGearClass::Raster)
                return;
            TQKImageView *gear = CreateGear(TGearClass::Raster, this, nullptr);
            // An explicitly hidden child stays hidden when the facade is shown; ConnectGear shows
            // it once it is used.
            gear->hide();
            m_spareRasterGear = gear;
        },
        Qt::QueuedConnection);
}

// An SVG gear is parked, which clears m_gear and ends the call early; other gears are disconnected
// and freed later. m_gear is cleared before that because the old gear lives on until the event
// loop is back, and nothing may be forwarded to it meanwhile.
void TQKImgViewer::ReleaseGear()
{
    ParkSvgGear();
    if (!m_gear)
        return;
    TQKImageView *gear = m_gear;
    DisconnectGear(gear);
    m_gear = nullptr;
    m_gearClass = TGearClass::None;
    gear->ReleaseLater();
}

// Empties the SVG gear and keeps it as a hidden child instead of freeing it. It stays until a load
// with a name or a stream, or until another gear is parked. Does nothing for other classes.
void TQKImgViewer::ParkSvgGear()
{
    if (!m_gear || !IsSvgGearClass(m_gearClass))
        return;
    TQKImageView *gear = m_gear;
    DisconnectGear(gear);
    // DisconnectGear has already unloaded with the loading mode the gear had; this unload runs
    // with background loading off.
    gear->SetAsyncLoading(false);
    gear->LoadFromFile(QString());
    // A gear parked before is let go by the load that parks this one.
    FreeParkedGear();
    m_parkedGear = gear;
    m_gear = nullptr;
    m_gearClass = TGearClass::None;
}

void TQKImgViewer::FreeParkedGear()
{
    // hidden, unloaded and disconnected since it was parked: it goes once
    // the event loop is back, not in the middle of the load that lets it go
    if (m_parkedGear)
        m_parkedGear->ReleaseLater();
    m_parkedGear = nullptr;
}

void TQKImgViewer::DisconnectGear(TQKImageView *gear)
{
    // Comes first, so that whatever the gear emits while it is hidden and unloaded below does not
    // reach the owner. It also drops the lambdas, since they were connected with this object as
    // context.
    gear->disconnect(this);
    gear->SetOnLinkHintTextNeeded({});
    gear->SetOnHtmlImageNeeded({});
    gear->setContextMenuPolicy(Qt::DefaultContextMenu);
    gear->hide();
    gear->SetDetailWindowVisible(false);
    gear->LoadFromFile(QString());
}

// Makes a gear the visible one: place, signals, settings, then show. DisconnectGear is its
// counterpart, and each gear should pass through here once before it is disconnected, or its
// signals would arrive twice.
void TQKImgViewer::ConnectGear(TQKImageView *gear)
{
    gear->setParent(this);
    gear->setGeometry(GearRect());

    connect(gear, &TQKImageView::MouseDown, this, &TQKImgViewer::MouseDown);
    connect(gear, &TQKImageView::MouseMove, this, &TQKImgViewer::MouseMove);
    connect(gear, &TQKImageView::MouseUp, this, &TQKImgViewer::MouseUp);
    connect(gear, &TQKImageView::Click, this, [this] {
        if (m_gear)
            Q_EMIT Click();
    });
    connect(gear, &TQKImageView::DblClick, this, [this] {
        if (m_gear)
            Q_EMIT DblClick();
    });
    connect(gear, &TQKImageView::Loaded, this, &TQKImgViewer::Loaded);
    connect(gear, &TQKImageView::ScrollPage, this, &TQKImgViewer::ScrollPage);
    connect(gear, &TQKImageView::QKPaint, this, &TQKImgViewer::QKPaint);
    gear->SetOnHtmlImageNeeded(m_onHtmlImageNeeded);

    // The options are in place while the other settings arrive and are set once more afterwards,
    // so that they have the last word over anything those settings changed.
    gear->SetViewOptions(m_viewOptions);
    PushSettings(gear);
    gear->SetViewOptions(m_viewOptions);
    // Shown last, so the gear does not first appear with its default colours and zoom.
    gear->show();
}

// Copies the stored settings into a fresh gear. m_gearClass must already name this gear's class,
// because the choice of the context menu handling depends on it.
void TQKImgViewer::PushSettings(TQKImageView *gear)
{
    // ZoomChange is connected further down, so this zoom is not reported to the owner as a change.
    gear->SetZoom(m_zoom);
    gear->SetDrawXOR(m_drawXOR);
    gear->SetColorLink(m_colorLink);
    gear->SetLinkStyle(m_linkStyle);
    gear->SetColorLinkMarkiert(m_colorLinkMarkiert);
    gear->SetLinkStyleMarkiert(m_linkStyleMarkiert);

    // The link events reach the gear only when the owner listens: a gear
    // reports a click on a link as a plain click otherwise.
    if (Listened(&TQKImgViewer::LinkClick))
        connect(gear, &TQKImageView::LinkClick, this,
            [this, gear](TGearLink *link) { Q_EMIT LinkClick(gear, link); });
    if (Listened(&TQKImgViewer::LinkDblClick))
        connect(gear, &TQKImageView::LinkDblClick, this,
            [this, gear](TGearLink *link) { Q_EMIT LinkDblClick(gear, link); });
    gear->SetOnLinkHintTextNeeded(m_onLinkHintTextNeeded);
    if (Listened(&TQKImgViewer::ZoomChange))
        connect(gear, &TQKImageView::ZoomChange, this,
            [this, gear](int newZoom) { Q_EMIT ZoomChange(gear, newZoom); });

    gear->SetHintAlign(m_hintAlign);
    gear->SetDetailTop(m_detailTop);
    gear->SetDetailLeft(m_detailLeft);
    gear->SetDetailWidth(m_detailWidth);
    gear->SetDetailHeight(m_detailHeight);
    gear->SetBackColor(m_backColor);
    gear->Refresh(m_refresh);
    gear->SetDetailWindowVisible(m_detailWindowVisible);
    gear->SetLinkSource(m_linkSource);
    // These gears ask for the menu through the custom policy. The others keep the default policy,
    // under which an unhandled request travels up to contextMenuEvent of the facade.
    if (GearHostsOwnViewer(m_gearClass) && m_popupMenu) {
        gear->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(gear, &QWidget::customContextMenuRequested, this, [this, gear](const QPoint &pos) {
            if (m_popupMenu)
                m_popupMenu->popup(gear->mapToGlobal(pos));
        });
    }
    gear->SetAsyncLoading(m_asyncLoading);
    // Read back because a gear that cannot load in the background leaves the flag false. With true
    // stored and such a gear, the facade holds false afterwards and passes that on to the next
    // gear.
    m_asyncLoading = gear->AsyncLoading();
    gear->SetImageFitMode(m_imageFitMode);
    gear->SetCryptPassword(m_cryptPassword);
    gear->SetAllowMouseRepos(m_allowMouseRepos);
    for (qsizetype i = 0; i < m_params.Count(); ++i) {
        QString name;
        QString value;
        m_params.GetPair(i, name, value);
        gear->SetParam(name, value);
    }
}

// --- stored settings -------------------------------------------------------------

bool TQKImgViewer::DrawXOR() const
{
    // While there is a gear its own value is the answer; the stored one serves until the next gear
    // is made. The getters below work the same way.
    return m_gear ? m_gear->DrawXOR() : m_drawXOR;
}

void TQKImgViewer::SetDrawXOR(bool value)
{
    m_drawXOR = value;
    if (m_gear)
        m_gear->SetDrawXOR(value);
}

QColor TQKImgViewer::ColorLink() const
{
    return m_gear ? m_gear->ColorLink() : m_colorLink;
}

void TQKImgViewer::SetColorLink(const QColor &color)
{
    m_colorLink = color;
    if (m_gear)
        m_gear->SetColorLink(color);
}

TLinkStyle TQKImgViewer::LinkStyle() const
{
    return m_gear ? m_gear->LinkStyle() : m_linkStyle;
}

void TQKImgViewer::SetLinkStyle(TLinkStyle style)
{
    m_linkStyle = style;
    if (m_gear)
        m_gear->SetLinkStyle(style);
}

Qt::Alignment TQKImgViewer::HintAlign() const
{
    return m_gear ? m_gear->HintAlign() : m_hintAlign;
}

void TQKImgViewer::SetHintAlign(Qt::Alignment alignment)
{
    m_hintAlign = alignment;
    if (m_gear)
        m_gear->SetHintAlign(alignment);
}

void TQKImgViewer::SetBackColor(const QColor &color)
{
    m_backColor = color;
    if (m_gear)
        m_gear->SetBackColor(color);
}

TImageFitMode TQKImgViewer::ImageFitMode() const
{
    return m_gear ? m_gear->ImageFitMode() : ifmAlways;
}

void TQKImgViewer::SetImageFitMode(TImageFitMode mode)
{
    m_imageFitMode = mode;
    if (m_gear)
        m_gear->SetImageFitMode(mode);
}

void TQKImgViewer::SetCryptPassword(const QString &password)
{
    m_cryptPassword = password;
    if (m_gear)
        m_gear->SetCryptPassword(password);
}

bool TQKImgViewer::AllowMouseRepos() const
{
    return m_gear ? m_gear->AllowMouseRepos() : m_allowMouseRepos;
}

void TQKImgViewer::SetAllowMouseRepos(bool value)
{
    m_allowMouseRepos = value;
    if (m_gear)
        m_gear->SetAllowMouseRepos(value);
}

void TQKImgViewer::SetLinkSource(const TLinkSource &source)
{
    m_linkSource = source;
    if (m_gear)
        m_gear->SetLinkSource(source);
}

void TQKImgViewer::SetParam(const QString &name, const QString &value)
{
    // Parameters are stored only and reach a gear when PushSettings runs, so a change made while a
    // drawing is shown takes effect with the next gear. An empty value removes the name.
    if (value.isEmpty())
        m_params.Remove(name);
    else
        m_params.SetValue(name, value);
}

void TQKImgViewer::SetOnLinkHintTextNeeded(TGearLinkHintTextNeeded handler)
{
    m_onLinkHintTextNeeded = std::move(handler);
    // The gear gets a copy of the member, because the argument has been moved from.
    if (m_gear)
        m_gear->SetOnLinkHintTextNeeded(m_onLinkHintTextNeeded);
}

void TQKImgViewer::SetOnHtmlImageNeeded(THtmlImageNeeded handler)
{
    m_onHtmlImageNeeded = std::move(handler);
    if (m_gear)
        m_gear->SetOnHtmlImageNeeded(m_onHtmlImageNeeded);
}

// Only gears that host their own viewer need rewiring here; for the others contextMenuEvent looks
// at m_popupMenu at each request.
void TQKImgViewer::SetPopupMenu(QMenu *menu)
{
    m_popupMenu = menu;
    if (m_gear && GearHostsOwnViewer(m_gearClass)) {
        TQKImageView *gear = m_gear;
        // Without this a second call would leave two handlers on the gear, and one request would
        // open the menu twice.
        disconnect(gear, &QWidget::customContextMenuRequested, this, nullptr);
        gear->setContextMenuPolicy(menu ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
        if (menu)
            connect(
                gear, &QWidget::customContextMenuRequested, this, [this, gear](const QPoint &pos) {
                    if (m_popupMenu)
                        m_popupMenu->popup(gear->mapToGlobal(pos));
                });
    }
}

// --- forwarding ------------------------------------------------------------------

TGearLink *TQKImgViewer::GetLink(int index) const
{
    return m_gear ? m_gear->GetLink(index) : nullptr;
}

TGearLink *TQKImgViewer::LinkAtCursor() const
{
    return m_gear ? m_gear->LinkAtCursor() : nullptr;
}

TGearLink *TQKImgViewer::FindLink(const QString &key) const
{
    // Finds the first link with the key; CountLinks tells whether there are more.
    return m_gear ? m_gear->FindLink(key, 0) : nullptr;
}

int TQKImgViewer::GetLinkCount() const
{
    return m_gear ? m_gear->GetLinkCount() : 0;
}

int TQKImgViewer::CountLinks(const QString &key) const
{
    return m_gear ? m_gear->CountLinks(key) : 0;
}

// Links live in the gear and are not stored here. Without a gear the link is dropped and the
// answer is 0, and links go with their gear, so they have to be added after the load.
int TQKImgViewer::AddLink(int left, int top, int right, int bottom, const QString &key,
    const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
    const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
    const QColor &markedColor, TLinkStyle markedStyle)
{
    if (!m_gear)
        return 0;
    return m_gear->AddLink(left, top, right, bottom, key, textVer, hintText, hintIsHtml, kind,
        extInfo, linkColor, linkStyle, markedColor, markedStyle);
}

int TQKImgViewer::ClientToImageX(int x) const
{
    return m_gear ? m_gear->ClientToImageX(x) : 0;
}

int TQKImgViewer::ClientToImageY(int y) const
{
    return m_gear ? m_gear->ClientToImageY(y) : 0;
}

int TQKImgViewer::GetCapabilities() const
{
    return m_gear ? m_gear->GetCapabilities() : 0;
}

void TQKImgViewer::ClearLinks()
{
    if (m_gear)
        m_gear->ClearLinks();
}

void TQKImgViewer::MarkLinks(const QString &key)
{
    if (m_gear)
        m_gear->MarkLinks(key);
}

// The gear's default comparison ignores case, unlike MarkLinks: a list with "a1" marks a link
// "A1", while MarkLinks("a1") does not.
void TQKImgViewer::MarkLinksInList(const QStringList &keys)
{
    if (m_gear)
        m_gear->MarkLinksInList(keys);
}

void TQKImgViewer::UpdateHint()
{
    if (m_gear)
        m_gear->UpdateHint();
}

void TQKImgViewer::ScrollToImagePos(int x, int y)
{
    if (m_gear)
        m_gear->ScrollToImagePos(x, y);
}

void TQKImgViewer::ScrollBy(int dx, int dy)
{
    if (m_gear)
        m_gear->ScrollBy(dx, dy);
}

void TQKImgViewer::DrawRubberBand(const QPoint &p1, const QPoint &p2)
{
    if (m_gear)
        m_gear->DrawRubberBand(p1, p2);
}

void TQKImgViewer::CopyToClipboard()
{
    if (m_gear)
        m_gear->CopyToClipboard();
}

void TQKImgViewer::CenterLink(TGearLink *link)
{
    if (m_gear)
        m_gear->CenterLink(link);
}

void TQKImgViewer::ShowHostContextMenu()
{
    if (m_gear)
        m_gear->ShowHostContextMenu();
}

// Not remembered by the facade: a call without a gear is lost, and the next gear is not told.
void TQKImgViewer::SetPartVisible(const QString &key, bool visible)
{
    if (m_gear)
        m_gear->SetPartVisible(key, visible);
}

void TQKImgViewer::ShowAllParts()
{
    if (m_gear)
        m_gear->ShowAllParts();
}

void TQKImgViewer::UnhideSelectedParts()
{
    if (m_gear)
        m_gear->UnhideSelectedParts();
}

void TQKImgViewer::AnimationCommand(quint8 command)
{
    if (m_gear)
        m_gear->AnimationCommand(command);
}

void TQKImgViewer::SetAnimationIndex(int index)
{
    if (m_gear)
        m_gear->SetAnimationIndex(index);
}

void TQKImgViewer::HidePanWindow()
{
    if (m_gear)
        m_gear->HidePanWindow();
}

void TQKImgViewer::FocusSelected(bool value)
{
    if (m_gear)
        m_gear->FocusSelected(value);
}

void TQKImgViewer::Redraw()
{
    if (m_gear)
        m_gear->Redraw();
}

void TQKImgViewer::ExportImage(const QString &fileName, int sizeLimit)
{
    if (m_gear)
        m_gear->ExportImage(fileName, sizeLimit);
}

void TQKImgViewer::SetZoom(int zoom)
{
    m_zoom = zoom;
    if (m_gear)
        m_gear->SetZoom(zoom);
}

void TQKImgViewer::Refresh(bool repaint)
{
    // The flag is kept because PushSettings calls Refresh with it on the next gear.
    m_refresh = repaint;
    if (m_gear)
        m_gear->Refresh(repaint);
}

void TQKImgViewer::SetDetailWindowVisible(bool visible)
{
    m_detailWindowVisible = visible;
    if (m_gear)
        m_gear->SetDetailWindowVisible(visible);
}

void TQKImgViewer::SetDetailLeft(int value)
{
    m_detailLeft = value;
    if (m_gear)
        m_gear->SetDetailLeft(value);
}

void TQKImgViewer::SetDetailTop(int value)
{
    m_detailTop = value;
    if (m_gear)
        m_gear->SetDetailTop(value);
}

void TQKImgViewer::SetDetailWidth(int value)
{
    // Stored as given; the lower limit is the gear's. A width of 2 stays 2 here while the gear
    // uses 5.
    m_detailWidth = value;
    if (m_gear)
        m_gear->SetDetailWidth(value);
}

void TQKImgViewer::SetDetailHeight(int value)
{
    m_detailHeight = value;
    if (m_gear)
        m_gear->SetDetailHeight(value);
}

void TQKImgViewer::SetViewOptions(quint8 options)
{
    m_viewOptions = options;
    if (m_gear)
        m_gear->SetViewOptions(options);
}

// Copies the gear's zoom back into the stored setting, so the next gear starts with it. A zoom the
// gear reached by itself is carried over only if this was called before the gear went.
int TQKImgViewer::GetZoom()
{
    if (m_gear)
        m_zoom = m_gear->GetZoom();
    return m_zoom;
}

// After the gear is gone this still gives the width read last, as do the height and the bits per
// pixel below.
int TQKImgViewer::GetImageWidth()
{
    if (m_gear)
        m_imageWidth = m_gear->GetImageWidth();
    return m_imageWidth;
}

int TQKImgViewer::GetImageHeight()
{
    if (m_gear)
        m_imageHeight = m_gear->GetImageHeight();
    return m_imageHeight;
}

int TQKImgViewer::GetBitsPerPixel()
{
    if (m_gear)
        m_bitsPerPixel = m_gear->GetBitsPerPixel();
    return m_bitsPerPixel;
}

bool TQKImgViewer::GetDetailWindowVisible()
{
    // DisconnectGear hides the detail window on the gear directly, so the stored wish survives and
    // the next gear opens its window again.
    if (m_gear)
        m_detailWindowVisible = m_gear->GetDetailWindowVisible();
    return m_detailWindowVisible;
}

void TQKImgViewer::GetFileName(QString &fileName)
{
    fileName = m_fileName;
    if (m_gear) {
        // The stored name is already in the argument, so a gear that leaves it alone does not
        // erase it.
        m_gear->GetFileName(fileName);
        m_fileName = fileName;
    }
}

quint8 TQKImgViewer::GetViewOptions()
{
    if (m_gear)
        m_viewOptions = m_gear->GetViewOptions();
    return m_viewOptions;
}

bool TQKImgViewer::GetPartVisible(const QString &key)
{
    // Without a gear no part counts as hidden.
    return m_gear ? m_gear->GetPartVisible(key) : true;
}

bool TQKImgViewer::HideSelectedParts()
{
    return m_gear ? m_gear->HideSelectedParts() : false;
}

bool TQKImgViewer::HasDocument()
{
    return m_gear ? m_gear->HasDocument() : false;
}

bool TQKImgViewer::GetAnimationNames(QStringList &names)
{
    return m_gear ? m_gear->GetAnimationNames(names) : false;
}

bool TQKImgViewer::GetDetailWindowActive()
{
    return m_gear ? m_gear->GetDetailWindowActive() : false;
}

bool TQKImgViewer::GetHintOnMarkedLink() const
{
    return m_gear ? m_gear->HintOnMarkedLink() : false;
}

// The result tells whether there was a gear to ask, not whether a window appeared.
bool TQKImgViewer::ShowPanWindow(QWidget *parent)
{
    if (!m_gear)
        return false;
    m_gear->ShowPanWindow(parent);
    return true;
}

double TQKImgViewer::ZoomToRect(const QRect &rect)
{
    return m_gear ? m_gear->ZoomToRect(rect) : 100.0;
}

int TQKImgViewer::GetMaxZoom()
{
    return m_gear ? m_gear->GetMaxZoom() : 6000;
}

int TQKImgViewer::GetToolbarHeight()
{
    return m_gear ? m_gear->GetToolbarHeight() : 26;
}

int TQKImgViewer::GetOverlayTop() const
{
    return m_gear ? m_gear->OverlayTop() : 2;
}

// Without a gear the caller's rectangle is reset, so Valid is false and no old values remain in
// it.
void TQKImgViewer::GetVisibleRect(TVisibleRect &rect)
{
    if (m_gear)
        m_gear->GetVisibleRect(rect);
    else
        rect = TVisibleRect();
}

// Not stored: a newly created gear starts with painting enabled, whatever was set on the one
// before.
void TQKImgViewer::SetPaintEnabled(bool value)
{
    if (m_gear)
        m_gear->SetPaintEnabled(value);
}

// False without a gear, because the capabilities are then 0.
bool TQKImgViewer::MustUnloadWhenHidden() const
{
    return (GetCapabilities() & TQKImageView::capUnloadWhenHidden) != 0;
}

void TQKImgViewer::Invalidate()
{
    // Repaints the frame around the gear; the gear is a widget of its own and is told separately.
    update();
    if (m_gear)
        m_gear->Invalidate();
}

void TQKImgViewer::SetFocus()
{
    // The order matters: the gear takes the focus last and keeps it, so the keys go to the
    // drawing. Without a gear the focus stays on the facade.
    setFocus();
    if (m_gear)
        m_gear->setFocus();
}

// --- events ------------------------------------------------------------------------

void TQKImgViewer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Only the current gear follows the size; a waiting raster gear gets its geometry from
    // ConnectGear when it is used.
    if (m_gear)
        m_gear->setGeometry(GearRect());
}

void TQKImgViewer::SetGearMargins(const QMargins &margins)
{
    if (margins == m_gearMargins)
        return;
    // Stored before the geometry is set, so that the margins also hold for gears made later.
    m_gearMargins = margins;
    if (m_gear)
        m_gear->setGeometry(GearRect());
}

void TQKImgViewer::contextMenuEvent(QContextMenuEvent *event)
{
    if (!m_popupMenu) {
        // The base ignores the event, so it goes on to the parent widget when there is no menu.
        QFrame::contextMenuEvent(event);
        return;
    }
    m_popupMenu->popup(event->globalPos());
    // Keeps the request from travelling on to the parent, which could open a second menu.
    event->accept();
}

#include "moc_zub_img_viewer.cpp"
