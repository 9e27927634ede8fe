#pragma once

// Catalogue databases for the index tests: the program's database object on
// a real H2 catalogue (embedded, or in an H2 server on loopback so that two
// objects stand for two program instances), with helpers that write KATALOG
// links and read the assembly index back as pairs of keys.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/h2lock/zub_login_info.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_test_files.h"

#include <QHash>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;

namespace searchtest
{

inline const QString H2Kind = u"DATABASE\\H2Database\\"_s;

// "number/version" pairs (ancestor, descendant).
using TPairs = std::set<std::pair<QString, QString>>;

// One program instance on a catalogue: its project file, configuration and
// database object.
class TCatalogue
{
public:
    // settings: further project values (key, value); login: called before
    // the database is opened.
    TCatalogue(const QString &projectPath, const QList<std::pair<QString, QVariant>> &settings,
        const QString &kind = u"H2Database"_s,
        const std::function<void(TZubConfigExe &)> &login = {})
    {
        {
            TZubConfigXMLFast project;
            project.OpenFile(projectPath);
            project.BeginCache();
            project.WriteString(u"DATABASE\\TYP"_s, kind);
            project.WriteString(u"DATABASE\\Version"_s, u"6.1"_s);
            project.WriteInteger(u"DATABASE\\Suche\\SucheStrategy"_s, 3);
            for (const auto &[key, value] : settings) {
                if (value.typeId() == QMetaType::Bool)
                    project.WriteBool(key, value.toBool());
                else if (value.typeId() == QMetaType::QStringList)
                    project.WriteStrings(key, value.toStringList());
                else if (value.typeId() == QMetaType::Int)
                    project.WriteInteger(key, value.toInt());
                else
                    project.WriteString(key, value.toString());
            }
            project.EndCache();
        }
        EXPECT_TRUE(Config.OpenConfigFile(projectPath, true));
        if (login)
            login(Config);
        Dbs = std::make_unique<TZubDbsExe>();
        Dbs->SetConfig(&Config);
        Dbs->SetConnectedEx(true, false, true);
        EXPECT_TRUE(Dbs->IsConnected());
    }
    ~TCatalogue()
    {
        while (Dbs->GetTransactionLevel() > 0)
            Dbs->Rollback();
        Dbs->SetConnected(false);
    }

    // The tables the indexes read and write, empty.
    void CreateTables()
    {
        const IRefZubDataBaseDescription dictionary = Config.GetDataBaseDescriptionRef();
        for (const QString &table : { u"KATALOG"_s, u"MAT"_s, u"SPRACHE"_s, u"TREEID"_s,
                 u"TREEMOD"_s, u"KEYVALUE"_s }) {
            QStringList errors;
            Dbs->CreateTable(*dictionary->GetDescription()->FindTable(table), &errors,
                TZubCreateTableMode::CreateOrClear);
            ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        }
    }

    // A KATALOG row of the assembly that holds the sub-assembly.
    void Link(const QString &parent, const QString &child)
    {
        TZubRecord record;
        const auto [number, version] = Split(parent);
        const auto [childNumber, childVersion] = Split(child);
        record.SetValue(u"K_VARI"_s, number);
        record.SetValue(u"K_VER"_s, version);
        record.SetValue(u"K_LFDNR"_s, u"%1"_s.arg(++m_row, 5, 10, QLatin1Char('0')));
        record.SetValue(u"K_SACH"_s, childNumber);
        record.SetValue(u"K_SVER"_s, childVersion);
        Dbs->InsertRecord(u"KATALOG"_s, record);
    }
    void Unlink(const QString &parent, const QString &child)
    {
        const auto [number, version] = Split(parent);
        const auto [childNumber, childVersion] = Split(child);
        Dbs->DeleteWhere(u"KATALOG"_s, { u"K_VARI"_s, u"K_VER"_s, u"K_SACH"_s, u"K_SVER"_s },
            { number, version, childNumber, childVersion });
    }

    QString KeyValue(const QString &key)
    {
        QString value;
        Dbs->ReadKeyValue(key, value);
        return value;
    }

    // TREEID as id -> "number/version".
    std::map<int, QString> Ids()
    {
        std::map<int, QString> ids;
        TZubRecords records;
        Dbs->ReadAllRecords(records, u"TREEID"_s);
        for (int i = 0; i < records.Count(); ++i) {
            const TZubRecord &row = *records.GetRecord(i);
            ids[row.Value(u"T_ID"_s).toInt()]
                = row.ValueOrEmpty(u"T_VARI"_s) + u'/' + row.ValueOrEmpty(u"T_VER"_s);
        }
        return ids;
    }

    // TREEMOD with the ids turned into keys ("?" for an id without a row).
    TPairs Pairs()
    {
        const std::map<int, QString> ids = Ids();
        const auto name = [&ids](const QString &id) {
            const auto found = ids.find(id.toInt());
            return found == ids.end() ? u"?"_s + id : found->second;
        };
        TPairs pairs;
        TZubRecords records;
        Dbs->ReadAllRecords(records, u"TREEMOD"_s);
        for (int i = 0; i < records.Count(); ++i) {
            const TZubRecord &row = *records.GetRecord(i);
            pairs.emplace(name(row.Value(u"T_PARENT"_s)), name(row.Value(u"T_CHILD"_s)));
        }
        return pairs;
    }

    // The H2 row id of each TREEMOD row: a row written again gets a new one.
    std::map<std::pair<int, int>, qint64> PairRowIds()
    {
        std::map<std::pair<int, int>, qint64> rowIds;
        const TZubQueryHandle query = Dbs->CreateAbfrageSqlString(
            u"select _ROWID_, T_PARENT, T_CHILD from "_s
                + Dbs->GetPhysicalTableName(u"TREEMOD"_s),
            {}, {});
        TZubRecords records;
        Dbs->AbfrageReadAll(query, records);
        Dbs->AbfrageClose(query);
        for (int i = 0; i < records.Count(); ++i) {
            const TZubRecord &row = *records.GetRecord(i);
            rowIds[{ row.Value(u"T_PARENT"_s).toInt(), row.Value(u"T_CHILD"_s).toInt() }]
                = row.Value(u"_ROWID_"_s).toLongLong();
        }
        return rowIds;
    }

    TZubConfigExe Config;
    std::unique_ptr<TZubDbsExe> Dbs;

private:
    static std::pair<QString, QString> Split(const QString &key)
    {
        const qsizetype slash = key.indexOf(u'/');
        return slash < 0 ? std::make_pair(key, QString())
                         : std::make_pair(key.left(slash), key.mid(slash + 1));
    }
    int m_row = 0;
};

// Log lines as "level:text".
class TLogLines
{
public:
    auto Callback()
    {
        return [this](const QString &text, int level, int flag) {
            EXPECT_EQ(flag, 1);
            Lines.append(QString::number(level) + u':' + text);
        };
    }
    bool Has(int level, const QString &text) const
    {
        return Lines.contains(QString::number(level) + u":Suchindex: "_s + text);
    }
    QStringList Lines;
};

// An embedded H2 catalogue in a temporary folder, tables created.
class EmbeddedCatalogueTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QList<std::pair<QString, QVariant>> settings {
            { H2Kind + u"Verzeichnis\\Data"_s, m_tmp.path() + u"/data"_s },
            { H2Kind + u"Verzeichnis\\Local"_s, m_tmp.path() + u"/local"_s } };
        settings.append(ExtraSettings());
        cat = std::make_unique<TCatalogue>(m_tmp.path() + u"/katalog.qkk"_s, settings);
        cat->CreateTables();
    }
    virtual QList<std::pair<QString, QVariant>> ExtraSettings() const { return {}; }
    void TearDown() override { cat.reset(); }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/search-index-XXXXXX"_s };
    std::unique_ptr<TCatalogue> cat;
};

} // namespace searchtest
