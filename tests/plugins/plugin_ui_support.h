#pragma once

// Three copies of the menus-and-windows test plug-in (plug_ui.c), A, B and C
// at the plug-in indexes 0, 1 and 2, and the exports that arm their slots and
// read back what they saw.

#include "plugin_test_support.h"

#include <vector>

namespace plugtest
{

class UiPluginFixture : public ManagerFixture
{
protected:
    void SetUp() override
    {
        Start(MakePluginFolder({
            { QStringLiteral("ZubPlugUi.so"), QStringLiteral("ZubPlugUiA.so") },
            { QStringLiteral("ZubPlugUi.so"), QStringLiteral("ZubPlugUiB.so") },
            { QStringLiteral("ZubPlugUi.so"), QStringLiteral("ZubPlugUiC.so") },
        }));
        ASSERT_EQ(manager->PluginCount(), 3);
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(QFile::decodeName(manager->GetPlugin(i)->FileName()),
                QStringLiteral("ZubPlugUi%1.so").arg(QChar(u'A' + i)));
    }

    // Puts the plug-in's entry into the slot with the answer.
    void Arm(int plugin, int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>(*manager, plugin, "UiArm")(slot, answer), 1)
            << "the test plug-in has no entry for slot " << slot;
    }
    void SetTexts(int plugin, int slot, const QString &text, const QString &text2 = QString())
    {
        Export<void (*)(int32_t, const char16_t *, const char16_t *)>(
            *manager, plugin, "UiSetTexts")(slot, WideArg(text), WideArg(text2));
    }
    void SetUtf8(int plugin, int slot, const char *text)
    {
        Export<void (*)(int32_t, const char *)>(*manager, plugin, "UiSetUtf8")(slot, text);
    }
    int Calls(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "UiCalls")(slot);
    }
    std::vector<int> CallsOf(int slot)
    {
        return { Calls(0, slot), Calls(1, slot), Calls(2, slot) };
    }
    int Seen(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "UiSeen")(slot);
    }
    int IntArgument(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "UiIntArgument")(slot);
    }
    QString Argument(int plugin, int slot)
    {
        return WideTextOf(
            Export<const char16_t *(*)(int32_t)>(*manager, plugin, "UiArgument")(slot));
    }
    int Releases(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(*manager, plugin, "UiReleases")(slot);
    }
    // Blocks the plug-in handed out and did not get back.
    int Live(int plugin) { return Export<int32_t (*)()>(*manager, plugin, "UiLive")(); }
    TZubMenuProc MenuCommandOf(int plugin)
    {
        return Export<TZubMenuProc (*)()>(*manager, plugin, "GetMenuCommand")();
    }
};

} // namespace plugtest
