/*
 * Gives layout properties their shared behaviour: joining an owner node, finding the same property
 * further up the node tree, handing changes down to child nodes, and copying. The virtual methods
 * with empty bodies let a class override just what it supports. Dialogs come from one program-wide
 * table keyed by class name, which DoEdit consults at each call, so an editor must be registered
 * before its property is edited.
 */
#include "print/zub_print_layout_property.h"

#include <QHash>

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_values.h"

#include "foundation/core/zub_exception.h"

using namespace Qt::StringLiterals;

TPrintProperty::TPrintProperty(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : Key(key)
    , DisplayName(displayName)
    , m_owner(owner)
{
    // Runs while the derived part does not exist yet, so AdoptProperty must not call ClassName or
    // another pure virtual on this object.
    if (owner)
        owner->AdoptProperty(this);
}

TPrintProperty::~TPrintProperty() = default;

int TPrintProperty::MassSystem() const
{
    return m_owner ? m_owner->MassSystem() : MassSystemCm;
}

void TPrintProperty::PropagateChange(const TPrintProperty &, const TPrintProperty &) { }

void TPrintProperty::GetOptions(QStringList &) const { }

void TPrintProperty::SetOption(int) { }

bool TPrintProperty::UsesField(const QString &) const
{
    return false;
}

void TPrintProperty::ValidateFields(TZubConfig &, TQKErrorCascade *) { }

void TPrintProperty::SetValue(int) { }

namespace {
QHash<QString, TPrintPropertyEditor> &PropertyEditors()
{
    // Built on first use, so editors can register even during static initialisation.
    static QHash<QString, TPrintPropertyEditor> editors;
    return editors;
}
} // namespace

void RegisterPrintPropertyEditor(const QString &className, TPrintPropertyEditor editor)
{
    if (editor)
        PropertyEditors().insert(className, std::move(editor));
    else
        PropertyEditors().remove(className);
}

TPrintPropertyEditor FindPrintPropertyEditor(const QString &className)
{
    return PropertyEditors().value(className);
}

int TPrintProperty::DoEdit(const QPoint &screenPoint)
{
    // The editor is a copy, so it stays valid if its registration changes while the dialog runs.
    if (const TPrintPropertyEditor editor = FindPrintPropertyEditor(ClassName()))
        return editor(*this, screenPoint);
    throw QKException(u"Programmfehler: Für die Klasse "_s + ClassName()
        + u" wurde keine Funktion \"DoEdit\" erstellt"_s);
}

void TPrintProperty::WrongSourceClass(const TPrintProperty &source) const
{
    throw QKException(u"Programmfehler: "_s + ClassName() + u" kann keinen Wert von "_s
        + source.ClassName() + u" übernehmen"_s);
}

TPrintProperty *TPrintProperty::FindInheritedProperty() const
{
    if (!m_owner)
        return nullptr;
    // Starts above the own node, since that node would find this very property.
    for (TPrintConfigBaseObject *node = m_owner->Owner(); node; node = node->Owner()) {
        TPrintProperty *found = node->FindProperty(Key);
        // A property with the same key but another class is passed over and the search goes on
        // upwards.
        if (found && found->ClassName() == ClassName())
            return found;
    }
    return nullptr;
}

void TPrintProperty::PropagateToChildren(const TPrintProperty &oldProperty)
{
    if (!m_owner)
        return;
    // This property must already hold the new value, so the caller needs a Clone taken before the
    // change as oldProperty.
    for (int i = 0; i < m_owner->GetChildCount(); ++i)
        m_owner->GetChild(i)->PropagatePropertyChange(*this, oldProperty);
}

std::unique_ptr<TPrintProperty> TPrintProperty::Clone() const
{
    std::unique_ptr<TPrintProperty> copy = NewInstance(Key, DisplayName);
    copy->EditKind = EditKind;
    copy->Visible = Visible;
    // NewInstance yields the same class, so Assign gets a matching source; Stored is not carried
    // over.
    copy->Assign(*this);
    return copy;
}
