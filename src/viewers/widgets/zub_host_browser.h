#pragma once

// The hosted viewer of the 3D gears: a control that runs a viewer plug-in
// inside a web page. No such viewer exists on this platform; the default
// factory says so, and the view then shows which viewer to install. A real
// host registers its own factory.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

class IHostBrowser
{
public:
    virtual ~IHostBrowser() = default;

    // The browser window, owned by the parent it was created on.
    virtual QWidget *Widget() = 0;
    virtual void Navigate(const QString &url) = 0;
    // Goes to "about:blank" and returns once that page is complete.
    virtual void ClearToBlank() = 0;
};

// Creates the browser on the parent; testClass names the viewer control the
// page needs. Raises QKException when that control is not installed.
using THostBrowserFactory = std::function<std::unique_ptr<IHostBrowser>(
    const QString &testClass, QWidget *parent, std::function<void()> onDocumentComplete)>;

// An empty factory restores the default, which always raises.
void SetHostBrowserFactory(THostBrowserFactory factory);
std::unique_ptr<IHostBrowser> CreateHostBrowserControl(
    const QString &testClass, QWidget *parent, std::function<void()> onDocumentComplete);
