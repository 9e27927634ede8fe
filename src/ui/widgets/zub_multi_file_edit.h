#pragma once

// A control for entering any number of file names, one row with a browse
// button per file and always one empty row at the end for the next. A row may
// hold a wildcard pattern ("*", "?") standing for the matching files of its
// folder. Import dialogs ask it which files were entered, which are missing and
// which files the patterns stand for.

#include <QFileDialog>
#include <QScrollArea>
#include <QString>
#include <QStringList>

class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

// True when a file or folder matches the path or wildcard pattern.
bool PathOrPatternExists(const QString &pathOrPattern);

// One row: a file-name edit with a browse button.
class TQKFileNameEdit : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY Changed)

public:
    explicit TQKFileNameEdit(QWidget *parent = nullptr);

    QString Text() const;
    void SetText(const QString &text);
    QLineEdit *Edit() const { return m_edit; }
    QToolButton *BrowseButton() const { return m_button; }

    QString Filter;
    int FilterIndex = 0;
    QString InitialDir;
    QFileDialog::Options DialogOptions;
    QString DialogTitle;

Q_SIGNALS:
    void Changed();
    // The row lost the focus.
    void Left();
    // The browse button was pressed; the file dialog opens after this, so a
    // receiver may still set InitialDir, Filter or DialogTitle.
    void BeforeDialogExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Browse();

    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
};

class TQKMultiFileEdit : public QScrollArea
{
    Q_OBJECT
    Q_PROPERTY(QStringList Files READ Files WRITE SetFiles)
    Q_PROPERTY(QString Filter READ Filter WRITE SetFilter)
    Q_PROPERTY(int FilterIndex READ FilterIndex WRITE SetFilterIndex)
    Q_PROPERTY(QString InitialDir READ InitialDir WRITE SetInitialDir)
    Q_PROPERTY(QString DialogTitle READ DialogTitle WRITE SetDialogTitle)
    Q_PROPERTY(int FilledFileCount READ GetFilledFileCount)

public:
    explicit TQKMultiFileEdit(QWidget *parent = nullptr);
    ~TQKMultiFileEdit() override;

    // The entered names or patterns in row order. Setting any of these
    // rebuilds the rows.
    QStringList Files() const { return m_files; }
    void SetFiles(const QStringList &files);
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter);
    int FilterIndex() const { return m_filterIndex; }
    void SetFilterIndex(int index);
    QString InitialDir() const { return m_initialDir; }
    void SetInitialDir(const QString &folder);
    QFileDialog::Options DialogOptions() const { return m_dialogOptions; }
    void SetDialogOptions(QFileDialog::Options options);
    QString DialogTitle() const { return m_dialogTitle; }
    void SetDialogTitle(const QString &title);

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    TQKFileNameEdit *Row(int index) const { return m_rows.at(index); }

    // The number of non-empty entries.
    int GetFilledFileCount() const;
    // The first non-empty entry that matches no file or folder, -1 when all do.
    int GetFirstMissingIndex() const;
    bool AllFilesExist() const { return GetFirstMissingIndex() == -1; }
    void GetMissingFiles(QStringList &list) const;
    // Focuses the row of the first missing entry and selects its text.
    void FocusFirstMissing();
    // The files the entries stand for, patterns resolved; the lock files that
    // spreadsheet programs leave beside open workbooks ("~$…") are left out of
    // pattern matches.
    void GetResolvedFiles(QStringList &list) const;
    // True as soon as one resolved file is not a spreadsheet (XLS, XLSX, XLSM,
    // XLSB).
    bool HasNonSpreadsheetFile() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void Rebuild();
    void ApplyEnabled();
    void RowChanged(TQKFileNameEdit *row);
    void RowLeft();
    void TimerFired();

    QStringList m_files;
    QString m_filter;
    int m_filterIndex = 0;
    QString m_initialDir;
    QFileDialog::Options m_dialogOptions;
    QString m_dialogTitle;

    QWidget *m_container = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QList<TQKFileNameEdit *> m_rows;
    QTimer *m_timer = nullptr;
    bool m_cleanupPending = false;
    bool m_updating = false;
};
