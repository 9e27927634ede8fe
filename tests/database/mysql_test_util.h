#pragma once

// What the MySQL driver tests share: a configuration with a small catalogue
// table, the project settings in a real configuration file and a secret
// store in memory.

#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_mysql.h"

#include "model/zub_data_dictionary.h"
#include "model/zub_record.h"
#include "config/zub_config_nat.h"
#include "config/zub_config_xml_fast.h"

#include <QHash>
#include <QTemporaryDir>

#include "support/zub_test_support.h"

namespace mysqltest
{

using namespace Qt::StringLiterals;

inline const QString SettingsKey = u"DATABASE\\MySQLNative\\"_s;

// A project file of a MySQL catalogue (database version 6.1, with
// transactions) on the server's database.
inline void WriteProject(
    const QString &path, const QString &host, int port, const QString &database)
{
    TZubConfigXMLFast project;
    project.OpenFile(path);
    project.BeginCache();
    project.WriteString(u"DATABASE\\TYP"_s, u"MySQLNative"_s);
    project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
    project.WriteString(SettingsKey + u"Host"_s, host);
    project.WriteInteger(SettingsKey + u"Port"_s, port);
    project.WriteString(SettingsKey + u"Database"_s, database);
    project.WriteBool(SettingsKey + u"SupportTransactions"_s, true);
    project.EndCache();
}

class TMemorySecretStore : public IZubSecretStore
{
public:
    QString ReadSecret(IZubConfigNat &, const QString &key) override { return Secrets.value(key); }
    void WriteSecret(IZubConfigNat &, const QString &key, const QString &secret) override
    {
        Secrets.insert(key, secret);
    }
    QHash<QString, QString> Secrets;
};

// KATALOG: a key, a text compared without case, a number, a picture, a memo
// and a Boolean; an index over two fields. TEILE: a compound key.
class TTestConfig : public IZubDriverConfig
{
public:
    TTestConfig()
    {
        Dictionary.AddTable(u"KATALOG"_s, u"Katalog"_s, 0, 0);
        Dictionary.AddField(u"KATALOG"_s, u"K_NR"_s, QString(), 20, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_TXT"_s, QString(), 40, FeldTyp::String,
            FieldFlag::CaseInsensitive, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_ANZ"_s, QString(), 0, FeldTyp::Integer, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_PIC"_s, QString(), 0, FeldTyp::Blob, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_MEMO"_s, QString(), 0, FeldTyp::Memo, 0, 0, false);
        Dictionary.AddField(u"KATALOG"_s, u"K_FLAG"_s, QString(), 1, FeldTyp::Boolean, 0, 0, false);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_NR"_s }, true);
        Dictionary.AddIndex(u"KATALOG"_s, { u"K_ANZ"_s, u"K_TXT"_s }, false);
        Dictionary.AddTable(u"TEILE"_s, u"Teile"_s, 0, 0);
        Dictionary.AddField(u"TEILE"_s, u"T_A"_s, QString(), 5, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"TEILE"_s, u"T_B"_s, QString(), 5, FeldTyp::String, 0, 0, false);
        Dictionary.AddField(u"TEILE"_s, u"T_TXT"_s, QString(), 30, FeldTyp::String, 0, 0, false);
        Dictionary.AddIndex(u"TEILE"_s, { u"T_A"_s, u"T_B"_s }, true);
    }
    const TZubDataBaseDescription *GetDataDictionary() const override { return &Dictionary; }
    QString GetTableDisplayName(const QString &table) const override { return table; }
    QString GetFieldDisplayName(const QString &, const QString &field) const override
    {
        return field;
    }
    IZubConfigNat *GetSettings() const override { return Settings; }

    TZubDataBaseDescription Dictionary;
    IZubConfigNat *Settings = nullptr;
};

inline TZubRecord Row(std::initializer_list<std::pair<QString, QString>> values)
{
    TZubRecord record;
    for (const auto &[name, value] : values)
        record.SetValue(name, value);
    return record;
}

} // namespace mysqltest
