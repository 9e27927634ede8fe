/*
 * Holds one process-wide factory in a function-local static and makes new dialogs through it, with
 * a TPictureSaveDialogState in its place when no factory is installed.
 */
#include "viewers/zub_picture_save_dialog.h"

#include "viewers/viewers_logging.h"
#include "foundation/core/zub_registry_fault.h"

namespace
{

TPictureSaveDialogFactory &Factory()
{
    static TPictureSaveDialogFactory factory;
    return factory;
}

} // namespace

void SetPictureSaveDialogFactory(TPictureSaveDialogFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IPictureSaveDialog> CreatePictureSaveDialog()
{
    if (IsRegistered(Factory(), lcViewers, "the picture save dialogue")) {
        // A factory that returns null also ends at the default below.
        if (std::unique_ptr<IPictureSaveDialog> dialog = Factory()())
            return dialog;
    }
    return std::make_unique<TPictureSaveDialogState>();
}
