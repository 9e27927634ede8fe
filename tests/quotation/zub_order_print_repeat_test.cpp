// The order layout's print run over its children without a database: after
// a child prints, the look for a child with data left starts again from the
// first child, so an earlier child that got data from a later one prints it.

#include "quotation/zub_print_bestell.h"

#include <gtest/gtest.h>

namespace
{

// A child with rows of its own; each print takes one and may hand one to
// another child.
class TCountingChild : public TPrintConfigBaseObject
{
public:
    TCountingChild(TPrintConfigBaseObject *owner, char name, int rows, QByteArray &printed)
        : TPrintConfigBaseObject(owner)
        , m_name(name)
        , m_rows(rows)
        , m_printed(printed)
    {
    }
    bool HasMoreData() override { return m_rows > 0; }
    bool Print() override
    {
        if (m_rows <= 0)
            return false;
        --m_rows;
        m_printed += m_name;
        if (Feeds)
            ++Feeds->m_rows;
        return true;
    }
    TCountingChild *Feeds = nullptr;

private:
    char m_name;
    int m_rows;
    QByteArray &m_printed;
};

TEST(OrderPrintRepeat, AnEarlierChildFedByALaterOneIsPrintedAgain)
{
    QByteArray printed;
    TPrintConfigBestell root(nullptr);
    auto *first = new TCountingChild(&root, 'A', 1, printed);
    auto *second = new TCountingChild(&root, 'B', 2, printed);
    second->Feeds = first;
    ASSERT_EQ(root.GetChildCount(), 2);
    EXPECT_TRUE(root.Print());
    // A; B hands A a row, A prints it; B's last row hands A another
    EXPECT_EQ(printed, QByteArray("ABABA"));
}

} // namespace
