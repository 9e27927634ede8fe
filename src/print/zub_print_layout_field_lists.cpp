/*
 * Keeps ordered lists of data fields as layout properties, and copies, compares, validates, stores
 * and displays them. The shared list code owns the fields and handles their numbered keys; the
 * sort, page index and table of contents properties derive from it and add their own flags or
 * chooser settings. The grouping is not a list itself: it owns a sort property and forwards its
 * owner, field checks, loading and saving to it. Loading appends, so a property has to be cleared
 * before its fields are read. Field pointers handed out remain owned by the list and dangle once
 * their field is removed.
 */
#include "print/zub_print_layout_field_lists.h"

#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// ValidateFields hands this text to ReportMissingColumn; it tells the user that the whole list was
// emptied, so it has to match what ValidateFields does.
const QString ColumnGone = u"!!Eine Feldliste des Drucklayouts verwendet eine Spalte, die es "
                           "nicht mehr gibt; die Feldliste wurde geleert."_s;

} // namespace

// --- the field list ---------------------------------------------------------------------------

TPrintPropertyFieldList::~TPrintPropertyFieldList() = default;

// The field must not be null, because the loops below dereference each entry without a check.
int TPrintPropertyFieldList::AddField(std::unique_ptr<TPrintPropertyTextDataField> field)
{
    m_fields.push_back(std::move(field));
    return GetFieldCount() - 1;
}

// Destroys the field, so pointers to it from GetField or FieldPointers become invalid, and the
// fields behind it move down by one index.
void TPrintPropertyFieldList::DeleteField(int index)
{
    if (index < 0 || index >= GetFieldCount())
        RaiseListIndexError(index);
    m_fields.erase(m_fields.begin() + index);
}

// Both indices are checked before anything moves, so a bad one leaves the order as it was. Just
// the owning pointers change places; the field objects keep their addresses, and pointers held by
// callers stay valid.
void TPrintPropertyFieldList::ExchangeFields(int i, int j)
{
    if (i < 0 || i >= GetFieldCount())
        RaiseListIndexError(i);
    if (j < 0 || j >= GetFieldCount())
        RaiseListIndexError(j);
    std::swap(m_fields[size_t(i)], m_fields[size_t(j)]);
}

TPrintPropertyTextDataField *TPrintPropertyFieldList::GetField(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        RaiseListIndexError(index);
    return m_fields[size_t(index)].get();
}

// The pointers come in list order and do not own the fields. Fetch them again after a delete,
// clear, load or assign.
std::vector<TPrintPropertyTextDataField *> TPrintPropertyFieldList::FieldPointers() const
{
    std::vector<TPrintPropertyTextDataField *> fields;
    for (const auto &field : m_fields)
        fields.push_back(field.get());
    return fields;
}

// Only database fields count: an entry of another kind whose Value happens to be the same text is
// no use of the column. The comparison is case-sensitive.
bool TPrintPropertyFieldList::UsesField(const QString &field) const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
        [&](const auto &own) { return own->ValueTyp == tdkDatabase && own->Value == field; });
}

void TPrintPropertyFieldList::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    // One missing column empties the whole list, not just the field concerned. Clear is virtual,
    // so the page index and table of contents properties drop their flag along with the fields.
    if (ReportMissingColumn(*this, m_fields, config, errors, ColumnGone))
        Clear();
}

// Makes a deep copy, so that both lists own separate fields. Flags and tables are left to the
// Assign of the derived class.
void TPrintPropertyFieldList::AssignFields(const TPrintPropertyFieldList &source)
{
    // Without this test, clearing the list would destroy the source before it is copied.
    if (&source == this)
        return;
    m_fields.clear();
    for (const auto &field : source.m_fields) {
        auto copy = std::make_unique<TPrintPropertyTextDataField>();
        copy->Assign(*field);
        m_fields.push_back(std::move(copy));
    }
}

// Order matters: the fields A, B are not equal to B, A. The count is compared first so that the
// loop can use one index for both lists.
bool TPrintPropertyFieldList::FieldsEqual(const TPrintPropertyFieldList &other) const
{
    if (GetFieldCount() != other.GetFieldCount())
        return false;
    for (size_t i = 0; i < m_fields.size(); ++i) {
        if (!m_fields[i]->IsEqual(*other.m_fields[i]))
            return false;
    }
    return true;
}

// Appends in the order ReadNumberedSubKeys returns the names and does not empty the list; the
// LoadFromConfig methods call Clear beforehand, or a second load would double the fields.
void TPrintPropertyFieldList::LoadFields(TZubConfig &config, const QString &path)
{
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
    for (const QString &name : ReadNumberedSubKeys(config, folder)) {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(folder, name));
        m_fields.push_back(std::move(field));
    }
}

void TPrintPropertyFieldList::SaveFields(TZubConfig &config, const QString &path) const
{
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
    // Keys count from 1 while the list counts from 0, so two fields go to Fields\No1 and
    // Fields\No2.
    for (int i = 0; i < GetFieldCount(); ++i)
        m_fields[size_t(i)]->SaveToConfig(
            config, TPrintConfigBaseObject::SubPath(folder, u"No"_s + QString::number(i + 1)));
}

QString TPrintPropertyFieldList::FieldsDisplayText() const
{
    TZubConfig *config = OwnerConfig(*this);
    QStringList forms;
    for (const auto &field : m_fields) {
        // The display form needs a configuration; when the owner supplies none, the raw field
        // value is shown instead.
        if (config)
            forms.append(field->GetDisplayText(*config));
        else
            forms.append(field->Value);
    }
    return forms.join(u", "_s);
}

// --- sort -------------------------------------------------------------------------------------

TPrintPropertySort::TPrintPropertySort(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

// A source of another class is ignored without an error. The chooser settings are copied too,
// although they are not stored.
void TPrintPropertySort::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertySort *>(&source);
    if (!other)
        return;
    AssignFields(*other);
    Tables = other->Tables;
    AllowHigherLevel = other->AllowHigherLevel;
}

// Tables and AllowHigherLevel do not take part, so two sorts that differ only in what the editor
// offers are equal.
bool TPrintPropertySort::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertySort *>(&other);
    return !same || FieldsEqual(*same);
}

void TPrintPropertySort::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Removes the old fields only; Tables and AllowHigherLevel keep the values set by the program,
    // since the configuration does not hold them.
    Clear();
    LoadFields(config, path);
}

void TPrintPropertySort::SaveToConfig(TZubConfig &config, const QString &path)
{
    SaveFields(config, path);
}

// --- grouping ---------------------------------------------------------------------------------

TPrintPropertyGrouping::TPrintPropertyGrouping(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
    , Sort(std::make_unique<TPrintPropertySort>(u"Fields"_s, nullptr, QString()))
{
    // Sort is built without an owner and receives it here, in the same way as SetOwner passes on a
    // later change.
    Sort->AllowHigherLevel = true;
    Sort->SetOwner(owner);
}

TPrintPropertyGrouping::~TPrintPropertyGrouping() = default;

// Restores the values of the member initialisers in the class; a changed default has to be changed
// in both places. The Sort object stays and loses only its fields, so its Tables and
// AllowHigherLevel survive.
void TPrintPropertyGrouping::Reset()
{
    Enabled = false;
    Separator = u", "_s;
    LimitNumValues = false;
    MaxNumValues = 10;
    PlaceHolder = u"..."_s;
    Sort->Clear();
}

// With the values A, B, C, a maximum of 2 and the default texts, the result is "A, B...": the
// placeholder follows directly, without a separator. Exactly 2 values would be joined in full.
QString TPrintPropertyGrouping::JoinValues(const QStringList &values) const
{
    if (!LimitNumValues || values.size() <= MaxNumValues)
        return values.join(Separator);
    // QStringList::mid takes a length of -1 as "up to the end", so a negative maximum is raised to
    // 0; then only the placeholder remains.
    return values.mid(0, std::max(0, MaxNumValues)).join(Separator) + PlaceHolder;
}

// Sort is not reached by the base class, so the new owner has to be passed on here.
void TPrintPropertyGrouping::SetOwner(TPrintConfigBaseObject *owner)
{
    TPrintProperty::SetOwner(owner);
    Sort->SetOwner(owner);
}

void TPrintPropertyGrouping::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyGrouping *>(&source);
    if (!other || other == this)
        return;
    Enabled = other->Enabled;
    Separator = other->Separator;
    LimitNumValues = other->LimitNumValues;
    MaxNumValues = other->MaxNumValues;
    PlaceHolder = other->PlaceHolder;
    // Copies the contents into the existing Sort rather than sharing it; each grouping keeps its
    // own object.
    Sort->Assign(*other->Sort);
}

// Compares only settings that have an effect. Two disabled groupings are equal whatever else they
// hold, and maxima of 5 and 10 make no difference while LimitNumValues is off in both.
bool TPrintPropertyGrouping::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyGrouping *>(&other);
    if (!same)
        return true;
    if (Enabled != same->Enabled)
        return false;
    if (!Enabled)
        return true;
    if (!Sort->IsEqual(*same->Sort) || Separator != same->Separator
        || LimitNumValues != same->LimitNumValues)
        return false;
    return !LimitNumValues
        || (MaxNumValues == same->MaxNumValues && PlaceHolder == same->PlaceHolder);
}

// Answers for the stored fields even when the grouping is disabled.
bool TPrintPropertyGrouping::UsesField(const QString &field) const
{
    return Sort->UsesField(field);
}

// A missing column empties Sort but leaves Enabled as it is.
void TPrintPropertyGrouping::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    Sort->ValidateFields(config, errors);
}

void TPrintPropertyGrouping::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Enabled = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"Enabled"_s), false);
    QString separator
        = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Separator"_s), u"\", \""_s);
    // The quotes keep leading and trailing blanks; one character is taken
    // as it stands, even a quote.
    if (separator.size() > 1) {
        // The second test sees the text already shortened by the first. A stored pair of quotes
        // thus becomes one quote and then nothing, which is how an empty separator survives saving
        // and loading.
        if (separator.startsWith(u'"'))
            separator.remove(0, 1);
        if (separator.endsWith(u'"'))
            separator.chop(1);
    }
    Separator = separator;
    LimitNumValues
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"LimitNumValues"_s), false);
    MaxNumValues = config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"MaxNumValues"_s), 10);
    PlaceHolder
        = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"PlaceHolder"_s), u"..."_s);
    // Sort appends its own Fields level to this path, which gives the doubled Fields\Fields;
    // SaveToConfig has to build the same path.
    Sort->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(path, u"Fields"_s));
}

void TPrintPropertyGrouping::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"Enabled"_s), Enabled);
    // The quotes are added even around an empty separator or one that is itself a quote;
    // LoadFromConfig removes one at each end.
    config.WriteString(
        TPrintConfigBaseObject::SubPath(path, u"Separator"_s), u'"' + Separator + u'"');
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"LimitNumValues"_s), LimitNumValues);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"MaxNumValues"_s), MaxNumValues);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"PlaceHolder"_s), PlaceHolder);
    Sort->SaveToConfig(config, TPrintConfigBaseObject::SubPath(path, u"Fields"_s));
}

QString TPrintPropertyGrouping::DisplayText() const
{
    if (!Enabled)
        return TranslateW(u"!!Nein"_s);
    return TranslateW(u"!!Ja"_s) + u' ' + Sort->DisplayText();
}

// --- page index -------------------------------------------------------------------------------

TPrintPropertyPageIndexData::TPrintPropertyPageIndexData(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyPageIndexData::Clear()
{
    // The qualified call reaches the base version; an unqualified Clear would call this override
    // again without end.
    TPrintPropertyFieldList::Clear();
    PageIsInPageIndex = false;
}

void TPrintPropertyPageIndexData::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyPageIndexData *>(&source);
    if (!other)
        return;
    PageIsInPageIndex = other->PageIsInPageIndex;
    AssignFields(*other);
    Tables = other->Tables;
}

// An object of another class counts as equal here too. Tables is left out, as it only serves the
// field chooser.
bool TPrintPropertyPageIndexData::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyPageIndexData *>(&other);
    return !same || (PageIsInPageIndex == same->PageIsInPageIndex && FieldsEqual(*same));
}

void TPrintPropertyPageIndexData::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Has to come before the flag is read, because Clear also resets the flag.
    Clear();
    PageIsInPageIndex
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"PageIsInPageIndex"_s), false);
    LoadFields(config, path);
}

void TPrintPropertyPageIndexData::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(
        TPrintConfigBaseObject::SubPath(path, u"PageIsInPageIndex"_s), PageIsInPageIndex);
    SaveFields(config, path);
}

// With the flag off the text is empty, even though fields may still be in the list.
QString TPrintPropertyPageIndexData::DisplayText() const
{
    return PageIsInPageIndex ? FieldsDisplayText() : QString();
}

// --- table of contents ------------------------------------------------------------------------

TPrintPropertyMainIndexData::TPrintPropertyMainIndexData(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyMainIndexData::Clear()
{
    TPrintPropertyFieldList::Clear();
    SectionIsInIndex = false;
}

// Does nothing for a source of another class; assigning the object to itself is harmless, as
// AssignFields returns early.
void TPrintPropertyMainIndexData::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyMainIndexData *>(&source);
    if (!other)
        return;
    SectionIsInIndex = other->SectionIsInIndex;
    AssignFields(*other);
}

// The flag counts even when both field lists are empty, and another class counts as equal.
bool TPrintPropertyMainIndexData::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyMainIndexData *>(&other);
    return !same || (SectionIsInIndex == same->SectionIsInIndex && FieldsEqual(*same));
}

// Clear empties both parts first, so a missing flag key gives false and missing field keys give an
// empty list.
void TPrintPropertyMainIndexData::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Clear();
    SectionIsInIndex
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"SectionIsInIndex"_s), false);
    LoadFields(config, path);
}

void TPrintPropertyMainIndexData::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(
        TPrintConfigBaseObject::SubPath(path, u"SectionIsInIndex"_s), SectionIsInIndex);
    SaveFields(config, path);
}

// Fields kept while the section is not in the index are not shown.
QString TPrintPropertyMainIndexData::DisplayText() const
{
    return SectionIsInIndex ? FieldsDisplayText() : QString();
}
