// What the plug-ins are told without being asked for an answer (the module a
// print layout prints) and what the host takes when no plug-in answers (an
// import row nobody checks), on three copies of the menus-and-windows plug-in.

#include "plugin_ui_support.h"

using namespace Qt::StringLiterals;
using namespace plugtest;

namespace
{

class PluginNotices : public UiPluginFixture
{
};

TEST_F(PluginNotices, PrintModule_OnlyThePluginNamedHearsTheModuleAndItsVersion)
{
    manager->NotifyPrintModule(0, u"M1"_s, true, u"01"_s);
    EXPECT_EQ(Calls(0, ZUB_SLOT_PRINT_MODULE), 0) << "an entry the plug-in did not set";

    Arm(0, ZUB_SLOT_PRINT_MODULE, 0);
    Arm(1, ZUB_SLOT_PRINT_MODULE, 0);
    manager->NotifyPrintModule(1, u"M1"_s, true, u"01"_s);
    EXPECT_EQ(CallsOf(ZUB_SLOT_PRINT_MODULE), (std::vector<int> { 0, 1, 0 }));
    EXPECT_EQ(Argument(1, ZUB_SLOT_PRINT_MODULE), u"M1/01"_s);
    EXPECT_EQ(IntArgument(1, ZUB_SLOT_PRINT_MODULE), ZUB_TRUE);
    manager->NotifyPrintModule(0, u"M2"_s, false, QString());
    EXPECT_EQ(Argument(0, ZUB_SLOT_PRINT_MODULE), u"M2/"_s);
    EXPECT_EQ(IntArgument(0, ZUB_SLOT_PRINT_MODULE), 0);
    manager->NotifyPrintModule(7, u"M3"_s, false, QString()); // no such plug-in: nothing happens
    EXPECT_EQ(CallsOf(ZUB_SLOT_PRINT_MODULE), (std::vector<int> { 1, 1, 0 }));
}

TEST_F(PluginNotices, ImportRow_NoPluginChecksIt_TheRowIsTaken)
{
    QStringList lines { u"kept"_s };
    EXPECT_TRUE(manager->CheckImportRow(u"row"_s, u"T2"_s, u"T3"_s, &lines, u"T4"_s));
    EXPECT_EQ(lines, QStringList { u"kept"_s }) << "no plug-in wrote lines";
}

} // namespace
