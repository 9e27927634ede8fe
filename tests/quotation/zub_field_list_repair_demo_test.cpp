// The repair of the configured field lists on the demo catalogue, as an
// update that changes table descriptions runs it: a catalogue whose lists
// fit its dictionary loses nothing, the quote and order columns of the
// quotation database included; a field whose column is gone leaves the list.

#include "quotation/zub_field_list_repair.h"

#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"

#include "zub_demo_h2.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

QStringList Names(TZubConfig &config, const QString &key)
{
    TStuecklistenFelder fields;
    config.ReadStuecklistenFelder(key, fields);
    QStringList names;
    for (int i = 0; i < fields.Count(); ++i)
        names.append(fields.GetFeld(i)->Name());
    return names;
}

using FieldListRepairOnDemo = zubtest::TDemoH2Test;

TEST_F(FieldListRepairOnDemo, ListsThatFitTheDictionary_StayAsTheyAre)
{
    QMap<QString, QStringList> before;
    for (const char16_t *key : FixedFieldListKeys)
        before.insert(QString::fromUtf16(key), Names(config, QString::fromUtf16(key)));
    ASSERT_FALSE(before.value(u"QUOTATION\\Quote\\BasketItemFields"_s).isEmpty());
    ASSERT_FALSE(before.value(u"DATABASE\\Bestellfelder"_s).isEmpty());
    RepairConfiguredFieldLists(config, {});
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(Names(config, it.key()), it.value()) << it.key().toStdString();
}

TEST_F(FieldListRepairOnDemo, AFieldWhoseColumnIsGone_LeavesTheList)
{
    const QString key = u"QUOTATION\\Quote\\BasketItemFields"_s;
    TStuecklistenFelder fields;
    config.ReadStuecklistenFelder(key, fields);
    auto gone = std::make_unique<TStuecklistenFeld>();
    gone->SetName(u"MAT.M_GONE"_s);
    fields.Add(std::move(gone));
    config.WriteStuecklistenFelder(key, fields);
    const QStringList written = Names(config, key);
    RepairConfiguredFieldLists(config, {});
    QStringList expected = written;
    expected.removeAll(u"MAT.M_GONE"_s);
    EXPECT_EQ(Names(config, key), expected);
}

} // namespace
