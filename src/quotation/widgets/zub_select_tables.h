#pragma once

// The table choice of a database conversion: a list of the dictionary's
// tables with check boxes. Tables the conversion must rebuild whatever the
// user says (a table the target version describes otherwise, a table the
// database lacks or that fails its structure check, a table the target adds)
// are fixed and shown grey; the others are the user's choice.

#include "ui/widgets/zub_form.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TZubDbsBase;

class TFormSelectTables : public TZubForm
{
    Q_OBJECT

public:
    // The data role of an entry that holds its table's name.
    static constexpr int TableNameRole = Qt::UserRole + 1;

    TFormSelectTables(TZubDbsBase &database, bool preselect, const QString &title,
        bool checkDatabase, double targetVersion, QWidget *owner = nullptr);

    QLabel *PanelTitle = nullptr;
    QTreeWidget *TreeTables = nullptr;
    QPushButton *ButtonSelectAll = nullptr;
    QPushButton *ButtonSelectNone = nullptr;
    QPushButton *ButtonOk = nullptr;

    // The entries from the configuration's dictionary, the target version's
    // default dictionary and (with the check) the database.
    void FillTables();
    // Every entry the user may change checked or unchecked.
    void SetAllSelectable(bool checked);
    // The names of the checked entries.
    QStringList CheckedTables() const;
    // Whether the user may change the entry.
    static bool IsSelectable(const QTreeWidgetItem *item);

private:
    QTreeWidgetItem *AddEntry(const QString &name, const QString &caption, bool selectable,
        bool checked);
    void UpdateOk();

    TZubDbsBase &m_database;
    bool m_preselect;
    bool m_checkDatabase;
    double m_targetVersion;
};

// Shows the choice modally; true when the user confirmed, the result then
// holds the checked tables.
bool ChooseTables(QWidget *owner, TZubDbsBase &database, QStringList &result, bool preselect,
    const QString &title, bool checkDatabase, double targetVersion);
