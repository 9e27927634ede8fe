/*
 * Handles what happens around the rows of the parts list: clicks on row icons, hover hints,
 * documents of the assembly and saving of column widths. Plug-in icons are addressed by number and
 * described to the plug-in manager through a row record built afresh for each query, while
 * built-in icons are told apart by name. Two floating widgets exist side by side: a hint label,
 * made on first use and parented to the grid, and a related-information flyer that must be set up
 * before a refresh has any effect. The hint remembers its row and icon so that pointer moves over
 * the same icon do not rebuild it. The related-information flyer is placed by measuring the
 * visible key columns and trying several places around them.
 */
#include "partslist/widgets/zub_std_stueckliste.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_parts_list_layout.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_user_settings.h"
#include "documents/widgets/zub_links_to_doku.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "partslist/widgets/zub_std_menus.h"
#include "partslist/widgets/zub_zeichnung_stueckliste.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_related_info_base.h"
#include "relatedinfo/widgets/zub_related_info_edocu.h"
#include "relatedinfo/zub_related_info_registry.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// The row icons (plug-in icons, clicks, hover hints), the documents of the
// assembly and the column-width transfer of the standard parts-list window.

namespace
{

// Section passed with the related-information requests for a row, and also the prefix from which
// the schematic page key is built.
const QString PartsRoot = u"DATABASE\\RelatedInfo\\Stueckliste"_s;

// A cell's text inside the hint's HTML: the display texts of the grid are
// HTML documents already, other texts are escaped.
QString HtmlValue(const QString &text)
{
    // Both marks must be present for the text to count as HTML. A wrapped text of 19 characters
    // loses the first 6 and the last 7, so the 6 characters between them are embedded unescaped in
    // the hint.
    const QString open = u"<html>"_s;
    const QString close = u"</html>"_s;
    if (text.startsWith(open) && text.endsWith(close))
        return text.mid(open.size(), text.size() - open.size() - close.size());
    return text.toHtmlEscaped();
}

// Without a configuration, or without a stored setting, the links count as shown.
bool DokuLinksShown(TZubConfig *config)
{
    return !config || config->ReadBool(u"DATABASE\\Doku\\DokuShowDokuLinks"_s, true);
}

// The rectangle of the list's key columns (the row icons, the position,
// the material number and the text), from the header down to the grid's
// bottom, in the coordinates of the widget the flyer floats in; empty while
// none of them shows.
QRect KeyColumnsIn(const TFormStdStueckListe &list, const QWidget &owner)
{
    // A hidden grid has no useful geometry, so the caller gets an empty rectangle and uses its
    // default place.
    QTableView *grid = list.Frame() != nullptr ? list.Frame()->GridListe() : nullptr;
    if (grid == nullptr || !grid->isVisible())
        return QRect();
    QList<int> columns { PartsColumn::Icons, list.TextNumberColumn() };
    for (const QString &field : { list.Layout().KeyFeld, u"MAT.M_MATNR"_s, u"KATALOG.K_MATNR"_s }) {
        // An unset key field is mapped to 0, which the test below drops together with fields that
        // have no column in the list.
        const int column = field.isEmpty() ? 0 : list.ColumnOfField(field);
        if (column > 0)
            columns.append(column);
    }
    const QHeaderView *header = grid->horizontalHeader();
    QRect keys;
    for (const int column : std::as_const(columns)) {
        // The text column may be negative when the layout has none, so the range is tested before
        // the header is asked about the section.
        if (column < 0 || column >= header->count() || header->isSectionHidden(column))
            continue;
        const int x = header->sectionViewportPosition(column);
        const QRect section(x, 0, header->sectionSize(column), grid->viewport()->height());
        // Clipping to the viewport drops sections scrolled out of sight. The union is one bounding
        // rectangle, so columns lying between two key columns are covered by it too.
        keys |= section.intersected(grid->viewport()->rect());
    }
    if (keys.isEmpty())
        return QRect();
    // from the top of the header down
    keys.setTop(-header->height());
    // The header lies above the viewport's zero line, hence the negative top: a viewport 400 high
    // under a header of 24 gives a rectangle 424 high. The owner must be an ancestor of the
    // viewport for mapTo to work.
    return QRect(grid->viewport()->mapTo(&owner, keys.topLeft()), keys.size());
}

// Where the flyer of that size stands in the owner without covering the
// key columns: right of them at the list's top, else left of them, else
// above or below them, inside the list's own panel where it can; where
// none of these fits, the place that covers the least of them.
QPoint FlyerPlaceBesideKeyColumns(
    const TFormStdStueckListe &list, const QWidget &owner, const QSize &size)
{
    // Adds up the vertical offsets of the panels between the list and the owner, giving the list's
    // top in owner coordinates plus the gap. If the main panel is itself the owner, only the gap
    // remains.
    const int gap = 3;
    int listTop = gap;
    for (const QWidget *at = list.MainPanel(); at != nullptr && at != &owner;
         at = at->parentWidget())
        listTop += at->y();
    const QRect area = owner.rect();
    const QRect keys = KeyColumnsIn(list, owner);
    const QPoint topRight(area.width() - size.width() - 8, listTop);
    if (keys.isEmpty())
        return topRight;
    // Ordered by preference. QRect's right and bottom are inclusive, hence the + 1. In an owner
    // 1000 wide with a flyer of 300, key columns ending at 399 give max(403, 692) = 692; ending at
    // 799 they give 803, which runs out of the owner, so the next place is tried.
    const QList<QPoint> places {
        QPoint(std::max(keys.right() + 1 + gap, topRight.x()), listTop),
        QPoint(keys.left() - gap - size.width(), listTop),
        QPoint(area.width() - size.width() - 8, keys.top() - gap - size.height()),
        QPoint(area.width() - size.width() - 8, keys.bottom() + 1 + gap),
    };
    // over the list's own drawing rather than over the tree beside it
    const QRect listArea(list.MainPanel()->mapTo(&owner, QPoint(0, 0)), list.MainPanel()->size());
    // The first pass accepts places within the list's panel, the second those anywhere in the
    // owner. All four places are tried in the smaller area before the larger one is considered.
    for (const QRect &bounds : { listArea.intersected(area), area }) {
        for (const QPoint &place : places) {
            const QRect flyer(place, size);
            if (bounds.contains(flyer) && !flyer.intersects(keys))
                return place;
        }
    }
    // No place fits without overlap. Each candidate is pushed into the owner and the one hiding
    // the smallest key area wins; -1 means nothing measured yet, and on a tie the earlier place
    // stays.
    QPoint best = places.front();
    qint64 leastCovered = -1;
    for (const QPoint &place : places) {
        const QRect flyer(place, size);
        // what stays of it inside the owner
        QRect inside = flyer;
        // The inner max keeps the upper limit from falling below 0, which std::clamp does not
        // permit. A flyer larger than the owner therefore starts at its left or top edge.
        inside.moveLeft(std::clamp(flyer.left(), 0, std::max(0, area.width() - size.width())));
        inside.moveTop(std::clamp(flyer.top(), 0, std::max(0, area.height() - size.height())));
        const QRect covered = inside.intersected(keys);
        const qint64 coveredArea
            = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
        if (leastCovered < 0 || coveredArea < leastCovered) {
            leastCovered = coveredArea;
            best = inside.topLeft();
        }
    }
    return best;
}

} // namespace

// --- plug-in icons -------------------------------------------------------------------

TPluginRow TFormStdStueckListe::PluginRowOf(int row)
{
    // Path points at this window's own path rather than a copy, so the record must not outlive the
    // window. For a row that does not exist, just the view and the path are filled in.
    TPluginRow pluginRow;
    pluginRow.View = u"K"_s;
    pluginRow.Path = &m_path;
    const TStueckRow *item = Frame()->GetRow(row);
    if (!item)
        return pluginRow;
    // The entries carry no names, so their order is part of the contract with whoever reads the
    // record; the material text comes last.
    pluginRow.Values = { item->Value(PartsColumn::KVari), item->Value(PartsColumn::KVer),
        item->Value(PartsColumn::KLfdnr), item->Value(PartsColumn::KSach),
        item->Value(PartsColumn::KSver), item->Value(PartsColumn::KMatnr),
        item->Value(PartsColumn::KMver), RowMaterialText(row) };
    return pluginRow;
}

QString TFormStdStueckListe::RowMaterialText(int row)
{
    const TStueckRow *item = Frame()->GetRow(row);
    if (!item)
        return QString();
    // the grid's text column: its shown text, else its value (rows not yet
    // drawn have no shown texts)
    if (TextNumberColumn() >= 0) {
        const QString shown = item->Text(TextNumberColumn());
        return shown.isEmpty() ? item->Value(TextNumberColumn()) : shown;
    }
    // Reached only when the layout has no text column. The database is asked by material number
    // and version, and the result stays empty unless a connected TZubDbs is available.
    QString text;
    if (auto *dbs = dynamic_cast<TZubDbs *>(GetDbs()); dbs && dbs->IsConnected())
        dbs->GetMaterialText(DatabaseLanguage(), item->Value(PartsColumn::KMatnr), text, true,
            item->Value(PartsColumn::KMver));
    return text;
}

int TFormStdStueckListe::GetPluginIconCount()
{
    // Running without a plug-in manager is a normal state and means no plug-in icons.
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    return plugins ? plugins->IconCount() : 0;
}

bool TFormStdStueckListe::IsPluginIconVisible(int icon, int row)
{
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    return plugins && plugins->IsIconVisible(icon, PluginRowOf(row));
}

QImage TFormStdStueckListe::GetPluginIconPicture(int icon, int row, QString &hint)
{
    // Cleared first so that a caller never keeps the hint of an earlier icon. ShowItemHint calls
    // this for the hint alone and drops the picture.
    hint.clear();
    QImage picture;
    if (TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
        !plugins || !plugins->GetIconPicture(icon, picture, PluginRowOf(row), hint))
        return QImage();
    return picture;
}

// --- clicks --------------------------------------------------------------------------

void TFormStdStueckListe::RowIconClick(int row, int x, bool shift, bool &handled)
{
    // The click is offered in turn to the information icons, the basket and the plug-in icons. The
    // handled flag is only ever set to true here, so a click that nobody takes leaves the caller's
    // value as it was.
    TFormZeichnungStueckliste &frame = *Frame();
    HideFlyer();
    const int icon = frame.IconAt(row, x);
    if (icon < 0)
        return;
    const QString name = frame.IconName(row, icon);
    // With Shift held, the basket orders all selected rows; on the other icons such a click does
    // nothing here.
    if (shift) {
        if (name == u"ImgShopBasket"_s) {
            handled = true;
            OrderSelectedRows();
        }
        return;
    }
    // The values come from the frame's current row, while the icon was looked up in the row passed
    // in. The clicked row therefore has to be current before this method runs.
    const TStueckRow *item = frame.GetRow(frame.CurrentRowIndex());
    if (!item)
        return;
    ApplyDrawingAreaRule(false);
    // The deadline is in milliseconds since the epoch: with a double-click interval of 400, a
    // click at 1,000,000 gives 1,000,400. Rows with an empty KArt leave the previous deadline in
    // place.
    if (!item->Value(PartsColumn::KArt).isEmpty())
        QuietUntil = ClockNow().toMSecsSinceEpoch() + QApplication::doubleClickInterval();

    const bool kindIcon = name == u"ImgBauteil"_s || name == u"ImgBaugruppe"_s;
    static const QStringList infoIcons { u"ImgRelatedInfo"_s, u"ImgDoku"_s, u"ImgEDocu"_s,
        u"ImgNotiz"_s, u"ImgHistory"_s, u"ImgSubst"_s };
    // The part and assembly icons open the information page only while NoInfoIcon is set;
    // otherwise they fall through to the checks below.
    if ((kindIcon && NoInfoIcon) || infoIcons.contains(name)) {
        handled = true;
        if (name == u"ImgDoku"_s) {
            TDokuLinkKey key { item->Value(PartsColumn::KVari), item->Value(PartsColumn::KVer),
                item->Value(PartsColumn::KMatnr), item->Value(PartsColumn::KMver),
                item->Value(PartsColumn::KSach), item->Value(PartsColumn::KSver) };
            // The related-information page is the fallback, used when links are switched off or
            // ShowDokuLinks returns false.
            if (!DokuLinksShown(GetConfig()) || !ShowDokuLinks(this, key, DatabaseLanguage()))
                ShowRelatedInfo(u"VIEWER\\MitDokuLink"_s, PartsRoot, false);
        } else if (name == u"ImgEDocu"_s) {
            // one linked schematic item opens at once, otherwise the page lists them
            if (!JumpToSingleSchematicLink(this, m_path, item->Value(PartsColumn::KMatnr),
                    item->Value(PartsColumn::KMver), DatabaseLanguage(),
                    item->Value(PartsColumn::KVari), item->Value(PartsColumn::KVer),
                    item->Value(PartsColumn::KLfdnr)))
                ShowRelatedInfo(PartsRoot + u"\\EDocu"_s, PartsRoot, false);
        } else if (name == u"ImgNotiz"_s) {
            ShowRelatedInfo(u"\\Notiz"_s, PartsRoot, false);
        } else if (name == u"ImgHistory"_s) {
            ShowRelatedInfo(u"\\History"_s, PartsRoot, false);
        } else if (name == u"ImgSubst"_s) {
            ShowRelatedInfo(u"\\Subst"_s, PartsRoot, false);
        } else {
            // The general information icon and the part and assembly icons end here, with an empty
            // page key.
            ShowRelatedInfo(QString(), PartsRoot, false);
        }
        return;
    }
    if (name == u"ImgShopBasket"_s) {
        handled = true;
        OrderClick();
        return;
    }
    // The number must lie within the manager's icon count; anything else ends the click without
    // marking it handled.
    const int pluginIcon = frame.IconNumber(row, icon);
    TAPIPluginManager *plugins = GetApiPluginManagerOrNil();
    if (pluginIcon < 0 || !plugins || pluginIcon >= plugins->IconCount())
        return;
    const TPluginRow pluginRow = PluginRowOf(row);
    // Visibility is asked again for this row at the moment of the click, with the same record that
    // the plug-in then receives.
    if (!plugins->IsIconVisible(pluginIcon, pluginRow))
        return;
    handled = true;
    QTableView *grid = frame.GridListe();
    // The plug-in gets the lower right corner of the icon cell in screen coordinates, not the
    // pointer position.
    const QRect cell = grid->visualRect(grid->model()->index(row, PartsColumn::Icons));
    const QPoint corner = grid->viewport()->mapToGlobal(cell.bottomRight());
    plugins->IconClicked(pluginIcon, corner.x(), corner.y(), pluginRow);
    MarkRowIconsPending(row);
}

// --- the hover hint ------------------------------------------------------------------

void TFormStdStueckListe::HideFlyer()
{
    // The label is kept for reuse. Its expiry timer may run on, because showing the next hint
    // restarts it.
    if (m_flyer)
        m_flyer->hide();
    m_flyerRow = -1;
    m_flyerIcon.clear();
}

// Picks the text by position: the icon column first, even on a selected row, then the marked
// fields of a selected row, then the picture hint of a single cell. An empty text hides the label,
// so each case can simply leave it empty.
void TFormStdStueckListe::ShowItemHint(int row, int column, int x)
{
    TFormZeichnungStueckliste &frame = *Frame();
    const TStueckRow *item = frame.GetRow(row);
    if (!item) {
        HideFlyer();
        return;
    }
    QString text;
    QString iconKey;
    if (column == PartsColumn::Icons) {
        const int icon = frame.IconAt(row, x);
        const QString name = frame.IconName(row, icon);
        // Plug-in icons have no name, so their number serves as the key, for example #3. That
        // keeps neighbouring plug-in icons distinct.
        iconKey = name.isEmpty() && icon >= 0
            ? u"#"_s + QString::number(frame.IconNumber(row, icon))
            : name;
        // Still over the same icon: the hint stays where it is, and its remaining time is not
        // extended.
        if (m_flyer && m_flyer->isVisible() && row == m_flyerRow && iconKey == m_flyerIcon)
            return;
        if (name.isEmpty() && icon >= 0) {
            GetPluginIconPicture(frame.IconNumber(row, icon), row, text);
        } else {
            text = RowIconHint(name, item->Value(PartsColumn::DocLinkText),
                item->Value(PartsColumn::SchematicText));
        }
        // The label renders rich text, so hints from plug-ins and from the list must be escaped to
        // appear literally.
        text = text.toHtmlEscaped();
    } else if (frame.IsRowSelected(row)) {
        // the fields the layout marks for the floating window
        const TEbenenDaten &layout = Layout();
        QStringList lines;
        for (int f = 0; f < layout.Count(); ++f) {
            const TStuecklistenFeld &field = *layout.GetFeld(f);
            // A field needs both the layout's mark and the plug-ins' consent to appear.
            if (!field.InFlyer || !PluginsAllowField(field.Name()))
                continue;
            // Layout field f sits in grid column FirstLayoutColumn + f; TransferColumnWidths
            // relies on the same mapping.
            const int c = PartsColumn::FirstLayoutColumn + f;
            QString caption = frame.Column(c).Caption;
            if (!caption.endsWith(u':'))
                caption += u':';
            lines.append(
                u"<b>"_s + caption.toHtmlEscaped() + u"</b> "_s + HtmlValue(item->Text(c)));
        }
        text = lines.join(u"<br>"_s);
    } else if (column >= PartsColumn::FirstLayoutColumn) {
        // a cell of another row: the picture hint of its value
        const int f = column - PartsColumn::FirstLayoutColumn;
        TVisObject *vis = nullptr;
        try {
            vis = GetVisObject();
        } catch (const QKException &) {
            vis = nullptr; // no display object: no picture hints
        }
        // The grid column may lie beyond the layout's fields, so the index is checked before the
        // field is fetched.
        if (vis && f < Layout().Count()) {
            const TStuecklistenFeld &field = *Layout().GetFeld(f);
            text = vis->GetPictureHint(field.GetTableName(), field.GetFieldName(), false, 0,
                          DatabaseLanguage(), item->Value(column))
                       .toHtmlEscaped();
        }
    }
    if (text.isEmpty()) {
        HideFlyer();
        return;
    }
    QTableView *grid = frame.GridListe();
    if (!m_flyer) {
        // the hint lives in the grid: the window that shows the list may
        // have taken the grid's panel into a panel of its own
        m_flyer = new QLabel(grid);
        m_flyer->setObjectName(u"Flyer"_s);
        m_flyer->setTextFormat(Qt::RichText);
        m_flyer->setFrameShape(QFrame::Box);
        m_flyer->setAutoFillBackground(true);
        m_flyer->setBackgroundRole(QPalette::ToolTipBase);
        m_flyer->setForegroundRole(QPalette::ToolTipText);
        // Without this the label would take the mouse when the pointer reaches it, the viewport
        // would get a Leave event, and eventFilter would hide the hint.
        m_flyer->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->viewport()->installEventFilter(this);
        // Owned by the label, so the two are destroyed together.
        m_flyerExpiry = new QTimer(m_flyer);
        m_flyerExpiry->setSingleShot(true);
        connect(m_flyerExpiry, &QTimer::timeout, this, &TFormStdStueckListe::HideFlyer);
    }
    m_flyer->setText(text);
    // PlaceFlyer works with the label's width and height, so the size has to be settled before it
    // is called.
    m_flyer->adjustSize();
    m_flyerRow = row;
    m_flyerIcon = iconKey;
    // The x value is in viewport coordinates, but the label is a child of the grid, whose viewport
    // starts below the header; hence the mapping.
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    PlaceFlyer(grid->viewport()->mapTo(grid, QPoint(x, cell.center().y())));
}

bool TFormStdStueckListe::eventFilter(QObject *watched, QEvent *event)
{
    // the hint goes when the pointer leaves the grid's rows
    if (event->type() == QEvent::Leave && Frame()->GridListe()
        && watched == Frame()->GridListe()->viewport())
        HideFlyer();
    // The Leave event is passed on rather than consumed, so the grid still handles it.
    return TZubStueckListForm::eventFilter(watched, event);
}

void TFormStdStueckListe::PlaceFlyer(const QPoint &at)
{
    // 25 pixels below the pointer; above it or further left where it would
    // leave the grid (5 pixels margin)
    const QSize area = m_flyer->parentWidget()->size();
    // With the pointer at 480 in a grid 500 high, a label of 40 would start at 505 and pass the
    // limit of 495. It moves to 505 - 40 - 30 = 435, so its lower edge ends 5 pixels above the
    // pointer.
    int top = at.y() + 25;
    if (top + m_flyer->height() > area.height() - 5)
        top = std::max(0, top - m_flyer->height() - 30);
    int left = at.x();
    if (left + m_flyer->width() > area.width() - 5)
        left = std::max(0, area.width() - 5 - m_flyer->width());
    m_flyer->move(left, top);
    m_flyer->raise();
    // The time shown grows with the text: up to 100 characters give 10 seconds, 250 give 10000 +
    // 40 * 150 = 16000 ms. The HTML marks count as characters too.
    m_flyer->show();
    // as long as a tool tip of the same text stays
    m_flyerExpiry->start(10000 + 40 * std::max(0, int(m_flyer->text().size()) - 100));
}

// --- the related-information flyer ---------------------------------------------------

TQKFlyerRelInfo *TFormStdStueckListe::RelInfoFlyer() const
{
    return m_relInfoFlyer;
}

// Can be called repeatedly: the flyer is created once, and the page is opened by the first call
// that finds the window active, connected and configured.
void TFormStdStueckListe::SetupRelInfoFlyer()
{
    if (!m_relInfoFlyer) {
        QWidget *owner = m_relInfoFlyerOwner ? m_relInfoFlyerOwner.data() : MainPanel();
        m_relInfoFlyer = new TQKFlyerRelInfo(owner);
        // its title names the page: the window's own caption goes
        m_relInfoFlyer->SetParent(owner);
        m_relInfoFlyer->hide();
        // without a stored place: beside the list's key columns, never over
        // them, inside the panel the flyer floats in
        m_relInfoFlyer->OnGetDefaultPosition = [this](int &left, int &top) {
            // The parent is asked for at each call, so the place is computed for the widget the
            // flyer floats in at that time.
            QWidget *owner = m_relInfoFlyer->parentWidget();
            if (owner == nullptr) {
                left = 8;
                top = 8;
                return;
            }
            // its size rolled down, as the user keeps it
            QSize size(m_relInfoFlyer->width(),
                m_relInfoFlyer->IsDown() ? m_relInfoFlyer->height()
                                         : m_relInfoFlyer->RestoreHeight());
            try {
                TZubUserSettings *settings = GetUserSettings();
                const int width = settings->GetInteger(UserSetting::RelInfoFlyerWidth);
                const int height = settings->GetInteger(UserSetting::RelInfoFlyerHeight);
                // -1 stands for a size not stored. Both values must be present, otherwise the
                // flyer's current size is used.
                if (width != -1 && height != -1)
                    size = QSize(width, height);
            } catch (const QKException &) {
                // no user settings yet: the size it has
            }
            const QPoint at = FlyerPlaceBesideKeyColumns(*this, *owner, size);
            left = at.x();
            top = at.y();
        };
    }
    TZubConfig *config = GetConfig();
    if (m_relInfoFlyer->HasPage() || !IsActive() || !IsConnected() || config == nullptr)
        return;
    // An empty key means there is no page to open, and the flyer stays hidden.
    const QString page = GetFlyerRelatedInfoPageKey(*config, PartsRoot);
    if (page.isEmpty())
        return;
    int left = 8;
    int top = 8;
    // The callback takes left before top, whereas ShowAt expects top before left.
    m_relInfoFlyer->OnGetDefaultPosition(left, top);
    m_relInfoFlyer->ShowAt(page, top, left);
}

void TFormStdStueckListe::RefreshRelInfoFlyer()
{
    TQKFlyerRelInfo *flyer = m_relInfoFlyer;
    if (flyer == nullptr)
        return;
    // Only hidden, so the flyer keeps its page and can return with the next refresh once the
    // window is active.
    if (!IsActive()) {
        flyer->hide();
        return;
    }
    if (!flyer->HasPage() || !IsConnected())
        return;
    TRelInfoData request;
    request.Section = PartsRoot;
    request.SetKey(RelInfoKeyPosition::Page, flyer->GetPageKey());
    // The second argument is true when no row is current.
    FillPartsListRequest(request, Frame()->CurrentRowIndex() < 0);
    // shown only while its page has something for the row
    if (flyer->ShowFor(request)) {
        flyer->Open();
        flyer->show();
        flyer->raise();
    } else {
        flyer->Close();
        flyer->hide();
    }
}

// --- documents of the assembly --------------------------------------------------------

void TFormStdStueckListe::ShowAssemblyDocuments()
{
    // The links are looked up for the head material of the whole list, so the last two key fields
    // stay empty. The related-information page follows only if no links were shown.
    if (DokuLinksShown(GetConfig())
        && ShowDokuLinks(this,
            { ModuleNumber, ModuleVersion, m_headMaterial, m_headMaterialVersion, QString(),
                QString() },
            DatabaseLanguage()))
        return;
    TRelInfoData request;
    request.SetKey(1, u"VIEWER\\MitDokuLink"_s);
    request.SetPartsListKey({ ModuleNumber, ModuleVersion, QString(), QString(), QString(),
                                m_headMaterial, m_headMaterialVersion },
        &m_path);
    request.SetKey(9, m_rootModule);
    // Naming the base class picks its version that takes a finished request and bypasses any
    // override.
    TZubForm::ShowRelatedInfo(&request);
}

// --- column widths ---------------------------------------------------------------------

void TFormStdStueckListe::TransferColumnWidths()
{
    // Column widths are shared configuration, so they are written only in authoring mode and after
    // the user has confirmed.
    TZubConfig *config = GetConfig();
    if (!config || !config->IsAuthoringMode())
        return;
    const QString level = Layout().Name;
    if (level.isEmpty())
        return;
    if (AskYesNo(TranslateW(
            u"!!Wollen Sie die Änderung der Spaltenbreiten für Stücklistentyp \"%s\" übernehmen?"_s)
                     .replace(u"%s"_s, level))
        != mrYes)
        return;
    // The full description is read anew, one level in it is changed, and the whole is written
    // back, which keeps the other levels. The target pointer refers into this local object.
    TStuecklistenDescription descriptions;
    config->GetStuecklistenDescription(descriptions);
    TEbenenDaten *target = descriptions.FindEbene(level);
    if (!target)
        return;
    QTableView *grid = Frame()->GridListe();
    // the grid's font against the standard font of 96 dots per inch
    const double scale = std::max(0.1, grid->logicalDpiY() / 96.0);
    for (int f = 0; f < target->Count(); ++f) {
        const int column = PartsColumn::FirstLayoutColumn + f;
        if (column >= grid->model()->columnCount())
            break;
        TStuecklistenFeld &field = *target->GetFeld(f);
        field.Width = int(std::lround(grid->columnWidth(column) / scale));
        // Marks the width as set explicitly instead of the standard one.
        field.StdWidth = false;
    }
    config->BeginUpdate();
    config->WriteStuecklistenDescription(descriptions);
    config->EndUpdate();
}
