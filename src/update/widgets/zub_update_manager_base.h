#pragma once

// What the two update managers (update mode 0 and 1) share: the window's
// frame (title, update-marks box, the grid of updates, the message list, the
// button bar with Schliessen, Starten and Ende), the rows of the update list
// with their check boxes and installed marks, the fixed-order rules on the
// user's choice, the update-marks setting and the connection dialog.

#include "ui/widgets/zub_page_forms.h"

#include <QStringList>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QTableWidget;
class QVBoxLayout;
class TQKButtonPanel;
class TQKTitle;
class TZubUpdateItem;
class TZubUpdates;

// The manager's modes: opened by the user, asked to check at once, automatic.
inline constexpr int ManagerModeManual = 0;
inline constexpr int ManagerModeCheck = 1;
inline constexpr int ManagerModeAuto = 2;

class TZubUpdateManagerBase : public TZubViewerForm
{
    Q_OBJECT

public:
    explicit TZubUpdateManagerBase(QWidget *owner = nullptr);
    ~TZubUpdateManagerBase() override;

    // With a parent the main panel moves into it and the marks box hides.
    void EmbedInto(QWidget *parent) override;

    int Mode = ManagerModeManual;
    bool Started = false;
    bool MarksChanged = false;

    // --- the grid ----------------------------------------------------------------
    // The status column, then the first five captions of the update list.
    void SetGridColumns();
    void ClearGrid();
    // Sizes the grid's columns to their captions and texts.
    void FitColumns();
    // A row for the entry: number, catalogue, short date, description (the
    // size first when asked), package file. A check box when the entry is
    // available and its kind is among the letters; otherwise the "not
    // installable" picture.
    int AddRow(TZubUpdateItem &item, bool withSize, const QStringList &kinds);
    // Installed rows lose their check box and show the installed picture
    // (hidden with hide, when installed rows are hidden from view); a row
    // signed as a re-installation keeps an unchecked box and stays in view; with
    // checkFixed and BROVAN\Update\Fixed every other row with a check box is
    // checked, its box disabled unless BROVAN\Update\UpdateSelSingle.
    void MarkInstalledRows(const QStringList &installed, bool hide, bool checkFixed);
    int RowCount() const;
    QString RowNumber(int row) const;
    bool RowHasCheckBox(int row) const;
    bool RowCheckEnabled(int row) const;
    bool RowChecked(int row) const;
    bool RowInstalled(int row) const;
    void SetRowChecked(int row, bool checked);
    // Checked numbers in grid order; numbers of the rows not installed.
    QStringList CheckedNumbers() const;
    QStringList NotInstalledNumbers() const;
    bool AnyChecked() const;
    // Some checked row's box cannot be changed.
    bool AnyCheckedFixed() const;

    // "Keine Aktualisierung vorhanden!", with "Datenupdate", "Preisupdate"
    // or both in front when the list offers them.
    static QString BuildNoUpdateMessage(bool dataOffered, bool priceOffered);
    // The fixed-order rules of a start (nothing to check without
    // BROVAN\Update\Fixed; checked re-installations stand outside them);
    // false with the refusal's text.
    bool CheckSelection(const TZubUpdates &updates, QStringList &installed, bool dataOffered,
        bool priceOffered, QString &refusal);

    // On a catalogue the user cannot write (a CD, an installed package, a
    // share; outside the authoring edition): tells the user so, with what to
    // do instead, and answers true; nothing is written then.
    bool RefusedOnReadOnlyCatalogue();

    // The update-marks box into USER\Update\MitUpdateMarks when the user
    // changed it (MarksChanged then set).
    void StoreMarksSetting();
    // The connection dialog of the updates' download; true after OK.
    bool ShowDownloadConnection();
    // A line at the end of the message list, selected.
    void AddMessage(const QString &text, int kind);
    QStringList Messages() const;

    TQKTitle *Title = nullptr;
    QWidget *PanelTop = nullptr;
    QCheckBox *cbUpdateMarks = nullptr;
    QGroupBox *GB_update = nullptr;
    QTableWidget *GridUpdate = nullptr;
    QListWidget *lbxMeldung = nullptr;
    TQKButtonPanel *ButtonPanel = nullptr;

protected:
    // Every change of a check box.
    virtual void CheckChanged();
    virtual void UpdateStartButton() = 0;
    // The marks box and the panel from the configuration.
    void PrepareMarks();
    bool eventFilter(QObject *watched, QEvent *event) override;

    QVBoxLayout *MainLayout() const { return m_mainLayout; }

private:
    QVBoxLayout *m_mainLayout = nullptr;
    bool m_filling = false;
};
