#pragma once

// TFormSetViewerFilter: the dialog "Anzeigefilter setzen" in which the user
// sets the values of the catalogue display filter and switches its filter
// types on and off. It works on a filter of its own, loaded from the project
// configuration and the user's saved state; only OK and "Übernehmen" save the
// state below USER\SNRFilter and tell the database's display filter that it
// changed. One TQKFilterPanel per visible filter type stands in a scroll box,
// the active types on top; types that a plug-in locked ("LockedFilter") are
// read-only.
//
// InstallFilterDialogServices makes every program form's filter command
// (TZubForm::EditDisplayFilter) open this dialog.

#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "ui/widgets/zub_form.h"

#include <QList>
#include <QString>

#include <vector>

class IZubFilterPlugins;
class QScrollArea;
class QVBoxLayout;
class TQKButtonPanel;
class TQKFilterPanel;
class TQKTitle;

class TFormSetViewerFilter : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormSetViewerFilter(QWidget *owner = nullptr);
    ~TFormSetViewerFilter() override;

    // Sets the configuration and reloads. The opener calls it before showing
    // the dialog.
    void SetConfig(TZubConfig *config);
    // The plug-ins the own filter asks; by default those of the database's
    // display filter.
    void SetFilterPlugins(IZubFilterPlugins *plugins) { m_plugins = plugins; }

    void Reload();
    // True when the values were taken and saved; false when a date is wrong.
    bool Apply();
    // Switches every shown filter type off; locked ones stay.
    void DisableAll(QObject *sender = nullptr);

    void btnOKClick();
    void Btn_CancelClick();
    void Btn_SaveClick();

    TZubFilter &OwnFilter() { return m_filter; }
    const std::vector<TFilterStateRec> &States() const { return m_states; }
    // The panels in the order they stand in the scroll box.
    QList<TQKFilterPanel *> Panels() const;
    TQKButtonPanel *ButtonPanel() const { return m_buttons; }
    QScrollArea *Scrollbox() const { return m_scroll; }

private:
    void BuildPanels();
    void AddPanel(int filterIndex, bool readOnly);
    void RemovePanels(int filterIndex);
    // Active (expanded) panels move above the others, each group keeping its
    // order.
    void ScrollToTop();
    TZubDbsBase *DatabaseOrNull();
    TVisObject *DisplayOrNull();

    TZubFilter m_filter;
    std::vector<TFilterStateRec> m_states;
    TZubConfig *m_zubConfig = nullptr;
    IZubFilterPlugins *m_plugins = nullptr;
    int m_runningHeight = 0;
    TQKTitle *m_title;
    QScrollArea *m_scroll;
    QWidget *m_scrollContent;
    QVBoxLayout *m_panelLayout;
    TQKButtonPanel *m_buttons;
};

// Makes the filter command of the program forms open the dialog above.
void InstallFilterDialogServices();
