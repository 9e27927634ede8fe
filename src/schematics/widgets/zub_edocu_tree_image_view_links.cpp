// The schematics page: its history entries, the context menu of the drawing,
// the link commands and printing.

#include "schematics/widgets/zub_edocu_tree_image_view.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/containers/zub_2d_string_array.h"
#include "schematics/widgets/zub_edocu_content_tree.h"
#include "schematics/widgets/zub_edocu_item_panel.h"
#include "schematics/widgets/zub_edocu_print_run.h"
#include "schematics/zub_edocu_items.h"
#include "ui/zub_translate.h"
#include "viewers/widgets/zub_base_image_viewer.h"
#include "viewers/widgets/zub_img_viewer.h"

#include <QMenu>


using namespace Qt::StringLiterals;

// --- history and menu entries --------------------------------------------------------------------

bool TEDocuFormHistory::IsSame(const TEDocuFormHistory &other) const
{
    // Zoom and scroll position are left out of the comparison: two states that differ only in the
    // visible part of the drawing count as the same. A new field that makes a state a different
    // place has to be added here as well.
    return SchemaEntry == other.SchemaEntry && SchemaEntryVer == other.SchemaEntryVer
        && Schema == other.Schema && SchemaVer == other.SchemaVer && Sheet == other.Sheet
        && SheetTitle == other.SheetTitle && RootItemType == other.RootItemType
        && RootItemId == other.RootItemId && SelectedPath == other.SelectedPath
        && MarkedKeys == other.MarkedKeys && ShownPosition.IsEqual(other.ShownPosition);
}

// The owner becomes the Qt parent, so the entry and the record it holds go when that menu is
// cleared or destroyed.
TEDocuPopupMenuItem::TEDocuPopupMenuItem(
    QObject *owner, std::unique_ptr<TEDocuItemTreeNodeRecord> record, const TClickHandler &onClick)
    : QAction(owner)
    , m_record(std::move(record))
{
    // An empty handler is not connected, because calling an empty std::function throws. The lambda
    // keeps its own copy of the handler, so the caller's one may go out of scope while the menu
    // lives on.
    if (onClick)
        connect(this, &QAction::triggered, this, [this, onClick] { onClick(this); });
}

TEDocuPopupMenuItem::~TEDocuPopupMenuItem() = default;

// --- popup menu ---------------------------------------------------------------------------------

void TFormEDocuTreeImageView::PopupMenuClicked(TEDocuPopupMenuItem *item)
{
    const TEDocuItemTreeNodeRecord *record = item->Record();
    if (record == nullptr)
        return;
    // the record is the entry's: copy it before the menu is rebuilt
    const TEDocuItemTreeNodeRecord target = record->Copy();
    // Both kinds of entry end here. A location entry carries a sheet and a hotspot id, a
    // connection entry a target type and id with Connection set; the fields of the other kind are
    // still empty.
    ShowLocation(target.Sheet, target.HotspotId, target.TargetType, target.TargetId,
        target.Connection, target.IsLocation());
}

// Fills the menu with the item's connections, then with one sub-menu for each child item, calling
// itself for the children. The result tells whether anything was added, and the caller uses it to
// drop or hide an empty menu.
bool TFormEDocuTreeImageView::AddConnectionEntries(
    QMenu *menu, const QString &itemType, const QString &itemId, QStringList &visited)
{
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr)
        return false;
    // an item that contains itself further down is not walked again
    const QString self = itemType + u'\t' + itemId;
    if (visited.contains(self))
        return false;
    // The list is shared by the whole walk and never shortened, so an item reached by two branches
    // is listed under the first one only. If A has the children B and C and both contain D, D's
    // connections appear below B, and the call for D below C returns false.
    visited.append(self);
    const QString language = Language();
    const auto click = [this](TEDocuPopupMenuItem *entry) { PopupMenuClicked(entry); };
    bool any = false;
    TCustom2DStringArray connections;
    GetItemConnections(
        *database, m_schematic.Schema(), m_schematic.SchemaVer(), itemType, itemId, connections);
    for (int row = 0; row < connections.RowCount(); ++row) {
        auto record = std::make_unique<TEDocuItemTreeNodeRecord>();
        record->TargetType = connections.GetCell(0, row);
        record->TargetId = connections.GetCell(1, row);
        record->Connection = true;
        record->Caption
            = m_schematic.GetItemName(*database, record->TargetType, record->TargetId, language);
        // The caption is copied out first because the record is moved into the entry on the next
        // line and can't be read through this pointer afterwards.
        const QString caption = record->Caption;
        auto *entry = new TEDocuPopupMenuItem(menu, std::move(record), click);
        entry->setText(caption);
        entry->setIcon(m_images.value(ImgDestItem));
        menu->addAction(entry);
        any = true;
    }
    TCustom2DStringArray children;
    GetItemChildren(
        *database, m_schematic.Schema(), m_schematic.SchemaVer(), itemType, itemId, children);
    for (int row = 0; row < children.RowCount(); ++row) {
        const QString childType = children.GetCell(0, row);
        const QString childId = children.GetCell(1, row);
        // The sub-menu has to exist before the recursion can fill it. It is attached only if
        // something was added further down, otherwise it is deleted at once, so a branch without a
        // connection leaves no empty sub-menu behind.
        auto *sub = new QMenu(menu);
        sub->setTitle(m_schematic.GetItemNodeCaption(*database, childType, childId, language));
        sub->setIcon(m_images.value(ImgResource));
        if (AddConnectionEntries(sub, childType, childId, visited)) {
            menu->addMenu(sub);
            any = true;
        } else {
            delete sub;
        }
    }
    return any;
}

// Rebuilds the two sub-menus for the hotspot with this key on the current sheet. Each is hidden
// when it has nothing to offer.
void TFormEDocuTreeImageView::PreparePopupMenu(const QString &key)
{
    // the child items' sub-menus of the last popup go with their entries
    qDeleteAll(menuItemConnections->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    // clear() deletes the actions a menu owns but not the child menus, whose actions belong to
    // themselves. That is why the child menus are deleted separately before this.
    menuItemLocations->clear();
    menuItemConnections->clear();
    TZubDbsBase *database = DbsOrNull();
    if (key.isEmpty() || m_sheet.isEmpty() || database == nullptr || !m_schematic.IsLoaded()) {
        menuItemLocations->menuAction()->setVisible(false);
        menuItemConnections->menuAction()->setVisible(false);
        return;
    }
    const QString language = Language();
    QString itemType;
    QString itemId;
    // Type and id come back empty for a missing hotspot or a link hotspot. The connections are
    // then skipped below.
    GetHotspotItem(
        *database, m_schematic.Schema(), m_schematic.SchemaVer(), m_sheet, key, itemType, itemId);
    menuItemLocations->setIcon(m_images.value(ImgVisiblePages));
    TCustom2DStringArray locations;
    GetItemLocations(
        *database, m_schematic.Schema(), m_schematic.SchemaVer(), itemType, itemId, locations);
    const auto click = [this](TEDocuPopupMenuItem *entry) { PopupMenuClicked(entry); };
    for (int row = 0; row < locations.RowCount(); ++row) {
        const QString sheet = locations.GetCell(0, row);
        const QString id = locations.GetCell(1, row);
        // Only the clicked hotspot itself is left out. Another hotspot of the same item on this
        // sheet still gets an entry, because sheet and id must both match.
        if (sheet == m_sheet && id == key)
            continue;
        auto record = std::make_unique<TEDocuItemTreeNodeRecord>();
        record->Sheet = sheet;
        record->HotspotId = id;
        record->Caption = m_schematic.GetSheetName(*database, sheet, language);
        const QString caption = record->Caption;
        auto *entry = new TEDocuPopupMenuItem(menuItemLocations, std::move(record), click);
        entry->setText(caption);
        entry->setIcon(m_images.value(ImgSheet));
        menuItemLocations->addAction(entry);
    }
    // If the clicked hotspot was the item's only location, the loop has added nothing and the
    // sub-menu disappears.
    menuItemLocations->menuAction()->setVisible(!menuItemLocations->isEmpty());

    menuItemConnections->setIcon(m_images.value(ImgConnection));
    // Each popup starts with a new list; a kept one would suppress items already shown in an
    // earlier popup.
    QStringList visited;
    const bool connections = (!itemType.isEmpty() || !itemId.isEmpty())
        && AddConnectionEntries(menuItemConnections, itemType, itemId, visited);
    menuItemConnections->menuAction()->setVisible(connections);
}

// --- link commands -------------------------------------------------------------------------------

bool TFormEDocuTreeImageView::HasStructEntry(const QString &key, const QString &version)
{
    // The current position counts too, provided it is a node, so a match is possible before the
    // loaded nodes are searched.
    if (m_currentPosition.IsNode() && m_currentPosition.NodeKey() == key
        && m_currentPosition.NodeKeyVer() == version)
        return true;
    for (const auto &node : m_loadedNodes) {
        if (node->Position.EntryKey() == key && node->Position.EntryKeyVer() == version)
            return true;
    }
    return false;
}

void TFormEDocuTreeImageView::GoToStructEntry(const QString &key, const QString &version)
{
    // The loop runs to the end, so among several nodes with the same key the last one is taken.
    const TEDocuStructLoadedNode *found = nullptr;
    for (const auto &node : m_loadedNodes) {
        if (node->Position.EntryKey() == key && node->Position.EntryKeyVer() == version)
            found = node.get();
    }
    // No loaded node has this key: the display stays as it is.
    if (found == nullptr)
        return;
    // Everything needed is copied out of the node before ShowSchemaEntry, which rebuilds the
    // loaded nodes and would leave the pointer dangling.
    m_schemaEntry = found->SchemaEntry;
    m_schemaEntryVer = found->SchemaEntryVer;
    m_shownPosition.Assign(found->Position);
    ShowSchemaEntry();
}

// Compares the schematic a node shows, not the node's own key as HasStructEntry does.
bool TFormEDocuTreeImageView::HoldsSchematic(const QString &schema, const QString &version) const
{
    for (const auto &node : m_loadedNodes) {
        if (node->Schema == schema && node->SchemaVer == version)
            return true;
    }
    return false;
}

// Goes through every loaded node that shows the schematic, so with several matches the last one
// stays on display. With an empty item type and id it only brings up the schematic.
void TFormEDocuTreeImageView::GoToItem(
    const QString &schema, const QString &version, const QString &itemType, const QString &itemId)
{
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr)
        return;
    // the loaded nodes are rebuilt by the display: walk a copy of the keys
    std::vector<TEDocuStructLoadedNode> matches;
    for (const auto &node : m_loadedNodes) {
        if (node->Schema == schema && node->SchemaVer == version)
            matches.push_back(*node);
    }
    for (const TEDocuStructLoadedNode &node : matches) {
        // A node already on display is not shown again, which saves the rebuild.
        if (node.SchemaEntry != m_schemaEntry || node.SchemaEntryVer != m_schemaEntryVer) {
            m_schemaEntry = node.SchemaEntry;
            m_schemaEntryVer = node.SchemaEntryVer;
            m_shownPosition.Assign(node.Position);
            ShowSchemaEntry();
        }
        if (itemType.isEmpty() && itemId.isEmpty())
            continue;
        QString mainSheet;
        QString mainId;
        // Without a main location there is no sheet to open, so the item is only selected in the
        // panel. If there is one but its sheet can't be opened, neither hotspot nor panel is
        // changed.
        if (!GetItemMainLocation(*database, schema, version, itemType, itemId, mainSheet, mainId)) {
            m_itemPanel->SelectItem(itemType, itemId, m_sheet);
        } else if (m_contentTree->GoToSheet(mainSheet, {}, {}, {})) {
            // The sheet has to be open before this call, since mainId is a hotspot of that sheet.
            SelectHotspot(mainId, false, false, true);
            m_itemPanel->SelectItem(itemType, itemId, m_sheet);
        }
    }
}

// The key is tried as a structure entry first and as a schematic second. If neither is loaded,
// nothing happens.
void TFormEDocuTreeImageView::ShowSchematic(const QString &node, const QString &version)
{
    if (HasStructEntry(node, version))
        GoToStructEntry(node, version);
    else if (HoldsSchematic(node, version))
        GoToItem(node, version);
}

void TFormEDocuTreeImageView::ShowItem(const QString &itemType, const QString &itemId)
{
    if (m_schematic.IsLoaded())
        GoToItem(m_schematic.Schema(), m_schematic.SchemaVer(), itemType, itemId);
}

void TFormEDocuTreeImageView::GoToPart(
    const QString &schema, const QString &version, const QString &partNo, const QString &partVer)
{
    // The schematic is brought up first, because the lookups below use the keys of the schematic
    // that is loaded by then.
    GoToItem(schema, version);
    TZubDbsBase *database = DbsOrNull();
    if (database == nullptr || !m_schematic.IsLoaded())
        return;
    TZubRecords links;
    database->ReadRecords(
        links, u"EPARTLINK"_s, { partNo, partVer }, { u"EP_PARTNO"_s, u"EP_PARTVER"_s });
    // The first linked item whose main location exists and whose sheet opens ends the search.
    // Links without a location or with a sheet that won't open are passed over.
    for (int i = 0; i < links.Count(); ++i) {
        const TZubRecord &link = *links.GetRecord(i);
        QString mainSheet;
        QString mainId;
        if (!GetItemMainLocation(*database, m_schematic.Schema(), m_schematic.SchemaVer(),
                link.ValueOrEmpty(u"EP_ITEMTYPE"_s), link.ValueOrEmpty(u"EP_ITEMID"_s), mainSheet,
                mainId))
            continue;
        if (!m_contentTree->GoToSheet(mainSheet, {}, {}, {}))
            continue;
        SelectHotspot(mainId, false, false, true);
        m_itemPanel->ShowPartsTab();
        return;
    }
}

// --- printing -----------------------------------------------------------------------------------

void TFormEDocuTreeImageView::Print(bool allSheets)
{
    // Printing all sheets needs only a loaded schematic; printing one also needs a current sheet.
    if (!m_schematic.IsLoaded() || (!allSheets && m_sheet.isEmpty()))
        return;
    QString title = TranslateW(u"!!Schaltplan"_s) + u" - "_s;
    if (allSheets) {
        if (TZubDbsBase *database = DbsOrNull())
            title += m_shownPosition.GetTitle(*database, Language());
    } else {
        title += m_sheetTitle;
    }
    PrintEDocu(title, m_schematic.Schema(), m_schematic.SchemaVer(), this, QString(), QString(),
        u"PREVIEW"_s, 0, true, m_sheet, allSheets);
}

// --- history -------------------------------------------------------------------------------------

void TFormEDocuTreeImageView::GetHistoryState(THistoryObject &entry)
{
    auto state = std::make_unique<TEDocuFormHistory>();
    state->SchemaEntry = m_schemaEntry;
    state->SchemaEntryVer = m_schemaEntryVer;
    state->Schema = m_schematic.Schema();
    state->SchemaVer = m_schematic.SchemaVer();
    state->Sheet = m_sheet;
    state->SheetTitle = m_sheetTitle;
    state->ShownPosition.Assign(m_shownPosition);
    // Without a sheet the marked keys stay empty, and RestoreHistoryState returns before it would
    // use them.
    if (!m_sheet.isEmpty())
        state->MarkedKeys = MarkedKeys();
    m_itemPanel->GetState(state->RootItemType, state->RootItemId, state->SelectedPath);
    state->Zoom = m_viewer->GetZoom();
    // The scroll position is kept as the image point under the view's corner (0, 0), not as a
    // scroll bar value, to match ScrollToImagePos on the way back.
    state->ScrollX = Gear()->ClientToImageX(0);
    state->ScrollY = Gear()->ClientToImageY(0);
    entry.Recorded = true;
    entry.SetPayload(std::move(state));
}

// Restores from the outside in: structure entry, sheet or title, item panel, then marks, zoom and
// scroll position. The later steps work on what the earlier ones have loaded.
void TFormEDocuTreeImageView::RestoreHistoryState(const THistoryObject &entry)
{
    // The cast gives null both for an entry without a payload and for a payload of another type;
    // such entries are ignored.
    const auto *state = dynamic_cast<const TEDocuFormHistory *>(entry.Payload());
    if (state == nullptr)
        return;
    if (state->SchemaEntry != m_schemaEntry || state->SchemaEntryVer != m_schemaEntryVer) {
        m_schemaEntry = state->SchemaEntry;
        m_schemaEntryVer = state->SchemaEntryVer;
        m_shownPosition.Assign(state->ShownPosition);
        ShowSchemaEntry();
    }
    if (!state->Sheet.isEmpty())
        m_contentTree->GoToSheet(state->Sheet, {}, {}, {});
    else
        m_contentTree->GoToTitle(state->SheetTitle, {}, {}, {});
    m_itemPanel->RestoreState(state->RootItemType, state->RootItemId, state->SelectedPath, m_sheet);
    if (state->Sheet.isEmpty())
        return;
    TQKImgViewer *gear = Gear();
    for (int i = 0; i < gear->GetLinkCount(); ++i) {
        TGearLink *link = gear->GetLink(i);
        // Assigning the result, rather than only setting true, also removes marks that the stored
        // state doesn't have.
        link->Marked = state->MarkedKeys.contains(link->Key);
    }
    // Zoom comes before scrolling: a change of zoom afterwards could move the restored image point
    // away from the corner.
    m_viewer->SetZoom(state->Zoom);
    gear->ScrollToImagePos(state->ScrollX, state->ScrollY);
    gear->Invalidate();
}

bool TFormEDocuTreeImageView::IsSameHistoryState(
    const THistoryObject &first, const THistoryObject &second)
{
    const auto *a = dynamic_cast<const TEDocuFormHistory *>(first.Payload());
    const auto *b = dynamic_cast<const TEDocuFormHistory *>(second.Payload());
    // Two entries without a payload of this page's type are not the same, even if both are empty.
    return a != nullptr && b != nullptr && a->IsSame(*b);
}
