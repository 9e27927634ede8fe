#pragma once

// The related-information window: a column of page buttons on the left and
// the selected page in a detail panel. The main window keeps one and shows
// it for each request; the embedded form and the flyer keep one each in a
// fixed display mode and move its detail panel into their own panels.

#include "relatedinfo/widgets/zub_related_info_base.h"

#include "foundation/containers/zub_maps.h"
#include "model/zub_navigation_path.h"
#include "ui/widgets/zub_form.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TQKAdvancedPanel;
struct TRelatedInfoEntry;

class TFormRelatedInfo : public TZubForm
{
    Q_OBJECT

public:
    // Display modes: 0 own window, 1 below the assembly tree, 2 in the order
    // quantity dialog, 3 flyer, 4 beside the parts list.
    explicit TFormRelatedInfo(QWidget *owner = nullptr);
    ~TFormRelatedInfo() override;

    struct TItemData {
        const TRelatedInfoEntry *Entry = nullptr;
        QPushButton *Button = nullptr;
        TRelatedInfoBase *Page = nullptr;
        bool KeysGiven = false;
    };

    QString PreselectKey;
    int DisplayMode() const { return m_displayMode; }
    QString SectionKey() const { return m_sectionKey; }
    const TRelInfoData &Request() const { return *m_request; }

    QWidget *PanelMain() const { return m_panelMain; }
    TQKAdvancedPanel *PanelDetail() const { return m_panelDetail; }
    TQKAdvancedPanel *ButtonPanel() const { return m_pnlButtons; }
    QPushButton *CloseButton() const { return m_btnClose; }
    int ItemCount() const { return int(m_items.size()); }
    TItemData *Item(int index) const;
    TItemData *CurrentItem() const { return m_current; }

    void SetRelInfoData(const TRelInfoData &request);
    void BuildPages();
    void PageButtonClick(QPushButton *button);
    void SelectPage(const QString &pageKey);
    void SelectPreferredPage();
    void RefreshCurrentPage();
    void ClearPages();
    TItemData *FindPageItem(const QString &text) const;
    bool CurrentPageHasData();
    bool CurrentPageHasDataForPanel();
    QString GetParam(const QString &name) const;
    void SetParam(const QString &name, const QString &value);
    // One parameter (all for an empty name) to the page.
    void ApplyParams(TRelatedInfoBase *page, const QString &name = QString());
    void NotifyModalResult(int result);
    void SetDisplayMode(int mode);
    void SetPageHelpContext(int number);
    void TranslateButtons();

    // The main window's requests: shown (modal, without blocking the caller)
    // for a request, refreshed while shown.
    void ShowRelatedInfoFor(const TRelInfoData &request);
    void RefreshRelatedInfo(const TRelInfoData &request);

    void EmbedInto(QWidget *parent) override;
    void DoIdle(bool &done) override;
    void SettingsChanged() override;

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QString ButtonCaption(const TRelatedInfoEntry &entry) const;
    void GiveKey(TItemData &item);
    void FitToPage(TRelatedInfoBase *page);
    int ScaledToScreen(int pixels) const;
    void StampLanguages();
    TItemData *ItemOf(QPushButton *button) const;

    std::unique_ptr<TRelInfoData> m_request;
    TNavigationPath m_path;
    TMapStrToStr m_params;
    TRelInfoPartsListKey m_partsListKey;
    TRelInfoImageKey m_imageKey;
    TRelInfoDokuKey m_dokuKey;
    QString m_sectionKey;
    int m_displayMode = 0;
    std::vector<std::unique_ptr<TItemData>> m_items;
    TItemData *m_current = nullptr;
    QString m_viewerLanguage;
    QString m_databaseLanguage;
    QPointer<QWidget> m_focusBefore;

    QWidget *m_panelMain;
    TQKAdvancedPanel *m_panelDetail;
    TQKAdvancedPanel *m_pnlButtons;
    QWidget *m_buttonColumn;
    QLabel *m_imgMarker;
    QPushButton *m_btnClose;
};
