// The parts list's rows: which rows the drawing sheet shows and their
// colours, selecting entries and rows, the page's history state and ordering
// from the rows. Loading and showing a module is in zub_std_stueckliste.cpp.

#include "partslist/widgets/zub_std_stueckliste.h"

#include "authoring/zub_hotspot_records.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_module_header.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "database/zub_dbs_table_tools.h"
#include "documents/zub_doku_links.h"
#include "foundation/core/zub_clock.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/core/zub_exception.h"
#include "partslist/widgets/partslist_widgets_logging.h"
#include "viewers/widgets/zub_api_tool_buttons.h"
#include "partslist/widgets/zub_parts_list_print.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_std_toolbar.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "search/zub_module_search_cache.h"
#include "controls/zub_tool_bar.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_message_boxes.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_form_preview.h"
#include "viewers/widgets/zub_gear_link.h"
#include "viewers/widgets/zub_img_viewer.h"
#include "viewers/zub_link_source.h"
#include "foundation/core/zub_registry_fault.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QMenu>
#include <QScrollArea>
#include <QBuffer>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace
{

// The comma-separated parts of a sheet value, trimmed.
QStringList SheetParts(const QString &value)
{
    // Splitting keeps empty parts, so an empty value gives one empty part and not an empty list.
    // "1, 2,5" gives "1", "2" and "5".
    QStringList parts = value.split(u',');
    for (QString &part : parts)
        part = part.trimmed();
    return parts;
}

} // namespace

// --- rows --------------------------------------------------------------------------------

bool TFormStdStueckListe::RowOnDrawing(int row, bool withLinks) const
{
    const TFormZeichnungStueckliste &frame = *Frame();
    const int count = SheetCount();
    const bool hasLinks = frame.CountHotspots(frame.GetRowPosition(row)) > 0;
    // Without a sheet column the hotspots of the position are the only evidence, and withLinks
    // makes no difference.
    if (!frame.HasSheetColumn())
        return hasLinks;
    // If there are drawings but no valid current sheet, rows count as being on the drawing; if
    // there are no drawings, none does.
    if (count == 0 || m_currentSheet < 0 || m_currentSheet >= count)
        return count > 0;
    // an empty sheet value is on every sheet; a list names its sheets
    const QString value = frame.GetRowSheets(row).trimmed();
    const QString current = m_drawings[size_t(m_currentSheet)]->Blatt;
    // Whole parts are compared, not substrings: on sheet "1" a row with "10,11" does not match,
    // while one with "1, 4" does.
    const bool on = value.isEmpty() || SheetParts(value).contains(current);
    return on && (!withLinks || hasLinks);
}

// Only fills the colour fields of the rows; the grid shows them after the next FillGrid, which
// RefreshRowColours adds.
void TFormStdStueckListe::ComputeRowColours()
{
    TFormZeichnungStueckliste &frame = *Frame();
    const bool hasKey = !Layout().KeyFeld.isEmpty();
    const QPalette palette = QApplication::palette();
    for (int r = 0; r < frame.RowCount(); ++r) {
        TStueckRow &row = *frame.GetRow(r);
        // Reset for each row, so that a handler that leaves it alone, or no handler, means
        // unmarked.
        bool marked = false;
        if (OnEntryMarked)
            OnEntryMarked(marked, row.Value(PartsColumn::KVari), row.Value(PartsColumn::KLfdnr),
                row.Value(PartsColumn::KVer));
        row.NotOnDrawing = false;
        row.DefaultColors = !marked;
        // A mark wins over the sheet colours. The continue skips the sheet check, so a marked row
        // keeps NotOnDrawing false even if it is missing from the sheet.
        if (marked) {
            row.Background = QColor(255, 128, 128);
            row.TextColor = QColor(Qt::black);
            continue;
        }
        row.Background = palette.color(QPalette::Base);
        row.TextColor = palette.color(QPalette::Text);
        // Tinting by sheet makes sense only while one drawing is on show and the layout has a key
        // field; otherwise the rows keep the palette's normal colours.
        if (m_overviewShown || !m_pageShown || SheetCount() == 0 || !hasKey)
            continue;
        if (!RowOnDrawing(r, true)) {
            row.DefaultColors = false;
            row.Background = palette.color(QPalette::ToolTipBase);
            row.TextColor = palette.color(QPalette::ToolTipText);
            // Separates two reasons for the tint. On sheet "2", a row with "2,3" but no hotspot is
            // tinted and NotOnDrawing stays false; a row with "3" is tinted and gets true. Without
            // a sheet column a missing hotspot is enough.
            row.NotOnDrawing = !frame.HasSheetColumn() || !RowOnDrawing(r, false);
        }
    }
}

void TFormStdStueckListe::RefreshRowColours()
{
    // The colours have to be computed before the grid is filled, or it would be filled from the
    // old ones.
    ComputeRowColours();
    Frame()->FillGrid();
}

// Fills sheets with the indexes of the sheets that have the entry, in ascending order, and returns
// the one to show. Callers that need the full set ignore the return value; the others use it as
// the target for a sheet change.
int TFormStdStueckListe::SheetsOfEntry(
    int current, const QString &key, QList<int> &sheets, const QString &sheetValue)
{
    sheets.clear();
    // The sheet column, where there is one, decides without asking the database.
    if (Frame()->HasSheetColumn()) {
        const QStringList parts = SheetParts(sheetValue);
        for (int i = 0; i < SheetCount(); ++i) {
            if (parts.contains(m_drawings[size_t(i)]->Blatt))
                sheets.append(i);
        }
    } else if (TZubDbsBase *database = GetDbs()) {
        // One query per sheet, so the cost grows with the number of drawings. A sheet counts if at
        // least one link of its image and version carries the position's key.
        for (int i = 0; i < SheetCount(); ++i) {
            const TImageData &drawing = *m_drawings[size_t(i)];
            TZubRecords links;
            database->ReadRecords(links, u"LINKS"_s, { drawing.Images, drawing.PVer, key },
                { u"L_IMAGES"_s, u"L_VER"_s, u"L_TEXT"_s });
            if (links.Count() > 0)
                sheets.append(i);
        }
    }
    // Staying put is preferred. With current 1, the sheets 1 and 3 return 1, the sheets 0 and 3
    // return 3, and no sheets at all return 1.
    if (sheets.isEmpty() || sheets.contains(current))
        return current;
    return sheets.constLast();
}

// Leaves the area alone in the overview and where the drawing must always show. Otherwise a hide
// request or a list without drawings hides it, and a current row decides by whether any sheet has
// its entry.
void TFormStdStueckListe::ApplyDrawingAreaRule(bool hideRequest)
{
    if (m_overviewShown || AlwaysShowDrawing)
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    bool show = !hideRequest && SheetCount() > 0;
    if (show) {
        const int current = frame.CurrentRowIndex();
        if (current >= 0) {
            QList<int> sheets;
            SheetsOfEntry(
                m_currentSheet, frame.GetRowPosition(current), sheets, frame.GetRowSheets(current));
            show = !sheets.isEmpty();
        }
    }
    // Acts only on a real change. Showing or hiding the drawing changes the space the grid gets,
    // so the current row is scrolled back into view.
    if (show != frame.IsDrawingVisible()) {
        frame.SetDrawingVisible(show);
        if (frame.CurrentRowIndex() >= 0)
            frame.GridListe()->scrollTo(
                frame.GridListe()->model()->index(frame.CurrentRowIndex(), 0));
    }
}

// Returns whether a row with this number exists in the list. With onlyTest it answers before
// anything is changed; with findSheet it may first switch to another sheet or to the overview.
bool TFormStdStueckListe::SelectEntry(const QString &lfdnr, bool findSheet, bool onlyTest)
{
    TFormZeichnungStueckliste &frame = *Frame();
    if (onlyTest)
        return FindRowByLfdNr(lfdnr) >= 0;
    if (findSheet && IsConnected()) {
        const int row = FindRowByLfdNr(lfdnr);
        if (row >= 0) {
            QList<int> sheets;
            const int found = SheetsOfEntry(
                m_currentSheet, frame.GetRowPosition(row), sheets, frame.GetRowSheets(row));
            // An entry on several sheets leads to the overview, if that is wanted and available,
            // so the user can pick one. With fewer than two sheets there is nothing to pick.
            if (sheets.size() < 2 || !AutoOverview || !SheetsOverviewAvailable) {
                if (found >= 0 && found < SheetCount()
                    && (m_overviewShown || found != m_currentSheet))
                    ShowModule(ModuleNumber, ModuleVersion, found, false, true, true);
                else
                    ApplyDrawingAreaRule(true);
            } else if (!m_overviewShown) {
                ShowModule(ModuleNumber, ModuleVersion, m_currentSheet, true, true, true);
            }
        }
    }
    // Searched again and not taken from the row found above, because ShowModule may have run in
    // between and old indexes need not fit any more.
    QList<int> rows;
    for (int r = 0; r < frame.RowCount(); ++r) {
        if (frame.GetRow(r)->Value(PartsColumn::KLfdnr) == lfdnr)
            rows.append(r);
    }
    // Several rows can carry the same number. They are selected together where the grid allows it,
    // otherwise the first one is taken.
    if (rows.size() > 1 && frame.IsMultiSelect())
        frame.SelectRows(rows);
    else if (!rows.isEmpty())
        frame.SelectRow(rows.constFirst());
    frame.CenterSelectedHotspot();
    RequestButtonUpdate();
    if (m_relInfoFlyer && m_relInfoFlyer->isHidden())
        RefreshRelInfoFlyer();
    return !rows.isEmpty();
}

bool TFormStdStueckListe::SelectEntryByMaterial(
    const QString &material, const QString &version, bool findSheet)
{
    // The cast also gives null when there is no database, so one check covers both cases.
    auto *dbs = dynamic_cast<TZubDbs *>(GetDbs());
    if (!dbs || !dbs->IsConnected())
        return false;
    QString level;
    TZubRecords rows;
    // Reads the module's rows from the database into a local list, so the loop is not disturbed
    // when SelectEntry shows another sheet.
    dbs->ReadModuleRows(level, &rows, false, false, ModuleNumber, ModuleVersion);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        // SelectEntry comes last in the condition and so runs only on a match. If it finds no such
        // row in the grid, the search goes on with the next match.
        if (row.ValueOrEmpty(u"K_MATNR"_s) == material && row.ValueOrEmpty(u"K_MVER"_s) == version
            && SelectEntry(row.ValueOrEmpty(u"K_LFDNR"_s), findSheet, false))
            return true;
    }
    return false;
}

bool TFormStdStueckListe::ShowSheetByText(const QString &text)
{
    bool ok = false;
    // The number is used as the sheet index itself and is not compared with Blatt. " 3 " gives
    // index 3, while "3a" or an empty text gives false and leaves the view alone.
    const int sheet = text.trimmed().toInt(&ok);
    if (!ok)
        return false;
    ShowDrawing(sheet, false);
    return true;
}

void TFormStdStueckListe::ActivateRow(int rowIndex)
{
    TFormZeichnungStueckliste &frame = *Frame();
    const TStueckRow *row = frame.GetRow(rowIndex);
    if (!row || !IsConnected())
        return;
    // Copied because ShowModule may replace the rows; the entry is found again by this number
    // afterwards.
    const QString lfdnr = row->Value(PartsColumn::KLfdnr);
    // A filled KArt keeps the user in this module and only looks for the entry's sheet. An empty
    // one opens the module named by KSach and KSver.
    if (!row->Value(PartsColumn::KArt).isEmpty()) {
        QList<int> sheets;
        const int found = SheetsOfEntry(
            m_currentSheet, frame.GetRowPosition(rowIndex), sheets, frame.GetRowSheets(rowIndex));
        // Inside the overview a double activation must lead on to a drawing, so m_overviewShown
        // takes this branch even for an entry on several sheets.
        if (sheets.size() < 2 || !AutoOverview || m_overviewShown || !SheetsOverviewAvailable) {
            if (found >= 0 && found < SheetCount()
                && (found != m_currentSheet || m_overviewShown)) {
                ShowModule(ModuleNumber, ModuleVersion, found, false, true, true);
                // The sheet is already settled, so findSheet is false; true would start the search
                // for a sheet again.
                SelectEntry(lfdnr, false, false);
            }
        } else {
            ShowModule(ModuleNumber, ModuleVersion, m_currentSheet, true, true, true);
            SelectEntry(lfdnr, false, false);
        }
    } else {
        const QString sub = row->Value(PartsColumn::KSach);
        const QString subVersion = row->Value(PartsColumn::KSver);
        // The other module starts at its first sheet, or in its overview if AutoOverview is set.
        ShowModule(sub, subVersion, 0, AutoOverview, false, true);
    }
    frame.ApplyColumnLayout();
}

void TFormStdStueckListe::GridSelectionChanged()
{
    TFormZeichnungStueckliste &frame = *Frame();
    const int current = frame.CurrentRowIndex();
    if (m_overviewShown && current >= 0) {
        TFormPreview *preview = frame.Preview();
        // Cleared first, or the checks of the previously selected entry would stay and add up.
        preview->ClearChecks();
        QList<int> sheets;
        // The returned sheet is not needed here: the preview checks every sheet that has the entry
        // and selects the first of them.
        SheetsOfEntry(
            m_currentSheet, frame.GetRowPosition(current), sheets, frame.GetRowSheets(current));
        for (const int sheet : sheets)
            preview->Check(sheet);
        if (!sheets.isEmpty())
            preview->Select(sheets.constFirst());
    }
    // also while hidden: the flyer waits rolled up and hidden for its first entry
    if (m_relInfoFlyer && m_relInfoFlyer->HasPage())
        RefreshRelInfoFlyer();
    // Called last, so the handler runs after the preview and the flyer have followed the
    // selection.
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TFormStdStueckListe::SelectRowsByRecords(const TZubRecords &records)
{
    Frame()->SelectRowsByRecords(records);
}

void TFormStdStueckListe::GetSelectedRecords(TZubRecords &records)
{
    Frame()->GetSelectedRecords(records);
}

// --- history -----------------------------------------------------------------------------

void TFormStdStueckListe::GetHistoryState(THistoryObject &entry)
{
    // Everything has to be filled in before SetPayload: the move hands ownership to the entry and
    // leaves state null.
    auto state = std::make_unique<TZeichnungsFormHistory>();
    TFormZeichnungStueckliste &frame = *Frame();
    state->Module = ModuleNumber;
    state->Version = ModuleVersion;
    state->Sheet = m_currentSheet;
    state->Overview = m_overviewShown;
    state->SelectedRow = frame.CurrentRowIndex();
    // Zoom and scroll position mean something only for a single loaded drawing. In the overview
    // they keep their initial values.
    if (TQKImgViewer *viewer = frame.Viewer(); viewer && viewer->HasGear() && !m_overviewShown) {
        state->Zoom = frame.GetZoom();
        state->Scroll = frame.GetScrollPosition();
    }
    state->Path.Assign(&m_path);
    entry.SetPayload(std::move(state));
    // Both sides are milliseconds since the epoch. Until the quiet time has passed, the entry is
    // filled in but flagged as not recorded.
    entry.Recorded = ClockNow().toMSecsSinceEpoch() > QuietUntil;
}

void TFormStdStueckListe::RestoreHistoryState(const THistoryObject &entry)
{
    const auto *state = dynamic_cast<const TZeichnungsFormHistory *>(entry.Payload());
    // An entry without a payload, or with one of another kind of page, is ignored before any state
    // is touched.
    if (!state)
        return;
    // Stays set through loading, selecting and the selection handling below, and is cleared as the
    // last step.
    m_historyRestore = true;
    TFormZeichnungStueckliste &frame = *Frame();
    if (state->SelectedRow >= 0 && frame.GridListe()->isVisible())
        frame.GridListe()->setFocus(Qt::OtherFocusReason);
    // Painting is held back so the steps between loading and the final scroll position do not
    // show.
    frame.setUpdatesEnabled(false);
    // Put back before ShowModule, so the module is loaded with its saved path.
    m_path.Assign(&state->Path);
    ShowModule(state->Module, state->Version, state->Sheet, state->Overview, false, true);
    // the drawing area's size decides the scale: let the layout settle
    // before zoom and position go back
    QCoreApplication::sendPostedEvents();
    // Checked after ShowModule, because that decides whether a drawing or the overview is on show
    // now.
    const bool drawing = frame.Viewer() && frame.Viewer()->HasGear() && !m_overviewShown;
    if (drawing && state->Zoom > 0)
        frame.SetZoom(state->Zoom);
    frame.SelectRow(state->SelectedRow);
    // Comes after the zoom, since a scroll position fits only the scale at which it was saved.
    if (drawing)
        frame.SetScrollPosition(state->Scroll);
    frame.setUpdatesEnabled(true);
    GridSelectionChanged();
    m_historyRestore = false;
}

bool TFormStdStueckListe::IsSameHistoryState(
    const THistoryObject &first, const THistoryObject &second)
{
    const auto *a = dynamic_cast<const TZeichnungsFormHistory *>(first.Payload());
    const auto *b = dynamic_cast<const TZeichnungsFormHistory *>(second.Payload());
    // If either payload is missing or of another kind the states count as different, even if both
    // are missing.
    return a && b && a->SameState(*b);
}

// --- ordering ----------------------------------------------------------------------------

bool TFormStdStueckListe::MayOrderRow(int row) const
{
    const TStueckRow *item = Frame()->GetRow(row);
    // A null row may not be ordered. Status "C" blocks a row even if it is flagged as orderable.
    return item && item->Orderable && item->Value(PartsColumn::Status) != u"C"_s;
}

// These three values identify a row; OrderEntries compares the same three to find it again. The
// list takes over the record.
static void AddKeyRecord(TZubRecords &records, const TStueckRow &row)
{
    auto record = std::make_unique<TZubRecord>();
    record->SetValue(u"K_VARI"_s, row.Value(PartsColumn::KVari));
    record->SetValue(u"K_VER"_s, row.Value(PartsColumn::KVer));
    record->SetValue(u"K_LFDNR"_s, row.Value(PartsColumn::KLfdnr));
    records.Add(std::move(record));
}

void TFormStdStueckListe::SetOrderingEnabled(bool on)
{
    // The wish is stored as given, while authoring mode holds back only the state passed to
    // SetOrderEnabled. The order methods and the menu facts read this stored value.
    m_orderingEnabled = on;
    TZubConfig *config = GetConfig();
    SetOrderEnabled(on && !(config && config->IsAuthoringMode()));
    // the basket icons of rows shown already follow
    MarkAllRowIconsPending();
    RequestButtonUpdate();
}

void TFormStdStueckListe::OrderClick()
{
    if (!m_orderingEnabled)
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    frame.ApplyColumnLayout();
    TZubRecords records;
    int row = frame.CurrentRowIndex();
    // Without a current row the first selected one stands in. CollectPositionEntries insists on a
    // current row, so such a case goes on to OrderSelectedRows.
    if (row < 0) {
        for (int r = 0; r < frame.RowCount() && row < 0; ++r) {
            if (frame.IsRowSelected(r))
                row = r;
        }
    }
    const TStueckRow *item = frame.GetRow(row);
    if (!item)
        return;
    const QString module = item->Value(PartsColumn::KVari);
    const QString version = item->Value(PartsColumn::KVer);
    // One position number can cover alternative parts. If there are at least two orderable ones
    // the user chooses, and cancelling the dialog orders nothing.
    if (CollectPositionEntries(records) && records.Count() > 1) {
        frame.SelectRow(row);
        if (ChooseEntriesToOrder(this, module, version, records))
            OrderEntries(records);
        return;
    }
    OrderSelectedRows();
    // Brings the user back to the starting row if ordering has moved both the current row and the
    // selection away from it.
    if (frame.CurrentRowIndex() != row && !frame.IsRowSelected(row))
        frame.SelectRow(row);
}

bool TFormStdStueckListe::CollectPositionEntries(TZubRecords &records)
{
    if (!ConfigBool(u"DATABASE\\Bestellung\\BestellDlgPos"_s, true))
        return false;
    TFormZeichnungStueckliste &frame = *Frame();
    int selected = 0;
    for (int r = 0; r < frame.RowCount(); ++r)
        selected += frame.IsRowSelected(r) ? 1 : 0;
    // More than one selected row means the user has already chosen, so no question about the
    // position is needed.
    if (selected > 1)
        return false;
    const int current = frame.CurrentRowIndex();
    if (frame.PositionColumn() <= 0 || current < 0)
        return false;
    const QString key = frame.GetRowPosition(current);
    if (key.isEmpty())
        return false;
    // Cleared only after the early checks, so a false from one of them leaves the caller's list as
    // it was.
    records.Clear();
    for (int r = 0; r < frame.RowCount(); ++r) {
        const TStueckRow &row = *frame.GetRow(r);
        // With position "12" on three rows, one of them not orderable, two records are collected
        // and the result is true. If only one is left the result is false, although that record is
        // in the list. Status "C" is not tested here; OrderEntries sorts it out.
        if (row.Orderable && frame.GetRowPosition(r) == key)
            AddKeyRecord(records, row);
    }
    return records.Count() > 1;
}

bool TFormStdStueckListe::ChooseEntriesToOrder(
    TZubForm *window, const QString &module, const QString &version, TZubRecords &records)
{
    // The choice goes into a list of its own and replaces the candidates only once the dialog is
    // confirmed.
    TZubRecords chosen;
    const TZubRecords none;
    if (!SelectPartsListEntries(window, TranslateW(u"!!Teileauswahl Bestellung"_s),
            TranslateW(u"!!In der Baugruppe existieren mehrere Teile mit gleicher "
                       u"Positionsnummer. Bitte wählen Sie das gewünschte Teil aus"_s),
            chosen, true, none, records, version, module))
        return false;
    records.Assign(chosen);
    return true;
}

void TFormStdStueckListe::OrderSelectedRows()
{
    if (!m_orderingEnabled || !OnOrderEntry)
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    TZubRecords records;
    for (int r = 0; r < frame.RowCount(); ++r) {
        // Selected rows that may not be ordered are left out silently, so a mixed selection orders
        // just the rest.
        if (frame.IsRowSelected(r) && MayOrderRow(r))
            AddKeyRecord(records, *frame.GetRow(r));
    }
    OrderEntries(records);
}

// One entry goes to OnOrderEntry with its values, any other number goes to OnOrderEntries as a
// list. Records that may not be ordered are removed from the caller's own list.
void TFormStdStueckListe::OrderEntries(TZubRecords &records)
{
    TNavigationPath path;
    // The handlers get a local path, not m_path itself.
    path.Assign(&m_path);
    if (records.Count() == 1) {
        const TZubRecord &record = *records.GetRecord(0);
        // a single entry still goes through the status check: "C" is never
        // ordered
        const int row = FindRowByLfdNr(record.ValueOrEmpty(u"K_LFDNR"_s));
        if (row >= 0 && Frame()->GetRow(row)->Value(PartsColumn::Status) == u"C"_s)
            return;
        if (OnOrderEntry)
            OnOrderEntry(this, record.ValueOrEmpty(u"K_VARI"_s), true, path,
                record.ValueOrEmpty(u"K_LFDNR"_s), record.ValueOrEmpty(u"K_VER"_s));
        return;
    }
    if (!OnOrderEntries)
        return;
    TFormZeichnungStueckliste &frame = *Frame();
    // Runs backwards because deleting shifts the later records down. Going forwards, deleting
    // index 2 would move record 3 to index 2 and the loop would step over it.
    for (int i = records.Count() - 1; i >= 0; --i) {
        const TZubRecord &record = *records.GetRecord(i);
        bool keep = false;
        for (int r = 0; r < frame.RowCount() && !keep; ++r) {
            const TStueckRow &row = *frame.GetRow(r);
            // A record stays only if a row in the grid has the same three key values and may be
            // ordered; a record without such a row is dropped.
            keep = row.Value(PartsColumn::KVari) == record.ValueOrEmpty(u"K_VARI"_s)
                && row.Value(PartsColumn::KVer) == record.ValueOrEmpty(u"K_VER"_s)
                && row.Value(PartsColumn::KLfdnr) == record.ValueOrEmpty(u"K_LFDNR"_s)
                && MayOrderRow(r);
        }
        if (!keep)
            records.Delete(i);
    }
    OnOrderEntries(this, records, true, path, 0, true);
}

TZubViewerForm *CreateStdPartsListPage(QWidget *owner)
{
    // Returned through the base type, so callers need not know the concrete window class.
    return new TFormStdStueckListe(owner);
}
