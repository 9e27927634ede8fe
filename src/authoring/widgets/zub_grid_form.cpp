/*
 * Runs a window over the rows of one table: grid events, user commands and database notifications
 * come in; reloads, dialogs, writes and single-row changes come out. Search, show all, show
 * unused, sort and the notifications pass through PostFormMessage and are carried out later by
 * HandleFormMessage, while new, edit and delete run at once. Reloads end in ReloadGrid, which
 * closes the old query, rereads fields and keys, lets OpenQuery fill Query and hands it to the
 * grid. TableName has to be set before that, and KeyFieldNames fixes the order of key values
 * everywhere. The writing methods leave the grid alone; its rows follow when notifications arrive.
 */
#include "authoring/widgets/zub_grid_form.h"

#include "authoring/zub_edit_settings.h"

#include "catalogue/zub_datensatz.h"
#include "catalogue/zub_dbs_base.h"
#include "config/zub_config.h"
#include "foundation/core/zub_abort.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "ui/zub_wait_cursor.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// A record object of any table, for forms whose table has no class of its own.
class TGridFormRecord : public TZubDatenSatz
{
public:
    explicit TGridFormRecord(const QString &table) { SetTableName(table); }
    // nothing refers to such rows that the form would know of
    void UpdateReferences(TZubDbsBase &database) override { Q_UNUSED(database); }
    void DeleteReferences(TZubDbsBase &database) override { Q_UNUSED(database); }
    // With no usage known, DeleteRecords counts each such row as free and deletes it without a
    // usage question.
    bool IsInUse(TZubDbsBase &database) override
    {
        Q_UNUSED(database);
        return false;
    }
};

} // namespace

// ---------------------------------------------------------------------------
// Notification records

void TDbsNotificationInfo::Fill(quint8 kind, const QString &table, const TZubRecord *record,
    const QStringList *keyFieldNames, const QStringList *keyValues)
{
    Kind = kind;
    TableName = table;
    Record.Clear();
    KeyValues.clear();
    KeyFieldNames.clear();
    if (record)
        Record = *record;
    // Values without names are dropped, because EntryKeys finds a value only through the position
    // of its field name.
    if (keyFieldNames) {
        KeyFieldNames = *keyFieldNames;
        if (keyValues)
            KeyValues = *keyValues;
    }
}

void TDbsNotificationInfoList::Add(quint8 kind, const QString &table, const TZubRecord *record,
    const QStringList *keyFieldNames, const QStringList *keyValues)
{
    // Counted before the capacity check, so Received goes on growing when the list is full: after
    // 150 calls it is 150 while Count stays at 100.
    ++m_received;
    if (Count() >= Capacity)
        return;
    auto entry = std::make_unique<TDbsNotificationInfo>();
    entry->Fill(kind, table, record, keyFieldNames, keyValues);
    m_items.push_back(std::move(entry));
}

// Both are reset together; a Received of 0 is what makes DatabaseNotification post a message for
// the next burst.
void TDbsNotificationInfoList::Clear()
{
    m_items.clear();
    m_received = 0;
}

const TDbsNotificationInfo *TDbsNotificationInfoList::Get(int index) const
{
    return index >= 0 && index < Count() ? m_items[size_t(index)].get() : nullptr;
}

// ---------------------------------------------------------------------------
// The form

TZubGridForm::TZubGridForm(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"ZubGridForm"_s);
    Grid = new TFormZubRecordGrid(this);
    Grid->SetDragAllowed(false);
    Grid->PicturesWhenIdle = false;
    // The handlers go through lambdas that call the form's virtual methods, so a descendant's
    // override takes effect although the wiring is done here.
    Grid->OnSelectionChanged = [this](QObject *sender) { SelectionChanged(sender); };
    Grid->OnLoadRecord = [this](TZubDbsBase *database, const QStringList &keys,
                             TZubRecord &record) { LoadRowRecord(database, keys, record); };
    Grid->OnIsColumnVisible = [this](const THeaderSectionInfo &field, bool &result) {
        IsColumnVisible(field, result);
    };
    Grid->OnIsColumnSearchable = [this](const THeaderSectionInfo &field, bool &result) {
        IsColumnSearchable(field, result);
    };
    Grid->SetOnSearch([this](const TStuecklistenFelder &columns, const QStringList &texts) {
        ApplyColumnSearch(columns, texts);
    });
    // Posted rather than called, so the reload replaces the rows only after the grid's own handler
    // has returned.
    Grid->SetOnShowAll([this](QObject *) { PostFormMessage(GridFormMessage::ShowAll); });
    Grid->SetOnShowUnused([this](QObject *) { PostFormMessage(GridFormMessage::ShowUnused); });
    SetSortEnabled(true);
    Grid->OnNew = [this](QObject *) { NewRecord(); };
    Grid->OnEdit = [this](QObject *) { EditRecord(); };
    Grid->OnDelete = [this](QObject *) { DeleteRecords(); };
    Grid->OnDblClick = [this](QObject *) { EditRecord(); };
}

// The grid is created with the form as its parent, so it is still alive here and goes later, in
// the base class destructor, when the members its handlers use are already destroyed.
TZubGridForm::~TZubGridForm()
{
    // the grid reads rows through this form while it goes
    Grid->OnLoadRecord = nullptr;
    Grid->OnSelectionChanged = nullptr;
}

void TZubGridForm::PostFormMessage(int message)
{
    // The queued call runs from the event loop, after the current code has returned. With the form
    // as context object, Qt drops a call still waiting when the form is destroyed.
    QMetaObject::invokeMethod(
        this, [this, message] { HandleFormMessage(message); }, Qt::QueuedConnection);
}

void TZubGridForm::HandleFormMessage(int message)
{
    try {
        switch (message) {
        case GridFormMessage::Search:
            ReloadGrid(1, SearchRowFilter);
            break;
        case GridFormMessage::ShowAll:
            ReloadGrid(0);
            break;
        case GridFormMessage::ShowUnused:
            ReloadGrid(2);
            break;
        case GridFormMessage::Inserted:
            // Each insert posts its own message, but the first one handled clears the flag and the
            // others skip the reload. Three inserts in a row give one reload, focused on the third
            // record, since InsertedRecord holds the latest.
            if (ReloadPending) {
                const TZubRecord inserted = InsertedRecord;
                ReloadPending = false;
                ReloadKeepingFocus(&inserted);
            }
            InsertedRecord.Clear();
            break;
        case GridFormMessage::Updated:
            HandleUpdateQueue();
            break;
        case GridFormMessage::Deleted:
            HandleDeleteQueue();
            break;
        case GridFormMessage::Sort: {
            const TZubRecord *focused = GetCurrentRecord();
            // GetCurrentRecord returns a pointer to the member CurrentRecord, so the reload works
            // from a copy that later calls cannot change.
            const TZubRecord copy = focused ? *focused : TZubRecord();
            ReloadKeepingFocus(focused ? &copy : nullptr);
            break;
        }
        default:
            break;
        }
    } catch (const EAbort &) {
        // the failure was shown already
    }
}

// --- set-up ----------------------------------------------------------------------------

void TZubGridForm::RefreshKeyFields()
{
    // Rereads the dictionary each time. The resulting order of KeyFieldNames is the one that row
    // keys, lookups and queued notifications are matched by, and Description also decides which
    // fields LoadIntoRecordObject keeps.
    TZubDbsBase *database = GetDbs();
    database->GetConfig().GetDataBaseDescription(Description);
    KeyFieldNames.clear();
    Description.GetKeyFields(TableName, KeyFieldNames);
}

void TZubGridForm::LoadFieldList()
{
    if (TableName.isEmpty())
        return;
    TZubDbsBase *database = GetDbs();
    RefreshKeyFields();
    EditFields.LoadForTable(TableName, *database, AllFields);
    QString language;
    GetDataBaseLanguage(language);
    // Has to follow the load, which brings in the fields that the language is applied to.
    EditFields.ApplyLanguage(language);
}

void TZubGridForm::ClearSetup()
{
    // TableName and Query stay as they are, so a reload can follow directly and fill the rest
    // again.
    EditFields.Clear();
    SearchValues.clear();
    KeyFieldNames.clear();
    CurrentRecord.Clear();
    Description.Clear();
}

void TZubGridForm::CloseQuery()
{
    if (!Query)
        return;
    // The earlier value is put back instead of false, so a caller that had already set Busy keeps
    // it set.
    const bool busy = Busy;
    Busy = true;
    try {
        GetDbs()->AbfrageClose(Query);
    } catch (...) {
        Busy = busy;
        // The handle is given up even when closing fails, so that the next CloseQuery does not try
        // to close it again.
        Query = 0;
        throw;
    }
    Busy = busy;
    Query = 0;
}

// --- loading ---------------------------------------------------------------------------

void TZubGridForm::ReloadGrid(quint8 mode, const TRowFilter &filter)
{
    TWaitCursor wait;
    // Forgetting the last focus makes the next SelectionChanged report the focused row even if its
    // keys are the same as before the reload.
    m_hasLastFocused = false;
    m_lastFocusedKeys.clear();
    try {
        CloseQuery();
        LoadFieldList();
        TZubDbsBase *database = GetDbs();
        const int limit = GetSelectLimit(database->GetConfig());
        // The query may deliver one row more than the grid's limit: a limit of 500 opens it with
        // 501, and a limit of 0 or less gives -1, no limit. Load still gets the plain limit.
        const int queryLimit = limit > 0 ? limit + 1 : -1;
        const bool busy = Busy;
        Busy = true;
        try {
            // LoadFieldList is virtual and a replacement need not read the keys, so they are read
            // here in any case before the grid uses them.
            RefreshKeyFields();
            OpenQuery(mode, queryLimit);
            bool complete = false;
            Grid->Load(Query, TableName, KeyFieldNames, EditFields, limit, complete, filter);
        } catch (...) {
            Busy = busy;
            throw;
        }
        Busy = busy;
        // Set only after a successful load, so ReloadKeepingFocus repeats the last mode that
        // worked.
        LastMode = mode;
    } catch (const EAbort &) {
        // An abort has been reported already and passes through without a second message. Other
        // failures are shown below and then become an abort, which HandleFormMessage swallows.
        throw;
    } catch (const std::exception &error) {
        TQKErrorCascade errors;
        errors.Show(TranslateW(u"!!Eine SQL-Abfrage konnte nicht durchgeführt werden."_s), &error,
            QString(), QString(), QString(), 1);
        errors.Clear();
        Abort();
    }
    MarkDirty();
}

void TZubGridForm::Reload()
{
    TZubDbsBase *database = GetDbs();
    const bool connected = database && database->IsConnected();
    // The field list is refreshed even for an inactive form; rows are loaded only for an active
    // one. During a structure update neither happens.
    if (connected && !database->IsStructureUpdating())
        LoadFieldList();
    if (connected && !database->IsStructureUpdating() && IsActive()) {
        // an open query stays usable with every driver here
        if (Query) {
            NeedsRepaint = true;
        } else {
            // The setup is emptied before the reload, whose LoadFieldList builds it again from the
            // current dictionary.
            ClearSetup();
            ReloadGrid(0);
        }
        return;
    }
    if (!connected && Query)
        CloseQuery();
}

void TZubGridForm::ReloadKeepingFocus(const TZubRecord *record)
{
    const bool reloading = Reloading;
    Reloading = true;
    try {
        // The row filter belongs to the search mode; in the other modes an empty filter lets the
        // reload show rows that do not match the last search.
        const TRowFilter filter = LastMode == 1 ? SearchRowFilter : TRowFilter();
        if (record) {
            // Copied because the caller's record may live in a place the reload changes.
            const TZubRecord target = *record;
            ReloadGrid(LastMode, filter);
            Grid->FocusRecord(target);
            // Reports the focus even if the grid raised no event. If it did, the keys are already
            // remembered and this call returns early.
            SelectionChanged(this);
        } else {
            const TZubRecord *focused = Grid->GetSelectedRecord();
            const bool hadFocus = focused != nullptr;
            // The selected record has to be copied before the reload, which replaces the rows it
            // comes from.
            const TZubRecord remembered = focused ? *focused : TZubRecord();
            ReloadGrid(LastMode, filter);
            if (hadFocus)
                Grid->FocusRecord(remembered);
        }
    } catch (...) {
        Reloading = reloading;
        throw;
    }
    Reloading = reloading;
}

// --- grid events -----------------------------------------------------------------------

bool TZubGridForm::LoadRowRecord(
    TZubDbsBase *database, const QStringList &keyValues, TZubRecord &record)
{
    // Emptied first, so a missing database or table name leaves no values of an earlier row
    // behind.
    record.Clear();
    if (!database || TableName.isEmpty())
        return false;
    return database->ReadRecordByLists(record, TableName, keyValues, KeyFieldNames);
}

void TZubGridForm::IsColumnSearchable(const THeaderSectionInfo &field, bool &result)
{
    Q_UNUSED(field);
    result = true;
}

void TZubGridForm::IsColumnVisible(const THeaderSectionInfo &field, bool &result)
{
    result = field.Visible;
}

void TZubGridForm::SelectionChanged(QObject *sender)
{
    Q_UNUSED(sender);
    const int focused = Grid->FocusedIndex();
    const QStringList keys = focused >= 0 ? Grid->Model->KeysOfRow(focused) : QStringList();
    // The grid may report the same row repeatedly; only a change of keys goes on, which also saves
    // the database lookup below. With no row focused the check never applies, so losing the focus
    // is always passed on.
    if (m_hasLastFocused && keys == m_lastFocusedKeys && focused >= 0)
        return;
    m_hasLastFocused = focused >= 0;
    m_lastFocusedKeys = keys;
    if (focused >= 0 && !Grid->Model->IsLimitRow(focused)) {
        // a row deleted behind the grid's back leaves it
        TZubDbsBase *database = GetDbs();
        if (database && database->IsConnected()
            && !database->RecordExistsByLists(TableName, KeyFieldNames, keys)) {
            // removed once the selection change is over, so that the view
            // does not move on to rows by stale positions
            QMetaObject::invokeMethod(
                this,
                [this, keys] {
                    // Looked up again by its keys, since rows may have moved or gone between
                    // posting and running this call.
                    const int row = Grid->FindRow(keys);
                    if (row >= 0 && !Grid->Model->IsLimitRow(row))
                        Grid->DeleteRow(row);
                },
                Qt::QueuedConnection);
            // The row is about to go, so its keys must not suppress the report if a row with the
            // same keys is focused again.
            m_hasLastFocused = false;
            m_lastFocusedKeys.clear();
        }
    }
    if (OnSelectionChanged)
        OnSelectionChanged(this);
}

void TZubGridForm::ApplyColumnSearch(const TStuecklistenFelder &columns, const QStringList &texts)
{
    // SearchValues runs parallel to EditFields: entry i holds the text for field i, empty where
    // nothing is searched. The positions stay right only if the LoadFieldList of the posted reload
    // gives the fields in the same order.
    SearchValues.clear();
    for (int i = 0; i < EditFields.Count(); ++i)
        SearchValues.append(QString());
    bool allEmpty = true;
    for (const QString &text : texts)
        allEmpty = allEmpty && text.isEmpty();
    if (allEmpty) {
        PostFormMessage(GridFormMessage::ShowAll);
        return;
    }
    TZubDbsBase *database = GetDbs();
    for (int c = 0; c < columns.Count() && c < texts.size(); ++c) {
        const TStuecklistenFeld *column = columns.GetFeld(c);
        int position = -1;
        for (int i = 0; i < EditFields.Count() && position < 0; ++i) {
            const TStuecklistenFeld *entry = EditFields.GetFeld(i);
            // The language is part of the match, because one database field can appear as several
            // columns that differ only in it.
            if (entry->GetTableName().compare(column->GetTableName(), Qt::CaseInsensitive) == 0
                && entry->GetFieldName().compare(column->GetFieldName(), Qt::CaseInsensitive) == 0
                && entry->Language == column->Language)
                position = i;
        }
        if (position < 0)
            continue;
        QString text = texts[c];
        if (!text.isEmpty() && text != u"''"_s) {
            quint8 type = 0;
            int size = 0;
            bool caseInsensitive = false;
            const bool known = database->GetFieldInfo(
                column->GetTableName(), column->GetFieldName(), type, size, caseInsensitive, true);
            // Columns not known to be integers get a trailing asterisk: "ab" is stored as "ab*",
            // while "12" in an integer column stays "12". Empty texts and a pair of single quotes
            // are stored unchanged.
            if (!known || type != FeldTyp::Integer)
                text += u'*';
        }
        SearchValues[position] = text;
    }
    PostFormMessage(GridFormMessage::Search);
}

void TZubGridForm::PrepareNewRecord(TZubDatenSatz &record)
{
    // Hook for a descendant's preset values. NewRecord calls it after InitNew, and the dialog
    // calls it through a callback for further records.
    Q_UNUSED(record);
}

bool TZubGridForm::IsActive() const
{
    return Grid->IsActive();
}

// --- records ---------------------------------------------------------------------------

std::unique_ptr<TZubDatenSatz> TZubGridForm::NewRecordObject()
{
    if (RecordClass)
        return RecordClass();
    return std::make_unique<TGridFormRecord>(TableName);
}

void TZubGridForm::LoadIntoRecordObject(TZubDatenSatz &target, const TZubRecord *record)
{
    TZubDbsBase *database = GetDbs();
    target.InitNew(*database);
    if (!record)
        return;
    // only the fields the table's dictionary entry has
    TZubRecord copy = *record;
    const TZubDataBaseTable *table = Description.FindTable(TableName);
    // Runs from the last field to the first, since deleting a field shifts those behind it. If the
    // table is not in Description, no field is kept.
    for (int i = copy.FieldCount() - 1; i >= 0; --i) {
        const QString name = copy.GetField(i)->Name();
        if (!table || !table->HasField(name))
            copy.DeleteField(name);
    }
    target.LoadFromRecord(*database, copy, true);
}

const TZubRecord *TZubGridForm::GetCurrentRecord()
{
    const TZubRecord *focused = Grid->GetSelectedRecord();
    if (!focused)
        return nullptr;
    // The result points to this member, so it is valid only until the next call or ClearSetup
    // changes it; copy it to keep it longer.
    CurrentRecord = *focused;
    return &CurrentRecord;
}

void TZubGridForm::CheckDuplicate(TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok)
{
    Q_UNUSED(dialog);
    if (record.ExistsInDataBase(*GetDbs())) {
        NotifyUser(TranslateW(u"!!Datensatz ist bereits vorhanden."_s), mtInformation);
        ok = false;
        return;
    }
    ok = true;
}

void TZubGridForm::CheckChangedKey(
    TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok)
{
    Q_UNUSED(dialog);
    // Works only while EditRecord holds its snapshot; without one the change is refused.
    if (!RecordBeforeEdit) {
        ok = false;
        return;
    }
    // An unchanged key naturally exists in the database, so only a changed one is looked up.
    // Changing A to B is refused if B exists; when the check passes, ok keeps the value the caller
    // gave it.
    if (record.GetKeyValues() != RecordBeforeEdit->GetKeyValues()
        && record.ExistsInDataBase(*GetDbs())) {
        NotifyUser(TranslateW(u"!!Datensatz existiert bereits."_s), mtInformation);
        ok = false;
    }
}

void TZubGridForm::NewRecord()
{
    TZubDbsBase *database = GetDbs();
    std::unique_ptr<TZubDatenSatz> record = NewRecordObject();
    record->InitNew(*database);
    // After InitNew, so that the preset values are not overwritten by the initial ones.
    PrepareNewRecord(*record);
    bool cancelled = false;
    // Records can be saved in two ways: from inside the dialog through the save callback, which
    // sets Modified itself, and below for the record accepted on closing. Modified can therefore
    // be set even if the dialog ends without acceptance.
    const bool accepted = ShowNewDialog(
        this, [this] { return NewRecordObject(); }, *record, cancelled,
        [this](TZubDatenSatz &next) { PrepareNewRecord(next); },
        [this](TFormDatensatzRecordEdit *dialog, TZubDatenSatz &checked, bool &ok) {
            CheckDuplicate(dialog, checked, ok);
        },
        [this, database](TFormDatensatzRecordEdit *, TZubDatenSatz &saved, bool &ok) {
            ok = saved.Save(*database, true);
            if (ok)
                Modified = true;
        },
        &EditFields);
    if (accepted && record->Save(*database, true))
        Modified = true;
}

void TZubGridForm::EditRecord()
{
    const TZubRecord *focused = GetCurrentRecord();
    if (!focused)
        return;
    TZubDbsBase *database = GetDbs();
    std::unique_ptr<TZubDatenSatz> record = NewRecordObject();
    LoadIntoRecordObject(*record, focused);
    RecordBeforeEdit = NewRecordObject();
    RecordBeforeEdit->InitNew(*database);
    // The snapshot is taken from the loaded object, not from the grid's record, so fields dropped
    // while loading do not count as changes later.
    RecordBeforeEdit->Assign(database, *record);
    struct TForget {
        std::unique_ptr<TZubDatenSatz> &Record;
        // Clears the snapshot on each way out, exceptions included, so that no later check
        // compares with an old record.
        ~TForget() { Record.reset(); }
    } forget { RecordBeforeEdit };

    // the input of the column the user clicked
    int focusIndex = -1;
    if (const TStuecklistenFeld *column = Grid->Columns.GetFeld(Grid->ClickColumn)) {
        for (int i = 0; i < EditFields.VisibleCount() && focusIndex < 0; ++i) {
            // The index counts visible fields only. It stays -1 if the clicked column has no
            // visible field of that name.
            if (EditFields.GetVisibleField(i)->Name() == column->Name())
                focusIndex = i;
        }
    }
    bool cancelled = false;
    const bool accepted = ShowChangeDialog(
        this, [this] { return NewRecordObject(); }, *record, cancelled,
        [this](TFormDatensatzRecordEdit *dialog, TZubDatenSatz &checked, bool &ok) {
            CheckChangedKey(dialog, checked, ok);
        },
        &EditFields, focusIndex);
    // A record accepted without changes is not written, so it neither sets Modified nor causes an
    // update here.
    if (accepted && !record->IsEqual(*RecordBeforeEdit) && record->Save(*database, false))
        Modified = true;
}

void TZubGridForm::DeleteRecords()
{
    TZubDbsBase *database = GetDbs();
    QList<int> rows;
    const QModelIndexList selected = Grid->Grid->selectionModel()->selectedRows();
    for (const QModelIndex &index : selected) {
        if (!Grid->Model->IsLimitRow(index.row()))
            rows.append(index.row());
    }
    // The selection comes in no fixed order. Ascending order makes the deletions follow the view,
    // which HandleDeleteQueue relies on for its short backward search.
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty())
        return;
    std::vector<std::unique_ptr<TZubDatenSatz>> free;
    for (int row : std::as_const(rows)) {
        std::unique_ptr<TZubDatenSatz> record = NewRecordObject();
        record->InitKeyFields(*database);
        record->LoadByKey(*database, Grid->Model->KeysOfRow(row));
        // Records in use are left out of the list at once, so consent further down never deletes
        // them: with five rows selected and two in use, the user is asked and the other three go.
        if (!record->IsInUse(*database))
            free.push_back(std::move(record));
    }
    if (free.size() != size_t(rows.size())) {
        if (rows.size() == 1) {
            ShowCannotDeleteInUse();
            return;
        }
        if (!AskDeleteDespiteUsage())
            return;
    }
    // One transaction covers all the deletions: if one fails, the earlier ones are rolled back,
    // the exception goes on to the caller and Modified stays unchanged.
    database->StartTransaction();
    try {
        for (const auto &record : free)
            record->Delete(*database);
    } catch (...) {
        database->Rollback();
        throw;
    }
    database->Commit();
    Modified = true;
}

// --- notifications ---------------------------------------------------------------------

void TZubGridForm::DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
    const QStringList &keyValues, const TZubRecord *record)
{
    Q_UNUSED(database);
    if (TableName.isEmpty() || table.compare(TableName, Qt::CaseInsensitive) != 0)
        return;
    const QStringList *keys = keyValues.isEmpty() ? nullptr : &keyValues;
    // Names and values are handed over together or not at all. The names are copied into the
    // entry, so its values stay readable if KeyFieldNames changes before the queue is handled.
    const QStringList *names = keys ? &KeyFieldNames : nullptr;
    switch (kind) {
    case ZubChangeKind::AfterInsert:
        InsertedRecord = record ? *record : TZubRecord();
        ReloadPending = true;
        PostFormMessage(GridFormMessage::Inserted);
        break;
    case ZubChangeKind::AfterUpdate: {
        // Has to be read before Add raises the count. Only the first notification of a burst posts
        // a message; the rest wait in the queue for the same one.
        const bool first = UpdateQueue.Received() == 0;
        UpdateQueue.Add(quint8(kind), table, record, names, keys);
        if (first)
            PostFormMessage(GridFormMessage::Updated);
        break;
    }
    case ZubChangeKind::AfterDelete: {
        const bool first = DeleteQueue.Received() == 0;
        DeleteQueue.Add(quint8(kind), table, record, names, keys);
        if (first)
            PostFormMessage(GridFormMessage::Deleted);
        break;
    }
    default:
        break;
    }
}

namespace
{

// The entry's key values in the order of the form's key fields (names the
// entry carries); empty when none of them has a value.
QStringList EntryKeys(const TDbsNotificationInfo &entry, const QStringList &keyFieldNames)
{
    QStringList keys;
    bool any = false;
    for (const QString &name : keyFieldNames) {
        const int at = entry.KeyFieldNames.indexOf(name);
        if (at < 0)
            continue;
        // value() gives an empty string where the entry has fewer values than names, so a short
        // list does not read out of range.
        const QString value = entry.KeyValues.value(at);
        any = any || !value.isEmpty();
        keys.append(value);
    }
    return any ? keys : QStringList();
}

} // namespace

void TZubGridForm::HandleUpdateQueue()
{
    // the entries are copied: a reload below may bring new notifications
    std::vector<TDbsNotificationInfo> entries;
    for (int i = 0; i < UpdateQueue.Count(); ++i)
        entries.push_back(*UpdateQueue.Get(i));
    // Cleared before the work starts, so a notification arriving meanwhile counts as the first of
    // a new burst and posts its own message.
    UpdateQueue.Clear();
    for (const TDbsNotificationInfo &entry : entries) {
        const QStringList keys = EntryKeys(entry, KeyFieldNames);
        // Updates without usable keys, or for rows the grid does not show, need no work.
        if (keys.isEmpty() || Grid->FindRow(keys) < 0)
            continue;
        bool hasAllKeys = true;
        QStringList newKeys;
        for (const QString &name : std::as_const(KeyFieldNames)) {
            hasAllKeys = hasAllKeys && entry.Record.HasField(name);
            newKeys.append(entry.Record.ValueOrEmpty(name));
        }
        // The queued keys find the shown row, and the record carries the stored values. If the row
        // is shown as A1 and the record says B1, the key itself was changed, so a full reload
        // focuses B1. A record lacking a key field cannot show this and only refreshes the row.
        if (hasAllKeys && newKeys != keys)
            ReloadKeepingFocus(&entry.Record);
        else
            Grid->RefreshRow(keys);
    }
}

void TZubGridForm::HandleDeleteQueue()
{
    std::vector<TDbsNotificationInfo> entries;
    for (int i = 0; i < DeleteQueue.Count(); ++i)
        entries.push_back(*DeleteQueue.Get(i));
    DeleteQueue.Clear();
    Grid->Grid->setUpdatesEnabled(false);
    bool focusedGone = false;
    int start = Grid->Model->rowCount() - 1;
    // Going backwards through ascending deletions lets each search start just above the last hit.
    // With ten rows and 2, 5 and 7 deleted, 7 is sought from row 9, 5 from row 6 and 2 from row 4.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const QStringList keys = EntryKeys(*it, KeyFieldNames);
        if (keys.isEmpty())
            continue;
        int row = Grid->FindRowBackwards(keys, start);
        if (row < 0)
            row = Grid->FindRow(keys); // deleted in another order than shown
        if (row < 0)
            continue;
        // Must be checked before DeleteRow, after which the row number stands for another row or
        // none.
        focusedGone = focusedGone || row == Grid->FocusedIndex();
        Grid->DeleteRow(row);
        start = qMin(row - 1, Grid->Model->rowCount() - 1);
        // Once row 0 has been removed there is nothing above, so the next search starts at the
        // bottom again.
        if (start < 0)
            start = Grid->Model->rowCount() - 1;
    }
    Grid->Grid->setUpdatesEnabled(true);
    if (focusedGone)
        SelectionChanged(this);
}

// --- form life -------------------------------------------------------------------------

void TZubGridForm::SetActive(bool active)
{
    TZubForm::SetActive(active);
    Grid->SetActive(active);
}

void TZubGridForm::DatabaseStateChanged()
{
    TZubForm::DatabaseStateChanged();
    // The open query does not outlive a change of state. With Query at 0, the next Reload of an
    // active, connected form loads the rows anew.
    CloseQuery();
}

void TZubGridForm::DoIdle(bool &done)
{
    TZubForm::DoIdle(done);
    RepaintIfMarked();
}

void TZubGridForm::SettingsChanged()
{
    TZubForm::SettingsChanged();
    QString language;
    GetDataBaseLanguage(language);
    EditFields.ApplyLanguage(language);
    if (HasOrderDatabase()) {
        TZubDbsBase *orders = GetOrderDbs();
        // Runs after the new language is applied and repeats the last mode with the focused row
        // kept, but only with a connected order database.
        if (orders && orders->IsConnected())
            ReloadKeepingFocus(nullptr);
    }
}

void TZubGridForm::RepaintIfMarked()
{
    if (!NeedsRepaint)
        return;
    // However often the form was marked since the last idle call, one repaint results.
    NeedsRepaint = false;
    Grid->Grid->viewport()->update();
}

// --- columns and settings --------------------------------------------------------------

void TZubGridForm::AddColumn(const QString &table, const QString &field, bool visible, int width,
    int index, const QStringList &languages, const QString &caption)
{
    auto entry = std::make_unique<TEditFeld>();
    entry->SetName(table + u'.' + field);
    entry->Visible = visible;
    // A width of 0 or less keeps the field's standard width.
    if (width > 0) {
        entry->Width = width;
        entry->StdWidth = false;
    }
    if (!caption.isEmpty()) {
        for (const QString &language : languages)
            entry->Caption.SetText(language, caption);
        // A caption is stored per language. Given without languages it has nowhere to go, and the
        // field keeps its standard text.
        entry->StdText = languages.isEmpty();
    }
    if (index < 0)
        EditFields.AddFeld(std::move(entry));
    else
        EditFields.Insert(index, std::move(entry));
}

void TZubGridForm::AddColumns(const QList<TColumnSpec> &columns)
{
    for (const TColumnSpec &column : columns)
        AddColumn(column.Table, column.Field, column.Visible, column.Width, -1, {}, QString());
}

void TZubGridForm::SetSortEnabled(bool flag)
{
    // Posted like the other reloads, so the rows are replaced after the grid has finished its sort
    // request; without a handler no reload follows.
    if (flag)
        Grid->OnSortRequest = [this] { PostFormMessage(GridFormMessage::Sort); };
    else
        Grid->OnSortRequest = nullptr;
}

void TZubGridForm::GetSortFields(TEditFelder &target) const
{
    Grid->GetSortFields(target);
}

void TZubGridForm::SetMultiSelect(bool flag)
{
    // Extended selection matters to DeleteRecords, which takes all selected rows; EditRecord works
    // on the focused one alone.
    Grid->Grid->setSelectionMode(
        flag ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

#include "moc_zub_grid_form.cpp"
