/*
 * Ties table conversions to the TQKFortDLG progress dialog by registering a factory for an adapter
 * that forwards its calls to the dialog, and installs the filter dialogue's services.
 */
#include "controls/zub_controls_services.h"

#include "controls/zub_filter_dialog.h"
#include "controls/zub_fort_dialog.h"
#include "database/zub_dbs_table_tools.h"

#include <memory>

namespace
{

// The progress window of table conversions: the program's small progress
// dialogue, closed when the conversion lets it go.
class TTableProgressDialog : public IZubTableProgressDialog
{
public:
    TTableProgressDialog()
        : m_dialog(std::make_unique<TQKFortDLG>())
    {
    }
    // The receiver owns the adapter through the factory's unique_ptr, so letting go of it closes
    // the window; close() runs before m_dialog deletes the dialog.
    ~TTableProgressDialog() override { m_dialog->close(); }

    void Start(const QString &caption, bool showCancel, bool showProgress, bool delayed) override
    {
        m_dialog->Start(caption, showCancel, showProgress, delayed);
    }
    void SetText(const QString &text) override { m_dialog->SetText(text); }
    void SetMax(int value) override { m_dialog->SetMax(value); }
    void SetPosition(int value) override { m_dialog->SetPosition(value); }
    void ShowProgressBar(bool visible) override { m_dialog->ShowProgressBar(visible); }
    bool CheckCancel() override { return m_dialog->CheckCancel(); }

private:
    std::unique_ptr<TQKFortDLG> m_dialog;
};

} // namespace

void RegisterControlsServices()
{
    // Every call builds an adapter with its own dialog, so conversions share no progress state.
    SetTableProgressDialogFactory(
        [] { return std::unique_ptr<IZubTableProgressDialog>(new TTableProgressDialog()); });
    InstallFilterDialogServices();
}
