// The plug-in document view against the menus-and-windows test plug-in.

#include "documents/widgets/zub_doku_extra_views.h"
#include "documents/widgets/zub_doku_viewer_factory.h"

#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/sdk/zub_plugin_sdk_ui.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_records.h"
#include "ui/widgets/zub_form.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// A program form that hands out the plug-in manager put into it. The pointer is not owned and
// starts as null, because the manager needs the form for its own construction.
class TPluginOwner : public TZubForm
{
public:
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return plugins; }
    TAPIPluginManager *plugins = nullptr;
};

// One copy of the menus-and-windows test plug-in behind a real program form.
class DokuPluginView : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fresh folder holding a single copy makes the plug-in number 0, which Export relies on.
        const QString folder = zubtest::NewFolder();
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugUi.so"_s,
            folder + u"/ZubPlugUi.so"_s));
        owner = std::make_unique<TPluginOwner>();
        manager = std::make_unique<TAPIPluginManager>(owner.get());
        owner->plugins = manager.get();
        manager->SetPluginFolder(folder);
        ASSERT_TRUE(manager->Init(0x1234, 0x5678, 1));
        ASSERT_EQ(manager->PluginCount(), 1);
    }
    void TearDown() override
    {
        // The manager was built on the owner and goes first; the owner's pointer is cleared before
        // that, so it never points at a freed manager.
        owner->plugins = nullptr;
        manager.reset();
        owner.reset();
    }
    // Finds a function of the plug-in by name. The type given must match the exported one exactly,
    // as the cast checks nothing.
    template <class Fn> Fn Export(const char *name)
    {
        return reinterpret_cast<Fn>(manager->GetPluginProc(manager->GetPlugin(0)->Module(), name));
    }
    // Sets the answer a slot will give. A failed ASSERT leaves only this helper, and the test
    // itself goes on.
    void Arm(int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>("UiArm")(slot, answer), 1) << slot;
    }
    int Calls(int slot) { return Export<int32_t (*)(int32_t)>("UiCalls")(slot); }
    int Seen(int slot) { return Export<int32_t (*)(int32_t)>("UiSeen")(slot); }

    std::unique_ptr<TPluginOwner> owner;
    std::unique_ptr<TAPIPluginManager> manager;
};

} // namespace

TEST_F(DokuPluginView, AClaimingPluginWinsAndItsFormLivesWhileEmbedded)
{
    // no claim: the PDF view
    TZubDokuForm *pdf = CreateDokuViewer(owner.get(), u"/doc/report.pdf"_s, false, false);
    EXPECT_EQ(qobject_cast<TFormDokuViewerFromDLL *>(pdf), nullptr);
    delete pdf;

    // From here on the plug-in claims the document: the claim's answer 1 becomes the form number,
    // and the armed 40 comes back as handle 41.
    Arm(ZUB_SLOT_FORM_COUNT, 2);
    Arm(ZUB_SLOT_CLAIM_DOCUMENT, 1);
    Arm(ZUB_SLOT_CREATE_FORM, 40);
    Arm(ZUB_SLOT_FREE_FORM, 0);
    Arm(ZUB_SLOT_FORM_PARENT, 0);
    auto *view = qobject_cast<TFormDokuViewerFromDLL *>(
        CreateDokuViewer(owner.get(), u"/doc/report.pdf"_s, false, true));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->PluginIndex(), 0);
    EXPECT_EQ(view->FormNo(), 1);
    EXPECT_TRUE(view->IsEncrypted());
    EXPECT_EQ(view->FormHandle(), 0);
    EXPECT_FALSE(view->LoadFile(u"/doc/report.pdf"_s)); // no form yet: nothing

    QWidget host;
    view->EmbedInto(&host);
    view->EmbedInto(&host); // the form is made once
    EXPECT_EQ(Calls(ZUB_SLOT_CREATE_FORM), 1);
    EXPECT_EQ(view->FormHandle(), 41);
    EXPECT_EQ(Seen(ZUB_SLOT_FORM_PARENT), 41);

    // Embedding into nothing frees the form and sets the handle back to 0, which keeps the
    // destructor from freeing it again.
    view->EmbedInto(nullptr);
    EXPECT_EQ(Calls(ZUB_SLOT_FREE_FORM), 1);
    EXPECT_EQ(Seen(ZUB_SLOT_FREE_FORM), 41);
    EXPECT_EQ(view->FormHandle(), 0);
    EXPECT_FALSE(view->CanPrint());
    delete view;
    EXPECT_EQ(Calls(ZUB_SLOT_FREE_FORM), 1); // nothing left to free
}
