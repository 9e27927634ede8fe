#pragma once

// The table of contents of the loaded schematic (ETREE): sections and sheets
// in a tree. Selecting a node that names a sheet makes the page show it; the
// page moves between sheets through the panel (first, last, next, previous,
// by sheet, by title). Navigation walks the nodes in tree order: depth
// first, parents before children, collapsed nodes included.

#include "schematics/widgets/zub_edocu_detail_form.h"

#include <functional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class TZubHtmlDelegate;

// What one node of the content tree stands for.
struct TEDocuContentRecord {
    QString Key; // ET_KEY: the level the node belongs to
    QString LfdNr; // ET_LFDNR
    QString DestKey; // ET_DESTKEY: the level below the node
    QString DestSheet; // ET_DESTSHEET: the sheet the node shows
};

class TFormEDocuContentTreePanel : public TEDocuDetailForm
{
    Q_OBJECT

public:
    explicit TFormEDocuContentTreePanel(QWidget *owner = nullptr);
    ~TFormEDocuContentTreePanel() override;

    void Load();
    void Clear();
    // The selected node's sheet and display text; false without a selected
    // node or when it names no sheet.
    bool CurrentSheet(QString &sheet, QString &text) const;
    bool GoToSheet(
        const QString &sheet, const QString &zoom, const QString &top, const QString &left);
    bool GoToTitle(
        const QString &text, const QString &zoom, const QString &top, const QString &left);
    void FirstSheet();
    void LastSheet();
    QString GetNextSheet() const;
    QString GetPreviousSheet() const;
    void NextSheet();
    void PreviousSheet();
    void ShowContent(bool visible);

    void EmbedInto(QWidget *parent) override;
    void DatabaseStateChanged() override;

    // The record of a node (null for the recursion marker).
    static const TEDocuContentRecord *RecordOf(const QTreeWidgetItem *node);
    // The plain display text of a node.
    static QString DisplayText(const QTreeWidgetItem *node);
    // Every node in tree order.
    QList<QTreeWidgetItem *> NodesInTreeOrder() const;

    std::function<void(TFormEDocuContentTreePanel *sender)> OnSheetChanged;
    std::function<void(TFormEDocuContentTreePanel *sender, const QString &zoom, const QString &top,
        const QString &left)>
        OnPageLinkView;

    QWidget *PanelMain = nullptr;
    QTreeWidget *TreeView = nullptr;
    QWidget *PanelNotFound = nullptr;
    QLabel *LabelNotFound = nullptr;

private:
    void LoadLevel(QTreeWidgetItem *parent, const QString &key);
    bool DatabaseConnected();
    void SelectNode(QTreeWidgetItem *node);
    void NodeChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);

    TZubHtmlDelegate *m_delegate = nullptr;
    QTreeWidgetItem *m_lastSelected = nullptr;
};
