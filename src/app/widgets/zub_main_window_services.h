#pragma once

// What the main window builds from other parts of the program: its pages
// (parts lists, documentation, schematics, search, order window, quotation
// page), the price dialogue, the related-information window, the start
// picture and the watch of the program CD. Each part registers its factory
// at start-up (RegisterProgramServices). A page whose part has not
// registered one is a placeholder page that says which page is missing; the
// other services are then simply left out.

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class TFormBestell;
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

struct TMainWindowFactories {
    std::function<TZubViewerForm *(TMainPageKind kind, QWidget *owner)> catalogPage;
    std::function<TZubSearchPageBase *(QWidget *owner)> searchPage;
    std::function<TFormBestell *(QWidget *owner)> standardOrderPage;
    std::function<TFormBestell *(QWidget *owner)> quotationPage;
    // Dialogues and windows the main window keeps (hidden until asked for).
    std::function<QWidget *(QWidget *owner)> priceDialog;
    std::function<QWidget *(QWidget *owner)> relatedInfoWindow;
    // The start picture, a window of its own the main window shows and frees.
    std::function<std::unique_ptr<QWidget>(TZubConfig *config)> startPicture;
    std::function<std::unique_ptr<IZubCdWatch>()> cdWatch;
};

// The process's factories; empty ones until their parts register.
TMainWindowFactories &MainWindowFactories();

// The page of the kind from its factory, else a placeholder page that says
// it is missing. Owned by the owner.
TZubViewerForm *CreateCatalogPage(TMainPageKind kind, QWidget *owner);
TZubSearchPageBase *CreateSearchPage(QWidget *owner);
// The standard order window or the quotation page.
TFormBestell *CreateOrderPage(TMainPageKind kind, QWidget *owner);

// The text a placeholder page shows for its kind.
QString MissingPageText(TMainPageKind kind);
// Whether the form is a placeholder page.
bool IsPlaceholderPage(const QWidget *form);
