#pragma once

// What the main window's link commands ask of its pages. A page of the
// catalogue, the documentation or the schematics offers these operations by
// deriving from the matching interface; a page that offers none (a page not
// built yet, a plug-in's page) is never chosen: the command answers that no
// page can show it.

#include <QString>
#include <QStringList>

#include <functional>

class TDokuKapitelPosition;
class TKapitelVerwendung;
class TNavigationPath;

// A catalogue page (tree, parts list and drawing). Whether it holds an
// assembly is the page's ContainsModule.
class IZubCatalogLinkPage
{
public:
    virtual ~IZubCatalogLinkPage() = default;
    // Shows the assembly at a sheet (0 the first); the preview of all sheets
    // only when allowed.
    virtual void ShowModule(
        const QString &assembly, const QString &version, int sheet, bool allowPreview)
        = 0;
    // Selects the first row of the shown assembly with the material.
    virtual bool SelectMaterial(const QString &material, const QString &version) = 0;
    virtual int SheetCount() = 0;
    virtual void ShowSheet(int index) = 0;
    // Whether the shown assembly has the row; selects it unless testOnly.
    virtual bool SelectRow(const QString &row, bool testOnly) = 0;
    // Shows the path's last module with the whole path.
    virtual void ShowModuleWithPath(const TNavigationPath &path) = 0;
    // Opens the assembly tree along the path to the assembly.
    virtual void ShowPathTo(
        const TNavigationPath &path, const QString &assembly, const QString &version)
        = 0;
    // The parts list and its drawings reload when next shown.
    virtual void MarkForReload() = 0;
    // Which rows the parts list marks (assembly, version, row: whether
    // marked); RefreshRowMarks asks again for every row.
    using TRowMarker
        = std::function<bool(const QString &assembly, const QString &version, const QString &row)>;
    virtual void SetRowMarker(TRowMarker marker) { Q_UNUSED(marker); }
    virtual void RefreshRowMarks() { }
    // The current node of the assembly tree and the tree's root; false when
    // the page cannot say.
    virtual bool GetCurrentModule(QString &assembly, QString &version)
    {
        Q_UNUSED(assembly);
        Q_UNUSED(version);
        return false;
    }
    virtual bool GetRootModule(QString &assembly, QString &version)
    {
        Q_UNUSED(assembly);
        Q_UNUSED(version);
        return false;
    }
    // Shows again what may have changed outside (notes, marks).
    virtual void RefreshPage() { }
    // Prints the parts list's window: all sheets or the current one, the
    // drawing (its visible section only when asked), the parts list.
    virtual void Print(bool allSheets, bool drawing, bool partsList, bool visibleSection)
    {
        Q_UNUSED(allSheets);
        Q_UNUSED(drawing);
        Q_UNUSED(partsList);
        Q_UNUSED(visibleSection);
    }
    // The parts list switches to the sheet preview by itself.
    virtual void SetAutoPreview(bool on) { Q_UNUSED(on); }
    // What printing can offer now: the shown assembly's drawings, whether
    // the overview of all sheets is shown, whether the drawing viewer has a
    // section to print.
    virtual int DrawingCount() { return 0; }
    virtual bool IsSheetOverviewShown() { return false; }
    virtual bool HasPrintableSection() { return false; }
};

// The chapter a documentation page shows.
struct TDocuChapterInfo {
    QString Language;
    QString Node;
    QString Version;
    QString SequenceNo;
    QString Title;
};

// A documentation page.
class IZubDocuLinkPage
{
public:
    virtual ~IZubDocuLinkPage() = default;
    // Those of the languages in which the page's chapter tree has the document.
    virtual QStringList GetDocumentLanguages(
        const QString &number, const QString &version, const QStringList &languages)
        = 0;
    virtual bool OpenDocument(const QString &language, const QString &number,
        const QString &version, const QString &furtherKey)
        = 0;
    virtual void GotoPosition(const QString &position) = 0;
    // Marks the word in the opened document and goes to its first place.
    virtual void SearchInDocument(const QString &word) { Q_UNUSED(word); }
    // Whether the page's chapter tree has the document (in that language),
    // below the position when one is given, or on the ways of the usage set
    // when one is given.
    virtual bool HoldsDocument(const QString &language, const QString &number,
        const QString &version, const TDokuKapitelPosition *position,
        const TKapitelVerwendung *usage)
        = 0;
    virtual bool HasChapter(const QString &language, const QString &node, const QString &version)
        = 0;
    virtual void ShowChapter(const QString &language, const QString &node, const QString &version)
        = 0;
    virtual bool HasChapterEntry(const QString &language, const QString &node,
        const QString &version, const QString &sequenceNo)
        = 0;
    virtual void ShowChapterEntry(const QString &language, const QString &node,
        const QString &version, const QString &sequenceNo)
        = 0;
    // The chapter shown; false when there is none.
    virtual bool GetCurrentChapter(TDocuChapterInfo &chapter)
    {
        Q_UNUSED(chapter);
        return false;
    }
    virtual void RefreshPage() { }
    virtual void PrintDocument() { }
    virtual bool CanPrintDocument() { return false; }
};

// A schematics page.
class IZubSchematicLinkPage
{
public:
    virtual ~IZubSchematicLinkPage() = default;
    // The node is the page's current position or one of its loaded nodes.
    virtual bool HasSchematic(const QString &node, const QString &version) = 0;
    virtual void ShowSchematic(const QString &node, const QString &version) = 0;
    virtual bool HasLoadedNode(const QString &node, const QString &version) = 0;
    virtual void ShowItem(const QString &item, const QString &version) = 0;
    // Told whenever the page shows another place of the schematics
    // structure (node, version, entry; an empty node: the root).
    using TPositionHandler
        = std::function<void(const QString &node, const QString &version, const QString &entry)>;
    virtual void SetPositionHandler(TPositionHandler handler) { Q_UNUSED(handler); }
    // Shows the schematic and selects the first item linked to the part.
    virtual void ShowPart(const QString &node, const QString &version, const QString &part,
        const QString &partVersion)
        = 0;
    // The current sheet, or the whole schematic.
    virtual void Print(bool complete) { Q_UNUSED(complete); }
    virtual bool CanPrint(bool complete)
    {
        Q_UNUSED(complete);
        return false;
    }
};

// The standard order window.
class IZubOrderLinkPage
{
public:
    virtual ~IZubOrderLinkPage() = default;
    // Whether it has the order; shows it unless testOnly.
    virtual bool ShowOrder(int orderNumber, bool testOnly) = 0;
    // A plug-in asks the page to set itself up again.
    virtual void InitPage() { }
};

// What a page wants of the main window's bar above the pages (a page
// without it wants nothing): bits of TPageBarOption, the fast search, the
// left panel, the filter button.
class IZubPageBarOptions
{
public:
    virtual ~IZubPageBarOptions() = default;
    virtual int PageBarOptions() const = 0;
};
