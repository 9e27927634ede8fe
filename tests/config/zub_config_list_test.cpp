// Lists of settings kept as numbered sub-keys of the project file.

#include "config/zub_config_list.h"

#include "config/widgets/zub_config_item_edit.h"

#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include "config_test_util.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;
using namespace configtest;

namespace
{

class NameItem : public TConfigItem
{
public:
    void Load(IZubConfigNat *config, const QString &key) override
    {
        name = config->ReadString(key + u"\\Name"_s, QString());
    }
    void Save(IZubConfigNat *config, const QString &key) override
    {
        config->WriteString(key + u"\\Name"_s, name);
    }
    void GetText(int, const QString &, QString &text) override { text = name; }
    void Assign(const TConfigItem &source) override
    {
        const auto *other = dynamic_cast<const NameItem *>(&source);
        if (other == nullptr)
            throw QKException(u"TConfigItem of wrong type"_s);
        name = other->name;
    }
    QString name;
};

class NameList : public TConfigList
{
public:
    NameList()
        : TConfigList([] { return std::make_unique<NameItem>(); })
    {
    }
    // The dialog fills its edit from the item; the test confirms it at once.
    bool EditItem(TConfigItem *item, QWidget *owner) override;
    void Add(const QString &name) { static_cast<NameItem *>(AddItem())->name = name; }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < Count(); ++i)
            names.append(static_cast<NameItem *>(GetItem(i))->name);
        return names;
    }
};

class NameEdit : public TConfigItemEdit
{
public:
    explicit NameEdit(QWidget *owner)
        : TConfigItemEdit(owner)
        , edit(new QLineEdit(this))
    {
    }
    void SetItem(TConfigItem *item) override
    {
        TConfigItemEdit::SetItem(item);
        edit->setText(static_cast<NameItem *>(item)->name);
    }
    QLineEdit *edit;
};

bool NameList::EditItem(TConfigItem *item, QWidget *owner)
{
    NameEdit dialog(owner);
    dialog.SetItem(item);
    if (dialog.Item() != item)
        return false;
    static_cast<NameItem *>(item)->name = dialog.edit->text() + u" edited"_s;
    return true;
}

class ConfigListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = NewFolder();
        hooks.personalDir = folder + u"/personal"_s;
        projectPath = folder + u"/katalog.qkk"_s;
        ChangeInBatch<TZubConfigXMLFast>(projectPath, [](TZubConfigXMLFast &project) {
            for (const QString &sub : { u"B"_s, u"A"_s })
                project.WriteString(u"SEARCH\\Pages\\"_s + sub + u"\\Name"_s, u"page "_s + sub);
        });
        config = std::make_unique<TZubConfigExe>();
        ASSERT_TRUE(config->OpenConfigFile(projectPath, true));
        ASSERT_TRUE(config->OpenUserFile());
    }

    RecordingHooks hooks;
    QString folder;
    QString projectPath;
    std::unique_ptr<TZubConfigExe> config;
    const QString key = u"SEARCH\\Pages"_s;
};

TEST_F(ConfigListTest, Load_OneItemPerSubKeyInStoredOrder_SaveRenumbers)
{
    NameList list;
    list.Load(config.get(), key);
    EXPECT_EQ(list.Config(), config.get());
    EXPECT_EQ(list.Names(), (QStringList { u"page B"_s, u"page A"_s }));
    EXPECT_EQ(list.GetItem(0)->OwnerList(), &list);

    list.Save(config.get(), key);
    EXPECT_EQ(config->ReadSubKeys(key), (QStringList { u"Elem0"_s, u"Elem1"_s }));
    NameList again;
    again.Load(config.get(), key);
    EXPECT_EQ(again.Names(), list.Names());
}

TEST_F(ConfigListTest, Save_ThreeItemsOverFive_LeavesExactlyThree)
{
    NameList list;
    for (int i = 0; i < 5; ++i)
        list.Add(QString::number(i));
    list.Save(config.get(), key);
    EXPECT_EQ(config->ReadSubKeys(key).size(), 5);

    list.Delete(4);
    list.Remove(list.GetItem(0));
    list.Exchange(0, 2);
    EXPECT_EQ(list.Names(), (QStringList { u"3"_s, u"2"_s, u"1"_s }));
    list.Save(config.get(), key);
    EXPECT_EQ(config->ReadSubKeys(key), (QStringList { u"Elem0"_s, u"Elem1"_s, u"Elem2"_s }));
    EXPECT_EQ(config->ReadString(key + u"\\Elem0\\Name"_s, QString()), u"3"_s);
    EXPECT_EQ(config->ReadString(key + u"\\Elem2\\Name"_s, QString()), u"1"_s);
}

TEST_F(ConfigListTest, ListOperations_BadIndexAndForeignItems)
{
    NameList list;
    list.Add(u"x"_s);
    NameItem stranger;
    EXPECT_EQ(list.IndexOf(&stranger), -1);
    list.Remove(&stranger); // not in the list: nothing happens
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.GetItem(1), QKException);
    EXPECT_THROW(list.Exchange(0, -1), QKException);
    EXPECT_THROW(list.Delete(3), QKException);

    NameList other;
    try {
        other.Assign(list);
        ADD_FAILURE() << "Assign did not raise";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Need to overload Assign-Methode for calling"_s);
    }
    EXPECT_TRUE(list.EditItem(list.GetItem(0), nullptr));
    EXPECT_EQ(list.Names(), (QStringList { u"x edited"_s }));

    QList<TConfigListColumn> columns { TConfigListColumn {} };
    list.GetColumns(columns);
    EXPECT_TRUE(columns.isEmpty());
}

} // namespace
