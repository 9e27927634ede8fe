#pragma once

// The application-events hub: the events through which pages, panels and
// search engines deep inside the program make the main window open a
// document, a parts-list entry or a schematic, or put parts into the basket,
// without knowing the main window's class. The main window assigns all of
// them when it is created; any other code fires an event only while it is
// assigned and otherwise keeps its own fallback (opening a document in its
// own viewer, for instance).
//
// "Sender" is the object that fires the event (may be null). In the query
// events the firing code sets found to true before the call; every handler
// of the main window first sets it to false and then true when one of its
// pages can show the place.

#include <QString>

#include <functional>
#include <utility>

class QObject;
class TDokuKapitelPosition;
class TKapitelVerwendung;
class TNavigationPath;
class TZubRecords;

class TZubAppEvents
{
public:
    // Finds the documentation page whose chapter tree holds the document
    // (number, version, language; an empty language: each document language),
    // switches to it, opens the document and goes to the position (a page
    // or anchor, may be empty); the last key filters the document's entries
    // by their version. Whether a page opened it.
    std::function<bool(QObject *sender, const QString &documentNumber, const QString &documentKey,
        const QString &chapter, const QString &documentKey2, const QString &documentKey3)>
        OnShowDocument;
    // Whether a documentation page could show the document (version, language,
    // number), below the position when one is given, or on the ways of the
    // usage set when one is given; no page switch.
    std::function<void(QObject *sender, bool &found, const TDokuKapitelPosition *position,
        const TKapitelVerwendung *usage, const QString &documentKey, const QString &documentKey2,
        const QString &documentNumber)>
        OnCanShowDocument;
    // Whether a parts-list page holds the assembly.
    std::function<void(
        QObject *sender, bool &found, const QString &assemblyVersion, const QString &assembly)>
        OnCanShowAssembly;
    // Lets the order page come forward when it asks to, then adds the
    // parts-list entry (K_VARI, K_LFDNR, K_VER) to the basket; the search
    // grids pass 0 and 0 as the two values. The order page's answer.
    std::function<bool(QObject *sender, const QString &assembly, int value1, int value2,
        const QString &entry, const QString &assemblyVersion)>
        OnAddToBasket;
    // The same for a list of records, with the history and quantity-dialog
    // flags, the navigation path (may be null) and the origin of the order.
    std::function<bool(QObject *sender, TZubRecords *records, bool withHistory,
        bool showQuantityDialog, const TNavigationPath *path, int origin)>
        OnAddRecordsToBasket;
    // Switches to the parts-list page that holds the assembly, opens it and
    // selects the entry.
    std::function<void(QObject *sender, const QString &assembly, const QString &entry,
        const QString &assemblyVersion)>
        OnShowPartsListEntry;
    // Switches to the parts-list page that holds the path's first assembly,
    // opens the last one with the whole path and selects the entry.
    std::function<void(QObject *sender, const TNavigationPath *path, const QString &entry)>
        OnShowNavigationPath;
    // The basket page shows the order.
    std::function<void(QObject *sender, const QString &order)> OnShowOrder;
    // Whether a schematics page holds the schematic.
    std::function<void(
        QObject *sender, bool &found, const QString &schematic, const QString &schematicVersion)>
        OnCanShowSchematic;
    // Switches to the schematics page that holds the schematic and shows the
    // item.
    std::function<void(QObject *sender, const QString &schematic, const QString &itemType,
        const QString &itemId, const QString &schematicVersion)>
        OnShowSchematicItem;
    // The same with the position the two numbers give.
    std::function<void(QObject *sender, const QString &schematic, int position1, int position2,
        const QString &schematicVersion)>
        OnShowSchematicPosition;
    // Lets the order page come forward when it asks to, then adds the
    // schematic part with its quantity to the basket.
    std::function<void(QObject *sender, const QString &schematic, const QString &schematicVersion,
        const QString &itemType, const QString &itemId, const QString &partNumber,
        const QString &partVersion, const QString &quantity)>
        OnAddSchematicPartToBasket;
    // Opens the assembly (text1 number, text2 version; both empty: the
    // path's last assembly) along the path in the parts-list page (dropping
    // leading assemblies until a page holds the first one) and selects the
    // entry; whether it succeeded.
    std::function<bool(QObject *sender, const QString &entry, const TNavigationPath *path,
        const QString &text1, const QString &text2)>
        OnShowPath;
    // Opens the assembly at the sheet that shows the image (the drawing
    // number I_IMAGES, any drawing version) and selects the entry when one is
    // given; whether a page holds the assembly (and, with an entry, the
    // assembly has it).
    std::function<bool(QObject *sender, const QString &assembly, const QString &entry,
        const QString &image, const QString &assemblyVersion)>
        OnShowImageEntry;
    // Shows the schematic on the first schematics page that has it among its
    // loaded nodes and marks the items linked to the part (part number and
    // version).
    std::function<void(QObject *sender, const QString &schematic, const QString &schematicVersion,
        const QString &partNumber, const QString &partVersion)>
        OnShowPartInSchematic;

    // Calls the event with the arguments when it is assigned; answers whether
    // it was. For events with a result use the event directly.
    template <typename TEvent, typename... TArgs>
    static bool Fire(const TEvent &event, TArgs &&...args)
    {
        if (!event)
            return false;
        event(std::forward<TArgs>(args)...);
        return true;
    }

    // Every event unassigned again.
    void Clear() { *this = TZubAppEvents(); }
};

// The program's one hub; it exists for the whole run.
TZubAppEvents &ZubAppEvents();
