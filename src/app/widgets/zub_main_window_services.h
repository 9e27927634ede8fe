#pragma once

// What the main window builds from other parts of the program: its pages
// (parts lists, documentation, schematics, search, order window, quotation
// page), the price dialogue, the related-information window, the start
// picture and the watch of the program CD. Each part registers its factory
// at start-up (RegisterProgramServices). A page whose part has not
// registered one is a placeholder page that says which page is missing; the
// other services are then simply left out.

#include "app/zub_after_open_rules.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TFormBestell;
class TRelInfoData;
class TZubSearchPageBase;
class TZubViewerForm;
class TZubConfig;

// The kinds of pages of the main window.
enum class TMainPageKind {
    PartsList, // the tree-plus-drawing page
    Documentation,
    Schematics,
    Search,
    StandardOrder,
    Quotation,
};

// The watch of the program CD: tells when the medium the program runs from
// is taken out.
class IZubCdWatch
{
public:
    virtual ~IZubCdWatch() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    // The drive the folder lies on when that is an optical drive; false
    // otherwise.
    virtual bool OpticalDriveOf(const QString &folder, QString &drive) = 0;
    // The identification of the medium in the drive; "-1" when none can be
    // read.
    virtual QString VolumeIdentification(const QString &drive) = 0;
    virtual bool IsDriveReady(const QString &drive) = 0;
    // Raised after the medium was taken out (the drive).
    std::function<void(const QString &drive)> OnAfterRemove;
};

// What a page of the catalogue starts with: a parts-list page its root
// assembly (Key1, Key2) and its settings; a documentation page its chapter
// (Key1 node, Key2 version, Key3 entry, Language, none for the
// documentation's root in the documentation language); a schematics page
// its node (Key1, Key2) and entry (Key3, empty for the node itself).
struct TCatalogPageRequest {
    TMainPageKind Kind = TMainPageKind::PartsList;
    QString Key1;
    QString Key2;
    QString Key3;
    QString Language;
    bool FromStructure = false;
    TPartsListPageSettings PartsList;
    bool UpdateMarks = false;
    bool HideEmptyDocuNodes = false;
};

// The related-information window the main window keeps: a request refreshes
// it while it is shown, otherwise it is shown for the request.
class IZubRelatedInfoWindow
{
public:
    virtual ~IZubRelatedInfoWindow() = default;
    virtual void RefreshRelatedInfo(const TRelInfoData &request) = 0;
    virtual void ShowRelatedInfoFor(const TRelInfoData &request) = 0;
};

struct TMainWindowFactories {
    // A page made from a structure entry or a root page; when it is not
    // registered (or gives none), catalogPage makes the page of the kind.
    std::function<TZubViewerForm *(const TCatalogPageRequest &request, QWidget *owner)>
        structurePage;
    std::function<TZubViewerForm *(TMainPageKind kind, QWidget *owner)> catalogPage;
    std::function<TZubSearchPageBase *(QWidget *owner)> searchPage;
    std::function<TFormBestell *(QWidget *owner)> standardOrderPage;
    std::function<TFormBestell *(QWidget *owner)> quotationPage;
    // Dialogues and windows the main window keeps (hidden until asked for).
    std::function<QWidget *(QWidget *owner)> priceDialog;
    std::function<QWidget *(QWidget *owner)> relatedInfoWindow;
    // A document no documentation page knows, in a window of its own
    // (language, number, version, position; the language is never empty):
    // false when the document's file or address is not there.
    std::function<bool(QWidget *owner, const QString &language, const QString &number,
        const QString &version, const QString &position)>
        singleDocument;
    // The update report window (modal): the older one, or the newer one
    // when asked.
    std::function<void(QWidget *owner, bool newer)> updateReport;
    // The window of the print layouts (the nodes and their properties).
    std::function<void(QWidget *owner)> printLayouts;
    // The e-mail settings (modal), kept where the order window's e-mail
    // reads them.
    std::function<void(QWidget *owner)> emailSettings;
    // The About box (modal; its timer closes it when asked).
    std::function<void(QWidget *owner, TZubConfig *config, bool closeByTimer)> aboutBox;
    // The start picture, a window of its own the main window shows and frees.
    std::function<std::unique_ptr<QWidget>(TZubConfig *config)> startPicture;
    std::function<std::unique_ptr<IZubCdWatch>()> cdWatch;
    // The main selection's choice below the common root (node, version):
    // false when the user cancels; skippable tells whether there was only
    // one node to choose. Without it the first node of kind "B" below the
    // root is taken (the window can then show a catalogue without asking).
    std::function<bool(QWidget *owner, const QString &rootNode, const QString &rootVersion,
        QString &node, QString &version, bool &skippable)>
        mainSelection;
    // The text of the structure entry that leads to the node chosen in the
    // main-selection dialog (in the documentation language, empty when no
    // entry leads there); false while the window has no such dialog.
    std::function<bool(QWidget *window, QString &text)> mainSelectionText;
};

// The process's factories; empty ones until their parts register.
TMainWindowFactories &MainWindowFactories();

// The page of the kind from its factory, else a placeholder page that says
// it is missing. Owned by the owner.
TZubViewerForm *CreateCatalogPage(TMainPageKind kind, QWidget *owner);
TZubSearchPageBase *CreateSearchPage(QWidget *owner);
// The page of a structure entry or root page: structurePage, else the page
// of its kind.
TZubViewerForm *CreateStructurePage(const TCatalogPageRequest &request, QWidget *owner);
// The standard order window or the quotation page.
TFormBestell *CreateOrderPage(TMainPageKind kind, QWidget *owner);

// The text a placeholder page shows for its kind.
QString MissingPageText(TMainPageKind kind);
// Whether the form is a placeholder page.
bool IsPlaceholderPage(const QWidget *form);
