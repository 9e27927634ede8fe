// The layout of drawing, list and buttons of the drawing and parts-grid
// frame, its progress report and its clipboard copies.

#include "partslist/widgets/zub_zeichnung_stueckliste.h"

#include "partslist/widgets/zub_stueck_grid_model.h"

#include "config/zub_user_settings.h"
#include "foundation/text/zub_html_snippets.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// --- layout -------------------------------------------------------------------------

void TFormZeichnungStueckliste::SetListBeside(bool beside)
{
    // Stored inverted, as the setting tells whether the list is below. It is written before the
    // early return, so the choice is saved even if the arrangement already fits.
    if (TZubUserSettings *settings = UserSettingsOrNull())
        settings->SetBoolean(u"\\StuecklisteUnten"_s, !beside);
    if (beside == m_listBeside)
        return;
    m_listBeside = beside;
    ArrangePanels();
}

// Enabling alone does not show the button: UpdateButtonVisibility also asks for m_orderAsButton.
// The same pair of flags governs the other two buttons.
void TFormZeichnungStueckliste::SetOrderEnabled(bool on)
{
    m_orderEnabled = on;
    UpdateButtonVisibility();
    UpdateOrderButton();
}

void TFormZeichnungStueckliste::SetDokuEnabled(bool on)
{
    m_dokuEnabled = on;
    UpdateButtonVisibility();
}

void TFormZeichnungStueckliste::SetRelatedInfoEnabled(bool on)
{
    m_relatedInfoEnabled = on;
    UpdateButtonVisibility();
}

void TFormZeichnungStueckliste::SetOrderAsButton(bool on)
{
    m_orderAsButton = on;
    UpdateButtonVisibility();
}

void TFormZeichnungStueckliste::SetDokuAsButton(bool on)
{
    m_dokuAsButton = on;
    UpdateButtonVisibility();
}

void TFormZeichnungStueckliste::SetRelInfoAsButton(bool on)
{
    m_relInfoAsButton = on;
    UpdateButtonVisibility();
}

// Changes how the buttons are laid out and not which are shown, so ArrangePanels is enough.
void TFormZeichnungStueckliste::SetSmallButtons(bool on)
{
    m_smallButtons = on;
    ArrangePanels();
}

void TFormZeichnungStueckliste::SetButtonBarHidden(bool hidden)
{
    m_buttonBarHidden = hidden;
    UpdateButtonVisibility();
}

// Zero or less means that the height is worked out from the buttons. A fixed height counts only
// for stacked buttons, not for the small ones in a row.
void TFormZeichnungStueckliste::SetFixedButtonBarHeight(int height)
{
    m_fixedBarHeight = std::max(0, height);
    ArrangePanels();
}

void TFormZeichnungStueckliste::SetFixedButtonBarWidth(int width)
{
    m_fixedBarWidth = std::max(0, width);
    ArrangePanels();
}

// A null picture clears the label. The panels are arranged anew because the logo counts in the
// height of the button bar.
void TFormZeichnungStueckliste::SetLogo(const QImage &picture)
{
    m_logo = picture;
    m_imageLogo->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
    ArrangePanels();
}

// The buttons must be switched before ArrangePanels, which reads their hidden state to decide
// whether the bar is shown at all.
void TFormZeichnungStueckliste::UpdateButtonVisibility()
{
    m_buttonBestellen->setVisible(m_orderEnabled && m_orderAsButton);
    m_buttonDoku->setVisible(m_dokuEnabled && m_dokuAsButton);
    m_buttonRelatedInfo->setVisible(m_relatedInfoEnabled && m_relInfoAsButton);
    ArrangePanels();
}

int TFormZeichnungStueckliste::ButtonBarWidth() const
{
    // A fixed width wins over everything else, even over a hidden bar.
    if (m_fixedBarWidth > 0)
        return m_fixedBarWidth;
    if (m_buttonBarHidden || m_panelButton->isHidden())
        return 0;
    // isHidden tells only what was set on the button itself. isVisible would also be false while a
    // parent is not yet shown, and the bar would then count as empty.
    const bool anyShown = !m_buttonBestellen->isHidden() || !m_buttonDoku->isHidden()
        || !m_buttonRelatedInfo->isHidden();
    // The order button's width stands for all buttons, as in ArrangeButtons, plus a margin of 8 on
    // both sides: a hint of 90 gives 106.
    return anyShown ? m_buttonBestellen->sizeHint().width() + 2 * 8 : 0;
}

// Brings splitter, list side and button bar in line with the current flags. The setters above end
// here, directly or through UpdateButtonVisibility, so it must cope with being called at any
// combination of flags.
void TFormZeichnungStueckliste::ArrangePanels()
{
    const bool anyShown = !m_buttonBestellen->isHidden() || !m_buttonDoku->isHidden()
        || !m_buttonRelatedInfo->isHidden();
    m_panelButton->setVisible(!m_buttonBarHidden && anyShown);
    m_panelHauptViewer->setVisible(m_drawingVisible);
    auto *listLayout = static_cast<QBoxLayout *>(m_panelStkListe->layout());
    // With the list below the drawing, normal buttons stand in a column next to the grid and small
    // ones share its vertical layout. The logo has no place in this arrangement.
    if (m_drawingVisible && !m_listBeside) {
        m_splitter->setOrientation(Qt::Vertical);
        listLayout->setDirection(
            m_smallButtons ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
        m_imageLogo->hide();
    } else {
        // List beside the drawing, or no drawing at all: bar and grid are stacked, and the bar has
        // room for the logo.
        m_splitter->setOrientation(Qt::Horizontal);
        listLayout->setDirection(QBoxLayout::TopToBottom);
        m_imageLogo->setVisible(!m_logo.isNull());
    }
    SizeListSide();
    ArrangeButtons();
}

void TFormZeichnungStueckliste::ArrangeButtons()
{
    if (m_panelButton->isHidden())
        return;
    const QList<QPushButton *> order { m_buttonDoku, m_buttonBestellen, m_buttonRelatedInfo };
    // The 10 are the logo's margins of 5 above and below, matching its placement at the end of
    // this method.
    const int logoHeight = m_imageLogo->isHidden() ? 0 : m_logo.height() + 10;
    int shown = 0;
    for (QPushButton *button : order) {
        if (!button->isHidden())
            ++shown;
    }
    const bool rowOfButtons = m_smallButtons;
    if (rowOfButtons) {
        const int h = 21;
        int left = 8;
        for (QPushButton *button : order) {
            if (button->isHidden())
                continue;
            const int width = button->sizeHint().width();
            button->setGeometry(left, 2, width, h);
            // A button 70 wide at 8 puts the next one at 86.
            left += width + 8;
        }
        // The row is 26 high (21 * 1.25 rounded) unless the logo needs more.
        m_panelButton->setFixedHeight(std::max(int(std::lround(h * 1.25)), logoHeight));
        // Lifts the fixed width that the stacked arrangement may have set. Otherwise the bar would
        // stay narrow after a change to small buttons.
        m_panelButton->setMinimumWidth(0);
        m_panelButton->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        const int h = 25;
        const int width = m_buttonBestellen->sizeHint().width();
        int top = 6;
        for (QPushButton *button : order) {
            if (button->isHidden())
                continue;
            button->setGeometry(8, top, width, h);
            // Integer division makes the step 31, so the tops are 6, 37 and 68.
            top += h + h / 4;
        }
        // Three buttons give 25 * 1.25 * 3 + 6.25 = 100, one gives 37.5, rounded to 38.
        const int stacked = m_fixedBarHeight > 0
            ? m_fixedBarHeight
            : std::max(int(std::lround(h * 1.25 * shown + h * 0.25)), logoHeight);
        // Over or under the grid the bar has a fixed height and free width; next to the grid it is
        // the other way round. Each branch frees the dimension that the other one fixes.
        if (m_listBeside || !m_drawingVisible) {
            m_panelButton->setFixedHeight(stacked);
            m_panelButton->setMinimumWidth(0);
            m_panelButton->setMaximumWidth(QWIDGETSIZE_MAX);
        } else {
            m_panelButton->setMinimumHeight(0);
            m_panelButton->setMaximumHeight(QWIDGETSIZE_MAX);
            m_panelButton->setFixedWidth(ButtonBarWidth());
        }
    }
    if (!m_imageLogo->isHidden()) {
        m_imageLogo->resize(m_logo.size());
        m_imageLogo->move(m_panelButton->width() - m_logo.width() - 5,
            m_panelButton->height() - m_logo.height() - 5);
    }
}

// Divides the splitter between drawing and list by the stored or default percentage. Without a
// drawing there is nothing to divide.
void TFormZeichnungStueckliste::SizeListSide()
{
    if (!m_drawingVisible)
        return;
    // The main panel may have been moved into another parent; only then is the stored percentage
    // used.
    const bool embedded = m_panelMain->parent() != this;
    const QString key = m_listBeside ? u"\\TreeImagePartsListSettings\\PercentImagePortrait"_s
                                     : u"\\TreeImagePartsListSettings\\PercentImageLandscape"_s;
    int percent = 0;
    if (embedded) {
        if (TZubUserSettings *settings = UserSettingsOrNull())
            percent = settings->GetInteger(key);
    }
    // 0 stands for nothing stored. Values outside 1 to 99 would leave one side without room, so
    // the default applies.
    if (percent <= 0 || percent >= 100)
        percent = m_listBeside ? 60 : 80;
    const int total = m_listBeside ? m_panelMain->width() : m_panelMain->height();
    // Example with a width of 1000 and 60 percent: if splitter and key columns need 500, the
    // drawing shrinks from 600 to 500. If they need 700, it stops at 400.
    int drawing = int(std::lround(total * percent / 100.0));
    // beside a drawing on a narrow window the list keeps the room for its
    // key columns, as long as the drawing keeps 40 percent
    if (m_listBeside)
        drawing = std::min(drawing,
            std::max(int(std::lround(total * 0.4)),
                total - ListSplitterWidth - KeyColumnsMinimumWidth(*m_grid, m_columns)));
    m_splitter->setSizes({ drawing, std::max(0, total - drawing - ListSplitterWidth) });
    // The columns are laid out after the splitter, as the width of the list has just changed.
    ApplyColumnLayout();
}

void TFormZeichnungStueckliste::SplitterMoved()
{
    const QList<int> sizes = m_splitter->sizes();
    // Guards the division below, since both sizes can be 0.
    if (sizes.size() < 2 || sizes.at(0) + sizes.at(1) <= 0)
        return;
    // Sizes of 300 and 700 store 30. The lower limit of 3 keeps a drawing pushed shut from storing
    // 0, which SizeListSide would take for not set.
    const int percent = std::max(3, sizes.at(0) * 100 / (sizes.at(0) + sizes.at(1)));
    if (TZubUserSettings *settings = UserSettingsOrNull()) {
        settings->SetInteger(m_listBeside
                ? u"\\TreeImagePartsListSettings\\PercentImagePortrait"_s
                : u"\\TreeImagePartsListSettings\\PercentImageLandscape"_s,
            percent);
    }
}

// Switches between all rows and those belonging to the drawing. The flag is kept even without rows
// and then applies to the next ones.
void TFormZeichnungStueckliste::SetShowOnlyDrawingItems(bool on)
{
    m_showOnlyDrawingItems = on;
    if (m_rows.empty())
        return;
    // Read before the rows are restyled, to tell afterwards whether the current row is still
    // shown.
    const int before = CurrentRowIndex();
    ApplyRowStylesAndVisibility();
    if (before >= 0 && !IsRowHidden(before)) {
        m_grid->scrollTo(m_model->index(before, CursorColumn()));
    } else if (before >= 0) {
        // The current row has just been hidden, so selection and current index are dropped;
        // otherwise actions would go on working on a row the user no longer sees.
        m_grid->selectionModel()->clear();
        UpdateSelectionState();
    }
}

void TFormZeichnungStueckliste::SetSearchEnabled(bool on)
{
    m_searchEnabled = on;
    m_model->HeaderChanged(0, 0);
}

// --- progress -----------------------------------------------------------------------

void TFormZeichnungStueckliste::SetProgressMaximum(int maximum)
{
    // At least 1, so that an empty load still has a valid range.
    m_progressMaximum = std::max(1, maximum);
}

void TFormZeichnungStueckliste::StartProgress()
{
    // Shown from the first step on: a load that ends within a moment shows
    // none (showing it repaints the whole window before the rows are read).
    m_progressShown = false;
}

void TFormZeichnungStueckliste::StepProgress(int position)
{
    m_progressShown = true;
    ShowProgress(position, m_progressMaximum);
}

void TFormZeichnungStueckliste::EndProgress()
{
    // The exchange returns the old flag and clears it in one step. The closing call with -1 is
    // thus made only after a step was shown, and a second EndProgress does nothing.
    if (std::exchange(m_progressShown, false))
        ShowProgress(-1, -1);
}

void TFormZeichnungStueckliste::ShowLoadPanel()
{
    // over the middle of the viewer: in the viewer's layout it would make
    // the viewer smaller while shown and larger again once hidden, laying
    // the drawing out twice on every load
    m_panelProgress->adjustSize();
    // Uses the size just set by adjustSize. A viewer of 800 x 600 and a panel of 200 x 100 give
    // the position 300, 250.
    m_panelProgress->move(m_panelViewer->rect().center() - m_panelProgress->rect().center());
    m_panelProgress->raise();
    m_panelProgress->show();
}

void TFormZeichnungStueckliste::HideLoadPanel()
{
    m_panelProgress->hide();
}

// --- clipboard ----------------------------------------------------------------------

QString TFormZeichnungStueckliste::RowsText(bool selectedOnly) const
{
    QStringList lines;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        // Hidden rows are left out even if they are selected.
        if (IsRowHidden(r) || (selectedOnly && !IsRowSelected(r)))
            continue;
        lines.append(RowText(r));
    }
    return lines.join(u"\r\n"_s);
}

// Joins the visible cells from column 1 on with tabs. Line breaks inside a cell become spaces,
// since a break would start a new row when the text is pasted into a table.
QString TFormZeichnungStueckliste::RowText(int row) const
{
    QStringList cells;
    for (int c = 1; c < m_columns.Count(); ++c) {
        if (m_columns.GetItem(c)->Visible)
            cells.append(HtmlToText(GetCellText(c, row)).replace(u"\r\n"_s, u" "_s));
    }
    return cells.join(u'\t');
}

QModelIndex TFormZeichnungStueckliste::IndexAt(const QPoint &screenPoint) const
{
    // indexAt expects coordinates of the viewport, which excludes the headers. A point on no cell
    // gives an invalid index.
    return m_grid->indexAt(m_grid->viewport()->mapFromGlobal(screenPoint));
}

// Unlike the row and column texts, a single cell keeps its line breaks.
QString TFormZeichnungStueckliste::CellTextAt(const QPoint &screenPoint) const
{
    const QModelIndex index = IndexAt(screenPoint);
    if (!index.isValid() || index.column() == 0)
        return QString();
    return HtmlToText(GetCellText(index.column(), index.row()));
}

QString TFormZeichnungStueckliste::RowTextAt(const QPoint &screenPoint) const
{
    const QModelIndex index = IndexAt(screenPoint);
    // Column 0 is accepted here: it has no text of its own, but it does identify the row.
    return index.isValid() ? RowText(index.row()) : QString();
}

// Takes the shown rows only, one line per row. Rows with an empty cell still give a line, so the
// lines stay in step with the grid.
QString TFormZeichnungStueckliste::ColumnTextAt(const QPoint &screenPoint) const
{
    const QModelIndex index = IndexAt(screenPoint);
    if (!index.isValid() || index.column() == 0)
        return QString();
    QStringList lines;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (!IsRowHidden(r))
            lines.append(HtmlToText(GetCellText(index.column(), r)).replace(u"\r\n"_s, u" "_s));
    }
    return lines.join(u"\r\n"_s);
}

// If the point hits no cell, the clipboard is set to an empty text.
void TFormZeichnungStueckliste::CopyCellAt(const QPoint &screenPoint) const
{
    QGuiApplication::clipboard()->setText(CellTextAt(screenPoint));
}

void TFormZeichnungStueckliste::CopyColumnAt(const QPoint &screenPoint) const
{
    QGuiApplication::clipboard()->setText(ColumnTextAt(screenPoint));
}

void TFormZeichnungStueckliste::CopyRowAt(const QPoint &screenPoint) const
{
    QGuiApplication::clipboard()->setText(RowTextAt(screenPoint));
}

// The rows come in grid order, not in the order they were selected.
QString TFormZeichnungStueckliste::SelectedRowsText() const
{
    return RowsText(true);
}

// All means every row not hidden at the moment, so filters limit this copy.
QString TFormZeichnungStueckliste::AllRowsText() const
{
    return RowsText(false);
}

void TFormZeichnungStueckliste::CopySelectedRows() const
{
    QGuiApplication::clipboard()->setText(SelectedRowsText());
}

void TFormZeichnungStueckliste::CopyAllRows() const
{
    QGuiApplication::clipboard()->setText(AllRowsText());
}
