// Document-link nodes on DOKULINK.

#include "authoring/zub_doku_link_knoten.h"

#include "model/zub_catalogue_names.h"
#include "authoring/zub_directory_import.h"
#include "authoring/zub_edit_felder.h"
#include "authoring/zub_parts_list_select.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_error_cascade.h"

using namespace Qt::StringLiterals;
using namespace ZubNames;

namespace
{

const QStringList PartContext { u"D_KVARI"_s, u"D_KVER"_s, u"D_MATNR"_s, u"D_MVER"_s };

} // namespace

TDokuLinkKnoten::TDokuLinkKnoten()
{
    SetTableName(Dokulink);
}

QStringList TDokuLinkKnoten::ContextFields() const
{
    return PartContext;
}

std::unique_ptr<TDokuKnoten> TDokuLinkKnoten::CreateNew(TZubDbsBase &database) const
{
    auto node = std::make_unique<TDokuLinkKnoten>();
    node->InitNew(database);
    return node;
}

std::unique_ptr<TDokuKnoten> TDokuLinkKnoten::CreateFromRecord(const TZubRecord &record) const
{
    auto node = std::make_unique<TDokuLinkKnoten>();
    node->InitNew(Db());
    if (record.HasField(u"D_KVARI"_s)) {
        node->LoadFromRecord(Db(), record, false);
        return node;
    }
    for (const QString &field : PartContext)
        node->Set(field, QString());
    node->SetLanguage(record.Value(u"K_SPRACH"_s));
    node->SetNode(record.Value(u"K_KNOTEN"_s));
    node->SetNodeVersion(record.Value(u"K_KNVER"_s));
    node->SetDocLanguage(record.Value(u"K_DSPRACH"_s));
    node->SetDocNr(record.Value(u"K_NR"_s));
    node->SetDocVersion(record.Value(u"K_NRVER"_s));
    node->SetPage(record.Value(u"K_SEITE"_s));
    node->SetExtView(record.Value(u"K_EXTVIEW"_s));
    node->SetText(record.Value(u"K_TEXT"_s));
    node->LoadDocument();
    return node;
}

void TDokuLinkKnoten::AdoptContext(const TDokuKnoten &parent)
{
    if (!dynamic_cast<const TDokuLinkKnoten *>(&parent))
        return;
    for (const QString &field : PartContext) {
        if (m_record.HasField(field))
            Set(field, QString());
    }
    TDokuKnoten::AdoptContext(parent);
}

void TDokuLinkKnoten::LoadEntriesRootOfOrphans()
{
    TZubDbsBase &db = Db();
    try {
        TEditFelder layout;
        layout.LoadDokulinkFields(db);
        TKeldMarSqlSelect select;
        QStringList names;
        select.BuildOrphanDokuLinkSelect(layout, names, db);
        TZubRecords rows;
        const TZubQueryHandle query = db.CreateAbfrageSql(select);
        try {
            while (!db.AbfrageEof(query)) {
                TZubRecord read;
                db.AbfrageGetRecord(query, read);
                auto row = std::make_unique<TZubRecord>();
                for (const QString &name : names)
                    row->SetValue(name, read.ValueOrEmpty(name));
                if (!IsRootKey(
                        row->ValueOrEmpty(FieldNode()), row->ValueOrEmpty(FieldNodeVersion())))
                    rows.Add(std::move(row));
                db.AbfrageNext(query);
            }
        } catch (...) {
            db.AbfrageClose(query);
            throw;
        }
        db.AbfrageClose(query);
        QStringList sortFields = PartContext;
        if (SequenceSupported())
            sortFields.append(FieldSeqNr());
        sortFields.append(FieldLfdNr());
        FillChildren(rows, sortFields);
    } catch (...) {
        m_errors.AddCascade(&GlobalErrorCascade());
        m_errors.AddError(u"TDokuKnoten.LoadEntriesRootOfOrphans"_s);
        throw;
    }
}

void TDokuLinkKnoten::LoadUsages(
    TZubDbsBase &database, std::vector<std::unique_ptr<TDokuKnoten>> &list, bool ignoreLanguage)
{
    if (!HasReference())
        return;
    QStringList names;
    QStringList values;
    ContextKey(names, values);
    names << FieldRefNode() << FieldRefNodeVersion();
    values << GetRefNode() << GetRefNodeVersion();
    if (!ignoreLanguage) {
        names.append(FieldRefLanguage());
        values.append(GetRefLanguage());
    }
    TZubRecords rows;
    database.ReadRecordsIgnoreCase(rows, Dokulink, false, values, names);
    for (int i = 0; i < rows.Count(); ++i) {
        auto node = CreateNew(database);
        node->LoadFromRecord(database, *rows.GetRecord(i), true);
        list.push_back(std::move(node));
    }
}

void TDokuLinkKnoten::InsertNodeAsChild(
    TZubDbsBase &database, std::unique_ptr<TDokuKnoten> node, int index)
{
    const auto *link = dynamic_cast<const TDokuLinkKnoten *>(node.get());
    if (link && SamePartContext(*link)) {
        // A move: the row under its old key goes once the node is written here.
        const QStringList keyNames = node->KeyNames();
        const QStringList oldKey = node->KeyValuesAtLoad();
        database.StartTransaction();
        try {
            TDokuKnoten *moved = AddChild(std::move(node), index);
            SaveChildren(database);
            if (oldKey.size() == keyNames.size() && !moved->IsKeyEqual(oldKey))
                database.DeleteWhere(TableName(), keyNames, oldKey);
            database.Commit();
        } catch (...) {
            database.Rollback();
            throw;
        }
        return;
    }
    AddHierarchicCopy(*node, QString(), index, false, false);
}

bool TDokuLinkKnoten::RefersToNodeOf(const TDokuKnoten &node, bool ignoreLanguage) const
{
    const auto *link = dynamic_cast<const TDokuLinkKnoten *>(&node);
    return link && TDokuKnoten::RefersToNodeOf(node, ignoreLanguage) && SamePartContext(*link);
}

bool TDokuLinkKnoten::RefersToSameNode(const TDokuKnoten &node, bool ignoreLanguage) const
{
    const auto *link = dynamic_cast<const TDokuLinkKnoten *>(&node);
    return link && TDokuKnoten::RefersToSameNode(node, ignoreLanguage) && SamePartContext(*link);
}

std::unique_ptr<TDirectoryParserForChapterInsert> TDokuLinkKnoten::CreateDirectoryImporter(
    bool copyToPool, int index)
{
    auto importer = std::make_unique<TDirectoryParserForChapterInsert>();
    importer->Setup(Db(), this, copyToPool, index);
    return importer;
}

void TDokuLinkKnoten::ListByContext(
    TDokuKnotenList &list, TZubDbsBase &database, const QStringList &values)
{
    TZubRecords rows;
    database.ReadRecords(rows, Dokulink, values, PartContext);
    for (int i = 0; i < rows.Count(); ++i) {
        auto node = std::make_unique<TDokuLinkKnoten>();
        node->InitNew(database);
        node->LoadFromRecord(database, *rows.GetRecord(i), true);
        list.AddNode(std::move(node));
    }
}

void TDokuLinkKnoten::ListForAssembly(
    TDokuKnotenList &list, TZubDbsBase &database, const QString &assembly, const QString &version)
{
    if (assembly.isEmpty() && version.isEmpty())
        return;
    ListByContext(list, database, { assembly, version, QString(), QString() });
}

void TDokuLinkKnoten::ListForMaterial(
    TDokuKnotenList &list, TZubDbsBase &database, const QString &material, const QString &version)
{
    if (material.isEmpty() && version.isEmpty())
        return;
    ListByContext(list, database, { QString(), QString(), material, version });
}
