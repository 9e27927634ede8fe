#pragma once

// The order field choice of the print layout editor: the groups and fields
// of an order-list source as a two-level tree; the chosen value name
// GROUP.FIELD is shown below it and is the dialog's result.

#include "ui/widgets/zub_qkform.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TQKButtonPanel;
class TZubBestellListeBase;
class TZubConfig;

class TFormDlgSelectBestellFeld : public TQKForm
{
    Q_OBJECT

public:
    explicit TFormDlgSelectBestellFeld(QWidget *owner = nullptr);

    // Empties the tree, then one node per group of the source with one child
    // per field; a field's caption is its caption in the configuration's
    // interface language, else its name.
    void Fill(TZubBestellListeBase &source, TZubConfig *config, int mode);
    // Selects the first field node of the name; nothing when none has it.
    void Preselect(const QString &name);
    // The value name of the field chosen last; empty for a group node.
    QString Result() const;

    QTreeWidget *TreeView = nullptr;
    QLabel *Label1 = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

private:
    void TreeViewChange();
    void TreeViewDblClick(QTreeWidgetItem *item);
};

// The dialog for the source: modal, owned by the main window; the chosen
// name, empty when cancelled.
QString ChooseBestellFeld(TZubBestellListeBase &source, const QString &currentName, int mode);
