#pragma once

// TZubGridForm: the base of the windows that list the rows of one table and
// let the user add, change and delete them. It embeds a record grid, fills it
// from the query its descendant opens, edits rows in the record edit dialog,
// deletes rows after a usage check, and follows database change
// notifications: the form only records them and posts itself a message, so
// the grid changes once per burst, after the writing code has finished.
//
// TDbsNotificationInfo(List): the queued notifications of one burst.

#include "authoring/widgets/zub_record_edit_dialog.h"
#include "authoring/widgets/zub_record_grid.h"
#include "authoring/zub_edit_felder.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "ui/widgets/zub_form.h"

#include <functional>
#include <memory>
#include <vector>

class TZubDatenSatz;

class TDbsNotificationInfo
{
public:
    // Clears everything first; keys are copied only with key field names.
    void Fill(quint8 kind, const QString &table, const TZubRecord *record,
        const QStringList *keyFieldNames, const QStringList *keyValues);

    quint8 Kind = 0;
    QString TableName;
    TZubRecord Record;
    QStringList KeyValues;
    QStringList KeyFieldNames;
};

// Keeps at most Capacity notifications of a burst and counts all of them.
class TDbsNotificationInfoList
{
public:
    static constexpr int Capacity = 100;

    void Add(quint8 kind, const QString &table, const TZubRecord *record,
        const QStringList *keyFieldNames, const QStringList *keyValues);
    void Clear();
    // Stored entries.
    int Count() const { return int(m_items.size()); }
    // Notifications received since the last Clear, kept or not.
    int Received() const { return m_received; }
    // nullptr outside 0..Count()-1.
    const TDbsNotificationInfo *Get(int index) const;

private:
    std::vector<std::unique_ptr<TDbsNotificationInfo>> m_items;
    int m_received = 0;
};

// The private messages the form posts itself.
namespace GridFormMessage
{
inline constexpr int Search = 0x4C8;
inline constexpr int ShowAll = 0x4C9;
inline constexpr int ShowUnused = 0x4CA;
inline constexpr int Repaint = 0x4CB;
inline constexpr int Inserted = 0x4CC;
inline constexpr int Updated = 0x4CD;
inline constexpr int Deleted = 0x4CE;
inline constexpr int Sort = 0x4CF;
} // namespace GridFormMessage

class TZubGridForm : public TZubForm
{
    Q_OBJECT

public:
    using TRowFilter = std::function<bool(const TZubRecord &record)>;

    explicit TZubGridForm(QWidget *owner = nullptr);
    ~TZubGridForm() override;

    // --- state -----------------------------------------------------------------------
    TFormZubRecordGrid::TNotify OnSelectionChanged;
    TRowFilter SearchRowFilter;
    QStringList KeyFieldNames;
    TEditFelder EditFields;
    QStringList SearchValues;
    QString TableName;
    // The record object class; unset: a plain record object of TableName.
    TDatenSatzClass RecordClass;
    TFormZubRecordGrid *Grid = nullptr;
    bool Busy = false;
    bool Reloading = false;
    TZubQueryHandle Query = 0;
    bool AllFields = false;
    TZubDataBaseDescription Description;
    TZubRecord CurrentRecord;
    quint8 LastMode = 0;
    std::unique_ptr<TZubDatenSatz> RecordBeforeEdit;
    bool NeedsRepaint = false;
    bool ReloadPending = false;
    TZubRecord InsertedRecord;
    TDbsNotificationInfoList DeleteQueue;
    TDbsNotificationInfoList UpdateQueue;
    bool Modified = false;

    // --- operations a descendant may replace ----------------------------------------
    virtual void LoadFieldList();
    // Opens the query of the table into Query: mode 0 all rows, 1 the rows
    // matching SearchValues, 2 the unused rows; limit is the row limit plus 1
    // or -1 for none.
    virtual void OpenQuery(quint8 mode, int limit) = 0;
    virtual void ClearSetup();
    virtual void CheckDuplicate(TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok);
    virtual void SelectionChanged(QObject *sender);
    virtual bool LoadRowRecord(
        TZubDbsBase *database, const QStringList &keyValues, TZubRecord &record);
    virtual void IsColumnSearchable(const THeaderSectionInfo &field, bool &result);
    virtual void IsColumnVisible(const THeaderSectionInfo &field, bool &result);
    virtual void ApplyColumnSearch(const TStuecklistenFelder &columns, const QStringList &texts);
    virtual void MarkDirty() { NeedsRepaint = true; }
    virtual void PrepareNewRecord(TZubDatenSatz &record);
    // The embedded grid's active flag.
    bool IsActive() const;
    virtual void Reload();

    void SetActive(bool active) override;
    void DatabaseNotification(int kind, const QString &table, TZubDbsBase *database,
        const QStringList &keyValues, const TZubRecord *record) override;
    void DatabaseStateChanged() override;
    void DoIdle(bool &done) override;
    void SettingsChanged() override;

    // --- public operations -----------------------------------------------------------
    void CloseQuery();
    void ReloadGrid(quint8 mode, const TRowFilter &filter = {});
    // With a record: reload and focus that record's row; without: the
    // focused row's record is focused again after the reload.
    void ReloadKeepingFocus(const TZubRecord *record);
    void NewRecord();
    void EditRecord();
    void DeleteRecords();
    void RefreshKeyFields();
    void LoadIntoRecordObject(TZubDatenSatz &target, const TZubRecord *record);
    std::unique_ptr<TZubDatenSatz> NewRecordObject();
    // A copy of the focused row's record; nullptr when no row is focused.
    const TZubRecord *GetCurrentRecord();
    virtual void CheckChangedKey(
        TFormDatensatzRecordEdit *dialog, TZubDatenSatz &record, bool &ok);
    void AddColumn(const QString &table, const QString &field, bool visible, int width, int index,
        const QStringList &languages, const QString &caption);
    struct TColumnSpec {
        QString Table;
        QString Field;
        bool Visible = true;
        int Width = 0;
    };
    void AddColumns(const QList<TColumnSpec> &columns);
    void SetSortEnabled(bool flag);
    void GetSortFields(TEditFelder &target) const;
    void SetMultiSelect(bool flag);
    void RepaintIfMarked();

protected:
    // Posts the private message to the form itself (a queued call).
    virtual void PostFormMessage(int message);
    virtual void HandleFormMessage(int message);
    void HandleUpdateQueue();
    void HandleDeleteQueue();

private:
    QStringList m_lastFocusedKeys;
    bool m_hasLastFocused = false;
};
