/*
 * Keeps places in the documentation tree as key texts and compares them exactly; the database is
 * read for captions alone. A position is either an entry or a node, and each setter clears the
 * texts of the other kind, on which equality and emptiness rely. The configured start becomes a
 * position by the same rule that tells an entry from a node. The usage set is filled by repeated
 * adds and then asked with a position, whose kind picks the key set that is searched.
 */
#include "documents/zub_doku_position.h"

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "ui/zub_translate.h"
#include "documents/documents_logging.h"
#include "foundation/core/zub_registry_fault.h"

using namespace Qt::StringLiterals;

// --- positions --------------------------------------------------------------------------

void TDokuKapitelPosition::SetEntry(
    const QString &language, const QString &node, const QString &version, const QString &lfdNr)
{
    // The node texts are cleared because IsEqual compares all six: left over from an earlier
    // SetNode, they would make two equal entries differ.
    m_kind = KindEntry;
    m_language = language;
    m_entryNode = node;
    m_entryVersion = version;
    m_entryLfdNr = lfdNr;
    m_node.clear();
    m_version.clear();
}

void TDokuKapitelPosition::SetNode(
    const QString &language, const QString &node, const QString &version)
{
    m_kind = KindNode;
    m_language = language;
    m_node = node;
    m_version = version;
    m_entryNode.clear();
    m_entryVersion.clear();
    m_entryLfdNr.clear();
}

void TDokuKapitelPosition::SetFromKeys(
    const QString &language, const QString &node, const QString &version, const QString &lfdNr)
{
    // The sequence number alone decides: node 100 with number 3 becomes an entry position, node
    // 100 without a number becomes the node itself.
    if (!lfdNr.isEmpty())
        SetEntry(language, node, version, lfdNr);
    else
        SetNode(language, node, version);
}

void TDokuKapitelPosition::Reset()
{
    m_kind = KindNode;
    m_language.clear();
    m_node.clear();
    m_version.clear();
    m_entryNode.clear();
    m_entryVersion.clear();
    m_entryLfdNr.clear();
}

bool TDokuKapitelPosition::IsRoot() const
{
    // The language is not looked at, so the root of any language answers true. A position after
    // Reset is no root, as its node is empty and not "0".
    return m_kind == KindNode && m_node == u"0"_s && m_version.isEmpty();
}

bool TDokuKapitelPosition::IsEmpty() const
{
    return m_node.isEmpty() && m_version.isEmpty() && m_entryNode.isEmpty()
        && m_entryVersion.isEmpty() && m_entryLfdNr.isEmpty();
}

bool TDokuKapitelPosition::IsEqual(const TDokuKapitelPosition &other) const
{
    return m_kind == other.m_kind && m_language == other.m_language && m_node == other.m_node
        && m_version == other.m_version && m_entryNode == other.m_entryNode
        && m_entryVersion == other.m_entryVersion && m_entryLfdNr == other.m_entryLfdNr;
}

QString TDokuKapitelPosition::GetDisplayText(TZubDbs &database, const QString &language) const
{
    if (IsRoot())
        return TranslateW(u"!!gesamte Dokumentation"_s, language);
    TZubRecord row;
    if (IsNode()) {
        // Both rows are looked up with the position's own language; the language parameter serves
        // the root's text alone.
        if (database.ReadKapitelParentRecord(row, m_language, m_node, m_version))
            return row.ValueOrEmpty(u"K_TEXT"_s);
        return QString();
    }
    if (database.ReadKapitelRecord(row, m_language, m_entryNode, m_entryVersion, m_entryLfdNr))
        return row.ValueOrEmpty(u"K_TEXT"_s);
    return QString();
}

TDokuKapitelPosition *TDokuKapitelPositions::Add(std::unique_ptr<TDokuKapitelPosition> item)
{
    m_items.push_back(std::move(item));
    // The pointer stays valid while other items are added, since the vector moves its unique_ptrs
    // and not the positions. It ends with the Delete of this item or with Clear.
    return m_items.back().get();
}

void TDokuKapitelPositions::Delete(int index)
{
    m_items.erase(m_items.begin() + index);
}

// --- the configured start ----------------------------------------------------------------

void GetDokuRootPosition(
    TZubConfig &config, const QString &language, TDokuKapitelPosition &position)
{
    const QString base = u"DATABASE\\Rootknoten\\"_s;
    // A language's own start counts when the common flag is off and that language is enabled;
    // otherwise control falls through to the common keys. With nothing configured, the defaults
    // "0" and two empty texts give the root.
    if (!config.ReadBool(base + u"SameDokuStartKnoten"_s, true)) {
        const QString prefix = base + u"LanguageDependent\\"_s + language + u'\\';
        if (config.ReadBool(prefix + u"Enabled"_s, false)) {
            position.SetFromKeys(config.ReadString(prefix + u"KDOKUKNOTENSPRACHE"_s, language),
                config.ReadString(prefix + u"KDOKU"_s, u"0"_s),
                config.ReadString(prefix + u"KDOKUVER"_s, QString()),
                config.ReadString(prefix + u"KDOKULFDNR"_s, QString()));
            return;
        }
    }
    position.SetFromKeys(language, config.ReadString(base + u"KDOKU"_s, u"0"_s),
        config.ReadString(base + u"KDOKUVER"_s, QString()),
        config.ReadString(base + u"KDOKULFDNR"_s, QString()));
}

namespace
{

std::function<bool(TZubConfig &)> &StructRootsService()
{
    static std::function<bool(TZubConfig &)> service;
    return service;
}

} // namespace

bool HasConfiguredStructRoots(TZubConfig &config)
{
    const auto &service = StructRootsService();
    // The registration test has to come first, as calling an empty std::function throws.
    return IsRegistered(service, lcDocuments, "the catalogue's structure roots")
        && service(config);
}

void SetConfiguredStructRootsService(std::function<bool(TZubConfig &)> service)
{
    StructRootsService() = std::move(service);
}

// --- the usage set ---------------------------------------------------------------------

void TKapitelVerwendung::Add(const QString &language, const QString &node, const QString &version,
    const QString &lfdNr, const QString &refLanguage, const QString &refNode,
    const QString &refVersion)
{
    const QStringList entry { language, node, version, lfdNr };
    // Entries and chapters are checked apart: entries 1 and 2 of node 10 that both refer to
    // chapter 20 add two entries but one chapter.
    if (m_entryKeys.insert(entry).second)
        m_entries.push_back(entry);
    const QStringList chapter { refLanguage, refNode, refVersion };
    if (m_chapterKeys.insert(chapter).second)
        m_chapters.push_back(chapter);
}

void TKapitelVerwendung::Clear()
{
    // Lists and key sets are emptied together; a key left in a set would keep Add from listing it
    // again.
    m_entries.clear();
    m_chapters.clear();
    m_entryKeys.clear();
    m_chapterKeys.clear();
}

bool TKapitelVerwendung::Contains(const TDokuKapitelPosition &position) const
{
    if (position.IsEntry())
        return m_entryKeys.count({ position.GetSprache(), position.GetKnoten(), position.GetKnVer(),
                   position.GetLfdNr() })
            > 0;
    return m_chapterKeys.count({ position.GetSprache(), position.GetKnoten(), position.GetKnVer() })
        > 0;
}

// --- chapter-tree items ----------------------------------------------------------------

void TDokuKnotenObject::SetFromRecord(const TZubRecord &row)
{
    DokuSprache = row.ValueOrEmpty(u"K_DSPRACH"_s);
    DokuNr = row.ValueOrEmpty(u"K_NR"_s);
    DokuVer = row.ValueOrEmpty(u"K_NRVER"_s);
    Seite = row.ValueOrEmpty(u"K_SEITE"_s);
    Sprache = row.ValueOrEmpty(u"K_SPRACH"_s);
    Knoten = row.ValueOrEmpty(u"K_KNOTEN"_s);
    KnVer = row.ValueOrEmpty(u"K_KNVER"_s);
    LfdNr = row.ValueOrEmpty(u"K_LFDNR"_s);
    const TZubField *extView = row.FieldByName(u"K_EXTVIEW"_s);
    ExtView = extView && extView->AsBoolean();
    const TZubField *fett = row.FieldByName(u"K_FETT"_s);
    Fett = fett && fett->AsBoolean();
    VSprache = row.ValueOrEmpty(u"K_VSPRACH"_s);
    VKnoten = row.ValueOrEmpty(u"K_VKNOTEN"_s);
    VKnVer = row.ValueOrEmpty(u"K_VKNVER"_s);
    Text = row.ValueOrEmpty(u"K_TEXT"_s);
}

QStringList TDokuKnotenObject::GetNoteKey() const
{
    // The caption is part of a document entry's key, so a changed text gives another key. Both
    // forms have five parts.
    if (IsDokuEntry())
        return { DokuNr, Text, DokuSprache, QString(), DokuVer };
    return { Knoten, KnVer, Sprache, LfdNr, DokuVer };
}
