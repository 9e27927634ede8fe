/*
 * Answers a driver's questions from the assigned configuration object and gives neutral answers
 * while there is none, which includes the time after its destruction, since the QPointer then
 * reads as null.
 */
#include "catalogue/zub_dbs_driver_config.h"

#include "config/zub_config.h"

TZubDriverConfigAdapter::TZubDriverConfigAdapter(TZubConfig *config)
    : m_config(config)
{
}

TZubDriverConfigAdapter::~TZubDriverConfigAdapter() = default;

void TZubDriverConfigAdapter::SetConfig(TZubConfig *config)
{
    m_config = config;
    // The held dictionary came from the previous configuration, so its reference is given up with
    // it.
    m_dictionary.reset();
}

const TZubDataBaseDescription *TZubDriverConfigAdapter::GetDataDictionary() const
{
    if (!m_config)
        return nullptr;
    // The caller gets a bare pointer, so the member keeps the reference that a local variable
    // would drop on return.
    m_dictionary = m_config->GetDataBaseDescriptionRef();
    return m_dictionary ? m_dictionary->GetDescription() : nullptr;
}

QString TZubDriverConfigAdapter::GetTableDisplayName(const QString &table) const
{
    if (!m_config)
        return table;
    const QString caption = m_config->GetTableCaption(table);
    // Only table captions fall back on empty text; an empty field caption is passed on as it is.
    return caption.isEmpty() ? table : caption;
}

QString TZubDriverConfigAdapter::GetFieldDisplayName(
    const QString &table, const QString &field) const
{
    return m_config ? m_config->GetFieldCaption(table, field) : field;
}

IZubConfigNat *TZubDriverConfigAdapter::GetSettings() const
{
    return m_config.data();
}

bool TZubDriverConfigAdapter::IsUserDataTable(const QString &table) const
{
    return m_config && m_config->IsUserDataTable(table);
}

QString TZubDriverConfigAdapter::GetH2LocalDirectory(const QString &defaultFolder) const
{
    return m_config ? m_config->GetH2LocalDirectory(defaultFolder) : defaultFolder;
}
