#pragma once

// The owner form the plug-in manager demands, a program folder holding copies
// of the test plug-ins, and a fixture that leaves no manager behind.

#include "plugins/zub_plugin_manager.h"

#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QObject>

#include <memory>

// The manager checks its owner by class name: a stand-in of the main form's
// base named as the program names it.
class TZubForm : public QObject
{
    Q_OBJECT
};

// A form of a class derived from it.
class TTestMainForm : public TZubForm
{
    Q_OBJECT
};

namespace plugtest
{

// A built test plug-in, "ZubPlugGood.so".
inline QString BuiltPlugin(const QString &name)
{
    return QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u'/' + name;
}

// A fresh folder with copies of the plug-ins: pairs of built name and the
// name in the folder (the same name when the second is empty).
inline QString MakePluginFolder(const QList<std::pair<QString, QString>> &plugins)
{
    static int counter = 0;
    const QString dir
        = zubtest::ScratchDir() + QStringLiteral("/plugins") + QString::number(++counter);
    QDir().mkpath(dir);
    for (const auto &[built, name] : plugins) {
        const QString target = dir + u'/' + (name.isEmpty() ? built : name);
        EXPECT_TRUE(QFile::copy(BuiltPlugin(built), target)) << target.toStdString();
    }
    return dir;
}

inline QString MakePluginFolder(const QStringList &plugins)
{
    QList<std::pair<QString, QString>> pairs;
    for (const QString &plugin : plugins)
        pairs.append({ plugin, QString() });
    return MakePluginFolder(pairs);
}

// The function a loaded plug-in exports under the name.
template <class Fn> Fn Export(TAPIPluginManager &manager, int index, const char *name)
{
    TPlugin *plugin = manager.GetPlugin(index);
    return plugin ? reinterpret_cast<Fn>(manager.GetPluginProc(plugin->Module(), name)) : nullptr;
}

// A main form with a manager whose plug-ins come from the folder.
class ManagerFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        manager.reset();
        form.reset();
        ASSERT_EQ(GetGlobalApiPluginManager(), nullptr);
    }

    TAPIPluginManager &Start(const QString &folder, int mode = 1)
    {
        form = std::make_unique<TTestMainForm>();
        manager = std::make_unique<TAPIPluginManager>(form.get());
        manager->SetPluginFolder(folder);
        EXPECT_TRUE(manager->Init(0x1234, 0x5678, mode));
        return *manager;
    }

    // The index of the plug-in loaded from the file, -1 when none.
    int IndexOf(const QString &fileName) const
    {
        for (int i = 0; i < manager->PluginCount(); ++i) {
            if (QFile::decodeName(manager->GetPlugin(i)->FileName()) == fileName)
                return i;
        }
        return -1;
    }

    std::unique_ptr<TTestMainForm> form;
    std::unique_ptr<TAPIPluginManager> manager;
};

} // namespace plugtest
