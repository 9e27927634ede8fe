#pragma once

// The part history page: two trees of the replacement chain of a parts-list
// entry's part, one towards the newer parts (successors), one towards the
// older parts (predecessors), from which the user orders parts. Shown
// modally without its window it is a chooser: the search asks it for the
// newer or older numbers of a part no longer in the catalogue, the quotation
// system for the successors to put in place of an entry.

#include "relatedinfo/widgets/zub_related_info_base.h"

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"

#include <QHash>
#include <QImage>
#include <QTreeWidgetItem>

#include <memory>

class QGroupBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class TRelatedInfoHistory : public TRelatedInfoBaseExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoHistory(TZubForm *owner);

    TEbenenDaten DetailInfo;
    // True in the related-information window; false as a chooser.
    bool OrderMode = true;
    bool ShowNewerParts = false;
    bool ShowOlderParts = true;
    bool BestHistory = false;
    bool HistoryBackChainUnique = false;

    // Only catalogue databases below version 5.1 know the part history.
    bool IsAvailable() override;
    bool HasData() override;
    void LoadSettings(const QString &pageKey) override;
    void SaveSettings(const QString &pageKey) override;
    // The records the user chose in the form, copied.
    void CopyChosenRecords(TZubRecords &records);
};

// The data of a tree item below the root.
class THistoryItemData
{
public:
    TZubRecord HistoryRow; // the HISTORY row that led to the item
    TZubRecord MatRow; // the MAT row of the item's part
    bool MatFound = false;
    bool MatLoaded = false;
    bool IsNewer = false; // the item lies in the tree of newer parts

    // H_MATNR_N/H_MVER_N in the newer tree, H_MATNR_A/H_MVER_A in the older.
    QString PartNumber() const;
    QString PartVersion() const;
};

// A tree item: the root (no data, no parent), a part of the chain (with
// data) or the end of a branch that came back to a part above it.
class THistoryTreeItem : public QTreeWidgetItem
{
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    std::unique_ptr<THistoryItemData> Data; // freed with the item
    bool Recursion = false;
    int Identity = 0; // names the item in its hint
};

class TRelatedInfoHistoryForm : public TRelatedInfoBaseFormExe
{
    Q_OBJECT

public:
    explicit TRelatedInfoHistoryForm(TRelatedInfoBase *page);
    ~TRelatedInfoHistoryForm() override;

    QWidget *PanelInfo = nullptr;
    QLabel *HistInfo = nullptr;
    QTabWidget *pctMain = nullptr;
    QWidget *tshNewerParts = nullptr;
    QWidget *tshOlderParts = nullptr;
    QTreeWidget *treeNewerParts = nullptr;
    QTreeWidget *treeOlderParts = nullptr;
    QWidget *PanelLegende = nullptr;
    QWidget *PanelButtons = nullptr;
    QPushButton *btnOrder = nullptr;
    QPushButton *btnCancel = nullptr;

    // Their names in the order of the tree pictures.
    static const QStringList &ImageNames();

    TEbenenDaten Layout;
    bool BestHistory = false;
    bool HistoryBackChainUnique = false;
    bool OrderMode = true;
    QString K_VARI, K_VER, K_LFDNR, K_MATNR, K_MVER;
    bool OrderableRoot = false;
    TZubRecords ChosenRecords;

    void LoadFromPage(TRelatedInfoBase *page) override;
    // Shows the buttons along the bottom, with Cancel, then the form modally.
    int exec() override;

    bool IsOrderable(const QTreeWidgetItem *item) const;
    // The tree of the active tab.
    QTreeWidget *ActiveTree() const;
    void UpdateOrderButton();
    void btnOrderClick();
    // The hint picture of the item a hint names ("<identity>"); a null image
    // for an empty or unknown source.
    QImage HintImage(const QString &source);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetupColumns(QTreeWidget *tree);
    void BuildTree(QTreeWidget *tree, bool newer);
    void ExpandRows(QTreeWidget *tree, THistoryTreeItem *parent, const TZubRecords &rows, bool newer);
    void LoadPartRow(THistoryItemData &data);
    void FillColumns(THistoryTreeItem *item, const TZubRecord *matRow, const QString &numberField,
        const TZubRecord *historyRow);
    THistoryTreeItem *NewItem(QTreeWidget *tree, THistoryTreeItem *parent);
    void ShowHint(QTreeWidget *tree, const QPoint &at);
    TZubDbsBase &Database();
    QString DatabaseLanguage();

    QHash<int, THistoryTreeItem *> m_items;
    int m_nextIdentity = 0;
    QImage m_hintBitmap;
    QLabel *m_hintPopup = nullptr;
};

// For the quotation system: the successors to put in place of an entry.
// Without newer parts the entry itself is the only record and the answer
// 1; else the chooser's modal result, with the chosen records on OK (1).
int SelectSuccessorsForEntry(TZubForm *form, const QString &kVari, const QString &kVer,
    const QString &kLfdnr, const QString &kMatnr, const QString &kMver, const QString &kMenge,
    TZubRecords &records);

// For the search: lets the user choose among the older (or newer) parts of
// a part; false without such parts or when the user cancels.
bool SelectHistoryParts(TZubForm *form, const QString &kMatnr, const QString &kMver, bool older,
    TZubRecords &records);
