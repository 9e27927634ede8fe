/*
 * Shows the frameless about box and the page of library notices opened from it. FormCreate makes
 * the controls, collects texts and visibility flags in m_info and then applies the standard or the
 * configured custom layout. FillAboutPanel copies m_info into one of two panels with matching
 * labels: the upper one over a custom picture, the lower one otherwise. Clicks on the controls
 * arrive in eventFilter, which opens the notices, lets a link through or closes the box. A timer
 * can close it the way a click on the picture does.
 */
#include "app/widgets/zub_about_box.h"

#include "app/app_logging.h"
#include "app/zub_maker_info.h"

#include "model/zub_multi_sprache.h"
#include "config/zub_config.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "viewers/zub_picture_loading.h"

#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Size of the panel until a layout is applied, and again for a custom layout without a usable
// picture. The standard layout takes the picture's size instead.
constexpr QSize StoredPanelSize(802, 605);

QLabel *RichTextLabel(QWidget *parent, const QString &name)
{
    // Rich text is set and not left to Qt's detection, so a caption without tags is read as markup
    // too.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    return label;
}

QImage LoadPicture(const QString &file)
{
    // A null image tells the callers that the file could not be loaded; they test for it and fall
    // back.
    QImage picture;
    if (!LoadPictureFileAsPng(file, picture))
        return QImage();
    return picture;
}

// The named button picture, or a drawn one when the picture set has none.
QPixmap ButtonPicture()
{
    // A picture that is listed but comes back null also leads to the drawn button.
    if (HasNamedPicture(u"ImgButton"_s)) {
        QImage named;
        GetNamedPicture(u"ImgButton"_s, named);
        if (!named.isNull())
            return QPixmap::fromImage(named);
    }
    QImage image(120, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, QColor(0xF4, 0xF7, 0xFB));
    fill.setColorAt(1, QColor(0xC9, 0xD6, 0xE8));
    painter.setBrush(fill);
    painter.setPen(QColor(0x1D, 0x44, 0x7F));
    // The half pixel puts the one-pixel outline on whole pixels: from 0.5 to 119.5 it covers
    // columns 0 and 119 of the 120 without blur.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 119, 23), 5, 5);
    // The painter has to be finished before its image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

// A picture button with its caption label on it; the label lets the clicks
// through to the picture.
QLabel *PictureButton(
    QWidget *parent, const QString &name, const QString &captionName, QLabel **caption)
{
    auto *button = new QLabel(parent);
    button->setObjectName(name);
    button->setPixmap(ButtonPicture());
    // Sized before the caption is made, because the caption takes the button's rectangle as its
    // geometry.
    button->setFixedSize(button->pixmap().size());
    button->setCursor(Qt::PointingHandCursor);
    auto *label = RichTextLabel(button, captionName);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(button->rect());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    *caption = label;
    return button;
}

void SetOpaque(QWidget *panel, bool opaque)
{
    // Passing false just stops the filling, so what lies behind shows through; the white palette
    // of an earlier call stays.
    panel->setAutoFillBackground(opaque);
    if (opaque) {
        QPalette white = panel->palette();
        white.setColor(QPalette::Window, Qt::white);
        panel->setPalette(white);
    }
}

} // namespace

QImage BuiltInAboutPicture()
{
    // Without a logo the page stays white. The logo is stretched to 800 x 480 whatever its
    // proportions, which leaves the bottom 120 rows for the lower panel that starts at 482.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    const QImage logo = GetLogoPicture();
    if (!logo.isNull()) {
        // The logo across the page's width, above the information panel.
        QPainter painter(&page);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, 800, 480), logo);
    }
    return page;
}

// --- About box --------------------------------------------------------------

TProtoAboutBox::TProtoAboutBox(QWidget *owner, TZubConfig *config)
    : TZubForm(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"ProtoAboutBox"_s);
    // Has to precede FormCreate, which reads its settings through GetConfig. With null nothing is
    // set here and GetConfig has to supply a configuration.
    if (config != nullptr)
        SetConfig(config);
    FormCreate();
}

TProtoAboutBox::~TProtoAboutBox() = default;

TAboutInfoPanel TProtoAboutBox::BuildInfoPanel(
    const QString &suffix, const QRect &geometry, bool upper)
{
    // Builds one of the two panels. Names differ by the suffix, B or U, while the structure of
    // labels is the same, so FillAboutPanel can serve either with one table. PanelMain is the Qt
    // parent and owns the widgets; the returned struct just carries pointers.
    TAboutInfoPanel p;
    p.Panel = new QFrame(PanelMain);
    p.Panel->setObjectName(u"PanelVandrel"_s + suffix);
    p.Panel->setGeometry(geometry);
    p.Panel->installEventFilter(this);
    // Each label gets the event filter, because a release on a label reaches the label first and
    // not the panel behind it.
    const auto label = [&](const QString &name) {
        QLabel *l = RichTextLabel(p.Panel, name + suffix);
        l->installEventFilter(this);
        return l;
    };
    p.HTMLInfo = label(u"lb_HTMLInfo"_s);
    connect(p.HTMLInfo, &QLabel::linkActivated, this,
        [](const QString &link) { OpenAboutLinkTarget(link); });
    // Qt reports an empty link when the mouse leaves one, so m_hoveredLink is filled just while
    // the mouse is over a link. eventFilter relies on that.
    connect(p.HTMLInfo, &QLabel::linkHovered, this,
        [this](const QString &link) { m_hoveredLink = link; });
    p.Marke1 = label(u"lb_Marke1"_s);
    p.cdver = label(u"lb_cdver"_s);
    p.kennung = label(u"lb_kennung"_s);
    p.DVersion = label(u"lb_DVersion"_s);
    p.Database = label(u"Lb_Database"_s);
    p.VVersion = label(u"lb_VVersion"_s);
    p.version = label(u"lb_version"_s);
    p.UpdateT = label(u"Lb_UpdateT"_s);
    p.UpdateNo = label(u"lb_UpdateNo"_s);
    p.ImageButton = PictureButton(
        p.Panel, u"ImageButton"_s + suffix, u"lb_ZusatzLiz"_s + suffix, &p.ZusatzLiz);
    p.ImageButton->installEventFilter(this);

    auto *grid = new QGridLayout(p.Panel);
    // The lower panel reaches 9 pixels below the 600-pixel picture.
    grid->setContentsMargins(8, 4, 8, upper ? 4 : 13);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    // The title takes row 0 of the upper panel; counting from row lets the remaining code serve
    // both panels.
    int row = 0;
    if (upper) {
        auto *title = new QHBoxLayout;
        lb_TitleU = new QLabel(u"MOLVERANT"_s, p.Panel);
        lb_TitleU->setObjectName(u"lb_TitleU"_s);
        QFont font(u"Arial"_s, 16);
        font.setBold(true);
        lb_TitleU->setFont(font);
        lb_TitleU->setStyleSheet(u"color: #336699"_s);
        title->addWidget(lb_TitleU);
        title->addStretch();
        // Exists in the upper panel alone. FillAboutPanel uses the pointer without a test, so
        // FormCreate has to build that panel in either layout.
        ImageQkLogoSmallU = new QLabel(p.Panel);
        ImageQkLogoSmallU->setObjectName(u"ImageQkLogoSmallU"_s);
        ImageQkLogoSmallU->setPixmap(QPixmap::fromImage(GetSmallLogoPicture()));
        title->addWidget(ImageQkLogoSmallU);
        grid->addLayout(title, row++, 0, 1, 3);
    }
    // Spans the four rows in which the pairs of caption and value stand beside it.
    grid->addWidget(p.HTMLInfo, row, 0, 4, 1, Qt::AlignTop | Qt::AlignLeft);
    const QList<QPair<QLabel *, QLabel *>> pairs { { p.cdver, p.kennung },
        { p.DVersion, p.Database }, { p.VVersion, p.version }, { p.UpdateT, p.UpdateNo } };
    for (int i = 0; i < pairs.size(); ++i) {
        grid->addWidget(pairs[i].first, row + i, 1, Qt::AlignLeft);
        grid->addWidget(pairs[i].second, row + i, 2, Qt::AlignLeft);
    }
    // Row 4 in the lower panel, row 5 in the upper one. It gets the stretch, so spare height goes
    // here and the pairs stay together at the top.
    row += 4;
    grid->addWidget(p.Marke1, row, 0, Qt::AlignBottom | Qt::AlignLeft);
    grid->addWidget(p.ImageButton, row, 1, 1, 2, Qt::AlignBottom | Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(row, 1);
    return p;
}

void TProtoAboutBox::FormCreate()
{
    // The & marks a shortcut letter in menu texts and would show up in a window title.
    setWindowTitle(TranslateW(u"!!Info &über..."_s).remove(u'&'));
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    SetOpaque(PanelMain, true);
    PanelMain->resize(StoredPanelSize);
    // Hidden explicitly, so it does not appear with the form by itself; showEvent shows it.
    PanelMain->hide();
    PanelMain->installEventFilter(this);

    ImgMain = new QLabel(PanelMain);
    ImgMain->setObjectName(u"ImgMain"_s);
    ImgMain->installEventFilter(this);
    lb_Custom = RichTextLabel(PanelMain, u"lb_Custom"_s);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(13);
    tahoma.setBold(true);
    lb_Custom->setFont(tahoma);
    lb_Custom->installEventFilter(this);
    connect(lb_Custom, &QLabel::linkActivated, this,
        [](const QString &link) { OpenAboutLinkTarget(link); });
    connect(lb_Custom, &QLabel::linkHovered, this,
        [this](const QString &link) { m_hoveredLink = link; });
    // Stays hidden unless the custom layout gives it a text.
    lb_Custom->hide();
    ImageLogo = new QLabel(PanelMain);
    ImageLogo->setObjectName(u"ImageLogo"_s);
    ImageLogo->setAlignment(Qt::AlignCenter);
    ImageLogo->setGeometry(664, 520, 129, 81);
    ImageLogo->installEventFilter(this);

    PanelB = BuildInfoPanel(u"B"_s, QRect(1, 482, 656, 127), false);
    // Both panels are built whatever the layout, since the choice is made later, when it is known
    // whether a custom picture loads.
    PanelU = BuildInfoPanel(u"U"_s, QRect(366, 5, 424, 178), true);
    SetOpaque(PanelB.Panel, false);
    SetOpaque(PanelU.Panel, false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    Timer1->setInterval(2000);
    // A timeout has no mouse event to take the modifiers from, so the keyboard is asked.
    // ShowAboutBox starts the timer, not this method.
    connect(Timer1, &QTimer::timeout, this,
        [this] { ImgMainClick(QGuiApplication::queryKeyboardModifiers()); });

    // The order matters from here: the standard layout reads the picture's size, and the layout
    // step changes flags in m_info and copies it into the labels, so picture and texts must be
    // there first.
    SetMainPicture(BuiltInAboutPicture());
    TZubConfig *config = GetConfig();
    CollectAboutInfo(config);
    ApplyAboutLayout(config, config->GetViewerLanguage());
    // A failed translation costs no more than a debug line; the box opens with the texts it has.
    try {
        TranslateComponent(this);
    } catch (...) {
        qCDebug(lcApp) << "About box: translation failed";
    }
}

void TProtoAboutBox::SetMainPicture(const QImage &picture)
{
    ImgMain->setPixmap(QPixmap::fromImage(picture));
    ImgMain->setGeometry(QRect(QPoint(0, 0), picture.size()));
    // The custom layout calls this again when the panels already exist; lowering keeps the picture
    // beneath them.
    ImgMain->lower();
}

void TProtoAboutBox::CollectAboutInfo(TZubConfig *config)
{
    m_info[aiContact].Text = GetContactHtml(u"#1D447F"_s);
    m_info[aiNotice].Text = BlueWrapped(TranslateW(MakerNoticeSource()));
    m_info[aiVersionCaption].Text = BlueWrapped(TranslateW(u"!!Viewerversion:"_s));
    m_info[aiLicenceButton].Text = BlueWrapped(TranslateW(u"!!Lizenzinformation"_s));
    m_info[aiDbVersionCaption].Text = BlueWrapped(TranslateW(u"!!DB-Version:"_s));
    // When switched off, caption and value keep their empty texts.
    if (config->ReadBool(u"VIEWER\\MitKennung"_s, false)) {
        m_info[aiKennung].Text = BlueWrapped(config->ReadString(u"VIEWER\\Kennung"_s, QString()));
        m_info[aiKennungCaption].Text = BlueWrapped(TranslateW(u"!!Katalogkennung:"_s));
    }
    m_info[aiDbVersion].Text = BlueWrapped(FloatToStrDot(config->GetDatabaseVersion()));
    m_info[aiVersion].Text = BlueWrapped(GetFileVersionText());
    CollectUpdateInfo(config);
}

QString TProtoAboutBox::GetLastUpdateNumber(TZubConfig *config, TZubForm *form)
{
    // The newest number is taken from the end of the list. If the plugins say that updates are
    // saved in the database, their number replaces it, even when it is empty. A null form means
    // that no plugins are asked.
    const QStringList updates = config->ReadStrings(u"BROVAN\\Update\\UpdateList"_s);
    QString number = updates.isEmpty() ? QString() : updates.last();
    TAPIPluginManager *plugins = form != nullptr ? form->GetApiPluginManagerOrNil() : nullptr;
    if (plugins != nullptr && TextToBool(plugins->GetPluginParam(u"SaveUpdateInDB"_s)))
        number = plugins->GetPluginParam(u"LastUpdateNumber"_s);
    return number;
}

void TProtoAboutBox::CollectUpdateInfo(TZubConfig *config)
{
    // Three outcomes share one pair of labels: the last update number, the creation date, or
    // nothing. With updates on but their display off, the creation date is not tried and the pair
    // is hidden.
    const bool withUpdate = config->ReadBool(u"VIEWER\\MitUpdate"_s, false);
    if (withUpdate && config->ReadBool(u"BROVAN\\Update\\ShowLastUpdateInInfo"_s, false)) {
        m_info[aiUpdate] = { BlueWrapped(GetLastUpdateNumber(config, this)), true };
        m_info[aiUpdateCaption] = { BlueWrapped(TranslateW(u"!!Update:"_s)), true };
        return;
    }
    if (!withUpdate && config->ReadBool(u"VIEWER\\ShowCatalogCreationDate"_s, false)) {
        const QString text
            = config->ReadString(u"Security\\CatalogCreateDate"_s, QString()).trimmed();
        // Only a real date of one of the two forms is shown.
        QDate date;
        // Text of another length is not parsed at all. A parse error or an invalid date drops
        // through to the hiding below.
        if (text.size() == 8 || text.size() == 10) {
            try {
                date = ParseDateText(text, QDate());
            } catch (const std::exception &) {
                date = QDate();
            }
        }
        if (date.isValid()) {
            m_info[aiUpdate]
                = { BlueWrapped(QLocale().toString(date, QLocale::ShortFormat)), true };
            m_info[aiUpdateCaption] = { BlueWrapped(TranslateW(u"!!Erstellungsdatum:"_s)), true };
            return;
        }
    }
    m_info[aiUpdate].Visible = false;
    m_info[aiUpdateCaption].Visible = false;
}

void TProtoAboutBox::ApplyAboutLayout(TZubConfig *config, const QString &language)
{
    // Runs once for a box, at the end of FormCreate: each call adds a close button.
    m_info.CustomLayoutEnabled = config->ReadBool(u"Custom\\ViewerEnabled"_s, false);
    if (m_info.CustomLayoutEnabled) {
        // Filled white, so its texts stay readable over whatever picture the vendor configures.
        SetOpaque(PanelU.Panel, true);
        ImageLogo->hide();
        ApplyCustomAboutLayout(config, language);
    } else {
        SetOpaque(PanelB.Panel, false);
        // The panel shrinks to the picture, 800 x 600, and cuts off the 9 pixels by which the
        // lower panel reaches beyond it.
        PanelMain->resize(ImgMain->size());
        const QString logo = ExistingLogoFile(config, u"VIEWER\\Logos\\LogoOben"_s);
        const QImage picture = logo.isEmpty() ? QImage() : LoadPicture(logo);
        if (!picture.isNull()) {
            ImageLogo->setPixmap(QPixmap::fromImage(picture));
            const int width = ImageLogo->width();
            if (picture.width() > width) {
                ImageLogo->setScaledContents(true);
                // Too wide: scaled to the label's width in proportion. A picture of 258 x 100
                // becomes 129 x 50.
                ImageLogo->resize(
                    width, int(std::lround(double(picture.height()) * width / picture.width())));
            } else if (picture.height() > ImageLogo->height()) {
                const int difference = picture.height() - ImageLogo->height();
                // Too tall but not too wide: the label grows around its middle. For a height of
                // 101 the difference is 20, so the top moves from 520 to 510.
                ImageLogo->setGeometry(
                    ImageLogo->x(), ImageLogo->y() - difference / 2, width, picture.height());
            }
        } else {
            m_info[aiSmallLogo].Visible = false;
        }
        ImageLogo->show();
    }
    // Tested after the layout, because the custom branch is what sets this text.
    lb_Custom->setVisible(!lb_Custom->text().isEmpty());
    FillAboutPanel();
    // The panel has its final size by now; later changes would not reach the form.
    setFixedSize(PanelMain->size());
    // the box has no frame of its own: its close button sits in its corner
    auto *close = new QToolButton(PanelMain);
    close->setObjectName(u"ButtonClose"_s);
    close->setText(u"\u2715"_s);
    close->setToolTip(TranslateW(u"!!Schließen"_s));
    close->setAutoRaise(true);
    close->adjustSize();
    // Needs the width from adjustSize and the panel's final width. The button is made last and
    // raised, so neither picture nor panels cover it.
    close->move(PanelMain->width() - close->width() - 4, 4);
    close->raise();
    connect(close, &QToolButton::clicked, this, &TProtoAboutBox::DoEventClose);
    CenterOnWorkArea();
}

void TProtoAboutBox::PlaceFromAttributes(TZubConfig *config, const QString &key, QWidget *control)
{
    // -1 stands for a missing attribute. A missing position becomes 0, a missing size keeps the
    // present one. Sizes are capped by PanelMain as it is at the call: a width of 1000 becomes 802
    // while the panel has its stored size.
    const int top = config->ReadAttributeInteger(key, u"Top"_s, -1);
    const int left = config->ReadAttributeInteger(key, u"Left"_s, -1);
    const int width = config->ReadAttributeInteger(key, u"Width"_s, -1);
    const int height = config->ReadAttributeInteger(key, u"Height"_s, -1);
    control->move(std::max(0, left), std::max(0, top));
    if (width >= 0)
        control->resize(std::min(PanelMain->width(), width), control->height());
    if (height >= 0)
        control->resize(control->width(), std::min(PanelMain->height(), height));
}

void TProtoAboutBox::ApplyCustomAboutLayout(TZubConfig *config, const QString &language)
{
    const QString nameKey = u"Custom\\PrgName"_s;
    // Called before the picture changes PanelMain, so the stored size is the limit. It also
    // precedes the text, because the size check below needs the configured size.
    PlaceFromAttributes(config, nameKey, lb_Custom);
    try {
        TZubMultiSprache name;
        config->ReadMultiSprache(nameKey, name);
        const QString caption = name.GetText(language);
        lb_Custom->setText(caption);
        // A caption with its own bold tags decides itself what is bold; the label's bold font
        // would otherwise cover the whole text.
        if (caption.toLower().contains(u"<b>"_s)) {
            QFont font = lb_Custom->font();
            font.setBold(false);
            lb_Custom->setFont(font);
        }
        // Less than 10 pixels either way counts as no usable size, and the label is fitted to its
        // text.
        if (lb_Custom->width() < 10 || lb_Custom->height() < 10)
            lb_Custom->adjustSize();
    } catch (const std::exception &error) {
        // An unreadable name does not stop the layout; picture and panel are still set up.
        qCDebug(lcApp) << "About box: custom program name not read:" << error.what();
    }
    const bool transparent = TextToBool(config->ReadAttribute(nameKey, u"NameTransp"_s));
    SetOpaque(lb_Custom, !transparent);
    if (!lb_Custom->text().isEmpty())
        lb_Custom->raise();

    const QString file = ExistingLogoFile(config, u"Custom\\ImageAbout"_s);
    const QImage picture = file.isEmpty() ? QImage() : LoadPicture(file);
    QFrame *upper = PanelU.Panel;
    if (!picture.isNull()) {
        m_info.CustomPicturePresent = true;
        SetMainPicture(picture);
        // At least as large as the upper panel, 424 x 178: a picture of 300 x 200 gives a
        // PanelMain of 424 x 200.
        PanelMain->resize(
            std::max(upper->width(), picture.width()), std::max(upper->height(), picture.height()));
        const QString infoKey = u"Custom\\InfoPos"_s;
        int top = std::max(0, config->ReadAttributeInteger(infoKey, u"Top"_s, -1));
        int left = std::max(0, config->ReadAttributeInteger(infoKey, u"Left"_s, -1));
        // Pulled inside the picture's area.
        top = std::max(0, std::min(top, PanelMain->height() - upper->height()));
        // With a PanelMain 600 wide and a configured left of 300 the panel moves to 600 - 424 =
        // 176. The outer max keeps the result from going negative.
        left = std::max(0, std::min(left, PanelMain->width() - upper->width()));
        upper->move(left, top);
        // Raised after the custom name, so the panel lies on top where the two overlap.
        upper->raise();
        m_info[aiSmallLogo].Visible = true;
    } else {
        // Without a picture the flag makes FillAboutPanel use the lower panel, which fits the
        // built-in picture; the custom name stays.
        m_info.CustomPicturePresent = false;
        SetMainPicture(BuiltInAboutPicture());
        m_info[aiSmallLogo].Visible = false;
        PanelMain->resize(StoredPanelSize);
    }
}

void TProtoAboutBox::FillAboutPanel()
{
    // The upper panel needs both the custom layout and a loaded picture. The other panel is hidden
    // and its labels are not filled.
    const bool upper = m_info.CustomLayoutEnabled && m_info.CustomPicturePresent;
    const TAboutInfoPanel &p = upper ? PanelU : PanelB;
    const QList<QPair<QLabel *, TAboutItem>> items { { p.HTMLInfo, aiContact },
        { p.Marke1, aiNotice }, { p.cdver, aiKennungCaption }, { p.kennung, aiKennung },
        { p.DVersion, aiDbVersionCaption }, { p.Database, aiDbVersion },
        { p.VVersion, aiVersionCaption }, { p.version, aiVersion },
        { p.ZusatzLiz, aiLicenceButton }, { p.UpdateT, aiUpdateCaption },
        { p.UpdateNo, aiUpdate } };
    for (const auto &[label, item] : items) {
        label->setText(m_info[item].Text);
        label->setVisible(m_info[item].Visible);
    }
    // The small logo belongs to the upper panel, so its flag has a visible effect just when that
    // panel is shown.
    ImageQkLogoSmallU->setVisible(m_info[aiSmallLogo].Visible);
    PanelU.Panel->setVisible(upper);
    PanelB.Panel->setVisible(!upper);
}

void TProtoAboutBox::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    PanelMain->show();
}

void TProtoAboutBox::ImgMainClick(Qt::KeyboardModifiers modifiers)
{
    // Stopped first, so a timeout cannot close the box a second time.
    Timer1->stop();
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Shift, Ctrl and Alt together switch the text numbers before the box closes; one or two of
    // them do nothing extra.
    if ((modifiers & all) == all)
        ToggleTextNumbers();
    // Picture and timer accept, while DoEventClose rejects, so the dialog's result tells the two
    // ways apart.
    accept();
}

void TProtoAboutBox::DoEventClose()
{
    Timer1->stop();
    reject();
}

void TProtoAboutBox::ShowLibraryNotices()
{
    TfrmAboutLizenz page(this);
    page.ShowModal();
}

bool TProtoAboutBox::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, which is valid for mouse events alone. Presses, moves
    // and other buttons pass on unchanged.
    if (event->type() != QEvent::MouseButtonRelease
        || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return TZubForm::eventFilter(watched, event);
    const auto *mouse = static_cast<QMouseEvent *>(event);
    // The tests run from special to general: the buttons and ImgMain are QLabels too and would be
    // caught by the label case below if it came first.
    if (watched == PanelB.ImageButton || watched == PanelU.ImageButton) {
        ShowLibraryNotices();
        return true;
    }
    if (watched == ImgMain || watched == PanelB.Panel || watched == PanelU.Panel) {
        ImgMainClick(mouse->modifiers());
        return true;
    }
    if (watched == PanelMain) {
        DoEventClose();
        return true;
    }
    if (qobject_cast<QLabel *>(watched) != nullptr) {
        // A click on a link opens the link and leaves the box open.
        const bool onLink
            = (watched == PanelB.HTMLInfo || watched == PanelU.HTMLInfo || watched == lb_Custom)
            && !m_hoveredLink.isEmpty();
        // Passed on and not consumed: the label needs the release itself to emit linkActivated,
        // which opens the target.
        if (onLink)
            return TZubForm::eventFilter(watched, event);
        DoEventClose();
        return true;
    }
    return TZubForm::eventFilter(watched, event);
}

void TProtoAboutBox::mouseReleaseEvent(QMouseEvent *event)
{
    TZubForm::mouseReleaseEvent(event);
    // Covers releases that arrive at the form itself, with the same result as a click on
    // PanelMain.
    if (event->button() == Qt::LeftButton)
        DoEventClose();
}

// --- library notices --------------------------------------------------------

TfrmAboutLizenz::TfrmAboutLizenz(QWidget *owner)
    : TZubForm(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(u"frmAboutLizenz"_s);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    SetOpaque(PanelMain, true);
    PanelMain->installEventFilter(this);
    // The width is fixed; the height is a minimum that grows with the text.
    const int width = 427;
    int height = 179;

    ImageLogoLine = new QLabel(PanelMain);
    ImageLogoLine->setObjectName(u"ImageLogoLine"_s);
    ImageLogoLine->setPixmap(QPixmap::fromImage(GetLogoLinePicture()));
    ImageLogoLine->setScaledContents(true);
    ImageLogoLine->setGeometry(0, 0, width, 50);

    lb_zusatz = RichTextLabel(PanelMain, u"lb_zusatz"_s);
    lb_zusatz->setWordWrap(true);
    lb_zusatz->setText(u"<b>"_s
        + BlueWrapped(TranslateW(u"!!Lizenzinformationen zu verwendeten Bibliotheken"_s))
        + u"</b><br><br>"_s + BlackWrapped(LibraryNoticesHtml()));
    lb_zusatz->setGeometry(8, 58, width - 16, 10);
    // The height of 10 was provisional. With word wrap on and the text set, heightForWidth gives
    // the height needed at 427 - 16 = 411 pixels.
    lb_zusatz->resize(width - 16, lb_zusatz->heightForWidth(width - 16));

    ImageBack = PictureButton(PanelMain, u"ImageBack"_s, u"lb_back"_s, &lb_back);
    ImageBack->installEventFilter(this);
    lb_back->setText(BlueWrapped(TranslateW(u"!!Zurück"_s)));
    // Placed for the minimum height first; this position is the measure for the growth below.
    ImageBack->move(width - ImageBack->width() - 8, height - ImageBack->height() - 8);

    // With a button 24 high its top is 179 - 24 - 8 = 147. A text ending at 258 gives 258 - 147 +
    // 2 = 113: the page becomes 292 high and the button moves to 260, 2 pixels below the text.
    const int grow = lb_zusatz->y() + lb_zusatz->height() - ImageBack->y() + 2;
    if (grow > 0) {
        height += grow;
        ImageBack->move(ImageBack->x(), ImageBack->y() + grow);
    }
    PanelMain->setGeometry(0, 0, width, height);
    setFixedSize(width, height);
    // Centred after the final size is set, since the position depends on it.
    if (owner != nullptr)
        CenterOnControl(owner);
    try {
        TranslateComponent(this);
    } catch (...) {
        qCDebug(lcApp) << "library notices: translation failed";
    }
}

void TfrmAboutLizenz::EmbedInto(QWidget *parent)
{
    // The new parent owns the panel from here on; null brings it back to this page. setParent
    // hides a widget, so it has to be shown again.
    PanelMain->setParent(parent != nullptr ? parent : this);
    PanelMain->show();
}

bool TfrmAboutLizenz::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == PanelMain || watched == ImageBack)) {
        // The back button and the free area of the panel both lead back to the box.
        reject();
        return true;
    }
    return TZubForm::eventFilter(watched, event);
}

int ShowAboutBox(QWidget *owner, TZubConfig *config, bool closeByTimer)
{
    TProtoAboutBox box(owner, config);
    // Started before the modal loop, which then delivers the timeout after 2000 ms. Otherwise the
    // box waits for the user.
    if (closeByTimer)
        box.Timer1->start();
    return box.ShowModal();
}

#include "moc_zub_about_box.cpp"
