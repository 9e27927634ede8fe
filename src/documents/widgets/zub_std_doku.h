#pragma once

// The documentation page of the main window: the chapter tree on the left,
// the document of the selected entry on the right in a document view. It
// follows the tree, opens documents marked for external display in their
// own program (a deciphered copy for enciphered catalogues), finds a word's
// hits in the document, keeps the tree in step with the shown page and
// takes part in the main window's history.

#include "documents/zub_doku_position.h"
#include "ui/widgets/zub_page_forms.h"
#include "ui/zub_history_object.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QPushButton;
class QSplitter;
class QToolBar;
class QAction;
class TKapitelVerwendung;
class TZubDbs;
class TZubDokuForm;
class TZubKapitelTreeView;

// The page's place in the main window's history.
class TFormStdDokuHistory : public THistoryPayload
{
public:
    QString Sprache;
    QString Knoten;
    QString KnVer;
    QString LfdNr;
    QString Position;
    bool Valid = false;
};

class TFormStdDoku : public TZubViewerForm
{
    Q_OBJECT

public:
    // What the page wants of the main window's bar above the pages: the fast
    // search, the second page element and the display-filter button.
    static constexpr int PageFlags = 7;

    explicit TFormStdDoku(QWidget *owner = nullptr);
    ~TFormStdDoku() override;

    // --- called by the main window ---------------------------------------------------------
    void ShowPosition(const TDokuKapitelPosition &position);
    void GetStartPosition(TDokuKapitelPosition &position) const { position = m_start; }
    void ResetPosition();
    QStringList GetDocumentLanguages(
        const QString &language, const QString &number, const QString &version);
    bool IsDocumentInTree(const QString &language, const QString &number,
        const TDokuKapitelPosition *position, const TKapitelVerwendung *usage,
        const QString &version);
    bool IsEntryInTree(
        const QString &language, const QString &node, const QString &version, const QString &lfdNr);
    bool IsChapterInTree(const QString &language, const QString &node, const QString &version);
    bool ShowDocumentOf(const QString &language, const QString &number,
        const QString &versionFilter, const QString &documentVersion);
    void SelectEntry(
        const QString &language, const QString &node, const QString &lfdNr, const QString &version);
    void SelectChapter(const QString &language, const QString &node, const QString &version);
    void GoToPage(const QString &page);
    void SearchInDocument(const QString &word);
    bool CanPrint();
    void Print();
    TDokuKnotenObject *GetSelectedEntryData();
    void ResetNoteMarks();
    void SetNotesEnabled(bool value);
    void SetShowUpdateMarks(bool value);
    void SetUseFilter(bool value);
    void SetHideEmptyChapters(bool value);

    // --- the operations of the main window's link commands ---------------------------------
    QStringList GetDocumentLanguages(
        const QString &number, const QString &version, const QStringList &languages);
    bool OpenDocument(const QString &language, const QString &number, const QString &version,
        const QString &furtherKey);
    void GotoPosition(const QString &position) { GoToPage(position); }
    bool HasChapter(const QString &language, const QString &node, const QString &version)
    {
        return IsChapterInTree(language, node, version);
    }
    void ShowChapter(const QString &language, const QString &node, const QString &version)
    {
        SelectChapter(language, node, version);
    }
    bool HasChapterEntry(const QString &language, const QString &node, const QString &version,
        const QString &sequenceNo)
    {
        return IsEntryInTree(language, node, version, sequenceNo);
    }
    void ShowChapterEntry(const QString &language, const QString &node, const QString &version,
        const QString &sequenceNo)
    {
        SelectEntry(language, node, sequenceNo, version);
    }
    // The selected entry (language, node, version, sequence number, title).
    bool GetCurrentChapter(QString &language, QString &node, QString &version,
        QString &sequenceNo, QString &title);
    void RefreshPage();
    void PrintDocument() { Print(); }
    bool CanPrintDocument() { return CanPrint(); }

    // --- form bases ---------------------------------------------------------------------------
    void SettingsChanged() override;
    void SetActive(bool active) override;
    void DatabaseStateChanged() override;
    void FilterChanged(QObject *sender) override;
    void DoIdle(bool &done) override;
    void SetToolbarParent(QWidget *control);
    void GetHistoryState(THistoryObject &entry) override;
    void RestoreHistoryState(const THistoryObject &entry) override;
    bool IsSameHistoryState(const THistoryObject &first, const THistoryObject &second) override;
    QString SearchKind() const override;

    // Runs when the tree's selection changes.
    void OnChapterSelected();
    // Find previous and next of the searched word.
    void FindPrevious();
    void FindNext();
    // Follows the view's current position in the tree.
    void FollowDocument();

    // --- seams --------------------------------------------------------------------------------
    // Creates a document view (owner, file name, enciphered); the page points
    // it at its own factory routine.
    std::function<TZubDokuForm *(QWidget *owner, const QString &fileName, bool enciphered)>
        ViewFactory;
    // Asks where to save a deciphered copy (suggested name, filter, title);
    // empty when cancelled.
    std::function<QString(const QString &suggested, const QString &filter, const QString &title)>
        AskSaveName;
    // Opens a file in its own program.
    std::function<bool(const QString &fileName)> OpenExternal;
    // The plug-ins' consent to print a document (language, number, version).
    std::function<bool(const QString &, const QString &, const QString &)> PrintConsent;
    // The document key of enciphered catalogues (the H2 database password).
    std::function<QString()> DocumentKey;

    // The installed factory routine of the page (null: no view factory yet).
    using TStdViewFactory = std::function<TZubDokuForm *(
        QWidget *owner, const QString &fileName, bool useBrowser, bool enciphered)>;
    static void SetStdViewFactory(TStdViewFactory factory);

    // --- state for the tests and the host --------------------------------------------------
    TZubKapitelTreeView *Tree() const { return m_tree; }
    TZubDokuForm *View() const { return m_view; }
    QString ExternalFile() const { return m_externalFile; }
    const QStringList &Hits() const { return m_hits; }
    int HitIndex() const { return m_hitIndex; }
    QWidget *HitPanel() const { return m_panelFundstellen; }
    QPushButton *PreviousButton() const { return m_buttonPrevious; }
    QPushButton *NextButton() const { return m_buttonNext; }
    QWidget *ExtViewPanel() const { return m_panelExtView; }

private:
    TZubDbs *Database();
    bool Connected();
    void OpenDocumentFile(const QString &fileName, const QString &currentFile,
        const QString &page, bool enciphered);
    void ShowDocumentFile(const QString &fileName, bool printEnabled, bool enciphered);
    void DropDocument(bool clearHits);
    void ReleaseView();
    void UpdateHitPanel();
    void UpdateToolbar();
    void NotifyShown();
    void SetAuthoringStatus();
    QString ResolveFile(const QString &language, const QString &number, const QString &version);

    TDokuKapitelPosition m_start;
    TZubKapitelTreeView *m_tree = nullptr;
    QPointer<TZubDokuForm> m_view;
    QString m_docLanguage;
    QString m_docNumber;
    QString m_docVersion;
    QString m_externalFile;
    QStringList m_hits;
    int m_hitIndex = -1;
    QString m_word;
    bool m_syncing = false;
    bool m_active = false;
    bool m_notesEnabled = false;
    bool m_showUpdateMarks = false;
    bool m_useFilter = false;
    bool m_hideEmptyChapters = false;

    QWidget *m_panelLinks = nullptr;
    QToolBar *m_toolbar = nullptr;
    QAction *m_btnRelatedInfo = nullptr;
    QAction *m_btnSeparator = nullptr;
    QSplitter *m_splitter = nullptr;
    QWidget *m_panelFundstellen = nullptr;
    QPushButton *m_buttonPrevious = nullptr;
    QPushButton *m_buttonNext = nullptr;
    QWidget *m_panelPdf = nullptr;
    QWidget *m_panelExtView = nullptr;
};

// The documentation page for the main window.
TFormStdDoku *CreateStdDokuPage(QWidget *owner);

// Points the pages' view factory at the program's document views (call once
// at start-up; defined beside the view factory).
void RegisterStdDokuPage();
