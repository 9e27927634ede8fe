// The column filters and the search of the parts grid.

#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include "partslist/widgets/zub_info_panel.h"
#include "partslist/widgets/zub_stueck_grid_model.h"

#include "model/zub_field_types.h"
#include "controls/zub_filter_control.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QHeaderView>
#include <QScreen>
#include <QTableView>

using namespace Qt::StringLiterals;

// Opens the one shared filter control over the header of a column. The choice comes back later
// through FilterChosen, which finds its column in m_filterColumn.
void TFormZeichnungStueckliste::OpenColumnFilter(int column)
{
    // ColumnAt answers -1 for a point outside the header, so negative columns arrive here and are
    // ignored. Column 0 takes no filter.
    if (column <= 0 || column >= m_columns.Count() || !m_columns.GetItem(column)->FilterEnabled)
        return;
    const TColDescription &description = *m_columns.GetItem(column);
    m_filterColumn = column;
    QHeaderView *header = m_grid->horizontalHeader();
    const int minimum = description.DataType == FeldTyp::Aufzaehlungsliste ? 125 : 100;
    const qreal scale = logicalDpiX() > 0 ? logicalDpiX() / 96.0 : 1.0;
    // The control is as wide as the header section but not below the minimum, which is given for
    // 96 dpi. At 144 dpi the scale is 1.5, so 100 becomes 150 and a section of 120 still gets a
    // control of 150.
    const int width = std::max(header->sectionSize(column), int(minimum * scale));
    const QPoint topLeft
        = header->mapTo(m_panelGrid, QPoint(header->sectionViewportPosition(column), 0));

    // Each service is fetched in its own try, so one that throws leaves the others usable. The
    // control is then set up with null or, for the language, with GetLanguage.
    TZubDbsBase *database = nullptr;
    TVisObject *display = nullptr;
    QString language;
    try {
        database = GetDbs();
    } catch (const std::exception &) {
        database = nullptr;
    }
    try {
        display = GetVisObject();
    } catch (const std::exception &) {
        display = nullptr;
    }
    try {
        GetDataBaseLanguage(language);
    } catch (const std::exception &) {
        language = GetLanguage();
    }
    m_filterControl->setEnabled(true);
    m_filterControl->Setup(database, display, description.DataType, description.TableName,
        description.FieldName, language);
    m_filterControl->setGeometry(QRect(topLeft, QSize(width, m_filterControl->height())));
    m_filterControl->show();
    m_filterControl->raise();
    // The choices come from rows that are not hidden, so they reflect the filters already set on
    // other columns.
    m_filterControl->SetValues(ColumnFilterChoices(
        m_rows, column, description.DataType, [this](int row) { return !IsRowHidden(row); }));
    // A Boolean filter is stored as "1" but shown by its yes text, so the stored value is
    // translated before it goes into the control.
    QString current = description.FilterValue;
    if (description.DataType == FeldTyp::Boolean && current == u"1"_s)
        current = FilterYesText();
    m_filterControl->SetValue(current);
    // The list drops down only once control is back in the event loop. The control may have been
    // hidden by then, for example by ClearFilterValues, hence the check for visibility.
    QMetaObject::invokeMethod(
        this,
        [this]() {
            if (m_filterControl->isVisible())
                m_filterControl->DropDown();
        },
        Qt::QueuedConnection);
}

// Stores the chosen value in the column that OpenColumnFilter noted and refills the grid. Without
// a noted column it only closes the control.
void TFormZeichnungStueckliste::FilterChosen()
{
    const int column = m_filterColumn;
    if (column > 0 && column < m_columns.Count()) {
        m_columns.GetItem(column)->FilterValue = FilterValueFromChoice(m_filterControl->GetValue());
        UpdateHeaderPicture(column);
        FillGrid();
    }
    m_filterControl->hide();
    // Reset before CloseUp, so that a further call of this method finds column -1 and changes no
    // filter.
    m_filterColumn = -1;
    m_filterControl->CloseUp();
}

// Returns the logical column under a screen point, which stays the index into m_columns even if
// header sections are moved. The result is -1 outside the header and also behind its last section.
int TFormZeichnungStueckliste::ColumnAt(const QPoint &screenPoint) const
{
    QHeaderView *header = m_grid->horizontalHeader();
    const QPoint local = header->viewport()->mapFromGlobal(screenPoint);
    if (!header->viewport()->rect().contains(local))
        return -1;
    return header->logicalIndexAt(local.x());
}

void TFormZeichnungStueckliste::OpenColumnFilterAt(const QPoint &screenPoint)
{
    OpenColumnFilter(ColumnAt(screenPoint));
}

void TFormZeichnungStueckliste::RemoveColumnFilterAt(const QPoint &screenPoint)
{
    RemoveColumnFilter(ColumnAt(screenPoint));
}

// Tests the same conditions as OpenColumnFilter, so a true answer means that opening the filter at
// this point will take effect.
bool TFormZeichnungStueckliste::IsFilterColumnAt(const QPoint &screenPoint) const
{
    const int column = ColumnAt(screenPoint);
    return column > 0 && column < m_columns.Count() && m_columns.GetItem(column)->FilterEnabled;
}

bool TFormZeichnungStueckliste::IsActiveFilterColumnAt(const QPoint &screenPoint) const
{
    const int column = ColumnAt(screenPoint);
    return column > 0 && IsFilterActive(column);
}

// Empties the value but leaves FilterEnabled alone, so the column can be filtered again at once.
void TFormZeichnungStueckliste::RemoveColumnFilter(int column)
{
    if (column <= 0 || column >= m_columns.Count())
        return;
    m_columns.GetItem(column)->FilterValue.clear();
    UpdateHeaderPicture(column);
    FillGrid();
}

// Closes the control first, as its column's value is about to go. The grid is refilled once after
// the loop and not per column.
void TFormZeichnungStueckliste::ClearFilterValues()
{
    m_filterControl->hide();
    m_filterColumn = -1;
    for (int c = 0; c < m_columns.Count(); ++c)
        m_columns.GetItem(c)->FilterValue.clear();
    m_model->HeaderChanged(0, m_columns.Count() - 1);
    FillGrid();
}

// Goes further than ClearFilterValues by also switching off FilterEnabled on each column. It does
// not call FillGrid, so the rows change only with the next fill.
void TFormZeichnungStueckliste::RemoveAllFilters()
{
    m_filterControl->hide();
    m_filterColumn = -1;
    for (int c = 0; c < m_columns.Count(); ++c) {
        m_columns.GetItem(c)->FilterEnabled = false;
        m_columns.GetItem(c)->FilterValue.clear();
    }
    m_model->HeaderChanged(0, m_columns.Count() - 1);
}

bool TFormZeichnungStueckliste::IsFilterActive(int column) const
{
    // The leading :: picks the free function of the same name; without it the member would hide it
    // and the call would not compile.
    return column >= 0 && column < m_columns.Count()
        && ::IsFilterActive(*m_columns.GetItem(column));
}

bool TFormZeichnungStueckliste::AnyFilterActive() const
{
    return ::AnyFilterActive(m_columns);
}

bool TFormZeichnungStueckliste::RowPassesFilters(int row) const
{
    const TStueckRow *item = GetRow(row);
    // A row without an item does not pass.
    return item && ::RowPassesFilters(*item, m_columns);
}

void TFormZeichnungStueckliste::OpenSearchDialog()
{
    TFormInfoPanel dialog(this,
        [this](bool start, const QStringList &texts) { return SearchCallback(start, texts); });
    TZubConfig *config = nullptr;
    TZubDbsBase *database = nullptr;
    TVisObject *display = nullptr;
    QString language;
    // One try covers all four calls, so the first that throws also leaves the later ones unset.
    try {
        config = GetConfig();
        database = GetDbs();
        display = GetVisObject();
        GetDataBaseLanguage(language);
    } catch (const std::exception &) {
        // Without the catalogue every field is searched as text.
    }
    dialog.SetServices(database, display, language);
    dialog.LoadFields(config, m_layoutName);
    // Holds one entry per dialog field, an empty one where the item is null, so that positions
    // match the texts the dialog sends. It must be filled before exec, as the callback runs during
    // it, and it is cleared afterwards.
    m_searchFields.clear();
    for (int i = 0; i < dialog.FieldCount(); ++i) {
        const TItemInfo *item = dialog.Item(i);
        m_searchFields.append(item ? item->TableName + u'.' + item->Field.Name() : QString());
    }
    dialog.exec();
    m_searchFields.clear();
}

bool TFormZeichnungStueckliste::SearchCallback(bool start, const QStringList &texts)
{
    // The dialog's rows are the level's visible fields; the grid may show
    // fewer columns. Each text goes to the column of its field where the
    // fields are known, else by position.
    QStringList aligned = texts;
    // With dialog fields MAT.A, MAT.B, MAT.C, texts x, y, z and only MAT.B and MAT.C visible in
    // the grid, aligned becomes y, z.
    if (m_searchFields.size() == texts.size() && !m_searchFields.isEmpty()) {
        aligned.clear();
        for (int c = 1; c < m_columns.Count(); ++c) {
            const TColDescription &column = *m_columns.GetItem(c);
            if (!column.Visible)
                continue;
            const qsizetype at = m_searchFields.indexOf(column.TableName + u'.' + column.FieldName);
            // A column unknown to the dialog gets an empty text instead of being left out, else
            // the later texts would slip one column to the left.
            aligned.append(at >= 0 ? texts.at(at) : QString());
        }
    }
    // Continuing a search begins behind the current row: from row 4 it goes on at row 5.
    return SearchRows(aligned, start ? 0 : CurrentRowIndex() + 1);
}

bool TFormZeichnungStueckliste::SearchRows(const QStringList &texts, int startRow)
{
    // Collects the visible columns from 1 on, by the same rule as SearchCallback, so that text i
    // belongs to columns[i].
    QList<int> columns;
    for (int c = 1; c < m_columns.Count(); ++c) {
        if (m_columns.GetItem(c)->Visible)
            columns.append(c);
    }
    const int row = FindMatchingRow(m_rows, m_columns, columns, texts, startRow,
        [this](int r) { return r < m_model->rowCount() && !IsRowHidden(r); });
    if (row >= 0) {
        SelectRow(row);
        return true;
    }
    // The message appears only if the whole list was searched from row 0. A continued search that
    // finds nothing more just returns false.
    if (startRow == 0)
        ShowInfo(TranslateW(u"!!Suche nicht erfolgreich"_s));
    return false;
}
