/*
 * Two hosts show the pages of a TFormRelatedInfo of their own: a form embedded in a place of
 * another window, and a flyer that rolls up and down. Each takes over the window's detail panel
 * and compares a new parts-list entry with its last request before passing it on. The window's
 * PreselectKey decides which page is asked for data. On destruction the pages are cleared first,
 * then the detail panel returns to its window.
 */
#include "relatedinfo/widgets/zub_form_related_info_embed.h"

#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The entry option that marks a page as meant for a display mode, used to pick the page opened
// first; other modes have none.
TRelatedInfoEntryOptions PlacesOfMode(int mode)
{
    switch (mode) {
    case 1:
        return { reoTreeVisible };
    case 2:
        return { reoOrderDetail };
    case 3:
        return { reoFlyerVisible };
    case 4:
        return { reoBesidePartsList };
    default:
        return {};
    }
}

// Compares count texts from position PartsList on; with 7 the assembly and version at PartsList +
// 7 and + 8 play no part.
bool SamePartsListTexts(const TRelInfoData &first, const TRelInfoData &second, int count)
{
    for (int i = 0; i < count; ++i) {
        if (first.Key(RelInfoKeyPosition::PartsList + i)
            != second.Key(RelInfoKeyPosition::PartsList + i))
            return false;
    }
    return true;
}

QStringList SevenTextsOf(const TRelInfoData &request)
{
    QStringList texts;
    for (int i = 0; i < 7; ++i)
        texts += request.Key(RelInfoKeyPosition::PartsList + i);
    return texts;
}

void BoldCaption(TQKAdvancedPanel *panel, const QFont &font)
{
    QFont bold = font;
    bold.setBold(true);
    panel->CaptionBar()->setFont(bold);
}

} // namespace

// --- TFormRelatedInfoEmbed -------------------------------------------------------------

TFormRelatedInfoEmbed::TFormRelatedInfoEmbed(QWidget *owner)
    : TZubForm(owner)
    , m_request(std::make_unique<TRelInfoData>())
    , m_panelMain(new QWidget(this))
{
    setObjectName(u"FormRelatedInfoEmbed"_s);
    setWindowTitle(u"F"_s);
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panelMain);
    m_window = new TFormRelatedInfo(this);
    m_window->SetDisplayMode(m_displayMode);
    m_window->EmbedInto(m_panelMain);
    BoldCaption(m_window->PanelDetail(), font());
    // the pages' requests go where this form's go
    m_window->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        ShowRelatedInfo(request);
    };
    SetDisplayMode(1);
}

TFormRelatedInfoEmbed::~TFormRelatedInfoEmbed()
{
    ClearPages();
    if (QWidget *focus = QApplication::focusWidget(); focus && m_panelMain->isAncestorOf(focus))
        m_panelMain->setFocus();
    // the window's detail panel goes back to the window before this panel goes
    if (m_window)
        m_window->EmbedInto(nullptr);
    // the panel lies in the host's panel: it goes with this form
    if (m_panelMain->parent() != this)
        delete m_panelMain;
}

void TFormRelatedInfoEmbed::SetDisplayMode(int mode)
{
    if (mode == 0)
        return;
    m_displayMode = mode;
    if (m_window)
        m_window->SetDisplayMode(mode);
}

void TFormRelatedInfoEmbed::EmbedInto(QWidget *parent)
{
    EmbedPanel(m_panelMain, parent != nullptr ? parent : this);
    // An empty request also empties the window's PreselectKey, so the next parts-list entry builds
    // the pages for its section and chooses one.
    m_request->Clear();
    for (int position = 1; position <= TRelInfoData::KeyCount; ++position)
        m_request->SetKey(position, QString());
    m_window->SetRelInfoData(*m_request);
    m_window->BuildPages();
}

// Does nothing for the entry already stored: the seven keys alone decide, and a change of the
// shown assembly or version by itself does not refresh.
void TFormRelatedInfoEmbed::ShowForPartsListEntry(const QStringList &sevenKeys,
    const QString &shownAssembly, const QString &shownVersion, const TNavigationPath *path)
{
    TRelInfoData next;
    next.SetPartsListKey(sevenKeys, path);
    if (SamePartsListTexts(next, *m_request, 7))
        return;
    m_request->SetPartsListKey(sevenKeys, path);
    m_request->SetKey(RelInfoKeyPosition::PartsList + 7, shownAssembly);
    m_request->SetKey(RelInfoKeyPosition::PartsList + 8, shownVersion);
    // SetRelInfoData takes PreselectKey from the request, so without this line the chosen page
    // would be forgotten.
    m_request->SetKey(RelInfoKeyPosition::Page, m_window->PreselectKey);
    TZubDbsBase *dbs = nullptr;
    try {
        dbs = GetDbs();
    } catch (const QKException &) {
    }
    if (dbs == nullptr || !dbs->IsConnected())
        return;
    m_window->SetRelInfoData(*m_request);
    // Empty means no page was chosen yet: the pages are built and the one found for this place is
    // opened. Otherwise the built pages stay and get the new key below.
    if (m_window->PreselectKey.isEmpty()) {
        m_window->BuildPages();
        m_window->SelectPage(GetVisibleRelatedInfoPageKey(
            *GetConfig(), m_request->Section, PlacesOfMode(m_displayMode)));
    }
    m_window->RefreshCurrentPage();
}

bool TFormRelatedInfoEmbed::CurrentPageHasData()
{
    return m_window && m_window->CurrentPageHasData();
}

bool TFormRelatedInfoEmbed::CurrentPageHasDataForPanel()
{
    return m_window && m_window->CurrentPageHasDataForPanel();
}

void TFormRelatedInfoEmbed::SetParam(const QString &name, const QString &value)
{
    m_window->SetParam(name, value);
}

void TFormRelatedInfoEmbed::NotifyModalResult(int result)
{
    m_window->NotifyModalResult(result);
}

void TFormRelatedInfoEmbed::ClearPages()
{
    if (m_window)
        m_window->ClearPages();
}

void TFormRelatedInfoEmbed::SettingsChanged()
{
    if (m_window)
        m_window->SettingsChanged();
}

// --- TQKFlyerRelInfo -------------------------------------------------------------------

TQKFlyerRelInfo::TQKFlyerRelInfo(QWidget *owner)
    : TRollUpSize(owner)
    , m_request(std::make_unique<TRelInfoData>())
{
    setObjectName(u"FlyerRelInfo"_s);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // the flyer covers what lies under it (the pages paint no background
    // of their own)
    setAutoFillBackground(true);
    // the user widens it for long notes or texts
    SetCanSize(true);
    resize(300, 200);
    // the user's roll button: the flyer keeps what the user chose
    connect(RollButton(), &QToolButton::clicked, this, [this] { m_keptRolledUp = !IsDown(); });
    m_window = new TFormRelatedInfo(this);
    auto *body = new QVBoxLayout(Body());
    body->setContentsMargins(0, 0, 0, 0);
    m_window->EmbedInto(Body());
    m_window->SetDisplayMode(3);
    SetCaption(QString());
    BoldCaption(m_window->PanelDetail(), font());
    // The host is looked up at each request, since SetParent can move the flyer; without a host
    // the request is dropped.
    m_window->OnShowRelatedInfo = [this](QObject *, TRelInfoData *request) {
        if (TZubForm *host = HostForm())
            host->ShowRelatedInfo(request);
    };
    if (!IsAuthoring()) {
        m_menu = new QMenu(this);
        QAction *save
            = Translated(m_menu->addAction(u"!!Position und Größe des Fensters speichern"_s), u"!!Position und Größe des Fensters speichern"_s);
        save->setObjectName(u"miSavePosition"_s);
        connect(save, &QAction::triggered, this, [this] { SavePosition(); });
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &point) { m_menu->popup(mapToGlobal(point)); });
    }
    // While false, RestorePosition may place the flyer; a press on the title or a resize by the
    // user ends that.
    m_moved = false;
}

TQKFlyerRelInfo::~TQKFlyerRelInfo()
{
    if (m_window) {
        // The detail panel lies in Body() and has to be back in its window before the flyer's
        // children are destroyed.
        m_window->ClearPages();
        m_window->EmbedInto(nullptr);
    }
}

TZubForm *TQKFlyerRelInfo::HostForm() const
{
    for (QWidget *at = parentWidget(); at != nullptr; at = at->parentWidget()) {
        if (auto *form = qobject_cast<TZubForm *>(at))
            return form;
    }
    return nullptr;
}

bool TQKFlyerRelInfo::IsAuthoring() const
{
    try {
        return m_window && m_window->GetConfig()->IsAuthoringMode();
    } catch (const QKException &) {
        return false;
    }
}

void TQKFlyerRelInfo::SetParent(QWidget *parent)
{
    // Qt hides a widget whose parent changes; Open shows it again.
    setParent(parent);
    if (parent != nullptr)
        m_window->PanelDetail()->CaptionBar()->hide();
}

// Takes a new parts-list entry and answers whether the preselected page has data for it. With the
// flyer down and the same seven texts nothing is refreshed.
bool TQKFlyerRelInfo::ShowFor(const TRelInfoData &request)
{
    bool anyKey = false;
    for (int i = 0; i < 5; ++i)
        anyKey = anyKey || !request.Key(RelInfoKeyPosition::PartsList + i).isEmpty();
    // Asked before the new keys are set, so it is about the pages as they stand: they are rebuilt
    // when the preselected page is missing or has no data and one of the first five texts is
    // filled.
    const bool rebuild = !m_window->CurrentPageHasData() && anyKey;
    const bool changed = !IsDown() || !SamePartsListTexts(request, *m_request, 7);
    if (changed) {
        m_request->SetPartsListKey(SevenTextsOf(request), &request.Path);
        m_window->SetRelInfoData(request);
        Refresh(rebuild);
    }
    return m_window->CurrentPageHasData();
}

// m_keptRolledUp follows clicks on the roll button, so a flyer rolled up by Close comes down again
// here.
void TQKFlyerRelInfo::Open()
{
    show();
    RollButton()->setEnabled(true);
    // Marks the resize as the program's own, or resizeEvent would take it for the user's and stop
    // RestorePosition.
    m_sizing = true;
    // what the user rolled up stays rolled up
    if (!IsDown() && !m_keptRolledUp)
        SetIsDown(true);
    m_sizing = false;
}

void TQKFlyerRelInfo::Close()
{
    m_sizing = true;
    if (IsDown())
        SetIsDown(false);
    m_sizing = false;
    RollButton()->setEnabled(false);
}

QString TQKFlyerRelInfo::GetPageKey() const
{
    return m_window ? m_window->PreselectKey : QString();
}

void TQKFlyerRelInfo::SelectPage(const QString &pageKey)
{
    if (pageKey == m_window->PreselectKey)
        return;
    m_window->SelectPage(pageKey);
    Refresh(false);
}

void TQKFlyerRelInfo::Refresh(bool rebuild)
{
    if (rebuild) {
        m_window->ClearPages();
        m_window->BuildPages();
    } else {
        m_window->RefreshCurrentPage();
    }
    SetCaption(m_window->PanelDetail()->Caption().trimmed());
    RestorePosition();
}

// Leaves the flyer rolled up with the caption of a page but without pages, at the given place
// unless RestorePosition finds another. The empty request serves to build the pages once for that
// caption; PreselectKey stays, so the next ShowFor with a key finds no page and rebuilds.
void TQKFlyerRelInfo::ShowAt(const QString &pageKey, int top, int left)
{
    move(left, top);
    SelectPage(pageKey);
    TRelInfoData request;
    request.Section = RelatedInfoSection::PartsList.toString();
    request.SetKey(RelInfoKeyPosition::Page, pageKey);
    m_window->SetRelInfoData(request);
    Refresh(true);
    m_window->ClearPages();
    Close();
}

void TQKFlyerRelInfo::SavePosition()
{
    TZubUserSettings *settings = m_window->GetUserSettings();
    settings->SetInteger(UserSetting::RelInfoFlyerLeft, x());
    settings->SetInteger(UserSetting::RelInfoFlyerTop, y());
    settings->SetInteger(UserSetting::RelInfoFlyerWidth, width());
    // Rolled up, height() is not the full height, so the one kept for unrolling is stored.
    settings->SetInteger(UserSetting::RelInfoFlyerHeight, IsDown() ? height() : RestoreHeight());
}

// Places the flyer after each refresh until the user moves or sizes it. A stored value of -1
// counts as not set; then the default position is asked for, and without one the flyer stays.
void TQKFlyerRelInfo::RestorePosition()
{
    if (!HasPage() || IsAuthoring() || m_moved)
        return;
    TZubUserSettings *settings = nullptr;
    try {
        settings = m_window->GetUserSettings();
    } catch (const QKException &) {
        return;
    }
    if (settings == nullptr)
        return;
    int left = settings->GetInteger(UserSetting::RelInfoFlyerLeft);
    int top = settings->GetInteger(UserSetting::RelInfoFlyerTop);
    if ((left == -1 || top == -1) && OnGetDefaultPosition)
        OnGetDefaultPosition(left, top);
    if (left == -1 || top == -1)
        return;
    if (QWidget *parent = parentWidget()) {
        // With a parent 1000 wide and a flyer of 300, a left of 800 becomes 700. Downwards only 20
        // pixels have to stay visible: a top of 590 in a height of 600 becomes 580.
        if (parent->width() < left + width())
            left = qMax(0, parent->width() - width());
        if (parent->height() < top + 20)
            top = parent->height() - 20;
    }
    move(left, top);
    const int storedWidth = settings->GetInteger(UserSetting::RelInfoFlyerWidth);
    const int storedHeight = settings->GetInteger(UserSetting::RelInfoFlyerHeight);
    if (storedWidth != -1 && storedHeight != -1) {
        m_sizing = true;
        resize(storedWidth, IsDown() ? storedHeight : height());
        m_sizing = false;
    }
    TitlePanel()->raise();
}

bool TQKFlyerRelInfo::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the title counts as a move even without dragging, and the event still goes on to
    // the base class.
    if (watched == TitlePanel() && event->type() == QEvent::MouseButtonPress)
        m_moved = true;
    return TRollUpSize::eventFilter(watched, event);
}

void TQKFlyerRelInfo::resizeEvent(QResizeEvent *event)
{
    TRollUpSize::resizeEvent(event);
    if (isVisible() && !m_sizing)
        m_moved = true;
}

#include "moc_zub_form_related_info_embed.cpp"
