#pragma once

// The documentation tree: chapters and document entries stored as rows of a
// chapter table (KAPITEL for the catalogue's documentation, DOKULINK for the
// trees of assemblies and materials). Every row is an entry of a node
// (language, node number, node version) with a running number; an entry
// either links a DOKU document or references a sub-chapter, the node whose
// entries are its children. Node "0" with the empty version is the root;
// pseudo entries with node "0" or "$$", the empty version and the empty
// running number stand for the root and for the entries of nodes nobody
// references (the orphans).
//
// TDokuKnoten knows its table only through the field-name operations; a
// subclass binds it to a table. Children are read on first use and kept
// with a stored copy; adding and removing children changes memory until
// SaveChildren writes them.

#include "authoring/zub_basis_dokument.h"
#include "authoring/zub_ordered_records.h"
#include "catalogue/zub_datensatz.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDokuKnoten;
class TDokuKapitelKeyCreator;
class TZubRecords;

class TDokuKnotenList : public TZubDatenSatzListMitReihenfolge
{
public:
    TDokuKnoten *Node(int index) const;
    TDokuKnoten *AddNode(std::unique_ptr<TDokuKnoten> node);

    QString GetSortText(int index) const override;
    int GetSortNumber(int index) const override;
    void SetSortText(int index, const QString &text) override;
    void SetSortNumber(int index, int number) override;
    bool IsNewEntry(int index) const override;
    bool IsRenumberEntry(int index) const override;
    void SetNewEntry(int index, bool flag) override;
    void SetRenumberEntry(int index, bool flag) override;

    // The first node referencing the sub-chapter; -1 when none.
    int IndexOfReference(
        const QString &language, const QString &node, const QString &version) const;
    // Clears the list and appends a clone of every node of the other.
    void AssignCopies(const TDokuKnotenList &other);
};

// A stack of nodes it does not own.
class TDokuKnotenStack
{
public:
    bool IsEmpty() const { return m_items.empty(); }
    TDokuKnoten *Top() const { return m_items.empty() ? nullptr : m_items.back(); }
    TDokuKnoten *Pop();
    void Push(TDokuKnoten *node) { m_items.push_back(node); }

private:
    std::vector<TDokuKnoten *> m_items;
};

// Makes the node numbers of new sub-chapters.
class TDokuKapitelKeyCreator
{
public:
    enum TMode { Prefix = 0, Suffix = 1, Automatic = 2 };

    void SetPrefix(const QString &affix);
    void SetSuffix(const QString &affix);
    void SetDecorateTitles(bool decorate) { m_decorate = decorate; }
    TMode Mode() const { return m_mode; }
    bool DecorateTitles() const { return m_decorate; }

    // A node number for a new sub-chapter derived from the node's own node
    // number that no row of its table holds as node or as reference; the
    // node's language and node version come with it. Raises "!!Feld zu
    // klein:" when even "@" and a counter do not fit, and "!!Keine neue
    // Kapitelnummer bestimmbar" when no number is left.
    void CreateKey(const TDokuKnoten &node, QString &language, QString &number, QString &version);
    // The title with the affix before it (prefix) or after it (suffix) when
    // titles are decorated.
    QString DecorateTitle(const QString &title) const;

private:
    QString Numbered(const QString &nodeNumber, qint64 k) const;
    // The candidate, or "@" and k when it does not fit; raises when that does
    // not fit either.
    QString Fitted(const TDokuKnoten &node, const QString &candidate, qint64 k) const;
    bool IsFree(const TDokuKnoten &node, const QString &candidate) const;

    TMode m_mode = Automatic;
    QString m_affix;
    bool m_decorate = true;
};

class TDokuKnoten : public TZubDatenSatz
{
public:
    // Asked when the file of a document entry is already in the pool: true
    // reuses the document found.
    using TReuseQuestion = std::function<bool(const TBasisDokument &found, const QString &source)>;

    TDokuKnoten();
    ~TDokuKnoten() override;

    // --- the table's fields ---------------------------------------------------------
    virtual QString FieldDocNr() const = 0;
    virtual QString FieldPage() const = 0;
    virtual QString FieldDocLanguage() const = 0;
    virtual QString FieldDocVersion() const = 0;
    virtual QString FieldChapterFlag() const = 0;
    virtual QString FieldExtView() const = 0;
    virtual QString FieldText() const = 0;
    virtual QString FieldRefNode() const = 0;
    virtual QString FieldRefLanguage() const = 0;
    virtual QString FieldRefNodeVersion() const = 0;
    virtual QString FieldSeqNr() const = 0;
    virtual QString FieldNode() const = 0;
    virtual QString FieldNodeVersion() const = 0;
    virtual QString FieldLfdNr() const = 0;
    virtual QString FieldLanguage() const = 0;
    // The fields that tie a tree to its owner (assembly or material); every
    // row read for a node shares their values. None here.
    virtual QStringList ContextFields() const { return {}; }

    QString GetDocNr() const { return Value(FieldDocNr()); }
    QString GetPage() const { return Value(FieldPage()); }
    QString GetDocLanguage() const { return Value(FieldDocLanguage()); }
    QString GetDocVersion() const { return Value(FieldDocVersion()); }
    QString GetChapterFlag() const { return Value(FieldChapterFlag()); }
    QString GetExtView() const { return Value(FieldExtView()); }
    QString GetText() const { return Value(FieldText()); }
    QString GetRefNode() const { return Value(FieldRefNode()); }
    QString GetRefLanguage() const { return Value(FieldRefLanguage()); }
    QString GetRefNodeVersion() const { return Value(FieldRefNodeVersion()); }
    // -1 without sequence numbers.
    int GetSeqNr() const;
    QString GetNode() const { return Value(FieldNode()); }
    QString GetNodeVersion() const { return Value(FieldNodeVersion()); }
    QString GetLfdNr() const { return Value(FieldLfdNr()); }
    QString GetLanguage() const { return Value(FieldLanguage()); }
    static bool IsRootKey(const QString &node, const QString &version);

    void SetDocNr(const QString &value) { Set(FieldDocNr(), value); }
    void SetPage(const QString &value) { Set(FieldPage(), value); }
    void SetDocLanguage(const QString &value) { Set(FieldDocLanguage(), value); }
    void SetDocVersion(const QString &value) { Set(FieldDocVersion(), value); }
    void SetChapterFlag(const QString &value) { Set(FieldChapterFlag(), value); }
    void SetExtView(const QString &value) { Set(FieldExtView(), value); }
    void SetText(const QString &value) { Set(FieldText(), value); }
    void SetRefNode(const QString &value) { Set(FieldRefNode(), value); }
    void SetRefLanguage(const QString &value) { Set(FieldRefLanguage(), value); }
    void SetRefNodeVersion(const QString &value) { Set(FieldRefNodeVersion(), value); }
    void SetSeqNr(int value);
    void SetNode(const QString &value) { Set(FieldNode(), value); }
    void SetNodeVersion(const QString &value) { Set(FieldNodeVersion(), value); }
    void SetLfdNr(const QString &value) { Set(FieldLfdNr(), value); }
    void SetLanguage(const QString &value) { Set(FieldLanguage(), value); }

    // --- what the table's binding gives ---------------------------------------------
    // A new node of this class, started with the database.
    virtual std::unique_ptr<TDokuKnoten> CreateNew(TZubDbsBase &database) const = 0;
    // A node for a row read elsewhere.
    virtual std::unique_ptr<TDokuKnoten> CreateFromRecord(const TZubRecord &record) const = 0;
    // A full copy of the record and its document, without children.
    std::unique_ptr<TDokuKnoten> Clone() const;
    // Takes over the owner fields of a parent of the same table.
    virtual void AdoptContext(const TDokuKnoten &parent);
    virtual bool HasPartContext() const;
    bool SamePartContext(const TDokuKnoten &other) const;
    // A new node of this class for this node's database, in its context.
    virtual std::unique_ptr<TDokuKnoten> CreateChild() const;
    // Other rows use the node.
    virtual bool IsNodeInUse(TZubDbsBase &database);

    // --- reading the tree -------------------------------------------------------------
    // One node per record (loaded as stored) with the parent; unless append
    // the list is emptied first.
    void CreateNodesFromRecords(
        const TZubRecords &records, TDokuKnotenList &list, bool append, TDokuKnoten *parent) const;
    // The entries of the referenced sub-chapter; then MarkCyclicChildren.
    virtual void LoadChildren();
    // The entries of this node's own node in the language (the root pseudo
    // entry uses it).
    virtual void LoadEntriesOfNode(const QString &language);
    // The entries of nodes nobody references (the orphan-root pseudo entry).
    virtual void LoadEntriesRootOfOrphans();
    // Every row referencing the same sub-chapter, appended to the list.
    virtual void LoadUsages(TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list,
        bool ignoreLanguage);
    // Empties the list; the usages of a chapter, or a clone of any other entry.
    void CollectUsages(TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list,
        bool ignoreLanguage);
    // The document row of the entry's document key, when there is one.
    void LoadDocument();
    // The row and its document read again by the current key.
    virtual void Reload();
    // Back to the row as stored under the key it was loaded with.
    virtual void RevertToStored();

    // --- the tree -----------------------------------------------------------------------
    int ChildCount();
    TDokuKnotenList &Children();
    TDokuKnoten *Child(int index) { return Children().Node(index); }
    TDokuKnoten *Parent() const { return m_parent; }
    bool HasParent() const { return m_parent != nullptr; }
    bool IsRoot() const;
    bool IsOrphanRoot() const;
    bool HasReference() const;
    bool ChildrenLoaded() const { return m_childrenLoaded; }
    bool ChildrenChanged() const { return m_childrenChanged; }
    bool IsCyclic() const { return m_cyclic; }
    bool IsNew() const { return m_new; }
    void SetNewFlag(bool value) { m_new = value; }
    bool IsRenumber() const { return m_renumber; }
    void SetRenumberFlag(bool value) { m_renumber = value; }
    TBasisDokument &Document() { return *m_document; }
    const TBasisDokument &Document() const { return *m_document; }
    TZubDbsBase *Database() const { return m_database; }
    bool SequenceSupported() const { return m_sequence; }
    const TDokuKnotenList &StoredChildren() const { return *m_storedChildren; }

    int IndexOfChild(const TDokuKnoten &node);
    void RemoveChildAt(int index);
    TDokuKnoten *AddNewChild(int index);
    TDokuKnoten *AddChapterEntry(bool isChapter, const QString &text, int index);
    // Adds the child as an entry of this node's sub-chapter; an entry without
    // children and reference first becomes a chapter with a new key.
    virtual TDokuKnoten *AddChild(std::unique_ptr<TDokuKnoten> child, int index);
    TDokuKnoten *AddChildWithKey(
        std::unique_ptr<TDokuKnoten> child, TDokuKapitelKeyCreator &creator, int index);
    TDokuKnoten *AddCopyOf(
        const TDokuKnoten &source, bool keepReference, int index, TDokuKapitelKeyCreator &creator);
    // A copy of the source's whole subtree below this node: each sub-chapter
    // once, later uses referencing that copy; saved at once.
    TDokuKnoten *AddHierarchicCopy(
        TDokuKnoten &source, const QString &affix, int index, bool prefixMode, bool decorate);
    void CopyAllChildrenHierarchisch(TDokuKnoten &target, TDokuKnoten &source);
    // A drop or paste of a node onto this node.
    virtual void InsertNodeAsChild(
        TZubDbsBase &database, std::unique_ptr<TDokuKnoten> node, int index);
    // Order keys for new and marked children.
    void RenumberChildren();
    // Deletes the stored child rows and writes the children again.
    void SaveChildren(TZubDbsBase &database);
    // Writes this row and its whole subtree.
    void InsertIntoDB(TZubDbsBase &database, QStringList *messages);
    // A document entry for a file: reused from the pool, put into the pool
    // under its path below baseDir, or referenced where it lies.
    TDokuKnoten *AddDocumentFromFile(const QString &baseDir, const QString &source,
        const TReuseQuestion &question, bool reuseKnown, int index, bool copyToPool);
    TDokuKnoten *AddDocumentFlat(const QString &source, bool copyToPool, int index);

    void AssignFrom(TZubDbsBase &database, const TDokuKnoten &node);
    bool CheckLanguages(TZubDbsBase &database);
    void MarkCyclicChildren();
    bool RefersToAncestor(const TDokuKnoten &node, bool ignoreLanguage) const;
    virtual bool RefersToNodeOf(const TDokuKnoten &node, bool ignoreLanguage) const;
    virtual bool RefersToSameNode(const TDokuKnoten &node, bool ignoreLanguage) const;
    bool IsReferenceModified() const;

    // --- the record -----------------------------------------------------------------------
    bool IsModified() const override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void InitNew(TZubDbsBase &database) override;
    void LoadByKey(TZubDbsBase &database, const QStringList &keyValues) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    // Deletes the row; a node with a parent is then removed from the
    // parent's children and freed, so it must not be used afterwards.
    void Delete(TZubDbsBase &database) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

protected:
    QString Value(const QString &field) const { return m_record.ValueOrEmpty(field); }
    void Set(const QString &field, const QString &value)
    {
        SetFieldValue(m_tableName, field, value);
    }
    // The database, raising when the node was never started or loaded.
    TZubDbsBase &Db() const;
    // Reads children, sorted, into both lists; then MarkCyclicChildren.
    void FillChildren(TZubRecords &rows, const QStringList &sortFields);
    // The context fields and their values.
    void ContextKey(QStringList &names, QStringList &values) const;
    void EnsureChildren();

private:
    struct THierarchicCopy;
    void CopySubtree(TDokuKnoten &target, TDokuKnoten &source, THierarchicCopy &work);
    TDokuKnoten *Attach(std::unique_ptr<TDokuKnoten> child, int index);

    bool m_new = false;
    bool m_renumber = false;
    bool m_cyclic = false;
    bool m_childrenLoaded = false;
    std::unique_ptr<TBasisDokument> m_document;
    std::unique_ptr<TDokuKnotenList> m_children;
    std::unique_ptr<TDokuKnotenList> m_storedChildren;
    bool m_snapshotAfterDelete = true;
    TDokuKnoten *m_parent = nullptr;
    bool m_childrenChanged = false;
    TZubDbsBase *m_database = nullptr;
    bool m_sequence = false;
};

// The chapters of the catalogue's documentation (table KAPITEL).
class TKapitelKnoten : public TDokuKnoten
{
public:
    TKapitelKnoten();

    QString FieldDocNr() const override;
    QString FieldPage() const override;
    QString FieldDocLanguage() const override;
    QString FieldDocVersion() const override;
    QString FieldChapterFlag() const override;
    QString FieldExtView() const override;
    QString FieldText() const override;
    QString FieldRefNode() const override;
    QString FieldRefLanguage() const override;
    QString FieldRefNodeVersion() const override;
    QString FieldSeqNr() const override;
    QString FieldNode() const override;
    QString FieldNodeVersion() const override;
    QString FieldLfdNr() const override;
    QString FieldLanguage() const override;

    std::unique_ptr<TDokuKnoten> CreateNew(TZubDbsBase &database) const override;
    std::unique_ptr<TDokuKnoten> CreateFromRecord(const TZubRecord &record) const override;
};
