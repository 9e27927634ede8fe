/*
 * Turns constant table rows into data dictionary entries for one database version. FillTables
 * skips the tables, fields and indexes whose version range excludes that version, and AddField
 * expands rows that stand for twenty fields. The configuration runs the built-in tables through it
 * with a callback that checks the stored price type once PREISE is complete, and normalises the
 * lengths once at the end.
 */
#include "config/zub_default_database.h"

#include "config/config_logging.h"
#include "config/zub_config.h"

#include "model/zub_catalogue_schema.h"

using namespace Qt::StringLiterals;

namespace
{

constexpr int RepeatCount = 20;

QString Text(const char16_t *text)
{
    // Address rows carry a null caption, which becomes an empty string here.
    return text ? QString::fromUtf16(text) : QString();
}

void AddField(TZubDataBaseDescription &description, const QString &table, const TDefaultField &row)
{
    const QString name = Text(row.Name);
    const auto add = [&](const QString &fieldName, const QString &caption) {
        description.AddField(table, fieldName, caption, row.Size, row.Type, row.Flags,
            row.LengthClass, row.MultiLanguage);
    };
    switch (row.Repeat) {
    case TFieldRepeat::None:
        add(name, Text(row.Caption));
        break;
    case TFieldRepeat::Address:
        // B_EMPF yields B_EMPF1 "!!Name" to B_EMPF12 "!!Kundennummer"; numbers 13 to 20 lie past
        // the caption array and get the general caption.
        for (int n = 1; n <= RepeatCount; ++n) {
            const bool named = n <= int(AddressCaptions.size());
            add(name + QString::number(n),
                named ? Text(AddressCaptions[size_t(n - 1)]) : u"!!Zusatzfeld"_s);
        }
        break;
    case TFieldRepeat::Numbered:
        // B_FELD yields B_FELD1 with the caption "!!Bestellung Spalte1", and so on to 20.
        for (int n = 1; n <= RepeatCount; ++n)
            add(name + QString::number(n), Text(row.Caption) + QString::number(n));
        break;
    }
}

} // namespace

QStringList DefaultIndexFields(const TDefaultIndex &index)
{
    // Splitting "M_MATNR, M_VER" at the comma leaves a blank before the second name, which the
    // trimming removes.
    QStringList fields = Text(index.Fields).split(u',', Qt::SkipEmptyParts);
    for (QString &field : fields)
        field = field.trimmed();
    return fields;
}

void FillDefaultTables(TZubDataBaseDescription &description, double version,
    const std::function<void(const QString &table)> &afterTable)
{
    FillTables(description, DefaultCatalogueTables(), version, afterTable);
}

void FillTables(TZubDataBaseDescription &description, std::span<const TDefaultTable> tables,
    double version, const std::function<void(const QString &table)> &afterTable)
{
    for (const TDefaultTable &table : tables) {
        if (!table.Versions.Contains(version))
            continue;
        const QString name = Text(table.Name);
        // Fields and indexes refer to the table by name, so it is entered first.
        description.AddTable(name, Text(table.Caption), table.Flags, 0);
        for (const TDefaultField &field : table.Fields) {
            if (field.Versions.Contains(version))
                AddField(description, name, field);
        }
        for (const TDefaultIndex &index : table.Indexes) {
            if (index.Versions.Contains(version))
                description.AddIndex(name, DefaultIndexFields(index), index.Unique);
        }
        // The callback is empty by default, and calling an empty std::function would throw.
        if (afterTable)
            afterTable(name);
    }
}

// --- the configuration's part -------------------------------------------------------

void TZubConfig::FillDefaultDataBaseDescription(
    TZubDataBaseDescription &description, double version)
{
    FillDefaultTables(description, version, [this](const QString &table) {
        if (table == ZubTable::PREISE)
            KeepPriceFieldType();
    });
    description.UpdateLengths();
}

void TZubConfig::KeepPriceFieldType()
{
    // The project's overrides must not turn the price into a plain text: the
    // price type is written into the project file when it says otherwise. A
    // write-protected project (a catalogue on a read-only medium) is left as
    // it is; the dictionary keeps the price type anyway, since the field's
    // type is fixed.
    const QString key = u"DATABASE\\TABLES\\PREISE\\Felder\\P_PREIS\\Typ"_s;
    // Reading first spares the project file a write when the type is already right.
    if (ReadInteger(key, 0) == FeldTyp::Preis)
        return;
    if (IsWriteProtected(false)) {
        qCDebug(lcConfig) << "the project file is write-protected; the price type is not stored";
        return;
    }
    WriteInteger(key, FeldTyp::Preis);
}
