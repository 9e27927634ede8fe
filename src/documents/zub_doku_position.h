#pragma once

// Places in the catalogue's documentation. The documentation is a tree of
// chapter nodes stored in KAPITEL: each row is one entry of a node (key
// K_SPRACH, K_KNOTEN, K_KNVER, K_LFDNR) and refers either to a sub-chapter
// (K_VSPRACH, K_VKNOTEN, K_VKNVER) or to a document of DOKU (K_DSPRACH, K_NR,
// K_NRVER). The root is the node "0" with the empty version.
//
// TDokuKapitelPosition names an entry or a node; TKapitelVerwendung collects
// the entries and referenced chapters on the ways from a start up to the
// root; TDokuKnotenObject is the data a chapter-tree item carries.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

class TZubConfig;
class TZubDbs;
class TZubRecord;

class TDokuKapitelPosition
{
public:
    enum : quint8 { KindEntry = 0, KindNode = 1 };

    TDokuKapitelPosition() = default;
    TDokuKapitelPosition(const TDokuKapitelPosition &other) = default;
    TDokuKapitelPosition &operator=(const TDokuKapitelPosition &other) = default;
    virtual ~TDokuKapitelPosition() = default;

    // Copies the kind and all six texts.
    virtual void Assign(const TDokuKapitelPosition &other) { *this = other; }

    void SetEntry(
        const QString &language, const QString &node, const QString &version, const QString &lfdNr);
    void SetNode(const QString &language, const QString &node, const QString &version);
    void SetRoot(const QString &language) { SetNode(language, QStringLiteral("0"), QString()); }
    // An entry with a sequence number, else a node.
    void SetFromKeys(
        const QString &language, const QString &node, const QString &version, const QString &lfdNr);
    // A node with all texts empty.
    void Reset();
    void SetSprache(const QString &language) { m_language = language; }

    quint8 Kind() const { return m_kind; }
    bool IsEntry() const { return m_kind == KindEntry; }
    bool IsNode() const { return m_kind == KindNode; }
    bool IsRoot() const;
    // The five key texts other than the language are empty.
    bool IsEmpty() const;
    // Kind and all six texts equal, compared exactly.
    bool IsEqual(const TDokuKapitelPosition &other) const;
    bool operator==(const TDokuKapitelPosition &other) const { return IsEqual(other); }

    const QString &GetSprache() const { return m_language; }
    QString GetKnoten() const { return IsEntry() ? m_entryNode : m_node; }
    QString GetKnVer() const { return IsEntry() ? m_entryVersion : m_version; }
    QString GetLfdNr() const { return IsEntry() ? m_entryLfdNr : QString(); }

    // The root: "!!gesamte Dokumentation" translated (into the language when
    // one is given); a node: the caption of the entry that refers to it; an
    // entry: its own caption. Empty when the row is missing.
    QString GetDisplayText(TZubDbs &database, const QString &language = QString()) const;

private:
    quint8 m_kind = KindNode;
    QString m_language;
    QString m_node;
    QString m_version;
    QString m_entryNode;
    QString m_entryVersion;
    QString m_entryLfdNr;
};

// An owning list of positions.
class TDokuKapitelPositions
{
public:
    int Count() const { return int(m_items.size()); }
    TDokuKapitelPosition *GetItem(int index) const { return m_items.at(size_t(index)).get(); }
    TDokuKapitelPosition *Add(std::unique_ptr<TDokuKapitelPosition> item);
    void Delete(int index);
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<TDokuKapitelPosition>> m_items;
};

// The configured start of the documentation (DATABASE\Rootknoten, or its
// language-dependent variant).
void GetDokuRootPosition(
    TZubConfig &config, const QString &language, TDokuKapitelPosition &position);

// Whether structure root nodes are configured. The structure of the catalogue
// belongs to the main window's side, which installs the answer at start-up;
// until then the answer is false.
bool HasConfiguredStructRoots(TZubConfig &config);
void SetConfiguredStructRootsService(std::function<bool(TZubConfig &)> service);

// The usage set: the entries and referenced chapters on the ways up to the
// root, each kept once.
class TKapitelVerwendung
{
public:
    void Add(const QString &language, const QString &node, const QString &version,
        const QString &lfdNr, const QString &refLanguage, const QString &refNode,
        const QString &refVersion);
    void Clear();
    // An entry position among the entries, a node position among the
    // referenced chapters.
    bool Contains(const TDokuKapitelPosition &position) const;

    int EntryCount() const { return int(m_entries.size()); }
    int ChapterCount() const { return int(m_chapters.size()); }
    // Rows of four (entries) and three (chapters) texts, in the order added.
    QStringList Entry(int index) const { return m_entries.at(size_t(index)); }
    QStringList Chapter(int index) const { return m_chapters.at(size_t(index)); }

private:
    std::vector<QStringList> m_entries;
    std::vector<QStringList> m_chapters;
    std::set<QStringList> m_entryKeys;
    std::set<QStringList> m_chapterKeys;
};

// The data object of one chapter-tree item.
class TDokuKnotenObject
{
public:
    TDokuKnotenObject() = default;
    virtual ~TDokuKnotenObject() = default;

    // Takes the fields of a KAPITEL row.
    void SetFromRecord(const TZubRecord &row);
    // A document entry has a document number.
    bool IsDokuEntry() const { return !DokuNr.isEmpty(); }
    // The key of the item's notes (note kind "K").
    QStringList GetNoteKey() const;

    QString DokuSprache; // K_DSPRACH
    QString DokuNr; // K_NR
    QString DokuVer; // K_NRVER
    QString Seite; // K_SEITE
    QString Sprache; // K_SPRACH
    QString Knoten; // K_KNOTEN
    QString KnVer; // K_KNVER
    QString LfdNr; // K_LFDNR
    bool ExtView = false; // K_EXTVIEW
    bool Fett = false; // K_FETT
    QString VSprache; // K_VSPRACH
    QString VKnoten; // K_VKNOTEN
    QString VKnVer; // K_VKNVER
    QString Text; // K_TEXT
    QString IconCaption;
    QString IconValue;
    bool NoteStateKnown = false;
    bool HasNotes = false;
    bool Updated = false;
};
