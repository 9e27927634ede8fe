#pragma once

// The program's help when it is an HTML page: a window of its own beside the
// main window that shows the page with its pictures, follows the links
// between the help's pages and hands links to other places (web addresses,
// mail) to the desktop. One window per main window, brought to the front
// when it is asked for again.

#include <QWidget>

class QTextBrowser;
class QToolButton;

class TFormHelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit TFormHelpWindow(QWidget *parent = nullptr);

    // Shows the page (a local file) and brings the window to the front.
    void ShowPage(const QString &fileName);

    QTextBrowser *Browser() const { return m_browser; }
    QString PageShown() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void UpdateButtons();

    QToolButton *m_back;
    QToolButton *m_forward;
    QToolButton *m_home;
    QTextBrowser *m_browser;
};
