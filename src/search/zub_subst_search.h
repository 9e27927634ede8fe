#pragma once

// The substitution search: finds parts through their substitution sets. The
// user searches values of S_ITEMS and S_SET fields; for every matching item
// row the engine walks the chain links (S_CHAIN) backwards from the item's
// set to the anchor links, reads the parts-list rows each anchor link names,
// keeps those below the search root and reports one result per anchor link
// that keeps at least one place. Results are announced through OnFound while
// the search runs.

#include "search/zub_base_search.h"

#include "model/zub_navigation_path.h"
#include "catalogue/zub_sql_dbs_select.h"

#include <functional>
#include <memory>
#include <vector>

class IModuleSearchCache;
class TZubRecord;

// One S_SET row.
class TSubstSearchSet
{
public:
    QString ST_ST_NR;
    QString ST_VER;
    bool ST_BESTFLAG = false;

    void LoadFromRecord(const TZubRecord &record);
    void Assign(const TSubstSearchSet &other) { *this = other; }
};

// One S_ITEMS row.
class TSubstSearchItem
{
public:
    QString SI_ST_NR;
    QString SI_ST_VER;
    QString SI_LFDNR;
    QString SI_MATNR;
    QString SI_MVER;
    QString SI_MENGE;
    QString SI_MENGEART;

    void LoadFromRecord(const TZubRecord &record);
    void Assign(const TSubstSearchItem &other) { *this = other; }
};

// One S_CHAIN row with an owned next link.
class TSubstSearchChain
{
public:
    QString SC_VARI;
    QString SC_VER;
    QString SC_LFDNR;
    QString SC_MATNR;
    QString SC_MVER;
    QString SC_ST_SOURCE;
    QString SC_ST_SOURCE_VER;
    bool SC_BACKFLAG = false;
    QString SC_ST_DEST;
    QString SC_ST_DEST_VER;
    std::unique_ptr<TSubstSearchChain> Next;

    TSubstSearchChain() = default;
    TSubstSearchChain(const TSubstSearchChain &) = delete;
    TSubstSearchChain &operator=(const TSubstSearchChain &) = delete;

    void LoadFromRecord(const TZubRecord &record);
    // The ten fields and a deep copy of the other's next link (none when it
    // has none).
    void Assign(const TSubstSearchChain &other);
    bool Equals(const TSubstSearchChain &other) const;
    // No source set, or the source set is the destination set.
    bool IsAnchorLink() const;
    const TSubstSearchChain *FindAnchorLink() const;
    // 1 a material inside one assembly, 2 one parts-list row, 0 a material
    // wherever it is used, 3 only a source set, 4 nothing.
    int PlaceKind() const;
};

using TSubstSearchChainList = std::vector<std::unique_ptr<TSubstSearchChain>>;

// A place of installation: the key of one KATALOG row.
struct TSubstEinbauort {
    QString K_VARI;
    QString K_VER;
    QString K_LFDNR;
};

class TSubstEinbauortListe
{
public:
    TSubstEinbauort *Add();
    void Assign(const TSubstEinbauortListe &other);
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TSubstEinbauort *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }

private:
    std::vector<std::unique_ptr<TSubstEinbauort>> m_items;
};

// One result: the set and item found, the anchor link and its places.
class TSubstSearch
{
public:
    TSubstSearchSet Set;
    TSubstSearchItem Item;
    TSubstSearchChain Chain;
    TSubstEinbauortListe Places;
    bool Announced = false;

    void Assign(const TSubstSearch &other);
    bool HasSet() const { return !Set.ST_ST_NR.isEmpty(); }
};

class TSubstSearchList
{
public:
    TSubstSearch *Add();
    void Clear() { m_items.clear(); }
    int Count() const { return int(m_items.size()); }
    TSubstSearch *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    void Delete(int index) { m_items.erase(m_items.begin() + index); }

private:
    std::vector<std::unique_ptr<TSubstSearch>> m_items;
};

class TSubstSearchSqlSelect : public TSqlDbsSelect
{
};

class TZubSubstSearch : public TZubBaseSearch
{
    Q_OBJECT

public:
    using TFoundEvent = std::function<void(TSubstSearch &result)>;

    explicit TZubSubstSearch(QObject *owner = nullptr);
    ~TZubSubstSearch() override;

    // The language multilingual fields are searched in.
    QString SearchLanguage;
    TFoundEvent OnFound;
    // Lets the window process its events during a search (once a time slice
    // by default); tests put in their own.
    std::function<void()> ProcessMessages;

    void SetNavigationPath(const TNavigationPath &path);
    const TNavigationPath &NavigationPath() const { return m_root; }

    // Field mode: value i belongs to field i; an empty value sets no
    // condition.
    void Search(const TStuecklistenFelder &fields, const QStringList &values);
    // Text mode: every word must be found in one of the fields.
    void SearchText(
        const TStuecklistenFelder &fields, const QStringList &words, const QString &language);

    void InvalidateHierarchyCache();
    void IdleStep();

    const TSubstSearchList &Results() const { return m_results; }
    int RowsRead() const { return m_rowsRead; }
    // How many S_CHAIN destination keys the last search read.
    int ChainReads() const { return m_chainReads; }

    // The anchor links reached backwards from the set, each once.
    void FindAnchorLinks(
        const QString &set, const QString &version, TSubstSearchChainList &anchors);

private:
    void Run(const TStuecklistenFelder &fields, const QStringList &values);
    void BuildRowFields(const TStuecklistenFelder &fields, const QStringList &values,
        TStuecklistenFelder &rowFields, QStringList &rowValues);
    void BuildSelect(TSubstSearchSqlSelect &select, const TStuecklistenFelder &rowFields,
        const QStringList &rowValues, const TStuecklistenFelder &searchFields);
    void HandleItem(const TZubRecord &set, const TZubRecord &item);
    void ReadPlaces(const TSubstSearchChain &link, TSubstSearch &result);
    void Pump();
    IModuleSearchCache &Cache();

    TNavigationPath m_root;
    TSubstSearchList m_results;
    std::shared_ptr<IModuleSearchCache> m_cache;
    bool m_textMode = false;
    QString m_textLanguage;
    QStringList m_words;
    int m_rowsRead = 0;
    int m_chainReads = 0;
};
