#pragma once

// TQKButtonPanel: the bar of standard buttons at the bottom of the program's
// dialogs and wizards. The dialog style decides which buttons exist; the bar
// creates them with their marked German captions (translated with the form),
// default and cancel roles and names, and lays them out right-aligned in a
// fixed order. Dialogs may add their own buttons, left-aligned or in line
// with the standard ones. A button shown or hidden, or a resized bar, leads
// to one deferred re-layout.

#include "ui/zub_small_set.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <functional>

class QShortcut;
class TQKButtonPanel;

enum TQKButtonType {
    btOK,
    btAbbrechen,
    btUebernehmen,
    btEnde,
    btSchliessen,
    btZurueck,
    btWeiter,
    btStarten,
    btCustom,
};
using TQKButtonTypes = TSmallSet<TQKButtonType>;

enum TQKDialogStyle { dsDialog, dsWizard, dsInfo, dsCustom };

using TNotifyEvent = std::function<void(QObject *sender)>;

// One button of the bar.
class TQKControlButton : public QPushButton
{
    Q_OBJECT

public:
    TQKControlButton(TQKButtonType type, QWidget *parent);

    TQKButtonType ButtonType() const { return m_type; }
    // Escape clicks the first shown cancel button of the bar.
    bool IsCancel() const { return m_cancel; }
    void SetCancel(bool cancel) { m_cancel = cancel; }

    TNotifyEvent OnClick;

protected:
    bool event(QEvent *event) override;

private:
    TQKButtonType m_type;
    bool m_cancel = false;
};

// The inner panel that holds the buttons.
class TQKCustomPanel : public QWidget
{
    Q_OBJECT

public:
    explicit TQKCustomPanel(TQKButtonPanel *bar);
    // A button on the panel was shown or hidden.
    void ButtonVisibilityChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TQKButtonPanel *m_bar;
};

class TQKButtonPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TQKButtonPanel(QWidget *parent = nullptr);
    ~TQKButtonPanel() override;

    TQKDialogStyle DialogStyle() const { return m_style; }
    // Frees the standard buttons and creates one for every standard type the
    // style makes available; custom buttons stay.
    void SetDialogStyle(TQKDialogStyle style);
    TQKButtonTypes AvailableButtons() const { return m_available; }
    static TQKButtonTypes AvailableButtonsOf(TQKDialogStyle style);

    bool CustomButtonsLeft() const { return m_customButtonsLeft; }
    void SetCustomButtonsLeft(bool value);
    TQKButtonTypes ButtonsVisible() const { return m_buttonsVisible; }
    // Shows exactly the buttons whose type is in the set (custom buttons by btCustom).
    void SetButtonsVisible(TQKButtonTypes types);

    // The button of an available type, created when missing; the existing
    // one (or null) for a type that is not available. Never raises.
    TQKControlButton *GetOrCreateButton(TQKButtonType type);
    // A new custom button; null when one of that name exists. The width is
    // given in 96-dpi pixels.
    TQKControlButton *AddCustomButton(const QString &name, const QString &caption, int width = 75);
    // AddCustomButton whose click calls handler on form (while form lives).
    template <typename TForm>
    TQKControlButton *AddCustomButtonClick(const QString &name, const QString &caption,
        void (TForm::*handler)(QObject *sender), TForm *form, int width = 75)
    {
        TQKControlButton *button = AddCustomButton(name, caption, width);
        if (button != nullptr) {
            QPointer<TForm> target(form);
            button->OnClick = [target, handler](QObject *sender) {
                if (target)
                    (target.data()->*handler)(sender);
            };
        }
        return button;
    }

    TQKControlButton *GetButton(TQKButtonType type) const;
    // The custom button of that name (exact, case-sensitive), or null.
    TQKControlButton *GetButtonByName(const QString &name) const;
    const QList<TQKControlButton *> &Buttons() const { return m_buttons; }

    // Shows or hides the button of an available standard type.
    void SetButtonVisible(TQKButtonType type, bool visible);
    // The same for every available type of the set (btCustom: every custom button).
    void SetButtonsVisibleSet(TQKButtonTypes types, bool visible);

    // 16 + the sum over all buttons of (width + 4).
    int GetRequiredWidth() const;

    // Click events of the standard buttons.
    void SetClickEvent(TQKButtonType type, TNotifyEvent handler);
    void SetOnClickOk(TNotifyEvent handler) { SetClickEvent(btOK, std::move(handler)); }
    void SetOnClickAbbrechen(TNotifyEvent handler)
    {
        SetClickEvent(btAbbrechen, std::move(handler));
    }
    void SetOnClickUebernehmen(TNotifyEvent handler)
    {
        SetClickEvent(btUebernehmen, std::move(handler));
    }
    void SetOnClickEnde(TNotifyEvent handler) { SetClickEvent(btEnde, std::move(handler)); }
    void SetOnClickSchliessen(TNotifyEvent handler)
    {
        SetClickEvent(btSchliessen, std::move(handler));
    }
    void SetOnClickZurueck(TNotifyEvent handler) { SetClickEvent(btZurueck, std::move(handler)); }
    void SetOnClickWeiter(TNotifyEvent handler) { SetClickEvent(btWeiter, std::move(handler)); }
    void SetOnClickStarten(TNotifyEvent handler) { SetClickEvent(btStarten, std::move(handler)); }

    QFrame *SeparatorLine() const { return m_line; }
    TQKCustomPanel *InnerPanel() const { return m_inner; }

    // Lays the buttons out again once the current events are handled; several
    // requests before then give one layout.
    void RequestLayout();
    // Lays the buttons out now.
    void LayoutButtons();

Q_SIGNALS:
    // After every layout of the buttons.
    void ButtonsLaidOut();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void ClickCancel();
    void RemoveButton(TQKControlButton *button);

    TQKDialogStyle m_style = dsDialog;
    TQKButtonTypes m_available;
    TQKButtonTypes m_buttonsVisible;
    bool m_customButtonsLeft = false;
    bool m_layoutPending = false;
    QList<TQKControlButton *> m_buttons;
    TNotifyEvent m_clickEvents[btCustom];
    QFrame *m_line = nullptr;
    TQKCustomPanel *m_inner = nullptr;
    QShortcut *m_escape = nullptr;
};
