#pragma once

// The where-used window: it takes a searched object (a material, an
// assembly or a drawing) and a root assembly, runs the where-used
// computation in time slices so that the program stays responsive, shows
// the result in the embedded where-used tree and the total quantity of the
// searched object in the selected assembly.
//
// The first slice of a computation runs at once and lasts up to 2 s; when
// the computation needs longer, a status panel with a turning sign takes the
// tree's place and further slices of about 100 ms run from a timer until the
// result can be shown. The result is shown by a queued call, after the
// slice that finished the computation has returned.

#include "relatedinfo/zub_usage_hierarchy.h"

#include "ui/widgets/zub_form.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QTreeWidget;
class TFormUsageTreeObjectView;
class TNavigationPath;
class TQKButtonEdit;
class TQKButtonPanel;
class TQKControlButton;
class TQKFortDLG;
class TZubDbs;

// The warning after the user cancelled building the where-used tree.
void ShowLoadCancelledWarning();

class TFormUsageTree : public TZubForm
{
    Q_OBJECT

public:
    // The setting that shows each new result top-down.
    static inline const QString TopDownKey
        = QStringLiteral("DATABASE\\RelatedInfo\\Stueckliste\\Usage\\Options\\ShowUsageTopDown");
    static constexpr qint64 FirstSliceMs = 2000;
    static constexpr qint64 SliceMs = 100;

    explicit TFormUsageTree(QWidget *owner = nullptr);
    ~TFormUsageTree() override;

    QWidget *PanelMain = nullptr;
    QWidget *PanelTop = nullptr;
    QLabel *ElLabelVerwendungIn = nullptr;
    TQKButtonEdit *ComboVerwendungIn = nullptr;
    QLabel *ElLabelMenge = nullptr;
    QLabel *ElLabelMengeZahl = nullptr;
    QLabel *ElLabelMengeart = nullptr;
    QWidget *PanelVerwendung = nullptr;
    QWidget *PanelStatus = nullptr;
    QTreeWidget *TreeStatus = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;
    TQKControlButton *btnGoToMat = nullptr;
    TFormUsageTreeObjectView *View = nullptr;

    std::function<void(const QString &text)> OnSetCaption;
    std::function<void(QObject *sender)> OnClose;
    std::function<void(QObject *sender)> OnGotoUsage;

    // The milliseconds the time slices are measured on; a test puts its
    // own clock in place.
    std::function<qint64()> Clock;

    void ShowMaterialUsage(const QString &number, const QString &version);
    void ShowAssemblyUsage(const QString &number, const QString &version);
    void ShowDrawingUsage(const QString &number, const QString &version);
    // Both the default and the current root.
    void SetRootKeys(const QString &number, const QString &version);
    // A new current root (ignored when both parts are empty): searched again.
    void SetRoot(const QString &number, const QString &version);
    void SetUseFilter(bool useFilter);
    bool UseFilter() const { return m_useFilter; }
    bool GetUsagePath(
        TNavigationPath &path, QString &row, QString &drawingNr, QString &drawingVer) const;

    // Searches the current object again below the current root.
    void Refresh();
    // The result into the tree (the queued step after the last slice).
    void ShowResult();
    bool IsCalculating() const;
    bool IsStatusPanelShown() const;
    TUsageTreeObject &UsageTree() { return *m_usageTree; }
    QString CurrentRootNr() const { return m_rootNr; }
    QString CurrentRootVer() const { return m_rootVer; }
    QString SearchedCaption() const;
    QString GetRootCaption();

    void ComboVerwendungInButtonClick();
    void btnGotoMatClick();
    void btnCloseClick();
    void UpdateButtons();
    void UpdateQuantityLabels();
    void CopyAssembly(const QString &number, const QString &version);
    void CopySearched();

    void EmbedInto(QWidget *parent) override;
    void DoIdle(bool &done) override;
    void SettingsChanged() override;

private:
    enum TSearchedKind { skNone, skMaterial, skAssembly, skDrawing };

    void SetSearched(TSearchedKind kind, const QString &number, const QString &version);
    bool CheckTimeSlice();
    void SliceTick();
    void ComputeSearchedLevel(TZubDbs &database);
    void RenewSearchedCaption();
    void ShowStatusPanel();
    void HideStatusPanel();
    void SetStatusText(const QString &text);
    TZubDbs *Database();
    qint64 Now() const;

    QPointer<QWidget> m_panel;
    TSearchedKind m_kind = skNone;
    QString m_number;
    QString m_version;
    QString m_caption;
    QString m_defaultRootNr;
    QString m_defaultRootVer;
    QString m_rootNr;
    QString m_rootVer;
    bool m_useFilter = false;
    QString m_searchedLevel;
    bool m_searchedFound = false;
    std::unique_ptr<TUsageTreeObject> m_usageTree;
    QTimer *m_sliceTimer = nullptr;
    QElapsedTimer m_elapsed;
    qint64 m_sliceStart = 0;
    qint64 m_sliceLength = FirstSliceMs;
    int m_spin = 0;
    QPointer<TQKFortDLG> m_loadDialog;
    QString m_statusCaption;
    bool m_showPending = false;
};
