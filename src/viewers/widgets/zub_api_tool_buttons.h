#pragma once

// The tool buttons plug-ins contribute to a view's tool bar ("PARTS_LIST",
// "SCHEMATICS"): each knows its plug-in and its number there; the set asks
// the plug-ins for their states and lines the buttons up at the bar's end.

#include "controls/zub_tool_bar.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;
class TAPIPluginManager;
class TQKToolBar;
class TZubRecord;

class TZubApiToolButton : public TQKToolButton
{
    Q_OBJECT

public:
    explicit TZubApiToolButton(QWidget *owner = nullptr);

    QString ViewName;
    int PluginNumber = -1;
    int ButtonNumber = -1;
    // The plug-in's caption as it gave it; the hint is its translation.
    QString ButtonText;
    // The place on the bar (the bar orders by it).
    int Left = 0;
};

class TZubApiToolButtons
{
public:
    using TClickHandler = std::function<void(TZubApiToolButton *button)>;

    TZubApiToolButtons() = default;
    TZubApiToolButtons(const TZubApiToolButtons &) = delete;
    TZubApiToolButtons &operator=(const TZubApiToolButtons &) = delete;
    ~TZubApiToolButtons();

    // Frees the buttons there are, then adds every button each plug-in offers
    // for the view, with its picture and text, to the tool bar.
    void AddButtons(TAPIPluginManager *plugins, TQKToolBar *toolBar, const TClickHandler &onClick,
        const QString &viewName);
    // Asks each button's plug-in for its state with the entry record.
    void UpdateStates(TAPIPluginManager *plugins, const TZubRecord &entry);
    void RetranslateHints(TAPIPluginManager *plugins);
    // Gives button n the place start + 10 n; answers the place behind the
    // last one (start + 10 times the count).
    int PlaceButtons(int start = 2500);
    bool AnyVisible() const;
    // Tells the button's plug-in that it was pressed with the entry record.
    static bool NotifyClicked(
        TAPIPluginManager *plugins, const TZubApiToolButton &button, const TZubRecord &entry);
    void Clear();

    int Count() const { return int(m_buttons.size()); }
    TZubApiToolButton *operator[](int index) const { return m_buttons.at(index).data(); }

    // The group index a pressed button gets, plus its index in the list.
    static constexpr int PressedGroupBase = 64973;

private:
    // The bar owns the buttons as widgets: one freed with its bar drops out.
    QList<QPointer<TZubApiToolButton>> m_buttons;
};
