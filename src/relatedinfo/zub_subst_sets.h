#pragma once

// The display model of a substitution chain: the anchor set (the set that
// stands for the part itself) with the sets reached by forward links on one
// side and by backward links on the other, each set with its materials, the
// texts built from the configured formats, detail lines for hints and the
// row pictures of every material. It is built from a loaded TEditSubstitution
// once per display; the substitution graph copies what it paints from it.

#include "relatedinfo/zub_subst_row_icons.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TEditSubstitution;
class TEditSubstitutionSet;
class TEditSubstitutionSetItem;
class TSubstitutionConfig;
class TVisObject;
class TZubDatenSatz;
class TZubDbsBase;
class TZubRecord;

class TDetailObject
{
public:
    // "TABLE.FIELD"
    QString Key;
    QString Caption;
    QString Value;
};

class TDetailObjects
{
public:
    TDetailObjects() = default;
    TDetailObjects(const TDetailObjects &) = delete;
    TDetailObjects &operator=(const TDetailObjects &) = delete;

    // Appends an empty detail.
    TDetailObject *Add();
    // Clears, then copies every detail of the other list.
    void Assign(const TDetailObjects &other);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TDetailObject *Item(int index) const { return m_items.at(size_t(index)).get(); }
    // Every value is empty (also for an empty list).
    bool AllValuesEmpty() const;

private:
    std::vector<std::unique_ptr<TDetailObject>> m_items;
};

// The material to highlight.
struct TSubstHighLight {
    QString MatNr;
    QString MatVer;
};

// A click on a plug-in picture of a material stripe: the plug-in picture
// number, the point, and the set number, set version and row of the item.
using TSubstIconClickHandler = std::function<int(int pluginIndex, const QPoint &at,
    const QString &setNr, const QString &setVer, const QString &row)>;

// What loading a set needs besides the records.
struct TSubstLoadContext {
    TZubDbsBase *Database = nullptr;
    const TSubstHighLight *HighLight = nullptr;
    TSubstIconClickHandler ClickHandler;
    TIconCalculatorSubstitution *IconCalculator = nullptr;
    const TSubstitutionConfig *Options = nullptr;
    QString Language;
    TVisObject *Vis = nullptr;
};

class TSubstMat
{
public:
    QString MatNr;
    QString MatVer;
    QString Row;
    // The set of the item.
    QString SetNr;
    QString SetVer;
    QString MatText;
    QString OrderNr;
    bool Orderable = false;
    QString Menge;
    QString Mengeart;
    bool Highlighted = false;
    QString StripeText;
    TDetailObjects Details;
    TStueckRowIcons Icons;
    TIconCalculatorSubstitution *IconCalculator = nullptr; // not owned
    TSubstIconClickHandler ClickHandler;

    // Whether the material is orderable.
    bool Load(const TEditSubstitutionSetItem &item, const TSubstLoadContext &context);
};

class TSubstMatList
{
public:
    TSubstMat *Add();
    int Count() const { return int(m_items.size()); }
    TSubstMat *Item(int index) const { return m_items.at(size_t(index)).get(); }
    // Every material orderable (true for none).
    bool Load(const TEditSubstitutionSet &set, const TSubstLoadContext &context);

private:
    std::vector<std::unique_ptr<TSubstMat>> m_items;
};

class TSubstSetList;

// The layout cache the graph keeps in the model while it builds.
struct TSubstMeasure {
    bool Measured = false;
    QRect Extent;
};

class TSubstSet
{
public:
    TSubstSet();
    ~TSubstSet();

    QString SetNr;
    QString SetVer;
    int Depth = 0;
    bool IsAnchor = false;
    bool Orderable = false;
    QString HeadText;
    QString ArrowText;
    TDetailObjects HeadDetails;
    TDetailObjects ArrowDetails;
    TDetailObjects FieldDetails;
    TSubstMatList Materials;
    TSubstSetList &NextSets() const { return *m_nextSets; }
    TSubstMeasure Measure;

    // A set reached by a link; whether it is orderable.
    bool Load(const TEditSubstitutionSet &set, int depth, const TSubstLoadContext &context);
    // The anchor set (ST_BESTFLAG is not consulted; a virtual one has no
    // head text).
    bool LoadAnchor(const TEditSubstitutionSet &set, bool isVirtual,
        const TSubstLoadContext &context);
    // False for the anchor set.
    bool HasFieldDetails() const { return !IsAnchor && FieldDetails.Count() > 0; }

private:
    void BuildHeadText(const TEditSubstitutionSet &set, const TSubstLoadContext &context);
    void BuildArrowText(const TEditSubstitutionSet &set, const TSubstLoadContext &context);
    void CollectFieldDetails(const TEditSubstitutionSet &set, const TSubstLoadContext &context);

    std::unique_ptr<TSubstSetList> m_nextSets;
};

class TSubstSetList
{
public:
    TSubstSet *Add(std::unique_ptr<TSubstSet> set);
    int Count() const { return int(m_items.size()); }
    TSubstSet *Item(int index) const { return m_items.at(size_t(index)).get(); }
    TSubstMeasure Measure;

private:
    std::vector<std::unique_ptr<TSubstSet>> m_items;
};

class TSubstAnker
{
public:
    TSubstSet AnchorSet;
    TSubstSetList ForwardSets;
    TSubstSetList BackwardSets;
};

// Turns the loaded substitution into the display model.
void BuildSubstAnchor(TEditSubstitution &substitution, TSubstAnker &anchor,
    const TSubstLoadContext &context);

// The value of a field for display: with multilingual values of the record a
// multilingual field shows its text in the language (else in the first
// fallback language that has one), without them a multilingual field's text
// number is replaced by its text; other values are formatted for display.
QString FormatSubstValue(const QString &table, const QString &field,
    const TSubstLoadContext &context, const TZubDatenSatz *multilingual, const QString &raw);
