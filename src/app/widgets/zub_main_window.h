#pragma once

// TMainWindow: the program's main window. For now it is the frame the
// start-up drives: it initialises the plug-ins, shows the project's caption,
// lets the user choose a project file, and finishes the start once the event
// loop runs. Pages, menus, the tool bar and the link commands build on it.

#include "app/widgets/zub_viewer_main_form.h"

class QLabel;

class TMainWindow : public TZubViewerMainForm
{
    Q_OBJECT

public:
    explicit TMainWindow(const TZubStartContext &context, QWidget *owner = nullptr);
    ~TMainWindow() override;

    bool DoAfterOpen(bool withDisplayMode) override;
    void ShowStartScreen() override;
    void CloseStartScreen() override;
    bool InitMainWindow(bool withStartDialog) override;
    bool SelectProjectFile(QString &fileName) override;
    void SettingsChanged() override;

    bool IsAfterOpenDone() const { return m_afterOpenDone; }

Q_SIGNALS:
    // The start has finished: the event loop delivered the start message.
    void StartFinished();

private:
    QLabel *m_status = nullptr;
    bool m_afterOpenDone = false;
};
