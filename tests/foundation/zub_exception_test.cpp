/*
 * Checks that GetExceptionMessage gives back the text of a QKDBException with Cyrillic letters and
 * of a standard exception.
 */
#include "foundation/zub_exception.h"

#include "support/zub_test_support.h"

#include <stdexcept>

TEST(QKException, WideMessage_KeepsUnicodeText)
{
    const QString cyrillic = QStringLiteral("Ошибка базы данных");
    try {
        throw QKDBException(cyrillic);
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), cyrillic);
        // Caught by its base type, so this cast shows that the object kept its own type.
        EXPECT_NE(dynamic_cast<const QKDBException *>(&e), nullptr);
    }
}

TEST(QKException, GetExceptionMessage_ReadsForeignExceptions)
{
    const std::runtime_error error("conversion error");
    EXPECT_EQ(GetExceptionMessage(error), QStringLiteral("conversion error"));
    EXPECT_EQ(GetExceptionMessage(std::runtime_error("")), QString());
}
