#include "plugins/zub_header_plugins.h"

#include "plugins/zub_plugin_manager.h"

void TZubHeaderPlugins::GetColumnValue(const QString &table, const QString &field, QString &value,
    const QString &language, const TNavigationPath &path, const TZubRecord *record)
{
    if (m_manager == nullptr) {
        value.clear();
        return;
    }
    m_manager->GetColumnValue(table, field, value, language, path, record);
}

QString TZubHeaderPlugins::GetHeaderFunctionValue(const QString &table, const QString &field,
    const TNavigationPath &path, const QString &headingLanguage, const QString &valuesLanguage,
    const QString &sheet, const QString &version, const QString &module)
{
    if (m_manager == nullptr)
        return QString();
    return m_manager->GetHeaderFunctionValue(
        table, field, &path, { headingLanguage, valuesLanguage, sheet, version, module });
}
