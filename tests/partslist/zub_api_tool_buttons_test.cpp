// Plug-in tool buttons on a real tool bar, from a real plug-in library.

#include "model/zub_record.h"
#include "viewers/widgets/zub_api_tool_buttons.h"
#include "plugins/zub_plugin_manager.h"
#include "support/zub_test_support.h"
#include "ui/widgets/zub_form.h"

#include "zub_buttons_plugin.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// Each test loads the plug-in library through a real manager and lets TZubApiToolButtons fill a
// tool bar on a form from it. The tests then compare the buttons with what the plug-in reports,
// and read its own counters through exported functions to see that clicks and state queries
// arrived. Form, manager, bar and button set are shared through the fixture and depend on each
// other, so they are built and taken down in a fixed order.
class ApiToolButtons : public testing::Test
{
protected:
    void SetUp() override
    {
        m_form = std::make_unique<TZubForm>();
        m_manager = std::make_unique<TAPIPluginManager>(m_form.get());
        zubtest::LoadButtonsPlugin(*m_manager);
        // An ASSERT in the loader only leaves the loader, so a failed load has to be noticed here.
        if (HasFatalFailure())
            return;
        m_bar = new TQKToolBar(m_form.get());
    }

    void TearDown() override
    {
        // The buttons go first, then the manager, which was given a pointer to the form, and the
        // form last. The bar has the form as its parent and is not deleted here.
        m_buttons.Clear();
        m_manager.reset();
        m_form.reset();
    }

    template <class Fn> Fn Export(const char *name)
    {
        // Index 0 is enough because the loader asserts that exactly one plug-in is present. Fn
        // must match the exported signature, since the cast checks nothing.
        TPlugin *plugin = m_manager->GetPlugin(0);
        return reinterpret_cast<Fn>(m_manager->GetPluginProc(plugin->Module(), name));
    }

    std::unique_ptr<TZubForm> m_form;
    std::unique_ptr<TAPIPluginManager> m_manager;
    TQKToolBar *m_bar = nullptr;
    TZubApiToolButtons m_buttons;
};

TEST_F(ApiToolButtons, TwoButtonsForThePartsListLineUpAtTheEnd)
{
    QList<TZubApiToolButton *> clicked;
    m_buttons.AddButtons(m_manager.get(), m_bar,
        [&](TZubApiToolButton *button) { clicked.append(button); }, u"PARTS_LIST"_s);
    ASSERT_EQ(m_buttons.Count(), 2);
    EXPECT_EQ(m_bar->Buttons().size(), 2);
    for (int i = 0; i < 2; ++i) {
        TZubApiToolButton &button = *m_buttons[i];
        EXPECT_EQ(button.PluginNumber, 0);
        EXPECT_EQ(button.ButtonNumber, i);
        EXPECT_EQ(button.ViewName, u"PARTS_LIST"_s);
        // The caption keeps the plug-in's own wording, and only the hint passes through its
        // Translate callback.
        EXPECT_EQ(button.ButtonText, u"Knopf %1"_s.arg(i));
        EXPECT_EQ(button.toolTip(), u"Button %1"_s.arg(i)) << "the hint is translated";
        // The plug-in's picture is 2 pixels wide and 1 high.
        EXPECT_EQ(button.Glyph().size(), QSize(2, 1));
    }
    // The buttons stand at 2500 and 2510, and the result is the next free position, 2520.
    EXPECT_EQ(m_buttons.PlaceButtons(), 2520);
    EXPECT_EQ(m_buttons[0]->Left, 2500);
    EXPECT_EQ(m_buttons[1]->Left, 2510);

    // Qt ignores click() on a disabled button. The plug-in reports button 1 as disabled, so this
    // click has to come before any UpdateStates.
    m_buttons[1]->click();
    ASSERT_EQ(clicked.size(), 1);
    TZubRecord entry;
    entry.SetValue(u"K_VARI"_s, u"M1"_s);
    EXPECT_TRUE(TZubApiToolButtons::NotifyClicked(m_manager.get(), *clicked[0], entry));
    // The exact counts rely on the fresh copy of the library that the loader makes for each load.
    EXPECT_EQ(Export<int32_t (*)(int32_t)>("TestClicks")(1), 1);
    EXPECT_EQ(Export<int32_t (*)(int32_t)>("TestClicks")(0), 0);

    // another view gets none; adding again replaces the buttons
    m_buttons.AddButtons(m_manager.get(), m_bar, nullptr, u"SCHEMATICS"_s);
    EXPECT_EQ(m_buttons.Count(), 0);
    EXPECT_TRUE(m_bar->Buttons().isEmpty());
}

TEST_F(ApiToolButtons, StatesFollowThePlugin)
{
    m_form->show();
    m_buttons.AddButtons(m_manager.get(), m_bar, nullptr, u"PARTS_LIST"_s);
    ASSERT_EQ(m_buttons.Count(), 2);
    TZubRecord entry;
    entry.SetValue(u"K_VARI"_s, u"M1"_s);
    entry.SetValue(u"K_VER"_s, QString());
    entry.SetValue(u"K_LFDNR"_s, QString());
    m_buttons.UpdateStates(m_manager.get(), entry);
    // One query for each of the two buttons.
    EXPECT_EQ(Export<int32_t (*)()>("TestStateCalls")(), 2);
    EXPECT_TRUE(m_buttons[0]->isEnabled());
    EXPECT_TRUE(m_buttons[0]->isChecked());
    EXPECT_EQ(m_buttons[0]->property("GroupIndex").toInt(), TZubApiToolButtons::PressedGroupBase);
    EXPECT_FALSE(m_buttons[1]->isEnabled());
    EXPECT_TRUE(m_buttons[1]->isHidden());
    EXPECT_TRUE(m_buttons.AnyVisible());

    // hints come back in the plug-in's language after a change
    m_buttons[0]->setToolTip(QString());
    m_buttons.RetranslateHints(m_manager.get());
    EXPECT_EQ(m_buttons[0]->toolTip(), u"Button 0"_s);

    // a bar freed first leaves the set without its buttons, not broken
    delete m_bar;
    m_bar = nullptr;
    // The set now answers null for the button, so the two calls below must cope with entries whose
    // button is gone.
    EXPECT_EQ(m_buttons[0], nullptr);
    m_buttons.UpdateStates(m_manager.get(), entry);
    m_buttons.Clear();
}

} // namespace
