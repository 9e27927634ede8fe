/*
 * Registers a factory that builds the transfer progress dialog, looking up the main window anew
 * each time it is called.
 */
#include "update/widgets/zub_update_services.h"

#include "update/widgets/zub_internet_copy_dlg.h"
#include "update/zub_web_copy.h"

#include "ui/widgets/zub_qkform.h"

#include <exception>

namespace
{

QWidget *MainWindowOrNull()
{
    // A failed lookup becomes a null parent, so the dialog can still be made.
    try {
        return GetMainApplicationHandle();
    } catch (const std::exception &) {
        return nullptr;
    }
}

} // namespace

void RegisterUpdateServices()
{
    SetInternetCopyDisplayFactory([]() -> std::unique_ptr<IQKInternetCopyDisplay> {
        return std::make_unique<TQKInternetCopyDlg>(MainWindowOrNull());
    });
}
