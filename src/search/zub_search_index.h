#pragma once

// The prebuilt assembly index: TREEID gives every assembly of the catalogue
// a numeric id, TREEMOD holds every (ancestor, descendant) pair of the
// assemblies reachable from the catalogue root "0", each reached assembly
// paired with itself too. A rebuild reuses the ids and pairs already stored
// and writes only the difference. The guard entries SearchIndexKey and
// SearchIndexCreateIdentifier of the key/value table say whether the tables
// may be used and which build is writing them.
//
// Whether the index is used and valid, and its invalidation, are the
// database object's (TZubDbsBase::IsSearchIndexValid, InvalidateSearchIndex;
// IsSearchIndexUsed in catalogue/zub_dbs_exe.h).

#include "search/zub_search_index_build.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <set>
#include <utility>

class TInsertCache;
class TZubConfig;
class TZubDbsBase;

// "!!wird nicht verwendet", "!!gültig" or "!!ungültig", translated.
QString GetSearchIndexStateText(TZubDbsBase &database);

// Builds the parts index first when DATABASE\Creator\SearchIndexMatIndexActive
// is set (a failure there ends the run with false), then the assembly index;
// true when the index is valid at the end.
bool CreateSearchIndexes(TZubDbsBase &database, bool deleteOld, int mode,
    TSearchIndexProgressEvent progress = {}, TSearchIndexLogEvent log = {});

class TZubSearchIndexCreator : public TZubSearchIndexBuild
{
public:
    static constexpr int DefaultPageSize = 500000;

    TZubSearchIndexCreator();
    ~TZubSearchIndexCreator() override;

    // True when the assembly index is valid at the end.
    bool CreateIndex(TZubDbsBase &database, bool deleteOld, TSearchIndexProgressEvent progress,
        TSearchIndexLogEvent log, int mode);

    // The rows asked of one hierarchy query (and its growth when a page holds
    // a single assembly), and the rows of one query of old pairs. Tests make
    // them small to walk the paging.
    void SetPageSize(int rows) { m_pageSize = qMax(20, rows); }

    // --- the steps, public for tests ------------------------------------------------
    // The data dictionary describes the TREEID key fields at least as wide as
    // those of KATALOG; the errors are logged.
    bool CheckDatabaseFields();
    // The id of the assembly, a new one made from the key's CRC when it has
    // none yet.
    int GetId(const QString &number, const QString &version);
    // The key "number TAB version" of an id; empty when unknown.
    QString KeyOfId(int id) const { return m_idToKey.value(id); }

private:
    void ClearState();
    void LoadIDs();
    void AddLink(const QString &parentNumber, const QString &parentVersion,
        const QString &childNumber, const QString &childVersion);
    void ReadHierarchy();
    void LoadOldIndex();
    void WriteIndex();
    void SaveIDs();
    void Walk(int node, QList<int> &path, TInsertCache &inserter);
    int IdOfKey(const QString &key);

    int m_pageSize = DefaultPageSize;
    QHash<QString, int> m_keyToId;
    QHash<int, QString> m_idToKey;
    std::set<QString> m_staleKeys;
    QStringList m_newKeys;
    QList<int> m_duplicateIds;
    QHash<int, QList<int>> m_children;
    // (parent, child) -> 0 read from TREEMOD, 1 confirmed or written now.
    std::map<std::pair<int, int>, quint8> m_pairs;
    qint64 m_pairsDone = 0;
};
