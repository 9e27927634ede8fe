// The main window's plug-in tool buttons, plug-in pictures and plug-in menu
// items.

#include "app/widgets/zub_main_window.h"

#include "app/zub_main_window_rules.h"

#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_menus.h"
#include "controls/zub_tool_bar.h"
#include "ui/zub_pictures.h"
#include "ui/zub_translate.h"

#include <QMenu>
#include <QMenuBar>

using namespace Qt::StringLiterals;

namespace
{

QString WithoutMarker(const QString &text)
{
    return text.startsWith(u"!!"_s) ? text.mid(2) : text;
}

} // namespace

// --- plug-in tool buttons, icons, menu items ---------------------------------------------------

void TMainWindow::BuildPluginToolButtons()
{
    RemovePluginToolButtons();
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    // Bitmap buttons first, then PNG buttons; a plug-in that never says no
    // is cut at a thousand.
    constexpr int kMaxButtons = 1000;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < plugins->PluginCount(); ++i) {
            for (int no = 0; no < kMaxButtons; ++no) {
                TPluginToolButton answer;
                const bool given = pass == 0 ? plugins->GetToolButtonBitmap(i, no, answer)
                                             : plugins->GetToolButtonPng(i, no, answer);
                if (!given)
                    break;
                TQKToolButton *button = m_speedBar->AddButton(ebtButton);
                button->setObjectName(u"PluginToolButton%1_%2"_s.arg(i).arg(no));
                button->SetGlyph(answer.Picture, pass == 0 ? answer.NumGlyphs : 1);
                connect(button, &QToolButton::clicked, this,
                    [this, button] { PluginToolButtonClicked(button); });
                auto entry = std::make_unique<TUserToolButtonType>();
                entry->Caption = answer.Caption;
                entry->Hint = answer.Hint;
                entry->ToolButton = button;
                entry->PluginIndex = i;
                entry->ButtonNo = no;
                entry->Command = answer.Command;
                entry->State = answer.State;
                m_pluginToolButtons.push_back(std::move(entry));
            }
        }
    }
    ArrangeToolButtons();
}

void TMainWindow::RemovePluginToolButtons()
{
    for (const auto &entry : m_pluginToolButtons)
        delete entry->ToolButton.data();
    m_pluginToolButtons.clear();
}

void TMainWindow::UpdatePluginToolButtons()
{
    for (const auto &entry : m_pluginToolButtons) {
        if (entry->State == nullptr || entry->ToolButton == nullptr)
            continue;
        // 16-bit Booleans: -1 for true, 0 for false
        ZubBool enabled = entry->ToolButton->isEnabled() ? ZubBool(-1) : ZubBool(0);
        ZubBool visible = entry->ToolButton->isVisibleTo(m_speedBar) ? ZubBool(-1) : ZubBool(0);
        entry->State(int32_t(entry->ButtonNo), &enabled, &visible);
        entry->ToolButton->setEnabled(enabled != 0);
        entry->ToolButton->setVisible(visible != 0);
    }
}

void TMainWindow::PluginToolButtonClicked(TQKToolButton *button)
{
    for (const auto &entry : m_pluginToolButtons) {
        if (entry->ToolButton != button)
            continue;
        if (entry->Command != nullptr)
            entry->Command();
        return;
    }
}

void TMainWindow::TranslateMenuItems(const QList<QAction *> &actions)
{
    TAPIPluginManager *plugins = Plugins();
    for (QAction *action : actions) {
        if (auto *item = qobject_cast<TQKDllMenuItem *>(action); item != nullptr && plugins) {
            item->setText(
                WithoutMarker(plugins->TranslatePluginText(item->Caption(), item->PluginIndex())));
        }
        if (QMenu *menu = action->menu())
            TranslateMenuItems(menu->actions());
    }
}

void TMainWindow::TranslatePluginTexts()
{
    TranslateMenuItems(m_menuMain->actions());
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    for (const auto &entry : m_pluginToolButtons) {
        if (entry->ToolButton == nullptr)
            continue;
        entry->ToolButton->setText(
            plugins->TranslatePluginText(entry->Caption, entry->PluginIndex));
        entry->ToolButton->setToolTip(
            plugins->TranslatePluginText(entry->Hint, entry->PluginIndex));
    }
}

void TMainWindow::LoadPluginIcons()
{
    TAPIPluginManager *plugins = Plugins();
    if (plugins == nullptr)
        return;
    for (int i = 0; i < plugins->PluginCount(); ++i) {
        const int count = plugins->PluginPictureCount(i);
        for (int no = 0; no < count; ++no) {
            QString name;
            QImage png;
            if (plugins->GetPluginPicture(i, no, name, png) && !name.isEmpty() && !png.isNull())
                AddNamedPng(QString::fromLatin1(name.toLatin1()), png);
        }
    }
}

void TMainWindow::AddPluginMenuItem(const QString &topCaption, const QString &subCaption,
    const QString &hint, TZubMenuProc command, int pluginIndex)
{
    Q_UNUSED(hint);
    if (m_menuMain == nullptr)
        return;
    // 1., 2. the top menu: a plug-in menu of that text id, or an own menu of
    // that caption in the current language
    const QString topId = PluginMenuTextId(topCaption);
    const QString translatedTop = TranslateW(topCaption);
    QMenu *top = nullptr;
    const QList<QAction *> actions = m_menuMain->actions();
    for (QAction *action : actions) {
        QMenu *menu = action->menu();
        if (menu == nullptr)
            continue;
        const QVariant id = action->property("zubPluginTextId");
        if (id.isValid() ? id.toString() == topId : action->text() == translatedTop) {
            top = menu;
            break;
        }
    }
    // 3. a new plug-in menu before the help menu
    if (top == nullptr) {
        top = new QMenu(topCaption, m_menuMain);
        top->setObjectName(u"PluginMenu"_s);
        auto *item = new TQKDllMenuItem(top);
        item->SetPluginIndex(pluginIndex);
        item->SetCaption(topId);
        item->setText(topCaption);
        item->setMenu(top);
        item->setProperty("zubPluginTextId", topId);
        m_menuMain->insertAction(m_menuHelp->menuAction(), item);
    }
    // 4. the entry at the end of the top menu
    auto *sub = new TQKDllMenuItem(top);
    sub->SetPluginIndex(pluginIndex);
    sub->SetCommand(command);
    sub->SetCaption(PluginMenuTextId(subCaption));
    sub->setText(subCaption);
    top->addAction(sub);
    connect(top, &QMenu::aboutToShow, sub, [sub] { sub->ActionUpdate(); });
    // 5.
    TranslateComponent(this);
}
