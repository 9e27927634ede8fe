/*
 * Runs a modal editor on a private copy of the style, so the caller's object changes only in
 * WriteBack. Init loads the copy and fills the controls; after that a change in a size, count or
 * line control goes through ApplyControls, which writes the copy and ends in UpdateCellCombo, and
 * choosing another cell goes to UpdateCellCombo directly. UpdateCellCombo rebuilds the cell list,
 * shows the common line widths and refreshes the preview. The flag m_updating is shared by these
 * steps: while it is set, control signals are ignored, so values set by code are not taken for
 * user input.
 */
#include "print/editor/widgets/zub_formular_field_dlg.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_page_control.h"
#include "print/zub_print_layout_values.h"

#include "controls/zub_float_spin_edit.h"
#include "controls/zub_pen_width_combo.h"
#include "ui/widgets/zub_form_utils.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// Maps the index of a line list to its field. The order left, right, top, bottom has to match
// LineCombos and the caption and name arrays in the constructor. The result is a reference, so the
// same helper serves for reading in UpdateCellCombo and for writing in ApplyControls.
qint32 &Line(TPrintPropertyFormularFieldElement &cell, size_t line)
{
    switch (line) {
    case 0:
        return cell.LineLeft;
    case 1:
        return cell.LineRight;
    case 2:
        return cell.LineTop;
    default:
        return cell.LineBottom;
    }
}

} // namespace

TPrintPainterDlg::TPrintPainterDlg()
{
    // 1000 layout units fall on 500 pixels, so one unit is half a pixel and a box 60 units wide is
    // drawn 30 pixels wide.
    SetClientSize(500, 500);
    SetPageSize(1000, 1000);
}

// The signals are connected last, so filling the lists and setting the ranges here cannot run
// ApplyControls on half-built controls.
TFormFormularFieldDlg::TFormFormularFieldDlg(int massSystem)
    : TFormPrintPropertyDlgBase(u"FormFormularFieldDlg"_s, u"!!Formularfeld definieren ..."_s)
    , m_work(std::make_unique<TPrintPropertyFormularFieldStyle>(u"Text"_s, nullptr, u"Text"_s))
{
    m_massSystem = massSystem;
    auto *general = Translated(new QGroupBox(Content), u"!!Allgemeines"_s);
    auto *generalForm = new QFormLayout(general);
    auto *sizes = new QFormLayout();
    EditWidth = AddLengthEdit(
        sizes, u"EditWidth"_s, TranslateW(u"!!Breite:"_s), 0, 10000, 0.1, massSystem);
    EditHeight = AddLengthEdit(
        sizes, u"EditHeight"_s, TranslateW(u"!!Höhe:"_s), 0, 10000, 0.1, massSystem);
    generalForm->addRow(sizes);
    EditCharCount = new QSpinBox(general);
    EditCharCount->setObjectName(u"EditCharCount"_s);
    // The minimum of 1 means that ApplyControls leaves at least one box in the working copy.
    EditCharCount->setRange(1, 999);
    generalForm->addRow(TranslateW(u"!!Anzahl Zeichen:"_s), EditCharCount);
    ContentLayout->addWidget(general);

    auto *cells = new QWidget(Content);
    auto *cellsForm = new QFormLayout(cells);
    cellsForm->setContentsMargins(0, 0, 0, 0);
    ComboBoxFieldSelect = new QComboBox(cells);
    ComboBoxFieldSelect->setObjectName(u"ComboBoxFieldSelect"_s);
    ComboBoxFieldSelect->addItem(TranslateW(u"!!Alle"_s));
    ComboBoxFieldSelect->setCurrentIndex(0);
    cellsForm->addRow(TranslateW(u"!!Einstellung für Zelle:"_s), ComboBoxFieldSelect);
    ContentLayout->addWidget(cells);

    auto *frame = Translated(new QGroupBox(Content), u"!!Rahmen"_s);
    auto *frameGrid = new QGridLayout(frame);
    const QString captions[]
        = { u"!!Linie links"_s, u"!!Linie rechts"_s, u"!!Linie oben"_s, u"!!Linie unten"_s };
    const QString names[]
        = { u"ComboLineLeft"_s, u"ComboLineRight"_s, u"ComboLineTop"_s, u"ComboLineBottom"_s };
    for (size_t i = 0; i < LineCombos.size(); ++i) {
        auto *combo = new TPenWidthCombo(frame);
        combo->setObjectName(names[i]);
        LineCombos[i] = combo;
        // Two lists side by side, each with its caption in the row above: index 2 (top) gets its
        // caption in row 2 and its list in row 3, both in column 0.
        frameGrid->addWidget(
            new QLabel(TranslateW(captions[i]), frame), int(i / 2) * 2, int(i % 2));
        frameGrid->addWidget(combo, int(i / 2) * 2 + 1, int(i % 2));
    }
    // entry i stands for line width i
    TPenWidthCombo *bottom = LineCombos[3];
    // The entry index is stored as the line width without conversion, so index 0 has to stay "no
    // line" and no entry may be inserted between the numbers.
    bottom->clear();
    bottom->addItem(TranslateW(u"!!Keine Linie"_s));
    for (int width = 1; width <= 10; ++width)
        bottom->addItem(QString::number(width));
    for (size_t i = 0; i < 3; ++i) {
        LineCombos[i]->clear();
        for (int entry = 0; entry < bottom->count(); ++entry)
            LineCombos[i]->addItem(bottom->itemText(entry));
    }
    ContentLayout->addWidget(frame);

    auto *preview = Translated(new QGroupBox(Content), u"!!Vorschau"_s);
    preview->setObjectName(u"PanelPreview"_s);
    auto *previewLayout = new QVBoxLayout(preview);
    ScrollBoxPreview = new QScrollArea(preview);
    ScrollBoxPreview->setObjectName(u"ScrollBoxPreview"_s);
    ScrollBoxPreview->setWidgetResizable(false);
    pbPreview = new QWidget();
    pbPreview->setObjectName(u"pbPreview"_s);
    // Qt does not erase the background for a widget with this attribute; PaintPreview therefore
    // has to fill the whole area itself.
    pbPreview->setAttribute(Qt::WA_OpaquePaintEvent);
    pbPreview->installEventFilter(this);
    // The scroll area takes ownership of the widget, which was created without a parent.
    ScrollBoxPreview->setWidget(pbPreview);
    previewLayout->addWidget(ScrollBoxPreview);
    ContentLayout->addWidget(preview, 1);

    const auto apply = [this] {
        if (!m_updating)
            ApplyControls();
    };
    connect(EditWidth, &QDoubleSpinBox::valueChanged, this, apply);
    connect(EditHeight, &QDoubleSpinBox::valueChanged, this, apply);
    connect(EditCharCount, &QSpinBox::valueChanged, this, apply);
    for (TPenWidthCombo *combo : LineCombos)
        connect(combo, &QComboBox::currentIndexChanged, this, apply);
    connect(ComboBoxFieldSelect, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_updating)
            UpdateCellCombo();
    });
}

// Defined here because the header only forward-declares the style class, and the unique_ptr needs
// the complete type to delete it.
TFormFormularFieldDlg::~TFormFormularFieldDlg() = default;

void TFormFormularFieldDlg::Init(TPrintPropertyFormularFieldStyle &style)
{
    // Only the address is kept, so the style has to outlive the dialog.
    m_style = &style;
    m_work->Assign(style);
    // Without the flag, setting the character count would already run ApplyControls, which would
    // overwrite the copy's width and height with the edits' old values before they are loaded.
    m_updating = true;
    EditCharCount->setValue(m_work->GetCellCount());
    SetLengthEditValue(*EditWidth, m_massSystem, m_work->Width);
    SetLengthEditValue(*EditHeight, m_massSystem, m_work->Height);
    m_updating = false;
    UpdateCellCombo();
}

QList<int> TFormFormularFieldDlg::SelectedCells() const
{
    QList<int> cells;
    const int chosen = ComboBoxFieldSelect->currentIndex();
    // Entry 0 and "no selection" (-1) both mean all boxes. Entry n stands for box n - 1, so "3"
    // gives cell index 2.
    if (chosen <= 0) {
        for (int i = 0; i < m_work->GetCellCount(); ++i)
            cells.append(i);
    } else if (chosen <= m_work->GetCellCount()) {
        cells.append(chosen - 1);
    }
    return cells;
}

void TFormFormularFieldDlg::ApplyControls()
{
    m_work->Width = LengthEditValue(*EditWidth, m_massSystem);
    m_work->Height = LengthEditValue(*EditHeight, m_massSystem);
    // new boxes take the lines of the last one
    while (m_work->GetCellCount() < EditCharCount->value()) {
        auto cell = std::make_unique<TPrintPropertyFormularFieldElement>();
        if (m_work->GetCellCount() > 0)
            *cell = *m_work->GetCell(m_work->GetCellCount() - 1);
        m_work->AddCell(std::move(cell));
    }
    // Boxes are dropped from the end, so the remaining ones keep their lines and their numbers.
    while (m_work->GetCellCount() > EditCharCount->value())
        m_work->DeleteCell(m_work->GetCellCount() - 1);
    // Read after the count was adjusted, so that "all" includes the new boxes and no removed box
    // is accessed.
    const QList<int> cells = SelectedCells();
    for (size_t line = 0; line < LineCombos.size(); ++line) {
        const int width = LineCombos[line]->currentIndex();
        // No selection means that the boxes differ in this line or have a width outside the list.
        // Skipping it keeps their individual values when something else is changed.
        if (width < 0)
            continue;
        for (int cell : cells)
            Line(*m_work->GetCell(cell), line) = width;
    }
    UpdateCellCombo();
}

void TFormFormularFieldDlg::UpdateCellCombo()
{
    // The previous state is restored at the end instead of simply clearing the flag, so a caller
    // that has set it stays protected.
    const bool wasUpdating = m_updating;
    m_updating = true;
    const int count = m_work->GetCellCount();
    // Read before entries are removed, because removing the current entry makes the combo box
    // choose another one by itself. With box 5 chosen and the count reduced to 3, the old index 5
    // is above 3 and the choice returns to "all".
    const int chosen = ComboBoxFieldSelect->currentIndex();
    while (ComboBoxFieldSelect->count() > count + 1)
        ComboBoxFieldSelect->removeItem(ComboBoxFieldSelect->count() - 1);
    if (chosen < 0 || chosen > count)
        ComboBoxFieldSelect->setCurrentIndex(0);
    // The entry count before the insertion is the number of the next box, since entry 0 is "all":
    // with one entry present, "1" is added.
    while (ComboBoxFieldSelect->count() < count + 1)
        ComboBoxFieldSelect->addItem(QString::number(ComboBoxFieldSelect->count()));

    const QList<int> cells = SelectedCells();
    for (size_t line = 0; line < LineCombos.size(); ++line) {
        // Stays -1 for an empty selection and returns to -1 at the first difference: widths 2, 2,
        // 3 give no selection, 2, 2, 2 select entry 2.
        int common = -1;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const int width = Line(*m_work->GetCell(cells[i]), line);
            if (i == 0) {
                common = width;
            } else if (width != common) {
                common = -1;
                break;
            }
        }
        LineCombos[line]->setCurrentIndex(
            common >= 0 && common < LineCombos[line]->count() ? common : -1);
    }
    m_updating = wasUpdating;
    UpdatePreviewSize();
    pbPreview->update();
}

std::unique_ptr<TPrintDataTextFormularObject> TFormFormularFieldDlg::PreviewObject() const
{
    auto object = std::make_unique<TPrintDataTextFormularObject>(nullptr);
    // Without a style, or when its owner is no form field, the cast gives null and the size is
    // computed from the working copy instead: 5 boxes of 60 units make a width of 300.
    auto *node = m_style ? dynamic_cast<TPrintDataTextFormularObject *>(m_style->Owner()) : nullptr;
    TPrintPosition position = object->Pos->Position;
    if (node != nullptr) {
        object->Assign(*node);
        position = object->Pos->Position;
    } else {
        position.Height = m_work->Height;
        position.Width = m_work->GetCellCount() * m_work->Width;
    }
    position.X = 0;
    position.Y = 0;
    object->Pos->SetPosition(position);
    TPrintPropertyColor *back = object->GetBackColor();
    // The field's own background is switched off, so the white that PaintPreview fills in shows
    // through.
    if (!back->Transparent) {
        back->Transparent = true;
        back->Color = 0xFFFFFF;
    }
    // Comes after the node's Assign, so the edited values of the working copy are the ones drawn
    // and not those stored in the layout.
    object->FormularFieldOptions->Assign(*m_work);
    return object;
}

void TFormFormularFieldDlg::UpdatePreviewSize()
{
    const std::unique_ptr<TPrintDataTextFormularObject> object = PreviewObject();
    TPrintPainterDlg painter;
    const TPrintPosition &position = object->Pos->Position;
    const QSize box(std::max(10, painter.ToPixels(position.Width) + 10),
        std::max(10, painter.ToPixels(position.Height) + 10));
    // The preview takes the full size of the field plus a margin of 10 pixels; the scroll area's
    // minimum size is capped, so a larger field is scrolled.
    pbPreview->setFixedSize(box);
    const QSize most(ScaleValue(460), ScaleValue(200));
    ScrollBoxPreview->setMinimumSize(
        std::min(box.width() + 20, most.width()), std::min(box.height() + 20, most.height()));
}

void TFormFormularFieldDlg::PaintPreview()
{
    const std::unique_ptr<TPrintDataTextFormularObject> object = PreviewObject();
    QPainter canvas(pbPreview);
    canvas.fillRect(pbPreview->rect(), Qt::white);
    TPrintPainterDlg painter;
    painter.SetCanvas(&canvas);
    QString sample;
    // The numbers are strung together, which gives at least one character per box: 3 boxes give
    // "123", 12 boxes give a text of 15 characters.
    for (int i = 1; i <= m_work->GetCellCount(); ++i)
        sample += QString::number(i);
    object->PaintText(painter, sample);
}

bool TFormFormularFieldDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Qt allows a QPainter on a widget only during its paint event, so the drawing is done from
    // here. Returning true keeps the widget's own paint handling from running afterwards.
    if (watched == pbPreview && event->type() == QEvent::Paint) {
        PaintPreview();
        return true;
    }
    return TFormPrintPropertyDlgBase::eventFilter(watched, event);
}

void TFormFormularFieldDlg::WriteBack()
{
    // The pointer is null until Init has run.
    if (m_style != nullptr)
        m_style->Assign(*m_work);
}

int TFormFormularFieldDlg::Execute(
    const QPoint &, TPrintPropertyFormularFieldStyle &style, int massSystem)
{
    TFormFormularFieldDlg dialog(massSystem);
    dialog.Init(style);
    return dialog.RunModal();
}
