/*
 * Paints small flag images in code, shows them in a language picker, and builds from three such
 * pickers the dialog that switches the interface, database and documentation languages. The flags
 * are drawn once into a shared list whose order follows the language table, with one fallback flag
 * after them. A picker pairs a combo box with the flag of the selected code; the dialog takes over
 * the pickers' inner panels and fills them from the configuration. A change of the interface
 * language is carried over to the other two pickers. Nothing is written until OK, which stores the
 * differing languages in one configuration batch and then runs the registered price selection
 * handler.
 */
#include "app/widgets/zub_language_select.h"

#include "app/app_logging.h"

#include "config/zub_config.h"
#include "config/zub_language_table.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_title.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// --- flags ------------------------------------------------------------------

constexpr int W = TFormFlagList::FlagWidth;
// Several flags below use fixed pixel positions and sizes, so a change of the flag size does not
// scale them along.
constexpr int H = TFormFlagList::FlagHeight;

void Horizontal(QPainter &p, const QList<QColor> &colours)
{
    // The band height stays fractional: a height of 40 with three colours gives bands of 13.33.
    // Each band is drawn half a pixel too tall, so no seam shows at the fractional edge, and the
    // next band paints over the surplus.
    const qreal band = qreal(H) / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        p.fillRect(QRectF(0, i * band, W, band + 0.5), colours[i]);
}

void Vertical(QPainter &p, const QList<QColor> &colours)
{
    // Same scheme as the horizontal bands, turned by 90 degrees. Repeating a colour in the list
    // widens its band.
    const qreal band = qreal(W) / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        p.fillRect(QRectF(i * band, 0, band + 0.5, H), colours[i]);
}

// The default inner colour is an invalid QColor, which means a plain cross without a border.
void Nordic(QPainter &p, const QColor &field, const QColor &cross, const QColor &inner = QColor())
{
    p.fillRect(QRect(0, 0, W, H), field);
    const bool bordered = inner.isValid();
    // A bordered cross is 10 wide and its inner cross 6, which leaves 2 pixels of border on both
    // sides: the upright covers x 18 to 28, the inner one 20 to 26. The horizontal bar is centred,
    // so its border comes out at the same 2 pixels.
    const int width = bordered ? 10 : 8;
    p.fillRect(QRect(18, 0, width, H), cross);
    p.fillRect(QRect(0, (H - width) / 2, W, width), cross);
    if (bordered) {
        p.fillRect(QRect(20, 0, 6, H), inner);
        p.fillRect(QRect(0, (H - 6) / 2, W, 6), inner);
    }
}

void Star(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour, int points = 5)
{
    QPolygonF star;
    // Outer and inner corners alternate, the inner ones at 0.4 of the radius. Starting at minus 90
    // degrees puts the first tip at the top, since y grows downwards. Five points give ten corners
    // 36 degrees apart, so corner 1 is an inner one at minus 54 degrees.
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.4;
        const qreal angle = M_PI / points * i - M_PI / 2;
        star << centre + QPointF(r * std::cos(angle), r * std::sin(angle));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(star);
}

void Disc(QPainter &p, const QPointF &centre, qreal radius, const QColor &colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, radius, radius);
}

const QColor Red(0xD0, 0x10, 0x20), White(Qt::white), Blue(0x00, 0x35, 0x95),
    Green(0x00, 0x8C, 0x45), Yellow(0xFF, 0xCC, 0x00), Black(Qt::black);

// Compares the codes case-sensitively and paints the whole area. The pen, brush and font are left
// as the last branch set them, so a caller that goes on painting has to set its own.
void DrawFlag(QPainter &p, const QString &code)
{
    if (code == u"DE"_s) {
        Horizontal(p, { Black, Red, Yellow });
    } else if (code == u"EN"_s) {
        p.fillRect(QRect(0, 0, W, H), QColor(0x01, 0x21, 0x69));
        // The order builds the borders: wide white strokes first, then narrow red ones on top. The
        // diagonals keep 2.5 pixels of white beside the red (8 against 3), the upright cross 3
        // pixels (14 against 8). The upright cross comes last because it has to cover the
        // diagonals.
        p.setPen(QPen(White, 8));
        p.drawLine(0, 0, W, H);
        p.drawLine(0, H, W, 0);
        p.setPen(QPen(Red, 3));
        p.drawLine(0, 0, W, H);
        p.drawLine(0, H, W, 0);
        p.fillRect(QRect(W / 2 - 7, 0, 14, H), White);
        p.fillRect(QRect(0, H / 2 - 7, W, 14), White);
        p.fillRect(QRect(W / 2 - 4, 0, 8, H), Red);
        p.fillRect(QRect(0, H / 2 - 4, W, 8), Red);
    } else if (code == u"FR"_s) {
        Vertical(p, { Blue, White, Red });
    } else if (code == u"ES"_s) {
        // Yellow is listed twice, so it takes half of the height and the two red bands a quarter
        // each.
        Horizontal(p, { Red, Yellow, Yellow, Red });
    } else if (code == u"IT"_s) {
        Vertical(p, { Green, White, Red });
    } else if (code == u"PT"_s) {
        // Two green and three red parts give a split of 2 to 3; the disc's centre is meant to sit
        // on that edge.
        Vertical(p, { QColor(0x00, 0x66, 0x00), QColor(0x00, 0x66, 0x00), Red, Red, Red });
        Disc(p, QPointF(25.6, 20), 7, Yellow);
    } else if (code == u"PB"_s) {
        p.fillRect(QRect(0, 0, W, H), QColor(0x00, 0x9B, 0x3A));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFE, 0xDF, 0x00));
        p.drawPolygon(QPolygonF({ QPointF(W / 2.0, 4), QPointF(W - 6, H / 2.0),
            QPointF(W / 2.0, H - 4), QPointF(6, H / 2.0) }));
        Disc(p, QPointF(W / 2.0, H / 2.0), 9, QColor(0x00, 0x27, 0x76));
    } else if (code == u"NL"_s) {
        Horizontal(p, { Red, White, Blue });
    } else if (code == u"DA"_s) {
        Nordic(p, Red, White);
    } else if (code == u"FI"_s) {
        Nordic(p, White, QColor(0x00, 0x2F, 0x6C));
    } else if (code == u"NO"_s) {
        Nordic(p, Red, White, QColor(0x00, 0x20, 0x5B));
    } else if (code == u"SV"_s) {
        Nordic(p, QColor(0x00, 0x6A, 0xA7), Yellow);
    } else if (code == u"US"_s) {
        QList<QColor> stripes;
        // Even stripes are red, so 13 stripes start and end in red. The blue field is 7/13 of the
        // height and therefore ends exactly on a stripe edge.
        for (int i = 0; i < 13; ++i)
            stripes << (i % 2 == 0 ? Red : White);
        Horizontal(p, stripes);
        p.fillRect(QRectF(0, 0, 28, H * 7.0 / 13), QColor(0x3C, 0x3B, 0x6E));
    } else if (code == u"EL"_s) {
        QList<QColor> stripes;
        for (int i = 0; i < 9; ++i)
            stripes << (i % 2 == 0 ? QColor(0x0D, 0x5E, 0xAF) : White);
        Horizontal(p, stripes);
        // The square covers five of the nine stripes. The arms of the white cross are 4.4 wide,
        // 2.2 to either side of the middle of the square.
        const qreal side = H * 5.0 / 9;
        p.fillRect(QRectF(0, 0, side, side), QColor(0x0D, 0x5E, 0xAF));
        p.fillRect(QRectF(side / 2 - 2.2, 0, 4.4, side), White);
        p.fillRect(QRectF(0, side / 2 - 2.2, side, 4.4), White);
    } else if (code == u"BG"_s) {
        Horizontal(p, { White, QColor(0x00, 0x96, 0x6E), Red });
    } else if (code == u"ET"_s) {
        Horizontal(p, { QColor(0x00, 0x72, 0xCE), Black, White });
    } else if (code == u"HR"_s) {
        Horizontal(p, { Red, White, Blue });
        p.fillRect(QRect(26, 12, 12, 14), Red);
        p.fillRect(QRect(29, 15, 3, 3), White);
        p.fillRect(QRect(32, 18, 3, 3), White);
    } else if (code == u"LV"_s) {
        Horizontal(p,
            { QColor(0x9E, 0x30, 0x39), QColor(0x9E, 0x30, 0x39), White, QColor(0x9E, 0x30, 0x39),
                QColor(0x9E, 0x30, 0x39) });
    } else if (code == u"LT"_s) {
        Horizontal(
            p, { QColor(0xFD, 0xB9, 0x13), QColor(0x00, 0x6A, 0x44), QColor(0xC1, 0x27, 0x2D) });
    } else if (code == u"PL"_s) {
        Horizontal(p, { White, QColor(0xDC, 0x14, 0x3C) });
    } else if (code == u"RO"_s) {
        Vertical(
            p, { QColor(0x00, 0x2B, 0x7F), QColor(0xFC, 0xD1, 0x16), QColor(0xCE, 0x11, 0x26) });
    } else if (code == u"RU"_s) {
        Horizontal(p, { White, QColor(0x00, 0x39, 0xA6), QColor(0xD5, 0x2B, 0x1E) });
    } else if (code == u"SK"_s || code == u"SL"_s) {
        Horizontal(p, { White, Blue, Red });
        // Both codes share the stripes and differ in the position, size and colour of the shield.
        const QRectF shield = code == u"SK"_s ? QRectF(14, 9, 14, 20) : QRectF(10, 5, 12, 14);
        p.fillRect(shield, code == u"SK"_s ? Red : Blue);
        p.setPen(QPen(White, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(shield);
    } else if (code == u"CS"_s) {
        Horizontal(p, { White, QColor(0xD7, 0x14, 0x1A) });
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x11, 0x45, 0x7E));
        p.drawPolygon(QPolygonF({ QPointF(0, 0), QPointF(W / 2.0, H / 2.0), QPointF(0, H) }));
    } else if (code == u"TR"_s) {
        p.fillRect(QRect(0, 0, W, H), QColor(0xE3, 0x0A, 0x17));
        Disc(p, QPointF(24, 20), 10, White);
        // The crescent is what the second disc leaves of the first. Painted in the background
        // colour, smaller and 3 pixels further right, it spans x 19 to 35 inside 14 to 34, so 5
        // pixels stay white at the left and the right side is open.
        Disc(p, QPointF(27, 20), 8, QColor(0xE3, 0x0A, 0x17));
        Star(p, QPointF(38, 20), 5, White);
    } else if (code == u"HU"_s) {
        Horizontal(p, { QColor(0xCE, 0x29, 0x39), White, QColor(0x47, 0x70, 0x50) });
    } else if (code == u"SR"_s) {
        Horizontal(p, { QColor(0xC6, 0x36, 0x3C), QColor(0x0C, 0x40, 0x76), White });
    } else if (code == u"UK"_s) {
        Horizontal(p, { QColor(0x00, 0x57, 0xB7), QColor(0xFF, 0xD7, 0x00) });
    } else if (code == u"AR"_s) {
        Horizontal(p, { Red, White, Black });
        Disc(p, QPointF(W / 2.0, H / 2.0), 4, QColor(0xC0, 0x93, 0x00));
    } else if (code == u"HE"_s || code == u"IW"_s) {
        p.fillRect(QRect(0, 0, W, H), White);
        p.fillRect(QRect(0, 4, W, 5), QColor(0x00, 0x38, 0xB8));
        p.fillRect(QRect(0, H - 9, W, 5), QColor(0x00, 0x38, 0xB8));
        p.setPen(QPen(QColor(0x00, 0x38, 0xB8), 1.6));
        p.setBrush(Qt::NoBrush);
        const QPointF c(W / 2.0, H / 2.0);
        // The two outlined triangles make the star: the first starts at minus 90 degrees and
        // points up, the second at plus 90 degrees and points down.
        for (int turn = 0; turn < 2; ++turn) {
            QPolygonF triangle;
            for (int i = 0; i < 3; ++i) {
                const qreal angle = M_PI * 2 / 3 * i + (turn == 0 ? -M_PI / 2 : M_PI / 2);
                triangle << c + QPointF(8 * std::cos(angle), 8 * std::sin(angle));
            }
            p.drawPolygon(triangle);
        }
    } else if (code == u"JA"_s) {
        p.fillRect(QRect(0, 0, W, H), White);
        Disc(p, QPointF(W / 2.0, H / 2.0), 12, QColor(0xBC, 0x00, 0x2D));
    } else if (code == u"KO"_s) {
        p.fillRect(QRect(0, 0, W, H), White);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xCD, 0x2E, 0x3A));
        // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // From 0 over 180 * 16 is thus the upper half, and the next call fills the lower half.
        p.drawPie(QRectF(W / 2.0 - 10, H / 2.0 - 10, 20, 20), 0, 180 * 16);
        p.setBrush(QColor(0x00, 0x47, 0xA0));
        p.drawPie(QRectF(W / 2.0 - 10, H / 2.0 - 10, 20, 20), 180 * 16, 180 * 16);
    } else if (code == u"ZH"_s) {
        p.fillRect(QRect(0, 0, W, H), QColor(0xDE, 0x29, 0x10));
        Star(p, QPointF(11, 10), 6, QColor(0xFF, 0xDE, 0x00));
        for (const QPointF &small :
            { QPointF(21, 4), QPointF(25, 8), QPointF(25, 13), QPointF(21, 17) })
            Star(p, small, 2, QColor(0xFF, 0xDE, 0x00));
    } else if (code == u"FA"_s) {
        Horizontal(p, { QColor(0x23, 0x9F, 0x40), White, QColor(0xDA, 0x00, 0x00) });
    } else {
        // A code the table lacks.
        p.fillRect(QRect(0, 0, W, H), QColor(0xC8, 0xC8, 0xC8));
        // A grey field with a question mark; this branch also supplies the fallback flag at the
        // end of the flag list.
        p.setPen(QColor(0x60, 0x60, 0x60));
        QFont font = p.font();
        font.setPixelSize(26);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, W, H), Qt::AlignCenter, u"?"_s);
    }
}

QImage MakeFlag(const QString &code)
{
    QImage image(W, H, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawFlag(painter, code);
    painter.setPen(QColor(0, 0, 0, 60));
    painter.setBrush(Qt::NoBrush);
    // The translucent frame keeps flags with white edges visible on a white background. The half
    // pixel offset centres the one pixel line on the outermost pixels; on whole coordinates
    // antialiasing would smear it over two.
    painter.drawRect(QRectF(0.5, 0.5, W - 1, H - 1));
    return image;
}

std::function<void(QWidget *)> &PriceSelectionHandler()
{
    // A function-local static exists from the first call on, whatever the initialisation order of
    // other files. It is returned by reference, so the setter below assigns through it; until then
    // the handler is empty.
    static std::function<void(QWidget *)> handler;
    return handler;
}

// The configuration's batch, ended (and saved) in every case.
class TConfigBatch
{
public:
    // The configuration must not be null and has to outlive the batch, since the destructor calls
    // it again.
    explicit TConfigBatch(TZubConfig *config)
        : m_config(config)
    {
        m_config->BeginUpdate();
    }
    ~TConfigBatch() { m_config->EndUpdate(); }
    // A copy would end the same batch a second time.
    TConfigBatch(const TConfigBatch &) = delete;
    TConfigBatch &operator=(const TConfigBatch &) = delete;

private:
    TZubConfig *m_config;
};

} // namespace

// --- flag list --------------------------------------------------------------

TFormFlagList::TFormFlagList()
{
    // The position in this list is the language's index in the table, and the lookup relies on
    // that. The extra flag appended after the loop gets the index LanguageCount.
    for (const TLanguageTableEntry &entry : LanguageTable)
        m_flags.append(MakeFlag(entry.Code.toString()));
    m_flags.append(MakeFlag(QString()));
}

TFormFlagList &TFormFlagList::Instance()
{
    // Built on the first call. The fallback flag draws text, so the application object has to
    // exist by then.
    static TFormFlagList list;
    return list;
}

int GetLanguageFlagIndex(const QString &code)
{
    // A negative index means an unknown code and is mapped to the fallback flag, so the result can
    // be used as a list index without a further check.
    const int index = IndexOfLanguage(code);
    return index < 0 ? LanguageCount : index;
}

void GetLanguageFlag(const QString &code, QImage &png)
{
    png = TFormFlagList::Instance().Flag(GetLanguageFlagIndex(code));
}

// --- combo box --------------------------------------------------------------

TLanguageCombo::TLanguageCombo(QWidget *parent)
    : QComboBox(parent)
{
    setIconSize(QSize(24, 15));
}

void TLanguageCombo::SetLanguages(const QStringList &codes, const QStringList &texts)
{
    // Read before the list is cleared, because clearing drops the selection. The signals are
    // blocked during the refill, so a caller that depends on the selection has to refresh itself
    // afterwards.
    const QString selected = ActSprache();
    const QSignalBlocker block(this);
    clear();
    for (qsizetype i = 0; i < codes.size(); ++i) {
        QImage flag;
        GetLanguageFlag(codes[i], flag);
        // The code is stored as item data and serves as the item's identity; the text is for
        // display. If there are fewer texts than codes, the remaining items show their code.
        addItem(QIcon(QPixmap::fromImage(flag)), i < texts.size() ? texts[i] : codes[i], codes[i]);
    }
    // Filling an empty combo box makes Qt select its first item. This restores the former choice,
    // or selects nothing (index -1) if that code is no longer in the list.
    setCurrentIndex(findData(selected));
}

QStringList TLanguageCombo::Codes() const
{
    QStringList codes;
    for (int i = 0; i < count(); ++i)
        codes.append(itemData(i).toString());
    return codes;
}

QString TLanguageCombo::ActSprache() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

bool TLanguageCombo::SetActSprache(const QString &code)
{
    // An unknown code returns false and leaves the selection alone. Otherwise the change signal
    // follows if the index really changes and the caller has not blocked it.
    const int index = findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

// --- picker -----------------------------------------------------------------

TFormSelectLanguage::TFormSelectLanguage(QWidget *owner, TZubConfig *config)
    : TZubForm(owner)
{
    setObjectName(u"FormSelectLanguage"_s);
    if (config != nullptr)
        SetConfig(config);
    setWindowTitle(u"!!Sprachumschaltung"_s);
    resize(361, 168);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PanelTitel = new TQKTitle(this);
    PanelTitel->setObjectName(u"PanelTitel"_s);
    PanelTitel->SetTitleStyle(tsFlat);
    PanelTitel->setFixedHeight(50);
    PanelTitel->SetCaption(u"!!Sprache Datenbank"_s);
    layout->addWidget(PanelTitel);

    pnlMain = new QWidget(this);
    pnlMain->setObjectName(u"pnlMain"_s);
    auto *row = new QHBoxLayout(pnlMain);
    row->setContentsMargins(8, 8, 8, 8);
    PanelFlagge = new QWidget(pnlMain);
    PanelFlagge->setObjectName(u"PanelFlagge"_s);
    PanelFlagge->setFixedWidth(101);
    // The children of this panel and of the combo box panel are placed by hand, not by a layout,
    // so the form watches the resize events of both panels in eventFilter.
    PanelFlagge->installEventFilter(this);
    pnlFlagge = new QFrame(PanelFlagge);
    pnlFlagge->setObjectName(u"pnlFlagge"_s);
    pnlFlagge->setFrameStyle(QFrame::Box | QFrame::Plain);
    pnlFlagge->setLineWidth(1);
    // The frame is 66 by 42 so that the 64 by 40 flag label fits inside its one pixel border.
    pnlFlagge->setGeometry(0, 0, 66, 42);
    Flagge = new QLabel(pnlFlagge);
    Flagge->setObjectName(u"Flagge"_s);
    Flagge->setScaledContents(true);
    Flagge->setGeometry(1, 1, 64, 40);
    row->addWidget(PanelFlagge);

    PanelComboBox = new QWidget(pnlMain);
    PanelComboBox->setObjectName(u"PanelComboBox"_s);
    PanelComboBox->installEventFilter(this);
    lbxSprache = new QLabel(u"!!Verfügbare Sprachen"_s, PanelComboBox);
    lbxSprache->setObjectName(u"lbxSprache"_s);
    cbxSprache = new TLanguageCombo(PanelComboBox);
    cbxSprache->setObjectName(u"cbxSprache"_s);
    connect(cbxSprache, &QComboBox::currentIndexChanged, this, [this] { cbxSpracheChange(); });
    row->addWidget(PanelComboBox, 1);
    layout->addWidget(pnlMain, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { accept(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    try {
        // Runs after the child widgets are created so that it can reach them. A failure is only
        // logged; the picker stays usable.
        TranslateComponent(this);
    } catch (...) {
        qCDebug(lcApp) << "language picker: translation failed";
    }
    // First placement by hand; after this the resize events take over.
    PanelComboBoxResize();
    PanelFlaggeResize();

    // The setting for showing flags is read only when there is an owner. If reading it throws, the
    // flags stay visible.
    if (owner != nullptr) {
        bool showFlags = true;
        try {
            showFlags = GetConfig()->ShowLangFlags();
        } catch (...) {
        }
        PanelFlagge->setVisible(showFlags);
    }
}

void TFormSelectLanguage::SetupLanguagePicker(
    const QString &title, const QStringList &codes, const QString &currentCode)
{
    PanelTitel->SetCaption(title);
    QStringList texts;
    for (const QString &code : codes) {
        // A language without a display name is listed by its code.
        const QString name = TZubConfig::GetLanguageText(code, false);
        texts.append(name.isEmpty() ? code : name);
    }
    {
        // Blocked so that filling does not look like a user's choice and call the change handler;
        // the flag is therefore refreshed by hand afterwards. If currentCode is not among the
        // codes, the choice kept by SetLanguages stands, which may be none.
        const QSignalBlocker block(cbxSprache);
        cbxSprache->SetLanguages(codes, texts);
        cbxSprache->SetActSprache(currentCode);
    }
    ShowFlag();
}

QString TFormSelectLanguage::GetSelectedLanguage() const
{
    return cbxSprache->ActSprache();
}

void TFormSelectLanguage::SelectLanguage(const QString &code)
{
    {
        // Does not call the change handler, so a picker set from code triggers no further
        // reaction. A code missing from the list changes neither the selection nor the flag.
        const QSignalBlocker block(cbxSprache);
        if (!cbxSprache->SetActSprache(code))
            return;
    }
    ShowFlag();
}

void TFormSelectLanguage::ShowFlag()
{
    const QString code = GetSelectedLanguage();
    if (code.isEmpty()) {
        Flagge->clear();
        return;
    }
    QImage flag;
    GetLanguageFlag(code, flag);
    Flagge->setPixmap(QPixmap::fromImage(flag));
}

void TFormSelectLanguage::cbxSpracheChange()
{
    // The flag is updated first, so the handler finds the picker in a consistent state.
    ShowFlag();
    if (m_changeHandler)
        m_changeHandler(this);
}

void TFormSelectLanguage::EmbedInto(QWidget *parent)
{
    QWidget *host = parent != nullptr ? parent : this;
    // Only the inner panel moves; the title and buttons stay behind in this form. The form remains
    // the event filter and the target of the combo box signal, so it has to live as long as the
    // embedded panel is in use.
    pnlMain->setParent(host);
    if (host->layout() == nullptr) {
        auto *layout = new QVBoxLayout(host);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    host->layout()->addWidget(pnlMain);
    // Qt hides a widget when its parent changes, so it has to be shown again.
    pnlMain->show();
}

void TFormSelectLanguage::PanelFlaggeResize()
{
    // Centres the frame vertically and keeps its x: a panel 80 high and a frame 42 high give a top
    // of 19.
    pnlFlagge->move(pnlFlagge->x(), (PanelFlagge->height() - pnlFlagge->height()) / 2);
}

void TFormSelectLanguage::PanelComboBoxResize()
{
    const int labelHeight = lbxSprache->sizeHint().height();
    const int comboHeight = cbxSprache->sizeHint().height();
    // Set before the height is read, as a higher minimum can enlarge the panel at once. Example at
    // a scale of 1: panel 80, label 16 and combo box 24 leave 80 - 48 = 32 free, so the label
    // starts at 16 and the combo box at 16 + 16 + 4 = 36.
    PanelComboBox->setMinimumHeight(labelHeight + comboHeight + ScaleValue(8));
    const int free = PanelComboBox->height() - (labelHeight + comboHeight + ScaleValue(8));
    const int labelTop = free / 2;
    const int width = PanelComboBox->width();
    lbxSprache->setGeometry(0, labelTop, width, labelHeight);
    cbxSprache->setGeometry(0, labelTop + labelHeight + ScaleValue(4), width, comboHeight);
}

bool TFormSelectLanguage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == PanelFlagge)
            PanelFlaggeResize();
        else if (watched == PanelComboBox)
            PanelComboBoxResize();
    }
    // The filter merely observes; the event still goes on to the base class and the panel.
    return TZubForm::eventFilter(watched, event);
}

// --- switch dialog ----------------------------------------------------------

void SetReapplyPriceSelectionHandler(std::function<void(QWidget *owner)> handler)
{
    // Replaces the former handler; an empty function switches the call off.
    PriceSelectionHandler() = std::move(handler);
}

TFormStdSpracheSelect::TFormStdSpracheSelect(QWidget *owner, TZubConfig *config)
    : TZubForm(owner)
{
    setObjectName(u"FormStdSpracheSelect"_s);
    if (config != nullptr)
        SetConfig(config);
    setWindowTitle(u"!!Sprachumschaltung"_s);
    resize(406, 429);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QKTitle = new TQKTitle(this);
    QKTitle->setObjectName(u"QKTitle"_s);
    QKTitle->SetTitleStyle(tsFlat);
    QKTitle->setFixedHeight(ScaleValue(50));
    QKTitle->SetCaption(u"!!Bitte wählen Sie die gewünschte Sprache"_s);
    layout->addWidget(QKTitle);

    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *stack = new QVBoxLayout(PanelMain);
    const int border = ScaleValue(8);
    stack->setContentsMargins(border, border, border, border);
    stack->setSpacing(0);
    // Returns the group box that takes in a picker and hands the surrounding widget back through
    // the reference. That outer widget is the one shown or hidden later. The fixed height of the
    // group is what the height calculation adds up.
    const auto section = [&](const QString &name, const QString &caption, QWidget *&parent) {
        parent = new QWidget(PanelMain);
        parent->setObjectName(name + u"Parent"_s);
        auto *parentLayout = new QVBoxLayout(parent);
        parentLayout->setContentsMargins(0, 0, 0, 0);
        auto *group = new QGroupBox(caption, parent);
        group->setObjectName(name);
        group->setFixedHeight(ScaleValue(100));
        auto *groupLayout = new QVBoxLayout(group);
        groupLayout->setContentsMargins(0, 0, 0, 0);
        parentLayout->addWidget(group);
        stack->addWidget(parent);
        return group;
    };
    const auto spacer = [&](const QString &name) {
        auto *split = new QWidget(PanelMain);
        split->setObjectName(name);
        split->setFixedHeight(ScaleValue(8));
        stack->addWidget(split);
        return split;
    };
    pnlOberflaeche
        = section(u"pnlOberflaeche"_s, u"!!Sprache Bedienoberfläche"_s, pnlOberflaecheParent);
    pnlSplitDatenbank = spacer(u"pnlSplitDatenbank"_s);
    pnlDatenbank = section(u"pnlDatenbank"_s, u"!!Sprache Datenbank"_s, pnlDatenbankParent);
    pnlSplitDoku = spacer(u"pnlSplitDoku"_s);
    pnlDoku = section(u"pnlDoku"_s, u"!!Sprache Dokumentation"_s, pnlDokuParent);
    layout->addWidget(PanelMain, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { OKBtnClick(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    // Needs the sections, spacers and button panel from above, because both setters recalculate
    // the dialog height at once.
    SetShowDocuLanguage(false);
    SetShowDatabaseLanguage(true);

    InterfacePicker = new TFormSelectLanguage(this);
    DatabasePicker = new TFormSelectLanguage(this);
    DocuPicker = new TFormSelectLanguage(this);
    InterfacePicker->EmbedInto(pnlOberflaeche);
    DatabasePicker->EmbedInto(pnlDatenbank);
    DocuPicker->EmbedInto(pnlDoku);
    // Only the interface picker has a handler, so following goes one way: the database or
    // documentation language can still be chosen on its own afterwards. Filling the pickers does
    // not trigger it, so the configured languages are kept when the dialog opens.
    InterfacePicker->SetChangeHandler([this](TFormSelectLanguage *) { FollowInterfaceLanguage(); });
    FillLanguagePickers();

    SetHelpContext(5003);
    InitForm();
    UpdateLanguageDialogHeight();
}

void TFormStdSpracheSelect::FillLanguagePickers()
{
    TZubConfig *config = GetConfig();
    QStringList viewer = config->GetViewerLanguages(false);
    const TQKLPluginManager *packs = nullptr;
    try {
        // If the form's own lookup throws, the global function of the same name supplies the
        // manager.
        packs = GetLanguagePluginManager();
    } catch (...) {
        packs = ::GetLanguagePluginManager();
    }
    // Only the interface languages depend on a language pack; the database and documentation lists
    // are taken as the configuration gives them.
    RemoveLanguagesWithoutPlugin(packs, viewer);
    InterfacePicker->SetupLanguagePicker(QString(), viewer, config->GetViewerLanguage());
    // When the configured interface language is not offered, the first one is preselected. As it
    // differs from the configured value, OK then counts it as a change and writes it.
    if (InterfacePicker->GetSelectedLanguage().isEmpty() && !viewer.isEmpty())
        InterfacePicker->SelectLanguage(viewer.first());
    DatabasePicker->SetupLanguagePicker(
        QString(), config->GetDataBaseLanguages(), config->GetDataBaseSprache());
    DocuPicker->SetupLanguagePicker(
        QString(), config->GetDokuLanguages(), config->GetDokuSprache());
}

void TFormStdSpracheSelect::FollowInterfaceLanguage()
{
    const QString code = InterfacePicker->GetSelectedLanguage();
    // A picker that lacks the language keeps its choice: after a switch to DE, a database list
    // without DE stays at EN if that was selected.
    DatabasePicker->SelectLanguage(code);
    DocuPicker->SelectLanguage(code);
}

void TFormStdSpracheSelect::SetShowDatabaseLanguage(bool show)
{
    // Kept in a member because isVisible() is false for children as long as the dialog itself is
    // not shown, and the height is also calculated before that.
    m_showDatabase = show;
    pnlSplitDatenbank->setVisible(show);
    pnlDatenbankParent->setVisible(show);
    UpdateLanguageDialogHeight();
}

void TFormStdSpracheSelect::SetShowDocuLanguage(bool show)
{
    if (show) {
        try {
            TZubConfig *config = GetConfig();
            // A request to show is granted if at least one of the two keys is true, and both
            // default to true; the section disappears only when both are false. If reading throws,
            // the request stands. A request to hide does not consult the configuration.
            show = config->ReadBool(u"VIEWER\\MitDoku"_s, true)
                || config->ReadBool(u"VIEWER\\WithDocuLang"_s, true);
        } catch (...) {
        }
    }
    m_showDocu = show;
    pnlSplitDoku->setVisible(show);
    pnlDokuParent->setVisible(show);
    UpdateLanguageDialogHeight();
}

void TFormStdSpracheSelect::UpdateLanguageDialogHeight()
{
    const auto heightOf
        = [](const QWidget *widget) { return std::max(widget->height(), widget->minimumHeight()); };
    // Example with sections of 100, title 50, border 8, spacers 8 and buttons 40: the interface
    // section alone needs 100 + 16 + 50 + 40 = 206, the database section adds 108 for 314, and the
    // documentation another 108 for 422.
    int height = heightOf(pnlOberflaeche) + 2 * PanelMain->layout()->contentsMargins().top()
        + heightOf(QKTitle) + ButtonPanel->sizeHint().height();
    if (m_showDatabase)
        height += heightOf(pnlDatenbank) + heightOf(pnlSplitDatenbank);
    if (m_showDocu)
        height += heightOf(pnlDoku) + heightOf(pnlSplitDoku);
    setFixedHeight(height);
}

void TFormStdSpracheSelect::OKBtnClick()
{
    bool changed = false;
    try {
        const auto cursor = CreateWaitCursor();
        TZubConfig *config = GetConfig();
        // Ends with the try block, on success before the price handler runs and on an exception
        // before the message appears. Languages set before the exception are not set back here.
        TConfigBatch batch(config);
        // only a language the user changed is written
        const QString viewer = InterfacePicker->GetSelectedLanguage();
        // An empty code means the picker has no selection; the stored language is then left as it
        // is.
        if (!viewer.isEmpty() && config->GetViewerLanguage() != viewer) {
            changed = true;
            config->SetViewerLanguage(viewer);
        }
        const QString database = DatabasePicker->GetSelectedLanguage();
        if (!database.isEmpty() && config->GetDataBaseSprache() != database) {
            changed = true;
            config->SetDataBaseSprache(database);
        }
        const QString docu = DocuPicker->GetSelectedLanguage();
        if (!docu.isEmpty() && config->GetDokuSprache() != docu) {
            changed = true;
            config->SetDokuSprache(docu);
        }
    } catch (const std::exception &error) {
        // The dialog stays open for another try or a cancel.
        ShowException(error);
        return;
    }
    // OK without a change closes the dialog like a cancel, so the caller reloads nothing and the
    // price handler is not called.
    if (!changed) {
        reject();
        return;
    }
    {
        const auto cursor = CreateWaitCursor();
        // Runs after the batch has ended and while the dialog is still open, so the handler can
        // use the dialog as the owner of its windows.
        if (PriceSelectionHandler())
            PriceSelectionHandler()(this);
    }
    accept();
}

bool ShowLanguageSwitch(QWidget *owner, bool showDocu, TZubConfig *config)
{
    TFormStdSpracheSelect dialog(owner, config);
    // Asked from the dialog instead of using the parameter, which may be null.
    TZubConfig *used = dialog.GetConfig();
    dialog.SetShowDatabaseLanguage(
        !used->ReadBool(u"VIEWER\\HideLanguageSelection\\CatalogLanguage"_s, false));
    dialog.SetShowDocuLanguage(showDocu);
    // True means that at least one language was changed and written; a cancel and an OK without
    // changes both give false.
    return dialog.ShowModal() == QDialog::Accepted;
}

#include "moc_zub_language_select.cpp"
