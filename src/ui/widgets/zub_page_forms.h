#pragma once

// The bases of the forms the main window shows as its pages, as far as the
// main window drives them: every page lays its controls on one main panel
// ("pnlMain") that moves into the main window's page area when the page is
// embedded; it reports its status text, takes part in the back and forward
// history, and a catalogue page answers whether it holds an assembly. The
// order page adds the basket operations, the search page the set-up of its
// searches. The features that build the real pages derive from these; each
// operation's default does nothing (or answers no), so a page overrides only
// what it offers.

#include "ui/widgets/zub_form.h"

#include <QEvent>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QMenuBar;
class THistoryObject;
class TNavigationPath;
class TZubRecords;

class TZubViewerForm : public TZubMainSnapForm
{
    Q_OBJECT

public:
    explicit TZubViewerForm(QWidget *owner = nullptr);

    // The panel that holds the page's controls.
    QWidget *MainPanel() const { return m_mainPanel; }
    // Moves the main panel into the parent (filling it); null takes it back
    // into the form.
    void EmbedInto(QWidget *parent) override;

    // The status text the page wants shown (sender, text).
    std::function<void(QObject *sender, const QString &text)> OnStatusText;
    void ReportStatusText(const QString &text);

    // --- history: the page's place inside it --------------------------------
    virtual void GetHistoryState(THistoryObject &entry);
    virtual void RestoreHistoryState(const THistoryObject &entry);
    virtual bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second);

    // --- catalogue pages -------------------------------------------------------
    // Whether the page's parts list holds the assembly.
    virtual bool ContainsModule(const QString &assembly, const QString &version);
    // The kind of catalogue page for the searches: "Catalog" (parts lists),
    // "Documentation", "EDocu" (schematics); empty for other pages.
    virtual QString SearchKind() const;

    // --- keyboard --------------------------------------------------------------
    // The page's panes in the order F6 walks them (tree, drawing, list); none
    // for a page of one pane.
    virtual QList<QWidget *> FocusPanes();

private:
    QWidget *m_mainPanel;
};

// Moves the focus to the next (or previous) shown pane after the one that
// holds it, into the pane's first control that takes the focus; from outside
// every pane to the first (or last). False when no pane takes it.
bool MovePaneFocus(const QList<QWidget *> &panes, bool forward);

// The order page: the standard order window, the quotation system's page or
// a plug-in's order form.
class TFormBestell : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TFormBestell(QWidget *owner = nullptr);

    // The caption of the page's tool button and menu entry ("!!Beste&llung",
    // translated).
    virtual QString GetPageCaption();
    // The picture of the page's tool button ("ImgShopBasket_32").
    void GetPageIcon(QImage &png) override;
    // Adds the page's own entries to the main menu.
    virtual void AddMenuEntries(QMenuBar *menu);

    // Whether the main window switches to the page before entries are added.
    virtual bool ShowOnAdd(const QString &text1, const QString &text2, const QString &text3);
    // A parts-list entry with the two values (search grids pass 0 and 0).
    virtual bool AddEntry(const QString &assembly, int value1, int value2, const QString &entry,
        const QString &assemblyVersion);
    // Records with the history and quantity-dialog flags, the navigation path
    // (may be null) and the order's origin.
    virtual bool AddRecords(TZubRecords *records, bool withHistory, bool showQuantityDialog,
        const TNavigationPath *path, int origin);
    // A schematic part with its quantity.
    virtual bool AddSchematicPart(const QString &schematic, const QString &schematicVersion,
        const QString &itemType, const QString &itemId, const QString &partNumber,
        const QString &partVersion, const QString &quantity);
    // An article given by its texts.
    virtual bool AddArticle(const QStringList &texts, bool flag);
    virtual bool HasOrders();
    virtual void PrintOrderList();
    // The page is left.
    virtual void PageLeft();
};

// The search page.
class TZubSearchPageBase : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TZubSearchPageBase(QWidget *owner = nullptr);

    virtual void SetOrderingEnabled(bool enabled);
    // Remembers the values searched for.
    virtual void SetSearchHistory(bool on);
    // The searches to offer: the configured list under the key, without the
    // searches of the page ids given; and which kinds of pages the window has
    // ("Catalog", "Documentation", "EDocu").
    virtual void SetAvailableSearches(
        const QString &listKey, const QStringList &withoutPageIds, const QStringList &pageKinds);
    // Whether the page offers the search of that page id.
    virtual bool OffersSearch(const QString &pageId) const;
    // The quick search's scope: "Catalog", "Documentation" or "EDocu".
    virtual void SetQuickSearchScope(const QString &scope);

    // Where the searches start: the catalogue assembly ("0" for the whole
    // catalogue), the documentation node or entry (empty node: the whole
    // documentation) and the schematics node or entry (empty node: all
    // schematics); enabled: the user may choose another place below it.
    virtual void SetCatalogRoot(const QString &number, const QString &version, bool enabled);
    virtual void SetDocuRoot(
        const QString &node, const QString &version, const QString &entry, bool enabled);
    virtual void SetEDocuRoot(
        const QString &node, const QString &version, const QString &entry, bool enabled);
    // The schematics place searched from (below the root).
    virtual void SetEDocuScope(const QString &node, const QString &version, const QString &entry);
    // Puts the quick search bar into the panel; the height the panel needs
    // (0 without a bar).
    virtual int HostQuickSearchBar(QWidget *panel);
    // Stops every running search; whether one runs.
    virtual void StopAllSearches();
    virtual bool IsSearching() const;

    // Refresh the parts lists of all catalogue pages.
    std::function<void(QObject *sender)> OnRefreshPartsLists;
    // Show the search page.
    std::function<void(QObject *sender)> OnShowSearchPage;
    // A document result: document, version, language, position, search text.
    std::function<void(QObject *sender, const QString &document, const QString &version,
        const QString &language, const QString &position, const QString &searchText)>
        OnShowDocumentResult;
    // A schematic result: node and item.
    std::function<void(QObject *sender, const QString &node, const QString &item)>
        OnShowSchematicResult;
    // A catalogue result: the parts-list entry (assembly, version, row) and
    // the path searched below as TNavigationPath text.
    std::function<void(QObject *sender, const QString &assembly, const QString &version,
        const QString &row, const QString &pathText)>
        OnShowCatalogResult;
    // A schematic result with all its keys; when it is not set, the page
    // raises OnShowSchematicResult(schematic, item id).
    std::function<void(QObject *sender, const QString &schematic, const QString &schematicVersion,
        const QString &itemType, const QString &itemId)>
        OnShowSchematicHit;
    // A search was started on the page.
    std::function<void(QObject *sender)> OnSearchPageSearchStarted;
    // A quick search or a quick navigation opened no hit.
    std::function<void(QObject *sender)> OnQuickSearchDone;
};

// The help-context message to the main window (the search page posts it when
// it changed its search tab while it is the shown page without the focus):
// the window's help context becomes the number.
class TZubHelpContextEvent : public QEvent
{
public:
    static constexpr QEvent::Type Type = QEvent::Type(QEvent::User + 0x6DF);
    explicit TZubHelpContextEvent(int context)
        : QEvent(Type)
        , Context(context)
    {
    }
    const int Context;
};
