/*
 * Holds the discount percentages as categories that each own an ordered list of group cells, and
 * moves them to and from the configuration and a delimited text file. Almost every change to a
 * cell goes through TRabattCategory::SetGroup, which replaces by name, so repeated names merge on
 * loading and importing. SetValue and FindOrAddCategory also keep the groups of the categories
 * alike, whereas Load takes them as stored. TRabatt joins the table with the list of catalogue
 * fields and loads or saves both under one path.
 */
#include "quotation/zub_discounts.h"

#include "config/zub_config_routines.h"

#include "quotation/zub_quotation_config_batch.h"

#include "exchange/zub_table_file.h"
#include "foundation/containers/zub_maps.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// A percentage as the exchange file writes it: two decimals, the user's
// decimal separator.
QString PercentText(const TZubDecimal &value)
{
    // ToFixedText yields "." as separator, which is then swapped: with a decimal comma, 12.5 is
    // written as "12,50".
    QString text = value.ToFixedText(2);
    return text.replace(u'.', DefaultFormatSettings().DecimalSeparator);
}

// A number in the user's format (the decimal separator of the locale); 0
// when the text is none.
TZubDecimal LocaleNumber(const QString &text)
{
    // With a decimal comma "12,5" gives 12.5, while "1.250,00" gives 0: the "." is not taken for a
    // thousands separator, since guessing could turn one number into a quite different one.
    QString plain = text.trimmed();
    const QChar decimal = DefaultFormatSettings().DecimalSeparator;
    // the other of "." and "," is no decimal character here
    if (plain.contains(decimal == u'.' ? u',' : u'.'))
        return 0;
    plain.replace(decimal, u'.');
    return TZubDecimal::Parse(plain);
}

// A stored number ("12.5", also "12,5"); 0 when missing or no number.
TZubDecimal ReadDecimal(TZubConfig &config, const QString &key, const QString &name)
{
    return TZubDecimal::Parse(config.ReadAttribute(key, name));
}

} // namespace

// --- categories ----------------------------------------------------------------------------

TRabattCategory::TRabattCategory(const QString &name)
    : Name(name)
{
}

TRabattsatzRec &TRabattCategory::Group(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_groups[size_t(index)];
}

const TRabattsatzRec &TRabattCategory::Group(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return m_groups[size_t(index)];
}

// Exact comparison; the first match counts. The result is valid until a group is set or deleted,
// as both can shift the cells.
int TRabattCategory::IndexOfGroup(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_groups[size_t(i)].Group == name)
            return i;
    }
    return -1;
}

// The pointer leads into the vector of cells, so it must not be kept across SetGroup, DeleteGroup
// or Clear.
TRabattsatzRec *TRabattCategory::FindGroup(const QString &name)
{
    const int index = IndexOfGroup(name);
    return index < 0 ? nullptr : &m_groups[size_t(index)];
}

// Replacing a cell also moves it: setting A in A, B, C gives B, C, A. In the first category this
// changes the column order of the exported text. A caller that wants to keep the place changes the
// cell through FindGroup instead.
void TRabattCategory::SetGroup(
    const QString &name, const TZubDecimal &percent, const TZubDecimal &limit)
{
    DeleteGroup(name);
    m_groups.push_back({ name, percent, limit });
}

void TRabattCategory::DeleteGroup(const QString &name)
{
    // An unknown name arrives as -1, which DeleteGroupAt ignores, so SetGroup can call this for
    // new names too.
    DeleteGroupAt(IndexOfGroup(name));
}

void TRabattCategory::DeleteGroupAt(int index)
{
    if (index >= 0 && index < Count())
        m_groups.erase(m_groups.begin() + index);
}

// --- the table -----------------------------------------------------------------------------

TRabattCategory &TRabattsatzRecs::Category(int index) const
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    return *m_categories[size_t(index)];
}

int TRabattsatzRecs::IndexOfCategory(const QString &name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_categories[size_t(i)]->Name == name)
            return i;
    }
    return -1;
}

// The pointer has the same short life as that of FindGroup: setting or deleting a group of the
// category ends it.
TRabattsatzRec *TRabattsatzRecs::Find(const QString &category, const QString &group) const
{
    const int index = IndexOfCategory(category);
    return index < 0 ? nullptr : m_categories[size_t(index)]->FindGroup(group);
}

// The categories live on the heap behind unique pointers, so the returned reference stays valid
// when the vector grows. It ends when the category is deleted or the table is cleared or loaded.
TRabattCategory &TRabattsatzRecs::FindOrAddCategory(const QString &name)
{
    const int index = IndexOfCategory(name);
    if (index >= 0)
        return *m_categories[size_t(index)];
    auto category = std::make_unique<TRabattCategory>(name);
    // The first category serves as the pattern for the columns. An empty table has none, so its
    // first category starts without groups.
    if (!m_categories.empty()) {
        const TRabattCategory &first = *m_categories.front();
        for (int i = 0; i < first.Count(); ++i)
            category->SetGroup(first.Group(i).Group, 0, 0);
    }
    m_categories.push_back(std::move(category));
    return *m_categories.back();
}

void TRabattsatzRecs::AddCategory(const QString &name)
{
    FindOrAddCategory(name);
}

// Takes ownership in both cases. When the name exists, only the cells are carried over, replacing
// equal groups and adding new ones; groups that only the existing category has stay, and the
// descriptions of the passed object are dropped with it.
void TRabattsatzRecs::AddCategoryObject(std::unique_ptr<TRabattCategory> category)
{
    const int index = IndexOfCategory(category->Name);
    if (index < 0) {
        m_categories.push_back(std::move(category));
        return;
    }
    TRabattCategory &existing = *m_categories[size_t(index)];
    for (int i = 0; i < category->Count(); ++i) {
        const TRabattsatzRec &cell = category->Group(i);
        existing.SetGroup(cell.Group, cell.Percent, cell.Limit);
    }
}

void TRabattsatzRecs::SetValue(const QString &category, const QString &group,
    const TZubDecimal &percent, const TZubDecimal &limit)
{
    FindOrAddCategory(category).SetGroup(group, percent, limit);
    // SetGroup has changed only the named category, so the others are brought level here. With X
    // and Y both holding A, setting B to 5 in X leaves Y with A and B, the latter at 0. Cells
    // already there keep their values and places.
    for (const auto &each : m_categories) {
        if (each->IndexOfGroup(group) < 0)
            each->SetGroup(group, 0, 0);
    }
}

void TRabattsatzRecs::DeleteGroup(const QString &name)
{
    for (const auto &category : m_categories)
        category->DeleteGroup(name);
}

void TRabattsatzRecs::RenameGroup(const QString &oldName, const QString &newName)
{
    for (const auto &category : m_categories) {
        if (TRabattsatzRec *cell = category->FindGroup(oldName))
            cell->Group = newName;
    }
}

// All categories are searched, not just the first, because a loaded configuration may hold
// different groups in different categories. The first category still determines the start of the
// order.
void TRabattsatzRecs::GroupNames(QStringList &names) const
{
    names.clear();
    for (const auto &category : m_categories) {
        for (int i = 0; i < category->Count(); ++i) {
            const QString &name = category->Group(i).Group;
            if (!names.contains(name))
                names.append(name);
        }
    }
}

void TRabattsatzRecs::DeleteCategory(int index)
{
    if (index < 0 || index >= Count())
        RaiseListIndexError(index);
    m_categories.erase(m_categories.begin() + index);
}

void TRabattsatzRecs::ClearGroups()
{
    for (const auto &category : m_categories)
        category->Clear();
}

void TRabattsatzRecs::Load(TZubConfig &config, const QString &key)
{
    // The old table is gone before anything is read, and a missing count leaves it empty.
    Clear();
    UseLimit = config.ReadAttributeBool(key, u"UseLimit"_s, false);
    const int count = config.ReadAttributeInteger(key, u"Count"_s, 0);
    for (int i = 0; i < count; ++i) {
        const QString categoryKey = ConfigSubKey(key, u"MatCategory"_s + QString::number(i));
        auto category = std::make_unique<TRabattCategory>(
            config.ReadAttribute(categoryKey, u"MatCategory"_s));
        config.ReadMultiSprache(
            ConfigSubKey(categoryKey, u"Descriptions"_s), category->Descriptions);
        const int groups = config.ReadAttributeInteger(categoryKey, u"Count"_s, 0);
        for (int j = 0; j < groups; ++j) {
            const QString groupKey
                = ConfigSubKey(categoryKey, u"DiscountGroup"_s + QString::number(j));
            // A group stored twice in a category ends up as one cell, with the later values and at
            // the later place.
            category->SetGroup(config.ReadAttribute(groupKey, u"DiscountGroup"_s),
                ReadDecimal(config, groupKey, u"Percent"_s),
                ReadDecimal(config, groupKey, u"Limit"_s));
        }
        // Categories of the same name are merged here, so the table can end up with fewer than
        // count entries.
        AddCategoryObject(std::move(category));
    }
}

void TRabattsatzRecs::Save(TZubConfig &config, const QString &key) const
{
    TQuotationConfigBatch batch(config);
    // The entries are numbered from 0, so without the deletion a table shrunk from five categories
    // to three would leave the keys of numbers 3 and 4 behind.
    config.DeleteKey(key);
    config.WriteAttributeInteger(key, u"Count"_s, Count());
    config.WriteAttributeBool(key, u"UseLimit"_s, UseLimit);
    for (int i = 0; i < Count(); ++i) {
        const TRabattCategory &category = *m_categories[size_t(i)];
        const QString categoryKey = ConfigSubKey(key, u"MatCategory"_s + QString::number(i));
        config.WriteAttribute(categoryKey, u"MatCategory"_s, category.Name);
        config.WriteAttributeInteger(categoryKey, u"Count"_s, category.Count());
        config.WriteMultiSprache(
            ConfigSubKey(categoryKey, u"Descriptions"_s), category.Descriptions);
        for (int j = 0; j < category.Count(); ++j) {
            const TRabattsatzRec &cell = category.Group(j);
            const QString groupKey
                = ConfigSubKey(categoryKey, u"DiscountGroup"_s + QString::number(j));
            config.WriteAttribute(groupKey, u"DiscountGroup"_s, cell.Group);
            // Written with all decimals and a "." whatever the locale, unlike the two rounded
            // decimals of ExportText, so that Load gets the same value back on any system.
            config.WriteAttribute(groupKey, u"Percent"_s, cell.Percent.ToText());
            config.WriteAttribute(groupKey, u"Limit"_s, cell.Limit.ToText());
        }
    }
}

void TRabattsatzRecs::LoadFromFile(const QString &fileName, const QString &key)
{
    // Tested before Load, which would clear the present table first.
    if (!QFile::exists(fileName))
        return;
    TZubConfigExe file;
    file.OpenConfigFile(fileName, true);
    Load(file, key);
}

void TRabattsatzRecs::SaveToFile(const QString &fileName, const QString &key) const
{
    TZubConfigExe file;
    file.OpenConfigFile(fileName, true);
    Save(file, key);
}

void TRabattsatzRecs::ExportText(const QString &fileName, QChar separator) const
{
    if (m_categories.empty())
        throw QKException(TranslateW(u"!!Die Rabatttabelle ist leer."_s));
    // The first category sets the columns for the whole file; a group found only in later
    // categories is not exported.
    const TRabattCategory &first = *m_categories.front();
    QStringList lines;
    QString header;
    // Each name is preceded by the separator, which leaves the first column empty for the category
    // names: groups A and B with ";" give ";A;B".
    for (int j = 0; j < first.Count(); ++j)
        header += separator + first.Group(j).Group;
    lines.append(header);
    for (const auto &category : m_categories) {
        QString text = category->Name;
        for (int j = 0; j < first.Count(); ++j) {
            // a category without a group of the first one (a hand-edited
            // configuration) writes 0 there
            const TRabattsatzRec *cell = category->FindGroup(first.Group(j).Group);
            text += separator + PercentText(cell ? cell->Percent : TZubDecimal());
        }
        lines.append(text);
    }
    WriteTextFile(fileName, lines.join(u"\r\n"_s), TextModeAnsi);
}

void TRabattsatzRecs::ImportText(const QString &fileName, QChar separator, bool addNewCategories)
{
    if (!QFile::exists(fileName))
        throw QKException(TranslateW(u"!!Datei nicht gefunden: "_s) + fileName);
    TQKExcel table;
    table.SetSeparator(QString(separator));
    table.Open(fileName);
    const int columns = table.ColCount();
    const int rows = table.RowCount();
    // The cell of column 0 is kept as well, though it names no group, so that groups and table
    // cells share the same column index.
    QStringList groups;
    for (int column = 0; column < columns; ++column)
        groups.append(table.GetCell(column, 0));
    for (int row = 1; row < rows; ++row) {
        const QString category = table.GetCell(0, row);
        if (!addNewCategories && IndexOfCategory(category) < 0)
            continue;
        // Each SetValue moves its cell to the end of the category, so after a row its groups stand
        // in the order of the file, behind those the file lacks. A new category arises with its
        // first cell, so a file with a single column adds none. Limits of imported cells become 0.
        for (int column = 1; column < columns; ++column)
            SetValue(category, groups[column], LocaleNumber(table.GetCell(column, row)), 0);
    }
    table.Close();
}

// --- fields and the whole -----------------------------------------------------------------

void TDBFields::Load(TZubConfig &config, const QString &key)
{
    Clear();
    const int count = config.ReadAttributeInteger(key, u"Count"_s, 0);
    for (int i = 0; i < count; ++i) {
        const QString fieldKey = ConfigSubKey(key, u"Felder"_s + QString::number(i));
        // Only a stored "0" hides a field; a missing or other value counts as visible.
        Add({ config.ReadAttribute(fieldKey, u"Name"_s),
            config.ReadAttribute(fieldKey, u"TabAndFeld"_s),
            config.ReadAttribute(fieldKey, u"Visible"_s) != u"0" });
    }
}

void TDBFields::Save(TZubConfig &config, const QString &key) const
{
    TQuotationConfigBatch batch(config);
    // Removes numbered entries beyond the new count, which would otherwise remain from a longer
    // list.
    config.DeleteKey(key);
    config.WriteAttributeInteger(key, u"Count"_s, Count());
    for (int i = 0; i < Count(); ++i) {
        const TDBField &field = Item(i);
        const QString fieldKey = ConfigSubKey(key, u"Felder"_s + QString::number(i));
        config.WriteAttribute(fieldKey, u"Name"_s, field.Name);
        config.WriteAttribute(fieldKey, u"TabAndFeld"_s, field.TabAndFeld);
        config.WriteAttribute(fieldKey, u"Visible"_s, field.Visible ? u"1"_s : u"0"_s);
    }
}

TRabatt::TRabatt(QObject *owner)
    : QObject(owner)
{
}

void TRabatt::Load(TZubConfig &config, const QString &path)
{
    m_recs.Load(config, ConfigSubKey(path, u"Discounts"_s));
    m_fields.Load(config, ConfigSubKey(path, u"DiscountDBFields"_s));
    // Set last, so a load that raises does not mark the object as loaded.
    m_loaded = true;
}

void TRabatt::Save(TZubConfig &config, const QString &path)
{
    // Spans both parts; the two Save methods open their own batches inside this one.
    TQuotationConfigBatch batch(config);
    m_recs.Save(config, ConfigSubKey(path, u"Discounts"_s));
    m_fields.Save(config, ConfigSubKey(path, u"DiscountDBFields"_s));
}

#include "moc_zub_discounts.cpp"
