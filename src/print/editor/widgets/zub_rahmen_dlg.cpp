/*
 * Runs the frame dialog on m_work, a working copy that LoadFrame fills from the caller's frame and
 * BtnOkClick copies back through m_frame. The thumbnail list, the width combo and presses on the
 * preview change m_work and then ask pbPreview to repaint. pbPreview is a plain widget:
 * eventFilter takes its paint and mouse press events and passes them to PaintPreview and
 * PreviewMouseDown. The drawing and RahmenSideAt share fixed pixel positions, so they have to
 * change together.
 */
#include "print/editor/widgets/zub_rahmen_dlg.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The side lines of the preview (the hit test relies on them).
constexpr int LineLeft = 19;
// RahmenSideAt repeats these positions as literal ranges of four pixels to either side: 18 here is
// 14 to 22 there.
constexpr int LineTop = 18;
constexpr int LineRight = 113;
constexpr int LineBottom = 101;

QPixmap Thumbnail(quint8 kind)
{
    QPixmap picture(48, 48);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    painter.drawRect(8, 8, 31, 31);
    painter.setPen(QPen(Qt::black, 3));
    if (kind == fkContour) {
        painter.drawRect(8, 8, 31, 31);
    } else if (kind == fkCustom) {
        painter.drawLine(8, 8, 39, 8);
        painter.drawLine(8, 8, 8, 39);
    }
    return picture;
}

// The page the sides are drawn on.
QPixmap PreviewBackground(const QSize &size)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::lightGray, 1, Qt::DotLine));
    painter.drawRect(LineLeft, LineTop, LineRight - LineLeft, LineBottom - LineTop);
    painter.setPen(Qt::gray);
    for (int y = LineTop + 12; y < LineBottom - 8; y += 10)
        painter.drawLine(LineLeft + 10, y, LineRight - 10, y);
    return picture;
}

QPixmap GreenMarker()
{
    QImage image;
    GetNamedPicture(u"ImgGreenMarker_12"_s, image);
    if (!image.isNull())
        return QPixmap::fromImage(image);
    QPixmap picture(12, 12);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(Qt::darkGreen);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({ QPoint(2, 1), QPoint(10, 6), QPoint(2, 11) }));
    return picture;
}

// A line of width w as a filled rectangle, the extra pixel of an odd width
// to the right and below.
void DrawSide(QPainter &painter, int x1, int y1, int x2, int y2, int w)
{
    // For a vertical side at x = 19 with w = 3, left is 18 and right is 21, and the fill covers 18
    // to 20. The ends grow by the same amounts, so neighbouring sides overlap at the corners
    // without a notch.
    const int left = std::min(x1, x2) - w / 2;
    const int top = std::min(y1, y2) - w / 2;
    const int right = std::max(x1, x2) + w / 2 + w % 2;
    const int bottom = std::max(y1, y2) + w / 2 + w % 2;
    painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), Qt::black);
}

} // namespace

// Each test looks at one coordinate, so a band runs across the whole widget, and a later match
// replaces an earlier one. At the corner (19, 18) top matches first and left wins; at (19, 101)
// bottom wins over left.
TRahmenSide RahmenSideAt(int x, int y)
{
    TRahmenSide side = rsNone;
    if (y >= 14 && y <= 22)
        side = rsTop;
    if (x >= 15 && x <= 23)
        side = rsLeft;
    if (x >= 109 && x <= 117)
        side = rsRight;
    if (y >= 97 && y <= 105)
        side = rsBottom;
    return side;
}

TFormRahmenDlg::TFormRahmenDlg(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormRahmenDlg"_s);
    SetCaptionTranslated(this, u"!!Rahmen definieren ..."_s);
    auto *layout = new QVBoxLayout(this);
    auto *page = Translated(new QGroupBox(this), u"!!Rahmen"_s);
    auto *grid = new QGridLayout(page);
    layout->addWidget(page, 1);

    auto *settings = Translated(new QGroupBox(page), u"!!Einstellung"_s);
    auto *settingsLayout = new QGridLayout(settings);
    List = new QListWidget(settings);
    List->setObjectName(u"List"_s);
    List->setViewMode(QListView::IconMode);
    List->setFlow(QListView::TopToBottom);
    List->setMovement(QListView::Static);
    List->setIconSize(QSize(48, 48));
    List->setWrapping(false);
    List->setMinimumHeight(3 * 76);
    const QPixmap marker = GreenMarker();
    QLabel **markers[] = { &Pfeil0, &Pfeil1, &Pfeil2 };
    for (int kind = 0; kind < 3; ++kind) {
        QLabel *&label = *markers[kind];
        label = new QLabel(settings);
        label->setObjectName(u"Pfeil"_s + QString::number(kind));
        label->setPixmap(marker);
        settingsLayout->addWidget(label, kind, 0);
    }
    settingsLayout->addWidget(List, 0, 1, 3, 1);
    // The order fixes the meaning of a row, because ListClick takes the row number as the frame
    // kind. List->count() does not yet include the new entry, so the thumbnails get 0, 1 and 2.
    for (const QString &caption : { u"!!Ohne"_s, u"!!Kontur"_s, u"!!Anpassen"_s })
        List->addItem(
            new QListWidgetItem(QIcon(Thumbnail(quint8(List->count()))), TranslateW(caption)));
    grid->addWidget(settings, 0, 0, 2, 1);

    auto *widthBox = Translated(new QGroupBox(page), u"!!Linienbreite"_s);
    auto *widthLayout = new QVBoxLayout(widthBox);
    PenWidthCombo = new QComboBox(widthBox);
    PenWidthCombo->setObjectName(u"PenWidthCombo"_s);
    for (int width = 1; width <= 20; ++width)
        PenWidthCombo->addItem(QString::number(width));
    widthLayout->addWidget(PenWidthCombo);
    grid->addWidget(widthBox, 0, 1);

    auto *previewBox = Translated(new QGroupBox(page), u"!!Vorschau"_s);
    auto *previewLayout = new QVBoxLayout(previewBox);
    pbPreview = new QWidget(previewBox);
    pbPreview->setObjectName(u"pbPreview"_s);
    pbPreview->setFixedSize(133, 120);
    pbPreview->installEventFilter(this);
    previewLayout->addWidget(pbPreview, 0, Qt::AlignHCenter);
    auto *hint = new QLabel(
        TranslateW(u"!!Diagramm oder Schaltfäche klicken,um Rahmen  hinzuzufügen"_s), previewBox);
    hint->setWordWrap(true);
    previewLayout->addWidget(hint);
    grid->addWidget(previewBox, 1, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { BtnOkClick(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    // Adding the first entry already made index 0 current, so this goes straight to
    // PenWidthComboChange and gives m_work its width although the signal is not connected yet.
    SetLineWidth(1);
    connect(
        PenWidthCombo, &QComboBox::currentIndexChanged, this, [this] { PenWidthComboChange(); });
    // setCurrentRow does not emit itemClicked, so code that selects a row has to call ListClick
    // itself.
    connect(List, &QListWidget::itemClicked, this, [this] { ListClick(); });
    InitForm();
}

TFormRahmenDlg::~TFormRahmenDlg() = default;

int TFormRahmenDlg::Execute(const QPoint &, TPrintFrame &frame)
{
    TFormRahmenDlg dialog(GetMainForm());
    dialog.LoadFrame(frame);
    return dialog.ShowModal();
}

void TFormRahmenDlg::LoadFrame(TPrintFrame &frame)
{
    // The pointer is kept for OK, so the frame must outlive the dialog's use.
    m_frame = &frame;
    m_work.Assign(frame);
    // This just selects the row; the arrows follow when the first showEvent calls ListClick.
    List->setCurrentRow(std::clamp(int(m_work.Kind), 0, 2));
    // A width outside the list is pulled into it: 25 selects index 19, and m_work gets 20.
    SetLineWidth(m_work.LineWidth);
    pbPreview->update();
}

void TFormRahmenDlg::SetLineWidth(int width)
{
    const int index = std::clamp(width - 1, 0, PenWidthCombo->count() - 1);
    // currentIndexChanged fires only on a real change. With the index unchanged the handler is
    // called directly, since LoadFrame may just have replaced m_work.
    if (PenWidthCombo->currentIndex() != index) {
        PenWidthCombo->setCurrentIndex(index); // applies it through the change
        return;
    }
    PenWidthComboChange();
}

void TFormRahmenDlg::PenWidthComboChange()
{
    m_work.SetLineWidth(PenWidthCombo->currentIndex() + 1);
    pbPreview->update();
}

void TFormRahmenDlg::ListClick()
{
    // Without a current row this is -1: m_work stays as it is and all three arrows are hidden.
    const int entry = List->currentRow();
    if (entry == fkNone || entry == fkContour) {
        m_work.SetKind(quint8(entry));
    } else if (entry == fkCustom) {
        // a contour becomes four drawn sides, no frame four undrawn ones
        m_work.MakeConsistent();
        // The kind changes last, so that MakeConsistent still works on the previous one.
        m_work.SetKind(fkCustom);
    }
    Pfeil0->setVisible(entry == 0);
    Pfeil1->setVisible(entry == 1);
    Pfeil2->setVisible(entry == 2);
    pbPreview->update();
}

void TFormRahmenDlg::PreviewMouseDown(int x, int y)
{
    const TRahmenSide hit = RahmenSideAt(x, y);
    if (hit != rsNone) {
        List->setCurrentRow(fkCustom);
        ListClick();
    }
    if (List->currentRow() == fkCustom && hit != rsNone) {
        // Indexed by TRahmenSide, so the order must follow that enum; the test above keeps rsNone
        // from reaching the null entry.
        TPrintFrameSide *sides[]
            = { nullptr, &m_work.Top, &m_work.Left, &m_work.Right, &m_work.Bottom };
        TPrintFrameSide &side = *sides[hit];
        // A click removes a side when it already has the chosen width. With width 5 chosen, a side
        // drawn at 2 is first redrawn at 5, and a second click removes it.
        if (side.Drawn && side.Width == m_work.LineWidth) {
            side.Drawn = false;
        } else {
            side.Drawn = true;
            side.Width = m_work.LineWidth;
        }
    }
    pbPreview->update();
}

void TFormRahmenDlg::BtnOkClick()
{
    // m_frame is null if LoadFrame was not called; OK then closes without writing.
    if (m_frame)
        m_frame->Assign(m_work);
    accept();
}

void TFormRahmenDlg::showEvent(QShowEvent *event)
{
    TZubForm::showEvent(event);
    // Brings the arrows and m_work in line with the row LoadFrame selected; later shows leave the
    // state alone.
    if (!m_shownOnce) {
        m_shownOnce = true;
        ListClick();
    }
}

bool TFormRahmenDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pbPreview) {
        if (event->type() == QEvent::Paint) {
            // A widget may be painted only during its paint event, so PaintPreview is called here
            // and other code uses update().
            PaintPreview(*pbPreview);
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            PreviewMouseDown(at.x(), at.y());
            List->setFocus();
            return true;
        }
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormRahmenDlg::PaintPreview(QWidget &target)
{
    QPainter painter(&target);
    painter.drawPixmap(0, 0, PreviewBackground(target.size()));
    if (m_work.Kind == fkContour) {
        const int w = m_work.Left.Width;
        DrawSide(painter, LineLeft, LineTop, LineRight, LineTop, w);
        DrawSide(painter, LineRight, LineTop, LineRight, LineBottom, w);
        DrawSide(painter, LineRight, LineBottom, LineLeft, LineBottom, w);
        DrawSide(painter, LineLeft, LineBottom, LineLeft, LineTop, w);
    } else if (m_work.Kind == fkCustom) {
        if (m_work.Top.Drawn)
            DrawSide(painter, LineLeft, LineTop, LineRight, LineTop, m_work.Top.Width);
        if (m_work.Bottom.Drawn)
            DrawSide(painter, LineLeft, LineBottom, LineRight, LineBottom, m_work.Bottom.Width);
        if (m_work.Left.Drawn)
            DrawSide(painter, LineLeft, LineTop, LineLeft, LineBottom, m_work.Left.Width);
        if (m_work.Right.Drawn)
            DrawSide(painter, LineRight, LineTop, LineRight, LineBottom, m_work.Right.Width);
    }
}
