#include "viewers/zub_picture_save_dialog.h"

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
    if (Factory()) {
        if (std::unique_ptr<IPictureSaveDialog> dialog = Factory()())
            return dialog;
    }
    return std::make_unique<TPictureSaveDialogState>();
}
