#pragma once

// What the order database tests check on every database kind: the five
// tables of an order database version created through the database object,
// ORDERITEM with or without its seven item-kind and schematic columns, and
// an item row written and read back.

#include "orders/zub_order_database.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"

#include <gtest/gtest.h>

namespace ordertest
{

// The ORDERITEM columns that exist from order database version 2.3.
inline const QStringList ItemColumnsFrom23 { QStringLiteral("OI_TYPE"), QStringLiteral("OI_SCHEMA"),
    QStringLiteral("OI_SCHEMAVER"), QStringLiteral("OI_ITEMTYPE"), QStringLiteral("OI_ITEMID"),
    QStringLiteral("OI_PARTNO"), QStringLiteral("OI_PARTVER") };

inline void CheckCreatedTables(TZubDbsBase &database, double version)
{
    QStringList errors;
    CreateOrderDatabaseTables(database, version, &errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    for (const char *table : { "KEYVALUE", "USERTAB", "ADDRESS", "ORDERTAB", "ORDERITEM" })
        EXPECT_TRUE(database.TableExists(QString::fromLatin1(table))) << table;
    for (const QString &column : ItemColumnsFrom23)
        EXPECT_EQ(database.HasDataBaseField(QStringLiteral("ORDERITEM"), column), version >= 2.3)
            << column.toStdString();
    EXPECT_TRUE(database.HasDataBaseField(QStringLiteral("ORDERTAB"), QStringLiteral("O_OQUANTR")));

    TZubRecord item;
    item.SetValue(QStringLiteral("OI_OID"), QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
    item.SetValue(QStringLiteral("OI_LFDNR"), QStringLiteral("1"));
    item.SetBoolValue(QStringLiteral("OI_ISQUOTE"), true);
    item.SetValue(QStringLiteral("OI_QITEMPRICE"), QStringLiteral("12.5"));
    if (version >= 2.3)
        item.SetValue(QStringLiteral("OI_TYPE"), QStringLiteral("EDocu"));
    database.InsertRecord(QStringLiteral("ORDERITEM"), item);
    TZubRecord read;
    ASSERT_TRUE(database.ReadRecord(read, QStringLiteral("ORDERITEM"),
        { QStringLiteral("0123456789ABCDEF0123456789ABCDEF"), QStringLiteral("1") },
        { QStringLiteral("OI_OID"), QStringLiteral("OI_LFDNR") }));
    EXPECT_EQ(read.ValueOrEmpty(QStringLiteral("OI_QITEMPRICE")), QStringLiteral("12.5"));
    EXPECT_TRUE(read.FieldByName(QStringLiteral("OI_ISQUOTE"))->AsBoolean());
    // a second item of the same order and number is refused
    EXPECT_ANY_THROW(database.InsertRecord(QStringLiteral("ORDERITEM"), item));
}

} // namespace ordertest
