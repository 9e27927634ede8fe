// A registry read while empty: one warning per slot, in the category of the
// library that reads it, and none for a slot that is set.

#include "foundation/core/zub_registry_fault.h"

#include "support/zub_test_support.h"

#include <QStringList>

#include <functional>

namespace
{

Q_LOGGING_CATEGORY(lcRegistryTest, "zub.registrytest")

QStringList g_lines;

void Collect(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg)
        g_lines += QString::fromLatin1(context.category) + QStringLiteral(": ") + message;
}

class RegistryFault : public testing::Test
{
protected:
    void SetUp() override
    {
        g_lines.clear();
        m_previous = qInstallMessageHandler(&Collect);
    }
    void TearDown() override { qInstallMessageHandler(m_previous); }

    QtMessageHandler m_previous = nullptr;
};

} // namespace

TEST_F(RegistryFault, EmptySlotReportsOnce_InTheReadersCategory)
{
    const std::function<void()> empty;
    EXPECT_FALSE(IsRegistered(empty, lcRegistryTest, "the test slot"));
    EXPECT_FALSE(IsRegistered(empty, lcRegistryTest, "the test slot"));
    ReportUnregistered(lcRegistryTest, "the test slot");
    ASSERT_EQ(g_lines.size(), 1) << g_lines.join(u'\n').toStdString();
    EXPECT_EQ(g_lines.first(),
        QStringLiteral("zub.registrytest: program fault: no handler registered for the test slot"));

    // another slot is a fault of its own
    ReportUnregistered(lcRegistryTest, "another test slot");
    EXPECT_EQ(g_lines.size(), 2);
}

TEST_F(RegistryFault, SetSlotStaysQuiet)
{
    const std::function<void()> set = [] { };
    int value = 0;
    const int *pointer = &value;
    EXPECT_TRUE(IsRegistered(set, lcRegistryTest, "a set slot"));
    EXPECT_TRUE(IsRegistered(pointer, lcRegistryTest, "a set pointer"));
    EXPECT_TRUE(g_lines.isEmpty());
}
