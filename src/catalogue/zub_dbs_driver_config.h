#pragma once

// What a database driver reads of the configuration object: its data
// dictionary, the captions of tables and fields and the settings below the
// driver's configuration path. The database front hands one of these to its
// driver.

#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_database.h"

#include <QPointer>

class TZubConfig;

class TZubDriverConfigAdapter : public IZubDriverConfig
{
public:
    explicit TZubDriverConfigAdapter(TZubConfig *config = nullptr);
    ~TZubDriverConfigAdapter() override;

    void SetConfig(TZubConfig *config);
    TZubConfig *Config() const { return m_config; }

    // The dictionary stays valid until the next call, also when the
    // configuration builds a new one in between.
    const TZubDataBaseDescription *GetDataDictionary() const override;
    QString GetTableDisplayName(const QString &table) const override;
    QString GetFieldDisplayName(const QString &table, const QString &field) const override;
    IZubConfigNat *GetSettings() const override;
    bool IsUserDataTable(const QString &table) const override;
    QString GetH2LocalDirectory(const QString &defaultFolder) const override;

private:
    QPointer<TZubConfig> m_config;
    mutable IRefZubDataBaseDescription m_dictionary;
};
