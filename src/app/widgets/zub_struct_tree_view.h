#pragma once

// TZubStructTreeView: the catalogue structure (table STRUKT) as a tree, read
// as far as it is opened. Each item stands for an entry of a structure node
// and for the node that entry leads to. Cycles in the structure end where a
// node would repeat on the way up. With multiple selection the items carry
// check boxes whose states run down to the descendants and up to the
// ancestors (grey when only some children are checked).

#include "app/zub_catalog_structure.h"

#include "model/zub_multi_sprache.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QTreeWidget;
class QTreeWidgetItem;
class TAPIPluginManager;
class TVisObject;
class TZubDbsBase;
class TZubRecord;
class TZubRecords;

// Where the tree reads the structure.
class IZubStructSource
{
public:
    virtual ~IZubStructSource() = default;
    // The entries of the node (S_KNOTEN, S_VER), the display filter applied,
    // in their order.
    virtual void Entries(const TStructureNode &node, TZubRecords &rows) = 0;
    // The entry that leads to the node (S_VKNOTEN, S_VVER); false when none does.
    virtual bool EntryLeadingTo(const TStructureNode &node, TZubRecord &entry) = 0;
    // The multilingual text of an entry's S_TEXT.
    virtual TZubMultiSprache EntryText(const QString &textNumber) = 0;
    // The catalogue language and its fallbacks.
    virtual QString CatalogueLanguage() = 0;
    virtual QStringList FallbackLanguages() = 0;
    virtual QStringList InterfaceLanguages() = 0;
    // Whether schematics are offered (then "E" entries are pages).
    virtual bool SchematicsOffered() = 0;
    // The picture of the entry's icon names; null when none.
    virtual QImage Icon(const QString &names) = 0;
    // Whether the node's check box is enabled, and its hint.
    virtual bool NodeState(const TStructureNode &node, const TStructureNode &parent, QString &hint);
};

// The source over the catalogue database; the plug-ins answer the node check.
std::unique_ptr<IZubStructSource> DatabaseStructSource(
    TZubDbsBase &database, TAPIPluginManager *plugins, TVisObject *vis);

// The data of one tree item.
struct TNodeObject {
    QString S_KNOTEN;
    QString S_VER;
    QString S_LFDNR;
    QString S_VKNOTEN;
    QString S_VVER;
    QString S_TEXT;
    QString S_TYP;
    QString S_ICON;
    TZubMultiSprache Caption;
    bool CaptionRead = false;
    QString Hint;
    bool ChildrenRead = false;
    bool CheckEnabled = true;
};

class TZubStructTreeView : public QWidget
{
    Q_OBJECT

public:
    explicit TZubStructTreeView(QWidget *owner = nullptr);
    ~TZubStructTreeView() override;

    // The source the tree reads from (owned); without one the tree stays empty.
    void SetSource(std::unique_ptr<IZubStructSource> source);
    IZubStructSource *Source() const { return m_source.get(); }

    // Fills the tree below the node: a root item "!!gesamte Struktur" when
    // the node itself is a choice (kind "B") or forceRoot, then the node's
    // entries; page kinds ("K", "D", "E") only with includePageKinds.
    void Load(const QString &node, const QString &version, bool includePageKinds, bool forceRoot);
    // Reads the entries of the node as children of the item (the top level
    // for null); nothing when the item or one of its ancestors is an entry of
    // that node, which stops cycles.
    void LoadChildren(QTreeWidgetItem *item, const QString &node, const QString &version);

    // Of the focused item; empty when none.
    QString GetSelectedKind() const;
    QString GetSelectedNode() const;
    QString GetSelectedVersion() const;
    // Exactly one item of kind "B" in the whole structure below.
    bool HasSingleChoice();
    // Focuses the first item of kind "B" (depth first), its ancestors expanded.
    void SelectFirstChoice();
    void SetMultiSelection(bool on);
    bool IsMultiSelection() const { return m_multiSelection; }
    // The panel with the multiple-selection check box (hidden by default).
    void ShowMultiSelectionPanel(bool visible);

    QTreeWidget *Tree() const { return m_tree; }
    QCheckBox *MultiSelectionBox() const { return m_cbxMulti; }
    static TNodeObject *NodeOf(QTreeWidgetItem *item);
    // The item's caption in the catalogue language (read on first need).
    QString CaptionOf(QTreeWidgetItem *item) const;
    // The items whose check box is checked, depth first.
    QList<QTreeWidgetItem *> CheckedItems() const;
    // Reads the children of the item's children that have not read theirs.
    void ReadAhead(QTreeWidgetItem *item);

    std::function<void(QObject *sender)> OnFocusChanged;
    std::function<void(QObject *sender)> OnChoose;
    std::function<void(QObject *sender)> OnSelectionChanged;

private:
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, std::unique_ptr<TNodeObject> data);
    void EnsureChildren(QTreeWidgetItem *item);
    QTreeWidgetItem *FindChoice(QTreeWidgetItem *item, int &count, int limit);
    void ItemChanged(QTreeWidgetItem *item, int column);
    void ApplyCheckBox(QTreeWidgetItem *item);
    void UpdateAncestors(QTreeWidgetItem *item);

    std::unique_ptr<IZubStructSource> m_source;
    QTreeWidget *m_tree = nullptr;
    QWidget *m_pnlMulti = nullptr;
    QCheckBox *m_cbxMulti = nullptr;
    QString m_node;
    QString m_version;
    bool m_includePageKinds = false;
    bool m_multiSelection = false;
    bool m_settingMulti = false;
    bool m_propagating = false;
};
