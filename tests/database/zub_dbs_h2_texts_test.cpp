// The texts of the H2 driver that need no database: connection URLs, the
// password of an encrypted catalogue, the link statement, like patterns and
// where clauses.

#include "database/zub_dbs_h2.h"

#include "support/zub_test_support.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

// Compares the texts built for H2 with literal strings, through free functions and through a
// driver object that is never connected. The comparison is exact, so the order of the URL options
// counts as much as their values.
TEST(H2Texts, UrlAndPassword_WithAndWithoutFilePassword)
{
    EXPECT_EQ(BuildH2Url(H2UrlPrefix(TH2Mode::h2Serialized, QString(), 0), u"/d/ZQData"_s,
                  H2UrlOptions(TH2Mode::h2Serialized, false), true),
        u"jdbc:h2:split:/d/ZQData;CIPHER=AES;ACCESS_MODE_DATA=r;MAX_LENGTH_INPLACE_LOB=131072;PAGE_SIZE=8192;QUERY_CACHE_SIZE=64"_s);
    EXPECT_EQ(BuildH2Url(H2UrlPrefix(TH2Mode::h2Server, u"srv"_s, 9299), u"cat/ZQData"_s,
                  H2UrlOptions(TH2Mode::h2Server, false), false),
        u"jdbc:h2:ssl://srv:9299/split:cat/ZQData;MAX_LENGTH_INPLACE_LOB=131072;PAGE_SIZE=8192;QUERY_CACHE_SIZE=64"_s);
    EXPECT_EQ(BuildH2Password(u"file"_s, u"user"_s), u"file user"_s);
    EXPECT_EQ(BuildH2Password(QString(), u"user"_s), u"user"_s);
    // The path and the password stand inside single-quoted SQL literals, so a quote in them is
    // doubled: p'w becomes p''w.
    EXPECT_EQ(BuildH2LinkStatement(u"BESTELL"_s, u"jdbc:h2:split:/it's/ZQLocal"_s, u"qk"_s,
                  u"p'w"_s, u"BESTELL"_s),
        u"CREATE LOCAL TEMPORARY LINKED TABLE \"BESTELL\"('org.h2.Driver', 'jdbc:h2:split:/it''s/ZQLocal', 'qk', 'p''w', 'BESTELL') --hide--"_s);
}

TEST(H2Texts, LikePattern_EscapesTheEngineWildcards)
{
    TZubDbsDataBaseH2 driver;
    // A typed %, _ or backslash gets a backslash and matches itself, while * and ? turn into the
    // engine's % and _.
    EXPECT_EQ(driver.ToLikePattern(u"a%b_c\\d*e?"_s), u"a\\%b\\_c\\\\d%e_"_s);
    // Without fields the clause is one blank, not an empty string.
    EXPECT_EQ(driver.BuildWhereClause({}, u"="_s), u" "_s);
    EXPECT_EQ(driver.BuildWhereClause({ u"K_NR"_s, u"K_TXT"_s }, u"like"_s),
        u" where (k_nr like ? escape '\\') and (k_txt like ? escape '\\')"_s);
}

} // namespace
