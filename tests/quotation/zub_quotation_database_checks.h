#pragma once

// What the quotation database tests check on every database kind: the
// structure update of a version 2.3 project creates the five tables with the
// item-kind and schematic columns of ORDERITEM.

#include "quotation/zub_quotation_database.h"

#include <gtest/gtest.h>

namespace quotationtest
{

inline const QStringList ItemColumnsFrom23 { QStringLiteral("OI_TYPE"), QStringLiteral("OI_SCHEMA"),
    QStringLiteral("OI_SCHEMAVER"), QStringLiteral("OI_ITEMTYPE"), QStringLiteral("OI_ITEMID"),
    QStringLiteral("OI_PARTNO"), QStringLiteral("OI_PARTVER") };

inline void CheckStructureCreated(TOrderZubDbs &dbs)
{
    QStringList errors;
    ASSERT_TRUE(dbs.UpdateStructureFromDictionary(
        true, &errors, QString(), nullptr, OrderDatabaseVersion23))
        << errors.join(u'\n').toStdString();
    ASSERT_TRUE(dbs.IsConnected());
    for (const char *table : { "KEYVALUE", "USERTAB", "ADDRESS", "ORDERTAB", "ORDERITEM" })
        EXPECT_TRUE(dbs.TableExists(QString::fromLatin1(table))) << table;
    for (const QString &column : ItemColumnsFrom23)
        EXPECT_TRUE(dbs.HasDataBaseField(QStringLiteral("ORDERITEM"), column))
            << column.toStdString();
    // the catalogue's tables are no part of it
    EXPECT_FALSE(dbs.TableExists(QStringLiteral("KATALOG")));
    EXPECT_TRUE(dbs.CheckTableStructure(QStringLiteral("ORDERITEM"), &errors, false))
        << errors.join(u'\n').toStdString();
}

} // namespace quotationtest
