/*
 * Provides two modal dialogs with live previews, one for the page margins of front and back, one
 * for the alignment and inner margins of an object. Values are shown in the chosen mass system and
 * converted when they are loaded, previewed and written back. Edits trigger a redraw from the
 * controls' current values, and the target changes in WriteBack. Load must come first, since it
 * supplies the target and, for the alignment, the object's size that limits and scales the
 * margins.
 */
#include "print/editor/widgets/zub_print_property_dlg_offset.h"

#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_properties.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_qk_label.h"
#include "foundation/core/zub_value_helpers.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPen>
#include <QToolButton>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace
{

// A page-sized box that draws one rectangle, given by a function of its size.
class TPreviewBox : public QWidget
{
public:
    TPreviewBox(QWidget *parent, std::function<QRect(const QSize &)> area)
        : QWidget(parent)
        , m_area(std::move(area))
    {
        // 84 to 119 is close to the ratio 2100 to 2970 by which PreviewRect scales, so the page is
        // not visibly distorted at this size.
        setMinimumSize(84, 119);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.setPen(QPen(Qt::black));
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        // The rectangle is computed anew at each paint, so a call of update() is enough to show
        // changed values.
        painter.drawRect(m_area(size()));
    }

private:
    std::function<QRect(const QSize &)> m_area;
};

} // namespace

// --- page margins ---------------------------------------------------------------------------

TFormPrintPropertyDlgOffset::TFormPrintPropertyDlgOffset(int massSystem)
    : TFormPrintPropertyDlgBase(u"FormPrintPropertyDlgOffset"_s, u"!!Seitenränder definieren..."_s)
{
    m_massSystem = massSystem;
    auto *row = new QHBoxLayout;
    const auto side
        = [&](const QString &caption, const QString &xName, const QString &yName,
              TQKFloatSpinEdit *&x, TQKFloatSpinEdit *&y, QWidget *&box, const QString &boxName) {
              auto *group = new QGroupBox(caption, Content);
              auto *form = new QFormLayout(group);
              x = AddLengthEdit(form, xName, u"!!Koordinate X"_s, -100, 100, 0.1, massSystem);
              y = AddLengthEdit(form, yName, u"!!Koordinate Y"_s, -100, 100, 0.1, massSystem);
              // The local pointers are captured by value, so the paint function keeps the two
              // edits of its own side after this lambda has returned. The edits and the box also
              // go out through the reference parameters into the members.
              TQKFloatSpinEdit *ex = x;
              TQKFloatSpinEdit *ey = y;
              box = new TPreviewBox(group, [this, ex, ey](const QSize &size) {
                  return PreviewRect(m_massSystem, ex->Value(), ey->Value(), size, size);
              });
              box->setObjectName(boxName);
              form->addRow(box);
              row->addWidget(group);
          };
    side(u"!!Rand Vorderseite"_s, u"EditLiX"_s, u"EditLiY"_s, EditLiX, EditLiY, PaintBox,
        u"PaintBox"_s);
    side(u"!!Rand Rückseite"_s, u"EditREX"_s, u"EditREY"_s, EditREX, EditREY, PaintBox1,
        u"PaintBox1"_s);
    ContentLayout->addLayout(row);
    // Connected after both sides exist, because a change in any of the four edits repaints both
    // boxes.
    for (TQKFloatSpinEdit *edit : { EditREX, EditREY, EditLiX, EditLiY })
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] {
            PaintBox->update();
            PaintBox1->update();
        });
}

QRect TFormPrintPropertyDlgOffset::PreviewRect(
    int massSystem, double x, double y, const QSize &paintBox, const QSize &panel)
{
    // Scales tenths of a millimetre to pixels on a page 2100 wide. A converted x of 210 in a box
    // 84 wide gives 8.4, rounded to 8.
    const int px = int(std::lround(ConvertFromMassSystem(massSystem, x) * paintBox.width() / 2100));
    const int py
        = int(std::lround(ConvertFromMassSystem(massSystem, y) * paintBox.height() / 2970));
    // A positive offset moves the left or top edge inwards, a negative one pulls in the opposite
    // edge. With a width of 84, px = 8 spans 8 to 84, and px = -8 spans 0 to 76.
    const int left = px < 0 ? 0 : px;
    const int right = px < 0 ? px + panel.width() : panel.width();
    const int top = py < 0 ? 0 : py;
    const int bottom = py < 0 ? py + panel.height() : panel.height();
    // QRect built from two points includes both corners, hence the minus 1: the span 8 to 84
    // becomes the pixels 8 to 83, which is 76 wide.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

void TFormPrintPropertyDlgOffset::Load(TPrintOffset &offset)
{
    m_offset = &offset;
    // The edits with RE in their names hold the back side, those with Li the front; WriteBack has
    // to use the same pairing.
    SetLengthEditValue(*EditREX, m_massSystem, offset.BackX);
    SetLengthEditValue(*EditREY, m_massSystem, offset.BackY);
    SetLengthEditValue(*EditLiX, m_massSystem, offset.FrontX);
    SetLengthEditValue(*EditLiY, m_massSystem, offset.FrontY);
}

void TFormPrintPropertyDlgOffset::WriteBack()
{
    if (!m_offset)
        return;
    m_offset->BackX = LengthEditValue(*EditREX, m_massSystem);
    m_offset->BackY = LengthEditValue(*EditREY, m_massSystem);
    m_offset->FrontX = LengthEditValue(*EditLiX, m_massSystem);
    m_offset->FrontY = LengthEditValue(*EditLiY, m_massSystem);
}

int TFormPrintPropertyDlgOffset::Execute(const QPoint &, TPrintOffset &offset, int massSystem)
{
    TFormPrintPropertyDlgOffset dialog(massSystem);
    dialog.Load(offset);
    return dialog.RunModal();
}

// --- alignment ------------------------------------------------------------------------------

TPropertyDlgAlign::TPropertyDlgAlign(int massSystem)
    : TFormPrintPropertyDlgBase(u"PropertyDlgAlign"_s, u"!!Ausrichtung definieren ..."_s)
{
    m_massSystem = massSystem;
    // A size of 0 means that no size is known. It stays so when Load finds no position, and Load
    // and UpdatePreview then use substitutes.
    m_position.X = 0;
    m_position.Y = 0;
    m_position.Width = 0;
    m_position.Height = 0;
    auto *row = new QHBoxLayout;
    PanelButtons = new QWidget(Content);
    PanelButtons->setObjectName(u"PanelButtons"_s);
    auto *grid = new QGridLayout(PanelButtons);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    static const char16_t *const names[]
        = { u"SB_TopLeft", u"Sb_TopCenter", u"SB_TopRight", u"SB_CenterLeft", u"SB_CenterCenter",
              u"SB_CenterRight", u"SB_BottomLeft", u"sb_BottomCenter", u"Sb_BottomRight" };
    static const char16_t *const hints[] = { u"!!Links/Oben", u"!!Zentriert/Oben", u"!!Rechts/Oben",
        u"!!Links/Zentriert", u"!!Zentriert/Zentriert", u"!!Rechts/Zentriert", u"!!Links/Unten",
        u"!!Zentriert/Unten", u"!!Rechts/Unten" };
    // The index ties everything together: it is the button's id, its place in both text tables and
    // the alignment code that is stored. Index 5 lies in row 1, column 2 and is centre right.
    // Reordering one table alone would mislabel the buttons.
    for (int i = 0; i < 9; ++i) {
        auto *button = new QToolButton(PanelButtons);
        button->setObjectName(QString::fromUtf16(names[i]));
        button->setToolTip(QString::fromUtf16(hints[i]));
        button->setCheckable(true);
        button->setFixedSize(ScaleValue(24), ScaleValue(24));
        group->addButton(button, i);
        grid->addWidget(button, i / 3, i % 3);
        Buttons[size_t(i)] = button;
    }
    row->addWidget(PanelButtons);

    auto *margins = new QWidget(Content);
    auto *form = new QFormLayout(margins);
    EditLeft = AddLengthEdit(form, u"EditLeft"_s, u"!!Links:"_s, 0, 10000, 0.1, massSystem);
    EditTop = AddLengthEdit(form, u"EditTop"_s, u"!!Oben:"_s, 0, 10000, 0.1, massSystem);
    EditRight = AddLengthEdit(form, u"EditRight"_s, u"!!Rechts:"_s, 0, 10000, 0.1, massSystem);
    EditBottom = AddLengthEdit(form, u"EditBottom"_s, u"!!Unten:"_s, 0, 10000, 0.1, massSystem);
    row->addWidget(margins);
    ContentLayout->addLayout(row);

    PanelCell = new QWidget(Content);
    PanelCell->setObjectName(u"PanelCell"_s);
    PanelCell->setFixedSize(ScaleValue(240), ScaleValue(90));
    PanelCell->setAutoFillBackground(true);
    // Pan_in is placed by setGeometry in UpdatePreview, so PanelCell gets no layout that would
    // move it.
    Pan_in = new QWidget(PanelCell);
    Pan_in->setObjectName(u"Pan_in"_s);
    Lb_BSP = new TQKLabel(Pan_in);
    Lb_BSP->setObjectName(u"Lb_BSP"_s);
    Lb_BSP->SetCaption(u"!!Beispieltext"_s);
    auto *inLayout = new QHBoxLayout(Pan_in);
    inLayout->setContentsMargins(0, 0, 0, 0);
    inLayout->addWidget(Lb_BSP);
    ContentLayout->addWidget(PanelCell, 0, Qt::AlignHCenter);

    connect(group, &QButtonGroup::idClicked, this, [this] { UpdatePreview(); });
    for (TQKFloatSpinEdit *edit : { EditLeft, EditTop, EditRight, EditBottom })
        connect(edit, &QDoubleSpinBox::valueChanged, this, [this] { UpdatePreview(); });
}

void TPropertyDlgAlign::Load(TPrintPropertyAlign &property)
{
    // Setting limits and values emits valueChanged, which would draw the preview from half-loaded
    // margins. The flag reduces those calls to a plain full-size placement.
    m_loading = true;
    m_property = &property;
    TPrintConfigBaseObject *node = property.Owner();
    if (node) {
        if (auto *position = dynamic_cast<TPrintPropertyPosition *>(node->FindProperty(u"Pos"_s)))
            m_position.Assign(position->Position);
        if (auto *option
            = dynamic_cast<TPrintPropertyFlagOption *>(node->FindProperty(u"Option"_s))) {
            // Option values 0 to 3 index this table, so 1 turns the sample text by 270 degrees and
            // 3 by 90. Higher values leave the angle as it is.
            static const int angles[] = { 0, 270, 180, 90 };
            if (option->Value() < 4)
                Lb_BSP->SetAngle(angles[option->Value()]);
        }
    }
    const double width = ConvertToMassSystem(m_massSystem, m_position.Width);
    const double height = ConvertToMassSystem(m_massSystem, m_position.Height);
    // an object without a size limits the margins to 10 mm
    const double tenMillimetres = ConvertToMassSystem(m_massSystem, 100);
    // The limits are set before the values because a spin box clamps to its current range; a
    // smaller limit from an earlier Load could otherwise cut a valid margin.
    EditLeft->setMaximum(m_position.Width == 0 ? tenMillimetres : width);
    EditRight->setMaximum(m_position.Width == 0 ? tenMillimetres : width);
    EditTop->setMaximum(m_position.Height == 0 ? tenMillimetres : height);
    EditBottom->setMaximum(m_position.Height == 0 ? tenMillimetres : height);
    // Margins is a rectangle type used for four distances: Width holds the right margin and Height
    // the bottom one, not a size.
    SetLengthEditValue(*EditLeft, m_massSystem, property.Margins.X);
    SetLengthEditValue(*EditTop, m_massSystem, property.Margins.Y);
    SetLengthEditValue(*EditRight, m_massSystem, property.Margins.Width);
    SetLengthEditValue(*EditBottom, m_massSystem, property.Margins.Height);
    // A code of 9 or more presses no button, and PressedAlign then reports 0, top left.
    if (property.Align < 9)
        Buttons[property.Align]->setChecked(true);
    // Must be cleared before the call below, which would otherwise take the short path for
    // loading.
    m_loading = false;
    UpdatePreview();
}

int TPropertyDlgAlign::PressedAlign() const
{
    int pressed = 0;
    for (int i = 0; i < 9; ++i) {
        if (Buttons[size_t(i)]->isChecked())
            pressed = i;
    }
    return pressed;
}

void TPropertyDlgAlign::UpdatePreview()
{
    const int cw = PanelCell->width();
    const int ch = PanelCell->height();
    if (m_loading) {
        Pan_in->setGeometry(0, 0, cw, ch);
        return;
    }
    // an object without a size stands for the whole cell
    const double w = m_position.Width == 0 ? cw : m_position.Width;
    // The substitute also avoids a division by zero further down and makes the factor 1, so a
    // margin of 30 then takes 30 pixels.
    const double h = m_position.Height == 0 ? ch : m_position.Height;
    const double left = LengthEditValue(*EditLeft, m_massSystem);
    const double top = LengthEditValue(*EditTop, m_massSystem);
    const double right = LengthEditValue(*EditRight, m_massSystem);
    const double bottom = LengthEditValue(*EditBottom, m_massSystem);
    // Margins are scaled by cell size over object size. With a cell 240 wide, an object of 480, a
    // left margin of 60 and a right one of 120, x is 30 and the width 240 - 30 - 60 = 150.
    const int x = int(std::lround(cw / w * left));
    const int y = int(std::lround(ch / h * top));
    Pan_in->setGeometry(x, y, cw - x - int(std::lround(cw / w * right)),
        ch - y - int(std::lround(ch / h * bottom)));
    const int code = PressedAlign();
    static const Qt::Alignment horizontal[] = { Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight };
    static const Qt::Alignment vertical[] = { Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom };
    // Splits the code as the button grid does: 7 gives column 1, centred, and row 2, bottom.
    Lb_BSP->SetAlignment(horizontal[code % 3] | vertical[code / 3]);
}

void TPropertyDlgAlign::WriteBack()
{
    if (!m_property)
        return;
    // The code is between 0 and 8, so it fits the narrow type.
    m_property->SetAlign(quint8(PressedAlign()));
    m_property->SetMargins(LengthEditValue(*EditLeft, m_massSystem),
        LengthEditValue(*EditTop, m_massSystem), LengthEditValue(*EditRight, m_massSystem),
        LengthEditValue(*EditBottom, m_massSystem));
}

int TPropertyDlgAlign::Execute(const QPoint &, TPrintPropertyAlign &property)
{
    // The mass system comes from the property, so the edits are built in its unit before Load
    // fills them.
    TPropertyDlgAlign dialog(property.MassSystem());
    dialog.Load(property);
    return dialog.RunModal();
}
