#pragma once

// The fixture of the data dictionary tests: a configuration object over a real
// project file and user file in a fresh folder, and short ways to read the
// built-in description and the project's dictionary from it.

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_dictionary_overrides.h"

#include "model/zub_data_dictionary.h"

#include "config_test_util.h"

namespace dictionarytest
{

// The configuration object with the protected fill made reachable.
class TDictionaryConfig : public TZubConfigExe
{
public:
    using TZubConfig::FillDefaultDataBaseDescription;
};

class DictionaryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = configtest::NewFolder();
        hooks.personalDir = folder + QStringLiteral("/personal");
        projectPath = folder + QStringLiteral("/katalog.qkk");
        configtest::ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            project.WriteString(QStringLiteral("VIEWER\\Kennung"), QStringLiteral("Demo"));
        });
        config = std::make_unique<TDictionaryConfig>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
    }

    // The built-in tables of the version, lengths normalised.
    TZubDataBaseDescription Default(double version)
    {
        TZubDataBaseDescription description;
        config->FillDefaultDataBaseDescription(description, version);
        return description;
    }

    // The project's dictionary at the version (0: the configured one).
    TZubDataBaseDescription Read(double version = 0)
    {
        TZubDataBaseDescription description;
        config->ReadDataBaseDescription(description, version);
        return description;
    }

    // A value below DATABASE\TABLES\<table>\Felder\<field>.
    void SetField(const QString &table, const QString &field, const QString &name, int value)
    {
        config->WriteInteger(DictionaryFieldKey(table, field) + u'\\' + name, value);
    }
    void SetFieldBool(const QString &table, const QString &field, const QString &name, bool value)
    {
        config->WriteBool(DictionaryFieldKey(table, field) + u'\\' + name, value);
    }

    configtest::RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TDictionaryConfig> config;
};

inline QStringList TableNames(const TZubDataBaseDescription &description)
{
    QStringList names;
    for (int i = 0; i < description.TableCount(); ++i)
        names.append(description.GetTable(i)->Name);
    return names;
}

inline QStringList FieldNames(const TZubDataBaseTable &table)
{
    QStringList names;
    for (int i = 0; i < table.FieldCount(); ++i)
        names.append(table.GetField(i)->Name());
    return names;
}

} // namespace dictionarytest
