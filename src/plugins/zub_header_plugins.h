#pragma once

// What module headings and catalogue reads ask of the plug-ins, answered by
// the plug-in manager: heading functions and plug-in columns. Without a
// manager every answer is empty.

#include "catalogue/zub_module_header.h"

class TAPIPluginManager;

class TZubHeaderPlugins : public IZubHeaderPlugins
{
public:
    explicit TZubHeaderPlugins(TAPIPluginManager *manager = nullptr)
        : m_manager(manager)
    {
    }

    void SetManager(TAPIPluginManager *manager) { m_manager = manager; }
    TAPIPluginManager *Manager() const { return m_manager; }

    void GetColumnValue(const QString &table, const QString &field, QString &value,
        const QString &language, const TNavigationPath &path, const TZubRecord *record) override;
    // The heading entry's table and field parts are the function's name and
    // argument; the languages, sheet, version and module follow in that order.
    QString GetHeaderFunctionValue(const QString &table, const QString &field,
        const TNavigationPath &path, const QString &headingLanguage, const QString &valuesLanguage,
        const QString &sheet, const QString &version, const QString &module) override;

private:
    TAPIPluginManager *m_manager;
};
