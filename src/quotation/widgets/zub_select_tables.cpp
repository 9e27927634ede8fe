/*
 * Offers the tables of a database for selection and returns the names of the checked ones; it
 * changes no table itself. FillTables compares the current description with that of the target
 * version and, on request, with the database, and from this decides which entries are locked and
 * which the user may toggle. Locked entries keep their check state through all buttons and are
 * returned like the others when checked. ChooseTables runs the dialog modally and hands over the
 * result.
 */
#include "quotation/widgets/zub_select_tables.h"

#include "quotation/zub_quotation_database.h"

#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_data_dictionary.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtDebug>

using namespace Qt::StringLiterals;

namespace
{

// A table that the database lacks or whose structure or indexes do not
// match the dictionary.
bool TableNeedsRebuild(TZubDbsBase &database, const QString &table)
{
    // The existence test comes first, then structure, then indexes, and the first failure settles
    // the answer. A check that throws a standard exception also counts as a need to rebuild, with
    // a warning in the log, so one unreadable table does not stop the dialog from opening.
    try {
        if (!database.TableExists(table))
            return true;
        // Collected because the checks take a list; the texts are not shown, only the verdict
        // counts.
        QStringList errors;
        if (!database.CheckTableStructure(table, &errors, false))
            return true;
        return !database.CheckIndexes(table, &errors, nullptr, false);
    } catch (const std::exception &e) {
        qWarning().noquote() << "table choice: no check of" << table << GetExceptionMessage(e);
        return true;
    }
}

} // namespace

TFormSelectTables::TFormSelectTables(TZubDbsBase &database, bool preselect, const QString &title,
    bool checkDatabase, double targetVersion, QWidget *owner)
    : TZubForm(owner)
    , m_database(database)
    , m_preselect(preselect)
    , m_checkDatabase(checkDatabase)
    , m_targetVersion(targetVersion)
{
    setObjectName(u"FormSelectTables"_s);
    SetCaptionTranslated(this, u"!!Auswahl der Tabellen"_s);
    auto *layout = new QVBoxLayout(this);
    PanelTitle = new QLabel(title, this);
    PanelTitle->setObjectName(u"PanelTitle"_s);
    QFont bold = PanelTitle->font();
    bold.setBold(true);
    PanelTitle->setFont(bold);
    PanelTitle->setVisible(!title.isEmpty());
    layout->addWidget(PanelTitle);
    TreeTables = new QTreeWidget(this);
    TreeTables->setObjectName(u"TreeTables"_s);
    TreeTables->setHeaderHidden(true);
    TreeTables->setRootIsDecorated(false);
    layout->addWidget(TreeTables, 1);
    auto *buttons = new QHBoxLayout;
    ButtonSelectAll = Translated(new QPushButton(this), u"!!Alles auswählen"_s);
    ButtonSelectAll->setObjectName(u"ButtonSelectAll"_s);
    ButtonSelectNone = Translated(new QPushButton(this), u"!!Alles abwählen"_s);
    ButtonSelectNone->setObjectName(u"ButtonSelectNone"_s);
    ButtonOk = Translated(new QPushButton(this), u"!!OK"_s);
    ButtonOk->setObjectName(u"ButtonOk"_s);
    ButtonOk->setDefault(true);
    auto *cancel = Translated(new QPushButton(this), u"!!Abbrechen"_s);
    cancel->setObjectName(u"ButtonCancel"_s);
    buttons->addWidget(ButtonSelectAll);
    buttons->addWidget(ButtonSelectNone);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ButtonSelectAll, &QPushButton::clicked, this, [this] { SetAllSelectable(true); });
    connect(ButtonSelectNone, &QPushButton::clicked, this, [this] { SetAllSelectable(false); });
    connect(ButtonOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeTables, &QTreeWidget::itemChanged, this, [this] { UpdateOk(); });
    resize(420, 480);
    // The list is filled last: FillTables ends in UpdateOk, which needs ButtonOk and TreeTables to
    // exist.
    InitForm();
    FillTables();
}

// The checkable flag is the sole record of whether an entry is free; AddEntry sets it and
// SetAllSelectable obeys it.
bool TFormSelectTables::IsSelectable(const QTreeWidgetItem *item)
{
    return (item->flags() & Qt::ItemIsUserCheckable) != 0;
}

QTreeWidgetItem *TFormSelectTables::AddEntry(
    const QString &name, const QString &caption, bool selectable, bool checked)
{
    auto *item = new QTreeWidgetItem(TreeTables);
    item->setText(0, caption.isEmpty() ? name : caption);
    // The visible text may be a translated caption, so the real table name is kept as item data;
    // CheckedTables reads it from there.
    item->setData(0, TableNameRole, name);
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (selectable)
        flags |= Qt::ItemIsUserCheckable;
    else
        item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    item->setFlags(flags);
    return item;
}

void TFormSelectTables::FillTables()
{
    // Keeps itemChanged from calling UpdateOk for every entry added; the call at the end does it
    // once.
    const QSignalBlocker blocker(TreeTables);
    TreeTables->clear();
    TZubConfig &config = m_database.GetConfig();
    TZubDataBaseDescription current;
    config.GetDataBaseDescription(current);
    TZubDataBaseDescription target;
    // the target version's own tables: those of the separate database's
    // kind where it has them, else the project's description of the version
    if (auto *separate = dynamic_cast<TOrderZubConfig *>(&config))
        separate->ReadDefaultDictionary(target, m_targetVersion);
    else
        config.ReadDataBaseDescription(target, m_targetVersion);
    QList<QTreeWidgetItem *> selectable;
    for (int i = 0; i < current.TableCount(); ++i) {
        const TZubDataBaseTable *table = current.GetTable(i);
        const TZubDataBaseTable *wanted = target.FindTable(table->Name);
        // The starting values stand for a table the target does not know: free and unchecked.
        bool free = true;
        bool checked = false;
        if (wanted && wanted->IsUserTable() == table->IsUserTable()) {
            // a table the target describes otherwise is always rebuilt
            free = table->SameAs(wanted, true);
            checked = !free;
        } else if (wanted) {
            // The target has the table, but one side treats it as a user table and the other does
            // not. The entry is locked, and the caller's preselect alone decides whether it is
            // checked.
            free = false;
            checked = m_preselect;
        }
        // The database check is skipped for entries already locked and checked, as it could not
        // change them. It can still turn a locked, unchecked entry into a checked one: with
        // preselect off and the table absent from the database, the entry ends up checked.
        if (m_checkDatabase && (free || !checked) && TableNeedsRebuild(m_database, table->Name)) {
            free = false;
            checked = true;
        }
        QTreeWidgetItem *item
            = AddEntry(table->Name, TranslateW(table->GetCaption()), free, checked);
        if (free)
            selectable.append(item);
    }
    // Tables found only in the target are listed after the current ones, always checked and
    // locked.
    for (int i = 0; i < target.TableCount(); ++i) {
        const TZubDataBaseTable *table = target.GetTable(i);
        if (!current.HasTable(table->Name))
            AddEntry(table->Name, TranslateW(table->GetCaption()), false, true);
    }
    // Free entries get their initial state here: all checked when the database was checked, all
    // unchecked otherwise. The user can change either.
    for (QTreeWidgetItem *item : std::as_const(selectable))
        item->setCheckState(0, m_checkDatabase ? Qt::Checked : Qt::Unchecked);
    UpdateOk();
}

// Works on free entries only, so after deselecting everything the locked, checked tables remain
// and OK can stay enabled.
void TFormSelectTables::SetAllSelectable(bool checked)
{
    for (int i = 0; i < TreeTables->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = TreeTables->topLevelItem(i);
        if (IsSelectable(item))
            item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
    UpdateOk();
}

// Names come in tree order, which is that of the current description followed by the tables new in
// the target.
QStringList TFormSelectTables::CheckedTables() const
{
    QStringList names;
    for (int i = 0; i < TreeTables->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = TreeTables->topLevelItem(i);
        const QString name = item->data(0, TableNameRole).toString();
        if (item->checkState(0) == Qt::Checked && !name.isEmpty())
            names.append(name);
    }
    return names;
}

void TFormSelectTables::UpdateOk()
{
    // With nothing checked OK is disabled, so pressing it yields at least one table.
    ButtonOk->setEnabled(!CheckedTables().isEmpty());
}

bool ChooseTables(QWidget *owner, TZubDbsBase &database, QStringList &result, bool preselect,
    const QString &title, bool checkDatabase, double targetVersion)
{
    TFormSelectTables form(database, preselect, title, checkDatabase, targetVersion, owner);
    // On cancel the caller's result list is left untouched; on OK it is replaced, not extended.
    if (form.ShowModal() != QDialog::Accepted)
        return false;
    result = form.CheckedTables();
    return true;
}
