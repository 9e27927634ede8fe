// The enumeration and set editors against a real H2 catalogue.

#include "controls/zub_enum_edits.h"
#include "controls/zub_enum_set_edits.h"

#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "controls_test_helpers.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace
{

QString EnumSoe(const QString &tokens)
{
    QString text;
    for (const QChar token : tokens)
        text += u"<SOE>"_s + token + u"</SOE>"_s;
    return text;
}

// A catalogue with these enumerations (German texts unless said):
//   E1  T10 "Rot", T2 "Blau", T1 without text      linked to MAT.M_ENUM
//   E2  T2 "Azur" (the token of E1 with another text), T3 "Gelb"
//   E3  C "Cäsar", A "Anton", B "Berta"            linked to MAT.M_SET
//   E4  twelve values K1 .. K12 "Wert 1" ...       linked to MAT.M_MANY
//   EN  a value whose only text is English
class EnumEditsH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            project.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            project.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"DE"_s, u"EN"_s });
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"SPRACHE"_s, u"ENUM"_s, u"ENUMLINK"_s, u"ICONS"_s,
            u"KEYVALUE"_s, u"QKARRAY"_s, u"MAT"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        AddValue(u"E1"_s, u"T10"_s, u"Rot"_s);
        AddValue(u"E1"_s, u"T2"_s, u"Blau"_s);
        AddValue(u"E1"_s, u"T1"_s, QString());
        AddValue(u"E2"_s, u"T2"_s, u"Azur"_s);
        AddValue(u"E2"_s, u"T3"_s, u"Gelb"_s);
        AddValue(u"E3"_s, u"C"_s, u"Cäsar"_s);
        AddValue(u"E3"_s, u"A"_s, u"Anton"_s);
        AddValue(u"E3"_s, u"B"_s, u"Berta"_s);
        for (int i = 1; i <= 12; ++i)
            AddValue(u"E4"_s, u"K%1"_s.arg(i), u"Wert %1"_s.arg(i));
        AddValue(u"EN"_s, u"X"_s, QString(), u"english only"_s);
        Link(u"MAT.M_ENUM"_s, u"E1"_s);
        Link(u"MAT.M_SET"_s, u"E3"_s);
        Link(u"MAT.M_MANY"_s, u"E4"_s);
        dbs.Commit();
    }

    // Rolls back what a failed set-up or test left open, then closes.
    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    void AddValue(
        const QString &name, const QString &token, const QString &de, const QString &en = QString())
    {
        const QString number = QString::number(++m_textNumber);
        TZubRecord row;
        row.SetValue(u"E_NAME"_s, name);
        row.SetValue(u"E_TOKEN"_s, token);
        row.SetValue(u"E_TEXT"_s, number);
        row.SetValue(u"E_SHOWICON"_s, u"0"_s);
        dbs.InsertRecord(u"ENUM"_s, row);
        const auto text = [&](const QString &language, const QString &value) {
            if (value.isEmpty())
                return;
            TZubRecord entry;
            entry.SetValue(u"S_FELD"_s, u"ENUM.E_TEXT"_s);
            entry.SetValue(u"S_TEXTNR"_s, number);
            entry.SetValue(u"S_SPRACH"_s, language);
            entry.SetValue(u"S_BENENN"_s, value);
            dbs.InsertRecord(u"SPRACHE"_s, entry);
        };
        text(u"DE"_s, de);
        text(u"EN"_s, en);
    }

    void Link(const QString &field, const QString &name)
    {
        TZubRecord link;
        link.SetValue(u"E_FELD"_s, field);
        link.SetValue(u"E_VALUE"_s, name);
        dbs.InsertRecord(u"ENUMLINK"_s, link);
    }

    // Checks an entry of the dropped list as a click on its box would.
    static void Click(TQKEnumCheckComboBox &box, int index)
    {
        QListWidgetItem *item = box.List()->item(index);
        item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/enum-edits-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    int m_textNumber = 100;
};

QStringList Items(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts.append(box.itemText(i));
    return texts;
}

} // namespace

// --- loading ------------------------------------------------------------------------

TEST_F(EnumEditsH2, LoadEnumValues_JoinsTheTextsOfASharedToken)
{
    QStringList items;
    QStringList values;
    LoadEnumValues(&dbs, nullptr, { u"E1"_s, u"E2"_s }, u"DE"_s, items, values, false, true);
    EXPECT_EQ(values, QStringList({ QString(), u"T1"_s, u"T2"_s, u"T3"_s, u"T10"_s }))
        << "an empty entry, then naturally by token";
    EXPECT_EQ(items, QStringList({ QString(), u"T1"_s, u"Blau, Azur"_s, u"Gelb"_s, u"Rot"_s }))
        << "a value without text shows its token";
}

TEST_F(EnumEditsH2, LoadEnumValues_LeavesOutValuesWithoutTextWhenAsked)
{
    QStringList items;
    QStringList values;
    LoadEnumValues(&dbs, nullptr, { u"E1"_s }, u"DE"_s, items, values, true, true);
    EXPECT_EQ(values, QStringList({ QString(), u"T2"_s, u"T10"_s }));

    // The display object's cache takes missing texts from the fallback
    // languages.
    TVisObject display;
    display.Init(&m_config, &dbs);
    LoadEnumValues(&dbs, &display, { u"EN"_s }, u"DE"_s, items, values, true, false);
    EXPECT_EQ(items, QStringList({ QString(), u"english only"_s }));

    dbs.SetConnected(false);
    LoadEnumValues(&dbs, nullptr, { u"E1"_s }, u"DE"_s, items, values, false, true);
    EXPECT_TRUE(items.isEmpty()) << "nothing while the database is closed";
}

// --- single value -------------------------------------------------------------------

TEST_F(EnumEditsH2, ComboBox_FirstEntryIsEmptyAndAnUnknownTokenSelectsIt)
{
    QWidget window;
    TQKEnumComboBox box(&window);
    box.SkipEmptyTexts = true;
    box.SortedLoad = true;
    box.LoadEnum(&dbs, nullptr, u"E1"_s, u"DE"_s);
    EXPECT_EQ(Items(box), QStringList({ QString(), u"Blau"_s, u"Rot"_s }));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.GetValue().isEmpty());

    box.SetValue(u"T10"_s);
    EXPECT_EQ(box.GetValue(), u"T10"_s);
    EXPECT_EQ(box.GetDisplayText(), u"Rot"_s);
    box.SetValue(u"T99"_s);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.GetValue().isEmpty());
    EXPECT_TRUE(box.GetToken(7).isEmpty());

    box.InsertItem(1, u"*"_s, u"(alle)"_s);
    EXPECT_EQ(box.IndexOfToken(u"*"_s), 1);
    box.DeleteItem(1);
    EXPECT_EQ(box.IndexOfToken(u"*"_s), -1);
    EXPECT_EQ(box.IndexOfToken(u"T2"_s), 1);

    TQKEnumComboBox field(&window);
    field.LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_ENUM"_s, u"DE"_s);
    EXPECT_EQ(field.count(), 4);
    EXPECT_EQ(field.currentIndex(), -1) << "loading a field makes no selection";
    TQKEnumComboBox unlinked(&window);
    unlinked.LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_MATNR"_s, u"DE"_s);
    EXPECT_EQ(unlinked.count(), 0);
}

TEST_F(EnumEditsH2, ComboBox_OwnerDrawShowsTheTokenInTheClosedBox)
{
    QWidget window;
    auto *box = new TQKEnumComboBox(&window);
    box->SetOwnerDraw(true);
    box->AutoDropDownWidth = true;
    box->LoadEnum(&dbs, nullptr, u"E3"_s, u"DE"_s);
    box->setGeometry(0, 0, 160, 26);
    box->SetValue(u"C"_s);
    EXPECT_GT(box->TokenColumnWidth(), 0);
    EXPECT_GE(box->view()->minimumWidth(), box->TokenColumnWidth() + 12);
    // The closed box draws the token "C", not the text "Cäsar": far less ink.
    const QImage token = box->grab().toImage();
    box->EditDisplayMode = edmText;
    const QImage text = box->grab().toImage();
    const auto dark = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return count;
    };
    EXPECT_LT(dark(token), dark(text));
}

TEST_F(EnumEditsH2, ComboBox_TypingCompletesAndAnUnmatchedTextResetsTheValue)
{
    QWidget window;
    auto *box = new TQKEnumComboBox(&window);
    box->setEditable(true);
    box->setCompleter(nullptr);
    box->LoadEnum(&dbs, nullptr, u"E4"_s, u"DE"_s);
    box->setGeometry(0, 0, 160, 26);
    zubtest::ShowActive(window);
    box->setFocus();
    box->SetValue(u"K7"_s);
    box->lineEdit()->clear();
    QTest::keyClicks(box, u"we"_s);
    EXPECT_EQ(box->lineEdit()->text(), u"wert 1"_s) << "completed from the first match";
    EXPECT_EQ(box->lineEdit()->selectedText(), u"rt 1"_s);
    EXPECT_EQ(box->currentIndex(), box->IndexOfToken(u"K7"_s)) << "a matching text keeps the value";
    box->lineEdit()->clear();
    QTest::keyClicks(box, u"zz"_s);
    EXPECT_EQ(box->currentIndex(), 0) << "no entry matches: back to entry 0";
    EXPECT_TRUE(box->GetValue().isEmpty());
}

TEST_F(EnumEditsH2, ListBox_HeightAndSelection)
{
    QWidget window;
    TQKEnumListBox list(&window);
    list.SkipEmptyTexts = true;
    list.LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_ENUM"_s, u"DE"_s);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.height(), 3 * 16 + 4);
    list.SetValue(u"T2"_s);
    EXPECT_EQ(list.GetValue(), u"T2"_s);
    EXPECT_EQ(list.GetDisplayText(), u"Blau"_s);
    list.SetValue(u"nope"_s);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_TRUE(list.GetValue().isEmpty());

    TQKEnumListBox many(&window);
    many.LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_MANY"_s, u"DE"_s);
    EXPECT_EQ(many.height(), 84) << "capped by MaxHeight";
    TQKEnumListBox none(&window);
    none.LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_MATNR"_s, u"DE"_s);
    EXPECT_EQ(none.height(), 21);
}

// --- sets ---------------------------------------------------------------------------

TEST_F(EnumEditsH2, CheckComboBox_CheckedOrderSortingAndEvents)
{
    QWidget window;
    auto *box = new TQKEnumCheckComboBox(&window);
    box->SetSortButtonVisible(true);
    box->setGeometry(0, 0, 220, 26);
    EXPECT_FALSE(box->isEnabled()) << "disabled until loaded";
    box->LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_SET"_s, u"DE"_s);
    ASSERT_TRUE(box->isEnabled());
    ASSERT_EQ(box->ItemCount(), 3);
    EXPECT_EQ(box->ItemText(0), u"Anton"_s) << "sorted by text";
    EXPECT_EQ(box->GetToken(0), u"<SOE>A</SOE>"_s);

    QSignalSpy changed(box, &TQKEnumCheckComboBox::OnValueChange);
    QSignalSpy checked(box, &TQKEnumCheckComboBox::OnItemChecked);
    Click(*box, box->IndexOfToken(u"<SOE>C</SOE>"_s));
    EXPECT_FALSE(box->SortButton()->isEnabled()) << "one value: nothing to sort";
    Click(*box, 0);
    Click(*box, 1);
    EXPECT_EQ(box->GetValue(), EnumSoe(u"CAB"_s));
    EXPECT_EQ(box->GetDisplayText(), u"Cäsar, Anton, Berta"_s);
    EXPECT_EQ(box->Edit()->text(), box->GetDisplayText());
    EXPECT_EQ(box->toolTip(), box->GetDisplayText());
    EXPECT_TRUE(box->SortButton()->isEnabled());
    EXPECT_EQ(changed.count(), 3);
    ASSERT_EQ(checked.count(), 3);
    EXPECT_EQ(checked.at(2).at(1).toInt(), 1);

    box->SortMenu()->actions().at(0)->trigger();
    EXPECT_EQ(box->GetValue(), EnumSoe(u"ABC"_s));
    box->SortValue(true);
    EXPECT_EQ(box->GetValue(), EnumSoe(u"CBA"_s));

    QStringList list;
    box->TaggedValueList = false;
    box->GetValueList(list, u"F = '%s'"_s);
    EXPECT_EQ(list, QStringList({ u"F = 'C'"_s, u"F = 'B'"_s, u"F = 'A'"_s }));

    box->SetValue(EnumSoe(u"XB"_s) + u"<SOE>Y</SOE>"_s);
    EXPECT_EQ(box->GetValue(), EnumSoe(u"B"_s)) << "unknown parts are ignored";
    box->SetValue(EnumSoe(u"XY"_s));
    EXPECT_TRUE(box->GetValue().isEmpty());
    for (int i = 0; i < box->ItemCount(); ++i)
        EXPECT_FALSE(box->IsChecked(i));

    box->SetChecked(u"<SOE>A</SOE>"_s, true);
    EXPECT_EQ(box->GetValue(), EnumSoe(u"A"_s));
}

TEST_F(EnumEditsH2, CheckComboBox_SpaceTogglesTheFocusedEntryOnce)
{
    QWidget window;
    auto *box = new TQKEnumCheckComboBox(&window);
    box->setGeometry(0, 0, 220, 26);
    box->MaxDropRows = 8;
    box->LoadEnum(&dbs, nullptr, u"E4"_s, u"DE"_s);
    zubtest::ShowActive(window);
    box->DropDown();
    ASSERT_TRUE(box->IsDroppedDown());
    const int rowHeight = box->List()->sizeHintForRow(0);
    EXPECT_EQ(box->List()->height(), 8 * rowHeight + 4);

    QTest::keyClick(box->List(), Qt::Key_W);
    const int focused = box->List()->currentRow();
    ASSERT_EQ(box->ItemText(focused), u"Wert 1"_s);
    QTest::keyClick(box->List(), Qt::Key_Down);
    QTest::keyClick(box->List(), Qt::Key_Space);
    const int second = box->List()->currentRow();
    EXPECT_TRUE(box->IsChecked(second));
    EXPECT_EQ(box->GetValue(), box->GetToken(second));
    QTest::keyClick(box->List(), Qt::Key_Space);
    EXPECT_FALSE(box->IsChecked(second));
    EXPECT_TRUE(box->GetValue().isEmpty());
    EXPECT_TRUE(box->toolTip().isEmpty()) << "no hint while dropped";
    // One wheel step moves the list by one entry.
    const int top = box->List()->verticalScrollBar()->value();
    const QPoint inside = box->List()->viewport()->rect().center();
    QWheelEvent wheel(inside, box->List()->viewport()->mapToGlobal(inside), QPoint(),
        QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(box->List()->viewport(), &wheel);
    EXPECT_EQ(box->List()->verticalScrollBar()->value(), top + 1);

    QTest::keyClick(box->List(), Qt::Key_Space);
    QTest::keyClick(box->List(), Qt::Key_Escape);
    EXPECT_FALSE(box->IsDroppedDown());
    EXPECT_EQ(box->toolTip(), box->GetDisplayText());
}

TEST_F(EnumEditsH2, CheckComboBox_FocusGoesToItsTextField)
{
    QWidget window;
    auto *before = new QLineEdit(&window);
    auto *box = new TQKEnumCheckComboBox(&window);
    before->setGeometry(0, 0, 100, 26);
    box->setGeometry(0, 30, 220, 26);
    box->LoadEnum(&dbs, nullptr, u"E4"_s, u"DE"_s);
    zubtest::ShowActive(window);
    before->setFocus();
    box->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(QApplication::focusWidget(), box->Edit());
}

TEST_F(EnumEditsH2, CheckListBox_NarrowedUntilItScrollsSideways_GrowsByTheScrollBar)
{
    QWidget window;
    window.resize(300, 200);
    auto *list = new TQKEnumCheckListBox(&window);
    list->LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_SET"_s, u"DE"_s);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->move(0, 0);
    list->resize(200, list->height());
    zubtest::ShowActive(window);
    const int high = list->height();
    ASSERT_FALSE(list->horizontalScrollBar()->isVisible());
    list->resize(25, high);
    QCoreApplication::processEvents();
    ASSERT_TRUE(list->horizontalScrollBar()->isVisible());
    EXPECT_EQ(list->height(), high + list->horizontalScrollBar()->height());
}

TEST_F(EnumEditsH2, CheckListBox_HeightsOrderAndSortMenu)
{
    QWidget window;
    auto *list = new TQKEnumCheckListBox(&window);
    EXPECT_EQ(list->height(), 21) << "empty";
    list->LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_SET"_s, u"DE"_s);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->height(), 3 * 16 + 4);
    list->resize(200, 300);
    EXPECT_EQ(list->height(), 52) << "the height follows the entries after a resize";

    QSignalSpy changed(list, &TQKEnumCheckListBox::OnValueChange);
    for (const QString &token : { u"<SOE>C</SOE>"_s, u"<SOE>A</SOE>"_s, u"<SOE>B</SOE>"_s })
        list->item(list->IndexOfToken(token))->setCheckState(Qt::Checked);
    EXPECT_EQ(list->GetValue(), EnumSoe(u"CAB"_s));
    EXPECT_EQ(list->GetDisplayText(), u"Cäsar, Anton, Berta"_s);
    EXPECT_EQ(changed.count(), 3);
    EXPECT_TRUE(list->toolTip().isEmpty()) << "a hint only for more than five entries";

    list->SetSortMenu(true);
    list->PrepareSortMenu();
    const QList<QAction *> actions = list->SortMenu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_EQ(actions.at(0)->text(), u"Cäsar, Anton, Berta"_s);
    EXPECT_TRUE(actions.at(2)->isEnabled());
    actions.at(2)->trigger();
    EXPECT_EQ(list->GetValue(), EnumSoe(u"ABC"_s));
    EXPECT_EQ(actions.at(0)->text(), u"Anton, Berta, Cäsar"_s);
    list->SetValue(EnumSoe(u"B"_s));
    list->PrepareSortMenu();
    EXPECT_FALSE(actions.at(3)->isEnabled()) << "one value: nothing to sort";
    list->SetSortMenu(false);
    EXPECT_EQ(list->SortMenu(), nullptr);

    auto *many = new TQKEnumCheckListBox(&window);
    many->LoadFieldEnum(&dbs, nullptr, u"MAT"_s, u"M_MANY"_s, u"DE"_s);
    EXPECT_EQ(many->count(), 12);
    EXPECT_EQ(many->height(), 5 * 16 + 4);
    many->SetValue(many->GetToken(3));
    EXPECT_EQ(many->toolTip(), many->GetDisplayText());

    TQKEnumCheckListBox orphan;
    orphan.LoadEnum(&dbs, nullptr, u"E3"_s, u"DE"_s);
    EXPECT_EQ(orphan.count(), 0) << "loads only with a parent";
}

TEST_F(EnumEditsH2, CheckListBox_SpaceTogglesOnce)
{
    QWidget window;
    auto *list = new TQKEnumCheckListBox(&window);
    list->setGeometry(0, 0, 200, 60);
    list->LoadEnum(&dbs, nullptr, u"E3"_s, u"DE"_s);
    zubtest::ShowActive(window);
    list->setFocus();
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(list->GetValue(), list->GetToken(1));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_TRUE(list->GetValue().isEmpty());
}
