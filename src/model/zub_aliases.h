#pragma once

// The English aliases of the catalogue tables and fields ("MAT" is
// "TableMaterial", "MAT.M_MATNR" is "Material"). Export and order files can
// head their columns with them and the project configuration resolves them,
// so they are part of those file formats.

#include <QHash>
#include <QString>
#include <QStringList>

// Keys and values in insertion order. Keys are found case-insensitively; a
// key may occur more than once, and the first occurrence wins.
class TMapStringString
{
public:
    void Add(const QString &key, const QString &value);
    // The key is table + "." + field.
    void AddTableField(const QString &table, const QString &field, const QString &value);
    int Count() const { return int(m_keys.size()); }
    // The position of the first entry with the key (-1 when none) and its value.
    int Find(const QString &key, QString &value) const;
    QString Key(int index) const { return m_keys.value(index); }
    QString Value(int index) const { return m_values.value(index); }

private:
    QStringList m_keys;
    QStringList m_values;
    QHash<QString, int> m_firstIndex; // case-folded key → first position
};

// Physical table name → alias.
class TMyMapTables : public TMapStringString
{
};

// "TABLE.FIELD" → alias.
class TMyMapFields : public TMapStringString
{
};

// The maps of the whole program, filled on first use.
const TMyMapTables &TableAliasMap();
const TMyMapFields &FieldAliasMap();

// The alias of the table; the name itself when it has none.
QString GetTableAlias(const QString &table);
// The alias of "TABLE.FIELD"; the field name itself when it has none.
QString GetFieldAlias(const QString &table, const QString &field);
