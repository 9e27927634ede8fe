/*
 * Saves a data dialog within one update batch of the configuration, and lets nested option pages
 * pass their modified flag and change notices outward along the QObject parent chain.
 */
#include "ui/widgets/zub_data_forms.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/ui_widgets_logging.h"
#include "ui/zub_form_config.h"

bool TBrovanDataForm::Save()
{
    if (!CanSave())
        return false;
    IZubFormConfig *config = GetConfigObject();
    config->BeginUpdate();
    try {
        SaveData();
    } catch (...) {
        // Ending the batch can raise as well. A std::exception from it is logged here, so that the
        // rethrow below still delivers the error that SaveData raised.
        try {
            config->EndUpdate();
        } catch (const std::exception &e) {
            qCWarning(lcUiWidgets).noquote()
                << "ending the configuration batch failed:" << GetExceptionMessage(e);
        }
        throw;
    }
    config->EndUpdate();
    return true;
}

TBrovanOptForm *TBrovanOptForm::EnclosingOptForm() const
{
    // The walk starts at the parent, so a page does not find itself, and the recursion in
    // SetModified and Changed ends at the outermost page.
    for (QObject *p = parent(); p != nullptr; p = p->parent()) {
        if (auto *page = qobject_cast<TBrovanOptForm *>(p))
            return page;
    }
    return nullptr;
}

void TBrovanOptForm::SetModified(bool modified)
{
    m_modified = modified;
    if (TBrovanOptForm *outer = EnclosingOptForm())
        outer->SetModified(modified);
}

void TBrovanOptForm::Changed()
{
    if (TBrovanOptForm *outer = EnclosingOptForm())
        outer->Changed();
}

QVariant TBrovanOptForm::GetPageData(TBrovanOptForm *source)
{
    return source != nullptr ? source->QueryPageData() : QVariant();
}

void TBrovanOptForm::CheckData(bool &ok, QStringList &messages)
{
    Q_UNUSED(ok);
    Q_UNUSED(messages);
}

void TBrovanOptForm::CheckLeave(bool &ok)
{
    Q_UNUSED(ok);
}

#include "moc_zub_data_forms.cpp"
