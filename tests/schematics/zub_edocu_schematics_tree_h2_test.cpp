// The lazily read schematics structure tree and its picker on a real H2
// catalogue.

#include "schematics/widgets/zub_edocu_schematics_tree.h"
#include "schematics_h2_fixture.h"
#include "ui/widgets/zub_form.h"
#include "ui/zub_translate.h"

#include <QPushButton>

#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace
{

// Builds a small structure in ESTRUCT and drives the tree over it the way a user would: expanding,
// collapsing, idling and choosing. The host form is the owner through which each tree and picker
// gets the configuration and the database, so it is set up before them. Levels are read on
// expansion, and idle steps later take the expand button from items that lead nowhere. The pickers
// are answered by a runner function in place of a user. The last test checks the record type alone
// and needs no database.
class SchematicsTree : public schematicstest::SchematicsH2
{
protected:
    void SetUp() override
    {
        SchematicsH2::SetUp();
        // A failed ASSERT in the base class only leaves that function, so without this check the
        // rows would be written to a database that may not be open.
        if (HasFatalFailure())
            return;
        host.SetConfig(&config);
        host.SetDbs(&dbs);
        // node "0": the section A and the schematic E1; A holds itself (lfd 1)
        // and the schematics E3 (lfd 9) and E2 (lfd 10)
        Struct(u"0"_s, QString(), u"1"_s, u"A"_s, QString());
        Struct(u"0"_s, QString(), u"2"_s, QString(), u"E1"_s);
        // The numbers are written as 10, 1, 9. Neither the order of writing nor a text sort (1,
        // 10, 9) gives the 1, 9, 10 that the tests expect.
        Struct(u"A"_s, u"1"_s, u"10"_s, QString(), u"E2"_s);
        Struct(u"A"_s, u"1"_s, u"1"_s, u"A"_s, QString());
        Struct(u"A"_s, u"1"_s, u"9"_s, QString(), u"E3"_s);
    }

    void TearDown() override
    {
        // The runner is shared by all pickers, and the one set in the picker test refers to a
        // local variable of that test.
        SetEDocuPickerRunner({});
        SchematicsH2::TearDown();
    }

    void Struct(const QString &key, const QString &version, const QString &lfdNr,
        const QString &dest, const QString &entry)
    {
        // A row leads either to a node, through dest, or to a schematic, through entry, and
        // version 1 is written only beside the one that is filled. The title joins key and number:
        // A and 10 give T-A10.
        Insert(u"ESTRUCT"_s,
            { { u"ES_KEY"_s, key }, { u"ES_KEYVER"_s, version }, { u"ES_LFDNR"_s, lfdNr },
                { u"ES_KEYDEST"_s, dest }, { u"ES_KEYDESTVER"_s, dest.isEmpty() ? QString() : u"1"_s },
                { u"ES_DESTSCHEMAENTRY"_s, entry },
                { u"ES_DESTSCHEMAENTRYVER"_s, entry.isEmpty() ? QString() : u"1"_s },
                { u"ES_TITLE"_s, u"T-"_s + key + lfdNr } });
    }

    // Names each child by its record, such as A/9. Items without a record, the "..." placeholder
    // among them, appear with their own text.
    static QStringList Children(const QTreeWidgetItem *item)
    {
        QStringList result;
        for (int i = 0; i < item->childCount(); ++i) {
            const TEDocuStructRecord *record
                = TFormEDocuSchematicsTree::RecordOf(item->child(i));
            result.append(record ? record->Key + u'/' + record->LfdNr : item->child(i)->text(0));
        }
        return result;
    }

    static void IdleUntilDone(TFormEDocuSchematicsTree &tree)
    {
        // DoIdle clears done while work is left, so done is set to true before each call. The
        // limit of 100 rounds turns an endless loop into a failure; FAIL leaves only this helper,
        // and the calling test goes on.
        for (int round = 0; round < 100; ++round) {
            bool done = true;
            tree.DoIdle(done);
            if (done)
                return;
        }
        FAIL() << "the idle step never finished";
    }

    TZubForm host;
};

TEST_F(SchematicsTree, Expanding_ReadsOneLevelInNaturalOrderAndMarksRecursion)
{
    auto *tree = new TFormEDocuSchematicsTree(&host);
    tree->SetRootPosition(nullptr);
    QTreeWidget &widget = *tree->Tree();
    ASSERT_EQ(widget.topLevelItemCount(), 1);
    QTreeWidgetItem *root = widget.topLevelItem(0);
    EXPECT_TRUE(root->text(0).contains(u"Alle Schaltpl"_s)) << root->text(0).toStdString();
    // The single "..." child stands for children not read yet and gives the item its expand
    // button.
    EXPECT_EQ(Children(root), QStringList { u"..."_s });

    root->setExpanded(true);
    ASSERT_EQ(Children(root), (QStringList { u"0/1"_s, u"0/2"_s }));
    QTreeWidgetItem *section = root->child(0);
    EXPECT_EQ(Children(section), QStringList { u"..."_s });

    section->setExpanded(true);
    ASSERT_EQ(Children(section), (QStringList { u"A/1"_s, u"A/9"_s, u"A/10"_s }));
    QTreeWidgetItem *self = section->child(0);
    // A/1 leads to A, which already lies above it. Expanding it yields one notice instead of A's
    // three rows again, and the notice has no child, so the descent ends there.
    self->setExpanded(true);
    ASSERT_EQ(self->childCount(), 1);
    EXPECT_EQ(self->child(0)->text(0), TranslateW(u"!!Rekursion entdeckt!"_s));
    EXPECT_EQ(self->child(0)->childCount(), 0);

    // collapsing forgets the children until the next expansion
    section->setExpanded(false);
    EXPECT_EQ(Children(section), QStringList { u"..."_s });
    section->setExpanded(true);
    EXPECT_EQ(section->childCount(), 3);
}

TEST_F(SchematicsTree, IdleSteps_RemoveExpandButtonsOfItemsWithoutChildren)
{
    auto *tree = new TFormEDocuSchematicsTree(&host);
    tree->resize(300, 400);
    tree->SetRootPosition(nullptr);
    QTreeWidgetItem *root = tree->Tree()->topLevelItem(0);
    root->setExpanded(true);
    QTreeWidgetItem *section = root->child(0);
    QTreeWidgetItem *schematic = root->child(1);
    // E1 starts with a placeholder like any other item, since nobody has looked yet whether
    // something lies below it.
    ASSERT_EQ(schematic->childCount(), 1);

    IdleUntilDone(*tree);
    EXPECT_EQ(schematic->childCount(), 0);
    EXPECT_EQ(Children(section), QStringList { u"..."_s });
    EXPECT_EQ(tree->PendingCount(), 1); // the section: it has children

    // an item collapsed again is looked at anew
    section->setExpanded(true);
    QTreeWidgetItem *leaf = section->child(1);
    ASSERT_EQ(leaf->childCount(), 1);
    section->setExpanded(false);
    section->setExpanded(true);
    IdleUntilDone(*tree);
    // The child is fetched again because collapsing the section dropped the item that leaf pointed
    // to.
    EXPECT_EQ(section->child(1)->childCount(), 0);
    EXPECT_EQ(section->child(0)->childCount(), 1) << "A/1 leads on to A";
}

TEST_F(SchematicsTree, DatabaseClosed_EmptiesTheTreeAndReopenRebuildsFromTheRoot)
{
    auto *tree = new TFormEDocuSchematicsTree(&host);
    TEDocuPosition section;
    section.SetNode(u"A"_s, u"1"_s);
    // Starting at A instead of node "0" lets the test tell a remembered root from the default one.
    tree->SetRootPosition(&section);
    tree->Tree()->topLevelItem(0)->setExpanded(true);

    dbs.SetConnected(false);
    tree->DatabaseChanged(&dbs, false);
    EXPECT_EQ(tree->Tree()->topLevelItemCount(), 0);
    // Items waiting for an idle step went with the tree, so none may be left in the list.
    EXPECT_EQ(tree->PendingCount(), 0);

    dbs.SetConnected(true);
    tree->DatabaseChanged(&dbs, true);
    ASSERT_EQ(tree->Tree()->topLevelItemCount(), 1);
    // The root is a new item after the reopening, at the old position, and its children are read
    // only when it is expanded.
    QTreeWidgetItem *root = tree->Tree()->topLevelItem(0);
    EXPECT_TRUE(tree->PositionOf(root).IsEqual(section));
    root->setExpanded(true);
    EXPECT_EQ(Children(root), (QStringList { u"A/1"_s, u"A/9"_s, u"A/10"_s }));
}

TEST_F(SchematicsTree, SelectByProgram_LoadsTheStructureAndAnswersSchematicAndPosition)
{
    auto *tree = new TFormEDocuSchematicsTree(&host);
    tree->SetRootPosition(nullptr);
    // Nothing has been expanded, so the call has to read down from the root through section A to
    // find E3.
    tree->SelectSchematic(u"E3"_s, u"1"_s);
    QString schema, caption, version;
    ASSERT_TRUE(tree->GetSelectedSchematic(schema, caption, version));
    EXPECT_EQ(schema, u"E3"_s);
    EXPECT_EQ(version, u"1"_s);
    TEDocuPosition position;
    ASSERT_TRUE(tree->GetSelectedPosition(position));
    TEDocuPosition expected;
    // The position names the structure row that leads to E3, number 9 below A, not the schematic
    // itself.
    expected.SetEntry(u"A"_s, u"1"_s, u"9"_s);
    EXPECT_TRUE(position.IsEqual(expected));

    TEDocuPosition other;
    other.SetEntry(u"0"_s, QString(), u"1"_s);
    tree->SelectPosition(other);
    EXPECT_FALSE(tree->GetSelectedSchematic(schema, caption, version)) << "a section";
    ASSERT_TRUE(tree->GetSelectedPosition(position));
    EXPECT_TRUE(position.IsEqual(other));
}

TEST_F(SchematicsTree, Pickers_SchematicModeNeedsASchematicPositionModeAnyItem)
{
    bool okEnabled = false;
    // Stands in for the user: it notes the state of the OK button, and returning true accepts the
    // dialog with whatever is selected at that moment.
    SetEDocuPickerRunner([&](TFormEDocuDlgSelectSchematic &dialog) {
        okEnabled = dialog.OkButton()->isEnabled();
        return true;
    });
    QString schema = u"E2"_s, version = u"1"_s, caption;
    TEDocuPosition position;
    ASSERT_TRUE(SelectEDocuSchematic(schema, version, caption, nullptr, &host, &position));
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(schema, u"E2"_s);
    TEDocuPosition expected;
    expected.SetEntry(u"A"_s, u"1"_s, u"10"_s);
    EXPECT_TRUE(position.IsEqual(expected));

    // nothing chosen: the root item names no schematic
    schema.clear();
    version.clear();
    EXPECT_FALSE(SelectEDocuSchematic(schema, version, caption, nullptr, &host));
    // The first picker left this at true, so false shows that the runner was called again and
    // found the button locked.
    EXPECT_FALSE(okEnabled);

    TEDocuPosition chosen;
    ASSERT_TRUE(SelectEDocuPosition(&expected, chosen, &host, nullptr));
    EXPECT_TRUE(okEnabled);
    EXPECT_TRUE(chosen.IsEqual(expected));
    // Without a start position the root item is selected, and unlike the schematic picker this one
    // accepts it.
    ASSERT_TRUE(SelectEDocuPosition(nullptr, chosen, &host, nullptr));
    EXPECT_TRUE(chosen.IsRoot());
}

TEST(EDocuStructRecord, AssignWithoutAllFields_Raises)
{
    TZubRecord row;
    // Six of the seven fields are set; the missing ES_DESTSCHEMAENTRYVER alone must make Assign
    // raise.
    for (const char *field : { "ES_KEY", "ES_KEYVER", "ES_LFDNR", "ES_KEYDEST", "ES_KEYDESTVER",
             "ES_DESTSCHEMAENTRY" })
        row.SetValue(QString::fromLatin1(field), u"x"_s);
    TEDocuStructRecord record;
    try {
        record.Assign(row);
        FAIL() << "no exception";
    } catch (const QKException &e) {
        EXPECT_EQ(GetExceptionMessage(e), u"TEDocuStructRecord.Assign: wrong Data."_s);
    }
    row.SetValue(u"ES_DESTSCHEMAENTRYVER"_s, u"2"_s);
    record.Assign(row);
    EXPECT_EQ(record.DestSchemaEntryVer, u"2"_s);
}

} // namespace
