/*
 * Pins two key checks: "0" with an empty second key is the zero variant, "$$" the root node.
 */
#include "model/zub_catalogue_schema.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

TEST(CatalogueKeys, ZeroVariantAndRootNode)
{
    EXPECT_TRUE(IsZeroVariantKey(u"0"_s, QString()));
    EXPECT_FALSE(IsZeroVariantKey(u"0"_s, u"A"_s));
    EXPECT_TRUE(IsRootNodeKey(u"$$"_s, QString()));
    EXPECT_FALSE(IsRootNodeKey(u"$"_s, QString()));
}
