#pragma once

// Related information without its own window: TFormRelatedInfoEmbed, whose
// panel sits in a panel of another window (below the assembly tree, beside
// the parts list, in the order quantity dialog), and TQKFlyerRelInfo, a
// floating roll-up panel over the parts list. Each keeps one
// related-information window in a fixed display mode, shows that window's
// detail panel in its own and feeds it the parts-list entries.

#include "controls/zub_panels.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_form.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QMenu;
class TFormRelatedInfo;

class TFormRelatedInfoEmbed : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormRelatedInfoEmbed(QWidget *owner = nullptr);
    ~TFormRelatedInfoEmbed() override;

    QWidget *PanelMain() const { return m_panelMain; }
    TFormRelatedInfo *Window() const { return m_window; }
    const TRelInfoData &Request() const { return *m_request; }
    int DisplayMode() const { return m_displayMode; }

    // 1 below the tree, 2 in the order quantity dialog, 4 beside the parts
    // list; 0 is ignored.
    void SetDisplayMode(int mode);
    void EmbedInto(QWidget *parent) override;
    // The texts K_VARI, K_VER, K_LFDNR, K_SACH, K_SVER, K_MATNR, K_MVER (an
    // entry with the same seven is not shown again), the shown assembly and
    // its version, and the path.
    void ShowForPartsListEntry(const QStringList &sevenKeys, const QString &shownAssembly,
        const QString &shownVersion, const TNavigationPath *path);
    bool CurrentPageHasData();
    bool CurrentPageHasDataForPanel();
    void SetParam(const QString &name, const QString &value);
    void NotifyModalResult(int result);
    void ClearPages();
    void SettingsChanged() override;

private:
    std::unique_ptr<TRelInfoData> m_request;
    QPointer<TFormRelatedInfo> m_window;
    QWidget *m_panelMain;
    int m_displayMode = 0;
};

class TQKFlyerRelInfo : public TRollUpSize
{
    Q_OBJECT

public:
    explicit TQKFlyerRelInfo(QWidget *owner);
    ~TQKFlyerRelInfo() override;

    TFormRelatedInfo *Window() const { return m_window; }
    const TRelInfoData &Request() const { return *m_request; }
    QMenu *PopupMenu() const { return m_menu; }
    bool Moved() const { return m_moved; }
    // The user rolled the flyer up: opening it for the next entry leaves it so.
    bool KeptRolledUp() const { return m_keptRolledUp; }
    // Supplies a position (left, top) when none is stored.
    std::function<void(int &left, int &top)> OnGetDefaultPosition;

    // With a parent, the window's detail caption hides: the flyer's title
    // shows the page name.
    void SetParent(QWidget *parent);
    // Whether the selected page has data for the request.
    bool ShowFor(const TRelInfoData &request);
    void Open();
    void Close();
    QString GetPageKey() const;
    bool HasPage() const { return !GetPageKey().isEmpty(); }
    void SelectPage(const QString &pageKey);
    void Refresh(bool rebuild);
    void ShowAt(const QString &pageKey, int top, int left);
    void SavePosition();
    void RestorePosition();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TZubForm *HostForm() const;
    bool IsAuthoring() const;

    QPointer<TFormRelatedInfo> m_window;
    std::unique_ptr<TRelInfoData> m_request;
    QMenu *m_menu = nullptr;
    bool m_moved = false;
    bool m_keptRolledUp = false;
    // sizes of our own are no change of the user's
    bool m_sizing = false;
};
