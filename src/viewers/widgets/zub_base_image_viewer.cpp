/*
 * Builds a form around one drawing facade (m_gear) with floating zoom tools, a 3D tool bar and a
 * menu. A load runs PrepareGearSettings, the facade's load call and AfterLoad in that order;
 * UpdateTools then shows the tools that fit the facade's capabilities. The facade answers through
 * signals, which the form passes on or turns into its own state. Zoom values travel both ways
 * between slider and facade, and m_sliderGuard keeps them from looping. The main panel, the 3D
 * tools and the menu items can move into foreign widgets, so the code tracks where they are. The
 * overview flag and the tools' corner are shared by the forms.
 */
#include "viewers/widgets/zub_base_image_viewer.h"

#include "viewers/widgets/viewers_widgets_logging.h"
#include "viewers/widgets/zub_image_view.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/widgets/zub_xvl_link_source.h"
#include "viewers/zub_xvl_protection.h"
#include "viewers/zub_zoom_slider.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Created at the first call, so a source can be registered from start-up code whatever the order
// in which globals are built. The reference lets the setter replace the stored function in place.
TFormBaseImageViewer::TCryptPasswordSource &CryptPasswordSource()
{
    static TFormBaseImageViewer::TCryptPasswordSource source;
    return source;
}

TFormBaseImageViewer::TValuePictureSource &ValuePictureSource()
{
    static TFormBaseImageViewer::TValuePictureSource source;
    return source;
}

// Shared by every viewer form while the program runs.
bool g_panWindowShown = false;
// Holds 1 to 4. CornerAt answers 0 for "no corner", and SetToolsCorner refuses that value.
int g_toolsCorner = 1;

QIcon NamedIcon(const QString &name)
{
    // A picture that cannot be found costs a button only its icon: the failure is logged and the
    // empty icon is used, so building the form goes on.
    try {
        return GetNamedIcon(name);
    } catch (const std::exception &error) {
        qCDebug(lcViewersWidgets) << "no picture" << name << error.what();
        return QIcon();
    }
}

} // namespace

QImage TFormBaseImageViewer::NamedPng(const QString &name)
{
    QImage png;
    // Same rule as NamedIcon: a picture that fails to load is logged and does not reach the caller
    // as an exception.
    try {
        GetNamedPng(name, png);
    } catch (const std::exception &error) {
        qCDebug(lcViewersWidgets) << "no picture" << name << error.what();
    }
    return png;
}

namespace
{

QFrame *NewSeparator(QWidget *parent, const QString &name)
{
    auto *separator = new QFrame(parent);
    separator->setObjectName(name);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setFixedWidth(6);
    return separator;
}

void SetBit(quint8 &options, quint8 bit, bool on)
{
    // The casts are needed because ~ and | work on int. Example: options 5 with bit 4 switched off
    // is 5 & ~4 = 1; switched on again it is 1 | 4 = 5. The other bits keep their values.
    options = on ? quint8(options | bit) : quint8(options & ~bit);
}

} // namespace

// The frame of the overview panel: a small triangle in each corner; a click
// on one moves the tools there.
class TFormBaseImageViewer::FramePaintBox : public QWidget
{
public:
    FramePaintBox(TFormBaseImageViewer *form, QWidget *parent)
        : QWidget(parent)
        , m_form(form)
    {
        setObjectName(u"PaintBoxRahmen"_s);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_form->PaintFrame(painter);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press outside the four triangles gives 0 and changes nothing.
        const int corner = m_form->CornerAt(event->position().toPoint());
        if (corner == 0)
            return;
        // The corner is shared, but only this form is laid out at once; another form takes the new
        // corner when its own LayoutTools runs.
        TFormBaseImageViewer::SetToolsCorner(corner);
        m_form->LayoutTools();
    }

private:
    // Not owned. The box lives inside the main panel, which the form's destructor deletes, so the
    // pointer stays valid as long as the box does.
    TFormBaseImageViewer *m_form;
};

// --- services and shared settings ----------------------------------------------------

void TFormBaseImageViewer::SetCryptPasswordSource(TCryptPasswordSource source)
{
    CryptPasswordSource() = std::move(source);
}

void TFormBaseImageViewer::SetValuePictureSource(TValuePictureSource source)
{
    ValuePictureSource() = std::move(source);
}

bool TFormBaseImageViewer::PanWindowShown()
{
    return g_panWindowShown;
}

void TFormBaseImageViewer::SetPanWindowShown(bool shown)
{
    g_panWindowShown = shown;
}

int TFormBaseImageViewer::ToolsCorner()
{
    return g_toolsCorner;
}

void TFormBaseImageViewer::SetToolsCorner(int corner)
{
    // A corner outside 1 to 4 is ignored and the former one stays.
    if (corner >= 1 && corner <= 4)
        g_toolsCorner = corner;
}

// --- creation ----------------------------------------------------------------------

TFormBaseImageViewer::TFormBaseImageViewer(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormBaseImageViewer"_s);
    // Has to come first: everything below uses the widgets and the facade created here.
    CreateParts();

    m_arrowPrevious = NamedPng(u"ImgImagePrevious"_s);
    m_arrowNext = NamedPng(u"ImgImageNext"_s);
    m_panelTools->hide();

    // The stored key is dropped after the signal has gone out. From then on HideSelectedClicked
    // works on the facade's own selection and not on a key marked earlier.
    connect(m_gear, &TQKImgViewer::LinkClick, this, [this](TQKImageView *, TGearLink *link) {
        m_hideSelected->setChecked(false);
        Q_EMIT LinkClick(link);
        m_selectedKey.clear();
    });
    connect(m_gear, &TQKImgViewer::LinkDblClick, this,
        [this](TQKImageView *, TGearLink *link) { Q_EMIT LinkDblClick(link); });
    connect(m_gear, &TQKImgViewer::ZoomChange, this,
        [this](TQKImageView *, int newZoom) { GearZoomChange(newZoom); });
    connect(m_gear, &TQKImgViewer::ScrollPage, this, [this](int offset) {
        // Turning the page is posted, not done inside the facade's signal, so the facade has
        // returned from its own handler before the sheet is replaced. The offset waits in
        // m_scrollOffset; a second scroll before the event arrives overwrites it. The event queue
        // takes ownership of the event, which is why it is created with new.
        m_scrollOffset = offset;
        QCoreApplication::postEvent(this, new QEvent(ScrollPageEventType()));
    });
    connect(m_gear, &TQKImgViewer::QKPaint, this, &TFormBaseImageViewer::GearPaint);
    connect(m_gear, &TQKImgViewer::MouseDown, this, &TFormBaseImageViewer::GearMouseDown);
    connect(m_gear, &TQKImgViewer::MouseMove, this, &TFormBaseImageViewer::GearMouseMove);
    connect(m_gear, &TQKImgViewer::MouseUp, this, &TFormBaseImageViewer::GearMouseUp);
    connect(m_gear, &TQKImgViewer::Click, this, &TFormBaseImageViewer::GearClick);
    // With asynchronous loading AfterLoad can run before the drawing is there, so the tools are
    // set again here. They are up to date before the host hears of the load.
    connect(m_gear, &TQKImgViewer::Loaded, this, [this] {
        UpdateTools();
        Q_EMIT Loaded();
    });
    m_gear->SetOnHtmlImageNeeded([this](const QString &name, QImage &image) {
        // Without a registered source the image stays as the facade passed it in.
        if (!IsRegistered(ValuePictureSource(), lcViewersWidgets, "the pictures in drawing hints"))
            return;
        TZubConfig *config = ConfigOrNull();
        // Without a configuration a height of 16 is used.
        const int height = config ? config->GetPictureHeight(false) : 16;
        ValuePictureSource()(*this, name, height, image);
    });
    m_gear->SetOnLinkHintTextNeeded(
        [this](TQKImageView *, TGearLink *link, bool is3D, QString &hint, bool &isHtml) {
            if (OnLinkHintTextNeeded)
                OnLinkHintTextNeeded(this, link, is3D, hint, isHtml);
        });
    m_gear->installEventFilter(this);

    m_gear->SetHintAlign(Qt::AlignLeft);
    m_gear->SetZoom(100);
    LoadButtonPictures();
    InitForm();
    ResetRubberBand();
    UpdateTools();
    // The list is filled only now, so the UpdateTools call above found no entries in it. From here
    // on PrepareGearSettings enables or disables these buttons together, and the visibility checks
    // of the tool bar go through them.
    for (QToolButton *button : { m_detailWindow, m_semiTrans, m_focus, m_hideSelected, m_showAll,
             m_anim[0], m_anim[1], m_anim[2], m_anim[3] }) {
        button->hide();
        m_toolButtons.append(button);
    }
    // Taken while the menu holds nothing but the viewer's own items. MergeGearMenu moves exactly
    // this list, so an action added to m_menuGear later would not move along.
    m_gearMenuItems = m_menuGear->actions();
    m_gearMenuHolder = m_menuGear;
    m_externalToolBar = m_toolBar;
}

TFormBaseImageViewer::~TFormBaseImageViewer()
{
    // No further timeout may poll the facade while the form is being taken down.
    m_tmrAnimation->stop();
    // The main panel belongs to the form wherever it is embedded; it goes
    // first, and its facade must not call back into a half-destroyed form.
    // (When the window it was embedded in went before, it is gone already.)
    if (m_panelMainAlive) {
        // Deleting the panel also deletes the facade inside it. The signals, the event filter and
        // both callbacks lead back to this form, so each is detached before the delete.
        m_gear->disconnect(this);
        m_gear->removeEventFilter(this);
        m_gear->SetOnHtmlImageNeeded({});
        m_gear->SetOnLinkHintTextNeeded({});
        delete m_panelMainAlive;
    }
    // The facade was a child of the panel, so this pointer would dangle from here on.
    m_gear = nullptr;
}

QToolButton *TFormBaseImageViewer::NewButton(QWidget *parent, const QString &name,
    const QString &hint, const QString &picture, bool checkable)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    button->setFixedSize(24, 24);
    button->setIconSize(QSize(16, 16));
    // Without a focus policy a click on a tool leaves the keyboard focus where it was, for example
    // in the drawing.
    button->setFocusPolicy(Qt::NoFocus);
    // LoadButtonPictures reads the picture's name from this property. An empty name, as the
    // plug-in buttons have, means that the icon is set elsewhere.
    button->setProperty("zubPicture", picture);
    return button;
}

void TFormBaseImageViewer::CreateParts()
{
    auto *formLayout = new QVBoxLayout(this);
    formLayout->setContentsMargins(0, 0, 0, 0);
    m_panelMain = new QWidget(this);
    m_panelMain->setObjectName(u"PanelMain"_s);
    // A second reference to the panel, which the destructor tests before it deletes: once
    // embedded, the panel can be destroyed together with its foreign parent.
    m_panelMainAlive = m_panelMain;
    formLayout->addWidget(m_panelMain);
    auto *mainLayout = new QVBoxLayout(m_panelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    // The tool bar of the 3D functions.
    m_toolBar = new QFrame(m_panelMain);
    m_toolBar->setObjectName(u"ToolBar"_s);
    m_toolBar->setFixedHeight(26);
    m_toolBarLayout = new QHBoxLayout(m_toolBar);
    m_toolBarLayout->setContentsMargins(2, 1, 2, 1);
    m_toolBarLayout->setSpacing(1);
    m_detailWindow = NewButton(m_toolBar, u"SpeedButtonDetailWindow"_s,
        u"!!Detailansicht anzeigen"_s, u"ImgDetailWindow"_s, true);
    m_semiTrans = NewButton(m_toolBar, u"SpeedButtonSemiTrans"_s,
        u"!!Semi-Transparenz einstellen"_s, u"ImgSemiTrans"_s, true);
    m_focus = NewButton(
        m_toolBar, u"SpeedButtonFocus"_s, u"!!Selektiertes Teil fokusieren"_s, u"ImgFocus"_s, true);
    m_hideSelected = NewButton(m_toolBar, u"SpeedButtonHideSelected"_s,
        u"!!Ausgewähltes Teil verstecken/anzeigen"_s, u"ImgHideSelected"_s, true);
    m_showAll = NewButton(m_toolBar, u"SpeedButtonShowAll"_s, u"!!Alle Teile anzeigen"_s,
        u"ImgShowAllParts"_s, false);
    m_panelAnimName = new QFrame(m_toolBar);
    m_panelAnimName->setObjectName(u"PanelAnimName"_s);
    auto *animLayout = new QHBoxLayout(m_panelAnimName);
    animLayout->setContentsMargins(0, 0, 0, 0);
    m_cbxAnimName = new QComboBox(m_panelAnimName);
    m_cbxAnimName->setObjectName(u"cbxAnimName"_s);
    m_cbxAnimName->setMinimumWidth(120);
    animLayout->addWidget(m_cbxAnimName);
    m_panelAnimName->hide();
    m_anim[0] = NewButton(m_toolBar, u"SpeedButtonAnimBack"_s, u"!!Animation rückwärts abspielen"_s,
        u"ImgAnimBack"_s, false);
    m_anim[1] = NewButton(
        m_toolBar, u"SpeedButtonAnimStop"_s, u"!!Animation beenden"_s, u"ImgAnimStop"_s, false);
    m_anim[2] = NewButton(
        m_toolBar, u"SpeedButtonAnimPause"_s, u"!!Animation anhalten"_s, u"ImgAnimPause"_s, false);
    m_anim[3] = NewButton(
        m_toolBar, u"SpeedButtonAnimPlay"_s, u"!!Animation abspielen"_s, u"ImgAnimPlay"_s, false);
    m_separator = NewSeparator(m_toolBar, u"Separator"_s);
    m_separator->hide();
    for (QWidget *widget :
        std::initializer_list<QWidget *> { m_detailWindow, m_semiTrans, m_focus, m_hideSelected,
            m_showAll, m_panelAnimName, m_anim[0], m_anim[1], m_anim[2], m_anim[3], m_separator })
        m_toolBarLayout->addWidget(widget);
    // The stretch stays the last entry and keeps the tools to the left. SetExternalToolBar relies
    // on this when it brings them back at index 0.
    m_toolBarLayout->addStretch(1);
    m_toolBar->hide();
    mainLayout->addWidget(m_toolBar);

    // The facade with the note picture and the floating tools.
    m_gear = new TQKImgViewer(m_panelMain);
    m_gear->setObjectName(u"Gear"_s);
    mainLayout->addWidget(m_gear, 1);

    // A child of the facade that is in none of its layouts, so it floats above the drawing and is
    // placed by hand in ShowNoteIndicator. The same goes for m_panelTools below.
    m_panelNotiz = new QFrame(m_gear);
    m_panelNotiz->setObjectName(u"PanelNotiz"_s);
    auto *noteLayout = new QHBoxLayout(m_panelNotiz);
    noteLayout->setContentsMargins(0, 0, 0, 0);
    m_imgNotiz = new QLabel(m_panelNotiz);
    m_imgNotiz->setObjectName(u"imgNotiz"_s);
    m_imgNotiz->setToolTip(u"!!Notiz"_s);
    m_imgNotiz->setCursor(Qt::PointingHandCursor);
    m_imgNotiz->installEventFilter(this);
    noteLayout->addWidget(m_imgNotiz);
    m_panelNotiz->hide();

    m_panelTools = new QFrame(m_gear);
    m_panelTools->setObjectName(u"PanelTools"_s);
    m_panelTools->setFrameShape(QFrame::StyledPanel);
    m_panelTools->setAutoFillBackground(true);
    auto *toolsLayout = new QHBoxLayout(m_panelTools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    // Ties the panel's size to its layout, so it grows and shrinks as buttons and the overview are
    // shown or hidden.
    toolsLayout->setSizeConstraint(QLayout::SetFixedSize);
    m_panelTools2 = new QFrame(m_panelTools);
    m_panelTools2->setObjectName(u"PanelTools2"_s);
    toolsLayout->addWidget(m_panelTools2);
    m_tools2Layout = new QHBoxLayout(m_panelTools2);
    m_tools2Layout->setContentsMargins(2, 2, 2, 2);
    m_tools2Layout->setSpacing(0);

    m_toolBarPicture = new QFrame(m_panelTools2);
    m_toolBarPicture->setObjectName(u"ToolBarPicture"_s);
    m_pictureLayout = new QHBoxLayout(m_toolBarPicture);
    m_pictureLayout->setContentsMargins(0, 0, 0, 0);
    m_pictureLayout->setSpacing(1);
    m_zoomMinus = NewButton(m_toolBarPicture, u"SpeedButtonZoomMinus"_s,
        u"!!Zeichnung verkleinern"_s, u"ImgPanZoomMinus"_s, false);
    m_zoomPlus = NewButton(m_toolBarPicture, u"SpeedButtonZoomPlus"_s, u"!!Zeichnung vergrößern"_s,
        u"ImgPanZoomPlus"_s, false);
    m_originalSize = NewButton(m_toolBarPicture, u"SpeedButtonOrginalGroesse"_s,
        u"!!Zeichnung an Fensterbreite anpassen"_s, u"ImgPanOriginalSize"_s, false);
    m_mouseZoom = NewButton(m_toolBarPicture, u"SpeedButtonMouseZoom"_s, u"!!Ausschnitt wählen"_s,
        u"ImgPanMouseZoom"_s, true);
    m_showPan = NewButton(m_toolBarPicture, u"SpeedButtonShowPan"_s,
        u"!!Übersichtsfenster anzeigen"_s, u"ImgPanExpand"_s, false);
    m_notiz
        = NewButton(m_toolBarPicture, u"SpeedButtonNotiz"_s, u"!!Notiz"_s, u"ImgNotiz"_s, false);
    m_notiz->hide();
    // The first two are real dividers: one before the overview button, one before the note and
    // plug-in buttons. Those two methods use m_seperators[1] as their anchor in the row.
    for (int i = 0; i < 6; ++i)
        m_seperators[i] = NewSeparator(m_toolBarPicture, u"Seperator%1"_s.arg(i + 1));
    // The trailing separators only give the row a little room at its end.
    for (int i = 2; i < 6; ++i) {
        m_seperators[i]->setFrameShape(QFrame::NoFrame);
        m_seperators[i]->setFixedWidth(1);
    }
    for (int i = 0; i < 4; ++i) {
        m_plugins[i] = NewButton(
            m_toolBarPicture, u"SpeedButtonPlugin%1"_s.arg(i + 1), QString(), QString(), false);
        m_plugins[i]->hide();
    }
    for (QWidget *widget : std::initializer_list<QWidget *> { m_zoomMinus, m_zoomPlus,
             m_originalSize, m_mouseZoom, m_seperators[0], m_showPan, m_seperators[1], m_notiz,
             m_plugins[0], m_plugins[1], m_plugins[2], m_plugins[3], m_seperators[2],
             m_seperators[3], m_seperators[4], m_seperators[5] })
        m_pictureLayout->addWidget(widget);

    m_panelSplitter = new QWidget(m_panelTools2);
    m_panelSplitter->setObjectName(u"PanelSplitter"_s);
    m_panelSplitter->setFixedWidth(4);
    m_panelSplitter->hide();

    m_panelPanMain = new QFrame(m_panelTools2);
    m_panelPanMain->setObjectName(u"PanelPanMain"_s);
    m_panelPanMain->setFixedSize(200, 176);
    m_panelPanMain->hide();
    // Created before the detail and slider panels, so it lies beneath them and only the rim and
    // the gap between them stay free for it.
    m_paintBoxRahmen = new FramePaintBox(this, m_panelPanMain);
    m_paintBoxRahmen->setGeometry(m_panelPanMain->rect());
    m_paintBoxRahmen->setMouseTracking(true);
    m_panelPanDetail = new QFrame(m_panelPanMain);
    m_panelPanDetail->setObjectName(u"PanelPanDetail"_s);
    m_panelPanDetail->setFrameShape(QFrame::StyledPanel);
    m_panelSlider = new QFrame(m_panelPanMain);
    m_panelSlider->setObjectName(u"PanelSlider"_s);
    auto *sliderLayout = new QHBoxLayout(m_panelSlider);
    sliderLayout->setContentsMargins(0, 0, 0, 0);
    m_sliderZoom = new QSlider(Qt::Horizontal, m_panelSlider);
    m_sliderZoom->setObjectName(u"SliderZoom"_s);
    m_sliderZoom->setToolTip(u"!!Zoom variabel"_s);
    m_sliderZoom->setRange(100, 6000);
    m_sliderZoom->setValue(100);
    m_sliderZoom->setFocusPolicy(Qt::NoFocus);
    sliderLayout->addWidget(m_sliderZoom);
    const int sliderHeight = 22;
    // With 200 x 176 pixels the inner area starts at 5,5 and measures 190 x 166.
    const QRect inner = m_panelPanMain->rect().adjusted(5, 5, -5, -5);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. Here it is 170, so the
    // slider starts at 170 + 1 - 22 = 149 and ends at 170.
    m_panelSlider->setGeometry(
        inner.left(), inner.bottom() + 1 - sliderHeight, inner.width(), sliderHeight);
    // The height is 166 - 22 - 2 = 142, which covers rows 5 to 146 and leaves two free rows above
    // the slider at 149.
    m_panelPanDetail->setGeometry(
        inner.left(), inner.top(), inner.width(), inner.height() - sliderHeight - 2);
    m_panelPanParentContainer = new QWidget(m_panelPanDetail);
    m_panelPanParentContainer->setObjectName(u"PanelPanParentContainer"_s);
    m_panelPanParentContainer->setGeometry(m_panelPanDetail->contentsRect());

    m_tools2Layout->addWidget(m_toolBarPicture, 0, Qt::AlignTop);
    m_tools2Layout->addWidget(m_panelSplitter);
    m_tools2Layout->addWidget(m_panelPanMain, 0, Qt::AlignTop);

    // The viewer's menu.
    m_menuGear = new QMenu(this);
    m_menuGear->setObjectName(u"MenuGear"_s);
    m_menuSeperatorTop = m_menuGear->addSeparator();
    m_menuSeperatorTop->setObjectName(u"MenuSeperatorTop"_s);
    m_zoomWithMouse = m_menuGear->addAction(u"!!Ausschnitt wählen"_s);
    m_zoomWithMouse->setObjectName(u"ZoomWithMouse"_s);
    m_zoomWithMouse->setCheckable(true);
    m_fitToWindow = m_menuGear->addAction(u"!!Zeichnung an Fensterbreite anpassen"_s);
    m_fitToWindow->setObjectName(u"FitToWindow"_s);
    m_menuItemHideSelected = m_menuGear->addAction(u"!!Ausgewähltes Teil verstecken/anzeigen"_s);
    m_menuItemHideSelected->setObjectName(u"MenuItemHideSelected"_s);
    m_menuItemHideSelected->setCheckable(true);
    m_menuItemHideSelected->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_menuExtFunctions = m_menuGear->addAction(u"!!Zusätzliche Funktionen"_s);
    m_menuExtFunctions->setObjectName(u"MenuExtFunctions"_s);
    m_menuSeperatorBottom = m_menuGear->addSeparator();
    m_menuSeperatorBottom->setObjectName(u"MenuSeperatorBottom"_s);
    m_menuSeperatorTop->setVisible(false);
    m_menuSeperatorBottom->setVisible(false);
    m_gear->SetPopupMenu(m_menuGear);

    m_tmrAnimation = new QTimer(this);
    m_tmrAnimation->setInterval(500);

    // Wiring.
    connect(m_zoomMinus, &QToolButton::clicked, this, &TFormBaseImageViewer::ZoomOut);
    connect(m_zoomPlus, &QToolButton::clicked, this, &TFormBaseImageViewer::ZoomIn);
    connect(m_originalSize, &QToolButton::clicked, this, &TFormBaseImageViewer::FitToWidth);
    connect(m_fitToWindow, &QAction::triggered, this, &TFormBaseImageViewer::FitToWidth);
    connect(m_mouseZoom, &QToolButton::toggled, this, &TFormBaseImageViewer::MouseZoomToggled);
    // The menu item only toggles the button, so both ways end in MouseZoomToggled. The action's
    // triggered signal comes from the user and not from setChecked, so setting its check mark from
    // code does not toggle the button back.
    connect(m_zoomWithMouse, &QAction::triggered, m_mouseZoom, &QToolButton::toggle);
    connect(m_showPan, &QToolButton::clicked, this, &TFormBaseImageViewer::ShowPanClicked);
    connect(m_notiz, &QToolButton::clicked, this, [this] { Q_EMIT NoteClick(m_notiz); });
    // The tag is read at the moment of the click, because AddPluginButton gives the same four
    // buttons new tags over time.
    for (QToolButton *button : m_plugins)
        connect(button, &QToolButton::clicked, this,
            [this, button] { Q_EMIT PluginButtonClick(button, button->property("Tag").toInt()); });
    // Connected after the range and the start value were set, so those cause no zoom. Later
    // changes made by code run under m_sliderGuard; only what is left counts as the user's move.
    connect(m_sliderZoom, &QSlider::valueChanged, this, [this](int position) {
        if (!m_sliderGuard)
            SetZoom(SliderToZoom(m_sliderZoom->minimum(), m_sliderZoom->maximum(), position));
    });
    connect(
        m_detailWindow, &QToolButton::clicked, this, &TFormBaseImageViewer::DetailWindowClicked);
    connect(m_semiTrans, &QToolButton::clicked, this, &TFormBaseImageViewer::SemiTransClicked);
    connect(m_focus, &QToolButton::clicked, this, &TFormBaseImageViewer::FocusClicked);
    connect(
        m_hideSelected, &QToolButton::clicked, this, &TFormBaseImageViewer::HideSelectedClicked);
    connect(m_showAll, &QToolButton::clicked, this, &TFormBaseImageViewer::ShowAllClicked);
    connect(m_menuItemHideSelected, &QAction::triggered, this,
        &TFormBaseImageViewer::HideMenuItemTriggered);
    connect(
        m_menuExtFunctions, &QAction::triggered, this, [this] { m_gear->ShowHostContextMenu(); });
    // The index in m_anim is the command number itself: 0 back, 1 stop, 2 pause, 3 play. Changing
    // the order of the buttons changes the commands.
    for (int command = 0; command < 4; ++command)
        connect(m_anim[command], &QToolButton::clicked, this,
            [this, command] { m_gear->AnimationCommand(quint8(command)); });
    // The activated signal is sent only for a choice by the user, so filling the box in
    // FetchAnimationNames does not start a change of animation.
    connect(m_cbxAnimName, &QComboBox::activated, this, &TFormBaseImageViewer::AnimationNameChosen);
    // Polls twice a second until the facade can name its animations, and gives up when there is no
    // drawing control any more.
    connect(m_tmrAnimation, &QTimer::timeout, this, [this] {
        if (!m_gear->HasGear() || FetchAnimationNames())
            m_tmrAnimation->stop();
    });
}

void TFormBaseImageViewer::LoadButtonPictures()
{
    // Searches below this form only. It has to run while the main panel and the tools are still
    // the form's descendants, before EmbedInto or SetExternalToolBar moves them.
    const QList<QToolButton *> buttons = findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        const QString picture = button->property("zubPicture").toString();
        if (!picture.isEmpty())
            button->setIcon(NamedIcon(picture));
    }
    m_originalSize->setIconSize(QSize(20, 16));
    m_imgNotiz->setPixmap(QPixmap::fromImage(NamedPng(u"ImgNotiz"_s)));
}

QToolButton *TFormBaseImageViewer::SpeedButtonPlugin(int index) const
{
    // Counted from 1, as in the buttons' object names: index 1 gives m_plugins[0]. Anything
    // outside 1 to 4 gives null.
    return index >= 1 && index <= 4 ? m_plugins[index - 1] : nullptr;
}

QToolButton *TFormBaseImageViewer::SpeedButtonAnim(int command) const
{
    // Counted from 0, unlike the plug-in buttons, because the index is the animation command.
    return command >= 0 && command < 4 ? m_anim[command] : nullptr;
}

// --- loading --------------------------------------------------------------------------

bool TFormBaseImageViewer::LoadDrawingStream(
    QIODevice *stream, bool async, const QString &fileName, bool isFirstSheet, bool isLastSheet)
{
    // Set before loading starts, so whatever the load triggers already sees which way the user may
    // turn the page.
    m_previousAllowed = !isFirstSheet;
    m_nextAllowed = !isLastSheet;
    // The settings must reach the facade before the load call. A null stream counts as "no
    // drawing" and disables the tool buttons.
    PrepareGearSettings(stream != nullptr, async);
    const bool result = m_gear->LoadFromStream(stream, fileName);
    // Runs after a failed load as well, so the tools and the slider also match a facade that shows
    // nothing.
    AfterLoad();
    return result;
}

void TFormBaseImageViewer::LoadDrawingFile(const QString &fileName, bool async)
{
    PrepareGearSettings(!fileName.isEmpty(), async);
    m_gear->LoadFromFile(fileName);
    AfterLoad();
}

TZubConfig *TFormBaseImageViewer::ConfigOrNull()
{
    // Only QKException is taken to mean "no configuration"; callers then fall back to their
    // default values. Other exceptions pass through.
    try {
        return GetConfig();
    } catch (const QKException &) {
        return nullptr;
    }
}

bool TFormBaseImageViewer::ConfigBool(const QString &key, bool defaultValue)
{
    TZubConfig *config = ConfigOrNull();
    return config ? config->ReadBool(key, defaultValue) : defaultValue;
}

void TFormBaseImageViewer::PrepareGearSettings(bool hasDrawing, bool async)
{
    // Enabled state and visibility are separate here: UpdateTools decides later which of these
    // buttons are shown at all.
    for (QToolButton *button : std::as_const(m_toolButtons))
        button->setEnabled(hasDrawing);
    m_panWindowAttached = false;
    // The polling belongs to the former drawing; UpdateAnimations starts it again if the new one
    // needs it.
    m_tmrAnimation->stop();

    // Each load starts at zoom 100. AfterLoad may raise it again when the overview is shown.
    SetZoom(100);
    m_gear->SetAsyncLoading(async);
    TZubConfig *config = ConfigOrNull();

    TLinkSource linkSource;
    if (config)
        ReadLinkSource(*config, linkSource);
    else
        linkSource.ImportLevel = 1;
    m_gear->SetLinkSource(linkSource);

    // The same default applies without a configuration and without the entry.
    m_gear->SetImageFitMode(FitModeFromText(config
            ? config->ReadString(u"VIEWER\\XVLViewer\\ImageFitMode"_s, u"ifmAlways"_s)
            : u"ifmAlways"_s));
    // Without a registered source the password is set to an empty string, which replaces what an
    // earlier load with this facade may have set.
    m_gear->SetCryptPassword(
        IsRegistered(CryptPasswordSource(), lcViewersWidgets, "the drawings' file password")
            ? CryptPasswordSource()(*this)
            : QString());

    const QString background = u"VIEWER\\XVLViewer\\BackgroundColor"_s;
    // The background is active by default, also without a configuration.
    if (!config || config->ReadAttributeBool(background, u"Active"_s, true)) {
        const int top
            = config ? config->ReadAttributeInteger(background, u"Top"_s, 0xFFFFFF) : 0xFFFFFF;
        const int bottom
            = config ? config->ReadAttributeInteger(background, u"Bottom"_s, 0xFFFFFF) : 0xFFFFFF;
        // The colour is passed as decimal text: 0xFFFFFF goes out as "16777215".
        m_gear->SetParam(u"BGColorTop"_s, QString::number(top));
        m_gear->SetParam(u"BGColorBottom"_s, QString::number(bottom));
    } else {
        // Inactive means setting both parameters empty, not skipping them, since the facade is
        // used again from load to load.
        m_gear->SetParam(u"BGColorTop"_s, QString());
        m_gear->SetParam(u"BGColorBottom"_s, QString());
    }

    // The passwords of protected XVL drawings. A value that cannot be
    // deciphered leaves them out: every other drawing still shows.
    TMapStrToStr protection;
    if (config) {
        try {
            ReadXvlProtectionParams(*config, protection);
        } catch (const std::exception &) {
            qCWarning(lcViewersWidgets) << "the XVL protection settings cannot be deciphered";
            // The map may have been filled in part before the error; a partial set is not used.
            protection.Clear();
        }
    }
    // All three parameters are set at each load, also when the map lacks them, so no value from
    // the previous drawing stays in force.
    for (const QStringView name :
        { kXvlFilePassword, kXvlAccessControlUser, kXvlAccessControlPassword })
        m_gear->SetParam(name.toString(), protection.GetValueDef(name.toString()));

    ApplyViewOptions();
}

void TFormBaseImageViewer::ApplyViewOptions()
{
    // Starts from the facade's present options, so the bits not named here, such as
    // semi-transparency and focus, keep what the user chose.
    quint8 options = m_gear->GetViewOptions();
    // Measuring needs both switches: the general one and the one for this viewer. Either one set
    // to false turns it off.
    SetBit(options, TQKImageView::voMeasuring,
        ConfigBool(u"VIEWER\\EnableMeasure"_s, true)
            && ConfigBool(u"VIEWER\\XVLViewer\\EnableMeasure"_s, true));
    SetBit(options, TQKImageView::voHideToolbars,
        ConfigBool(u"VIEWER\\XVLViewer\\HideAllToolbars"_s, false));
    SetBit(options, TQKImageView::voComments,
        ConfigBool(u"VIEWER\\XVLViewer\\DisplayComments"_s, true));
    SetBit(options, TQKImageView::voSelectAssemblies,
        ConfigBool(u"VIEWER\\XVLViewer\\SelectComplete"_s, true));
    m_gear->SetViewOptions(options);
}

void TFormBaseImageViewer::AfterLoad()
{
    {
        // Lowering the maximum can push the slider's value down and so send valueChanged, which
        // would set a zoom without the guard. std::max keeps the maximum from falling below the
        // minimum.
        QScopedValueRollback<bool> guard(m_sliderGuard, true);
        m_sliderZoom->setMaximum(std::max(m_sliderZoom->minimum(), m_gear->GetMaxZoom()));
    }
    // Has to follow the new maximum, because SetZoom cuts its value to the slider's range at the
    // top.
    if (g_panWindowShown && GetZoom() < 200)
        SetZoom(200);
    m_gear->Refresh(true);
    // Drops the names of the former drawing; UpdateTools fetches those of the new one if it has
    // animations.
    m_cbxAnimName->clear();
    m_panelAnimName->hide();
    UpdateTools();
}

// --- zoom --------------------------------------------------------------------------------

void TFormBaseImageViewer::SetZoom(int zoom)
{
    // Values up to 9 are dropped, not raised to a minimum: ZoomOut from 30 asks for 5 and nothing
    // happens. An unchanged zoom ends here too, so the buttons are not touched in that case.
    if (zoom <= 9 || zoom == m_gear->GetZoom())
        return;
    const auto waitCursor = CreateWaitCursor();
    const int min = m_sliderZoom->minimum();
    const int max = m_sliderZoom->maximum();
    {
        // setValue sends valueChanged, and its handler would call SetZoom again with a value
        // converted back from the slider. The rollback restores the former state, so
        // GearZoomChange may set the same guard within this block.
        QScopedValueRollback<bool> guard(m_sliderGuard, true);
        m_gear->SetZoom(std::min(zoom, max));
        // Uses the zoom the facade reports after the change, which need not be the one asked for.
        m_sliderZoom->setValue(ZoomToSlider(min, max, m_gear->GetZoom()));
        m_sliderZoom->update();
    }
    // Compares the value asked for. Asking for 7000 with a maximum of 6000 sets 6000 and disables
    // the plus button, as 7000 < 6000 is false; at 100, the slider's minimum, the minus button is
    // disabled.
    m_zoomMinus->setEnabled(min < zoom);
    m_zoomPlus->setEnabled(zoom < max);
}

int TFormBaseImageViewer::GetZoom()
{
    return m_gear->GetZoom();
}

void TFormBaseImageViewer::ZoomOut()
{
    SetZoom(GetZoom() - 25);
}

void TFormBaseImageViewer::ZoomIn()
{
    SetZoom(GetZoom() + 25);
}

void TFormBaseImageViewer::FitToWidth()
{
    // 100 is the zoom that stands for the window's width; it is also the start value of each load.
    SetZoom(100);
}

void TFormBaseImageViewer::UpdateZoomButtons(int zoom, bool hasDrawing)
{
    // Without a drawing both buttons are off whatever the zoom is.
    m_zoomMinus->setEnabled(hasDrawing && m_sliderZoom->minimum() < zoom);
    m_zoomPlus->setEnabled(hasDrawing && zoom < m_sliderZoom->maximum());
}

void TFormBaseImageViewer::GearZoomChange(int newZoom)
{
    {
        // The facade has changed its zoom already; the slider only follows and must not send the
        // value back.
        QScopedValueRollback<bool> guard(m_sliderGuard, true);
        m_sliderZoom->setValue(
            ZoomToSlider(m_sliderZoom->minimum(), m_sliderZoom->maximum(), newZoom));
    }
    UpdateZoomButtons(newZoom, true);
}

// --- hotspots ------------------------------------------------------------------------------

void TFormBaseImageViewer::MarkHotspot(const QString &key)
{
    // HideSelectedClicked acts on this key until a click on a link in the drawing clears it.
    m_selectedKey = key;
    m_gear->MarkLinks(key);
    m_gear->Invalidate();
    // The button is down while the marked part is hidden.
    m_hideSelected->setChecked(!m_gear->GetPartVisible(key));
}

void TFormBaseImageViewer::MarkHotspots(const QStringList &keys)
{
    // All the keys are marked, but only the first is kept for the hide button. An empty list
    // leaves the former key in place.
    if (!keys.isEmpty())
        m_selectedKey = keys.first();
    m_gear->MarkLinksInList(keys);
    m_gear->Invalidate();
    m_hideSelected->setChecked(!m_gear->GetPartVisible(m_selectedKey));
}

// --- tools -----------------------------------------------------------------------------------

bool TFormBaseImageViewer::HasDrawing()
{
    QString fileName;
    m_gear->GetFileName(fileName);
    // A file name is the sign of a drawing. HasGear is a different question, and UpdateTools needs
    // both answers before it shows the floating tools.
    return !fileName.isEmpty();
}

void TFormBaseImageViewer::UpdateTools()
{
    const bool hasDrawing = HasDrawing();
    const bool loaded = m_gear->HasGear();
    const int caps = m_gear->GetCapabilities();
    // A loaded control that brings its own tool bar replaces the viewer's tools. While none is
    // loaded its capabilities say nothing, so the answer follows whether the fit button is hidden.
    const bool showOwnTools
        = loaded ? !(caps & TQKImageView::capOwnToolbar) : !m_originalSize->isHidden();

    m_panelTools->setVisible(loaded && showOwnTools && hasDrawing);
    m_detailWindow->setVisible(hasDrawing && (caps & TQKImageView::capDetailWindow));
    UpdateZoomButtons(GetZoom(), hasDrawing);
    m_zoomWithMouse->setVisible(showOwnTools && hasDrawing);
    m_fitToWindow->setVisible(showOwnTools && hasDrawing);
    m_menuExtFunctions->setVisible(caps & TQKImageView::capContextMenu);

    // Without a drawing these buttons keep their last visibility; PrepareGearSettings has disabled
    // them by then.
    if (hasDrawing) {
        ApplyViewOptions();
        m_semiTrans->setVisible(caps & TQKImageView::capSemiTransparency);
        m_focus->setVisible((caps & TQKImageView::capFocusSelected) && FocusAllowed);
        // Hiding parts takes both the facade's ability and the configuration's consent, which is
        // given by default. Button, "show all" and menu item go together.
        const bool hiding = (caps & TQKImageView::capHideParts)
            && ConfigBool(u"VIEWER\\XVLViewer\\AllowHiding"_s, true);
        m_hideSelected->setVisible(hiding);
        m_showAll->setVisible(hiding);
        m_menuItemHideSelected->setVisible(hiding);
        UpdateAnimations();
    }

    m_detailWindow->setChecked(m_gear->GetDetailWindowVisible());
    // The divider is wanted only in a foreign bar, and there only when at least one viewer button
    // is shown beside the bar's own.
    bool outsideAndShown = false;
    if (m_externalToolBar != m_toolBar) {
        for (QToolButton *button : std::as_const(m_toolButtons))
            outsideAndShown = outsideAndShown || !button->isHidden();
    }
    m_separator->setVisible(outsideAndShown);
    // Comes after all the single decisions, because it looks at which buttons are left visible.
    UpdateToolBarVisibility();
    LayoutTools();
}

void TFormBaseImageViewer::UpdateAnimations()
{
    const int caps = m_gear->GetCapabilities();
    const bool animations
        = caps & (TQKImageView::capAnimations | TQKImageView::capProcessAnimations);
    if (animations) {
        // The names may not be ready yet. The timer then repeats the question until
        // FetchAnimationNames gives true.
        if (!FetchAnimationNames())
            m_tmrAnimation->start();
    } else {
        m_panelAnimName->hide();
    }
    // Process animations alone show all four buttons; plain animations alone show back, pause and
    // play but not stop, which depends on capProcessAnimations.
    m_anim[0]->setVisible(animations);
    m_anim[1]->setVisible(caps & TQKImageView::capProcessAnimations);
    m_anim[2]->setVisible(animations);
    m_anim[3]->setVisible(animations);
}

bool TFormBaseImageViewer::FetchAnimationNames()
{
    QStringList names;
    // False means "not known yet" and keeps the timer going. An empty list counts as an answer and
    // ends the polling.
    if (!m_gear->GetAnimationNames(names))
        return false;
    m_cbxAnimName->clear();
    m_cbxAnimName->addItems(names);
    // A single animation leaves nothing to choose: its name is put into the list, but the box
    // stays hidden.
    m_panelAnimName->setVisible(names.size() > 1);
    if (names.size() > 1)
        m_cbxAnimName->setCurrentIndex(0);
    // The name box may just have appeared, long after UpdateTools ran, and can be the reason for
    // showing the bar.
    UpdateToolBarVisibility();
    return true;
}

void TFormBaseImageViewer::UpdateToolBarVisibility()
{
    // isHidden tells whether the widget itself was hidden. isVisible would also be false while the
    // bar or the window is not shown, and the bar could then never come up.
    bool any = !m_panelAnimName->isHidden();
    for (QToolButton *button : std::as_const(m_toolButtons))
        any = any || !button->isHidden();
    // The viewer's own bar shows only while the tools are in it and at least one of them is
    // wanted.
    m_toolBar->setVisible(m_externalToolBar == m_toolBar && any);
}

void TFormBaseImageViewer::SetExternalToolBar(QWidget *bar, QWidget *afterButton)
{
    QWidget *target = bar ? bar : m_toolBar;
    // Inserting at an index needs a box layout. A bar without one is refused before anything has
    // been moved.
    auto *layout = qobject_cast<QBoxLayout *>(target->layout());
    if (!layout) {
        qCWarning(lcViewersWidgets) << "tool bar without a box layout:" << target;
        return;
    }
    const QList<QWidget *> widgets { m_detailWindow, m_semiTrans, m_focus, m_hideSelected,
        m_showAll, m_panelAnimName, m_anim[0], m_anim[1], m_anim[2], m_anim[3], m_separator };
    // All the widgets leave their old layout before the index is worked out. They may already be
    // in the target, and taking them out later would shift the positions.
    for (QWidget *widget : widgets) {
        if (QWidget *parent = widget->parentWidget(); parent && parent->layout())
            parent->layout()->removeWidget(widget);
    }
    // With afterButton at place 3 the tools go in from 4 on. If the layout does not know the
    // button, indexOf gives -1 and they start at 0.
    int index = afterButton ? layout->indexOf(afterButton) + 1 : 0;
    // In a foreign bar without an anchor they go to the end. The own bar keeps index 0, ahead of
    // its trailing stretch.
    if (bar && !afterButton)
        index = layout->count();
    for (QWidget *widget : widgets) {
        // setParent hides a widget, so its state is noted before the move and restored after it.
        const bool hidden = widget->isHidden();
        widget->setParent(target);
        layout->insertWidget(index++, widget);
        widget->setVisible(!hidden);
    }
    m_externalToolBar = target;
    // The divider and the own bar depend on where the tools are now.
    UpdateTools();
}

void TFormBaseImageViewer::MergeGearMenu(QMenu *menu, bool atTop)
{
    // Null brings the items back to the viewer's own menu.
    QMenu *target = menu ? menu : m_menuGear;
    // Taken from the target too, so merging twice into the same menu does not leave the items at
    // their old place. The former holder can be null.
    for (QMenu *holder : { static_cast<QMenu *>(m_gearMenuHolder), target })
        if (holder)
            for (QAction *item : std::as_const(m_gearMenuItems))
                holder->removeAction(item);
    // Counted after the viewer's items are out, so only the menu's own entries decide about a
    // separator.
    const bool hadItems = !target->actions().isEmpty();
    // For an empty menu value(0) is null, and insertActions then appends, so no special case is
    // needed.
    if (atTop)
        target->insertActions(target->actions().value(0), m_gearMenuItems);
    else
        target->addActions(m_gearMenuItems);
    m_zoomWithMouse->setIcon(NamedIcon(u"ImgPanMouseZoom"_s));
    m_fitToWindow->setIcon(NamedIcon(u"ImgPanOriginalSize"_s));
    m_menuItemHideSelected->setIcon(NamedIcon(u"ImgHideSelected"_s));
    // The separator between the viewer's items and those the menu had.
    m_menuSeperatorTop->setVisible(hadItems && !atTop);
    m_menuSeperatorBottom->setVisible(hadItems && atTop);
    m_gearMenuHolder = target;
    // A right click on the drawing now opens the merged menu.
    m_gear->SetPopupMenu(target);
}

void TFormBaseImageViewer::ShowNoteIndicator(bool visible)
{
    // With the floating tools hidden there is no row for a note button, so the note appears as a
    // picture of its own in the drawing's corner. Only one of the two is shown at a time.
    if (m_panelTools->isHidden()) {
        m_notiz->hide();
        m_panelNotiz->adjustSize();
        m_panelNotiz->move(2, m_gear->GetOverlayTop());
        m_panelNotiz->setVisible(visible);
        m_panelNotiz->raise();
        return;
    }
    m_panelNotiz->hide();
    // True when the button is hidden and should be shown, or the other way round. The tools are
    // laid out again only then.
    const bool changed = m_notiz->isHidden() == visible;
    // Put back directly behind the second divider. Plug-in buttons added while the note was hidden
    // stand there, and the note belongs before them.
    m_pictureLayout->removeWidget(m_notiz);
    m_pictureLayout->insertWidget(m_pictureLayout->indexOf(m_seperators[1]) + 1, m_notiz);
    m_notiz->setVisible(visible);
    // The note button takes over the room that the trailing fillers give to the row.
    for (int i = 2; i < 6; ++i)
        m_seperators[i]->setVisible(!visible);
    if (changed)
        LayoutTools();
}

QToolButton *TFormBaseImageViewer::AddPluginButton(
    const QImage &picture, const QString &hint, int tag)
{
    // Null tells the caller that no button was added: here because the tools are hidden, below
    // because all four are in use.
    if (m_panelTools->isHidden())
        return nullptr;
    QToolButton *button = nullptr;
    // Hidden means free; there is no separate record of the buttons in use.
    for (QToolButton *candidate : m_plugins) {
        if (candidate->isHidden()) {
            button = candidate;
            break;
        }
    }
    if (!button)
        return nullptr;
    // Finds the last shown entry behind the divider or the note, so the plug-in buttons line up in
    // the order they were added.
    QWidget *anchor = m_notiz->isHidden() ? static_cast<QWidget *>(m_seperators[1]) : m_notiz;
    for (QToolButton *other : m_plugins) {
        if (!other->isHidden()
            && m_pictureLayout->indexOf(other) > m_pictureLayout->indexOf(anchor))
            anchor = other;
    }
    // Taken out before the anchor's index is read, as the removal can shift it. With the note
    // hidden and the divider at 6, the first button goes to 7 and the second to 8.
    m_pictureLayout->removeWidget(button);
    m_pictureLayout->insertWidget(m_pictureLayout->indexOf(anchor) + 1, button);
    button->setIcon(QIcon(QPixmap::fromImage(picture)));
    button->setToolTip(hint);
    // The click handler reads this tag and passes it on with PluginButtonClick.
    button->setProperty("Tag", tag);
    button->show();
    LayoutTools();
    return button;
}

void TFormBaseImageViewer::ClearPluginButtons()
{
    // Hiding frees the button for AddPluginButton. Moving all four to the end in their order
    // undoes the places they were given there.
    for (QToolButton *button : m_plugins) {
        button->hide();
        m_pictureLayout->removeWidget(button);
        m_pictureLayout->addWidget(button);
    }
    LayoutTools();
}

// --- 3D functions --------------------------------------------------------------------------

bool TFormBaseImageViewer::GetDetailWindowVisible()
{
    return m_gear->GetDetailWindowVisible();
}

void TFormBaseImageViewer::SetDetailWindowVisible(bool visible)
{
    // setChecked sends no clicked signal, so the handler is called directly.
    m_detailWindow->setChecked(visible);
    DetailWindowClicked();
}

bool TFormBaseImageViewer::GetDetailWindowActive()
{
    return m_gear->GetDetailWindowActive();
}

bool TFormBaseImageViewer::Is3DDrawing()
{
    return m_gear->GetCapabilities() & TQKImageView::cap3D;
}

void TFormBaseImageViewer::SemiTransClicked()
{
    // Only this one bit changes; the options set from the configuration remain.
    quint8 options = m_gear->GetViewOptions();
    SetBit(options, TQKImageView::voSemiTransparency, m_semiTrans->isChecked());
    m_gear->SetViewOptions(options);
}

void TFormBaseImageViewer::FocusClicked()
{
    quint8 options = m_gear->GetViewOptions();
    SetBit(options, TQKImageView::voFocusSelected, m_focus->isChecked());
    m_gear->SetViewOptions(options);
}

void TFormBaseImageViewer::HideSelectedClicked()
{
    // A key set by MarkHotspot or MarkHotspots goes first. Without one the facade's own selection
    // is hidden or shown.
    if (!m_selectedKey.isEmpty()) {
        // The part's real state decides here, not the button, which Qt has already toggled by the
        // click. A visible part gives wasVisible = true: it is hidden and the button ends up
        // pressed.
        const bool wasVisible = m_gear->GetPartVisible(m_selectedKey);
        m_gear->SetPartVisible(m_selectedKey, !wasVisible);
        m_hideSelected->setChecked(wasVisible);
    } else if (m_hideSelected->isChecked()) {
        // The button stays down only if the facade reports success, so it comes up again when
        // there was nothing to hide.
        m_hideSelected->setChecked(m_gear->HideSelectedParts());
    } else {
        m_gear->UnhideSelectedParts();
    }
    // Button and menu item show the same state whichever of them was used.
    m_menuItemHideSelected->setChecked(m_hideSelected->isChecked());
}

void TFormBaseImageViewer::SetHideSelected(bool hide)
{
    m_hideSelected->setChecked(hide);
    HideSelectedClicked();
}

void TFormBaseImageViewer::HideMenuItemTriggered()
{
    SetHideSelected(m_menuItemHideSelected->isChecked());
}

void TFormBaseImageViewer::ShowAllClicked()
{
    // Only the look of the button changes: setChecked does not send clicked, so
    // HideSelectedClicked does not run.
    m_hideSelected->setChecked(false);
    m_gear->ShowAllParts();
}

void TFormBaseImageViewer::AnimationNameChosen(int index)
{
    m_gear->SetAnimationIndex(index);
}

// --- the form's life -------------------------------------------------------------------------

void TFormBaseImageViewer::EmbedInto(QWidget *parent)
{
    // Null takes the panel back into the form itself.
    QWidget *target = parent ? parent : this;
    m_panelMain->setParent(target);
    // A layout the target already has is kept and the panel is added to it; only a bare widget
    // gets a new one without margins.
    if (!target->layout()) {
        auto *layout = new QVBoxLayout(target);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    target->layout()->addWidget(m_panelMain);
    // setParent has hidden the panel, so it must be shown again explicitly.
    m_panelMain->show();
}

void TFormBaseImageViewer::SetActive(bool active)
{
    TZubForm::SetActive(active);
    if (!active) {
        // The detail window goes away with its form. It is not reopened on activation; that only
        // refreshes the drawing.
        if (m_gear->GetDetailWindowVisible()) {
            m_detailWindow->setChecked(false);
            m_gear->SetDetailWindowVisible(false);
        }
    } else {
        m_gear->Refresh(true);
    }
}

#include "moc_zub_base_image_viewer.cpp"
