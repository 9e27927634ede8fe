#pragma once

// TFormEdFilter: the small dialog that edits the value list of one display
// filter type: add, change, delete, delete all, load the values from a text
// file. Numbers and texts are typed into a line edit; the date kinds take
// their values from a date (or date-time) editor and keep them in stored form
// ("yyyymmdd", 14-digit stamps) while the list shows them in the display
// form of the database language, at the same positions.
//
// The dialog works on its own copy of the values; the owner reads them back
// with GetValues after the modal run, however it was closed.

#include "ui/widgets/zub_form.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;
class TDateTypeConfig;
class TQKDateEdit;
class TQKDateTimeEdit;
class TQKTitle;
class TZubFilterTyp;

class TFormEdFilter : public TZubForm
{
    Q_OBJECT

public:
    // The configuration gives the date display and the database language;
    // without one the built-in date mask and German are used.
    explicit TFormEdFilter(QWidget *owner = nullptr, TZubConfig *config = nullptr);
    ~TFormEdFilter() override;

    // Texts of the load dialog; the default extension stays empty.
    QString DefaultExt;
    QString FileFilter;
    QString InitialDir;
    // The file of the last load (in and out of the open dialog).
    QString LastFileName;

    void InitFromFilterTyp(
        const QString &currentText, const QStringList &values, const TZubFilterTyp &typ);
    void Init(const QString &currentText, const QStringList &values, quint8 kind);

    // "!!mehrere Werte"; the value itself when there is exactly one (dates in
    // display form); "!!<Kein>" when there is none.
    QString GetSummaryText() const;
    // The edited values in stored form; nothing for a null list.
    void GetValues(QStringList *list) const;

    quint8 Kind() const { return m_kind; }
    const QStringList &StoredValues() const { return m_storedValues; }

    // --- handlers of the dialog's controls ----------------------------------
    void Btn_neuClick();
    void Btn_changeClick();
    void btn_DeleteClick();
    void btn_DelAllClick();
    // Asks for a file and loads it (LoadValuesFromFile).
    void Btn_LoadClick();
    void Btn_CloseClick();
    void Lbx_ValuesClick();
    void UpdateControls();

    // Replaces the values by the lines of the file. A date file must hold at
    // least one line and every line must be a stamp of the kind's length;
    // otherwise the whole file is refused with a message and false.
    bool LoadValuesFromFile(const QString &fileName);

    QListWidget *Lbx_Values() const { return m_list; }
    QLineEdit *ed_value() const { return m_edit; }
    TQKDateEdit *DateEdit() const { return m_dateEdit; }
    TQKDateTimeEdit *DateTimeEdit() const { return m_dateTimeEdit; }
    QPushButton *Btn_neu() const { return m_btnNew; }
    QPushButton *Btn_change() const { return m_btnChange; }
    QPushButton *btn_Delete() const { return m_btnDelete; }
    QPushButton *btn_DelAll() const { return m_btnDelAll; }
    QPushButton *Btn_Load() const { return m_btnLoad; }
    QPushButton *Btn_Close() const { return m_btnClose; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool IsDateKind() const;
    QString DisplayDate(const QString &stored) const;
    QString EditorValue() const;
    void SetEditorValue(const QString &stored);
    void ResetEditorToNow();
    // The list box shows the display texts of the stored values.
    void ShowStoredValues();
    void SelectRow(int row);
    int SelectedRow() const;
    // Kind 0: the input reduced to its digits.
    void ed_valueChange();

    quint8 m_kind = 0;
    QStringList m_storedValues;
    std::unique_ptr<TDateTypeConfig> m_dateConfig;
    TZubConfig *m_zubConfig = nullptr;
    QString m_language;
    TQKTitle *m_title;
    QListWidget *m_list;
    QLineEdit *m_edit;
    TQKDateEdit *m_dateEdit;
    TQKDateTimeEdit *m_dateTimeEdit;
    QPushButton *m_btnNew;
    QPushButton *m_btnChange;
    QPushButton *m_btnDelete;
    QPushButton *m_btnLoad;
    QPushButton *m_btnDelAll;
    QPushButton *m_btnClose;
};
