#pragma once

// The window of the print layouts: the nodes of every layout the program
// keeps (the parts-list print's layout and the stored layouts) as a tree,
// beside the panel that edits the selected node's properties. Save writes
// the layouts back through the layout store; closing without saving drops
// the changes. One window at a time, owned by the main window.

#include "ui/widgets/zub_form.h"

#include <memory>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TPrintConfigBaseObject;
class TPrintConfigList;
class TPrintConfigStkListe;
class TPrintPropertyForm;
class TQKButtonPanel;
class TZubConfig;

class TFormPrintLayouts : public TZubForm
{
    Q_OBJECT

public:
    TFormPrintLayouts(QWidget *owner, TZubConfig &config);
    ~TFormPrintLayouts() override;

    QTreeWidget *TreeNodes = nullptr;
    QWidget *PanelProperties = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

    // The node of a tree line; none for a line without one.
    static TPrintConfigBaseObject *NodeOf(const QTreeWidgetItem *item);
    // The panel of the selected node; none without a selection.
    TPrintPropertyForm *PropertyForm() const { return m_form; }
    // The parts-list print's layout (the default one while none is stored).
    TPrintConfigStkListe *PartsListLayout() const { return m_partsList.get(); }
    bool IsModified() const { return m_modified; }

    // Writes every layout back; errors are shown.
    bool SaveLayouts();

    // Shows the window (made once per owner) in front.
    static TFormPrintLayouts *ShowPrintLayouts(QWidget *owner, TZubConfig &config);

private:
    void LoadLayouts();
    void FillTree();
    void AddNode(QTreeWidgetItem *parent, TPrintConfigBaseObject &node);
    void SelectionChanged();
    void RefreshNodeTexts();
    void SetModified(bool modified);

    TZubConfig &m_config;
    std::unique_ptr<TPrintConfigList> m_layouts;
    std::unique_ptr<TPrintConfigStkListe> m_partsList;
    TPrintPropertyForm *m_form = nullptr;
    bool m_modified = false;
};
