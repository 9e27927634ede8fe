#include "authoring/zub_edit_felder.h"

#include "authoring/authoring_logging.h"
#include "authoring/zub_edit_settings.h"

#include "model/zub_aliases.h"
#include "catalogue/zub_catalogue_lookup.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"

#include <QDate>
#include <QLocale>

#include <algorithm>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// TEditFeld

std::unique_ptr<TStuecklistenFeld> TEditFeld::Clone() const
{
    return std::make_unique<TEditFeld>(*this);
}

void TEditFeld::AssignEdit(const TEditFeld &other)
{
    if (&other == this)
        return;
    TStuecklistenFeld::Assign(other);
    SortIndex = other.SortIndex;
    SortDescending = other.SortDescending;
    SortActive = other.SortActive;
    Locked = other.Locked;
    FollowDataLanguage = other.FollowDataLanguage;
    TextIdEditable = other.TextIdEditable;
}

// ---------------------------------------------------------------------------
// TEditFelder: adding and copying

std::unique_ptr<TEditFeld> TEditFelder::NewEntry() const
{
    return std::make_unique<TEditFeld>();
}

TStuecklistenFeld *TEditFelder::Add(std::unique_ptr<TStuecklistenFeld> column)
{
    return AddFeld(std::move(column));
}

TEditFeld *TEditFelder::AddFeld(std::unique_ptr<TStuecklistenFeld> column)
{
    if (!column || column->GetTableName().isEmpty() || column->GetFieldName().isEmpty())
        throw QKException(u"TEditFelder.AddFeld: Invalid Field"_s);
    std::unique_ptr<TEditFeld> entry;
    if (dynamic_cast<TEditFeld *>(column.get())) {
        entry.reset(static_cast<TEditFeld *>(column.release()));
    } else {
        entry = NewEntry();
        entry->TStuecklistenFeld::Assign(*column);
    }
    entry->m_inVisibleList.value = entry->Visible;
    return static_cast<TEditFeld *>(TStuecklistenFelderEdit::Add(std::move(entry)));
}

TStuecklistenFeld *TEditFelder::Insert(int index, std::unique_ptr<TStuecklistenFeld> column)
{
    if (!column)
        return TStuecklistenFelderEdit::Insert(index, std::move(column));
    std::unique_ptr<TStuecklistenFeld> entry;
    if (dynamic_cast<TEditFeld *>(column.get())) {
        entry = std::move(column);
    } else {
        std::unique_ptr<TEditFeld> converted = NewEntry();
        converted->TStuecklistenFeld::Assign(*column);
        entry = std::move(converted);
    }
    static_cast<TEditFeld *>(entry.get())->m_inVisibleList.value = false;
    return TStuecklistenFelderEdit::Insert(index, std::move(entry));
}

void TEditFelder::Assign(const TStuecklistenFelder *other)
{
    if (other == this)
        return;
    if (!other) {
        Clear();
        return;
    }
    AssignStuecklistenFelder(*other);
}

TEditFeld *TEditFelder::GetEditFeld(int index) const
{
    return dynamic_cast<TEditFeld *>(GetFeld(index));
}

void TEditFelder::AssignEditFelder(const TEditFelder &other)
{
    if (&other == this)
        return;
    Clear();
    for (int i = 0; i < other.Count(); ++i)
        AddFeld(other.GetFeld(i)->Clone());
}

void TEditFelder::TakeOverEntries(const TStuecklistenFelder &source, bool skipInvalid)
{
    for (int i = 0; i < source.Count(); ++i) {
        const TStuecklistenFeld *column = source.GetFeld(i);
        if (skipInvalid && (column->GetTableName().isEmpty() || column->GetFieldName().isEmpty())) {
            qCDebug(lcAuthoring) << "edit field list: no table field:" << column->Name();
            continue;
        }
        std::unique_ptr<TEditFeld> entry = NewEntry();
        entry->TStuecklistenFeld::Assign(*source.GetFeld(i));
        AddFeld(std::move(entry));
    }
}

void TEditFelder::AssignStuecklistenFelder(const TStuecklistenFelder &other)
{
    if (&other == this)
        return;
    Clear();
    TakeOverEntries(other, false);
    Matrix.Assign(other.Matrix);
    KeyFeld = other.KeyFeld;
    KeyFeld3D = other.KeyFeld3D;
}

// ---------------------------------------------------------------------------
// loading

void TEditFelder::LoadForTable(const QString &table, TZubDbsBase &database, bool allFields)
{
    Clear();
    TStuecklistenFelder fields;
    LoadEditFieldList(fields, table, database.GetConfig(), allFields);
    TakeOverEntries(fields, true);
    RemoveUnknownFields(database);
}

void TEditFelder::LoadIconFields(TZubDbsBase &database)
{
    TStuecklistenFelder fields;
    FillFieldsFromTable(fields, u"ICONS"_s, database.GetConfig());
    fields.DeleteByName(u"ICONS.T_STAMP"_s);
    AssignStuecklistenFelder(fields);
    RemoveUnknownFields(database);
}

void TEditFelder::LoadDokulinkFields(TZubDbsBase &database)
{
    Clear();
    TStuecklistenFelder fields;
    LoadDokulinkEditFields(fields, database.GetConfig());
    TakeOverEntries(fields, true);
    RemoveUnknownFields(database);
}

void TEditFelder::LoadSubstSetItemFields(TZubDbsBase &database)
{
    Clear();
    TStuecklistenFelder fields;
    LoadSubstSetItemEditFields(fields, database.GetConfig());
    TakeOverEntries(fields, true);
    for (int i = 0; i < Count(); ++i) {
        TEditFeld *entry = GetEditFeld(i);
        if (entry && !IsFreelyEditableField(entry->GetTableName(), entry->GetFieldName()))
            entry->Locked = true;
    }
    RemoveUnknownFields(database);
    MoveHiddenToEnd();
}

void TEditFelder::RemoveUnknownFields(TZubDbsBase &database)
{
    const IRefZubDataBaseDescription reference = database.GetConfig().GetDataBaseDescriptionRef();
    const TZubDataBaseDescription &dictionary = *reference->GetDescription();
    for (int i = Count() - 1; i >= 0; --i) {
        const TStuecklistenFeld *entry = GetFeld(i);
        const QString table = entry->GetTableName();
        const QString field = entry->GetFieldName();
        if (!dictionary.FindField(table, field) || !database.FieldExists(table, field)) {
            qCDebug(lcAuthoring) << "edit field list: dropping unknown field" << entry->Name();
            Delete(i);
        }
    }
}

void TEditFelder::MoveHiddenToEnd()
{
    std::vector<std::unique_ptr<TStuecklistenFeld>> hidden;
    for (int i = 0; i < Count(); ++i) {
        if (!GetFeld(i)->Visible)
            hidden.push_back(GetFeld(i)->Clone());
    }
    for (int i = Count() - 1; i >= 0; --i) {
        if (!GetFeld(i)->Visible)
            Delete(i);
    }
    for (auto &entry : hidden)
        AddFeld(std::move(entry));
}

// ---------------------------------------------------------------------------
// the visible list

int TEditFelder::VisibleCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TEditFeld *entry = GetEditFeld(i);
        if (entry && entry->m_inVisibleList.value)
            ++count;
    }
    return count;
}

TEditFeld *TEditFelder::GetVisibleField(int index) const
{
    if (index < 0)
        return nullptr;
    int n = 0;
    for (int i = 0; i < Count(); ++i) {
        TEditFeld *entry = GetEditFeld(i);
        if (!entry || !entry->m_inVisibleList.value)
            continue;
        if (n == index)
            return entry;
        ++n;
    }
    return nullptr;
}

int TEditFelder::VisibleIndexOf(int index) const
{
    if (index < 0 || index >= Count())
        return -1;
    const TEditFeld *wanted = GetEditFeld(index);
    if (!wanted || !wanted->m_inVisibleList.value)
        return -1;
    int n = 0;
    for (int i = 0; i < index; ++i) {
        const TEditFeld *entry = GetEditFeld(i);
        if (entry && entry->m_inVisibleList.value)
            ++n;
    }
    return n;
}

void TEditFelder::GetVisibleFelderOfFeldName(const QString &field, TEditFelder &target) const
{
    target.Clear();
    for (int i = 0; i < Count(); ++i) {
        const TStuecklistenFeld *entry = GetFeld(i);
        if (!entry->Visible || entry->GetFieldName() != field)
            continue;
        if (VisibleIndexOf(i) < 0)
            throw QKException(u"TEditFelder.GetVisibleFelderOfFeldName: something wrong!"_s);
        target.AddFeld(entry->Clone());
    }
}

int TEditFelder::CountVisibleOfFeldName(const QString &field) const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TStuecklistenFeld *entry = GetFeld(i);
        if (entry->Visible && entry->GetFieldName() == field)
            ++count;
    }
    return count;
}

void TEditFelder::ApplyLanguage(const QString &language)
{
    std::map<QString, int> shown;
    const int visibleCount = VisibleCount();
    for (int i = 0; i < visibleCount; ++i)
        ++shown[GetVisibleField(i)->Name()];
    for (int i = 0; i < visibleCount; ++i) {
        TEditFeld *entry = GetVisibleField(i);
        if (entry->MultiLanguage && shown[entry->Name()] == 1)
            entry->Language = language;
    }
}

bool TEditFelder::HasFieldTwice(const QString &table, const QString &field) const
{
    const int first = IndexOfTableField(table, field);
    return first >= 0 && IndexOfTableField(table, field, first + 1) >= 0;
}

void TEditFelder::GetValues(const TZubRecord &record, QStringList &values) const
{
    values.clear();
    for (int i = 0; i < Count(); ++i)
        values.append(GetFieldValue(*GetFeld(i), record));
}

void TEditFelder::GetSortFields(TEditFelder &target) const
{
    target.Clear();
    std::vector<const TEditFeld *> sortFields;
    for (int i = 0; i < Count(); ++i) {
        const TEditFeld *entry = GetEditFeld(i);
        if (entry && entry->SortActive && entry->SortIndex >= 0)
            sortFields.push_back(entry);
    }
    std::stable_sort(sortFields.begin(), sortFields.end(),
        [](const TEditFeld *a, const TEditFeld *b) { return a->SortIndex < b->SortIndex; });
    for (const TEditFeld *entry : sortFields)
        target.Insert(target.Count(), entry->Clone());
}

void TEditFelder::ClearSort()
{
    for (int i = 0; i < Count(); ++i) {
        if (TEditFeld *entry = GetEditFeld(i)) {
            entry->SortIndex = -1;
            entry->SortDescending = false;
            entry->SortActive = false;
            entry->Locked = false;
        }
    }
}

// ---------------------------------------------------------------------------
// captions and values

void TEditFelder::GetColumnCaptions(TZubConfig &config, const QString &language,
    QStringList &captions, TFieldCaptionMode mode) const
{
    captions.clear();
    for (int i = 0; i < Count(); ++i) {
        const TStuecklistenFeld &entry = *GetFeld(i);
        const QString table = entry.GetTableName();
        const QString field = entry.GetFieldName();
        switch (mode) {
        case TFieldCaptionMode::Caption: {
            QString caption = entry.Caption.GetText(language);
            if (caption.isEmpty())
                caption = config.GetFieldCaption(table, field, language);
            captions.append(caption);
            break;
        }
        case TFieldCaptionMode::Alias:
            captions.append(GetFieldAlias(table, field));
            break;
        default:
            captions.append(field);
            break;
        }
    }
}

QString TEditFelder::GetFieldCaption(const TStuecklistenFeld &entry, TZubConfig &config,
    const QString &language, TFieldCaptionMode mode)
{
    const QString field = entry.GetFieldName();
    if (mode != TFieldCaptionMode::Caption)
        return field;
    const QString caption = entry.Caption.GetText(language);
    if (!caption.isEmpty())
        return caption;
    if (entry.MultiLanguage)
        return field;
    return config.GetFieldCaption(entry.GetTableName(), field, language);
}

QString TEditFelder::GetFieldValue(const TStuecklistenFeld &entry, const TZubRecord &record)
{
    return record.ValueOrEmpty(entry.GetFieldName());
}

bool TEditFelder::RecordHasField(const TStuecklistenFeld &entry, const TZubRecord &record)
{
    return record.HasField(entry.GetFieldName());
}

// ---------------------------------------------------------------------------
// column widths

int ColumnCharWidth(const TStuecklistenFeld &column, const TZubDataBaseDescription &dictionary,
    int maximum, int minimum, const QString &shortDateFormat)
{
    const QString table = column.GetTableName();
    const QString field = column.GetFieldName();
    int length = column.Width;
    if (field == u"T_STAMP"_s) {
        const QString format = shortDateFormat.isEmpty()
            ? QLocale().dateFormat(QLocale::ShortFormat)
            : shortDateFormat;
        // a day and a month of two digits: the longest a numeric date gets
        length = int(QLocale().toString(QDate(2000, 12, 28), format).size()) + 7;
    } else if (dictionary.IsLanguageField(table, field)) {
        length += 2;
    }
    length = std::max(length, minimum);
    if (maximum > 0)
        length = std::min(length, maximum);
    return length;
}

void ComputeColumnWidths(const TStuecklistenFelder &columns,
    const TZubDataBaseDescription &dictionary, QPainter &painter, const QFont &font,
    TColumnWidths &widths, int maximum, int minimum, const QString &shortDateFormat)
{
    const int count = columns.Count();
    widths.Chars.resize(std::max<qsizetype>(widths.Chars.size(), count));
    widths.Pixels.resize(std::max<qsizetype>(widths.Pixels.size(), count));
    widths.Total = 0;
    for (int i = 0; i < count; ++i) {
        const int chars
            = ColumnCharWidth(*columns.GetFeld(i), dictionary, maximum, minimum, shortDateFormat);
        widths.Chars[i] = chars;
        widths.Pixels[i] = TextWidthForChars(painter, font, chars);
        widths.Total += widths.Pixels[i];
    }
    if (count > 0)
        widths.Total += count - 1;
}

// ---------------------------------------------------------------------------
// THeaderSectionInfo(s)

std::unique_ptr<TStuecklistenFeld> THeaderSectionInfo::Clone() const
{
    return std::make_unique<THeaderSectionInfo>(*this);
}

std::unique_ptr<TEditFeld> THeaderSectionInfos::NewEntry() const
{
    return std::make_unique<THeaderSectionInfo>();
}

void THeaderSectionInfos::BuildFrom(
    const TEditFelder &fields, const TZubDataBaseDescription &dictionary)
{
    Clear();
    for (int i = 0; i < fields.Count(); ++i) {
        const TStuecklistenFeld &source = *fields.GetFeld(i);
        auto section = std::make_unique<THeaderSectionInfo>();
        if (const auto *edit = dynamic_cast<const TEditFeld *>(&source))
            section->AssignEdit(*edit);
        else
            section->TStuecklistenFeld::Assign(source);
        if (source.GetTableName() != u"DummyField"_s) {
            if (const TZubDataBaseField *found
                = dictionary.FindField(source.GetTableName(), source.GetFieldName())) {
                section->DataType = quint8(found->Type());
                section->FieldFlags = found->Flags;
            }
        }
        AddFeld(std::move(section));
    }
}

THeaderSectionInfo *THeaderSectionInfos::GetSection(int index) const
{
    return dynamic_cast<THeaderSectionInfo *>(GetFeld(index));
}

void THeaderSectionInfos::SetSearchTexts(const QStringList &texts)
{
    for (int i = 0; i < Count() && i < texts.size(); ++i) {
        if (THeaderSectionInfo *section = GetSection(i))
            section->SearchText = texts.at(i);
    }
}

void THeaderSectionInfos::ClearSearchTexts()
{
    for (int i = 0; i < Count(); ++i) {
        if (THeaderSectionInfo *section = GetSection(i))
            section->SearchText.clear();
    }
}

void THeaderSectionInfos::GetSearchTexts(QStringList &texts) const
{
    texts.clear();
    for (int i = 0; i < Count(); ++i)
        texts.append(GetSearchText(i));
}

QString THeaderSectionInfos::GetSearchText(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    const THeaderSectionInfo *section = GetSection(index);
    return section ? section->SearchText : QString();
}
