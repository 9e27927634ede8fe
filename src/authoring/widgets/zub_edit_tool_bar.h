#pragma once

// TQKEditToolBar: a row of buttons that mirrors the top-level items of a
// popup menu, so that the owner maintains only the menu (visibility,
// enabling, check state, captions, pictures) and the buttons follow at the
// next Update. A visible item that is no separator becomes a normal button
// that triggers the item; every other item becomes a separator button that
// is never shown. An item with sub-items gets a pull-down menu on its button.
//
// TFormQKEditSpinToolbar: an embeddable form holding such a bar and a pair
// of arrows that scroll the bar when it is wider than its place.
//
// Items that toggle their check state by themselves (the property AutoCheck
// set true) cannot be mirrored: AssignMenu refuses them.

#include "controls/zub_tool_bar.h"
#include "ui/widgets/zub_form.h"

#include <QMenu>
#include <QPointer>

class QAction;
class QToolButton;

class TQKEditToolBar : public TQKToolBar
{
    Q_OBJECT

public:
    // The dynamic property of a menu item that asks for automatic check
    // toggling, and the one that marks separator buttons (Tag 1).
    static constexpr const char *AutoCheckProperty = "AutoCheck";
    static constexpr const char *TagProperty = "Tag";

    explicit TQKEditToolBar(QWidget *owner = nullptr);
    ~TQKEditToolBar() override;

    QMenu *Menu() const { return m_menu; }
    // Frees all buttons and builds them anew from the menu (not owned; null
    // leaves the bar empty). Raises for an item with AutoCheck.
    void AssignMenu(QMenu *menu);
    // The buttons still match the menu's items one to one.
    bool IsInStep() const;
    // Pictures, enabling and check states follow the items.
    void SyncState();
    // SyncState when in step, else AssignMenu again.
    void Update();

    bool CaptionsOnButtons() const { return m_captionsOnButtons; }
    void SetCaptionsOnButtons(bool flag);

    // The right edge of the last shown button lies beyond the parent's width.
    bool Overflows() const;
    // The width the shown buttons need.
    int RequiredWidth() const;
    // A normal button before the first shown one is hidden (scrolled away).
    bool HasHiddenAtStart() const;
    void HideFirstVisible();
    // Shows the last hidden normal button (separator buttons stay hidden).
    void ShowLastHidden();

    static bool IsSeparatorButton(const QToolButton *button);

private:
    static bool IsSeparatorItem(const QAction *item);
    static bool ShowsAsButton(const QAction *item);
    QString ItemCaption(const QAction *item) const;
    void SetButtonCaption(TQKToolButton *button, const QAction *item);
    void SyncPullDown(QMenu *pullDown, const QAction *item);

    QPointer<QMenu> m_menu;
    bool m_captionsOnButtons = false;
};

class TFormQKEditSpinToolbar : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormQKEditSpinToolbar(QWidget *owner = nullptr);

    QWidget *PanelMain = nullptr;
    QWidget *PanelToolbar = nullptr;
    QWidget *PanelSpin = nullptr;
    QToolButton *ButtonUp = nullptr;
    QToolButton *ButtonDown = nullptr;
    TQKEditToolBar *Bar = nullptr;

    void EmbedInto(QWidget *parent) override;
    // UpdateArrows and Bar->Update.
    void DoIdle(bool &done) override;
    // Up when the bar overflows, down when it has a hidden button at its
    // start; the arrows show only when one of them is enabled.
    void UpdateArrows();
    void UpClick();
    void DownClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PlaceBar();
};
