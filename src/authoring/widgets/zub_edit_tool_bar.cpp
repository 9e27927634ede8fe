/*
 * Keeps a row of buttons in line with a menu by polling: the form's DoIdle calls Update, which
 * asks IsInStep whether button i still fits item i and then either copies states across or
 * rebuilds the row. That pairing by index is why a separator or invisible item gets a hidden
 * placeholder button. Clicks travel the other way, from button or pull-down entry to the menu's
 * own action. The scroll position is nothing but the hidden flags of the normal buttons at the
 * left, so a rebuild returns the row to its start.
 */
#include "authoring/widgets/zub_edit_tool_bar.h"

#include "foundation/core/zub_exception.h"
#include "ui/widgets/zub_embed_panel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace
{

// Arrow buttons and tool buttons are sized for 96 dpi and scaled.
constexpr int kButtonSize = 22;

bool HasAutoCheck(const QAction *item)
{
    return item->property(TQKEditToolBar::AutoCheckProperty).toBool();
}

void RefuseAutoCheck(const QMenu *menu)
{
    const QList<QAction *> items = menu->actions();
    for (const QAction *item : items) {
        if (HasAutoCheck(item))
            throw QKException(u"MenuItem.AutoCheck funktioniert nicht mit TQKEditToolBar. "
                              "Sycronisation mit Buttons nicht implementiert. Stattdessen im "
                              "Event menuItem.Checked := not menuItem.Checked verwenden"_s);
        if (item->menu())
            RefuseAutoCheck(item->menu());
    }
}

} // namespace

TQKEditToolBar::TQKEditToolBar(QWidget *owner)
    : TQKToolBar(owner)
{
    SetAutoSize(true);
    SetToolbarStyleType(tstSmall);
}

TQKEditToolBar::~TQKEditToolBar() = default;

bool TQKEditToolBar::IsSeparatorItem(const QAction *item)
{
    return item->isSeparator() || item->text() == u"-"_s;
}

bool TQKEditToolBar::ShowsAsButton(const QAction *item)
{
    return item->isVisible() && !IsSeparatorItem(item);
}

bool TQKEditToolBar::IsSeparatorButton(const QToolButton *button)
{
    return button->property(TagProperty).toInt() == 1;
}

QString TQKEditToolBar::ItemCaption(const QAction *item) const
{
    return item->text();
}

// Where the caption ends up matters to IsInStep, which reads it back from the text with captions
// on and from the tool tip with captions off. An item "Open" with a picture and captions off gives
// an empty text and the tool tip "Open"; without a picture both hold "Open".
void TQKEditToolBar::SetButtonCaption(TQKToolButton *button, const QAction *item)
{
    const QString caption = ItemCaption(item);
    if (m_captionsOnButtons) {
        button->setText(caption);
        button->setToolTip(QString());
    } else {
        button->setToolTip(caption);
        // a button without picture shows its caption all the same
        button->setText(item->icon().isNull() ? caption : QString());
    }
    button->setToolButtonStyle(item->icon().isNull() ? Qt::ToolButtonTextOnly
            : m_captionsOnButtons                    ? Qt::ToolButtonTextBesideIcon
                                                     : Qt::ToolButtonIconOnly);
}

void TQKEditToolBar::AssignMenu(QMenu *menu)
{
    // The check runs before any button is deleted, so a rejected menu leaves the old row and
    // m_menu as they were.
    if (menu)
        RefuseAutoCheck(menu);
    const QList<TQKToolButton *> old = Buttons();
    for (TQKToolButton *button : old)
        delete button; // its pull-down menu is its child
    m_menu = menu;
    if (!menu) {
        UpdateButtons();
        return;
    }
    const QList<QAction *> items = menu->actions();
    for (QAction *item : items) {
        if (!ShowsAsButton(item)) {
            // The placeholder keeps button and item indexes equal; leaving it out would make
            // IsInStep fail on the size and rebuild the row at each Update.
            TQKToolButton *button = AddButton(ebtSeparator);
            button->setProperty(TagProperty, 1);
            button->setHidden(true);
            continue;
        }
        TQKToolButton *button = AddButton(ebtButton);
        // a button made after the bar was shown is hidden until told otherwise
        button->setHidden(false);
        button->setObjectName(item->objectName());
        button->setIcon(item->icon());
        SetButtonCaption(button, item);
        button->setEnabled(item->isEnabled());
        // Qt ignores setChecked on a button that is not checkable, hence the order. Buttons of
        // unchecked items start out uncheckable, so a click does not leave them pressed.
        if (item->isChecked()) {
            button->setCheckable(true);
            button->setChecked(true);
        }
        // The item may be deleted while the button lives on; the guarded pointer then turns the
        // click into nothing.
        QPointer<QAction> target(item);
        connect(button, &QToolButton::clicked, this, [target] {
            if (target)
                target->trigger();
        });
        if (QMenu *subMenu = item->menu()) {
            auto *pullDown = new QMenu(button);
            const QList<QAction *> subItems = subMenu->actions();
            for (QAction *subItem : subItems) {
                QAction *entry = pullDown->addAction(subItem->icon(), subItem->text());
                entry->setObjectName(subItem->objectName());
                entry->setSeparator(subItem->isSeparator());
                QPointer<QAction> subTarget(subItem);
                connect(entry, &QAction::triggered, this, [subTarget] {
                    if (subTarget)
                        subTarget->trigger();
                });
            }
            connect(pullDown, &QMenu::aboutToShow, this, [this, pullDown, target] {
                if (target)
                    SyncPullDown(pullDown, target);
            });
            button->setMenu(pullDown);
            button->setPopupMode(QToolButton::MenuButtonPopup);
        }
    }
    UpdateButtons();
}

// Compares structure and captions, not states: an item that turned invisible puts the row out of
// step, a changed icon or check mark does not. No menu counts as out of step, which sends Update
// to AssignMenu and empties the row.
bool TQKEditToolBar::IsInStep() const
{
    if (!m_menu)
        return false;
    const QList<QAction *> items = m_menu->actions();
    const QList<TQKToolButton *> &buttons = Buttons();
    if (items.size() != buttons.size())
        return false;
    for (int i = 0; i < items.size(); ++i) {
        const bool separator = IsSeparatorButton(buttons[i]);
        if (!ShowsAsButton(items[i])) {
            if (!separator)
                return false;
            continue;
        }
        if (separator)
            return false;
        const QString shown = m_captionsOnButtons ? buttons[i]->text() : buttons[i]->toolTip();
        if (shown != ItemCaption(items[i]))
            return false;
    }
    return true;
}

void TQKEditToolBar::SyncPullDown(QMenu *pullDown, const QAction *item)
{
    const QMenu *subMenu = item->menu();
    if (!subMenu)
        return;
    const QList<QAction *> subItems = subMenu->actions();
    const QList<QAction *> entries = pullDown->actions();
    if (subItems.size() != entries.size())
        return;
    for (int i = 0; i < subItems.size(); ++i) {
        entries[i]->setIcon(subItems[i]->icon());
        entries[i]->setEnabled(subItems[i]->isEnabled());
        entries[i]->setCheckable(subItems[i]->isCheckable());
        entries[i]->setChecked(subItems[i]->isChecked());
        entries[i]->setVisible(subItems[i]->isVisible());
    }
}

// Leaves the hidden flags of the buttons alone, so the scroll position survives. The loop stops at
// the shorter of both lists because this can be called without an IsInStep check before it.
void TQKEditToolBar::SyncState()
{
    if (!m_menu)
        return;
    const QList<QAction *> items = m_menu->actions();
    const QList<TQKToolButton *> &buttons = Buttons();
    for (int i = 0; i < items.size() && i < buttons.size(); ++i) {
        const QAction *item = items[i];
        TQKToolButton *button = buttons[i];
        if (!ShowsAsButton(item) || IsSeparatorButton(button))
            continue;
        button->setIcon(item->icon());
        SetButtonCaption(button, item);
        button->setEnabled(item->isEnabled());
        // The button's own state is tested too because Qt toggles a checkable button on a click.
        // If the item is still checked after its button was clicked off, the button is pressed
        // again here.
        if (button->isChecked() || item->isChecked()) {
            button->setCheckable(true);
            button->setChecked(item->isChecked());
        }
        if (auto *pullDown = button->menu())
            SyncPullDown(pullDown, item);
    }
}

void TQKEditToolBar::Update()
{
    if (IsInStep())
        SyncState();
    else
        AssignMenu(m_menu);
}

void TQKEditToolBar::SetCaptionsOnButtons(bool flag)
{
    if (flag == m_captionsOnButtons)
        return;
    // Update already compares under the new flag: a picture button "Open" has an empty text while
    // captions are off, so switching them on finds a mismatch and rebuilds the row.
    m_captionsOnButtons = flag;
    Update();
}

// isHidden tests the button's own flag, not whether it is on screen, so the sum also works before
// the bar or its form is shown. Placeholders add nothing.
int TQKEditToolBar::RequiredWidth() const
{
    const QMargins margins = layout()->contentsMargins();
    int width = margins.left();
    for (const TQKToolButton *button : Buttons()) {
        if (!button->isHidden())
            width += button->sizeHint().width();
    }
    return width + margins.right();
}

// The right margin may be cut off without counting as overflow. With margins of 2 and three
// buttons of 30, RequiredWidth is 94 and 92 is compared: a parent of 92 still fits, one of 91 does
// not.
bool TQKEditToolBar::Overflows() const
{
    const QWidget *parent = parentWidget();
    if (!parent)
        return false;
    return RequiredWidth() - layout()->contentsMargins().right() > parent->width();
}

bool TQKEditToolBar::HasHiddenAtStart() const
{
    for (const TQKToolButton *button : Buttons()) {
        if (!button->isHidden())
            return false;
        if (!IsSeparatorButton(button))
            return true;
    }
    return false;
}

void TQKEditToolBar::HideFirstVisible()
{
    for (TQKToolButton *button : Buttons()) {
        if (!button->isHidden()) {
            button->setHidden(true);
            UpdateButtons();
            return;
        }
    }
}

void TQKEditToolBar::ShowLastHidden()
{
    // the hidden normal buttons before the first shown one
    TQKToolButton *last = nullptr;
    // With A and B hidden and C shown, B is picked, which undoes the latest HideFirstVisible.
    for (TQKToolButton *button : Buttons()) {
        if (!button->isHidden())
            break;
        if (!IsSeparatorButton(button))
            last = button;
    }
    if (last) {
        last->setHidden(false);
        UpdateButtons();
    }
}

// ---------------------------------------------------------------------------

TFormQKEditSpinToolbar::TFormQKEditSpinToolbar(QWidget *owner)
    : TZubForm(owner)
{
    setObjectName(u"FormQKEditSpinToolbar"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PanelMain = new QWidget(this);
    PanelMain->setObjectName(u"PanelMain"_s);
    auto *mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    PanelToolbar = new QWidget(PanelMain);
    PanelToolbar->setObjectName(u"PanelToolbar"_s);
    // Ignored lets the layout make this panel narrower than the bar, which is a free child placed
    // by PlaceBar and not by a layout.
    PanelToolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    mainLayout->addWidget(PanelToolbar, 1);
    PanelSpin = new QWidget(PanelMain);
    PanelSpin->setObjectName(u"PanelSpin"_s);
    auto *spinLayout = new QVBoxLayout(PanelSpin);
    spinLayout->setContentsMargins(0, 0, 0, 0);
    spinLayout->setSpacing(0);
    const int arrow = ScaleValue(kButtonSize) / 2;
    ButtonUp = new QToolButton(PanelSpin);
    ButtonUp->setObjectName(u"ButtonUp"_s);
    ButtonUp->setArrowType(Qt::UpArrow);
    ButtonUp->setFixedSize(ScaleValue(16), arrow);
    ButtonDown = new QToolButton(PanelSpin);
    ButtonDown->setObjectName(u"ButtonDown"_s);
    ButtonDown->setArrowType(Qt::DownArrow);
    ButtonDown->setFixedSize(ScaleValue(16), arrow);
    spinLayout->addWidget(ButtonUp);
    spinLayout->addWidget(ButtonDown);
    spinLayout->addStretch(1);
    PanelSpin->setFixedWidth(ButtonUp->width());
    mainLayout->addWidget(PanelSpin, 0, Qt::AlignTop);
    layout->addWidget(PanelMain);

    Bar = new TQKEditToolBar(PanelToolbar);
    Bar->setObjectName(u"Bar"_s);
    PanelToolbar->installEventFilter(this);
    connect(ButtonUp, &QToolButton::clicked, this, &TFormQKEditSpinToolbar::UpClick);
    connect(ButtonDown, &QToolButton::clicked, this, &TFormQKEditSpinToolbar::DownClick);
    PlaceBar();
    UpdateArrows();
    InitForm();
}

void TFormQKEditSpinToolbar::EmbedInto(QWidget *parent)
{
    EmbedPanel(PanelMain, parent != nullptr ? parent : this);
}

// The bar gets its full required width even beyond the panel, where Qt clips it: a bar needing 300
// in a panel of 200 becomes 300 wide, and one needing 120 is stretched to 200.
void TFormQKEditSpinToolbar::PlaceBar()
{
    PanelToolbar->setFixedHeight(Bar->height());
    Bar->setGeometry(0, 0, qMax(Bar->RequiredWidth(), PanelToolbar->width()), Bar->height());
}

// Qt delivers the resize event after the new size is set, so PlaceBar sees the new width.
bool TFormQKEditSpinToolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanelToolbar && event->type() == QEvent::Resize)
        PlaceBar();
    return TZubForm::eventFilter(watched, event);
}

// Nothing here listens for menu changes; this poll picks them up. PlaceBar comes last because
// Update can change the width the bar needs.
void TFormQKEditSpinToolbar::DoIdle(bool &done)
{
    TZubForm::DoIdle(done);
    UpdateArrows();
    Bar->Update();
    PlaceBar();
}

void TFormQKEditSpinToolbar::UpdateArrows()
{
    ButtonUp->setEnabled(Bar->Overflows());
    ButtonDown->setEnabled(Bar->HasHiddenAtStart());
    PanelSpin->setHidden(!ButtonUp->isEnabled() && !ButtonDown->isEnabled());
}

// Scrolls on by hiding the first button. With three buttons of 80 in 200, 240 overflows; one click
// leaves 160, so Up is disabled and Down enabled. Overflow is tested again because the arrow's
// state dates from the last UpdateArrows.
void TFormQKEditSpinToolbar::UpClick()
{
    if (Bar->Overflows())
        Bar->HideFirstVisible();
    PlaceBar();
    UpdateArrows();
}

void TFormQKEditSpinToolbar::DownClick()
{
    Bar->ShowLastHidden();
    PlaceBar();
    UpdateArrows();
}

#include "moc_zub_edit_tool_bar.cpp"
