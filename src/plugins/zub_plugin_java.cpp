#include "plugins/zub_plugin_java.h"

#include "plugins/zub_plugin_manager.h"

#include "database/java/zub_java_bridge.h"

namespace
{

// What the Java bridge asks of the plug-ins, answered by the manager.
class TPluginJavaArchives final : public IJavaPluginJars
{
public:
    explicit TPluginJavaArchives(TAPIPluginManager &manager)
        : m_manager(manager)
    {
    }
    int PluginCount() const override { return m_manager.PluginCount(); }
    QString GetPluginJavaClassPath(int index) const override
    {
        return m_manager.GetPluginJavaArchives(index);
    }

private:
    TAPIPluginManager &m_manager;
};

} // namespace

void RegisterPluginJavaArchives(TAPIPluginManager &manager)
{
    RegisterPluginJars(TPluginJavaArchives(manager));
}
