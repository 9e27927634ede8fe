/*
 * Keeps one process-wide map from kind to driver class, next to a constant table of the kinds the
 * program knows. Registration fills the map and the lookups hand out copies of its entries, so a
 * caller's copy is unaffected by a later change or removal. Captions and error texts come from the
 * constant table alone and work for kinds nobody registered.
 */
#include "catalogue/zub_dbs_driver_registry.h"

#include "catalogue/zub_dbs_database.h"

#include "ui/zub_translate.h"

#include <QMap>

using namespace Qt::StringLiterals;

namespace
{
// The map is built at the first call, so it exists even when a static initialiser elsewhere
// registers a driver early.
QMap<QString, TZubDbsDriverClass> &Entries()
{
    static QMap<QString, TZubDbsDriverClass> entries;
    return entries;
}

struct TKnownKind {
    QStringView Kind;
    QStringView Caption;
    QStringView Error;
};

// In the order of the kind list.
constexpr TKnownKind KnownKindTable[] = {
    { ZubDbsKind::H2, u"!!H2 Datenbank",
        u"!!h2.jar nicht gefunden oder JAVA SE 6 nicht verfügbar" },
    { ZubDbsKind::MSSQL, u"!!Microsoft SQL-Server über ADO", u"!!Unbekannter Fehler" },
    { ZubDbsKind::Oracle, u"!!Oracle SQL Direkt", u"!!Net8 Client nicht installiert" },
    { ZubDbsKind::MySQL, u"!!MySQL Direkt", u"!!Unbekannter Fehler" },
};

const TKnownKind *FindKnownKind(const QString &kind)
{
    for (const TKnownKind &known : KnownKindTable) {
        if (known.Kind == kind)
            return &known;
    }
    return nullptr;
}

// Creates the entry when the kind is new. Driver and settings dialog each fill their own members,
// so they can register in either order without erasing each other.
TZubDbsDriverClass &EntryFor(const QString &kind)
{
    TZubDbsDriverClass &entry = Entries()[kind];
    entry.Kind = kind;
    return entry;
}
} // namespace

bool TZubDbsDriverClass::IsDriverAvailable() const
{
    if (!Create)
        return false;
    // The registered check is preferred because the fallback has to build a complete driver only
    // to ask it and throw it away. A factory that yields null counts as not available.
    if (IsAvailable)
        return IsAvailable();
    const std::unique_ptr<TZubDbsDataBase> driver = Create();
    return driver && driver->IsDriverAvailable();
}

void TZubDbsDriverRegistry::RegisterDriver(const QString &kind, TZubDbsDriverClass::TCreate create,
    TZubDbsDriverClass::TIsAvailable isAvailable)
{
    TZubDbsDriverClass &entry = EntryFor(kind);
    entry.Create = std::move(create);
    entry.IsAvailable = std::move(isAvailable);
}

void TZubDbsDriverRegistry::RegisterSettingsDialog(const QString &kind,
    TZubDbsDriverClass::TShowSettings show, TZubDbsDriverClass::TCreateSettings create)
{
    TZubDbsDriverClass &entry = EntryFor(kind);
    entry.ShowSettings = std::move(show);
    entry.CreateSettings = std::move(create);
}

void TZubDbsDriverRegistry::Unregister(const QString &kind)
{
    Entries().remove(kind);
}

std::optional<TZubDbsDriverClass> TZubDbsDriverRegistry::FindDriverClass(const QString &kind)
{
    const auto it = Entries().constFind(kind);
    // The end test must come first, as the iterator may be dereferenced only after it. An entry
    // holding just a dialog has an empty Create and is treated as not found.
    if (it == Entries().cend() || !it->Create)
        return std::nullopt;
    return *it;
}

std::optional<TZubDbsDriverClass> TZubDbsDriverRegistry::FindEntry(const QString &kind)
{
    const auto it = Entries().constFind(kind);
    if (it == Entries().cend())
        return std::nullopt;
    return *it;
}

QStringList TZubDbsDriverRegistry::RegisteredKinds()
{
    QStringList kinds;
    // QMap iterates in key order, so with all four known kinds registered the result is ADOMSSQL,
    // H2Database, MySQLNative, OracleNative, unlike the order of KnownKinds.
    for (auto it = Entries().cbegin(); it != Entries().cend(); ++it) {
        if (it->Create)
            kinds.append(it.key());
    }
    return kinds;
}

QStringList TZubDbsDriverRegistry::KnownKinds()
{
    QStringList kinds;
    for (const TKnownKind &known : KnownKindTable)
        kinds.append(known.Kind.toString());
    return kinds;
}

QString TZubDbsDriverRegistry::KindCaption(const QString &kind)
{
    const TKnownKind *known = FindKnownKind(kind);
    // The caption keeps its "!!" and is left for the caller to translate, whereas KindError
    // translates its text itself.
    return known ? known->Caption.toString() : QString();
}

QString TZubDbsDriverRegistry::KindError(const QString &kind)
{
    if (const TKnownKind *known = FindKnownKind(kind))
        return TranslateW(known->Error.toString());
    // The kind is appended after the translation, so the lookup sees only the fixed text.
    return TranslateW(u"!!Unbekannter Datenbanktyp:"_s) + u' ' + kind;
}
