/*
 * Shows the progress of a print run and keeps its owner window from closing meanwhile. The factory
 * functions differ only in how they pick the owner; the returned object ties an event filter on
 * that window to the dialog, so both end when the caller drops the pointer.
 */
#include "print/widgets/zub_print_progress_dialog.h"

#include "controls/zub_fort_dialog.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace
{

// Keeps the window that started the run open while the run lasts: the
// run's engine, layout and data belong to it.
class TKeepOpen : public QObject
{
public:
    explicit TKeepOpen(QWidget *window)
        : m_window(window)
    {
        if (m_window)
            m_window->installEventFilter(this);
    }
    ~TKeepOpen() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the event from the window, whose own handler could accept it again;
        // the ignored event makes QWidget::close report failure.
        if (watched == m_window && event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        return false;
    }

private:
    // Turns null when the window is destroyed first, so the destructor does not touch a dead
    // window.
    QPointer<QWidget> m_window;
};

class TPrintProgressDialog : public IPrintProgress
{
public:
    explicit TPrintProgressDialog(QWidget *owner)
        : m_keepOpen(owner)
        , m_dialog(owner)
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

    // Only the dialog takes the user's input while it pumps.
    bool CheckCancel() override { return m_dialog.CheckCancel(); }

private:
    // Declared before the dialog and therefore destroyed after it: the window stays blocked until
    // the dialog is gone.
    TKeepOpen m_keepOpen;
    TQKFortDLG m_dialog;
};

} // namespace

std::unique_ptr<IPrintProgress> CreatePrintProgressDialog()
{
    return std::make_unique<TPrintProgressDialog>(QApplication::activeWindow());
}

std::unique_ptr<IPrintProgress> CreatePrintProgressDialogFor(QWidget *owner)
{
    return std::make_unique<TPrintProgressDialog>(owner);
}
