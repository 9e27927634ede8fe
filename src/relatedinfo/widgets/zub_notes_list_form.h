#pragma once

// The notes list: the notes of one catalogue object (a parts-list entry with
// its assembly and material, a drawing, a document or chapter), or in the
// overview every note of the catalogue. It creates, edits, shows, deletes and
// follows notes; it lies inside the notes page of the related-information
// window, or stands as a window of its own for the overview.

#include "relatedinfo/zub_notiz.h"

#include "ui/widgets/zub_form.h"

#include <QPointer>

class QTableWidget;
class QTimer;
class QToolButton;
class TZubDbs;
class TZubHtmlDelegate;

class TFormStdNotizen : public TZubForm
{
    Q_OBJECT

public:
    // The grid's columns.
    enum TColumn {
        colIcon = 0,
        colAttachments = 1,
        colReportBack = 2,
        colType = 3,
        colCategory = 4,
        colTitle = 5,
        colLink = 6,
        ColumnCount = 7
    };

    explicit TFormStdNotizen(QWidget *owner = nullptr);
    ~TFormStdNotizen() override;

    QWidget *PanelMain = nullptr;
    QToolButton *btnNew = nullptr;
    QToolButton *btnDelete = nullptr;
    QToolButton *btnEdit = nullptr;
    QToolButton *btnShow = nullptr;
    QToolButton *btnClose = nullptr;
    QTableWidget *GridNotes = nullptr;

    TNotizList Notes;
    TNotizParameterList Parameters;
    // Every note of the catalogue, with the kind and link columns.
    bool Overview = false;

    // Copies the parameters and loads.
    void SetParameters(const TNotizParameterList &parameters);
    void Load();
    void LoadOverview();
    void RefreshList();
    // A negative index: every note's link is tested again.
    void RefreshNote(int index);
    void SetNewVisible(bool on);
    void EmbedInto(QWidget *parent) override;
    void DoIdle(bool &done) override;
    // Marked inactive while the application is active, the window hides.
    void SetActive(bool active) override;

    // The selected note, -1 for none.
    int SelectedNote() const;
    void SelectNote(int index);
    // The grid row of a note's first row.
    static int RowOfNote(int index) { return index * 2; }
    bool IsColumnShown(int column) const;

    void NewClick();
    void DeleteClick();
    void EditClick();
    void ShowClick();
    void CloseClick();
    void GridDblClick();
    // The link of the note whose index the target carries.
    void GridLinkClick(const QString &href);
    // Tests one untested link among the notes in view; false when none was
    // left.
    bool TestNextLink();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    TZubDbs *Database();
    TZubConfig *ConfigOrNull();
    QString InterfaceLanguage();
    bool CategoriesEnabled();
    void BuildColumns();
    void FillNoteRows(int index);
    QString LinkCell(int index);
    void UpdateButtons();
    void SizeColumns();
    void AddNotesOf(const TZubRecords &rows, const TNotizParameterList &parameters, int index);
    // Opens the editor for the note; true on OK, the edited note in result.
    bool RunEditor(const TNotiz &note, bool isNew, bool readOnly, TNotiz &result);
    // Saves and reports attachment errors; false (after the error box) when
    // the database refused.
    bool SaveAndReport(TNotiz &note, const TZubNoteKey *oldKey, int skip);
    void HideIfInactive();

    TZubHtmlDelegate *m_delegate = nullptr;
    QTimer *m_timer = nullptr;
    QPointer<QWidget> m_panelGuard;
    bool m_reportBack = false;
    bool m_categories = false;
    bool m_readOnly = false;
    bool m_active = true;
};

// The overview of every note: a window owned by the main window, without
// "new", shown modally.
void OpenNotesOverview(QWidget *mainWindow);
