#pragma once

// The reads over KAPITEL, DOKU and DOKULINK that the chapter tree, the
// documentation page, the document links and the documentation search share.
// Every read goes through the catalogue reads object; with the filter flag
// rows the active display filter hides are left out. Missing rows give empty
// lists, empty texts and false answers; nothing raises for them.

#include "model/zub_parts_list_layout.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_dbs_select.h"

#include <QHashFunctions>
#include <QString>

#include <map>
#include <unordered_map>

class TBlackWhiteCache3Strings;
class TDokuKapitelPosition;
class TKapitelVerwendung;
class TZubDbs;

// The select of rows of KAPITEL or DOKULINK together with the DOKU row they
// refer to (left outer join, the DOKU alias "d"). Every result field is
// recorded in the layout as "TABLE.FIELD", so that a row can be split into
// its two parts again.
class TZubDokuSqlSelect : public TSqlDbsSelect
{
public:
    static constexpr QStringView DokuAlias = u"d";

    // DOKULINK rows of a parts-list key and chapter, the document language
    // compared with D_DSPRACH.
    void BuildLinkSelect(TZubDbs &database, const QString &language, const QString &kVari,
        const QString &kVer, const QString &matNr, const QString &mVer, const QString &node,
        const QString &nodeVersion);
    // The entries of one chapter node.
    void BuildKapitelSelect(
        TZubDbs &database, const QString &language, const QString &node, const QString &version);

    const TStuecklistenFelder &Layout() const { return m_layout; }
    // The main table's part and the DOKU part of a result row.
    void SplitRow(const TZubRecord &row, TZubRecord &main, TZubRecord &doku) const;
    const QString &MainTable() const { return m_mainTable; }

private:
    void AddResultFields(TZubDbs &database, const QString &mainTable);

    TStuecklistenFelder m_layout;
    QString m_mainTable;
};

// Fills the usage set with the entries and chapters on every way from the
// start up to the root. The start is a chapter node (lfdNr empty and no
// document), an entry (lfdNr given), or a document (dokuNr given; with a node
// version only the rows of that K_KNVER).
struct TKapitelVerwendungStart {
    QString Language;
    QString Node;
    QString NodeVersion;
    QString LfdNr;
    QString DokuLanguage;
    QString DokuNr;
    QString DokuVersion;
    bool IsDoku = false;
};
void LoadKapitelVerwendung(TZubDbs &database, TKapitelVerwendung &usage,
    const TKapitelVerwendungStart &start, bool filter);

// DOKULINK rows of a parts-list key and chapter; returns their number.
int ReadDokuLinks(TZubDbs &database, TZubRecords &records, const QString &language,
    const QString &kVari, const QString &kVer, const QString &matNr, const QString &mVer,
    const QString &node, const QString &nodeVersion, bool filter);

// The entries of one chapter node in their order; returns their number.
int ReadKapitelEntries(TZubDbs &database, TZubRecords &records, const QString &language,
    const QString &node, const QString &version, bool filter);

// The entries of one node (first list) with their DOKU rows (second list, may
// be null; an entry without document gives an empty record).
void ReadKapitelWithDoku(TZubDbs &database, TZubRecords &records, TZubRecords *documents,
    const QString &language, const QString &node, const QString &version, bool filter);

// Whether a document is shown at or below the position. The cache keeps the
// answers per chapter node and is valid for one position only (null: one
// for this call).
bool IsDokuUnderPosition(TZubDbs &database, const QString &language, const QString &number,
    const QString &version, TBlackWhiteCache3Strings *cache, const TDokuKapitelPosition &position,
    bool filter);
// What decides whether a document is in a scope: its DOKU row and the
// chapter entries (KAPITEL rows by K_DSPRACH, K_NR, K_NRVER) that hold it.
struct TDokuScopeRows {
    bool Exists = false;
    TZubRecord Doku;
    TZubRecords Entries;
};
// Document key: language, number, version.
struct TDokuKeyHash {
    size_t operator()(const QStringList &key) const { return qHash(key); }
};
using TDokuScopeMap = std::unordered_map<QStringList, TDokuScopeRows, TDokuKeyHash>;

// The scope rows of every document key (language, number, version) not in
// the map yet, added to it: the DOKU rows of all the keys read together,
// then, with entries, the entries of the documents that exist, each row as
// the read by its key gives it. A key asked before is not read again. Without entries the rows answer whether the document exists, not
// whether it is in a scope.
void ReadDokuScopeRows(TZubDbs &database, const QList<QStringList> &keys, TDokuScopeMap &documents,
    bool withEntries = true);

// The entries that refer to a chapter node as their sub-chapter (the rows
// ReadKapitelChildren gives for it), per node: language, node, version.
using TKapitelReferenceMap = std::map<QStringList, TZubRecords>;

// ReadDokuScopeRows with entries, and the entries that refer to the nodes of
// the documents' entries (the first level of ReadKapitelReferences), read
// together in one statement a batch of keys, where the database can (H2, no
// display filter active); false where it cannot, the maps unchanged. The
// entry rows then hold their key and reference fields only (and T_STAMP).
bool ReadDokuScopeRowsJoined(TZubDbs &database, const QList<QStringList> &keys,
    TDokuScopeMap &documents, TKapitelReferenceMap &references);

// Adds to the map the referring entries of the nodes not in it yet, then of
// the nodes those entries belong to, up to the root: the nodes of one level
// read together. Nodes the cache answers need no rows and are left out; so
// are nodes whose rows a database that compares these fields without case
// cannot tell apart (the walk then reads them itself).
void ReadKapitelReferences(TZubDbs &database, const QList<QStringList> &nodes,
    const TBlackWhiteCache3Strings *cache, TKapitelReferenceMap &references);

// IsDokuUnderPosition over a document's rows read before; the walk up takes
// the referring entries of a node from the map where it holds them (may be
// null), else reads them.
bool IsDokuRowsUnderPosition(TZubDbs &database, const TDokuScopeRows &rows,
    TBlackWhiteCache3Strings *cache, const TDokuKapitelPosition &position, bool filter,
    const TKapitelReferenceMap *references = nullptr);
// Whether a chapter entry lies at or below the position.
bool IsEntryUnderPosition(TZubDbs &database, const QString &language, const QString &node,
    const QString &version, const QString &lfdNr, TBlackWhiteCache3Strings *cache,
    const TDokuKapitelPosition &position, bool filter);
// Whether a chapter node lies below the position.
bool IsChapterUnderPosition(TZubDbs &database, const QString &language, const QString &node,
    const QString &version, TBlackWhiteCache3Strings &cache, const TDokuKapitelPosition &position,
    bool filter);

// A start entry that the display filter hides on every way up to the root
// gives its parent entry on the way whose topmost hidden entry lies lowest;
// otherwise (or for a node) the result keeps its value. The start stays.
void AdjustPositionToFilter(
    TZubDbs &database, const TDokuKapitelPosition &start, TDokuKapitelPosition &result);

// The caption of a document link: D_TEXT, else the document's title, else
// "Datei: [file name]"; empty without document.
QString GetDokuLinkText(TZubDbs &database, const TZubRecord &link);
