#pragma once

// The window of the print layouts: the nodes of every layout the program
// keeps (the layouts the parts-list and order-list prints read from their
// own keys, and the stored list of layouts of every kind) as a tree, beside
// the panel that edits the selected node's properties. Layouts are created
// (from the default layout of their kind, or empty), copied, renamed and
// deleted; nodes are inserted below the selected node (of the classes it
// takes) and deleted. Save writes the layouts back through the layout store;
// closing with unsaved changes asks whether to save them. One window at a
// time, owned by the main window.

#include "ui/widgets/zub_form.h"

#include <QDialog>

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <set>
#include <vector>

class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;
class TPrintConfigBaseObject;
class TPrintConfigList;
class TPrintPageView;
class TPrintPageObject;
class TPrintConfigStkListe;
class TPrintPropertyForm;
class TQKButtonPanel;
class TZubConfig;

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
struct TPrintLayoutKind;

// The small dialog that asks for a layout's name (and, for a new layout,
// its kind and whether it starts from the kind's default layout).
class TFormPrintLayoutName : public QDialog
{
    Q_OBJECT

public:
    // withKind: the kind and the default switch are offered (a new layout).
    TFormPrintLayoutName(QWidget *parent, const QString &title, const QString &name, bool withKind);

    QComboBox *ComboKind = nullptr;
    QLineEdit *EditName = nullptr;
    QCheckBox *CheckDefault = nullptr;
    QDialogButtonBox *Buttons = nullptr;

    QString Name() const;
    // The chosen kind's number; -1 without the kind offered.
    int Kind() const;
    bool FromDefault() const;

private:
    void UpdateOk();
};

class TFormPrintLayouts : public TZubForm
{
    Q_OBJECT

public:
    TFormPrintLayouts(QWidget *owner, TZubConfig &config);
    ~TFormPrintLayouts() override;

    QTreeWidget *TreeNodes = nullptr;
    QWidget *PanelProperties = nullptr;
    // The page of the selected node drawn to scale, sharing the selection.
    TPrintPageView *PageView = nullptr;
    QCheckBox *CheckSnap = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

    // The node of a tree line; none for a line without one.
    static TPrintConfigBaseObject *NodeOf(const QTreeWidgetItem *item);
    // The panel of the selected node; none without a selection.
    TPrintPropertyForm *PropertyForm() const { return m_form; }
    // The parts-list print's layout (the default one while none is stored).
    TPrintConfigStkListe *PartsListLayout() const;
    // The layout a kind's print reads from its own key; none for a kind
    // without one.
    TPrintConfigBaseObject *FixedLayout(int kind) const;
    // The stored list of layouts.
    TPrintConfigList &Layouts() const { return *m_layouts; }
    bool IsModified() const { return m_modified; }

    // --- layouts --------------------------------------------------------------------
    // The layout the selected node belongs to; none without a selection.
    TPrintConfigBaseObject *SelectedLayout() const;
    // A new layout of the kind in the list of layouts, from the kind's
    // default layout or empty, selected; none (and a message) for an empty
    // name or one that a layout of the kind has already.
    TPrintConfigBaseObject *NewLayout(int kind, const QString &name, bool fromDefault);
    // A copy of the selected layout under the name, selected.
    TPrintConfigBaseObject *CopySelectedLayout(const QString &name);
    // Gives the selected layout of the list the name.
    bool RenameSelectedLayout(const QString &name);
    // The shown name of a layout: its name (or kind) and its kind.
    static QString LayoutTitle(TPrintConfigBaseObject &layout);

    // Writes the layouts that changed since they were loaded or saved (a
    // print's own layout at its key, the list of layouts as a whole); the
    // others stay as they are stored. Errors are shown.
    bool SaveLayouts();

    // The registered classes a new child of the node may have, with the
    // names shown for them, in the order of the names shown.
    static QList<QPair<QString, QString>> InsertableClasses(TPrintConfigBaseObject &node);
    // A new child of the class at the end of the selected node's children,
    // selected; none when the node does not take it.
    TPrintConfigBaseObject *InsertNode(const QString &className);
    // Removes the selected node with its subtree; a layout of the list
    // after the user confirmed; never a layout a print reads from its key.
    bool DeleteSelectedNode();
    // Selects the node's line.
    void SelectNode(const TPrintConfigBaseObject *node);

    // Shows the window (made once per owner) in front.
    static TFormPrintLayouts *ShowPrintLayouts(QWidget *owner, TZubConfig &config);

protected:
    // Unsaved changes: the user is asked whether to save them first.
    void closeEvent(QCloseEvent *event) override;

private:
    void LoadLayouts();
    void FillTree();
    void AddNode(QTreeWidgetItem *parent, TPrintConfigBaseObject &node);
    void SelectionChanged();
    // The page view's selection: the tree and the inspector follow.
    void PageSelectionChanged(const QList<TPrintPageObject *> &objects);
    void RefreshNodeTexts();
    void SetModified(bool modified);
    // The layout the node belongs to (the node itself for a layout).
    TPrintConfigBaseObject *LayoutOf(TPrintConfigBaseObject *node) const;
    // The layout (of the list or a print's own) has a change to save.
    void LayoutChanged(TPrintConfigBaseObject *layout);
    void ShowInsertMenu();
    void UpdateButtons();
    void AskNewLayout();
    void AskCopyLayout();
    void AskRenameLayout();
    bool IsFixedLayout(const TPrintConfigBaseObject *node) const;
    bool NameIsFree(int kind, const QString &name, const TPrintConfigBaseObject *except) const;

    TZubConfig &m_config;
    std::unique_ptr<TPrintConfigList> m_layouts;
    struct TFixedLayout {
        const TPrintLayoutKind *Kind = nullptr;
        std::unique_ptr<TPrintConfigBaseObject> Root;
    };
    std::vector<TFixedLayout> m_fixed;
    TPrintPropertyForm *m_form = nullptr;
    bool m_modified = false;
    // What a save writes: the prints' own layouts that changed, and whether
    // the list of layouts did.
    std::set<const TPrintConfigBaseObject *> m_changedFixed;
    bool m_listChanged = false;
    // The tree follows the page view: its own selection change shows no new page.
    bool m_followingView = false;
};
