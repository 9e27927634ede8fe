/*
 * Holds column layouts as lists of owned column objects and answers lookups on them by name,
 * table, kind, language or visibility. Layouts own their columns through unique_ptr and hand out
 * plain pointers, which stay good until the column is removed or replaced. Copying runs through
 * the Assign methods: a level copies its layout part first, the layout clones its columns and
 * copies its matrix options, and those may hold a further layout that is copied the same way.
 * Level descriptions own whole levels, and the cache at the end shares such descriptions by name.
 */
#include "model/zub_parts_list_layout.h"

#include "foundation/core/zub_exception.h"
#include "foundation/containers/zub_maps.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Bracketed names

namespace FieldLayout
{

QString BracketText(const QString &text)
{
    return u'[' + text + u']';
}

bool IsBracketed(const QString &text)
{
    // The size test keeps a lone "[" or "]" out and lets "[]" through, so UnbracketText("[]")
    // gives an empty text and UnbracketText("[") gives "[" back.
    return text.size() > 1 && text.startsWith(u'[') && text.endsWith(u']');
}

QString UnbracketText(const QString &text)
{
    // (qualified: the foundation's IsBracketed of more than two characters
    // would be found for the QString argument as well)
    return FieldLayout::IsBracketed(text) ? text.mid(1, text.size() - 2) : text;
}

} // namespace FieldLayout

// ---------------------------------------------------------------------------
// TStuecklistenFeld

void TStuecklistenFeld::SetName(const QString &name)
{
    m_name = name;
}

// A subclass has to override this: the copy made here is a plain TStuecklistenFeld, so Assign and
// AddMissing of a layout would otherwise lose the subclass and its extra members.
std::unique_ptr<TStuecklistenFeld> TStuecklistenFeld::Clone() const
{
    return std::make_unique<TStuecklistenFeld>(*this);
}

QString TStuecklistenFeld::GetTableName() const
{
    // The split is at the first point: "A.B.C" gives table "A" and field "B.C". A name without a
    // point gives an empty table and an empty field, so it is found by its whole name through
    // FindFeld.
    const qsizetype dot = m_name.indexOf(u'.');
    return dot < 0 ? QString() : m_name.left(dot);
}

QString TStuecklistenFeld::GetFieldName() const
{
    const qsizetype dot = m_name.indexOf(u'.');
    return dot < 0 ? QString() : m_name.mid(dot + 1);
}

// The name is copied as a member, without a call of SetName, so a subclass that derives data from
// the name in its SetName must bring that data along itself.
void TStuecklistenFeld::Assign(const TStuecklistenFeld &other)
{
    if (&other == this)
        return;
    *this = other;
}

// ---------------------------------------------------------------------------
// Matrix options

TStuecklistenFelderMatrixOptionen::TStuecklistenFelderMatrixOptionen() = default;
// Defined here and not in the header, where TStuecklistenFelder is still incomplete at the class;
// the unique_ptr to it needs the full type to delete it.
TStuecklistenFelderMatrixOptionen::~TStuecklistenFelderMatrixOptionen() = default;

void TStuecklistenFelderMatrixOptionen::Reset()
{
    // Goes through the function, not the flag, so that the product dialog layout is freed together
    // with switching off. The numbers below repeat the initial values in the header and have to
    // change with them.
    SetMatrixEnabled(*this, false);
    Width = 3;
    Height = 15;
    HeadingText.Clear();
    HeadingFields.clear();
}

void TStuecklistenFelderMatrixOptionen::Assign(const TStuecklistenFelderMatrixOptionen &other)
{
    if (&other == this)
        return;
    // Comes before the dialog is copied: afterwards this object has a product dialog exactly when
    // the other is enabled, so the copy below finds a target to fill.
    SetMatrixEnabled(*this, other.m_enabled);
    Width = other.Width;
    Height = other.Height;
    HeadingText.Assign(&other.HeadingText);
    HeadingFields = other.HeadingFields;
    // The dialog is a layout with matrix options of its own, so this call recurses through nested
    // dialogs until one has its matrix switched off.
    if (m_productDialog && other.m_productDialog)
        m_productDialog->Assign(other.m_productDialog.get());
}

// The one place that changes the flag, which keeps flag and dialog in step. Enabling twice keeps
// the existing dialog and its columns; a newly made dialog starts with its own matrix off, so the
// nesting ends there.
void SetMatrixEnabled(TStuecklistenFelderMatrixOptionen &options, bool enabled)
{
    options.m_enabled = enabled;
    if (!enabled)
        options.m_productDialog.reset();
    else if (!options.m_productDialog)
        options.m_productDialog = std::make_unique<TStuecklistenFelder>();
}

// ---------------------------------------------------------------------------
// TStuecklistenFelder

TStuecklistenFelder::~TStuecklistenFelder() = default;

// Not virtual, and limited to the layout part: on a TEbenenDaten the name, captions, colours and
// sort field stay as they are. Pointers to the columns are invalid afterwards.
void TStuecklistenFelder::Clear()
{
    m_fields.clear();
    Matrix.Reset();
    KeyFeld.clear();
    KeyFeld3D.clear();
}

TStuecklistenFeld *TStuecklistenFelder::Add(std::unique_ptr<TStuecklistenFeld> column)
{
    if (!column)
        throw QKException(u"TStuecklistenFelder.Add: no column given"_s);
    m_fields.push_back(std::move(column));
    // The pointer stays valid when the vector grows, since growing moves the unique_ptrs and not
    // the columns.
    return m_fields.back().get();
}

TStuecklistenFeld *TStuecklistenFelder::Insert(int index, std::unique_ptr<TStuecklistenFeld> column)
{
    if (!column)
        throw QKException(u"TStuecklistenFelder.Insert: no column given"_s);
    // An index equal to Count() is allowed and appends; with 3 columns 0 to 3 are accepted.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    return m_fields.insert(m_fields.begin() + index, std::move(column))->get();
}

void TStuecklistenFelder::DeleteByName(const QString &name)
{
    std::erase_if(m_fields, [&name](const auto &column) { return column->Name() == name; });
}

void TStuecklistenFelder::Delete(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_fields.erase(m_fields.begin() + index);
}

void TStuecklistenFelder::DeleteNames(const QStringList &names)
{
    // Goes through the virtual DeleteByName, so an override sees each name. Names not in the
    // layout have no effect.
    for (const QString &name : names)
        DeleteByName(name);
}

void TStuecklistenFelder::DeleteTable(const QString &table)
{
    // Runs backwards because Delete moves the later columns down: if columns 2 and 3 both match,
    // deleting 3 first leaves 2 in its place, while a forward loop would step over the second one.
    for (int i = Count() - 1; i >= 0; --i) {
        if (m_fields[size_t(i)]->GetTableName() == table)
            Delete(i);
    }
}

std::unique_ptr<TStuecklistenFeld> TStuecklistenFelder::SetFeld(
    int index, std::unique_ptr<TStuecklistenFeld> column)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    if (!column)
        throw QKException(u"TStuecklistenFelder.SetFeld: no column given"_s);
    // After the swap the parameter holds the old column, which passes to the caller; dropping the
    // result frees it.
    std::swap(m_fields[size_t(index)], column);
    return column;
}

TStuecklistenFeld *TStuecklistenFelder::GetFeld(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_fields[size_t(index)].get();
}

TStuecklistenFeld *TStuecklistenFelder::FindFeld(const QString &name, quint8 kind) const
{
    for (const auto &column : m_fields) {
        // Kind 0 means any kind here, so a column of usage kind 0 can't be asked for specifically;
        // IndexOfFeldOfKind does that.
        if (column->Name() == name && (kind == 0 || column->UsageKind == kind))
            return column.get();
    }
    return nullptr;
}

TStuecklistenFeld *TStuecklistenFelder::FindTableFeld(
    const QString &table, const QString &field, quint8 kind) const
{
    return FindFeld(table + u'.' + field, kind);
}

int TStuecklistenFelder::IndexOfFeldOfKind(
    const QString &table, const QString &field, quint8 kind) const
{
    const QString name = table + u'.' + field;
    for (int i = 0; i < Count(); ++i) {
        const TStuecklistenFeld *column = m_fields[size_t(i)].get();
        // Unlike in FindFeld, kind 0 is no wildcard: it matches columns whose UsageKind is 0.
        if (column->UsageKind == kind && column->Name() == name)
            return i;
    }
    return -1;
}

int TStuecklistenFelder::IndexOfFieldName(const QString &field, int start) const
{
    // A negative start counts as 0 and a start past the end gives -1, so a caller can walk through
    // the matches by passing the last result plus 1.
    for (int i = std::max(start, 0); i < Count(); ++i) {
        if (m_fields[size_t(i)]->GetFieldName() == field)
            return i;
    }
    return -1;
}

int TStuecklistenFelder::IndexOfTableField(
    const QString &table, const QString &field, int start) const
{
    for (int i = std::max(start, 0); i < Count(); ++i) {
        const TStuecklistenFeld *column = m_fields[size_t(i)].get();
        if (column->GetFieldName() == field && column->GetTableName() == table)
            return i;
    }
    return -1;
}

int TStuecklistenFelder::IndexOfTableFieldLanguage(
    const QString &table, const QString &field, const QString &language, int start) const
{
    for (int i = std::max(start, 0); i < Count(); ++i) {
        const TStuecklistenFeld *column = m_fields[size_t(i)].get();
        // The language is compared exactly, so an empty one finds the columns that have no
        // language set.
        if (column->GetFieldName() == field && column->GetTableName() == table
            && column->Language == language)
            return i;
    }
    return -1;
}

bool TStuecklistenFelder::ContainsTable(const QString &table) const
{
    return std::any_of(m_fields.begin(), m_fields.end(),
        [&table](const auto &column) { return column->GetTableName() == table; });
}

int TStuecklistenFelder::VisibleCount() const
{
    return int(std::count_if(
        m_fields.begin(), m_fields.end(), [](const auto &column) { return column->Visible; }));
}

TStuecklistenFeld *TStuecklistenFelder::GetVisibleFeld(int n) const
{
    if (n < 0)
        return nullptr;
    for (const auto &column : m_fields) {
        // The countdown runs for visible columns only, as && skips it for hidden ones. With
        // visible, hidden, visible and n = 1, the first column lowers n to 0, the hidden one
        // leaves it, and the third is returned.
        if (column->Visible && n-- == 0)
            return column.get();
    }
    return nullptr;
}

TStuecklistenFeld *TStuecklistenFelder::GetKeyFeld() const
{
    return FindFeld(KeyFeld);
}

TStuecklistenFeld *TStuecklistenFelder::GetKeyFeld3D() const
{
    // The fallback depends on the name being empty, not on the search: a KeyFeld3D that names no
    // column gives nullptr, not the KeyFeld column.
    return KeyFeld3D.isEmpty() ? GetKeyFeld() : FindFeld(KeyFeld3D);
}

void TStuecklistenFelder::Assign(const TStuecklistenFelder *other)
{
    // Must precede Clear, which would otherwise empty the source as well.
    if (other == this)
        return;
    Clear();
    if (!other)
        return;
    // Clone keeps the class of each column. The copies go straight into the vector, so an override
    // of Add is not called.
    for (const auto &column : other->m_fields)
        m_fields.push_back(column->Clone());
    Matrix.Assign(other->Matrix);
    KeyFeld = other->KeyFeld;
    KeyFeld3D = other->KeyFeld3D;
}

void TStuecklistenFelder::AddMissing(const TStuecklistenFelder &other)
{
    if (&other == this)
        return;
    for (const auto &column : other.m_fields) {
        // Searches by name regardless of kind, and in the growing list: a name the other layout
        // holds twice is appended once, with its first column. Matrix options and key fields are
        // left alone.
        if (!FindFeld(column->Name()))
            m_fields.push_back(column->Clone());
    }
}

// ---------------------------------------------------------------------------
// TEbenenDaten

TEbenenDaten::TEbenenDaten()
    : LinkColor { QColor(255, 255, 0), QColor(255, 128, 128), QColor(0, 255, 0),
        QColor(255, 128, 128) }
{
    // The array has no initialiser in the class, so its elements would be indeterminate without
    // this.
    LinkForm.fill(5);
}

void TEbenenDaten::Assign(const TEbenenDaten *other)
{
    if (other == this)
        return;
    // With no other level this clears the layout part, while the level's own settings below stay
    // unchanged. Levels can't be copied by the language, so a new member has to be added to this
    // list to be copied.
    TStuecklistenFelder::Assign(other);
    if (!other)
        return;
    Name = other->Name;
    Caption.Assign(&other->Caption);
    SortFeld = other->SortFeld;
    BlattIndexFeld = other->BlattIndexFeld;
    LinkColor = other->LinkColor;
    LinkForm = other->LinkForm;
    HeadingText.Assign(&other->HeadingText);
    HeadingFields = other->HeadingFields;
    HeadingText2.Assign(&other->HeadingText2);
    HeadingFields2 = other->HeadingFields2;
    Icon = other->Icon;
    IconTransparent = other->IconTransparent;
}

TStuecklistenFeld *TEbenenDaten::GetSortFeld() const
{
    return FindFeld(SortFeld);
}

TStuecklistenFeld *TEbenenDaten::GetBlattIndexFeld() const
{
    return FindFeld(BlattIndexFeld);
}

// ---------------------------------------------------------------------------
// TStuecklistenFelderEditListe

TStuecklistenFelderEdit *TStuecklistenFelderEditListe::Add(
    std::unique_ptr<TStuecklistenFelderEdit> item)
{
    if (!item)
        throw QKException(u"TStuecklistenFelderEditListe.Add: no layout given"_s);
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

TStuecklistenFelderEdit *TStuecklistenFelderEditListe::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_items[size_t(index)].get();
}

TStuecklistenFelderEdit *TStuecklistenFelderEditListe::Find(const QString &name) const
{
    for (const auto &item : m_items) {
        if (item->Name == name)
            return item.get();
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// TStuecklistenDescription

TEbenenDaten *TStuecklistenDescription::Add(std::unique_ptr<TEbenenDaten> level)
{
    if (!level)
        throw QKException(u"TStuecklistenDescription.Add: no level given"_s);
    m_levels.push_back(std::move(level));
    return m_levels.back().get();
}

TEbenenDaten *TStuecklistenDescription::GetEbene(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_levels[size_t(index)].get();
}

TEbenenDaten *TStuecklistenDescription::FindEbene(const QString &name) const
{
    // Searches from the back, so of several levels with one name the one added last wins.
    for (auto it = m_levels.rbegin(); it != m_levels.rend(); ++it) {
        if ((*it)->Name == name)
            return it->get();
    }
    return nullptr;
}

TEbenenDaten *TStuecklistenDescription::GetStandardEbene() const
{
    if (TEbenenDaten *standard = FindEbene(StandardLevel))
        return standard;
    // Also reached when StandardLevel names a level that isn't there, so nullptr comes back only
    // from an empty description.
    return m_levels.empty() ? nullptr : m_levels.front().get();
}

TEbenenDaten *TStuecklistenDescription::GetEbeneOrStandard(const QString &name) const
{
    if (TEbenenDaten *level = FindEbene(name))
        return level;
    return GetStandardEbene();
}

void TStuecklistenDescription::Assign(const TStuecklistenDescription &other)
{
    if (&other == this)
        return;
    m_levels.clear();
    for (const auto &level : other.m_levels) {
        // Each copy is made as a plain TEbenenDaten, whatever class the source level has.
        auto copy = std::make_unique<TEbenenDaten>();
        copy->Assign(level.get());
        m_levels.push_back(std::move(copy));
    }
    StandardLevel = other.StandardLevel;
}

// ---------------------------------------------------------------------------
// TStuecklistenDescriptionCache

void TStuecklistenDescriptionCache::Put(
    const QString &name, const IRefStuecklistenDescription &reference)
{
    const int index = IndexOf(name);
    if (index >= 0) {
        // Names and references are parallel lists, with one index for both; replacing keeps the
        // position, and the appends below have to stay together.
        m_references[size_t(index)] = reference;
        return;
    }
    m_names.append(name);
    m_references.push_back(reference);
}

IRefStuecklistenDescription TStuecklistenDescriptionCache::Get(const QString &name) const
{
    const int index = IndexOf(name);
    // The result shares ownership, so a description stays alive for its holder after the cache is
    // cleared or the entry replaced.
    return index < 0 ? IRefStuecklistenDescription() : m_references[size_t(index)];
}

void TStuecklistenDescriptionCache::Clear()
{
    m_names.clear();
    m_references.clear();
}
