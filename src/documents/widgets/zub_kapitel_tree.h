#pragma once

// The chapter tree: the documentation's chapters and documents from a start
// position (the whole documentation, a chapter node or one chapter entry).
// Chapter entries are read lazily; a chapter that contains itself shows one
// "!!Rekursion entdeckt!" item instead of its entries.

#include "documents/zub_doku_position.h"
#include "documents/zub_doku_queries.h"
#include "foundation/containers/zub_bin_tree.h"
#include "ui/widgets/zub_form.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TZubDbs;
class TZubRecord;
class TZubRecords;

class TZubKapitelTreeView : public TZubForm
{
    Q_OBJECT

public:
    explicit TZubKapitelTreeView(QWidget *owner = nullptr);
    ~TZubKapitelTreeView() override;

    // Set-up and loading.
    void SetPosition(const TDokuKapitelPosition &position);
    void LoadIfPending();
    void ClearTree();
    void ResetTree();
    void SetActive(bool active) override;
    void EmbedInto(QWidget *parent) override;

    void SetUseFilter(bool value) { m_useFilter = value; }
    void SetNotesEnabled(bool value) { m_notesEnabled = value; }
    void SetShowUpdateMarks(bool value) { m_showUpdateMarks = value; }
    void SetHideEmptyChapters(bool value) { m_hideEmptyChapters = value; }
    void SetShowRootItem(bool value) { m_showRoot = value; }
    void SetRelatedInfoMenuVisible(bool visible);

    // Queries and selection.
    void GetPosition(TDokuKapitelPosition &position);
    void GetSelectedChapter(QString &language, QString &node, QString &version);
    QString GetSelectedText();
    TDokuKnotenObject *GetSelectedData();
    void SelectDocument(const QString &language, const QString &number,
        const QString &versionFilter, const QString &documentVersion);
    void SelectEntry(
        const QString &language, const QString &node, const QString &lfdNr, const QString &version);
    void SelectPosition(const TDokuKapitelPosition &position);
    void SelectChapter(const QString &language, const QString &node, const QString &version);
    bool IsDocumentInTree(const QString &language, const QString &number,
        const TDokuKapitelPosition *position, const TKapitelVerwendung *usage,
        const QString &version);
    bool IsEntryInTree(
        const QString &language, const QString &node, const QString &version, const QString &lfdNr);
    bool IsChapterInTree(const QString &language, const QString &node, const QString &version);
    void ResetNoteMarks();
    // Loads the selected item's pending entries.
    void LoadSelectedPending();

    const TDokuKapitelPosition &ShownPosition() const { return m_shown; }
    QTreeWidget *Tree() const { return m_tree; }
    QTreeWidgetItem *SelectedItem() const;
    // The data of an item (null for a recursion marker).
    static TDokuKnotenObject *ItemData(QTreeWidgetItem *item);
    // Selects an item without firing the selection-changed event when asked.
    void SelectItem(QTreeWidgetItem *item);
    // Whether an item's entry has notes: asked once per item while notes are
    // enabled (note kind "K").
    bool ItemHasNotes(QTreeWidgetItem *item);
    // The refresh of the popup menu: reloads and selects the same position.
    void Refresh();
    // The related information of the selected entry (the popup's
    // "Zusatzinformationen"), opened at the page given ("\\Notiz" for its
    // notes, empty for the first).
    void ShowEntryRelatedInfo(const QString &page);

    // Events set by the host.
    std::function<void()> OnSelectionChanged;
    std::function<void()> OnDoubleClick;

    // Where the note marks come from (the notes of the related-information
    // side): kind and key of the notes; false when there are none.
    using TNoteQuery = std::function<bool(const QString &kind, const QStringList &key)>;
    static void SetNoteQuery(TNoteQuery query);

private:
    TZubDbs *Database();
    bool Connected();
    void Load();
    void FillChildren(QTreeWidgetItem *item, const TDokuKapitelPosition &position, bool forced);
    QTreeWidgetItem *AddItem(QTreeWidgetItem *parent, const TZubRecord &row);
    void FillItem(QTreeWidgetItem *item, const TZubRecord &row);
    void AddRecursionItem(QTreeWidgetItem *item);
    bool IsOwnEntryAbove(QTreeWidgetItem *item, const QString &language, const QString &node,
        const QString &version) const;
    std::unique_ptr<TZubRecords> TakeEntries(
        const QString &language, const QString &node, const QString &version);
    TZubRecords *CachedEntries(
        const QString &language, const QString &node, const QString &version);
    bool HasDocumentsBelow(const QString &language, const QString &node, const QString &version,
        std::set<QStringList> &visited);
    bool IsPending(QTreeWidgetItem *item) const;
    void LoadPendingItem(QTreeWidgetItem *item);
    void LoadAllPending();
    void UpdateBookIcon(QTreeWidgetItem *item);
    bool FindAndSelect(const TKapitelVerwendungStart &target, const QString &versionFilter);
    QTreeWidgetItem *SearchFrom(QTreeWidgetItem *item, const TKapitelVerwendungStart &target,
        const QString &versionFilter, const TKapitelVerwendung &usage);
    bool EntryInUsage(QTreeWidgetItem *item, const TKapitelVerwendung &usage) const;
    bool TopChapterInUsage(const TKapitelVerwendung &usage);
    bool IsRestricted();
    void DeleteItem(QTreeWidgetItem *item);
    void ShowPopup(const QPoint &point);

    QTreeWidget *m_tree = nullptr;
    QMenu *m_popup = nullptr;
    QAction *m_menuRelInfo = nullptr;
    QAction *m_editNotiz = nullptr;
    QHash<QString, TZubRecords *> m_entryCache;
    TDokuKapitelPosition m_shown;
    TDokuKapitelPosition m_requested;
    TBlackWhiteCache3Strings m_chapterCache;
    QList<QTreeWidgetItem *> m_pending;
    bool m_clearing = false;
    bool m_loadPending = false;
    bool m_showRoot = true;
    bool m_useFilter = false;
    bool m_notesEnabled = false;
    bool m_showUpdateMarks = false;
    bool m_hideEmptyChapters = false;
    bool m_active = false;
    bool m_silent = false;
    QString m_iconField;
    QString m_iconEnum;
};
