/*
 * Creates tool buttons for what the plugins offer at a named place and keeps them in step with the
 * plugins. Each button carries its view name, plugin number and button number, and these three
 * identify it in later calls to the plugin manager. AddButtons rebuilds the whole list; the other
 * methods work on the list it leaves. The list holds guarded pointers, so buttons destroyed
 * elsewhere are skipped.
 */
#include "viewers/widgets/zub_api_tool_buttons.h"

#include "model/zub_record.h"
#include "plugins/zub_plugin_manager.h"

TZubApiToolButton::TZubApiToolButton(QWidget *owner)
    : TQKToolButton(owner)
{
}

TZubApiToolButtons::~TZubApiToolButtons()
{
    Clear();
}

void TZubApiToolButtons::Clear()
{
    // The member list is emptied before the first delete, so code run by a button's destruction
    // finds no half-deleted list. Buttons already gone read as null, and deleting null does
    // nothing.
    const QList<QPointer<TZubApiToolButton>> buttons = m_buttons;
    m_buttons.clear();
    for (const QPointer<TZubApiToolButton> &button : buttons)
        delete button.data();
}

void TZubApiToolButtons::AddButtons(TAPIPluginManager *plugins, TQKToolBar *toolBar,
    const TClickHandler &onClick, const QString &viewName)
{
    // Comes before the null checks: a call without plugins or tool bar still removes the old
    // buttons.
    Clear();
    if (!plugins || !toolBar)
        return;
    for (int plugin = 0; plugin < plugins->PluginCount(); ++plugin) {
        const int count = plugins->PlaceToolButtonCount(viewName, plugin);
        for (int number = 0; number < count; ++number) {
            QImage picture;
            QString text;
            // A number that yields no button is skipped, so ButtonNumber can differ from the
            // position in m_buttons.
            if (!plugins->GetPlaceToolButton(viewName, plugin, number, picture, text))
                continue;
            auto *button = new TZubApiToolButton();
            button->ViewName = viewName;
            button->PluginNumber = plugin;
            button->ButtonNumber = number;
            // The untranslated text is kept for RetranslateHints to translate again.
            button->ButtonText = text;
            button->setToolTip(plugins->TranslatePluginText(text, plugin));
            button->SetGlyph(picture);
            toolBar->InsertButton(button);
            // The lambda holds its own copy of onClick, and with the button as context the
            // connection ends with it.
            QObject::connect(button, &QToolButton::clicked, button, [button, onClick] {
                if (onClick)
                    onClick(button);
            });
            m_buttons.append(button);
        }
    }
}

void TZubApiToolButtons::UpdateStates(TAPIPluginManager *plugins, const TZubRecord &entry)
{
    if (!plugins)
        return;
    for (int i = 0; i < m_buttons.size(); ++i) {
        TZubApiToolButton *button = m_buttons[i].data();
        if (!button)
            continue;
        // The current state goes in as the starting value. isHidden() is used because isVisible()
        // is also false while only a parent is hidden.
        bool enabled = button->isEnabled();
        bool visible = !button->isHidden();
        bool pressed = button->isChecked();
        if (!plugins->GetPlaceToolButtonState(button->ViewName, button->PluginNumber, enabled,
                visible, pressed, &entry, button->ButtonNumber))
            continue;
        button->setEnabled(enabled);
        button->setVisible(visible);
        // Qt ignores setChecked on a button that is not checkable, so the first pressed state
        // makes it checkable, and it stays so. The list index gives each such button a group
        // number of its own.
        if (pressed && !button->isCheckable()) {
            button->setCheckable(true);
            button->setProperty("GroupIndex", PressedGroupBase + i);
        }
        button->setChecked(pressed);
    }
}

void TZubApiToolButtons::RetranslateHints(TAPIPluginManager *plugins)
{
    if (!plugins)
        return;
    for (const QPointer<TZubApiToolButton> &button : std::as_const(m_buttons))
        if (button)
            button->setToolTip(plugins->TranslatePluginText(button->ButtonText, button->PluginNumber));
}

// Spaces the buttons 10 apart and returns the next free position: three buttons from 100 stand at
// 100, 110 and 120, and the result is 130. A destroyed button still uses up its slot.
int TZubApiToolButtons::PlaceButtons(int start)
{
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i])
            m_buttons[i]->Left = start + 10 * i;
    }
    return start + 10 * int(m_buttons.size());
}

bool TZubApiToolButtons::AnyVisible() const
{
    for (const QPointer<TZubApiToolButton> &button : m_buttons) {
        // Asks for the button's own state, so the answer does not depend on whether the tool bar
        // is on screen.
        if (button && !button->isHidden())
            return true;
    }
    return false;
}

bool TZubApiToolButtons::NotifyClicked(
    TAPIPluginManager *plugins, const TZubApiToolButton &button, const TZubRecord &entry)
{
    // Without a plugin manager the click counts as not handled.
    return plugins
        && plugins->PlaceToolButtonClicked(
            button.ViewName, button.PluginNumber, &entry, button.ButtonNumber);
}

#include "moc_zub_api_tool_buttons.cpp"
