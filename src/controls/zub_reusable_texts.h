#pragma once

// Reusable texts: a multilingual text kept once under a text id and shared by
// every field value that refers to it. The multilingual edit that can bind
// its value to such a text, the chooser that finds them by their wording and
// the dialog that creates or edits the texts of one.

#include "controls/zub_select_search_grid.h"
#include "controls/zub_sprach_edit.h"

#include <QPointer>
#include <QToolButton>

#include <functional>

class QMenu;
class TQKTitle;
class TZubDbsBase;

class TQKSprachEditWithTextId : public TQKSprachEdit
{
    Q_OBJECT

public:
    explicit TQKSprachEditWithTextId(QWidget *parent = nullptr);

    // The database the texts are read from and the form the chooser opens
    // over (the nearest program form when none is set).
    void SetDbs(TZubDbsBase *dbs) { m_dbs = dbs; }

    bool IsOnlyTextIdAllowed() const { return m_onlyTextId; }
    void SetIsOnlyTextIdAllowed(bool on);
    bool IsEditTextIdAllowed() const { return m_editTextId; }
    void SetIsEditTextIdAllowed(bool on) { m_editTextId = on; }

    void AssignValue(const TZubMultiSprache &value) override;
    bool GetReadOnly() const override;
    void RefillLanguages() override;
    void UpdateLook() override;

    void AssignReusableText();
    void EmptyTexts();
    void ConvertToNormalText();
    void ConvertToReusableText();
    void BindTextId(const QString &textId);

    QToolButton *IdButton() const { return m_idButton; }
    QMenu *IdMenu() const { return m_idMenu; }

    // Chooses a text id over the form; empty when cancelled. Tests replace it.
    using TChooser = std::function<QString(TQKSprachEditWithTextId &edit)>;
    static void SetChooser(TChooser chooser);

protected:
    QLineEdit *CreateEdit() override;
    QLineEdit *CreateMemo() override;

private:
    void CreateIdButton();
    void UpdateIdButton();
    TZubDbsBase *Dbs() const;

    TZubDbsBase *m_dbs = nullptr;
    bool m_onlyTextId = false;
    bool m_editTextId = true;
    QPointer<QToolButton> m_idButton;
    QMenu *m_idMenu = nullptr;
};

class TFormEditTextId : public TZubForm
{
    Q_OBJECT

public:
    enum TMode { mNone, mCreate, mEdit };

    explicit TFormEditTextId(QWidget *owner = nullptr);

    // Call once the database is reachable: every database language with an
    // empty text, the database language selected.
    void Prepare();
    void SetMode(TMode mode) { m_mode = mode; }
    void SetTitle(const QString &title);
    void SetTextId(const QString &textId);
    QString GetTextId() const;
    void SetCharCase(TElEditCharCase charCase);
    void LoadTexts();
    // Stores the texts; true when the dialog may close.
    bool ClickOk();

    TQKSprachEdit *TextEdit() const { return m_text; }
    QLineEdit *IdEdit() const { return m_id; }

private:
    TMode m_mode = mNone;
    TQKTitle *m_title = nullptr;
    TQKSprachEdit *m_text = nullptr;
    QLineEdit *m_id = nullptr;
};

class TSearchTextIDGrid : public TFormSimpleSelectSearchGrid
{
    Q_OBJECT

public:
    // Call after the database is set on the chooser or an owner.
    explicit TSearchTextIDGrid(QWidget *owner, TZubDbsBase *dbs);
    ~TSearchTextIDGrid() override;

    void SetCharCase(TElEditCharCase charCase);
    void SetEditAllowed(bool allowed) { m_editAllowed = allowed; }

    void StartSearch() override;
    void StopSearch() override;
    void AddResultRow(const TZubRecord &record) override;
    void AddConditions(TSqlCondition &group) override;
    void UpdateButtons() override;

    void NewText();
    void EditText();

    QPushButton *NewTextButton() const { return m_newText; }
    QAction *EditAction() const { return m_miEdit; }
    QAction *NewAction() const { return m_miNew; }

    // The dialog runner of create and edit; tests replace it.
    using TEditDialogRunner = std::function<bool(TFormEditTextId &dialog)>;
    static void SetEditDialogRunner(TEditDialogRunner runner);

private:
    bool ReadLanguageRow(const QString &textId, TZubRecord &record);

    TElEditCharCase m_charCase = eecNormal;
    bool m_editAllowed = true;
    QStringList m_shownIds;
    QPushButton *m_newText = nullptr;
    QAction *m_miEdit = nullptr;
    QAction *m_miNew = nullptr;
};

// Opens the chooser modally over the form; the chosen text id or empty.
QString ChooseTextId(
    QWidget *owner, TZubDbsBase *dbs, TElEditCharCase charCase, bool editAllowed);
bool CreateReusableText(
    TSearchTextIDGrid *chooser, TElEditCharCase charCase, const QString &text, QString &textId);
bool EditReusableText(TSearchTextIDGrid *chooser, TElEditCharCase charCase, const QString &textId);
