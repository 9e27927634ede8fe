/*
 * Shows the hits of a search as grid rows, in columns built from a field layout or, without one,
 * in a free layout of type, result and information. Setup fixes the columns; hits then go through
 * AddResults, MakeRow and AppendRows, which puts each entry into m_entries and its address on the
 * row's first cell. Sorting, selection, link clicks and the menu get back from a row to its data
 * through that address, so an entry must live as long as its row. Between BeginResults and
 * EndResults painting of the rows is held back, and a timer lets the rows so far through. Opening,
 * ordering and similar actions are left to the owner's callbacks.
 */
#include "search/widgets/zub_search_result_grid.h"

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"
#include "foundation/text/zub_string_utils.h"
#include "print/zub_simple_printer.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/widgets/zub_string_grid.h"
#include "ui/zub_grid_cells.h"
#include "ui/zub_grid_model.h"
#include "ui/zub_translate.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

// The row's entry, on column 0.
constexpr int EntryRole = Qt::UserRole + 0x5210;

// Field types as GetFieldType returns them, cast to int. SectionWidth and SortKey compare against
// these numbers, so they must stay equal to the type codes used there.
constexpr int PriceType = 6;
constexpr int EnumType = 8;
constexpr int BoolType = 3;
constexpr int PictureType = 9;

// MakeRow strips this wrapper again by its length, 6 characters in front and 7 behind, so a change
// of the tags has to be made there too.
QString Wrap(const QString &html)
{
    return u"<html>"_s + html + u"</html>"_s;
}

// A field without a caption in any usable language shows its field name, so that its column is not
// mistaken for a picture column, whose caption is empty.
QString Caption(const TStuecklistenFeld &field)
{
    const QString text = field.Caption.GetTextWithFallback(GetLanguage());
    return text.isEmpty() ? field.GetFieldName() : text;
}

} // namespace

// Makes a full section, Kind included, although the result is handed out as the base type.
// GetSection relies on this: a plain field in the list would come back from it as null.
std::unique_ptr<TStuecklistenFeld> TSectionInfo::Clone() const
{
    return std::make_unique<TSectionInfo>(*this);
}

// Gives null for a field that is not a section. The loops in this class dereference the result
// unchecked, which holds because Setup adds and inserts nothing but sections made by its own
// helper.
TSectionInfo *TSectionInfos::GetSection(int index) const
{
    return dynamic_cast<TSectionInfo *>(GetFeld(index));
}

// Builds title, grid, hidden not-found panel and context menu, then connects the model. The grid
// has no columns until Setup is called.
TFormSearchResultGrid::TFormSearchResultGrid(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"FormSearchResultGrid"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(this);
    SetCaptionTranslated(title, u"!!Suchergebnis"_s);
    layout->addWidget(title);
    m_grid = new TQKStringGrid(this);
    m_grid->setObjectName(u"GridTreffer"_s);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSortingEnabled(true);
    // Section -1 marks no column as sorted, so the rows stand in the order they arrived until a
    // header is clicked.
    m_grid->header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->setMouseTracking(true);
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    // a width the user drags a column to stays this grid's
    connect(m_grid->header(), &QHeaderView::sectionResized, this,
        [this](int column, int, int width) {
            // A width counts as the user's only while the left button is down and no fitting is
            // under way; otherwise the widths set by FitToContent itself would be remembered as
            // chosen ones and never fitted again.
            if (!m_fitting && QGuiApplication::mouseButtons().testFlag(Qt::LeftButton))
                m_userWidths.insert(column, width);
        });
    const int height = GetRowHeightForFont(m_grid->font());
    m_grid->SetDefaultRowHeight(height);
    m_grid->SetHeaderHeight(height);
    layout->addWidget(m_grid, 1);
    m_notFound = new QWidget(this);
    m_notFound->setObjectName(u"PanelNotFound"_s);
    auto *notFoundLayout = new QVBoxLayout(m_notFound);
    m_notFoundLabel = new QLabel(m_notFound);
    m_notFoundLabel->setObjectName(u"labelErrorText"_s);
    notFoundLayout->addWidget(m_notFoundLabel);
    layout->addWidget(m_notFound);
    m_notFound->hide();
    SetNotFoundText(QString());

    m_menu = new QMenu(this);
    // The object name is what Action() later finds an entry by; UpdateMenu dereferences the
    // result, so a name changed here must be changed there as well.
    const auto add = [this](QMenu *menu, const QString &name, const QString &text) {
        QAction *action = menu->addAction(TranslateW(text));
        action->setObjectName(name);
        return action;
    };
    connect(add(m_menu, u"menuOrder"_s, u"!!Bestellen"_s), &QAction::triggered, this, [this] {
        if (OnOrder)
            OnOrder(*this);
    });
    connect(add(m_menu, u"menuRelatedInfo"_s, u"!!Zusatzinformationen"_s), &QAction::triggered,
        this, [this] { ShowRelatedInfo(QString()); });
    connect(add(m_menu, u"menuVerwendung"_s, u"!!Verwendung"_s), &QAction::triggered, this,
        [this] { ShowRelatedInfo(u"\\Usage"_s); });
    m_menu->addSeparator();
    QMenu *copy = m_menu->addMenu(TranslateW(u"!!Kopieren"_s));
    copy->menuAction()->setObjectName(u"menuCopy"_s);
    connect(add(copy, u"menuCopyCell"_s, u"!!Zelle"_s), &QAction::triggered, this, [this] {
        if (m_menuColumn >= 0)
            m_grid->CopyFocusedCell(m_menuColumn, true);
    });
    connect(add(copy, u"menuCopyRow"_s, u"!!Zeile"_s), &QAction::triggered, this,
        [this] { m_grid->CopySelectedRows(false, true); });
    connect(add(copy, u"menuCopyCol"_s, u"!!Spalte"_s), &QAction::triggered, this, [this] {
        if (m_menuColumn >= 0)
            m_grid->CopyColumn(m_menuColumn, false, true);
    });
    connect(add(copy, u"menuCopyAll"_s, u"!!Alles"_s), &QAction::triggered, this,
        [this] { m_grid->CopyAllRows(false, true); });
    connect(add(m_menu, u"menuPrint"_s, u"!!Drucken"_s), &QAction::triggered, this,
        [this] { PrintResults(); });
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        m_menuPoint = point;
        // A click beside the cells gives column -1, and the entries that copy a cell or a column
        // then do nothing.
        m_menuColumn = m_grid->indexAt(point).column();
        UpdateMenu();
        m_menu->popup(m_grid->viewport()->mapToGlobal(point));
    });

    // The model sorts through this callback, so a click on a header and Resort both end up in
    // Compare.
    m_grid->SetCompareItems([this](const TQKGridItem &a, const TQKGridItem &b, int column) {
        return Compare(a, b, column);
    });
    // Entries are freed while the rows are still there, because the address of an entry can only
    // be read from its row. After the removal nothing would tell which entries have become unused.
    connect(m_grid->GridModel(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
        [this](const QModelIndex &parent, int first, int last) {
            // Removing every top-level row is handled in one step. The loop below searches the
            // whole entry list once per row, so 10,000 rows would cost up to 10,000 passes over
            // it.
            if (!parent.isValid() && first == 0
                && last == m_grid->GridModel()->rowCount(parent) - 1) {
                m_entries.clear(); // every row goes
                return;
            }
            for (int row = first; row <= last; ++row) {
                const QModelIndex index = m_grid->GridModel()->index(row, 0, parent);
                auto *entry = reinterpret_cast<TResultEntryInfo *>(
                    index.data(EntryRole).value<quintptr>());
                std::erase_if(m_entries, [entry](const auto &e) { return e.get() == entry; });
            }
        });
    // A reset drops the rows without the removal signal above, so the entries are freed here for
    // that case.
    connect(m_grid->GridModel(), &QAbstractItemModel::modelAboutToBeReset, this,
        [this] { m_entries.clear(); });
    // rows of a field layout get their cells when the view or a caller
    // first asks for them
    m_grid->GridModel()->SetRowTextsMaker([this](const TQKGridItem &item) {
        // A row without an entry reads as address 0 and gets an empty list of cells.
        const auto *entry
            = reinterpret_cast<const TResultEntryInfo *>(item.Data(0, EntryRole).value<quintptr>());
        return entry ? EntryCells(*entry) : QStringList();
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
        &TFormSearchResultGrid::SelectionChanged);

    // The refresh timer ticks from the start until the first end of a search.
    m_timer = new QTimer(this);
    // Later calls of start() with a time replace this interval: AddResults and OnTimer set their
    // own pauses.
    m_timer->setInterval(1000);
    connect(m_timer, &QTimer::timeout, this, &TFormSearchResultGrid::OnTimer);
    m_timer->start();
}

TFormSearchResultGrid::~TFormSearchResultGrid()
{
    m_timer->stop();
    // the rows outlive the sections and entries their cells are made from
    m_grid->GridModel()->SetRowTextsMaker({});
}

// A setting counts as on when there is no configuration or when the key is not in it.
bool TFormSearchResultGrid::ReadSetting(const QString &key) const
{
    return m_config ? m_config->ReadBool(key, true) : true;
}

// --- columns ----------------------------------------------------------------------------

void TFormSearchResultGrid::Setup(const TStuecklistenFelder *layout, bool withIcons,
    bool withLinks, bool withTypeIcon, const QList<std::pair<QString, int>> &extraColumns)
{
    // The old rows still exist while the sections are replaced below. BuildHeader removes them
    // before control returns to the event loop, so no old row is drawn with the new sections.
    m_links = withLinks;
    m_sections.Clear();
    // Without a layout, or with an empty one, the section list stays empty. That is the mark of
    // the free layout throughout this class, and the icon, type and extra columns asked for are
    // then ignored.
    if (layout && layout->Count() > 0) {
        const auto make = [](quint8 kind) {
            auto section = std::make_unique<TSectionInfo>();
            section->Kind = kind;
            return section;
        };
        for (int i = 0; i < layout->Count(); ++i) {
            auto section = make(TSectionInfo::ValueColumn);
            // Assigns the base part only, so the Kind set by make() is kept.
            static_cast<TStuecklistenFeld &>(*section) = *layout->GetFeld(i);
            m_sections.Add(std::move(section));
        }
        if (withIcons) {
            // Both start one past the last field, so an icon column whose group of fields does not
            // occur goes to the end.
            int firstPlain = m_sections.Count();
            int firstUsage = m_sections.Count();
            // Running backwards leaves the lowest index of each group. With UsageKind 0, 0, 1
            // firstPlain becomes 0 and firstUsage 2; the icons then go in at 2 and 0, giving
            // material, field 0, field 1, assembly, field 2.
            for (int i = m_sections.Count() - 1; i >= 0; --i) {
                if (m_sections.GetFeld(i)->UsageKind == 0)
                    firstPlain = i;
                else
                    firstUsage = i;
            }
            auto assembly = make(TSectionInfo::AssemblyIcon);
            // An icon column that is switched off is still added, only hidden, so the column
            // numbers do not depend on the setting.
            assembly->Visible = ReadSetting(u"VIEWER\\MitIconBgr"_s);
            auto material = make(TSectionInfo::MaterialIcon);
            material->Visible = ReadSetting(u"VIEWER\\MitIconMat"_s);
            // the later position first, so that the earlier stays valid
            if (firstUsage >= firstPlain) {
                m_sections.Insert(firstUsage, std::move(assembly));
                m_sections.Insert(firstPlain, std::move(material));
            } else {
                m_sections.Insert(firstPlain, std::move(material));
                m_sections.Insert(firstUsage, std::move(assembly));
            }
        }
        // Each word column is put in front of the previous one, so walking the list backwards
        // leaves the columns in list order. The type icon and then the links go in front of them,
        // which makes the links column 0, where LinkClicked and the hints expect it.
        for (auto it = extraColumns.rbegin(); it != extraColumns.rend(); ++it) {
            auto word = make(TSectionInfo::ValueColumn);
            word->SetName(ResultWordField);
            word->Caption.SetText(GetLanguage(), TranslateW(it->first));
            word->StdText = false;
            word->StdWidth = false;
            word->Width = it->second;
            m_sections.Insert(0, std::move(word));
        }
        if (withTypeIcon)
            m_sections.Insert(0, make(TSectionInfo::AssemblyIcon));
        if (withLinks)
            m_sections.Insert(0, make(TSectionInfo::LinkIcons));
    }
    BuildHeader();
}

// Gives the unstretched width in pixels. A value column is measured in letters of the grid's font,
// 10 when the field sets none: with an 'A' of 8 pixels that is 80. Icon and link columns have a
// fixed width whatever the font.
int TFormSearchResultGrid::SectionWidth(const TSectionInfo &section) const
{
    if (section.Kind != TSectionInfo::ValueColumn)
        return 32;
    const int letter = m_grid->fontMetrics().horizontalAdvance(u'A');
    int width = (section.Width > 0 ? section.Width : 10) * letter;
    const int type = m_visObject ? int(m_visObject->GetFieldType(
                                           section.GetTableName(), section.GetFieldName()))
                                 : 0;
    // A column only one or two letters wide would otherwise cut off the symbol of a yes/no or
    // picture field.
    if (type == BoolType || type == PictureType)
        width = std::max(width, 16);
    return width;
}

// Gives one caption for each model column, in column order, for either layout. BuildHeader makes
// as many columns as there are captions, and changeEvent replaces the texts by index, so both
// depend on this order.
QStringList TFormSearchResultGrid::ColumnCaptions() const
{
    QStringList captions;
    if (m_sections.Count() > 0) {
        for (int i = 0; i < m_sections.Count(); ++i) {
            const TSectionInfo &section = *m_sections.GetSection(i);
            captions.append(
                section.Kind == TSectionInfo::ValueColumn ? Caption(section) : QString());
        }
        return captions;
    }
    // In the free layout the order must match the cells MakeRow appends: links if wanted, type,
    // result, information.
    if (m_links)
        captions.append(QString());
    captions << TranslateW(u"!!Typ"_s) << TranslateW(u"!!Ergebnis"_s)
             << TranslateW(u"!!Zusatzinfo"_s);
    return captions;
}

void TFormSearchResultGrid::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Only the header texts are exchanged. Rebuilding the header would empty the model and lose
    // the results on a change of language.
    TQKGridModel *model = m_grid->GridModel();
    const QStringList captions = ColumnCaptions();
    for (int i = 0; i < model->ColumnCount() && i < captions.size(); ++i) {
        TQKGridSection section = model->Section(i);
        section.Text = captions.at(i);
        model->SetSection(i, section);
    }
}

// Sets up the model's columns from m_sections, or from the fixed captions of the free layout. The
// rows are lost on the way, so callers must add results after it, not before.
void TFormSearchResultGrid::BuildHeader()
{
    TQKGridModel *model = m_grid->GridModel();
    model->Clear();
    model->SetColumnCount(0);
    const QStringList captions = ColumnCaptions();
    if (m_sections.Count() > 0) {
        for (const QString &caption : captions)
            model->AddSection(caption);
        // Hidden sections keep their column, so a model column, a section and an entry's raw value
        // share one index. SortKey and EntryCells rely on that.
        for (int i = 0; i < m_sections.Count(); ++i)
            m_grid->setColumnHidden(i, !m_sections.GetSection(i)->Visible);
        ApplyWidths();
        return;
    }
    for (const QString &caption : captions)
        model->AddSection(caption);
    // Columns hidden for an earlier field layout would otherwise stay hidden under the same
    // numbers here.
    for (int i = 0; i < model->ColumnCount(); ++i)
        m_grid->setColumnHidden(i, false);
    FitToContent();
}

// Sizes the columns of the free layout and does nothing for a field layout, whose widths
// FitColumns handles. A width the user dragged wins over the content, and the last visible column
// takes the space left.
void TFormSearchResultGrid::FitToContent()
{
    if (m_sections.Count() > 0)
        return;
    QHeaderView *header = m_grid->header();
    int last = -1;
    for (int i = 0; i < header->count(); ++i) {
        if (!header->isSectionHidden(i))
            last = i;
    }
    if (last < 0)
        return;
    // The old value is put back at the end rather than false, so a call from within another
    // fitting does not end that one's guard.
    const bool wasFitting = m_fitting;
    m_fitting = true;
    // no column takes more than half the grid from the ones after it
    const int widest = std::max(100, m_grid->viewport()->width() / 2);
    for (int i = 0; i < last; ++i) {
        if (header->isSectionHidden(i))
            continue;
        const auto chosen = m_userWidths.constFind(i);
        if (chosen != m_userWidths.constEnd()) {
            header->resizeSection(i, chosen.value());
            continue;
        }
        m_grid->resizeColumnToContents(i);
        if (header->sectionSize(i) > widest)
            header->resizeSection(i, widest);
    }
    header->setStretchLastSection(true);
    m_fitting = wasFitting;
}

// Gives each visible section its basic width and then lets FitColumns spread the spare space. Icon
// and link columns are fixed, value columns can be dragged.
void TFormSearchResultGrid::ApplyWidths()
{
    m_grid->BeginUpdate();
    QHeaderView *header = m_grid->header();
    for (int i = 0; i < m_sections.Count(); ++i) {
        const TSectionInfo &section = *m_sections.GetSection(i);
        if (!section.Visible)
            continue;
        header->resizeSection(i, SectionWidth(section));
        header->setSectionResizeMode(i,
            section.Kind == TSectionInfo::ValueColumn ? QHeaderView::Interactive
                                                      : QHeaderView::Fixed);
    }
    m_grid->EndUpdate();
    FitColumns();
}

// Widens the value columns of a field layout in proportion to their basic widths until they fill
// the viewport. It starts from SectionWidth, not from the present widths, so repeated calls do not
// add up.
void TFormSearchResultGrid::FitColumns()
{
    if (m_fitting || m_sections.Count() == 0)
        return;
    m_fitting = true;
    int all = 0;
    int values = 0;
    for (int i = 0; i < m_sections.Count(); ++i) {
        const TSectionInfo &section = *m_sections.GetSection(i);
        all += SectionWidth(section);
        if (section.Kind == TSectionInfo::ValueColumn)
            values += SectionWidth(section);
    }
    // Room for the vertical scroll bar is kept free even when none is shown yet; otherwise the
    // first rows that need it would also bring a horizontal one.
    const int spare
        = m_grid->viewport()->width() - all - m_grid->verticalScrollBar()->sizeHint().width() - 2;
    if (spare > 0 && values > 0) {
        // Value columns of 100 and 200 with 150 to spare give the factor 150 / 300 + 1 = 1.5, so
        // they become 150 and 300 and use up exactly the spare space. Requiring values above 0
        // also avoids a division by zero.
        const double factor = double(spare) / values + 1;
        for (int i = 0; i < m_sections.Count(); ++i) {
            const TSectionInfo &section = *m_sections.GetSection(i);
            if (section.Visible && section.Kind == TSectionInfo::ValueColumn)
                m_grid->header()->resizeSection(
                    i, int(std::lround(factor * SectionWidth(section))));
        }
    }
    m_fitting = false;
}

void TFormSearchResultGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // One of these two calls returns at once: the first works for a field layout, the second for
    // the free one.
    FitColumns();
    FitToContent();
}

// --- rows -------------------------------------------------------------------------------

void TFormSearchResultGrid::Clear()
{
    // Removes rows, entries and the not-found panel but keeps the columns, so a new search with
    // the same layout needs no new Setup.
    TQKGridModel *model = m_grid->GridModel();
    const QItemSelectionModel *selection = m_grid->selectionModel();
    if (model->rowCount() > 0) {
        // Without a selection or current row the rows are simply removed:
        // a reset of the model would also reset the header, which then
        // measures its captions again at the next layout of the grid.
        if (selection && !selection->hasSelection() && !selection->currentIndex().isValid())
            model->removeRows(0, model->rowCount());
        else
            model->Clear();
    }
    // The model's signals have freed the entries by now if there were rows; this covers entries
    // left with no row in the model.
    m_entries.clear();
    m_notFound->hide();
}

// Starts the clock that AddResults measures a young run by. It does not empty the grid; rows
// already there stay, and painting is then not held back for this run.
void TFormSearchResultGrid::BeginResults()
{
    m_notFound->hide();
    m_inRun = true;
    m_runStartMs = ClockMs();
    m_firstRowsDeferred = false;
}

// Must follow the last result of a run: it draws the rows still held back and tells the user if
// there are none. Without it the viewport would keep its updates switched off.
void TFormSearchResultGrid::EndResults()
{
    m_inRun = false;
    m_timer->stop();
    m_notFound->setVisible(m_grid->RowCount() == 0);
    // Switching updates on again makes Qt repaint the viewport, which brings up the rows that
    // arrived since the last tick.
    if (m_suspended > 0) {
        m_suspended = 0;
        HoldRows(false);
    }
    FitToContent();
}

bool TFormSearchResultGrid::PaintingSuspended() const
{
    return m_suspended > 0 || m_grid->IsUpdating();
}

void TFormSearchResultGrid::HoldRows(bool hold)
{
    // Painting is held back where the rows are drawn, in the grid's
    // viewport, which fills its own background: showing the rows so far
    // repaints them alone, not the grid's frame and the page behind it.
    m_grid->viewport()->setUpdatesEnabled(!hold);
}

void TFormSearchResultGrid::ShowRowsSoFar()
{
    HoldRows(false);
    // repaint() draws before it returns. An update() would only queue the drawing, and by the time
    // the event loop got to it updates would be off again.
    m_grid->viewport()->repaint();
    HoldRows(true);
}

// Shows the rows so far and sets the next pause. The timer is started after the drawing, so a slow
// repaint does not eat into the pause and the search gets its time.
void TFormSearchResultGrid::OnTimer()
{
    m_timer->stop();
    // Outside a held run there is nothing to let through, and the tick only renews the timer.
    if (m_suspended > 0)
        ShowRowsSoFar();
    // the rows so far come 500 ms after the first rows, then every second
    m_timer->start(m_firstRowsDeferred ? 500 : 1000);
    m_firstRowsDeferred = false;
}

void TFormSearchResultGrid::SetNotFoundText(const QString &text)
{
    m_notFoundLabel->setText(text.isEmpty()
            ? TranslateW(u"!!Die Suche ist abgeschlossen. Es liegen keine Ergebnisse vor."_s)
            : text);
}

bool TFormSearchResultGrid::NotFoundShown() const
{
    // isHidden() asks about the panel itself, so the answer is right even while the page around it
    // is not on screen; isVisible() would then say no.
    return !m_notFound->isHidden();
}

QString TFormSearchResultGrid::NotFoundText() const
{
    return m_notFoundLabel->text();
}

// Lets m_visObject format the value by the type of its field. A value with no table, no such
// object or no formatted text is shown as plain text, escaped so that a '<' in the data is not
// read as a tag.
QString TFormSearchResultGrid::ValueHtml(const TStuecklistenFeld &field, const QString &value) const
{
    if (m_visObject && !field.GetTableName().isEmpty()) {
        const QString html = m_visObject->GetHtmlText(field.GetTableName(),
            field.GetFieldName(), value, TVisObject::TypeOfField, true, nullptr, Language);
        if (!html.isEmpty())
            return html.startsWith(u"<html>"_s) ? html : Wrap(html);
    }
    return Wrap(value.toHtmlEscaped());
}

QString TFormSearchResultGrid::IconHtml(const QString &name)
{
    // The index is not needed here; the call makes the name known to m_icons before a cell refers
    // to the picture by it.
    m_icons.IconIndex(name);
    return Wrap(u"<img src=\"%1\">"_s.arg(name.toHtmlEscaped())) + u' ';
}

// Each target is both the link and the name of its picture. Empty targets get no picture, and
// LinkClicked skips them too when it splits the raw value: from a, empty, b the picture with index
// 1 is b in both places.
QString TFormSearchResultGrid::LinkHtml(const QStringList &targets)
{
    QString html;
    for (const QString &target : targets) {
        if (target.isEmpty())
            continue;
        const QString escaped = target.toHtmlEscaped();
        html += u"<a href=\"%1\"><img src=\"%1\"></a>"_s.arg(escaped);
    }
    return Wrap(html);
}

void TFormSearchResultGrid::ClearSortDirection()
{
    // New rows are appended at the end, not sorted in, so an arrow left in the header would claim
    // an order that no longer holds. Resort does nothing until a column is chosen again.
    m_grid->header()->setSortIndicator(-1, Qt::AscendingOrder);
}

void TFormSearchResultGrid::AddResult(const TSearchResultRow &hit)
{
    AddResults({ &hit });
}

bool TFormSearchResultGrid::CellsMadeLater() const
{
    // a grid that leaves out duplicates compares every row's cells at once
    return m_sections.Count() > 0 && !NoDuplicates;
}

// Turns the stored raw values into one HTML cell per section, hidden ones included. It runs when a
// row is added or, with CellsMadeLater, when the row is first asked for, so it may use only what
// the entry itself holds and not the hit, which may be gone by then.
QStringList TFormSearchResultGrid::EntryCells(const TResultEntryInfo &entry)
{
    QStringList cells;
    cells.reserve(m_sections.Count());
    const bool document = entry.Record.ValueOrEmpty(ResultTypeField) == u"ImgDoku"_s;
    int valueColumns = 0;
    for (int i = 0; i < m_sections.Count(); ++i) {
        const TSectionInfo &section = *m_sections.GetSection(i);
        // The temporary made here lives as long as the reference bound to it, so an entry with
        // fewer raw values than sections simply gives empty cells.
        const QString &raw = i < entry.RawValues.size() ? entry.RawValues.at(i) : QString();
        switch (section.Kind) {
        case TSectionInfo::ValueColumn:
            // a passage's first two values are HTML already
            cells.append(document && valueColumns < 2 ? raw : ValueHtml(section, raw));
            ++valueColumns;
            break;
        case TSectionInfo::LinkIcons:
            cells.append(LinkHtml(entry.LinkTargets));
            break;
        default:
            cells.append(IconHtml(raw));
            break;
        }
    }
    return cells;
}

// Builds the entry of a hit and, if wanted, its cells. The entry gets its own copies of the
// substitution and document data, since it stays with the row after the hit has been dealt with.
// kinds must list every section in column order.
std::unique_ptr<TResultEntryInfo> TFormSearchResultGrid::MakeRow(const TSearchResultRow &hit,
    QStringList &cells, bool withCells, const std::vector<quint8> &kinds)
{
    auto entry = std::make_unique<TResultEntryInfo>();
    entry->Hints = hit.LinkHints;
    if (hit.Subst) {
        entry->Subst = std::make_unique<TSubstSearch>();
        entry->Subst->Assign(*hit.Subst);
    }
    if (hit.EDocu) {
        entry->EDocu = std::make_unique<TEDocuSearchResultRecord>();
        entry->EDocu->Assign(*hit.EDocu);
    }
    // the record of the type and keys: a copy of the empty record of these
    // names, its values set in place
    if (!m_recordPrototype || m_prototypeKeyNames != hit.KeyNames) {
        // Hits of one search tend to share their key names. Copying a ready record and setting
        // values by position saves a search by name for each key of each row; another list of
        // names builds a new prototype.
        m_recordPrototype = std::make_unique<TZubRecord>();
        // The type field is set first and so gets position 0, which the direct access below counts
        // on.
        m_recordPrototype->SetValue(ResultTypeField, QString());
        m_prototypeKeyNames = hit.KeyNames;
        m_prototypeSlots.clear();
        for (const QString &name : hit.KeyNames) {
            m_recordPrototype->SetValue(name, QString());
            const TZubField *field = m_recordPrototype->FieldByName(name);
            int slot = 0;
            // Finds the position of the field by its address. The loop ends because the field was
            // set just before; a name occurring twice yields the same position twice.
            while (m_recordPrototype->GetField(slot) != field)
                ++slot;
            m_prototypeSlots.push_back(slot);
        }
    }
    entry->Record = *m_recordPrototype;
    // (a key named like the type field overwrites it, as SetValue would)
    entry->Record.GetField(0)->SetValue(hit.ResultType);
    // Missing values become empty strings, since value() does not fail beyond the end of the list.
    for (qsizetype i = 0; i < hit.KeyNames.size(); ++i)
        entry->Record.GetField(m_prototypeSlots[size_t(i)])->SetValue(hit.KeyValues.value(i));
    cells.clear();
    if (m_sections.Count() > 0) {
        const qsizetype captions = hit.CaptionValues.size();
        int nextText = 0;
        int nextIcon = 0;
        entry->RawValues.reserve(m_sections.Count());
        // Values and icons are counted separately, from left to right and over hidden columns too.
        // With 2 caption values the fourth value column has at = 3 and takes row text 1; the
        // second icon column takes icon name 1 wherever it stands.
        for (const quint8 kind : kinds) {
            switch (kind) {
            case TSectionInfo::ValueColumn: {
                // the caption values first, then the row's texts
                const int at = nextText++;
                entry->RawValues.append(at < captions ? hit.CaptionValues.at(at).second
                                                      : hit.RowTexts.value(at - captions));
                break;
            }
            case TSectionInfo::LinkIcons:
                entry->LinkTargets = hit.LinkTargets;
                // The comma is the separator LinkClicked and the hints split by, so a target must
                // not contain one itself.
                entry->RawValues.append(hit.LinkTargets.size() == 1 ? hit.LinkTargets.first()
                                                                    : hit.LinkTargets.join(u','));
                break;
            default:
                entry->RawValues.append(hit.IconNames.value(nextIcon++));
                break;
            }
        }
        if (withCells)
            cells = EntryCells(*entry);
        return entry;
    }
    // The free layout: the first pair is the result text, the further
    // pairs and the fields not matching a search word the information.
    QString result = hit.CaptionValues.isEmpty() ? QString() : hit.CaptionValues.first().second;
    if (!result.isEmpty())
        result = Wrap(result.toHtmlEscaped());
    QStringList info;
    for (int i = 1; i < hit.CaptionValues.size(); ++i)
        info.append(TranslateW(hit.CaptionValues.at(i).first).toHtmlEscaped() + u": "_s
            + hit.CaptionValues.at(i).second.toHtmlEscaped());
    if (hit.Layout) {
        for (int i = 0; i < hit.Layout->Count(); ++i) {
            const TStuecklistenFeld &field = *hit.Layout->GetFeld(i);
            const QString value = hit.RowTexts.value(i);
            // A field matches if its value contains any non-empty search word, whatever the case.
            // The first matching field with UsageKind 0 becomes the result, if no caption value
            // has done so; later matches go to the information.
            bool matches = false;
            for (const QString &word : m_searchWords)
                matches = matches || (!word.isEmpty() && value.contains(word, Qt::CaseInsensitive));
            if (result.isEmpty() && field.UsageKind == 0 && matches) {
                result = ValueHtml(field, value);
                continue;
            }
            QString html = ValueHtml(field, value);
            // The parts are joined into one cell that is wrapped once at the end, so a wrapper
            // inside has to go. 13 is the length of both tags: of <html>abc</html>, 16 characters,
            // 3 remain from position 6.
            if (html.startsWith(u"<html>"_s) && html.endsWith(u"</html>"_s))
                html = html.mid(6, html.size() - 13);
            info.append(Caption(field).toHtmlEscaped() + u": "_s + html);
        }
    }
    if (m_links)
        cells.append(LinkHtml(hit.LinkTargets));
    cells.append(IconHtml(hit.ResultType));
    cells.append(result);
    cells.append(Wrap(info.join(u"<br>"_s)));
    return entry;
}

// Compares cell by cell with the rows in the grid and with those accepted earlier in the same
// batch, which are not in the model yet. Without pending, two equal hits added together would both
// get in. The cells must have been made, as an empty list would equal any row.
bool TFormSearchResultGrid::HasRowWithCells(
    const QStringList &cells, const QList<QStringList> &pending) const
{
    const TQKGridModel *model = m_grid->GridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        bool same = true;
        for (int column = 0; column < cells.size() && same; ++column)
            same = model->index(row, column).data().toString() == cells.at(column);
        if (same)
            return true;
    }
    for (const QStringList &other : pending) {
        bool same = true;
        for (int column = 0; column < cells.size() && same; ++column)
            same = other.value(column) == cells.at(column);
        if (same)
            return true;
    }
    return false;
}

// Adds a batch of hits and reports for each, in the same order, whether it got a row; false means
// a duplicate left out. It also decides when the first rows of a run become visible.
QList<bool> TFormSearchResultGrid::AddResults(const QList<const TSearchResultRow *> &hits)
{
    QList<bool> added;
    added.reserve(hits.size());
    if (hits.isEmpty())
        return added;
    ClearSortDirection();
    // the columns' kinds, taken once for the hits added together
    std::vector<quint8> kinds;
    kinds.reserve(size_t(m_sections.Count()));
    for (int i = 0; i < m_sections.Count(); ++i)
        kinds.push_back(m_sections.GetSection(i)->Kind);
    const bool later = CellsMadeLater();
    QList<QStringList> rows;
    std::vector<std::unique_ptr<TResultEntryInfo>> entries;
    entries.reserve(size_t(hits.size()));
    for (const TSearchResultRow *hit : hits) {
        QStringList cells;
        std::unique_ptr<TResultEntryInfo> entry = MakeRow(*hit, cells, !later, kinds);
        // The entry of a duplicate is freed at the end of this pass, before any row could refer to
        // it.
        if (NoDuplicates && HasRowWithCells(cells, rows)) {
            added.append(false);
            continue;
        }
        // Either every accepted hit has its cells in rows, at the index of its entry, or rows
        // stays empty. AppendRows tells from this which way to add them.
        if (!later)
            rows.append(cells);
        entries.push_back(std::move(entry));
        added.append(true);
    }
    const qsizetype count = qsizetype(entries.size());
    if (count == 0)
        return added;
    qsizetype from = 0;
    // Holding begins with the first rows of a run and only in an empty grid. A run that finds
    // nothing never switches painting off.
    if (m_inRun && m_grid->RowCount() == 0 && m_suspended == 0) {
        ++m_suspended;
        HoldRows(true);
    }
    if (m_grid->RowCount() == 0 && m_suspended > 0) {
        // With QuietMs at 50 and first rows after 20 ms, the timer is set to 30 ms; that tick
        // draws them, the next comes 500 ms later and the following ones every second. First rows
        // after 80 ms are drawn here at once.
        const qint64 ran = ClockMs() - m_runStartMs;
        if (ran < QuietMs) {
            // a young run: its first rows are drawn by the timer once the
            // run has lasted, and by its end when it ends sooner
            m_timer->start(int(std::min<qint64>(QuietMs - ran, 500)));
            m_firstRowsDeferred = true;
        } else {
            // the first row of a run that has lasted is drawn at once,
            // alone, then the grid waits for the timer: drawn now, while it
            // is the only row, not when the window next draws itself with
            // every row that arrived meanwhile
            AppendRows(rows.mid(0, 1), entries, 0, 1);
            // The first row is in the grid already, so the rest starts at 1. For a single hit the
            // count below is then 0 and nothing is added twice.
            from = 1;
            ShowRowsSoFar();
            m_timer->start(500);
        }
    }
    AppendRows(rows.mid(from), entries, from, count - from);
    return added;
}

// Moves count entries, from firstEntry on, into m_entries and adds their rows to the model. The
// entries come first, because the model may ask for the texts of a new row at once and those are
// made from the entry.
void TFormSearchResultGrid::AppendRows(const QList<QStringList> &rows,
    std::vector<std::unique_ptr<TResultEntryInfo>> &entries, qsizetype firstEntry,
    qsizetype count)
{
    // Must come before the test for empty rows: after a single hit shown on its own, rows is empty
    // here too and would be taken for rows whose cells are made later.
    if (count <= 0)
        return;
    // every row is an HTML row; its entry on its first cell
    QList<QVariant> entryData;
    entryData.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        std::unique_ptr<TResultEntryInfo> &entry = entries[size_t(firstEntry + i)];
        // The address is read before the entry is moved. Moving a unique_ptr leaves the object
        // where it is, so the address also stays valid when m_entries grows.
        entryData.append(QVariant::fromValue(quintptr(entry.get())));
        m_entries.push_back(std::move(entry));
    }
    if (rows.isEmpty()) {
        m_grid->GridModel()->AddRowsMadeLater({ { GridHtmlRole, true } }, EntryRole, entryData);
        return;
    }
    QList<QList<std::pair<int, QVariant>>> data;
    data.reserve(count);
    for (const QVariant &entry : std::as_const(entryData))
        data.append({ { GridHtmlRole, true }, { EntryRole, entry } });
    m_grid->GridModel()->AddRows(rows, data);
}

// Gives null for a row that does not exist or has no entry. The entry stays owned by the grid and
// is gone once its row is removed or the model is reset, so callers must not keep the pointer.
TResultEntryInfo *TFormSearchResultGrid::Entry(int row) const
{
    const QModelIndex index = m_grid->IndexOfRow(row, 0);
    if (!index.isValid())
        return nullptr;
    return reinterpret_cast<TResultEntryInfo *>(index.data(EntryRole).value<quintptr>());
}

// --- sorting ----------------------------------------------------------------------------

QString TFormSearchResultGrid::PriceSortKey(double value)
{
    // Negative values sort before positive ones and among themselves by
    // value: the magnitude is inverted so that -10 comes before -5.
    const double magnitude = std::fabs(value);
    double integral = 0;
    const double fraction = std::modf(magnitude, &integral);
    if (value >= 0)
        return u"A"_s + QString::asprintf("%012lld", (long long)integral) + u'|'
            + QString::asprintf("%.12f", fraction);
    // the complement of the magnitude keeps the order reversed
    const long long inverted = 999999999999LL - (long long)integral;
    const double invertedFraction = fraction == 0 ? 0 : 1 - fraction;
    const long long adjusted = fraction == 0 ? inverted + 1 : inverted;
    return u"-"_s + QString::asprintf("%012lld", adjusted) + u'|'
        + QString::asprintf("%.12f", invertedFraction);
}

// Makes the text a row is sorted by in this column. An entry keeps the key of one column, so the
// many comparisons of one sort build it once per row, and sorting by another column replaces it.
QString TFormSearchResultGrid::SortKey(int row, int column)
{
    TResultEntryInfo *entry = Entry(row);
    if (!entry)
        return QString();
    if (entry->SortColumn == column)
        return entry->SortKey;
    const QString raw = entry->RawValues.value(column);
    const TSectionInfo *section = column < m_sections.Count() ? m_sections.GetSection(column) : nullptr;
    const int type = m_visObject && section
        ? int(m_visObject->GetFieldType(section->GetTableName(), section->GetFieldName()))
        : 0;
    const QString cell = m_grid->IndexOfRow(row, column).data().toString();
    QString key;
    double number = 0;
    // A price that cannot be read as a number is sorted as text further down.
    if (type == PriceType && TryStrToFloatDot(raw, number)) {
        key = PriceSortKey(number);
    } else {
        // Enumerations sort by the text the user sees, not by the stored code. A cell without a
        // raw value is sorted by the name of its picture, except for prices, whose empty value is
        // used as it is.
        if (type == EnumType)
            key = MakeNaturalSortKey(HtmlToText(cell));
        else if (raw.isEmpty() && type != PriceType)
            key = MakeNaturalSortKey(HtmlImageSource(cell));
        else
            key = MakeNaturalSortKey(raw);
        // Upper case makes the order ignore case; the price key needs none, its only letter being
        // a capital already.
        key = key.toUpper();
    }
    entry->SortColumn = column;
    entry->SortKey = key;
    return key;
}

int TFormSearchResultGrid::Compare(const TQKGridItem &a, const TQKGridItem &b, int column)
{
    // Without sections there are no raw values or field types to make keys from, so the cell texts
    // are compared, HTML included.
    if (m_sections.Count() == 0)
        return QString::compare(a.Text(column), b.Text(column));
    const int keyCompare = QString::compare(SortKey(a.Row(), column), SortKey(b.Row(), column));
    if (keyCompare != 0)
        return keyCompare;
    // Rows with equal keys are ordered by the address of their entries. That is not the order of
    // arrival, but it is the same at each comparison, so the result does not waver.
    const quintptr x = a.Data(0, EntryRole).value<quintptr>();
    const quintptr y = b.Data(0, EntryRole).value<quintptr>();
    return x < y ? -1 : (x > y ? 1 : 0);
}

void TFormSearchResultGrid::Resort()
{
    // Covers both no sorted column, -1, and a mark left from a layout that had more columns.
    const int column = m_grid->header()->sortIndicatorSection();
    if (column < 0 || column >= m_grid->GridModel()->ColumnCount())
        return;
    m_grid->GridModel()->sort(column, m_grid->header()->sortIndicatorOrder());
}

// --- selection and events ---------------------------------------------------------------

bool TFormSearchResultGrid::GetSelectedEntry(TResultEntryInfo *&entry, QString &resultType) const
{
    // Both results are reset first, so after false the caller finds null and an empty type and
    // nothing of an earlier call.
    entry = nullptr;
    resultType.clear();
    const int row = m_grid->GetSelectedRow();
    if (row < 0)
        return false;
    entry = Entry(row);
    if (!entry)
        return false;
    resultType = entry->Record.ValueOrEmpty(ResultTypeField);
    return true;
}

bool TFormSearchResultGrid::GetSelected(const TZubRecord *&record, QString &resultType) const
{
    TResultEntryInfo *entry = nullptr;
    record = nullptr;
    if (!GetSelectedEntry(entry, resultType))
        return false;
    // Points into the grid's own entry, so the record must be used or copied before the rows
    // change.
    record = &entry->Record;
    return true;
}

// Adds copies of the selected records of one type, so the caller may keep them after the grid is
// cleared.
void TFormSearchResultGrid::CollectSelected(TZubRecords &records, const QString &resultType) const
{
    const QModelIndexList rows = m_grid->selectionModel()->selectedRows(0);
    QList<int> numbers;
    for (const QModelIndex &index : rows)
        numbers.append(m_grid->RowOfIndex(index));
    // The selection lists rows in the order they were selected; sorting gives the caller the order
    // seen on screen.
    std::sort(numbers.begin(), numbers.end());
    for (int row : std::as_const(numbers)) {
        const TResultEntryInfo *entry = Entry(row);
        if (!entry || entry->Record.ValueOrEmpty(ResultTypeField) != resultType)
            continue;
        auto copy = std::make_unique<TZubRecord>();
        copy->Assign(entry->Record);
        records.Add(std::move(copy));
    }
}

void TFormSearchResultGrid::MoveSelection(int delta)
{
    const int row = m_grid->GetSelectedRow() + delta;
    // A step beyond the first or last row does nothing; the selection neither wraps round nor
    // opens the present result again.
    if (row < 0 || row >= m_grid->RowCount())
        return;
    m_grid->SelectRow(row);
    // Called directly so that the owner hears of the entry before it is asked to open it, even if
    // selecting the row changed nothing.
    SelectionChanged();
    if (OnOpenResult)
        OnOpenResult(*this);
}

void TFormSearchResultGrid::SetMultiSelect(bool on)
{
    m_grid->SetMultiSelect(on);
    m_grid->setSelectionMode(
        on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void TFormSearchResultGrid::SelectionChanged()
{
    // With several rows selected no single entry is meant, so the owner is not told.
    if (!OnEntrySelected || m_grid->GetSelectedCount() != 1)
        return;
    TResultEntryInfo *entry = nullptr;
    QString type;
    if (GetSelectedEntry(entry, type))
        OnEntrySelected(*this, *entry);
}

void TFormSearchResultGrid::DoubleClicked(const QModelIndex &index)
{
    // The clicks on a link column have already been handled as link clicks when the button was
    // released; opening the result as well would do two things at once.
    if (m_links && index.column() == 0)
        return;
    if (OnOpenResult)
        OnOpenResult(*this);
    if (OnStopRequest)
        OnStopRequest(*this);
}

void TFormSearchResultGrid::LinkClicked(const QPoint &viewportPoint)
{
    const QModelIndex index = m_grid->indexAt(viewportPoint);
    if (!index.isValid() || !m_links || index.column() != 0)
        return;
    TResultEntryInfo *entry = Entry(m_grid->RowOfIndex(index));
    if (!entry)
        return;
    // The picture under the pointer is matched by its position to the targets joined in MakeRow. A
    // click between the pictures or on an index without a target is ignored.
    const int picture = m_grid->PictureIndexAt(index, viewportPoint);
    const QStringList targets = entry->RawValues.value(0).split(u',', Qt::SkipEmptyParts);
    if (picture >= 0 && picture < targets.size() && OnLinkClick)
        OnLinkClick(*this, targets.at(picture));
}

// Keys arrive at the grid, mouse events at its viewport, so both are watched. The keys handled
// here return true and do not reach the grid; the mouse events are passed on, so selecting and
// dragging work as usual.
bool TFormSearchResultGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Space) {
            if (OnOpenResult)
                OnOpenResult(*this);
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            if (OnStopRequest)
                OnStopRequest(*this);
            return true;
        }
        if (key->matches(QKeySequence::SelectAll)) {
            m_grid->selectAll();
            return true;
        }
    }
    if (watched == m_grid->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = m_grid->indexAt(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && index.isValid())
                DoubleClicked(index);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            LinkClicked(static_cast<QMouseEvent *>(event)->position().toPoint());
        } else if (event->type() == QEvent::MouseMove) {
            const QPoint point = static_cast<QMouseEvent *>(event)->position().toPoint();
            const QModelIndex index = m_grid->indexAt(point);
            QString hint;
            if (index.isValid() && m_links && index.column() == 0) {
                if (TResultEntryInfo *entry = Entry(m_grid->RowOfIndex(index))) {
                    const int picture = m_grid->PictureIndexAt(index, point);
                    const QStringList targets
                        = entry->RawValues.value(0).split(u',', Qt::SkipEmptyParts);
                    if (picture >= 0 && picture < targets.size())
                        hint = entry->Hints.value(targets.at(picture));
                }
            }
            // Set on each move, so that leaving a link picture also clears its hint.
            m_grid->setToolTip(hint);
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- menu, copying, printing ------------------------------------------------------------

QAction *TFormSearchResultGrid::Action(const QString &name) const
{
    return findChild<QAction *>(name);
}

// Adapts the menu to the selected row just before it pops up. Without a selection the type is
// empty, so the entries for parts are hidden and copying and printing are disabled.
void TFormSearchResultGrid::UpdateMenu()
{
    QString type;
    TResultEntryInfo *entry = nullptr;
    GetSelectedEntry(entry, type);
    const bool authoring = m_config && m_config->IsAuthoringMode();
    const bool part = type == u"ImgBauteil"_s;
    const bool known = part || type == u"ImgDoku"_s || type == u"ImgSubst"_s
        || type == u"ImgEDocu"_s;
    Action(u"menuOrder"_s)->setVisible(part && !authoring && m_orderingEnabled);
    Action(u"menuVerwendung"_s)->setVisible(part);
    Action(u"menuRelatedInfo"_s)->setVisible(part || type == u"ImgDoku"_s);
    Action(u"menuRelatedInfo"_s)->setEnabled(known);
    Action(u"menuCopy"_s)->setEnabled(known);
    Action(u"menuPrint"_s)->setEnabled(known);
}

// Collects what is printed from the grid as the user has it: visible columns at their present
// widths, rows in their present order, cells as plain text.
TResultPrintJob TFormSearchResultGrid::ResultPrintJob() const
{
    TResultPrintJob job;
    job.Title = TranslateW(u"!!Suchergebnis"_s);
    const TQKGridModel *model = m_grid->GridModel();
    QList<int> columns;
    const auto text = [this](int row, int column) {
        // a picture in the cell stands as the object character in its text
        return QTextDocumentFragment::fromHtml(m_grid->GetCellText(row, column, false))
            .toPlainText()
            .remove(QChar::ObjectReplacementCharacter)
            .trimmed();
    };
    for (int column = 0; column < model->ColumnCount(); ++column) {
        if (m_grid->header()->isSectionHidden(column) || m_grid->header()->sectionSize(column) <= 0)
            continue;
        // columns of pictures only (no caption, no text) are left out
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        // The search through the rows stops at the first cell with text and is skipped altogether
        // for a column with a caption, so only columns without a caption cost a pass.
        bool empty = caption.trimmed().isEmpty();
        for (int row = 0; empty && row < m_grid->RowCount(); ++row)
            empty = text(row, column).isEmpty();
        if (empty)
            continue;
        columns.append(column);
        job.Widths.append(m_grid->header()->sectionSize(column));
        job.Captions.append(caption);
    }
    for (int row = 0; row < m_grid->RowCount(); ++row) {
        QStringList cells;
        // Uses the same column list as captions and widths, so the three stay in step when columns
        // have been left out.
        for (const int column : std::as_const(columns))
            cells.append(text(row, column));
        job.Rows.append(cells);
    }
    return job;
}

void TFormSearchResultGrid::PrintResults()
{
    const TResultPrintJob job = ResultPrintJob();
    T2DStringArray data;
    for (const QStringList &row : job.Rows)
        data.AddRow(row);
    TQKSimplePrinter printer;
    printer.Title = job.Title;
    // The number of columns is set before widths and titles are given by index.
    printer.SetColumnCount(int(job.Captions.size()));
    for (int i = 0; i < job.Captions.size(); ++i) {
        printer.SetColumnWidth(i, job.Widths[i]);
        printer.SetColumnTitle(i, job.Captions[i]);
    }
    // a printer or file that cannot be written is reported, not thrown
    // through the menu
    try {
        printer.Execute(data, TQKSimplePrinter::ModePreview, this);
    } catch (const QKException &e) {
        ShowException(e);
    }
}

// Asks the owner to show further information on the selected row, with page naming the part to
// open and empty for the start. Parts and documents are handled; for other types nothing happens.
void TFormSearchResultGrid::ShowRelatedInfo(const QString &page)
{
    TResultEntryInfo *entry = nullptr;
    QString type;
    if (!GetSelectedEntry(entry, type) || !OnShowRelatedInfo)
        return;
    TRelatedInfoRequest request;
    request.Page = page;
    if (type == u"ImgBauteil"_s) {
        // The entry holds only the keys of a part, so its full row is read from the catalogue.
        // Without a database or without that row no request is sent.
        if (!m_database)
            return;
        const QStringList keys { u"K_VARI"_s, u"K_VER"_s, u"K_LFDNR"_s };
        QStringList values;
        entry->Record.GetValuesOrEmpty(keys, values, false);
        if (!m_database->ReadRecord(request.Row, u"KATALOG"_s, values, keys))
            return;
        QStringList root;
        // The root is optional: if the owner gives none the request goes out without it, and a
        // list with only a number leaves the version empty.
        if (OnGetRoot && OnGetRoot(*this, root) && !root.isEmpty()) {
            request.RootNumber = root.value(0);
            request.RootVersion = root.value(1);
        }
    } else if (type == u"ImgDoku"_s) {
        request.Doku = true;
        request.Row.Assign(entry->Record);
    } else {
        return;
    }
    OnShowRelatedInfo(request);
}

int TFormSearchResultGrid::IconIndex(const QString &name, const QImage *picture)
{
    return m_icons.IconIndex(name, picture);
}

void TFormSearchResultGrid::SettingsChanged()
{
    // The pictures are dropped and the common ones loaded again in a fixed order, so that they get
    // their places before any other name is asked for.
    m_icons.Clear();
    for (const QString &name : { u"ImgShopBasket"_s, u"ImgBaugruppe"_s, u"ImgBauteil"_s,
             u"ImgDoku"_s, u"ImgBMK"_s, u"ImgArtikelImSchaltplan"_s })
        m_icons.IconIndex(name);
    // Rebuilding the header also empties the grid, so results found before are gone and have to be
    // searched for again.
    BuildHeader();
}

#include "moc_zub_search_result_grid.cpp"
