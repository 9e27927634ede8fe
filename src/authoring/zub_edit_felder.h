#pragma once

// Editable field lists: which fields of one table a grid shows as columns and
// an edit dialog offers as inputs, in which order, with which captions and
// widths, and which of them the user may change. A TEditFelder is a field
// layout whose entries are TEditFeld (with sort state and a lock flag), plus
// the visible list: the entries that were visible when they were appended,
// in the order of appending. The visible list is what an edit dialog turns
// into inputs, the main list what a grid turns into columns.
// THeaderSectionInfos is the column list of a record grid, each column with
// its search text and dictionary type.

#include "authoring/zub_edit_settings.h"

#include "model/zub_parts_list_layout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QFont;
class QPainter;
class TZubConfig;
class TZubDataBaseDescription;
class TZubDbsBase;
class TZubRecord;

class TEditFeld : public TStuecklistenFeld
{
public:
    // A copy with every setting and the six fields below; the copy is not in
    // any visible list.
    std::unique_ptr<TStuecklistenFeld> Clone() const override;
    // The base settings and the six fields of another entry.
    void AssignEdit(const TEditFeld &other);

    int SortIndex = -1; // position among the sort fields; negative: none
    bool SortDescending = false;
    bool SortActive = false;
    bool Locked = false; // a key or stamp field the user never edits
    bool FollowDataLanguage = true; // a multilingual input shows the data language
    bool TextIdEditable = true;

private:
    friend class TEditFelder;
    // Membership of the owner's visible list; copies never carry it.
    struct TMembership {
        TMembership() = default;
        TMembership(const TMembership &) { }
        TMembership &operator=(const TMembership &) { return *this; }
        bool value = false;
    };
    TMembership m_inVisibleList;
};

class TEditFelder : public TStuecklistenFelderEdit
{
public:
    TEditFelder() = default;
    TEditFelder(const TEditFelder &) = delete;
    TEditFelder &operator=(const TEditFelder &) = delete;

    // Appends an entry (AddFeld). A name without table or field part raises
    // "TEditFelder.AddFeld: Invalid Field" and leaves the list unchanged; a
    // visible entry also goes into the visible list. A plain layout column is
    // taken over as an entry of this list's kind.
    TStuecklistenFeld *Add(std::unique_ptr<TStuecklistenFeld> column) override;
    TEditFeld *AddFeld(std::unique_ptr<TStuecklistenFeld> column);
    // Never enters the entry in the visible list.
    TStuecklistenFeld *Insert(int index, std::unique_ptr<TStuecklistenFeld> column) override;
    // A plain layout is taken over as AssignStuecklistenFelder does.
    void Assign(const TStuecklistenFelder *other);

    // The entry at the index as an edit entry; nullptr when it is none.
    TEditFeld *GetEditFeld(int index) const;

    // Clear, then copies of every entry of the other list through AddFeld.
    void AssignEditFelder(const TEditFelder &other);
    // Clear, then an entry made from each column (sort and lock at their
    // defaults), the matrix options and the key fields.
    void AssignStuecklistenFelder(const TStuecklistenFelder &other);

    // Clear, then the table's edit field list (with allFields every non-blob
    // field), keeping only the fields the dictionary and the open database
    // have.
    void LoadForTable(const QString &table, TZubDbsBase &database, bool allFields);
    // Every non-blob field of ICONS but its stamp.
    void LoadIconFields(TZubDbsBase &database);
    void LoadDokulinkFields(TZubDbsBase &database);
    // The fields of substitution-set items; system fields locked, unknown
    // fields removed, hidden ones last.
    virtual void LoadSubstSetItemFields(TZubDbsBase &database);
    // Removes the entries whose field the dictionary or the database lacks.
    void RemoveUnknownFields(TZubDbsBase &database);
    // Hidden entries move to the end, in their order.
    void MoveHiddenToEnd();

    int VisibleCount() const;
    // The visible entry at the index; nullptr outside the visible list.
    TEditFeld *GetVisibleField(int index) const;
    // The visible-list index of the entry at a main-list index; -1 when it is
    // hidden or outside the list.
    int VisibleIndexOf(int index) const;
    // Empties the target and appends copies of the visible entries of that
    // field part. A visible entry missing from the visible list raises
    // "TEditFelder.GetVisibleFelderOfFeldName: something wrong!".
    void GetVisibleFelderOfFeldName(const QString &field, TEditFelder &target) const;
    int CountVisibleOfFeldName(const QString &field) const;
    // Every multilingual entry of the visible list whose field is shown once
    // gets the language; a field shown in several languages keeps them.
    void ApplyLanguage(const QString &language);
    bool HasFieldTwice(const QString &table, const QString &field) const;
    // For each entry the record's value of its field, empty when the record
    // lacks it.
    void GetValues(const TZubRecord &record, QStringList &values) const;
    // Empties the target and appends copies of the active sort fields in the
    // order of their sort index.
    void GetSortFields(TEditFelder &target) const;
    // No sort field and nothing locked.
    void ClearSort();

    // One caption per entry in the mode.
    void GetColumnCaptions(TZubConfig &config, const QString &language, QStringList &captions,
        TFieldCaptionMode mode) const;
    static QString GetFieldCaption(const TStuecklistenFeld &entry, TZubConfig &config,
        const QString &language, TFieldCaptionMode mode);
    static QString GetFieldValue(const TStuecklistenFeld &entry, const TZubRecord &record);
    static bool RecordHasField(const TStuecklistenFeld &entry, const TZubRecord &record);

protected:
    // A new entry of the list's kind.
    virtual std::unique_ptr<TEditFeld> NewEntry() const;

private:
    // Appends an entry made from each column; with skipInvalid columns that
    // name no table field are left out instead of raising.
    void TakeOverEntries(const TStuecklistenFelder &source, bool skipInvalid);
};

// The column widths of a grid.
struct TColumnWidths {
    QList<int> Chars; // per column, in characters
    QList<int> Pixels; // per column
    int Total = 0; // the pixel widths and one pixel between columns
};

// The width of a column in characters: the configured width (plus 2 for a
// document-language field; for T_STAMP the length of a date in the short
// date format plus 7), at least the minimum and, when the maximum is greater
// than 0, at most the maximum. The format is a QLocale date format; empty
// takes the short format of the default locale.
int ColumnCharWidth(const TStuecklistenFeld &column, const TZubDataBaseDescription &dictionary,
    int maximum, int minimum, const QString &shortDateFormat = QString());
// The widths of all columns; each pixel width is TextWidthForChars of its
// character width.
void ComputeColumnWidths(const TStuecklistenFelder &columns,
    const TZubDataBaseDescription &dictionary, QPainter &painter, const QFont &font,
    TColumnWidths &widths, int maximum, int minimum, const QString &shortDateFormat = QString());

// One column of a record grid.
class THeaderSectionInfo : public TEditFeld
{
public:
    std::unique_ptr<TStuecklistenFeld> Clone() const override;

    QString SearchText;
    bool PicturesAsText = false; // picture ids as text instead of pictures
    quint8 DataType = 0; // the dictionary's field type
    quint8 FieldFlags = 0; // the dictionary's field flags (0x40 array)
};

class THeaderSectionInfos : public TEditFelder
{
public:
    // Clear, then one column per edit field with type and flags from the
    // dictionary ("DummyField" columns get 0 and 0).
    void BuildFrom(const TEditFelder &fields, const TZubDataBaseDescription &dictionary);
    THeaderSectionInfo *GetSection(int index) const;
    void SetSearchTexts(const QStringList &texts);
    void ClearSearchTexts();
    void GetSearchTexts(QStringList &texts) const;
    // Empty when the entry is no grid column.
    QString GetSearchText(int index) const;

protected:
    std::unique_ptr<TEditFeld> NewEntry() const override;
};
