#pragma once

// The test plug-in with tool buttons, grid-menu entries and a row icon for
// the parts list, loaded by a real plug-in manager from a folder of its own.

#include "plugins/zub_plugin_manager.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace zubtest
{

// Copies the plug-in into a new folder and starts the manager on it.
inline void LoadButtonsPlugin(TAPIPluginManager &manager)
{
    static int counter = 0;
    const QString folder
        = ScratchDir() + QStringLiteral("/buttonsplugin") + QString::number(++counter);
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(
        QString::fromUtf8(ZUB_TEST_BUTTONS_PLUGIN), folder + QStringLiteral("/ZubPlugButtons.so")));
    manager.SetPluginFolder(folder);
    ASSERT_TRUE(manager.Init(0x1234, 0x5678, 1));
    ASSERT_EQ(manager.PluginCount(), 1);
}

} // namespace zubtest
