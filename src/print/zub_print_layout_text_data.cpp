/*
 * Loads, stores, compares and prints texts made of a format string and an ordered list of owned
 * fields. LoadFromConfig turns stored data into fields, and ValidateFields may then empty the text
 * because of an unknown column. ResolveText reads the DbValue of each field, not Value, so the
 * values of the current record must be filled in before it runs. ResolveText and DisplayText both
 * end in PlaceValues, which picks the format for the language and replaces the placeholders; one
 * hands it record values, the other short descriptions of the fields. The position of a field
 * carries meaning: the first field is "%1" in the format and sub-key "No1" in the configuration.
 */
#include "print/zub_print_layout_text_data.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_provider.h"

#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_error_cascade.h"
#include "ui/zub_mixed_text.h"
#include "ui/zub_translate.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace
{

// Format strings are stored as lists of lines. This separator joins them on loading and splits
// them on saving, so both directions must use the same one.
const QString LineBreak = u"\r\n"_s;
// A placeholder number has at most this many digits (far more fields than
// any text holds).
constexpr int MaxPlaceholderDigits = 6;

// The number behind "No" of a stored item key; names without one sort last.
int ItemKeyNumber(const QString &name)
{
    // ok stays false without the "No" prefix, and toInt clears it for text that is no number or
    // does not fit an int. "No10" gives 10, while "Nox" and "Extra" both give the largest int.
    bool ok = false;
    const int number = name.startsWith(u"No"_s) ? name.mid(2).toInt(&ok) : 0;
    return ok ? number : std::numeric_limits<int>::max();
}

// Places the values into the format in one pass from left to right: at
// each "%" the longest run of digits (not starting with 0) whose number
// names a field is replaced by that field's value. Inserted values are not
// looked at again, so a value holding "%1" prints as it stands.
QString PlaceFieldValues(const QString &format, const QStringList &values)
{
    const qsizetype count = values.size();
    QString result;
    result.reserve(format.size());
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format.at(i);
        // A "%" without a digit from 1 to 9 behind it is copied as plain text, as in "100 %" or
        // "%0". The first digit being at least 1 also keeps bestNumber - 1 from going below index
        // 0.
        if (ch == u'%' && i + 1 < format.size() && format.at(i + 1) >= u'1'
            && format.at(i + 1) <= u'9') {
            qsizetype bestLength = 0;
            qsizetype number = 0;
            qsizetype bestNumber = 0;
            for (qsizetype length = 1; length <= MaxPlaceholderDigits && i + length < format.size();
                 ++length) {
                const QChar digit = format.at(i + length);
                // isDigit also accepts digits of other scripts; the upper bound leaves only 0 to
                // 9, for which the subtraction below yields the digit's value.
                if (!digit.isDigit() || digit.unicode() > u'9')
                    break;
                number = number * 10 + (digit.unicode() - u'0');
                // More digits can only make the number larger, so the search can stop here. With
                // three values "%12" places field 1 and then prints "2"; with twelve values it
                // places field 12.
                if (number > count)
                    break;
                bestLength = length;
                bestNumber = number;
            }
            if (bestLength > 0) {
                result += values.at(bestNumber - 1);
                // Steps over the "%" and the digits that were used. If no field matched, only the
                // "%" is copied and the digits follow as ordinary characters.
                i += bestLength + 1;
                continue;
            }
        }
        result += ch;
        ++i;
    }
    return result;
}

QString FieldDisplayText(const TPrintPropertyTextDataField &field, const QString &viewerLanguage)
{
    switch (field.ValueTyp) {
    case tdkDatabase:
    case tdkPartProperty:
        return u'[' + field.Value
            + (field.Sprache.isEmpty() ? QString() : u" ("_s + field.Sprache + u')') + u']';
    case tdkFunction:
        return u'{' + TPrintDataObjectBase::GetPlaceholderCaption(field.Value) + u'}';
    case tdkControlFile:
        return u'<' + field.Value + u'>';
    case tdkFixedText: {
        const QString text = field.GetText(viewerLanguage);
        // The language number is shown only beside a text that exists: text "Seite" with
        // UserLanguage 2 gives 'Seite (2)', an empty text just the two quotes.
        const bool numbered = !text.isEmpty() && field.UserLanguage > 0;
        return u'\'' + text
            + (numbered ? u" ("_s + QString::number(field.UserLanguage) + u')' : QString()) + u'\'';
    }
    // A kind without a short form still yields an entry, an empty one, so that the fields after it
    // keep their placeholder numbers in DisplayText.
    default:
        return QString();
    }
}

} // namespace

TZubConfig *OwnerConfig(const TPrintProperty &property)
{
    TPrintConfigBaseObject *owner = property.Owner();
    if (!owner)
        return nullptr;
    // Config() may throw instead of returning a configuration. Turning that into null leaves
    // callers such as DisplayText a single case to check.
    try {
        return &owner->Config();
    } catch (const QKException &) {
        return nullptr;
    }
}

// Stops at the first missing column, so one call adds at most one warning. The result does not
// depend on errors: with null only the warning is left out.
bool ReportMissingColumn(const TPrintProperty &property,
    const std::vector<std::unique_ptr<TPrintPropertyTextDataField>> &fields, TZubConfig &config,
    TQKErrorCascade *errors, const QString &message)
{
    const IRefZubDataBaseDescription dictionary = config.GetDataBaseDescriptionRef();
    for (const auto &field : fields) {
        if (field->ValueTyp != tdkDatabase || field->Value.startsWith(u'['))
            continue;
        // Without a dictionary no column can be confirmed, so the first ordinary database field
        // then counts as missing.
        if (dictionary && dictionary->GetDescription()->FindFieldDotted(field->Value))
            continue;
        if (errors) {
            TPrintConfigBaseObject *owner = property.Owner();
            const QStringList lines {
                (owner ? owner->DisplayName() : QString()) + u" / "_s
                    + TranslateW(property.DisplayName),
                field->Value,
            };
            errors->AddWarning(message, &lines);
        }
        return true;
    }
    return false;
}

QStringList ReadNumberedSubKeys(TZubConfig &config, const QString &folder)
{
    QStringList names = config.ReadSubKeys(folder);
    // Sorting by number matters because the order of the fields decides which placeholder they
    // fill; sorted as text, No10 would come before No2. Names without a number share one sort
    // value, and the stable sort keeps them in the order they were read.
    std::stable_sort(names.begin(), names.end(),
        [](const QString &a, const QString &b) { return ItemKeyNumber(a) < ItemKeyNumber(b); });
    return names;
}

// --- the filled value ------------------------------------------------------------------------

void TPrintDatabaseTextValue::Clear()
{
    Text.clear();
    SourceField.clear();
}

void TPrintDatabaseTextValue::SetText(const QString &text)
{
    Text = text;
    // A source column left over from an earlier SetTexts would make ResolveText format the new
    // text as a value of that column.
    SourceField.clear();
}

void TPrintDatabaseTextValue::SetTexts(const QString &text, const QString &sourceField)
{
    Text = text;
    SourceField = sourceField;
}

// --- the higher-level record -------------------------------------------------------------------

bool TPrintConfigDataFromHigherLevel::IsEqual(const TPrintConfigDataFromHigherLevel &other) const
{
    return *this == other;
}

// Path positions count from 0 at the top-level entry to count - 1 at the current assembly. index
// stays -1 for htRoot and htNone, so callers must look at the result before using it.
TPrintConfigDataFromHigherLevel::TTarget TPrintConfigDataFromHigherLevel::FindTarget(
    const QStringList &pathLevels, int &index) const
{
    index = -1;
    const int count = int(pathLevels.size());
    switch (Type) {
    case 0:
        return htRoot;
    case 1:
        if (count == 0)
            return htNone;
        // A single entry has no parent on the path, so the target is the head row of that entry.
        // With four entries the parent is index 2.
        if (count == 1) {
            index = 0;
            return htHeadOfOnlyEntry;
        }
        index = count - 2;
        return htPathEntry;
    case 2:
        // EbenenNo 0 means the current assembly and 1 its parent: in a path of four entries these
        // are index 3 and index 2. The range is tested first, so the subtraction cannot leave the
        // path.
        if (EbenenNo < 0 || EbenenNo >= count - 1)
            return htNone;
        index = count - 1 - EbenenNo;
        return htPathEntry;
    case 3:
        // Every match replaces the one before: the last, nearest the top, decides.
        for (int entry = count - 2; entry >= 0; --entry) {
            if (pathLevels.at(entry) != TypeName)
                continue;
            // The sum is formed in 64 bits because a stored correction may be any 32-bit number.
            // For the path A, B, A, C with TypeName A and correction 1, entry 2 first gives index
            // 3, then entry 0 gives the final index 1. A target outside the path is skipped and an
            // earlier hit stays.
            const qint64 target = qint64(entry) + TypeCorrection;
            if (target >= 0 && target < count)
                index = int(target);
        }
        return index >= 0 ? htPathEntry : htNone;
    default:
        return htNone;
    }
}

// --- the field
// ------------------------------------------------------------------------------------

void TPrintPropertyTextDataField::Assign(const TPrintPropertyTextDataField &other)
{
    // The filled DbValue is copied along with the settings, so a copy of a filled field can be
    // resolved without being filled again.
    Value = other.Value;
    ValueMulti.Assign(&other.ValueMulti);
    ValueTyp = other.ValueTyp;
    Sprache = other.Sprache;
    UserLanguage = other.UserLanguage;
    HigherLevel.Assign(other.HigherLevel);
    DbValue.Assign(other.DbValue);
}

bool TPrintPropertyTextDataField::IsEqual(const TPrintPropertyTextDataField &other) const
{
    return Value == other.Value && ValueMulti.IsEqual(other.ValueMulti)
        && ValueTyp == other.ValueTyp && Sprache == other.Sprache
        && HigherLevel.IsEqual(other.HigherLevel);
}

QString TPrintPropertyTextDataField::GetText(const QString &language) const
{
    return IsLanguageNeutral() ? Value : ValueMulti.GetText(language);
}

QString TPrintPropertyTextDataField::GetDisplayText(TZubConfig &config) const
{
    return FieldDisplayText(*this, config.GetViewerLanguage());
}

void TPrintPropertyTextDataField::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Value = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), QString());
    config.ReadMultiSprache(TPrintConfigBaseObject::SubPath(path, u"ValueMulti"_s), ValueMulti);
    // A missing entry reads as 0, which is tdkDatabase.
    ValueTyp = quint8(config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"ValueTyp"_s), 0));
    Sprache = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Sprache"_s), QString());
    UserLanguage = config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), 0);
    // Resets the whole record first: when the flag is off the method returns early, and a field
    // loaded a second time would otherwise keep its old level settings.
    HigherLevel = TPrintConfigDataFromHigherLevel();
    HigherLevel.AusRootKnoten
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"AusRootKnoten"_s), false);
    if (!HigherLevel.AusRootKnoten)
        return;
    const QString level = TPrintConfigBaseObject::SubPath(path, u"UseHigherLevel"_s);
    HigherLevel.Type
        = quint8(config.ReadInteger(TPrintConfigBaseObject::SubPath(level, u"Type"_s), 0));
    // The fallback 1 differs from the member's initial 0: for Type 2 a missing entry means the
    // parent, while a newly created record means the current assembly.
    HigherLevel.EbenenNo
        = config.ReadInteger(TPrintConfigBaseObject::SubPath(level, u"EbenenNo"_s), 1);
    HigherLevel.TypeName
        = config.ReadString(TPrintConfigBaseObject::SubPath(level, u"TypeName"_s), QString());
    HigherLevel.TypeCorrection
        = config.ReadInteger(TPrintConfigBaseObject::SubPath(level, u"TypeCorrection"_s), 0);
}

void TPrintPropertyTextDataField::SaveToConfig(TZubConfig &config, const QString &path) const
{
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), Value);
    config.WriteMultiSprache(TPrintConfigBaseObject::SubPath(path, u"ValueMulti"_s), ValueMulti);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"ValueTyp"_s), ValueTyp);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Sprache"_s), Sprache);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), UserLanguage);
    config.WriteBool(
        TPrintConfigBaseObject::SubPath(path, u"AusRootKnoten"_s), HigherLevel.AusRootKnoten);
    // The level settings are written only while the flag is set, matching the early return in
    // LoadFromConfig. Settings made while the flag is off do not survive saving and loading.
    if (!HigherLevel.AusRootKnoten)
        return;
    const QString level = TPrintConfigBaseObject::SubPath(path, u"UseHigherLevel"_s);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(level, u"Type"_s), HigherLevel.Type);
    config.WriteInteger(
        TPrintConfigBaseObject::SubPath(level, u"EbenenNo"_s), HigherLevel.EbenenNo);
    config.WriteString(TPrintConfigBaseObject::SubPath(level, u"TypeName"_s), HigherLevel.TypeName);
    config.WriteInteger(
        TPrintConfigBaseObject::SubPath(level, u"TypeCorrection"_s), HigherLevel.TypeCorrection);
}

// --- the property
// ------------------------------------------------------------------------------------

TPrintPropertyTextData::TPrintPropertyTextData(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

TPrintPropertyTextData::~TPrintPropertyTextData() = default;

// The returned index is one less than the placeholder number: the field at index 0 is "%1".
int TPrintPropertyTextData::AddField(std::unique_ptr<TPrintPropertyTextDataField> field)
{
    m_fields.push_back(std::move(field));
    return GetFieldCount() - 1;
}

// Destroys the field, so pointers to it from GetField or FieldPointers become invalid. Later
// fields move down by one while the format string stays as it is: after index 0 is deleted, "%2"
// shows what used to be the third field.
void TPrintPropertyTextData::DeleteField(int index)
{
    if (index < 0 || index >= GetFieldCount())
        RaiseListIndexError(index);
    m_fields.erase(m_fields.begin() + index);
}

void TPrintPropertyTextData::ExchangeFields(int i, int j)
{
    if (i < 0 || i >= GetFieldCount())
        RaiseListIndexError(i);
    if (j < 0 || j >= GetFieldCount())
        RaiseListIndexError(j);
    // Only the owning pointers change places. Pointers handed out before stay valid, but the two
    // fields now answer to each other's placeholder.
    std::swap(m_fields[size_t(i)], m_fields[size_t(j)]);
}

TPrintPropertyTextDataField *TPrintPropertyTextData::GetField(int index) const
{
    if (index < 0 || index >= GetFieldCount())
        RaiseListIndexError(index);
    return m_fields[size_t(index)].get();
}

// The pointers do not own the fields. They follow the field order and hold until a field is
// deleted or the list is cleared, assigned or loaded anew.
std::vector<TPrintPropertyTextDataField *> TPrintPropertyTextData::FieldPointers() const
{
    std::vector<TPrintPropertyTextDataField *> fields;
    for (const auto &field : m_fields)
        fields.push_back(field.get());
    return fields;
}

void TPrintPropertyTextData::Clear()
{
    m_fields.clear();
    FormatString.clear();
    FormatStringMulti.Clear();
    // With -1 the text is not language-neutral, so FormatStringMulti is the format in use.
    // NotStored also returns false for it, so a cleared text differs from a newly created one.
    UserLanguage = -1;
}

// Looks only at the format that PlaceValues would use; the other one may still hold text.
bool TPrintPropertyTextData::IsFormatEmpty() const
{
    return IsLanguageNeutral() ? FormatString.isEmpty() : FormatStringMulti.IsEmpty();
}

QString TPrintPropertyTextData::PlaceValues(
    const QStringList &values, const QStringList *languages, const QString &language) const
{
    QString format;
    if (IsLanguageNeutral()) {
        format = FormatString;
    } else {
        QString wanted = language;
        // UserLanguage counts from 1: with the languages "de" and "en", 2 selects "en". For -1, a
        // number beyond the list or no list at all, the language passed in applies.
        if (languages && UserLanguage >= 1 && UserLanguage <= languages->size())
            wanted = languages->at(UserLanguage - 1);
        format = FormatStringMulti.GetText(wanted);
    }
    // Without a format the values are printed in field order with single spaces between them:
    // three values give "%1 %2 %3".
    if (format.isEmpty() && !values.isEmpty()) {
        QStringList placeholders;
        for (qsizetype i = 1; i <= values.size(); ++i)
            placeholders.append(u'%' + QString::number(i));
        format = placeholders.join(u' ');
    }
    // Only the format gets its "#" doubled here, before the values go in. ResolveText passes
    // values that are ready for printing, and doubling the finished text would double theirs
    // again.
    return PlaceFieldValues(DoubleHashSigns(format), values);
}

QString TPrintPropertyTextData::ResolveText(
    const QStringList *languages, const QString &language) const
{
    TPrintDataObjectBase *provider = Owner() ? Owner()->DataObject() : nullptr;
    // Asked before the kinds are looked at: a provider without a value
    // formatter fails for every text.
    TVisObject *formatter = provider ? &provider->GetVisObject() : nullptr;
    QStringList values;
    for (const auto &field : m_fields) {
        // A formatter without a catalogue would hand the raw value back with
        // its "#" single.
        if (formatter && formatter->IsReady() && field->ValueTyp == tdkDatabase) {
            const QString &source = field->DbValue.SourceField;
            // The first dot separates table and column. Without a dot both names are passed on
            // empty rather than taking the whole text for one of them.
            const qsizetype dot = source.indexOf(u'.');
            const QString table = dot < 0 ? QString() : source.left(dot);
            const QString column = dot < 0 ? QString() : source.mid(dot + 1);
            values.append(formatter->GetPrintText(
                table, column, field->DbValue.Text, provider->GetLanguageCode(field->Sprache)));
        } else {
            values.append(DoubleHashSigns(field->DbValue.Text));
        }
    }
    return PlaceValues(values, languages, language);
}

void TPrintPropertyTextData::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyTextData *>(&source);
    // Assigning to itself must stop here, because clearing m_fields below would destroy the fields
    // about to be copied.
    if (!other || other == this)
        return;
    FormatString = other->FormatString;
    FormatStringMulti.Assign(&other->FormatStringMulti);
    UserLanguage = other->UserLanguage;
    m_fields.clear();
    for (const auto &field : other->m_fields) {
        // Each field is copied into a new object, since both properties own their fields and may
        // change them separately.
        auto copy = std::make_unique<TPrintPropertyTextDataField>();
        copy->Assign(*field);
        m_fields.push_back(std::move(copy));
    }
    Tables = other->Tables;
}

bool TPrintPropertyTextData::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyTextData *>(&other);
    if (!same)
        return true;
    if (FormatString != same->FormatString || UserLanguage != same->UserLanguage
        || !FormatStringMulti.IsEqual(same->FormatStringMulti)
        || GetFieldCount() != same->GetFieldCount())
        return false;
    // Fields are compared by position, so the same fields in another order count as different. The
    // equal counts checked above keep the index valid for both lists.
    for (int i = 0; i < GetFieldCount(); ++i) {
        if (!m_fields[size_t(i)]->IsEqual(*same->m_fields[size_t(i)]))
            return false;
    }
    return true;
}

bool TPrintPropertyTextData::NotStored() const
{
    return FormatString.isEmpty() && m_fields.empty() && UserLanguage == 0;
}

bool TPrintPropertyTextData::UsesField(const QString &field) const
{
    // The name must match exactly, including case. A function or control-file field with the same
    // Value does not count.
    return std::any_of(m_fields.begin(), m_fields.end(),
        [&](const auto &own) { return own->ValueTyp == tdkDatabase && own->Value == field; });
}

// The text is cleared even without an error list. As the whole field list goes, further missing
// columns in it are not reported separately.
void TPrintPropertyTextData::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    if (ReportMissingColumn(*this, m_fields, config, errors,
            u"!!Ein Text des Drucklayouts verwendet eine Spalte, die es nicht mehr gibt; "
            "der Text wurde geleert."_s))
        Clear();
}

void TPrintPropertyTextData::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Clear();
    const int olderKind
        = config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"ValueTyp"_s), -1);
    // SaveToConfig writes no ValueTyp at this level, only below the fields, so the fallback -1
    // marks the current form.
    if (olderKind == -1) {
        FormatString = config.ReadStrings(TPrintConfigBaseObject::SubPath(path, u"FormatString"_s))
                           .join(LineBreak);
        config.ReadMultiSprache(
            TPrintConfigBaseObject::SubPath(path, u"FormatStringMulti"_s), FormatStringMulti);
        UserLanguage
            = config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), 0);
        const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
        for (const QString &name : ReadNumberedSubKeys(config, folder)) {
            auto field = std::make_unique<TPrintPropertyTextDataField>();
            field->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(folder, name));
            m_fields.push_back(std::move(field));
        }
        return;
    }
    // The older form: one value at the property's own key.
    const QString value
        = config.ReadStrings(TPrintConfigBaseObject::SubPath(path, u"Value"_s)).join(LineBreak);
    const QString language
        = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Sprache"_s), QString());
    const bool fromRoot
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"AusRootKnoten"_s), false);
    // Clear has left -1 here, which would select the multilingual format; 0 makes FormatString
    // count.
    UserLanguage = 0;
    // Kind 0 was plain text and becomes the format itself. With no fields, a "%1" inside it names
    // nothing and prints as it stands.
    if (olderKind == 0) {
        FormatString = value;
        return;
    }
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    // The older numbers are not those of TPrintTextDataKind and must not be cast: 2 is a function
    // here but 1 there, and 4 is a fixed text here but 3 there. Numbers not listed become a
    // database field.
    switch (olderKind) {
    case 2:
        field->ValueTyp = tdkFunction;
        break;
    case 3:
        field->ValueTyp = tdkControlFile;
        break;
    case 4:
        field->ValueTyp = tdkFixedText;
        break;
    case 5:
        field->ValueTyp = tdkPartProperty;
        break;
    default:
        field->ValueTyp = tdkDatabase;
        break;
    }
    field->Value = value;
    field->Sprache = language;
    // The other level settings keep their initial values. Type 0 makes FindTarget return the top
    // of the catalogue.
    field->HigherLevel.AusRootKnoten = fromRoot;
    m_fields.push_back(std::move(field));
}

void TPrintPropertyTextData::SaveToConfig(TZubConfig &config, const QString &path)
{
    if (!FormatString.isEmpty())
        config.WriteStrings(TPrintConfigBaseObject::SubPath(path, u"FormatString"_s),
            FormatString.split(LineBreak));
    if (!FormatStringMulti.IsEmpty())
        config.WriteMultiSprache(
            TPrintConfigBaseObject::SubPath(path, u"FormatStringMulti"_s), FormatStringMulti);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), UserLanguage);
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
    // Numbering starts at 1 and follows the list, so that loading in number order restores the
    // placeholder positions.
    for (int i = 0; i < GetFieldCount(); ++i)
        m_fields[size_t(i)]->SaveToConfig(
            config, TPrintConfigBaseObject::SubPath(folder, u"No"_s + QString::number(i + 1)));
}

QString TPrintPropertyTextData::DisplayText() const
{
    TZubConfig *config = OwnerConfig(*this);
    const QString viewerLanguage = config ? config->GetViewerLanguage() : QString();
    QStringList forms;
    for (const auto &field : m_fields)
        forms.append(FieldDisplayText(*field, viewerLanguage));
    QString text = StripPictureReferences(PlaceValues(forms, nullptr, viewerLanguage));
    // Line breaks and tabs become spaces so that the description fits on one line.
    text.replace(LineBreak, u" "_s);
    text.replace(u'\t', u' ');
    if (!text.isEmpty() && UserLanguage > 0)
        text += u" ("_s + QString::number(UserLanguage) + u')';
    return text;
}

quint32 TPrintPropertyTextData::GetAllowedKinds() const
{
    TPrintConfigBaseObject *owner = Owner();
    // The owner's method takes a non-const property, hence the cast in this const method.
    return owner ? owner->GetAllowedFieldKinds(const_cast<TPrintPropertyTextData *>(this)) : tdbAll;
}
