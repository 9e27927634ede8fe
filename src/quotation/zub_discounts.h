#pragma once

// The dealer's discount table of quotes and orders: for every material
// category (a value of a configured catalogue field) and every discount
// group, a signed percentage (negative a discount, positive a surcharge) and
// the position price above which it applies. Kept in the configuration under
// QUOTATION\Quote\Discount or QUOTATION\Order\Discount, exchanged with other
// installations as a delimited text file or a configuration-format XML file.
// Names compare case-sensitively; the first match wins.

#include "foundation/text/zub_decimal.h"
#include "model/zub_multi_sprache.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TZubConfig;

// One cell of the table.
struct TRabattsatzRec {
    QString Group;
    // exact decimals, as the configuration stores them
    TZubDecimal Percent;
    TZubDecimal Limit; // 0 or more
};

// One material category with its groups, in their order.
class TRabattCategory
{
public:
    explicit TRabattCategory(const QString &name = QString());

    QString Name;
    TZubMultiSprache Descriptions;

    int Count() const { return int(m_groups.size()); }
    // Index errors raise the list's index error.
    TRabattsatzRec &Group(int index);
    const TRabattsatzRec &Group(int index) const;
    int IndexOfGroup(const QString &name) const;
    TRabattsatzRec *FindGroup(const QString &name);
    // A group of that name is removed first; the cell goes to the end.
    void SetGroup(const QString &name, const TZubDecimal &percent, const TZubDecimal &limit);
    void DeleteGroup(const QString &name);
    // Ignored outside the range.
    void DeleteGroupAt(int index);
    void Clear() { m_groups.clear(); }
    void SetDescriptions(const TZubMultiSprache &texts) { Descriptions.Assign(&texts); }

private:
    std::vector<TRabattsatzRec> m_groups;
};

// The table: the categories in their order. The editing operations keep the
// same groups in every category; the first category's group order is the
// column order.
class TRabattsatzRecs
{
public:
    bool UseLimit = false;

    int Count() const { return int(m_categories.size()); }
    // Index errors raise the list's index error.
    TRabattCategory &Category(int index) const;
    int IndexOfCategory(const QString &name) const;
    // The cell; nothing when the category or the group is missing.
    TRabattsatzRec *Find(const QString &category, const QString &group) const;

    // The category, else a new one at the end with the first category's
    // groups at 0 / 0.
    TRabattCategory &FindOrAddCategory(const QString &name);
    // Nothing when the name exists.
    void AddCategory(const QString &name);
    // An existing category of the same name takes the object's groups.
    void AddCategoryObject(std::unique_ptr<TRabattCategory> category);
    // Sets the cell (a new category or group as needed); every category that
    // lacks the group gets it at 0 / 0.
    void SetValue(
        const QString &category, const QString &group, const TZubDecimal &percent,
        const TZubDecimal &limit);
    void DeleteGroup(const QString &name);
    void RenameGroup(const QString &oldName, const QString &newName);
    // The distinct group names in order of first appearance.
    void GroupNames(QStringList &names) const;
    void DeleteCategory(int index);
    void Clear() { m_categories.clear(); }
    void ClearGroups();

    // The table under key (P\Discounts); Save replaces the key as a whole,
    // in one batch of the configuration.
    void Load(TZubConfig &config, const QString &key);
    void Save(TZubConfig &config, const QString &key) const;
    // The same in a configuration file of its own; a missing file changes
    // nothing on loading.
    void LoadFromFile(const QString &fileName, const QString &key);
    void SaveToFile(const QString &fileName, const QString &key) const;

    // The text exchange file: a header line of the groups, one line per
    // category with its percentages (two decimals, the locale's separator),
    // in the ANSI code page; limits and descriptions are not written. Raises
    // on an empty table.
    void ExportText(const QString &fileName, QChar separator) const;
    // Sets the percentages of the file's cells (limits to 0), new groups for
    // every category; rows of unknown categories only with addNewCategories.
    void ImportText(const QString &fileName, QChar separator, bool addNewCategories);

private:
    std::vector<std::unique_ptr<TRabattCategory>> m_categories;
};

// A catalogue field offered for material categories.
struct TDBField {
    QString Name;
    QString TabAndFeld; // "TABLE.FIELD"
    bool Visible = true;
};

class TDBFields
{
public:
    int Count() const { return int(m_items.size()); }
    TDBField &Item(int index) { return m_items.at(size_t(index)); }
    const TDBField &Item(int index) const { return m_items.at(size_t(index)); }
    void Add(const TDBField &field) { m_items.push_back(field); }
    void Clear() { m_items.clear(); }
    void Load(TZubConfig &config, const QString &key);
    void Save(TZubConfig &config, const QString &key) const;

private:
    std::vector<TDBField> m_items;
};

// The discount table and its fields as the dialogs load and save them under
// a path (QUOTATION\Quote\Discount, QUOTATION\Order\Discount).
class TRabatt : public QObject
{
    Q_OBJECT

public:
    explicit TRabatt(QObject *owner = nullptr);

    // The table from path\Discounts, the fields from path\DiscountDBFields.
    virtual void Load(TZubConfig &config, const QString &path);
    virtual void Save(TZubConfig &config, const QString &path);

    TRabattsatzRecs &Recs() { return m_recs; }
    TDBFields &DBFields() { return m_fields; }
    bool IsLoaded() const { return m_loaded; }

private:
    TRabattsatzRecs m_recs;
    TDBFields m_fields;
    bool m_loaded = false;
};
