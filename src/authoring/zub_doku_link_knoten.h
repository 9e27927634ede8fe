#pragma once

// The documentation trees of assemblies and materials (table DOKULINK):
// chapters and links to documents of the pool. Every row carries its owner,
// the part context: assembly and version (D_KVARI, D_KVER) for an assembly's
// tree, material and version (D_MATNR, D_MVER) for a material's; the rows a
// node reads share its context.

#include "authoring/zub_doku_knoten.h"

#include <functional>
#include <memory>

class TDirectoryParserForChapterInsert;

class TDokuLinkKnoten : public TDokuKnoten
{
public:
    TDokuLinkKnoten();

    QString FieldDocNr() const override { return QStringLiteral("D_NR"); }
    QString FieldPage() const override { return QStringLiteral("D_SEITE"); }
    QString FieldDocLanguage() const override { return QStringLiteral("D_DSPRACH"); }
    QString FieldDocVersion() const override { return QStringLiteral("D_VER"); }
    QString FieldChapterFlag() const override { return QStringLiteral("D_KAP"); }
    QString FieldExtView() const override { return QStringLiteral("D_EXTVIEW"); }
    QString FieldText() const override { return QStringLiteral("D_TEXT"); }
    QString FieldRefNode() const override { return QStringLiteral("D_VKNOTEN"); }
    QString FieldRefLanguage() const override { return QStringLiteral("D_VSPRACH"); }
    QString FieldRefNodeVersion() const override { return QStringLiteral("D_VKNVER"); }
    QString FieldSeqNr() const override { return QStringLiteral("D_SEQNR"); }
    QString FieldNode() const override { return QStringLiteral("D_KNOTEN"); }
    QString FieldNodeVersion() const override { return QStringLiteral("D_KNVER"); }
    QString FieldLfdNr() const override { return QStringLiteral("D_LFDNR"); }
    QString FieldLanguage() const override { return QStringLiteral("D_SPRACH"); }
    QStringList ContextFields() const override;

    QString GetAssembly() const { return Value(QStringLiteral("D_KVARI")); }
    QString GetAssemblyVersion() const { return Value(QStringLiteral("D_KVER")); }
    QString GetMaterial() const { return Value(QStringLiteral("D_MATNR")); }
    QString GetMaterialVersion() const { return Value(QStringLiteral("D_MVER")); }
    void SetAssembly(const QString &value) { Set(QStringLiteral("D_KVARI"), value); }
    void SetAssemblyVersion(const QString &value) { Set(QStringLiteral("D_KVER"), value); }
    void SetMaterial(const QString &value) { Set(QStringLiteral("D_MATNR"), value); }
    void SetMaterialVersion(const QString &value) { Set(QStringLiteral("D_MVER"), value); }

    std::unique_ptr<TDokuKnoten> CreateNew(TZubDbsBase &database) const override;
    // A DOKULINK row becomes the node's row; a KAPITEL row is taken over
    // field by field without part context, with its document.
    std::unique_ptr<TDokuKnoten> CreateFromRecord(const TZubRecord &record) const override;
    void AdoptContext(const TDokuKnoten &parent) override;
    // Through the orphan select: every entry of a node nobody references,
    // whatever its context, without the root node's entries.
    void LoadEntriesRootOfOrphans() override;
    // Every row of the context referencing the current sub-chapter.
    void LoadUsages(TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list,
        bool ignoreLanguage) override;
    // A link node of the same context is moved here; any other node is copied
    // here with its whole subtree.
    void InsertNodeAsChild(
        TZubDbsBase &database, std::unique_ptr<TDokuKnoten> node, int index) override;
    bool RefersToNodeOf(const TDokuKnoten &node, bool ignoreLanguage) const override;
    bool RefersToSameNode(const TDokuKnoten &node, bool ignoreLanguage) const override;
    // An importer of a directory tree below this node.
    std::unique_ptr<TDirectoryParserForChapterInsert> CreateDirectoryImporter(
        bool copyToPool, int index);

    // The links of an assembly's own tree (empty material keys); nothing for
    // an empty key.
    static void ListForAssembly(TDokuKnotenList &list, TZubDbsBase &database,
        const QString &assembly, const QString &version);
    // The links of a material's own tree (empty assembly keys); nothing for
    // an empty key.
    static void ListForMaterial(TDokuKnotenList &list, TZubDbsBase &database,
        const QString &material, const QString &version);

private:
    static void ListByContext(
        TDokuKnotenList &list, TZubDbsBase &database, const QStringList &values);
};

using TDokuLinkKnotenList = TDokuKnotenList;
