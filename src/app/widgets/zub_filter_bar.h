#pragma once

// The bar above the main window's pages: a left panel for hints, the panel
// with the display-filter button, and on the right the place of the fast
// search. The pages say which parts they want; the bar hides itself when
// none shows.

#include "app/zub_main_menu_rules.h"

#include <QWidget>

class QLabel;
class TQKToolBar;
class TQKToolButton;

class TZubFilterBar : public QWidget
{
    Q_OBJECT

public:
    explicit TZubFilterBar(QWidget *parent);

    void Apply(const TFilterBarVisibility &visibility);
    // With filter items set (and filter types configured) the button says
    // "Aktiv" and stays pressed.
    void UpdateFilterButton(bool itemsSet, bool typesConfigured);

    QLabel *LeftPanel() const { return m_leftPanel; }
    QWidget *FilterPanel() const { return m_filterPanel; }
    QWidget *FastSearchPanel() const { return m_fastSearchPanel; }
    TQKToolButton *FilterButton() const { return m_filterButton; }

Q_SIGNALS:
    void FilterClicked();

private:
    QLabel *m_leftPanel;
    QWidget *m_filterPanel;
    TQKToolBar *m_filterToolBar;
    TQKToolButton *m_filterButton;
    QWidget *m_fastSearchPanel;
};
