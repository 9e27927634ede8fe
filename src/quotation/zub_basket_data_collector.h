#pragma once

// The values of the configured order fields of one catalogue entry or one
// schematic item that joins a quote or order, read from the catalogue
// database: parts-list rows, materials, price rows in the quotation's
// currency (through the display filter), schematic items and parts, and the
// virtual schematic order fields. Multilingual values become texts of the
// collector's language (or the field's own). A missing source row gives the
// not-found text, never an error.

#include <QString>
#include <QStringList>

class TStuecklistenFelderTyp;
class TZubDbsBase;

class TZubBasketDataCollector
{
public:
    void Init(TZubDbsBase *database, const QString &language, const QString &notFoundText,
        const QString &priceCountry, const QString &priceCurrency);

    // One value per field of the list into values (and the additional-data
    // values into addValues); KATALOG.K_MATNR / MAT.M_MATNR and K_MVER /
    // M_VER take the material number and version given, except in columns
    // read from the assembly.
    void CollectCatalogItem(const TStuecklistenFelderTyp &fields, QStringList &values,
        const QString &mVer, const QString &matNr, const QString &kLfdNr, const QString &kVer,
        const QString &kVari, QStringList &addValues);
    void CollectSchematicItem(const TStuecklistenFelderTyp &fields, QStringList &values,
        const QString &partVer, const QString &partNo, const QString &itemId,
        const QString &itemType, const QString &schemaVer, const QString &schema,
        QStringList &addValues);

private:
    class TRowCache;

    void CollectRaw(int kind, TRowCache &cache, const TStuecklistenFelderTyp &fields,
        QStringList &values, QStringList &addValues);
    void ConvertMultilingual(int kind, const TStuecklistenFelderTyp &fields, QStringList &values,
        QStringList &addValues);

    TZubDbsBase *m_database = nullptr;
    QString m_language;
    QString m_notFoundText;
    QString m_priceCountry;
    QString m_priceCurrency;
    QString m_kVari;
    QString m_kVer;
    QString m_kLfdNr;
    QString m_schema;
    QString m_schemaVer;
    QString m_itemType;
    QString m_itemId;
    QString m_partNo;
    QString m_partVer;
};
