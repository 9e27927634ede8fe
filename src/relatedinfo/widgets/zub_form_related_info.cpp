/*
 * Keeps one request for related information and shows the registry's pages that fit it, one at a
 * time, behind a column of buttons. SetRelInfoData stores the keys, BuildPages makes a page and a
 * button for each fitting entry, and PageButtonClick hands over the keys and puts the page into
 * the detail panel. New keys therefore need BuildPages or RefreshCurrentPage after them. As an own
 * window the pages live from showEvent to hideEvent; in the other display modes the host builds
 * and clears them, while the detail panel lies in the host's panel.
 */
#include "relatedinfo/widgets/zub_form_related_info.h"

#include "relatedinfo/relatedinfo_logging.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "controls/zub_panels.h"
#include "foundation/core/zub_exception.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_embed_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_color_theme.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// The design size of the window and the gap between the buttons, in pixels
// of a 96 dpi screen.
constexpr int DesignWidth = 770;
constexpr int DesignHeight = 400;
constexpr int DesignGap = 8;
constexpr int ButtonWidth = 150;

QString DisplayModeParam(int mode)
{
    switch (mode) {
    case 1:
        return u"dmTreeView"_s;
    case 2:
        return u"dmOrder"_s;
    case 3:
    case 4:
        return u"dmFlyer"_s;
    default:
        return u"dmDefault"_s;
    }
}

// The plug-in pages, registered again whenever a window builds its pages
// (a page registered before keeps its entry and place).
void RegisterPluginPagesOf(TAPIPluginManager *plugins)
{
    if (plugins != nullptr)
        plugins->RegisterPluginRelInfoPages(RelatedInfoPageRegistry());
}

} // namespace

TFormRelatedInfo::TFormRelatedInfo(QWidget *owner)
    : TZubForm(owner)
    , m_request(std::make_unique<TRelInfoData>())
{
    setObjectName(u"FormRelatedInfo"_s);
    setWindowTitle(u"!!Zusatzinformation"_s);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    m_pnlButtons = new TQKAdvancedPanel(this);
    m_pnlButtons->setObjectName(u"pnlButtons"_s);
    m_pnlButtons->SetCaption(u"!!Zusatzinformationen"_s);
    m_pnlButtons->MinimizeButton()->hide();
    auto *bodyLayout = new QVBoxLayout(m_pnlButtons->Body());
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonColumn = new QWidget(m_pnlButtons->Body());
    m_buttonColumn->setObjectName(u"pnlButtonColumn"_s);
    bodyLayout->addWidget(m_buttonColumn);
    bodyLayout->addStretch(1);
    auto *column = new QVBoxLayout(m_buttonColumn);
    m_imgMarker = new QLabel(m_buttonColumn);
    m_imgMarker->setObjectName(u"ImgMarker"_s);
    QImage marker;
    GetNamedPicture(u"ImgGreenMarker_12"_s, marker);
    m_imgMarker->setPixmap(QPixmap::fromImage(marker));
    m_imgMarker->setFixedSize(12, 12);
    m_imgMarker->hide();
    // The left margin of 16 keeps the buttons clear of the marker, which lies in no layout: it is
    // 12 wide, placed at x 2 and so ends at 14.
    column->setContentsMargins(16, 0, 4, 0);
    m_btnClose = new QPushButton(u"!!Schließen"_s, m_buttonColumn);
    m_btnClose->setObjectName(u"btnClose"_s);
    m_btnClose->setFixedWidth(ButtonWidth);
    column->addWidget(m_btnClose);
    connect(m_btnClose, &QPushButton::clicked, this, [this] { close(); });
    layout->addWidget(m_pnlButtons);

    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    m_panelDetail = new TQKAdvancedPanel(m_panelMain);
    m_panelDetail->setObjectName(u"PanelDetail"_s);
    m_panelDetail->MinimizeButton()->hide();
    m_panelDetail->SetCaption(u"!!Zusatzinformationen"_s);
    mainLayout->addWidget(m_panelDetail);
    layout->addWidget(m_panelMain, 1);

    SetDisplayMode(0);
    InitForm();
}

TFormRelatedInfo::~TFormRelatedInfo()
{
    ClearPages();
}

TFormRelatedInfo::TItemData *TFormRelatedInfo::Item(int index) const
{
    return index >= 0 && index < ItemCount() ? m_items[size_t(index)].get() : nullptr;
}

// Turns design pixels at 96 dpi into those of the window's screen: 400 becomes 500 at 120 dpi, and
// 770 gives 962.5, rounded to 963. Without a screen the value stays as it is.
int TFormRelatedInfo::ScaledToScreen(int pixels) const
{
    const QScreen *display = screen() ? screen() : QGuiApplication::primaryScreen();
    const qreal dpi = display ? display->logicalDotsPerInch() : 96.0;
    return qRound(pixels * dpi / 96.0);
}

// The request must not be the window's own Request(), which is emptied here before the keys are
// copied. When no database is connected, the keys are stored all the same and just the title stays
// as it was.
void TFormRelatedInfo::SetRelInfoData(const TRelInfoData &request)
{
    auto wait = CreateWaitCursor();
    m_sectionKey = request.Section;
    // Sets PreselectKey for the next BuildPages. A page already built is opened at once, still
    // before the new keys are stored below, so it shows them only after a rebuild or refresh.
    SelectPage(request.Key(RelInfoKeyPosition::Page));
    *m_request = TRelInfoData();
    m_request->Section = request.Section;
    for (int position = 1; position <= TRelInfoData::KeyCount; ++position)
        m_request->SetKey(position, request.Key(position));
    m_request->SetPath(&request.Path);
    m_partsListKey = PartsListKeyOf(request);
    m_imageKey = ImageKeyOf(request);
    m_dokuKey = DokuKeyOf(request);
    m_path.Assign(&request.Path);

    TZubDbsBase *dbs = nullptr;
    try {
        dbs = GetDbs();
    } catch (const QKException &) {
        return;
    }
    if (dbs == nullptr || !dbs->IsConnected())
        return;
    const QString prefix = TranslateW(u"!!Zusatzinformationen zu "_s);
    if (m_sectionKey == RelatedInfoSection::PartsList) {
        QString text;
        if (auto *catalogue = dynamic_cast<TZubDbs *>(dbs)) {
            QString language;
            GetDataBaseLanguage(language);
            catalogue->GetMaterialText(
                language, m_partsListKey.KMatnr(), text, true, m_partsListKey.KMver());
        }
        setWindowTitle(prefix + text);
    } else if (m_sectionKey == RelatedInfoSection::Image) {
        setWindowTitle(prefix + m_imageKey[0]);
    } else {
        setWindowTitle(prefix + m_dokuKey[7]);
    }
}

// An entry without a page class takes its text from the plug-in's own translation, found by the
// plug-in index; without a plug-in manager the text is shown untranslated.
QString TFormRelatedInfo::ButtonCaption(const TRelatedInfoEntry &entry) const
{
    if (entry.PageClass.isEmpty()) {
        TZubForm *self = const_cast<TFormRelatedInfo *>(this);
        if (TAPIPluginManager *plugins = self->GetApiPluginManagerOrNil())
            return plugins->TranslatePluginText(entry.DisplayText, entry.PluginIndex);
        return entry.DisplayText;
    }
    return TranslateW(entry.DisplayText);
}

// Rebuilds the pages for the stored section and keys. An entry must pass version, mode and section
// before its page is made; the page itself then says whether it fits the display mode and is
// available. A page without data keeps a disabled button instead of vanishing.
void TFormRelatedInfo::BuildPages()
{
    auto wait = CreateWaitCursor();
    m_imgMarker->hide();
    ClearPages();
    TZubConfig *config = GetConfig();
    RegisterPluginPagesOf(GetApiPluginManagerOrNil());
    const double version = config->GetDatabaseVersion();
    const bool authoring = config->IsAuthoringMode();
    auto *column = static_cast<QVBoxLayout *>(m_buttonColumn->layout());
    column->setSpacing(ScaledToScreen(DesignGap));
    QPushButton *chosen = nullptr;
    for (int i = 0; i < RelatedInfoEntryCount(); ++i) {
        const TRelatedInfoEntry &entry = *GetRelatedInfoEntry(i);
        if (!entry.AcceptsVersion(version))
            continue;
        // Authoring shows only the entries marked reoKeldmar; otherwise those marked
        // reoNotInViewer are left out.
        if (authoring ? !entry.Options.Contains(reoKeldmar)
                      : entry.Options.Contains(reoNotInViewer))
            continue;
        if (entry.SectionKey != m_sectionKey)
            continue;
        TRelatedInfoBase *page = CreateRelatedInfoPage(entry, this);
        if (page == nullptr)
            continue;
        // Settings and parameters come first, because the page's answers to IsInPlace and
        // IsAvailable may rest on them.
        page->DefVisible = entry.Options.Contains(reoDefVisible);
        page->LoadSettings(entry.BaseKey);
        ApplyParams(page);
        if (!page->IsInPlace(m_displayMode) || !page->IsAvailable()) {
            delete page;
            continue;
        }
        auto item = std::make_unique<TItemData>();
        // Points into the registry, so the entry has to stay in place until ClearPages.
        item->Entry = &entry;
        item->Page = page;
        item->Button = new QPushButton(ButtonCaption(entry), m_buttonColumn);
        item->Button->setObjectName(u"btnPage%1"_s.arg(ItemCount()));
        item->Button->setCheckable(true);
        item->Button->setFixedWidth(ButtonWidth);
        item->Button->setToolTip(page->NotBuiltReason());
        QPushButton *button = item->Button;
        connect(button, &QPushButton::clicked, this, [this, button] { PageButtonClick(button); });
        column->insertWidget(column->indexOf(m_btnClose), button);
        // the page learns the key of the window's context before it says
        // whether it has data for it: a drawing's or a chapter entry's
        // notes are there to be opened
        if (m_sectionKey == RelatedInfoSection::Image || m_sectionKey == RelatedInfoSection::Doku)
            GiveKey(*item);
        else
            page->SetPartsListKey(m_partsListKey, &m_path);
        button->setEnabled(page->HasData());
        // The preselected page wins even when its button is disabled, and the last match counts;
        // otherwise the first enabled button is taken. The test for an empty key is needed because
        // every string contains the empty one.
        if (!PreselectKey.isEmpty() && entry.BaseKey.contains(PreselectKey))
            chosen = button;
        else if (chosen == nullptr && button->isEnabled())
            chosen = button;
        m_items.push_back(std::move(item));
    }
    // the close button a double gap below the page buttons
    column->insertSpacing(column->indexOf(m_btnClose), ScaledToScreen(DesignGap));
    if (chosen != nullptr) {
        chosen->setChecked(true);
        PageButtonClick(chosen);
    }
    SetTabOrderByPosition(this);
}

TFormRelatedInfo::TItemData *TFormRelatedInfo::ItemOf(QPushButton *button) const
{
    for (const auto &item : m_items) {
        if (item->Button == button)
            return item.get();
    }
    return nullptr;
}

// Gives a page the key of its section once. BuildPages gives parts-list pages their key without
// setting KeysGiven, so their first click hands it over again; RefreshCurrentPage goes past the
// flag altogether.
void TFormRelatedInfo::GiveKey(TItemData &item)
{
    if (item.KeysGiven)
        return;
    if (m_sectionKey == RelatedInfoSection::PartsList)
        item.Page->SetPartsListKey(m_partsListKey, &m_path);
    else if (m_sectionKey == RelatedInfoSection::Image)
        item.Page->SetImageKey(m_imageKey);
    else if (m_sectionKey == RelatedInfoSection::Doku)
        item.Page->SetDokuKey(m_dokuKey);
    item.KeysGiven = true;
}

// Opens the page of a button, for user clicks as well as for calls from code. Clicking the page
// already shown renews caption and marker but does not show the page again.
void TFormRelatedInfo::PageButtonClick(QPushButton *button)
{
    TItemData *item = ItemOf(button);
    if (item == nullptr)
        return;
    // A checkable button toggles on each click, so the open page's button is checked again here.
    // setChecked() raises no clicked(), hence no second call.
    for (const auto &other : m_items)
        other->Button->setChecked(other.get() == item);
    const bool blank = m_displayMode == 1 || m_displayMode == 4;
    m_panelDetail->SetCaption((blank ? u" "_s : QString()) + button->text());
    // Fresh buttons have no final geometry until the layout has run, and the marker is placed by
    // it: a button centred at y 40 puts the 12 pixel marker at 34.
    m_buttonColumn->layout()->activate();
    m_imgMarker->move(2, button->geometry().center().y() - m_imgMarker->height() / 2);
    m_imgMarker->show();
    m_imgMarker->raise();
    GiveKey(*item);
    if (item == m_current)
        return;
    if (m_current)
        m_current->Page->ShowDetail(nullptr);
    m_current = item;
    item->Page->ShowDetail(m_panelDetail->Body());
    SetPageHelpContext(item->Page->GetDetailHelpContext());
    StampLanguages();
    FitToPage(item->Page);
}

// Starts from the design size, so a small page after a large one shrinks the window again, then
// grows it as far as the page asks and the main window allows.
void TFormRelatedInfo::FitToPage(TRelatedInfoBase *page)
{
    resize(ScaledToScreen(DesignWidth), ScaledToScreen(DesignHeight));
    QRect wanted;
    page->GetMinimumSize(wanted);
    // A top of -1 means the page asks for no size; the window then keeps the design size and its
    // place.
    if (wanted.top() == -1)
        return;
    // the detail panel fills the main panel, whose place the window's own
    // layout gives at once (also while the window is hidden)
    layout()->invalidate();
    layout()->activate();
    const int detailWidth = m_panelMain->width();
    const int detailHeight = m_panelMain->height();
    int newWidth = width();
    int newHeight = height();
    // What surrounds the detail panel is added to the wish: in a window of 770 with a panel of
    // 600, a page wanting 700 gets 700 + 770 - 600 = 870.
    if (detailWidth < wanted.width())
        newWidth = wanted.width() + width() - detailWidth;
    if (detailHeight < wanted.height())
        newHeight = wanted.height() + height() - detailHeight;
    if (QWidget *main = GetMainForm()) {
        newWidth = qMin(newWidth, main->width() - 20);
        newHeight = qMin(newHeight, main->height() - 20);
        resize(newWidth, newHeight);
        const QPoint centre = main->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    } else {
        resize(newWidth, newHeight);
    }
}

// Remembers the languages the page was shown in, for SettingsChanged to compare. A failed read
// keeps the earlier value.
void TFormRelatedInfo::StampLanguages()
{
    try {
        m_viewerLanguage = GetConfig()->GetViewerLanguage();
        GetDataBaseLanguage(m_databaseLanguage);
    } catch (const QKException &) {
    }
}

// The key is kept even when no such page is built, and BuildPages then looks for it. Here it has
// to equal the entry's BaseKey, while BuildPages accepts a part of it.
void TFormRelatedInfo::SelectPage(const QString &pageKey)
{
    PreselectKey = pageKey;
    if (TItemData *item = FindPageItem(pageKey))
        PageButtonClick(item->Button);
}

void TFormRelatedInfo::SelectPreferredPage()
{
    QPushButton *chosen = nullptr;
    if (!PreselectKey.isEmpty()) {
        for (const auto &item : m_items) {
            if (item->Entry->BaseKey.contains(PreselectKey))
                chosen = item->Button;
        }
    }
    for (size_t i = 0; chosen == nullptr && i < m_items.size(); ++i) {
        if (m_items[i]->Button->isEnabled())
            chosen = m_items[i]->Button;
    }
    if (chosen != nullptr) {
        chosen->setChecked(true);
        PageButtonClick(chosen);
    }
}

void TFormRelatedInfo::RefreshCurrentPage()
{
    if (m_current == nullptr)
        return;
    m_current->Page->SetPartsListKey(m_partsListKey, &m_path);
    m_current->Page->ShowDetail(m_panelDetail->Body());
}

// Pages and buttons are children of the window and would live on without these deletes. A
// TItemData pointer taken before is invalid afterwards.
void TFormRelatedInfo::ClearPages()
{
    if (m_current)
        m_current->Page->ShowDetail(nullptr);
    m_current = nullptr;
    for (auto &item : m_items) {
        delete item->Page;
        delete item->Button;
    }
    m_items.clear();
    // the spacing above the close button goes with the buttons
    if (auto *column = qobject_cast<QVBoxLayout *>(m_buttonColumn->layout())) {
        // Backwards, because takeAt() moves the later items down. Left in place, the spacings
        // would add up with each BuildPages.
        for (int i = column->count() - 1; i >= 0; --i) {
            if (column->itemAt(i)->spacerItem() != nullptr)
                delete column->takeAt(i);
        }
    }
    if (m_imgMarker)
        m_imgMarker->hide();
}

TFormRelatedInfo::TItemData *TFormRelatedInfo::FindPageItem(const QString &text) const
{
    for (const auto &item : m_items) {
        if (item->Entry->BaseKey == text)
            return item.get();
    }
    return nullptr;
}

// Asks the page of PreselectKey, not the one shown: a click on another button changes m_current
// alone. False when no such page is built.
bool TFormRelatedInfo::CurrentPageHasData()
{
    TItemData *item = FindPageItem(PreselectKey);
    return item && item->Page->HasData();
}

bool TFormRelatedInfo::CurrentPageHasDataForPanel()
{
    TItemData *item = FindPageItem(PreselectKey);
    return item && item->Page->HasDataForPanel();
}

QString TFormRelatedInfo::GetParam(const QString &name) const
{
    return m_params.GetValueDef(name);
}

// Stored first, as ApplyParams reads the value back from m_params. Pages built later receive it in
// BuildPages, so parameters may be set before any page exists.
void TFormRelatedInfo::SetParam(const QString &name, const QString &value)
{
    m_params.SetValue(name, value);
    for (const auto &item : m_items)
        ApplyParams(item->Page, name);
}

void TFormRelatedInfo::ApplyParams(TRelatedInfoBase *page, const QString &name)
{
    if (!name.isEmpty()) {
        page->SetParam(name, m_params.GetValueDef(name));
        return;
    }
    for (qsizetype i = 0; i < m_params.Count(); ++i) {
        QString key;
        QString value;
        m_params.GetPair(i, key, value);
        page->SetParam(key, value);
    }
}

void TFormRelatedInfo::NotifyModalResult(int result)
{
    for (const auto &item : m_items)
        item->Page->ModalResultNotify(result);
}

// Tells the pages already built, but does not choose them anew: IsInPlace is asked only in
// BuildPages.
void TFormRelatedInfo::SetDisplayMode(int mode)
{
    m_displayMode = mode;
    SetParam(u"DisplayMode"_s, DisplayModeParam(mode));
    QPalette palette = m_panelDetail->CaptionBar()->palette();
    if (mode == 4) {
        palette.setColor(QPalette::Window, ProgramColor(clThemeMain));
        palette.setColor(QPalette::WindowText, ProgramColor(clThemeMainText));
    } else {
        palette = QPalette();
    }
    m_panelDetail->CaptionBar()->setPalette(palette);
}

void TFormRelatedInfo::SetPageHelpContext(int number)
{
    try {
        if (!GetConfig()->IsAuthoringMode())
            SetHelpContext(number);
    } catch (const QKException &) {
    }
}

void TFormRelatedInfo::TranslateButtons()
{
    for (const auto &item : m_items)
        item->Button->setText(ButtonCaption(*item->Entry));
}

// The request comes before show(), whose showEvent builds the pages from it. A window already
// visible gets no new showEvent; RefreshRelatedInfo serves that case.
void TFormRelatedInfo::ShowRelatedInfoFor(const TRelInfoData &request)
{
    SetRelInfoData(request);
    if (QWidget *owner = parentWidget())
        m_focusBefore = owner->window()->focusWidget();
    // the window's own size until a page asks for more
    resize(ScaledToScreen(DesignWidth), ScaledToScreen(DesignHeight));
    if (QWidget *main = GetMainForm()) {
        const QPoint centre = main->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
    // Qt takes a changed modality into account only when the window is shown next, so this
    // precedes show().
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TFormRelatedInfo::RefreshRelatedInfo(const TRelInfoData &request)
{
    SetRelInfoData(request);
    BuildPages();
}

void TFormRelatedInfo::EmbedInto(QWidget *parent)
{
    EmbedPanel(m_panelDetail, parent != nullptr ? parent : m_panelMain);
}

void TFormRelatedInfo::DoIdle(bool &done)
{
    // Qt's modifier bits start with Shift at bit 25, so Shift becomes 1, Ctrl 2 and Alt 4; Shift
    // with Ctrl gives 0x06000000 >> 25 = 3.
    int shiftState = int(QGuiApplication::keyboardModifiers() >> 25) & 0x7f;
    for (const auto &item : m_items) {
        if (item->Entry->PluginIndex >= 0)
            item->Page->IdleNotify(shiftState);
    }
    TZubForm::DoIdle(done);
}

// Button texts are renewed in any case, the shown page only when the viewer or database language
// differs from the stamped one.
void TFormRelatedInfo::SettingsChanged()
{
    TranslateButtons();
    if (m_current == nullptr)
        return;
    QString viewerLanguage;
    QString databaseLanguage;
    try {
        viewerLanguage = GetConfig()->GetViewerLanguage();
        GetDataBaseLanguage(databaseLanguage);
    } catch (const QKException &) {
        return;
    }
    if (viewerLanguage == m_viewerLanguage && databaseLanguage == m_databaseLanguage)
        return;
    const bool blank = m_displayMode == 1 || m_displayMode == 4;
    m_panelDetail->SetCaption((blank ? u" "_s : QString()) + ButtonCaption(*m_current->Entry));
    RefreshCurrentPage();
    StampLanguages();
}

void TFormRelatedInfo::reject()
{
    // Escape closes the own window only
    if (m_displayMode == 0)
        TZubForm::reject();
}

void TFormRelatedInfo::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window; the pages are still there then.
    if (!event->spontaneous())
        BuildPages();
}

void TFormRelatedInfo::closeEvent(QCloseEvent *event)
{
    // while another window shows the pages, this one is no window to close
    if (m_displayMode != 0) {
        event->ignore();
        return;
    }
    TZubForm::closeEvent(event);
}

void TFormRelatedInfo::hideEvent(QHideEvent *event)
{
    TZubForm::hideEvent(event);
    // Minimising keeps the pages, and in the other display modes they are shown in a host's panel,
    // so a hidden window is no reason to clear them.
    if (event->spontaneous() || m_displayMode != 0)
        return;
    auto wait = CreateWaitCursor();
    ClearPages();
    if (m_focusBefore)
        m_focusBefore->setFocus();
    m_focusBefore.clear();
}

#include "moc_zub_form_related_info.cpp"
