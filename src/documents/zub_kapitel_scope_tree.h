#pragma once

// The chapter tree as the walk up from a document to a scope reads it
// (IsDokuRowsUnderPosition): each KAPITEL row's entry, the chapter it refers
// to and the document it holds, read whole in one statement, so that a
// search with many hits answers every document's scope in memory instead of
// reading its entries and the entries above them. The rows read serve one
// scope after another (SetPosition); the answers belong to one scope.

#include "documents/zub_doku_position.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class TZubDbs;

// A key of the tree: a view into the rows as read.
struct TKapitelTreeKey {
    QStringView View;
    friend bool operator==(const TKapitelTreeKey &a, const TKapitelTreeKey &b)
    {
        return a.View == b.View;
    }
};
// The rows' keys are many and short: a plain multiplicative hash of their
// characters serves them faster than the general one of texts.
size_t qHash(const TKapitelTreeKey &key, size_t seed = 0) noexcept;

class TKapitelScopeTree
{
public:
    TKapitelScopeTree() = default;
    explicit TKapitelScopeTree(const TDokuKapitelPosition &position);

    // Reads the tree; false (the tree left empty) where the rows held could
    // differ from what the reads by key give: a database other than H2, an
    // active display filter, key fields compared without case or not held as
    // texts, texts stored otherwise than as given, or a value that holds one
    // of the characters the rows are sent with.
    bool Read(TZubDbs &database);
    // Whether the database can give the tree at all (H2, no active display
    // filter, texts stored as given); Read checks the fields as well.
    static bool CanRead(TZubDbs &database);
    int RowCount() const { return int(m_rows.size()); }
    // The scope the answers below are asked of; the answers of an earlier
    // scope are forgotten.
    void SetPosition(const TDokuKapitelPosition &position);

    // Whether one of the document's entries lies at or below the position:
    // IsDokuRowsUnderPosition over the entries the reads by key give, with
    // its cache of answers per chapter node held here for the search.
    bool IsDocumentUnder(const QString &language, const QString &number, const QString &version);
    // The answer kept for a chapter node, if any.
    std::optional<bool> KnownChapter(
        const QString &language, const QString &node, const QString &version) const;
    // Whether the chapter node lies below the position (IsChapterUnderPosition),
    // the answer kept.
    bool IsChapterUnder(const QString &language, const QString &node, const QString &version);
    // Keeps an answer for a chapter node.
    void KeepChapter(
        const QString &language, const QString &node, const QString &version, bool inside);

private:
    struct TRow {
        // the chapter node the entry belongs to
        int Node = -1;
        // the next row that refers to the same node, and the next entry of
        // the same document, in the table's order
        int NextChild = -1;
        int NextOfDocument = -1;
        // the values the scope is compared with (a NULL as empty)
        QStringView Language;
        QStringView LfdNr;
        QStringView RefLanguage;
        QStringView RefNode;
        QStringView RefVersion;
        bool IsRootEntry = false;
        // as the scope sees the row
        bool IsPositionEntry = false;
        bool InPositionNode = false;
        bool RefersToPosition = false;
        bool RootOfPositionLanguage = false;
    };
    // the first and the last row of a list
    struct TRowList {
        int First = -1;
        int Last = -1;
    };
    enum class TAnswer : char { Unknown, Inside, Outside };

    int NodeId(QStringView key) const;
    bool Chapter(int node);
    bool RowMatches(const TRow &row);
    bool Entry(const TRow &row);
    // The key of a node or document as the rows hold it: each value behind
    // a mark, the values apart.
    static QString LookupKey(const QString &a, const QString &b, const QString &c);
    QString StoredKey(const QString &a, const QString &b, const QString &c) const;
    void Clear();

    TDokuKapitelPosition m_position;
    // stored texts of a key asked (the database's conversion of a value)
    std::function<QString(const QString &)> m_stored;
    // the rows as read, which the keys below point into, and keys made
    std::vector<QString> m_texts;
    std::vector<TRow> m_rows;
    QHash<TKapitelTreeKey, int> m_nodes;
    // per node: the rows that refer to it
    std::vector<TRowList> m_children;
    std::vector<TAnswer> m_answers;
    std::vector<unsigned> m_visited;
    unsigned m_walk = 0;
    // the entries of each document
    QHash<TKapitelTreeKey, TRowList> m_documents;
    // answers of nodes no row names
    std::map<QString, bool> m_otherAnswers;
};
