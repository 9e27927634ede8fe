#pragma once

// The property inspector: the properties of one or more selected layout
// nodes as lines of a parameter list, each value a link that opens the
// property's dialog, its option list or a spin editor in place. A property
// is listed when every selected node has one of the same key and class that
// is visible; the lines show the first node's value, or "verschiedene
// Werte" when the nodes differ. A change goes to the same property of every
// selected node, and each passes it on to its children.
//
// The inspector owns neither the nodes nor their properties: the host keeps
// the nodes alive while the inspector shows them.

#include "print/editor/widgets/zub_print_property_form.h"

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;
class TQKParamListBoxEx;

class TFormPrintObjectProperties : public TPrintPropertyForm
{
    Q_OBJECT

public:
    explicit TFormPrintObjectProperties(QWidget *owner = nullptr);

    TQKParamListBoxEx *ParameterList = nullptr;

    void SetNode(TPrintConfigBaseObject *node);
    void SetNodes(const QList<TPrintConfigBaseObject *> &nodes);
    int GetNodeCount() const { return int(m_nodes.size()); }
    TPrintConfigBaseObject *GetNode(int index) const;

    void RefreshView() override { FillList(); }

    // The property's display text, or the translated "verschiedene Werte"
    // when another selected node holds a different value under its key.
    QString GetValueText(const TPrintProperty &property) const;
    // Gives the changed property's value to the same-key property of every
    // other selected node (each passes it on to its children), then the
    // change notice.
    void ApplyToSelection(const TPrintProperty &changed);

    // The listed properties of the reference node, in its order.
    QList<TPrintProperty *> ListedProperties() const;
    // The line that shows the property's key; -1 when none.
    int LineOfKey(const QString &key) const;

private:
    void FillList();
    // The reference node's property of the key, when the event may act on it.
    TPrintProperty *EventProperty(const QString &key) const;
    void UpdateLine(const TPrintProperty &property);
    void ParamClick(int index, const QString &href, QString &value);
    void ParamPrepare(const QString &href, QString &value);
    void ParamList(const QString &href, QStringList &values, bool &doPopup);
    void InitEdit(
        const QString &href, const QString &value, const QString &editorClass, QWidget *editor);
    void ParamSelect(const QString &href, const QString &value);

    QList<TPrintConfigBaseObject *> m_nodes;
};

// A number as the user types it: in the user's decimal separator, or with
// "," or "." as the separator; false when the text is no number.
bool ReadTypedNumber(const QString &text, double &value);
