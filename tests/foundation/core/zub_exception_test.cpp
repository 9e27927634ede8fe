/*
 * Checks that an exception keeps its Unicode text when it is caught through the base class, and
 * that its 8-bit form is a lossy copy. GetExceptionMessage gives back the full text of such an
 * exception and also reads standard exceptions.
 */
#include "foundation/core/zub_exception.h"

#include "support/zub_test_support.h"

#include <stdexcept>

TEST(QKException, WideMessage_KeepsUnicodeText)
{
    const QString cyrillic = QStringLiteral("Ошибка базы данных");
    try {
        throw QKDBException(cyrillic);
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), cyrillic);
        EXPECT_NE(dynamic_cast<const QKDBException *>(&e), nullptr);
    }
}

TEST(QKException, GetExceptionMessage_ReadsForeignExceptions)
{
    const std::runtime_error error("conversion error");
    EXPECT_EQ(GetExceptionMessage(error), QStringLiteral("conversion error"));
    EXPECT_EQ(GetExceptionMessage(std::runtime_error("")), QString());
}

TEST(QKException, Message_IsTheAnsiFormOfTheText)
{
    const QKException german(QStringLiteral("Grüße für 5 €"));
    // In Windows-1252 ü is FC, ß is DF and € is 80. The literal is split because a hex escape
    // takes in the hex digits that follow, so the e would join DF.
    EXPECT_EQ(german.Message(),
        QByteArray("Gr\xFC\xDF"
                   "e f\xFCr 5 \x80"));
    EXPECT_STREQ(german.what(), "Grüße für 5 €");

    const QKException cyrillic(QStringLiteral("Ошибка"));
    // Windows-1252 has no Cyrillic letters, so six letters give six question marks.
    EXPECT_EQ(cyrillic.Message(), QByteArray("??????"));
    EXPECT_EQ(GetExceptionMessage(cyrillic), QStringLiteral("Ошибка"));
}
