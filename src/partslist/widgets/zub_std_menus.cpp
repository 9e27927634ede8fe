/*
 * Builds the two context menus of the parts-list window and adapts them to the situation in which
 * they open. The Create functions give each action an object name, and the Apply functions find it
 * again by that name alone, so the names in both places must agree. The Apply functions decide
 * nothing but visibility and enabling, from a struct of facts the caller fills. Plug-in entries
 * carry a marker property, which lets a reload replace them and leave the fixed items alone.
 * RowIconHint is independent of the menus and turns an icon name into hover text.
 */
#include "partslist/widgets/zub_std_menus.h"

#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_menus.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QMenu>

using namespace Qt::StringLiterals;

namespace
{

// The menu pictures in image-list order.
const QStringList &MenuPictures()
{
    // The position is the number used in TItem::Picture: 0 is ImgSearch, 3 is ImgShopBasket, 12 is
    // ImgExcel. A new name belongs at the end, as inserting one earlier would shift the pictures
    // of the items behind it.
    static const QStringList names { u"ImgSearch"_s, u"ImgRelatedInfo"_s, u"ImgToClipboard"_s,
        u"ImgShopBasket"_s, u"ImgNotizEdit"_s, u"ImgFocus"_s, u"ImgPrinter"_s, u"ImgUsage"_s,
        u"ImgFilter"_s, u"ImgRelatedInfoDrawing"_s, u"ImgSave"_s, u"ImgRefresh"_s,
        u"ImgExcel"_s };
    return names;
}

// One menu entry. The caption "-" stands for a separator, and the picture number -1 for an entry
// without a picture.
struct TItem {
    const char16_t *Name;
    const char16_t *Caption;
    int Picture;
};

QAction *AddItem(QMenu &menu, const TItem &item)
{
    QAction *action = nullptr;
    const QString caption = QString::fromUtf16(item.Caption);
    if (caption == u"-"_s) {
        action = menu.addSeparator();
    } else {
        action = menu.addAction(caption);
        SetCaptionTranslated(action, caption);
        // The test for a negative number comes first; a picture that is not available leaves the
        // entry without an icon.
        if (item.Picture >= 0 && HasNamedPicture(MenuPictures().value(item.Picture)))
            action->setIcon(GetNamedIcon(MenuPictures().value(item.Picture)));
    }
    // Separators get a name as well, since the Apply functions hide some of them.
    action->setObjectName(QString::fromUtf16(item.Name));
    return action;
}

// The action that opens the submenu gets the plain name and the submenu itself the name plus
// "Menu", for example "menu_ClipboardGrid" and "menu_ClipboardGridMenu". Looking up the plain name
// therefore finds the action, and hiding or disabling it affects the whole submenu.
QMenu *AddSubMenu(QMenu &menu, const TItem &item, std::initializer_list<TItem> items)
{
    // The parent matters: addMenu() does not take ownership of the submenu.
    auto *sub = new QMenu(&menu);
    SetCaptionTranslated(sub, QString::fromUtf16(item.Caption));
    sub->setObjectName(QString::fromUtf16(item.Name) + u"Menu"_s);
    QAction *action = menu.addMenu(sub);
    action->setObjectName(QString::fromUtf16(item.Name));
    if (HasNamedPicture(MenuPictures().value(item.Picture)))
        action->setIcon(GetNamedIcon(MenuPictures().value(item.Picture)));
    for (const TItem &child : items)
        AddItem(*sub, child);
    return sub;
}

// A name that is not in the menu is skipped silently, so a mistyped name shows up only as an item
// that keeps its state.
void Show(const QMenu &menu, const char16_t *name, bool visible)
{
    if (QAction *action = MenuItem(menu, QString::fromUtf16(name)))
        action->setVisible(visible);
}

void Enable(const QMenu &menu, const char16_t *name, bool enabled)
{
    if (QAction *action = MenuItem(menu, QString::fromUtf16(name)))
        action->setEnabled(enabled);
}

constexpr const char *PluginItemProperty = "zubPluginItem";

} // namespace

QAction *MenuItem(const QMenu &menu, const QString &name)
{
    // findChild searches recursively, which is how entries inside submenus such as
    // "miColumnFilterActivate" are found through the top menu.
    return menu.findChild<QAction *>(name);
}

QMenu *CreateGridMenu(QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(u"PopupMenu_Grid"_s);
    // The order of the entries here is the order on screen. The submenus and the last two entries
    // follow separately because submenus need AddSubMenu.
    for (const TItem &item : std::initializer_list<TItem> {
             { u"SearchStueli", u"!!Suche in Stückliste", 0 },
             { u"AddPartToOrder", u"!!Bestellen", 3 },
             { u"FocusPartinDrawing", u"!!Teil in Zeichnung fokussieren", 5 },
             { u"menuSeperator1", u"-", -1 },
             { u"PrintCurrentList", u"!!Aktuelle Stückliste drucken", 6 },
             { u"EditNotizenSpliter", u"-", -1 },
             { u"MenuRelatedInfo", u"!!Zusatzinformationen", 1 },
             { u"EditNotiz", u"!!Notizen bearbeiten", 4 },
             { u"menuVerwendung", u"!!Verwendung", 7 },
             { u"SplitterCopy", u"-", -1 },
             { u"miCopyToExcel", u"!!In Excel öffnen...", 12 } })
        AddItem(*menu, item);
    AddSubMenu(*menu, { u"menu_ClipboardGrid", u"!!Kopieren", 2 },
        { { u"miGridCopyCellToClipboard", u"!!Zelle", -1 },
            { u"miGridCopyLineToClipboard", u"!!Zeile", -1 },
            { u"ElMenuItem3", u"!!Spalte", -1 },
            { u"miGridCopyPartListToClipboard", u"!!Alles", -1 } });
    AddSubMenu(*menu, { u"miColumnFilter", u"!!Filter für Spalte...", 8 },
        { { u"miColumnFilterActivate", u"!!Aktivieren", -1 },
            { u"miColumnFilterDeActivate", u"!!Deaktivieren", -1 },
            { u"miColumnFilterDeActivateAll", u"!!Alle deaktivieren", -1 } });
    AddItem(*menu, { u"TransferSize", u"!!Spaltenbreiten übernehmen", 10 });
    AddItem(*menu, { u"miRefresh", u"!!Aktualisieren", 11 });
    return menu;
}

// Unlike in the grid menu, the copy entry "menu_Clipboard" is a plain item here, without a
// submenu.
QMenu *CreateViewerMenu(QWidget *owner)
{
    auto *menu = new QMenu(owner);
    menu->setObjectName(u"PopupMenu_Viewer"_s);
    for (const TItem &item : std::initializer_list<TItem> {
             { u"MenuItemOrder", u"!!Bestellen", 3 },
             { u"MenuItemOrderSplitter", u"-", -1 },
             { u"MenuRelatedInfoImage", u"!!Zusatzinformationen", 9 },
             { u"MenuItemImageNotes", u"!!Notizen bearbeiten", 4 },
             { u"SplitterImageCopy", u"-", -1 },
             { u"PrintActiveDrawing", u"!!Aktuelle Zeichnung drucken", 6 },
             { u"MenuPrintAktuellenAusschnitt", u"!!Aktuellen Zeichnungsausschnitt drucken...", 6 },
             { u"menu_Clipboard", u"!!Kopieren", 2 } })
        AddItem(*menu, item);
    return menu;
}

void ApplyGridMenuState(QMenu &menu, const TStdGridMenuFacts &f)
{
    // Related information, notes and usage are offered only while Multi is false.
    const bool single = !f.Multi;
    const bool relInfo = single && f.ListLoaded && f.RelInfoAvailable;
    const bool notes = single && f.NotesIcons;
    const bool usage = single && f.UsagePageVisible;
    Show(menu, u"MenuRelatedInfo", relInfo);
    Show(menu, u"EditNotiz", notes);
    Show(menu, u"EditNotizenSpliter", f.NotesIcons);
    Show(menu, u"menuVerwendung", usage);
    // The separator closes the group above it and goes when none of the three entries is visible.
    Show(menu, u"SplitterCopy", relInfo || notes || usage);

    // Visibility and enabling are independent: with OrderFeature true and OrderEnabled false the
    // entry is shown but greyed out.
    Show(menu, u"AddPartToOrder", f.OrderFeature);
    Enable(menu, u"AddPartToOrder", f.OrderEnabled);
    Enable(menu, u"MenuRelatedInfo", f.HasCurrentRow);
    Enable(menu, u"menuVerwendung", f.HasCurrentRow);
    Enable(menu, u"EditNotiz", f.HasCurrentRow);
    Enable(menu, u"FocusPartinDrawing", single && f.CanFocusPart);

    Enable(menu, u"miColumnFilterActivate", f.FilterActivate);
    Enable(menu, u"miColumnFilterDeActivate", f.FilterDeactivate);
    Enable(menu, u"miColumnFilterDeActivateAll", f.AnyFilterActive);
    // The submenu can be opened as long as one of its entries is usable. If only AnyFilterActive
    // is true, it opens with just "miColumnFilterDeActivateAll" enabled.
    Enable(menu, u"miColumnFilter", f.FilterActivate || f.FilterDeactivate || f.AnyFilterActive);
    Show(menu, u"TransferSize", f.Authoring);

    // printing and copying only where allowed
    Show(menu, u"PrintCurrentList", f.PrintAllowed && f.PrintService);
    // Copying depends on the permission alone, while printing also needs the print service and the
    // Excel entry an available export.
    Show(menu, u"menu_ClipboardGrid", f.PrintAllowed);
    Show(menu, u"miCopyToExcel", f.PrintAllowed && f.ExportAvailable);
}

void ApplyViewerMenuState(QMenu &menu, const TStdViewerMenuFacts &f)
{
    Show(menu, u"MenuItemOrder", f.OrderFeature);
    Show(menu, u"MenuItemOrderSplitter", f.OrderFeature);
    // Ordering from the drawing needs a marked hint as well as OrderEnabled.
    Enable(menu, u"MenuItemOrder", f.HintMarked && f.OrderEnabled);
    Show(menu, u"MenuRelatedInfoImage", f.RelInfoDrawingShown);
    Show(menu, u"MenuItemImageNotes", f.DrawingNotes);
    Enable(menu, u"MenuItemImageNotes", f.HasDrawings);
    Show(menu, u"SplitterImageCopy", f.RelInfoDrawingShown || f.DrawingNotes);
    const bool print = f.PrintAllowed && f.PrintService;
    Show(menu, u"PrintActiveDrawing", print);
    Show(menu, u"MenuPrintAktuellenAusschnitt", print);
    Enable(menu, u"PrintActiveDrawing", f.HasDrawings);
    // Stricter than for the whole drawing: with drawings present and the overview shown,
    // "PrintActiveDrawing" is enabled but this entry is not.
    Enable(menu, u"MenuPrintAktuellenAusschnitt",
        f.HasDrawings && !f.OverviewShown && f.SectionVisible);
    Show(menu, u"menu_Clipboard", f.PrintAllowed);
}

int LoadPluginMenuItems(QMenu &menu, TAPIPluginManager *manager)
{
    // Loops over a copy of the list, because the loop removes actions from the menu.
    const QList<QAction *> actions = menu.actions();
    for (QAction *action : actions) {
        // An action without the property yields an invalid value, which reads as false, so the
        // fixed entries and separators stay.
        if (action->property(PluginItemProperty).toBool()) {
            menu.removeAction(action);
            delete action;
        }
    }
    // Checked after the removal, so a null manager still clears the old plug-in entries.
    if (!manager)
        return 0;
    const QString place = u"PARTS_LIST"_s;
    int added = 0;
    for (int plugin = 0; plugin < manager->PluginCount(); ++plugin) {
        const int count = manager->PlaceMenuItemCount(plugin, place);
        for (int no = 0; no < count; ++no) {
            TZubMenuProc command = nullptr;
            QString caption;
            // An entry the manager does not deliver is skipped and not counted: of 3 reported
            // entries with one refused, 2 are added.
            if (!manager->GetPlaceMenuItem(plugin, place, no, command, caption))
                continue;
            auto *item = new TQKDllMenuItem(&menu);
            item->setProperty(PluginItemProperty, true);
            item->SetPluginIndex(plugin);
            // The item keeps the plug-in's own caption, while the text on screen is the translated
            // one.
            item->SetCaption(caption);
            item->setText(manager->TranslatePluginText(caption, plugin));
            item->SetCommand(command);
            // Appended behind the fixed entries, in the order of the plug-ins and of their
            // entries.
            menu.addAction(item);
            ++added;
        }
    }
    return added;
}

QString RowIconHint(const QString &icon, const QString &docuText, const QString &edocuText)
{
    // Built once, on the first call, with the untranslated texts. Translation happens at each
    // lookup, so the static table does not pin a language.
    static const QHash<QString, QString> hints {
        { u"ImgNotiz"_s, u"!!Notizen vorhanden"_s },
        { u"ImgShopBasket"_s, u"!!Bestellen"_s },
        { u"ImgRelatedInfo"_s, u"!!Zusatzinformationen"_s },
        { u"ImgSubst"_s, u"!!Substitution"_s },
        { u"ImgUpdate"_s, u"!!Aktualisiert"_s },
        { u"ImgBauteil"_s, u"!!Bauteil"_s },
        { u"ImgBaugruppe"_s, u"!!Baugruppe"_s },
    };
    // These two icons have no fixed hint: the row's own text is returned as it is, without
    // translation.
    if (icon == u"ImgDoku"_s)
        return docuText;
    if (icon == u"ImgEDocu"_s)
        return edocuText;
    const auto it = hints.constFind(icon);
    return it == hints.constEnd() ? QString() : TranslateW(*it);
}
