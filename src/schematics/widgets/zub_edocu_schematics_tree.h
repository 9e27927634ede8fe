#pragma once

// The schematics structure (ESTRUCT) as a tree that is read one level at a
// time: an item gets a "..." child until it is expanded, and idle time
// removes that placeholder from items that turn out to have no children.
// A structure that contains itself shows a marker child instead of looping.
// The tree is emptied when the database closes and rebuilt from its root
// position when it opens again.

#include "schematics/zub_edocu_schematic.h"
#include "ui/widgets/zub_form.h"

#include <QList>
#include <QSet>

#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class TZubRecord;

// The data of one tree item: one ESTRUCT row's keys and destinations.
class TEDocuStructRecord
{
public:
    QString Key;
    QString KeyVer;
    QString LfdNr;
    QString KeyDest;
    QString KeyDestVer;
    QString DestSchemaEntry;
    QString DestSchemaEntryVer;

    // All seven fields must be in the record; raises "TEDocuStructRecord.Assign:
    // wrong Data." when one is missing.
    void Assign(const TZubRecord &record);
    bool NamesSchematic() const
    {
        return !DestSchemaEntry.isEmpty() || !DestSchemaEntryVer.isEmpty();
    }
};

class TFormEDocuSchematicsTree : public TZubForm
{
    Q_OBJECT

public:
    using TTreeEvent = std::function<void(TFormEDocuSchematicsTree &sender)>;

    explicit TFormEDocuSchematicsTree(QWidget *owner = nullptr);
    ~TFormEDocuSchematicsTree() override;

    TTreeEvent OnSelectionChange;
    TTreeEvent OnDblClick;

    // Null: the root of all schematics. Rebuilds the tree.
    void SetRootPosition(const TEDocuPosition *position);
    const TEDocuPosition &RootPosition() const { return m_rootPosition; }
    void SetLanguage(const QString &language) { m_language = language; }

    // Load the whole structure below the root and select the first item that
    // names the schematic or stands for the position.
    void SelectSchematic(const QString &schema, const QString &version);
    void SelectPosition(const TEDocuPosition &position);

    bool GetSelectedSchematic(QString &schema, QString &caption, QString &version) const;
    bool GetSelectedPosition(TEDocuPosition &position) const;

    void DatabaseStateChanged() override;
    // Removes the placeholders of items without children, visible ones
    // first, for about 100 ms; done is set false while it finds work.
    void DoIdle(bool &done) override;

    QTreeWidget *Tree() const { return m_tree; }
    int PendingCount() const { return int(m_pending.size()); }
    static const TEDocuStructRecord *RecordOf(const QTreeWidgetItem *item);
    TEDocuPosition PositionOf(const QTreeWidgetItem *item) const;
    // Reads the children of the item now (as expanding it does).
    void LoadChildren(QTreeWidgetItem *item);

private:
    class TItem;
    friend class TItem;

    void Rebuild();
    QString Language();
    bool Connected();
    TItem *AddItem(QTreeWidgetItem *parent, const QString &caption,
        std::unique_ptr<TEDocuStructRecord> record);
    void MarkExpandable(QTreeWidgetItem *item);
    void AddChildren(QTreeWidgetItem *item, const QString &key, const QString &version, bool forced);
    void Collapsed(QTreeWidgetItem *item);
    void ItemGone(QTreeWidgetItem *item);
    bool HasStructureChildren(const TEDocuStructRecord &record);
    void LoadAllPending();
    void SelectFirst(const std::function<bool(const QTreeWidgetItem *)> &matches);

    QTreeWidget *m_tree = nullptr;
    TEDocuPosition m_rootPosition;
    QString m_language;
    QList<QTreeWidgetItem *> m_pending;
    // Pending items the idle step found to have children.
    QSet<QTreeWidgetItem *> m_withChildren;
    QTreeWidgetItem *m_hotItem = nullptr;
    bool m_selectingByProgram = false;
    bool m_emptiedByClose = false;
    bool m_destroying = false;
};

// The modal picker around the tree: in schematic mode OK needs a selected
// schematic, in position mode a selected item with a position.
class TFormEDocuDlgSelectSchematic : public TZubForm
{
    Q_OBJECT

public:
    TFormEDocuDlgSelectSchematic(QWidget *owner, bool schematicMode);
    ~TFormEDocuDlgSelectSchematic() override;

    TFormEDocuSchematicsTree *Tree() const { return m_tree; }
    class QPushButton *OkButton() const { return m_ok; }
    bool CanAccept() const;
    void UpdateButtons();
    // Shows the dialog modally; true on OK.
    bool Execute();

private:
    TFormEDocuSchematicsTree *m_tree = nullptr;
    class QWidget *m_toolbarPanel = nullptr;
    class QPushButton *m_ok = nullptr;
    class QPushButton *m_cancel = nullptr;
    bool m_schematicMode;
    bool m_accepted = false;
};

// Chooses a schematic below the root position, starting at the given one.
bool SelectEDocuSchematic(QString &schema, QString &version, QString &caption,
    const TEDocuPosition *rootPosition, QWidget *owner, TEDocuPosition *position = nullptr);
// Chooses a place of the structure below the root position.
bool SelectEDocuPosition(const TEDocuPosition *select, TEDocuPosition &position, QWidget *owner,
    const TEDocuPosition *rootPosition);

// The test seam of the two pickers: called with the dialog instead of showing
// it modally; its answer is the dialog's result.
using TEDocuPickerRunner = std::function<bool(TFormEDocuDlgSelectSchematic &dialog)>;
void SetEDocuPickerRunner(TEDocuPickerRunner runner);
