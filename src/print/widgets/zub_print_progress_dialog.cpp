#include "print/widgets/zub_print_progress_dialog.h"

#include "controls/zub_fort_dialog.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace
{

class TPrintProgressDialog : public IPrintProgress
{
public:
    TPrintProgressDialog()
        : m_dialog(QApplication::activeWindow())
    {
    }

    void Start(const QString &caption, const QString &title, int max) override
    {
        m_dialog.SetPosition(0);
        m_dialog.SetPicture(u"ImgPrinter_64"_s);
        m_dialog.Start(caption, true, true, true);
        m_dialog.SetTitle(title);
        m_dialog.SetMax(max);
    }

    void SetPosition(int position, const QString &status) override
    {
        m_dialog.SetPosition(position);
        m_dialog.SetText(status);
    }

    bool CheckCancel() override { return m_dialog.CheckCancel(); }

private:
    TQKFortDLG m_dialog;
};

} // namespace

std::unique_ptr<IPrintProgress> CreatePrintProgressDialog()
{
    return std::make_unique<TPrintProgressDialog>();
}
