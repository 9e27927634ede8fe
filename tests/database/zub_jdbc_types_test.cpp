/*
 * Feeds two tables of cases through JdbcTypeToFieldType and MakeUniqueFieldName, with one
 * parameterised test body for each function. A new case is one more row and needs no new body. The
 * rows share no state, so they hold in any order and can be run singly by name. Each row's Name
 * becomes the suffix of its generated test name, so it must be unique within its table and use
 * only letters, digits and underscores.
 */
#include "database/java/zub_jdbc.h"
#include "database/zub_unique_field_name.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

struct TTypeCase {
    const char *Name;
    // A java.sql.Types constant, such as 12 for VARCHAR or -5 for BIGINT.
    int SqlType;
    TFieldType Expected;
};

class JdbcTypeMapping : public ::testing::TestWithParam<TTypeCase>
{
};

TEST_P(JdbcTypeMapping, MapsToFieldType)
{
    EXPECT_EQ(JdbcTypeToFieldType(GetParam().SqlType), GetParam().Expected);
}

// The ftUnknown rows matter as much as the others: BIT (-7) must not pass as ftBoolean, nor
// NVARCHAR (-9) as ftWideString, although each has a close relative that is mapped.
INSTANTIATE_TEST_SUITE_P(Types, JdbcTypeMapping,
    ::testing::Values(TTypeCase { "char", 1, ftWideString },
        TTypeCase { "varchar", 12, ftWideString }, TTypeCase { "longvarchar", -1, ftWideString },
        TTypeCase { "tinyint", -6, ftSmallint }, TTypeCase { "smallint", 5, ftSmallint },
        TTypeCase { "bigint", -5, ftInteger }, TTypeCase { "numeric", 2, ftInteger },
        TTypeCase { "integer", 4, ftInteger }, TTypeCase { "decimal", 3, ftCurrency },
        TTypeCase { "float", 6, ftFloat }, TTypeCase { "real", 7, ftFloat },
        TTypeCase { "double", 8, ftFloat }, TTypeCase { "boolean", 16, ftBoolean },
        TTypeCase { "date", 91, ftDate }, TTypeCase { "time", 92, ftTime },
        TTypeCase { "timestamp", 93, ftTimeStamp }, TTypeCase { "binary", -2, ftBytes },
        TTypeCase { "varbinary", -3, ftVarBytes }, TTypeCase { "longvarbinary", -4, ftVarBytes },
        TTypeCase { "blob", 2004, ftBlob }, TTypeCase { "clob", 2005, ftMemo },
        TTypeCase { "array", 2003, ftArray }, TTypeCase { "bit", -7, ftUnknown },
        TTypeCase { "null", 0, ftUnknown }, TTypeCase { "other", 1111, ftUnknown },
        TTypeCase { "java_object", 2000, ftUnknown }, TTypeCase { "struct", 2002, ftUnknown },
        TTypeCase { "nvarchar", -9, ftUnknown }),
    [](const auto &info) { return std::string(info.param.Name); });

struct TUniqueCase {
    const char *Name;
    QStringList Earlier;
    QString Field;
    QString Expected;
};

class UniqueFieldName : public ::testing::TestWithParam<TUniqueCase>
{
};

TEST_P(UniqueFieldName, Unique)
{
    EXPECT_EQ(MakeUniqueFieldName(GetParam().Earlier, GetParam().Field), GetParam().Expected);
}

// The result is in upper case and clashes are found regardless of case. The suffix is the first
// free number from 1: with ID and ID_5 taken, the next ID becomes ID_1, not ID_6. A longer name
// such as IDX is no clash. The ß stays as it is instead of becoming SS, and does not match the
// capital ẞ.
INSTANTIATE_TEST_SUITE_P(Names, UniqueFieldName,
    ::testing::Values(TUniqueCase { "first", {}, u"id"_s, u"ID"_s },
        TUniqueCase { "unrelated", { u"NAME"_s }, u"ID"_s, u"ID"_s },
        TUniqueCase { "second", { u"ID"_s }, u"ID"_s, u"ID_1"_s },
        TUniqueCase { "third", { u"ID"_s, u"ID_1"_s }, u"id"_s, u"ID_2"_s },
        TUniqueCase { "gap", { u"ID"_s, u"ID_5"_s }, u"ID"_s, u"ID_1"_s },
        TUniqueCase { "prefix_only", { u"IDX"_s }, u"ID"_s, u"ID"_s },
        TUniqueCase { "prefix_and_self", { u"IDX"_s, u"ID"_s }, u"ID"_s, u"ID_1"_s },
        TUniqueCase { "non_ascii_kept", { u"MAẞ"_s }, u"Maß"_s, u"MAß"_s },
        TUniqueCase { "case_of_earlier", { u"ID"_s, u"ID_1"_s, u"ID_2"_s }, u"ID"_s, u"ID_3"_s }),
    [](const auto &info) { return std::string(info.param.Name); });

} // namespace
