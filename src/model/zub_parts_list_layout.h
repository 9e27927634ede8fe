#pragma once

// Field layouts: which table fields a list shows and how (the columns of a
// parts list, a search result, an export or a print), each column a
// "TABLE.FIELD" name with caption, width and display options. A parts-list
// level (TEbenenDaten) is a layout with its own captions, colours, sort and
// sheet fields; TStuecklistenDescription holds the levels of a catalogue with
// the name of the standard level. Lookups never raise; index accessors raise
// the list's index error.

#include "model/zub_multi_sprache.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

// Column names in square brackets name columns supplied by a plug-in.
namespace FieldLayout
{
// "[" + text + "]".
QString BracketText(const QString &text);
// Longer than 1 character, starting with "[" and ending with "]".
bool IsBracketed(const QString &text);
// The text between the brackets of such a text; any other text unchanged.
QString UnbracketText(const QString &text);
} // namespace FieldLayout

// One column of a layout.
class TStuecklistenFeld
{
public:
    TStuecklistenFeld() = default;
    TStuecklistenFeld(const TStuecklistenFeld &other) = default;
    TStuecklistenFeld &operator=(const TStuecklistenFeld &other) = default;
    virtual ~TStuecklistenFeld() = default;

    const QString &Name() const { return m_name; }
    // "TABLE.FIELD"; subclasses may take more from it.
    virtual void SetName(const QString &name);
    // A copy of the same class, for copies of a whole layout.
    virtual std::unique_ptr<TStuecklistenFeld> Clone() const;

    // The parts before and after the first point; both empty without one.
    QString GetTableName() const;
    QString GetFieldName() const;

    // Copies every setting and the caption.
    void Assign(const TStuecklistenFeld &other);

    TZubMultiSprache Caption; // per language
    int CharCase = 0; // 0 as typed, 1 upper case, 2 lower case
    QString Language; // when the value is not in the user's language
    bool StdWidth = true; // the standard width instead of Width
    int Width = 0;
    bool StdText = true; // the field's standard caption instead of Caption
    quint8 UsageKind = 0; // lookups can be restricted to one kind
    bool Visible = true;
    bool InLinks = false; // shown in drawing hotspot links
    bool InFlyer = false; // shown in the floating info window
    bool InRelatedInfo = false;
    bool Mandatory = false;
    bool Editing = true;
    bool ColumnFilterEnabled = false;
    bool SearchDisjunctive = false; // search terms joined by "or"
    QString UrlParamName;
    bool InExport = false;
    bool NoManEdit = false;
    bool Accumulation = false;
    QString ExportName;
    bool ExactSearch = false;
    bool OnlyTextIdAllowed = false;
    // Taken from the data dictionary when the layout is completed.
    bool MultiLanguage = false;
    bool ArrayField = false;

private:
    QString m_name;
};

class TStuecklistenFelder;

// The matrix display of a layout (product-family matrix).
class TStuecklistenFelderMatrixOptionen
{
public:
    TStuecklistenFelderMatrixOptionen();
    TStuecklistenFelderMatrixOptionen(const TStuecklistenFelderMatrixOptionen &) = delete;
    TStuecklistenFelderMatrixOptionen &operator=(const TStuecklistenFelderMatrixOptionen &)
        = delete;
    ~TStuecklistenFelderMatrixOptionen();

    bool Enabled() const { return m_enabled; }
    int Width = 3;
    int Height = 15;
    TZubMultiSprache HeadingText;
    QStringList HeadingFields;
    // The layout of the product dialog; present exactly while Enabled.
    TStuecklistenFelder *ProductDialog() const { return m_productDialog.get(); }

    // Back to the settings of a new object (off, no product dialog).
    void Reset();
    // Copies the settings; the product dialog layout follows Enabled and
    // takes a copy of the other's.
    void Assign(const TStuecklistenFelderMatrixOptionen &other);

private:
    friend void SetMatrixEnabled(TStuecklistenFelderMatrixOptionen &options, bool enabled);

    bool m_enabled = false;
    std::unique_ptr<TStuecklistenFelder> m_productDialog;
};

// Switching on creates an empty product dialog layout when missing,
// switching off frees it.
void SetMatrixEnabled(TStuecklistenFelderMatrixOptionen &options, bool enabled);

class TStuecklistenFelder
{
public:
    TStuecklistenFelder() = default;
    TStuecklistenFelder(const TStuecklistenFelder &) = delete;
    TStuecklistenFelder &operator=(const TStuecklistenFelder &) = delete;
    virtual ~TStuecklistenFelder();

    TStuecklistenFelderMatrixOptionen Matrix;
    QString KeyFeld; // "TABLE.FIELD" linking rows and hotspots
    QString KeyFeld3D; // the same for 3D models; empty means KeyFeld

    // Frees the columns, resets the matrix options and clears both key fields.
    void Clear();
    // The layout takes the column; returns it.
    virtual TStuecklistenFeld *Add(std::unique_ptr<TStuecklistenFeld> column);
    virtual TStuecklistenFeld *Insert(int index, std::unique_ptr<TStuecklistenFeld> column);
    // Removes every column of that name.
    virtual void DeleteByName(const QString &name);
    virtual void Delete(int index);
    void DeleteNames(const QStringList &names);
    // Every column of the table.
    void DeleteTable(const QString &table);
    // Puts another column object at a position and hands the old one back.
    std::unique_ptr<TStuecklistenFeld> SetFeld(
        int index, std::unique_ptr<TStuecklistenFeld> column);

    int Count() const { return int(m_fields.size()); }
    TStuecklistenFeld *GetFeld(int index) const;

    // The first column of that name and, for a kind other than 0, that
    // usage kind.
    TStuecklistenFeld *FindFeld(const QString &name, quint8 kind = 0) const;
    TStuecklistenFeld *FindTableFeld(
        const QString &table, const QString &field, quint8 kind = 0) const;
    // The first column of exactly that kind (0 included) and name; -1 when none.
    int IndexOfFeldOfKind(const QString &table, const QString &field, quint8 kind) const;
    // The first column at or after start whose field part (and table part,
    // and language) match; -1 when none.
    int IndexOfFieldName(const QString &field, int start = 0) const;
    int IndexOfTableField(const QString &table, const QString &field, int start = 0) const;
    int IndexOfTableFieldLanguage(
        const QString &table, const QString &field, const QString &language, int start = 0) const;
    bool ContainsTable(const QString &table) const;

    int VisibleCount() const;
    // The n-th visible column; nullptr out of range.
    TStuecklistenFeld *GetVisibleFeld(int n) const;
    TStuecklistenFeld *GetKeyFeld() const;
    // The KeyFeld3D column, or the KeyFeld column when KeyFeld3D is empty.
    TStuecklistenFeld *GetKeyFeld3D() const;

    // Clears; with another layout, copies its columns, matrix options and
    // key fields.
    void Assign(const TStuecklistenFelder *other);
    // Appends copies of the other's columns whose "TABLE.FIELD" name this
    // layout does not hold yet.
    void AddMissing(const TStuecklistenFelder &other);

private:
    std::vector<std::unique_ptr<TStuecklistenFeld>> m_fields;
};

// One parts-list level, read from DATABASE\Stueckliste\Ebenen\K<name>.
class TEbenenDaten : public TStuecklistenFelder
{
public:
    static constexpr int LinkCount = 4;

    TEbenenDaten();

    QString Name; // the level's key without its leading "K"
    TZubMultiSprache Caption;
    QString SortFeld;
    QString BlattIndexFeld;
    std::array<QColor, LinkCount> LinkColor;
    std::array<quint8, LinkCount> LinkForm;
    TZubMultiSprache HeadingText;
    QStringList HeadingFields;
    TZubMultiSprache HeadingText2;
    QStringList HeadingFields2;
    QString Icon;
    bool IconTransparent = true;

    // The layout part as TStuecklistenFelder::Assign; then, when the other is
    // given, the level's own settings.
    void Assign(const TEbenenDaten *other);
    using TStuecklistenFelder::Assign;

    // The columns named by SortFeld and BlattIndexFeld (any kind); nullptr
    // when missing.
    TStuecklistenFeld *GetSortFeld() const;
    TStuecklistenFeld *GetBlattIndexFeld() const;
};

// A named field layout of an edit list.
class TStuecklistenFelderEdit : public TStuecklistenFelder
{
public:
    QString Name;
};

// The edit layouts of the catalogue with the name of the standard one.
class TStuecklistenFelderEditListe
{
public:
    QString StdTyp;

    void Clear() { m_items.clear(); }
    TStuecklistenFelderEdit *Add(std::unique_ptr<TStuecklistenFelderEdit> item);
    int Count() const { return int(m_items.size()); }
    // Index errors raise the list's index error.
    TStuecklistenFelderEdit *GetItem(int index) const;
    // The first layout of exactly that name; nullptr when none.
    TStuecklistenFelderEdit *Find(const QString &name) const;

private:
    std::vector<std::unique_ptr<TStuecklistenFelderEdit>> m_items;
};

class TStuecklistenDescription
{
public:
    TStuecklistenDescription() = default;
    TStuecklistenDescription(const TStuecklistenDescription &) = delete;
    TStuecklistenDescription &operator=(const TStuecklistenDescription &) = delete;

    QString StandardLevel; // DATABASE\Stueckliste\StdEbene

    void Clear() { m_levels.clear(); }
    TEbenenDaten *Add(std::unique_ptr<TEbenenDaten> level);
    int Count() const { return int(m_levels.size()); }
    TEbenenDaten *GetEbene(int index) const;

    // The LAST level of exactly that name; nullptr when none.
    TEbenenDaten *FindEbene(const QString &name) const;
    // The level named StandardLevel, else the first; nullptr when empty.
    TEbenenDaten *GetStandardEbene() const;
    // The level of that name, else GetStandardEbene.
    TEbenenDaten *GetEbeneOrStandard(const QString &name) const;

    // Replaces all levels by copies and copies StandardLevel.
    void Assign(const TStuecklistenDescription &other);

private:
    std::vector<std::unique_ptr<TEbenenDaten>> m_levels;
};

// A shared holder of one level description.
class TRefStuecklistenDescription
{
public:
    TStuecklistenDescription *GetDescription() { return &m_description; }
    const TStuecklistenDescription *GetDescription() const { return &m_description; }

private:
    TStuecklistenDescription m_description;
};

using IRefStuecklistenDescription = std::shared_ptr<TRefStuecklistenDescription>;

// Level descriptions by variant name.
class TStuecklistenDescriptionCache
{
public:
    // Stores the reference, replacing one of the same name.
    void Put(const QString &name, const IRefStuecklistenDescription &reference);
    // The stored reference or none.
    IRefStuecklistenDescription Get(const QString &name) const;
    int IndexOf(const QString &name) const { return int(m_names.indexOf(name)); }
    int Count() const { return int(m_names.size()); }
    void Clear();

private:
    QStringList m_names;
    std::vector<IRefStuecklistenDescription> m_references;
};
