// Whether the drawing pages may print and copy: the authoring edition always,
// else the project's VIEWER\Security\AllowPrint (true when it is missing),
// and without a configuration at all.

#include "viewers/zub_print_permission.h"

#include "config/zub_config.h"

#include "support/zub_test_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Qt::StringLiterals;

namespace
{

struct TPrintCase {
    std::string Name;
    std::optional<bool> AllowPrint; // not written when empty
    bool Authoring = false;
    bool Allowed = false;
};

class PrintPermission : public testing::TestWithParam<TPrintCase>
{
};

TEST_P(PrintPermission, FollowsTheSettingUnlessAuthoring)
{
    const TPrintCase &c = GetParam();
    const QString project = zubtest::NewFolder() + u"/project.qkk"_s;
    zubtest::WriteBytes(project,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    TZubConfigExe config;
    ASSERT_TRUE(config.OpenConfigFile(project, true));
    if (c.AllowPrint)
        config.WriteBool(u"VIEWER\\Security\\AllowPrint"_s, *c.AllowPrint);
    config.SetAuthoringMode(c.Authoring);
    EXPECT_EQ(IsPrintAllowed(&config), c.Allowed);
}

INSTANTIATE_TEST_SUITE_P(Table, PrintPermission,
    testing::Values(TPrintCase { "NotSet", std::nullopt, false, true },
        TPrintCase { "Allowed", true, false, true },
        TPrintCase { "Forbidden", false, false, false },
        TPrintCase { "ForbiddenButAuthoring", false, true, true }),
    [](const testing::TestParamInfo<TPrintCase> &info) { return info.param.Name; });

TEST(PrintPermissionWithoutConfig, IsAllowed)
{
    EXPECT_TRUE(IsPrintAllowed(nullptr));
}

} // namespace
