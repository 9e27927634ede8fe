#pragma once

// The XVL gear: a drawing view over a 3D model (I3DModel) that a registered
// model provider opens. It loads one model at a time per gear class, binds
// the drawing's hotspot links to the model's groups, turns a pick on a part
// into a click on the link of the nearest bound group, marks links as
// selected groups, hides and shows parts and lists the model's groups as
// hotspot sources. Without a provider the gear shows that the viewer is not
// installed and has no document.

#include "viewers/3d/zub_3d_links.h"
#include "viewers/3d/zub_3d_load_queue.h"
#include "viewers/widgets/zub_image_view.h"
#include "viewers/zub_viewer_kinds.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

class QTimer;

class TQKXvlGearBase : public TQKImageView, private I3DQueuedLoad
{
    Q_OBJECT
public:
    // gearClass is XvlNew (the newer player's rules) or XvlIE (the legacy
    // player's rules); the JT (NewJT, JT), composer (Via3D) and CGM
    // (IsoView) gears use the same machinery with their own rules.
    explicit TQKXvlGearBase(QWidget *parent, TGearClass gearClass = TGearClass::XvlNew);
    ~TQKXvlGearBase() override;

    // The load queue of a gear class (one for each viewer).
    static T3DLoadQueue &LoadQueue(TGearClass gearClass);
    // The viewer kind (vkXvl, vkJt, vkCgm, vk3DVia) of a 3D gear class.
    static int ViewerKindOf(TGearClass gearClass);

    TGearClass GearClass() const { return m_gearClass; }
    I3DModel *Model() const { return m_model.get(); }
    const T3DLinkBinder &Binder() const { return m_binder; }
    bool IsLoading() const { return m_loading; }
    // 0, or the error number of the last failed load (-1: timed out).
    int LoadErrorCode() const { return m_loadError; }
    I3DNode *CurrentObject() const { return m_currentObject; }
    QString CurrentPath() const { return m_currentPath; }

    // Waits until no gear of this class loads (bounded by the queue's
    // time-out); false when the wait timed out.
    bool WaitAllLoaded();

    // --- the viewer's events ---------------------------------------------
    // A click on a part (a shell) or a group in the viewer.
    virtual void ShellPicked(I3DNode *node);
    // The mouse over a part, and out of it.
    virtual void ShellOver(I3DNode *node);
    virtual void ShellOut();

    // --- the gear contract -------------------------------------------------
    void LoadFromFile(const QString &fileName) override;
    void GetFileName(QString &fileName) override;
    int GetZoom() override;
    bool GetDetailWindowVisible() override;
    void SetDetailWindowVisible(bool visible) override;
    void SetAsyncLoading(bool value) override;
    bool GetPartVisible(const QString &key) override;
    void SetPartVisible(const QString &key, bool visible) override;
    bool HasDocument() override;
    void ClearLinks() override;
    int AddLink(int left, int top, int right, int bottom, const QString &key,
        const QString &textVer, const QString &hintText, bool hintIsHtml, const QString &kind,
        const QString &extInfo, const QColor &linkColor, TLinkStyle linkStyle,
        const QColor &markedColor, TLinkStyle markedStyle) override;
    void MarkLinks(const QString &key) override;
    void MarkLinksInList(
        const QStringList &keys, Qt::CaseSensitivity cs = Qt::CaseInsensitive) override;
    TGearLink *LinkAtCursor() override;
    void ShowPanWindow(QWidget *parent) override;
    void HidePanWindow() override;
    void ExportImage(const QString &fileName, int sizeLimit) override;
    void CopyToClipboard() override;
    void ReadHotspotSources(THotSpotLinksArray &table) override;
    bool HideSelectedParts() override;
    void UnhideSelectedParts() override;
    void ShowAllParts() override;

protected:
    // Opens the model of the file through the kind's provider.
    virtual std::unique_ptr<I3DModel> OpenModel(int viewerKind, const QString &fileName);
    // Called once a model has loaded, and before a model is released.
    virtual void ModelLoaded() { }
    virtual void ModelReleased() { }

    // The link of the binding of the object (none: -1) becomes the current
    // link; the link, or none.
    TGearLink *SetCurrentLinkOf(I3DNode *node);

    T3DLinkBinder m_binder;
    bool m_markingInProgress = false;
    I3DNode *m_currentObject = nullptr;
    // The link of the binding under the mouse or last clicked; -1 none.
    int m_currentLink = -1;
    std::vector<T3DLinkBinding> m_markedBindings;

private:
    void StartLoad() override;
    // One step of waiting: the pending events, then the model's load state.
    void WaitStep();
    void PollLoad();
    void AfterLoad();
    void LoadFailed(int error, const QString &reason);
    void UnloadPlayer();
    void PrepareBinder();
    TGearLink *LinkOfBinding(const T3DLinkBinding *binding) const;

    TGearClass m_gearClass;
    std::unique_ptr<I3DModel> m_model;
    QString m_fileName;
    bool m_loading = false;
    int m_loadError = 0;
    bool m_animationAtStart = true;
    QDeadlineTimer m_loadDeadline;
    QTimer *m_pollTimer;
    QString m_currentPath;
};
