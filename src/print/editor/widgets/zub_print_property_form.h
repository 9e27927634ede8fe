#pragma once

// The base of the panels that edit layout nodes: the property inspector and
// the table editor. The window that hosts a panel embeds it, refreshes it
// when its nodes changed elsewhere and hears its change notice, the same way
// for every kind of panel. A node hands out its panel through
// CreatePropertyForm.

#include "ui/widgets/zub_form.h"

#include <QPointer>

#include <functional>

class QVBoxLayout;

class TPrintConfigBaseObject;
class TPrintProperty;

class TPrintPropertyForm : public TZubForm
{
    Q_OBJECT

public:
    explicit TPrintPropertyForm(QWidget *owner = nullptr);
    // Frees the main panel also where it is embedded.
    ~TPrintPropertyForm() override;

    // The panel a host embeds; the subclass fills MainLayout(). Freed with
    // the form also where it is embedded, unless the host freed it first.
    QPointer<QWidget> PanelMain;

    // Places the main panel into the host's panel (back into the form when
    // none is given).
    void EmbedInto(QWidget *parent) override;

    // Assigned by the host; raised after every change with the panel as sender.
    std::function<void(TPrintPropertyForm *sender)> OnPropertyChanged;

    // Reads everything the panel shows from its nodes again.
    virtual void RefreshView() = 0;
    // Calls OnPropertyChanged when it is assigned.
    void DoPropertyChanged();

protected:
    // The main panel's margin-free column.
    QVBoxLayout *MainLayout() const;
};

// The panel of a node: none for a node without properties, the table
// editor for a print table (once one is registered), the property
// inspector of the node for every other node with properties. The owner
// frees the panel.
TPrintPropertyForm *CreatePropertyForm(TPrintConfigBaseObject &node, QWidget *owner);

// The panel of a kind of node that has an editor of its own (the print
// table): asked before the inspector; answers none for nodes it does not
// edit. A later registration is asked first.
using TPrintPropertyFormFactory
    = std::function<TPrintPropertyForm *(TPrintConfigBaseObject &node, QWidget *owner)>;
void RegisterPropertyFormFactory(TPrintPropertyFormFactory factory);

// The steps every editor of a layout property takes around a change: the
// old value is kept, change() alters the property and answers whether it
// did; after a change the node's children take it over and then
// afterChange runs (the inspector passes it on to the other selected
// nodes). Whether the property changed.
bool EditLayoutProperty(TPrintProperty &property, const std::function<bool()> &change,
    const std::function<void()> &afterChange);
