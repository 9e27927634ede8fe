#pragma once

// The document links of a parts-list entry (DOKULINK): a dialog that lists
// them as a tree of groups and goes to the chosen document, the direct jump
// when there is exactly one link, and the file-kind pictures of the links.

#include "documents/zub_doku_position.h"
#include "ui/widgets/zub_form.h"
#include "viewers/zub_icon_containers.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

class QDialogButtonBox;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class TQKTreeView;
class TZubDbs;
class TZubRecord;

// The pictures of the link tree: the fixed ones first, then one per file
// extension met.
class TDokuIcons : public TIconContainerImgList
{
public:
    enum : int { IconFolder = 0, IconBookLeaf, IconLeer, IconLink, IconRtf, IconError };
    TDokuIcons();
    // The picture index of a document.
    int GetDokuIcon(
        TZubDbs &database, const QString &language, const QString &number, const QString &version);
    // The system's small icon for files with the extension, added under the
    // extension's name; -1 when none can be made.
    int ExtensionIcon(const QString &extension);
};

// The data of one link-tree item.
class TDokuKnotenObjectEx : public TDokuKnotenObject
{
public:
    int ImageIndex = -1;
    QString Caption;
    bool CaptionKnown = false;
    std::unique_ptr<TZubRecord> Row;
    // Whether the row names a document.
    bool HasDocument() const { return !DokuNr.isEmpty() || !DokuVer.isEmpty(); }
    void SetFromLinkRow(const TZubRecord &row);
};

// The key of a parts-list entry: assembly, material and item number with
// their versions.
struct TDokuLinkKey {
    QString KVari;
    QString KVer;
    QString MatNr;
    QString MVer;
    QString Sach;
    QString SVer;
};

class TFormStdLinksToDoku : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormStdLinksToDoku(QWidget *owner = nullptr);
    ~TFormStdLinksToDoku() override;

    void SetFilter(bool filter) { m_filter = filter; }
    void SetSyncVersion(bool sync, const QString &column);
    void FillLinks(const TDokuLinkKey &key, const QString &language);
    // Shows the dialog at the point (kept on the screen); one item goes
    // there at once.
    void ShowLinksAt(const QPoint &point, const TDokuLinkKey &key, const QString &language);
    void EmbedInto(QWidget *parent) override;

    // Chooses the selected link (double click, OK); false when OK is not
    // enabled.
    bool ChooseSelected();
    // Selects the first document link and chooses it; false without one.
    bool JumpToSingleLink();
    int DocumentLinkCount() const;
    bool IsComplete() const { return m_complete; }
    bool IsOpened() const { return m_opened; }
    bool IsOkEnabled() const;

    TQKTreeView *Tree() const { return m_tree; }
    QStandardItemModel *Model() const { return m_model; }
    TDokuIcons &Icons() { return m_icons; }
    QPushButton *OkButton() const { return m_ok; }
    // Computes the caption and picture of an item when still missing.
    void PrepareItem(QStandardItem *item);
    static TDokuKnotenObjectEx *ItemData(QStandardItem *item);

    // Opens a document in a window of its own (file name, page, caption).
    using TSingleOpener
        = std::function<void(const QString &fileName, const QString &page, const QString &caption)>;
    static void SetSingleDocumentOpener(TSingleOpener opener);
    // Opens a document in its own program (external-view links).
    using TExternalOpener = std::function<bool(const QString &fileName)>;
    static void SetExternalOpener(TExternalOpener opener);

private:
    TZubDbs *Database();
    void AddLinks(QStandardItem *parent, const QString &kVari, const QString &kVer,
        const QString &matNr, const QString &mVer, const QString &language, const QString &node,
        const QString &nodeVersion, int depth);
    void UpdateOk();
    void Choose(QStandardItem *item);

    TDokuIcons m_icons;
    TQKTreeView *m_tree = nullptr;
    QStandardItemModel *m_model = nullptr;
    QWidget *m_panelMain = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    bool m_filter = false;
    bool m_syncVersion = false;
    QString m_syncColumn = QStringLiteral("K_VER");
    QString m_syncValue;
    bool m_complete = false;
    bool m_opened = false;
    bool m_embedded = false;
    QString m_language;
};

// Goes straight to the document when the entry has exactly one document link
// and answers true; otherwise false (the caller shows the link page).
bool ShowDokuLinks(TZubForm *partsListForm, const TDokuLinkKey &key, const QString &language);
