/*
 * Edits the position and size of a layout object in a modal dialog with a live preview.
 * LoadProperty keeps a pointer to the caller's position, finds the surrounding band or page and
 * fills the controls; the position is written again just on OK, so it must outlive the dialog.
 * UpdateControls enables the fields that matter for the chosen anchoring, and a change to an edit
 * requests a repaint. The preview is drawn through an event filter from the current edit values,
 * not from the stored position, with Scale and Map turning layout coordinates into pixels.
 */
#include "print/editor/widgets/zub_print_property_dlg_position.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_structure.h"

#include "controls/zub_float_spin_edit.h"
#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
int Rounded(double value)
{
    return int(std::lround(value));
}

} // namespace

TFormPrintPropertyDlgPosition::TFormPrintPropertyDlgPosition(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormPrintPropertyDlgPosition"_s);
    SetCaptionTranslated(this, u"!!Feld positionieren..."_s);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout();
    layout->addLayout(body, 1);
    auto *form = new QFormLayout();
    body->addLayout(form);

    // Builds a length edit with its unit label side by side. The edit is the return value, and the
    // row widget to put into a form comes back through the reference.
    const auto lengthEdit = [this](const QString &name, QWidget *parent, QWidget *&row) {
        auto *edit = new TQKFloatSpinEdit(parent);
        edit->setObjectName(name);
        // Negative values are allowed, so an object can start left of or above the origin. The
        // limits count in the shown unit.
        edit->setRange(-10000, 10000);
        edit->setSingleStep(0.1);
        edit->SetDecimal(4);
        row = new QWidget(parent);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->addWidget(edit, 1);
        auto *unit = new QLabel(row);
        rowLayout->addWidget(unit);
        // Collected because the unit is not known yet; LoadProperty fills in the text.
        m_unitLabels.append(unit);
        // PaintBox is looked up when the signal fires. It is created further down, so no edit may
        // change its value before that point in the constructor.
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { PaintBox->update(); });
        return edit;
    };
    QWidget *row = nullptr;
    EditX = lengthEdit(u"EditX"_s, this, row);
    form->addRow(TranslateW(u"!!X-Koordinate:"_s), row);
    EditY = lengthEdit(u"EditY"_s, this, row);
    form->addRow(TranslateW(u"!!Y-Koordinate:"_s), row);
    EditWidth = lengthEdit(u"EditWidth"_s, this, row);
    form->addRow(TranslateW(u"!!Breite:"_s), row);
    EditHeight = lengthEdit(u"EditHeight"_s, this, row);
    form->addRow(TranslateW(u"!!Höhe:"_s), row);

    ComboBoxPos = new QComboBox(this);
    ComboBoxPos->setObjectName(u"ComboBoxPos"_s);
    // The entries follow the placement codes from ppFree to ppRight, because the index is stored
    // as the placement.
    for (const QString &text :
        { u"!!Normal"_s, u"!!Oben"_s, u"!!Unten"_s, u"!!Links"_s, u"!!Rechts"_s })
        ComboBoxPos->addItem(TranslateW(text));
    ComboBoxPos->setCurrentIndex(0);
    form->addRow(TranslateW(u"!!Positionierung:"_s), ComboBoxPos);

    CheckBoxAutoHeight = Translated(new QCheckBox(this), u"!!Automatische Höhe "_s);
    CheckBoxAutoHeight->setObjectName(u"CheckBoxAutoHeight"_s);
    CheckBoxAutoHeight->hide();
    form->addRow(CheckBoxAutoHeight);
    // Wraps a length edit in a panel of its own, so that caption, edit and unit can be shown or
    // hidden together.
    const auto heightPanel = [&](const QString &panelName, const QString &editName,
                                 const QString &caption, TQKFloatSpinEdit *&edit) {
        auto *panel = new QWidget(this);
        panel->setObjectName(panelName);
        auto *panelLayout = new QFormLayout(panel);
        panelLayout->setContentsMargins(0, 0, 0, 0);
        QWidget *editRow = nullptr;
        edit = lengthEdit(editName, panel, editRow);
        panelLayout->addRow(TranslateW(caption), editRow);
        panel->hide();
        form->addRow(panel);
        return panel;
    };
    PanelMaxHeight = heightPanel(
        u"PanelMaxHeight"_s, u"EditHeightMax"_s, u"!!maximale Höhe:"_s, EditHeightMax);
    PanelMinHeight = heightPanel(
        u"PanelMinHeight"_s, u"EditHeightMin"_s, u"!!minimale Höhe:"_s, EditHeightMin);

    PaintBox = new QWidget(this);
    PaintBox->setObjectName(u"PaintBox"_s);
    PaintBox->setMinimumSize(200, 240);
    // The preview is a plain QWidget; its paint events are caught in eventFilter() instead of in a
    // subclass.
    PaintBox->installEventFilter(this);
    body->addWidget(PaintBox, 1);

    ButtonPanel = new TQKButtonPanel(this);
    ButtonPanel->setObjectName(u"ButtonPanel"_s);
    ButtonPanel->SetButtonsVisible({ btOK, btAbbrechen });
    ButtonPanel->SetOnClickOk([this](QObject *) { ButtonPanelClickOk(); });
    ButtonPanel->SetOnClickAbbrechen([this](QObject *) { reject(); });
    layout->addWidget(ButtonPanel);

    // Connected after the controls exist, because UpdateControls() touches the height panels and
    // the paint box.
    connect(ComboBoxPos, &QComboBox::currentIndexChanged, this, [this] { UpdateControls(); });
    connect(CheckBoxAutoHeight, &QCheckBox::toggled, this, [this] { UpdateControls(); });
    InitForm();
    UpdateControls();
}

TFormPrintPropertyDlgPosition::~TFormPrintPropertyDlgPosition() = default;

int TFormPrintPropertyDlgPosition::Execute(
    const QPoint &, TPrintPropertyPosition &property, int massSystem)
{
    TFormPrintPropertyDlgPosition dialog(GetMainForm());
    dialog.LoadProperty(property, massSystem);
    return dialog.ShowModal();
}

// Sets the area the preview stands for. Without an owner, or with neither a band nor a page above
// it, the size and margins keep their previous values.
void TFormPrintPropertyDlgPosition::FindArea(TPrintPropertyPosition &property)
{
    TPrintConfigBaseObject *node = property.Owner();
    if (node == nullptr)
        return;
    // The band is asked first because it may itself lie in a page, and an object inside it is
    // placed relative to the band.
    if (auto *band = node->FindAncestor<TPrintBand>()) {
        const TPrintRect rect = band->GetDesignRect();
        PageWidth = Rounded(rect.Right - rect.Left);
        PageHeight = Rounded(rect.Bottom - rect.Top);
        // A band has no page margins here. With both at zero, the two outlines of a free object
        // fall on each other.
        BackMargin = FrontMargin = TPrintPoint();
        return;
    }
    if (auto *page = node->FindAncestor<TPrintPage>()) {
        PageWidth = page->GetPrintWidth();
        PageHeight = page->GetPrintHeight();
        const TPrintPoint back = page->GetPageMargin(true);
        const TPrintPoint front = page->GetPageMargin(false);
        BackMargin = MakePrintPoint(Rounded(back.X), Rounded(back.Y));
        FrontMargin = MakePrintPoint(Rounded(front.X), Rounded(front.Y));
    }
}

void TFormPrintPropertyDlgPosition::LoadProperty(TPrintPropertyPosition &property, int massSystem)
{
    m_position = &property.Position;
    // Must be set before the edits are filled, and stays the unit for converting back on OK and in
    // the preview.
    m_massSystem = massSystem;
    FindArea(property);
    for (QLabel *unit : std::as_const(m_unitLabels))
        unit->setText(GetMassSystemUnitName(massSystem));
    const TPrintPosition &position = *m_position;
    const auto show = [massSystem](TQKFloatSpinEdit *edit, double value) {
        // Blocks valueChanged while loading; the UpdateControls() call at the end requests the
        // repaint for the whole set.
        const QSignalBlocker quiet(edit);
        edit->SetValue(ConvertToMassSystem(massSystem, value));
    };
    show(EditX, position.X);
    show(EditY, position.Y);
    show(EditWidth, position.Width);
    show(EditHeight, position.Height);
    show(EditHeightMax, position.HeightMax);
    show(EditHeightMin, position.HeightMin);
    {
        const QSignalBlocker quiet(ComboBoxPos);
        // A placement code beyond ppRight has no entry and is shown as the first one.
        ComboBoxPos->setCurrentIndex(position.Placement <= ppRight ? position.Placement : 0);
    }
    {
        const QSignalBlocker quiet(CheckBoxAutoHeight);
        // The flag counts only where the property allows automatic height; otherwise the box is
        // unchecked, which also keeps the two limit panels hidden.
        CheckBoxAutoHeight->setChecked(position.AutoHeightAllowed && position.AutoHeight);
    }
    UpdateControls();
}

// An empty selection has index -1 and counts as 0, free placement, so callers can compare the
// result with the placement codes directly.
int TFormPrintPropertyDlgPosition::Anchoring() const
{
    const int k = ComboBoxPos->currentIndex();
    return k >= 0 && k <= 4 ? k : 0;
}

void TFormPrintPropertyDlgPosition::UpdateControls()
{
    const int k = Anchoring();
    // An anchored object sits at an edge of its area, so X and Y matter for free placement alone.
    EditX->setEnabled(k == ppFree);
    EditY->setEnabled(k == ppFree);
    // Objects at the top or bottom span the full width, so there is no width to enter.
    EditWidth->setEnabled(k != ppTop && k != ppBottom);
    // Relies on the code order: free, top and bottom pass, while left and right take the full
    // height of the area.
    EditHeight->setEnabled(k <= ppBottom);
    CheckBoxAutoHeight->setEnabled(k <= ppTop);
    CheckBoxAutoHeight->setVisible(m_position != nullptr && m_position->AutoHeightAllowed);
    PanelMaxHeight->setVisible(CheckBoxAutoHeight->isChecked());
    PanelMinHeight->setVisible(CheckBoxAutoHeight->isChecked());
    PaintBox->update();
}

void TFormPrintPropertyDlgPosition::ButtonPanelClickOk()
{
    if (m_position != nullptr) {
        TPrintPosition &position = *m_position;
        // Fields disabled by the anchoring are written too, so X and Y are still there when the
        // object is set free again.
        position.X = ConvertFromMassSystem(m_massSystem, EditX->Value());
        position.Y = ConvertFromMassSystem(m_massSystem, EditY->Value());
        position.Width = ConvertFromMassSystem(m_massSystem, EditWidth->Value());
        position.Height = ConvertFromMassSystem(m_massSystem, EditHeight->Value());
        position.HeightMax = ConvertFromMassSystem(m_massSystem, EditHeightMax->Value());
        position.HeightMin = ConvertFromMassSystem(m_massSystem, EditHeightMin->Value());
        position.Placement = quint8(Anchoring());
        position.AutoHeight = CheckBoxAutoHeight->isChecked();
    }
    accept();
}

// Pixels per layout unit, chosen so that the longer side of the area takes 90 percent of the box
// width. For a box 200 wide and a page of 2100 by 2970 this is 180 / 2970, about 0.0606. The 1 in
// the maximum prevents a division by zero while no area is known.
double TFormPrintPropertyDlgPosition::Scale(const QSize &box) const
{
    return 0.9 * box.width() / double(std::max({ 1, PageWidth, PageHeight }));
}

// Centres the area in the box and scales the point. In a box of 200 by 240, that page is about 127
// by 180 pixels, so its origin lands at (36, 30) and its far corner at (164, 210).
QPoint TFormPrintPropertyDlgPosition::Map(const QSize &box, double x, double y) const
{
    const double s = Scale(box);
    return QPoint(int(std::lround((box.width() - s * PageWidth) / 2 + x * s)),
        int(std::lround((box.height() - s * PageHeight) / 2 + y * s)));
}

QRect TFormPrintPropertyDlgPosition::PagePixels(const QSize &box) const
{
    // QRect counts both corner pixels, so from 36 to 164 it is 129 pixels wide.
    return QRect(Map(box, 0, 0), Map(box, PageWidth, PageHeight));
}

QList<QRect> TFormPrintPropertyDlgPosition::OutlinePixels(const QSize &box) const
{
    const double x = ConvertFromMassSystem(m_massSystem, EditX->Value());
    const double y = ConvertFromMassSystem(m_massSystem, EditY->Value());
    const double w = ConvertFromMassSystem(m_massSystem, EditWidth->Value());
    const double h = ConvertFromMassSystem(m_massSystem, EditHeight->Value());
    const auto rect = [&](double left, double top, double right, double bottom) {
        return QRect(Map(box, left, top), Map(box, right, bottom));
    };
    switch (Anchoring()) {
    case ppTop:
        return { rect(0, 0, PageWidth, h) };
    case ppBottom:
        // Measured up from the lower edge: height 200 on a page of 2970 runs from 2770 to 2970.
        return { rect(0, PageHeight - h, PageWidth, PageHeight) };
    case ppLeft:
        return { rect(0, 0, w, PageHeight) };
    case ppRight:
        return { rect(PageWidth - w, 0, PageWidth, PageHeight) };
    default:
        // A free object appears twice, shifted by the margins of each side. The back must come
        // first, because PaintPreview() draws index 0 dotted.
        return {
            rect(BackMargin.X + x, BackMargin.Y + y, BackMargin.X + x + w, BackMargin.Y + y + h),
            rect(FrontMargin.X + x, FrontMargin.Y + y, FrontMargin.X + x + w, FrontMargin.Y + y + h)
        };
    }
}

bool TFormPrintPropertyDlgPosition::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PaintBox && event->type() == QEvent::Paint) {
        // Returning true afterwards keeps the event from the widget, so nothing paints over the
        // preview.
        PaintPreview(*PaintBox);
        return true;
    }
    return TZubForm::eventFilter(watched, event);
}

void TFormPrintPropertyDlgPosition::PaintPreview(QWidget &target)
{
    QPainter painter(&target);
    const QSize box = target.size();
    const QRect page = PagePixels(box);
    // The shadow grows with the box: 6 pixels at a height of 240.
    const int shadow = box.height() / 40;
    painter.fillRect(page.translated(shadow, shadow), Qt::black);
    painter.fillRect(page, Qt::white);

    painter.setCompositionMode(QPainter::CompositionMode_Source);
    const auto guides = [&](const TPrintPoint &margin, Qt::PenStyle style) {
        painter.setPen(QPen(Qt::red, 0, style));
        // A margin of zero gets no line, since it would just cover the page edge. Pen width 0
        // gives a line one pixel wide.
        if (margin.X != 0)
            painter.drawLine(Map(box, margin.X, 0), Map(box, margin.X, PageHeight));
        if (margin.Y != 0)
            painter.drawLine(Map(box, 0, margin.Y), Map(box, PageWidth, margin.Y));
    };
    guides(BackMargin, Qt::DotLine);
    // The front guides come second, so where both margins are equal the solid line covers the
    // dotted one.
    guides(FrontMargin, Qt::SolidLine);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);

    try {
        painter.setBrush(Qt::NoBrush);
        const QList<QRect> outlines = OutlinePixels(box);
        for (int i = 0; i < outlines.size(); ++i) {
            // Testing the index alone would not do: an anchored object has a single outline, also
            // at index 0, and that one is drawn solid.
            const bool dotted = Anchoring() == ppFree && i == 0;
            painter.setPen(QPen(Qt::black, 0, dotted ? Qt::DotLine : Qt::SolidLine));
            painter.drawRect(outlines[i]);
        }
    } catch (...) {
        // the guides already drawn stay
    }
}
