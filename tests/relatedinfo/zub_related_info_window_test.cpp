// The related-information window with pages of its own and a page of the
// real test plug-in, the main window's requests, the embedded views of the
// tree-plus-drawing page, the embedded form and the flyer.

#include "zub_related_info_fixture.h"

#include "relatedinfo/widgets/zub_form_related_info.h"
#include "relatedinfo/widgets/zub_form_related_info_embed.h"
#include "relatedinfo/widgets/zub_related_info_base.h"
#include "app/widgets/zub_related_info_services.h"
#include "relatedinfo/zub_related_info_registry.h"

#include "controls/zub_panels.h"
#include "partslist/widgets/zub_tree_image_view.h"
#include "plugins/sdk/zub_plugin_sdk_ui.h"
#include "ui/widgets/zub_form_utils.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace reltest;

namespace
{

const QString Section = u"DATABASE\\RelatedInfo\\Test"_s;
const QString PartsListKey = u"DATABASE\\RelatedInfo\\Stueckliste"_s;

// A page of our own: whether it has data and the size it wants are set per
// page key; it counts the keys it gets.
struct TTestPageWish {
    bool HasData = true;
    QRect MinimumSize { QPoint(-1, -1), QPoint(-1, -1) };
};
QMap<QString, TTestPageWish> &Wishes()
{
    static QMap<QString, TTestPageWish> wishes;
    return wishes;
}
int &KeysHandedOver()
{
    static int count = 0;
    return count;
}

class TTestPage : public TRelatedInfoBaseExe
{
public:
    explicit TTestPage(TZubForm *owner)
        : TRelatedInfoBaseExe(owner)
    {
        DetailFormClass = [](TRelatedInfoBase *page) {
            struct TForm : TRelatedInfoBaseFormExe {
                explicit TForm(TRelatedInfoBase *page)
                    : TRelatedInfoBaseFormExe(page)
                {
                    auto *layout = new QVBoxLayout(MainPanel());
                    m_label = new QLabel(MainPanel());
                    m_label->setObjectName(u"lblTestPage"_s);
                    layout->addWidget(m_label);
                }
                void LoadFromPage(TRelatedInfoBase *page) override
                {
                    m_label->setText(page->PageKey + u" / "_s + page->PartsListKey.KMatnr());
                }
                QLabel *m_label;
            };
            return new TForm(page);
        };
    }
    bool HasData() override { return Wishes().value(PageKey).HasData; }
    void GetMinimumSize(QRect &rect) override { rect = Wishes().value(PageKey).MinimumSize; }
    void SetPartsListKey(const TRelInfoPartsListKey &key, const TNavigationPath *path) override
    {
        ++KeysHandedOver();
        TRelatedInfoBaseExe::SetPartsListKey(key, path);
    }
};

const TRelatedInfoEntryOptions Shown { reoKeldmar, reoDefVisible, reoCommonEntry };

void RegisterTestPages()
{
    static const bool done = [] {
        RegisterRelatedInfoServices();
        // the window has no catalogue here: the history page asks it for its
        // data (its own tests run on the demo catalogue), so a page of ours
        // without data stands in for it
        RegisterRelatedInfoPageFactory(RelatedInfoPageClass::History.toString(),
            [](TZubForm *owner) { return new TTestPage(owner); });
        Wishes()[PartsListKey + u"\\History"_s].HasData = false;
        RegisterRelatedInfoPageFactory(
            u"TTestUsage"_s, [](TZubForm *owner) { return new TTestPage(owner); });
        RegisterRelatedInfoPageFactory(
            u"TTestUsageOld"_s, [](TZubForm *owner) { return new TTestPage(owner); });
        RegisterRelatedInfoPageFactory(
            u"TTestLarge"_s, [](TZubForm *owner) { return new TTestPage(owner); });
        RegisterRelatedInfoPage(Section, Section + u"\\Usage"_s, Shown, 0, RelatedInfoNoMaxVersion,
            -1, -1, -1, -1, -1, -1, u"TTestUsage"_s, u"!!Verwendung"_s, -1, -1);
        RegisterRelatedInfoPage(Section, Section + u"\\UsageOld"_s, Shown, 0,
            RelatedInfoNoMaxVersion, -1, -1, -1, -1, -1, -1, u"TTestUsageOld"_s,
            u"!!Alte Verwendung"_s, -1, -1);
        RegisterRelatedInfoPage(u"DATABASE\\RelatedInfo\\Large"_s,
            u"DATABASE\\RelatedInfo\\Large\\Page"_s, Shown, 0, RelatedInfoNoMaxVersion, -1, -1, -1,
            -1, -1, -1, u"TTestLarge"_s, u"!!Groß"_s, -1, -1);
        Wishes()[Section + u"\\UsageOld"_s].HasData = false;
        Wishes()[u"DATABASE\\RelatedInfo\\Large\\Page"_s].MinimumSize = QRect(0, 0, 900, 600);
        return true;
    }();
    (void)done;
}

TRelInfoData RequestFor(const QString &section, const QString &page, const QString &material)
{
    TRelInfoData request;
    request.SetPartsListKey(
        { u"BG1"_s, u"1"_s, u"0010"_s, QString(), QString(), material, u"A"_s }, nullptr);
    request.Section = section;
    request.SetKey(RelInfoKeyPosition::Page, page);
    return request;
}

class RelatedInfoWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestPages();
        Open(u"6.1"_s);
    }
    void TearDown() override
    {
        SetMainForm(nullptr);
        owner.reset();
    }
    void Open(const QString &version)
    {
        owner.reset();
        config = OpenProject(version);
        owner = std::make_unique<TOwnerForm>();
        owner->SetConfig(config.get());
        owner->SetUserSettings(&settings);
        owner->resize(800, 600);
    }
    static QStringList Captions(TFormRelatedInfo &window)
    {
        QStringList captions;
        for (int i = 0; i < window.ItemCount(); ++i)
            captions += window.Item(i)->Button->text()
                + (window.Item(i)->Button->isEnabled() ? QString() : u" (off)"_s);
        return captions;
    }

    std::unique_ptr<TZubConfig> config;
    TZubUserSettings settings;
    std::unique_ptr<TOwnerForm> owner;
};

TEST_F(RelatedInfoWindow, Preselect_LastMatchingPageEvenWhenDisabled)
{
    TFormRelatedInfo window(owner.get());
    window.SetRelInfoData(RequestFor(Section, u"\\Usage"_s, u"M1"_s));
    window.BuildPages();
    EXPECT_EQ(Captions(window), QStringList({ u"Verwendung"_s, u"Alte Verwendung (off)"_s }));
    ASSERT_NE(window.CurrentItem(), nullptr);
    EXPECT_EQ(window.CurrentItem()->Entry->BaseKey, Section + u"\\UsageOld"_s);
    EXPECT_EQ(window.PanelDetail()->Caption(), u"Alte Verwendung"_s);
    // no page asked for: the first enabled one
    window.SetRelInfoData(RequestFor(Section, QString(), u"M1"_s));
    window.BuildPages();
    EXPECT_EQ(window.CurrentItem()->Entry->BaseKey, Section + u"\\Usage"_s);
    auto *label = window.PanelDetail()->findChild<QLabel *>(u"lblTestPage"_s);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), Section + u"\\Usage / M1"_s);
    // clicking the shown page again gives it nothing new
    const int handed = KeysHandedOver();
    QTest::mouseClick(window.Item(0)->Button, Qt::LeftButton);
    EXPECT_EQ(KeysHandedOver(), handed);
}

TEST_F(RelatedInfoWindow, Versions_BoundsIncluded)
{
    // history up to 4.4, substitution from 5.1, schematic from 4.8
    const std::pair<QString, QStringList> rows[] = {
        { u"4.4"_s, { u"Teilehistorie (off)"_s } },
        { u"4.5"_s, {} },
        { u"5.1"_s, { u"Substitution (off)"_s } },
    };
    for (const auto &[version, expected] : rows) {
        Open(version);
        config->WriteAttributeBool(PartsListKey + u"\\Subst"_s, u"Visible"_s, true);
        TFormRelatedInfo window(owner.get());
        window.SetRelInfoData(RequestFor(PartsListKey, QString(), u"M1"_s));
        window.BuildPages();
        const QStringList captions = Captions(window);
        for (const QString &page : { u"Teilehistorie (off)"_s, u"Substitution (off)"_s })
            EXPECT_EQ(captions.contains(page), expected.contains(page))
                << version.toStdString() << " " << page.toStdString();
        // the pages still to come say so
        for (int i = 0; i < window.ItemCount(); ++i) {
            if (!window.Item(i)->Page->NotBuiltReason().isEmpty()) {
                EXPECT_FALSE(window.Item(i)->Button->toolTip().isEmpty());
            }
        }
    }
}

TEST_F(RelatedInfoWindow, Size_WideningPageLimitedByTheMainForm)
{
    SetMainForm(owner.get());
    TFormRelatedInfo window(owner.get());
    window.SetRelInfoData(RequestFor(u"DATABASE\\RelatedInfo\\Large"_s, QString(), u"M1"_s));
    window.BuildPages();
    EXPECT_EQ(window.width(), 780);
    EXPECT_EQ(window.height(), 580);
}

TEST_F(RelatedInfoWindow, Close_RefusedWhileUsedInAnotherMode)
{
    TFormRelatedInfo window(owner.get());
    window.SetDisplayMode(1);
    window.show();
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isVisible());
    window.SetDisplayMode(0);
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(RelatedInfoWindow, MainWindowRequests_ShowThenRefresh)
{
    TFormRelatedInfo window(owner.get());
    window.ShowRelatedInfoFor(RequestFor(Section, QString(), u"M1"_s));
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isModal());
    EXPECT_EQ(window.ItemCount(), 2);
    EXPECT_EQ(window.CurrentItem()->Entry->BaseKey, Section + u"\\Usage"_s);
    // while shown, a request refreshes it
    window.RefreshRelatedInfo(RequestFor(Section, u"\\Usage"_s, u"M2"_s));
    EXPECT_EQ(window.CurrentItem()->Entry->BaseKey, Section + u"\\UsageOld"_s);
    EXPECT_EQ(window.PanelDetail()->findChild<QLabel *>(u"lblTestPage"_s)->text(),
        Section + u"\\UsageOld / M2"_s);
    // the close button closes it and frees the pages
    QTest::mouseClick(window.CloseButton(), Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.ItemCount(), 0);
}

TEST_F(RelatedInfoWindow, EmbedFactory_ViewOnlyForAPlaceWithAVisiblePage)
{
    config->WriteAttributeBool(PartsListKey + u"\\CommonInfo"_s, u"EmbedVisible"_s, true);
    QWidget tree(owner.get());
    QWidget beside(owner.get());
    auto view = CreateRelatedInfoEmbedView(owner.get(), TRelatedInfoPlace::TreeView, 0, &tree);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->DefaultExtent(), 200);
    EXPECT_TRUE(tree.isAncestorOf(view->Widget()));
    EXPECT_FALSE(view->HasContent());
    EXPECT_EQ(
        CreateRelatedInfoEmbedView(owner.get(), TRelatedInfoPlace::BesidePartsList, 4, &beside),
        nullptr);
}

TEST_F(RelatedInfoWindow, Embedded_SameSevenKeysIgnored)
{
    TFormRelatedInfoEmbed embed(owner.get());
    embed.SetDisplayMode(4);
    EXPECT_EQ(embed.Window()->DisplayMode(), 4);
    QStringList seven { u"BG1"_s, u"1"_s, u"0010"_s, QString(), QString(), u"M1"_s, u"A"_s };
    embed.ShowForPartsListEntry(seven, u"ROOT"_s, u"1"_s, nullptr);
    EXPECT_EQ(embed.Request().Key(RelInfoKeyPosition::PartsList + 7), u"ROOT"_s);
    // another shown assembly with the same entry changes nothing
    embed.ShowForPartsListEntry(seven, u"OTHER"_s, u"2"_s, nullptr);
    EXPECT_EQ(embed.Request().Key(RelInfoKeyPosition::PartsList + 7), u"ROOT"_s);
    seven[2] = u"0020"_s;
    embed.ShowForPartsListEntry(seven, u"OTHER"_s, u"2"_s, nullptr);
    EXPECT_EQ(embed.Request().Key(RelInfoKeyPosition::PartsList + 7), u"OTHER"_s);
    EXPECT_FALSE(embed.CurrentPageHasData());
}

struct TFlyerCase {
    const char *Name;
    int ParentWidth;
    int StoredLeft;
    int StoredTop;
    QPoint Expected;
};

void PrintTo(const TFlyerCase &row, std::ostream *out)
{
    *out << row.Name;
}

class FlyerPosition : public RelatedInfoWindow, public ::testing::WithParamInterface<TFlyerCase>
{
};

TEST_P(FlyerPosition, Restored)
{
    const TFlyerCase &row = GetParam();
    owner->resize(row.ParentWidth, 400);
    settings.SetInteger(UserSetting::RelInfoFlyerLeft, row.StoredLeft);
    settings.SetInteger(UserSetting::RelInfoFlyerTop, row.StoredTop);
    settings.SetInteger(UserSetting::RelInfoFlyerWidth, 300);
    settings.SetInteger(UserSetting::RelInfoFlyerHeight, 200);
    TQKFlyerRelInfo flyer(owner.get());
    ASSERT_NE(flyer.PopupMenu(), nullptr);
    flyer.move(7, 9);
    flyer.Window()->PreselectKey = Section + u"\\Usage"_s;
    flyer.RestorePosition();
    EXPECT_EQ(flyer.pos(), row.Expected);
    EXPECT_EQ(flyer.width(), row.StoredLeft == -1 ? flyer.width() : 300);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlyerPosition,
    ::testing::Values(TFlyerCase { "Inside", 800, 120, 40, QPoint(120, 40) },
        TFlyerCase { "BeyondTheRightEdge", 500, 350, 40, QPoint(200, 40) },
        TFlyerCase { "NeverLeftOfZero", 250, 100, 40, QPoint(0, 40) },
        TFlyerCase { "BelowTheBottom", 800, 10, 390, QPoint(10, 380) },
        TFlyerCase { "NoneStored", 800, -1, -1, QPoint(7, 9) }),
    [](const ::testing::TestParamInfo<TFlyerCase> &info) { return info.param.Name; });

TEST_F(RelatedInfoWindow, Flyer_RollsDownForDataAndRebuildsOnlyWhenRolledUp)
{
    // the catalogue shows the (stand-in) history page in the flyer; the
    // history belongs to catalogues of version 4.4
    owner.reset();
    config = OpenProject(u"4.4"_s, [](TZubConfig &c) {
        c.WriteAttributeBool(PartsListKey + u"\\History"_s, u"FlyerVisible"_s, true);
    });
    owner = std::make_unique<TOwnerForm>();
    owner->SetConfig(config.get());
    owner->SetUserSettings(&settings);
    owner->resize(800, 600);
    // no place kept: the flyer stays where it is put
    settings.SetInteger(UserSetting::RelInfoFlyerLeft, -1);
    settings.SetInteger(UserSetting::RelInfoFlyerTop, -1);
    const QString page = PartsListKey + u"\\History"_s;
    ASSERT_EQ(GetFlyerRelatedInfoPageKey(*config, PartsListKey), page);
    TQKFlyerRelInfo flyer(owner.get());
    flyer.SetParent(owner.get());
    EXPECT_FALSE(flyer.Window()->PanelDetail()->CaptionBar()->isVisibleTo(&flyer));
    flyer.ShowAt(page, 30, 40);
    // placed, knowing its page, waiting rolled up with its roll button off
    EXPECT_EQ(flyer.pos(), QPoint(40, 30));
    EXPECT_EQ(flyer.GetPageKey(), page);
    EXPECT_FALSE(flyer.IsDown());
    EXPECT_FALSE(flyer.RollButton()->isEnabled());

    // no data for the entry: the answer is no
    Wishes()[page].HasData = false;
    TRelInfoData request = RequestFor(PartsListKey, page, u"M1"_s);
    EXPECT_FALSE(flyer.ShowFor(request));
    flyer.Close();
    EXPECT_FALSE(flyer.IsDown());
    // rolled up, every request is taken again
    Wishes()[page].HasData = true;
    const int handed = KeysHandedOver();
    ASSERT_TRUE(flyer.ShowFor(request));
    EXPECT_GT(KeysHandedOver(), handed);
    flyer.Open();
    EXPECT_TRUE(flyer.IsDown());
    EXPECT_TRUE(flyer.RollButton()->isEnabled());
    EXPECT_EQ(flyer.Caption(), u"Teilehistorie"_s);
    // rolled down, the same seven keys are not taken again; other keys are
    const int again = KeysHandedOver();
    EXPECT_TRUE(flyer.ShowFor(request));
    EXPECT_EQ(KeysHandedOver(), again);
    EXPECT_TRUE(flyer.ShowFor(RequestFor(PartsListKey, page, u"M2"_s)));
    EXPECT_GT(KeysHandedOver(), again);
    Wishes()[page].HasData = false;
}

TEST_F(RelatedInfoWindow, Flyer_CoversWhatLiesUnderIt)
{
    // a red control under the flyer, as the parts grid lies under it
    auto *under = new QWidget(owner.get());
    QPalette red = under->palette();
    red.setColor(QPalette::Window, Qt::red);
    under->setPalette(red);
    under->setAutoFillBackground(true);
    under->setGeometry(0, 0, 400, 300);
    TQKFlyerRelInfo flyer(owner.get());
    flyer.SetParent(owner.get());
    flyer.setGeometry(20, 20, 300, 200);
    flyer.show();
    owner->show();
    const QImage picture = owner->grab().toImage();
    EXPECT_NE(picture.pixelColor(flyer.geometry().center()), QColor(Qt::red));
    EXPECT_EQ(picture.pixelColor(350, 250), QColor(Qt::red));
}

TEST_F(RelatedInfoWindow, Flyer_AuthoringHasNoMenuAndKeepsItsPlace)
{
    config->SetAuthoringMode(true);
    settings.SetInteger(UserSetting::RelInfoFlyerLeft, 50);
    settings.SetInteger(UserSetting::RelInfoFlyerTop, 50);
    TQKFlyerRelInfo flyer(owner.get());
    EXPECT_EQ(flyer.PopupMenu(), nullptr);
    flyer.move(7, 9);
    flyer.Window()->PreselectKey = Section + u"\\Usage"_s;
    flyer.RestorePosition();
    EXPECT_EQ(flyer.pos(), QPoint(7, 9));
}

// --- a plug-in page -----------------------------------------------------------------

class RelatedInfoPluginPage : public RelatedInfoWindow
{
protected:
    void SetUp() override
    {
        RelatedInfoWindow::SetUp();
        const QString folder = zubtest::NewFolder();
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugUi.so"_s,
            folder + u"/ZubPlugUi.so"_s));
        manager = std::make_unique<TAPIPluginManager>(owner.get());
        owner->plugins = manager.get();
        manager->SetPluginFolder(folder);
        ASSERT_TRUE(manager->Init(0x1234, 0x5678, 1));
        ASSERT_EQ(manager->PluginCount(), 1);
        Arm(ZUB_SLOT_REL_INFO_PAGE_COUNT, 1);
        Arm(ZUB_SLOT_REL_INFO_PAGE_INFO, 0);
        SetTexts(ZUB_SLOT_REL_INFO_PAGE_INFO,
            u"SectionKey=DATABASE\\RelatedInfo\\Test\tBaseKey=Plugin\\RelatedInfo\\Test\t"
            "DisplayText=Plug-in page\tOptions=[reoKeldmar,reoDefVisible]"_s);
        for (int slot : { ZUB_SLOT_REL_INFO_FREE, ZUB_SLOT_REL_INFO_TEXT1, ZUB_SLOT_REL_INFO_TEXT2,
                 ZUB_SLOT_REL_INFO_HIDE, ZUB_SLOT_REL_INFO_DATA, ZUB_SLOT_REL_INFO_TEXTS,
                 ZUB_SLOT_REL_INFO_GET_TEXT, ZUB_SLOT_REL_INFO_VALUE, ZUB_SLOT_REL_INFO_SIZE })
            Arm(slot, 0);
        Arm(ZUB_SLOT_REL_INFO_CREATE, 40);
        Arm(ZUB_SLOT_REL_INFO_SHOW, 1);
        Arm(ZUB_SLOT_REL_INFO_HAS_DATA2, 1);
        SetMainForm(owner.get());
    }
    void TearDown() override
    {
        owner->plugins = nullptr;
        manager.reset();
        RelatedInfoWindow::TearDown();
    }
    template <class Fn> Fn Export(const char *name)
    {
        return reinterpret_cast<Fn>(manager->GetPluginProc(manager->GetPlugin(0)->Module(), name));
    }
    void Arm(int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>("UiArm")(slot, answer), 1) << slot;
    }
    void SetTexts(int slot, const QString &text)
    {
        Export<void (*)(int32_t, const char16_t *, const char16_t *)>("UiSetTexts")(
            slot, reinterpret_cast<const char16_t *>(text.utf16()), u"");
    }
    int Calls(int slot) { return Export<int32_t (*)(int32_t)>("UiCalls")(slot); }
    int Seen(int slot) { return Export<int32_t (*)(int32_t)>("UiSeen")(slot); }
    QString Argument(int slot)
    {
        return QString::fromUtf16(Export<const char16_t *(*)(int32_t)>("UiArgument")(slot));
    }

    std::unique_ptr<TAPIPluginManager> manager;
};

TEST_F(RelatedInfoPluginPage, HostedInAPanelAndForwarded)
{
    {
        TFormRelatedInfo window(owner.get());
        window.SetRelInfoData(RequestFor(Section, QString(), u"M1"_s));
        window.BuildPages();
        ASSERT_EQ(Captions(window),
            QStringList({ u"Verwendung"_s, u"Alte Verwendung (off)"_s, u"Plug-in page"_s }));
        EXPECT_EQ(Calls(ZUB_SLOT_REL_INFO_CREATE), 1);
        // the page key to load its settings, the display mode, the key
        EXPECT_EQ(Argument(ZUB_SLOT_REL_INFO_TEXT2), u"Plugin\\RelatedInfo\\Test"_s);
        EXPECT_EQ(Argument(ZUB_SLOT_REL_INFO_TEXTS), u"DisplayMode=dmDefault"_s);
        EXPECT_EQ(Argument(ZUB_SLOT_REL_INFO_DATA), PartsListKey);

        const QSize designSize = window.size();
        QTest::mouseClick(window.Item(2)->Button, Qt::LeftButton);
        EXPECT_EQ(window.CurrentItem(), window.Item(2));
        EXPECT_EQ(Calls(ZUB_SLOT_REL_INFO_SHOW), 1);
        EXPECT_EQ(Seen(ZUB_SLOT_REL_INFO_SHOW), 1) << "the plug-in got the panel";
        auto *page = qobject_cast<TRelatedInfoBaseDll *>(window.Item(2)->Page);
        ASSERT_NE(page, nullptr);
        ASSERT_NE(page->DetailPanel(), nullptr);
        EXPECT_TRUE(window.PanelDetail()->isAncestorOf(page->DetailPanel()));
        // the plug-in's size (300 × 200) fits the window's own: no change
        EXPECT_EQ(window.size(), designSize);

        QTest::mouseClick(window.Item(0)->Button, Qt::LeftButton);
        EXPECT_EQ(Calls(ZUB_SLOT_REL_INFO_HIDE), 1);
        EXPECT_EQ(page->DetailPanel(), nullptr);
        window.NotifyModalResult(2);
        EXPECT_EQ(Seen(ZUB_SLOT_REL_INFO_VALUE), 2);
    }
    // the window's pages went with it
    EXPECT_EQ(Calls(ZUB_SLOT_REL_INFO_FREE), 1);
    EXPECT_EQ(Seen(ZUB_SLOT_REL_INFO_FREE), 40);
}

} // namespace
