// What the running instance accepts of a handed-over command line.

#include "app/zub_handover_policy.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// Runs one command line through the filter twice, once with a user who can be asked and once
// without. Price file arguments depend on that answer, while the others pass unchanged and in
// their order.
const QStringList kHandedOver { u"/opt/zub/zubviewer"_s, u"-LINK:E\tAB-1"_s,
    u"-PRICEFILE:/tmp/preise.csv"_s, u"/pricefile:/tmp/andere.csv"_s, u"katalog.qkk"_s };

TEST(HandOverPolicy, PriceFile_ImportedOnlyWhenTheUserAgrees)
{
    QStringList asked;
    const QStringList accepted
        = FilterHandedOverCommandLine(kHandedOver, true, [&](const QString &file) {
              asked += file;
              return file == u"/tmp/preise.csv"_s;
          });
    // Both spellings count as price file options, with dash or slash and in either case, and each
    // file is asked about separately. The refused one disappears without affecting the other.
    EXPECT_EQ(asked, (QStringList { u"/tmp/preise.csv"_s, u"/tmp/andere.csv"_s }));
    EXPECT_EQ(accepted,
        (QStringList { u"/opt/zub/zubviewer"_s, u"-LINK:E\tAB-1"_s,
            u"-PRICEFILE:/tmp/preise.csv"_s, u"katalog.qkk"_s }));
}

TEST(HandOverPolicy, PriceFile_RefusedWhereNobodyCanBeAsked)
{
    bool asked = false;
    const QStringList accepted = FilterHandedOverCommandLine(kHandedOver, false, [&](const QString &) {
        asked = true;
        return true;
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(accepted,
        (QStringList { u"/opt/zub/zubviewer"_s, u"-LINK:E\tAB-1"_s, u"katalog.qkk"_s }));
}

TEST(HandOverPolicy, Question_NamesTheFile)
{
    EXPECT_TRUE(HandedOverPriceFileQuestion(u"/tmp/preise.csv"_s).contains(u"/tmp/preise.csv"_s));
}

} // namespace
