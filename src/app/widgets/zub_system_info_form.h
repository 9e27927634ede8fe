#pragma once

// The system information window: program version, catalogue facts, database
// and configuration versions, the state of the prebuilt search index and the
// loaded plug-ins, in a grid whose link cells run actions (build the search
// index, show a plug-in's files). A button opens the support tool. Beside it
// the plug-in information window with a plug-in's companion files.

#include "app/zub_plugin_info.h"
#include "ui/widgets/zub_form.h"

#include <QList>
#include <QPointer>

#include <functional>

class TFormSystemInfo;
class TQKButtonPanel;
class TQKStringGrid;
class TQKTitle;

// Opens the search index creation dialog in the mode given; the search
// subsystem registers it. Without one no link to build the index is offered.
using TCreateSearchIndexHandler = std::function<void(QWidget *owner, int mode)>;
void SetCreateSearchIndexHandler(TCreateSearchIndexHandler handler);

// "!!wird nicht verwendet", "!!gültig" or "!!ungültig", translated.
QString GetSearchIndexStateText(TZubConfig *config, TZubDbsBase *dbs);

// An action behind a link cell of the system information grid.
class TSystemInfoAction : public QObject
{
    Q_OBJECT

public:
    explicit TSystemInfoAction(QObject *owner);
    // A new id of 32 hexadecimal characters.
    const QString &LinkId() const { return m_linkId; }
    virtual QString GetLinkCaption() const = 0;
    virtual void ExecuteAction(TFormSystemInfo *window) = 0;

private:
    QString m_linkId;
};

class TSystemInfoCreateSearchIndexAction : public TSystemInfoAction
{
    Q_OBJECT

public:
    using TSystemInfoAction::TSystemInfoAction;
    QString GetLinkCaption() const override;
    void ExecuteAction(TFormSystemInfo *window) override;
};

class TSystemInfoPluginDetailsAction : public TSystemInfoAction
{
    Q_OBJECT

public:
    TSystemInfoPluginDetailsAction(QObject *owner, const QString &pluginPath);
    const QString &PluginPath() const { return m_path; }
    QString GetLinkCaption() const override;
    void ExecuteAction(TFormSystemInfo *window) override;

private:
    QString m_path;
};

class TFormSystemInfo : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSystemInfo(QWidget *owner = nullptr);
    ~TFormSystemInfo() override;

    TQKStringGrid *Grid() const { return m_grid; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    const QList<QPointer<TSystemInfoAction>> &Actions() const { return m_actions; }

    void FillSystemInfo();
    // Runs the action of the link id, then fills the grid again.
    void GridLinkClick(const QString &target);
    void ButtonSysinfoExClick();
    void ButtonPanelClickSchliessen() { close(); }

    // The window the details action opens; tests replace it.
    std::function<void(QWidget *owner, const QString &pluginPath)> OnShowPluginInfo;
    // The support tool the button opens; tests replace it.
    std::function<void(QWidget *owner)> OnShowSupportTool;

private:
    void AddSystemInfoRow(
        const QString &property, const QString &value, TSystemInfoAction *action = nullptr);
    void AddPluginInfoRows();

    TQKTitle *m_title = nullptr;
    TQKStringGrid *m_grid = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    QList<QPointer<TSystemInfoAction>> m_actions;
};

class TFormPluginInfo : public TZubForm
{
    Q_OBJECT

public:
    // An empty path shows every loaded plug-in.
    TFormPluginInfo(QWidget *owner, const QString &pluginPath);
    ~TFormPluginInfo() override;

    TQKStringGrid *Grid() const { return m_grid; }
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    const QList<TPluginInfoRow> &Rows() const { return m_rows; }

    // Fills the tree (also when the window is shown).
    void FillPluginInfo();
    void btnSaveClick();
    void btnOkClick() { close(); }

    // Asked for the file to save to; false when the user cancels.
    std::function<bool(QString &fileName)> AskSaveFileName;
    // The plug-in paths to show; the loaded plug-ins of the owner chain's
    // manager unless replaced.
    std::function<QStringList()> PluginPaths;
    // The version of a file; the version its library exports unless replaced.
    TFileVersionReader ReadVersion;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QStringList Captions() const;

    QString m_filter;
    TQKStringGrid *m_grid = nullptr;
    TQKButtonPanel *m_buttons = nullptr;
    QList<TPluginInfoRow> m_rows;
};

// Both windows are modal and freed when closed.
void ShowSystemInfo(QWidget *mainWindow);
void ShowPluginInfo(QWidget *owner, const QString &pluginPath);
