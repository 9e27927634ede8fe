#pragma once

// The base of the typed properties of layout nodes. A property created with
// a node as owner joins the node's property list (in creation order) and is
// freed with the node. Every concrete class says how its value is stored
// below the property's key path, how it reads as one line of text, and how
// it is edited.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TPrintConfigBaseObject;
class TQKErrorCascade;
class TZubConfig;

// How the property inspector edits the value.
enum TPrintEditKind : quint8 {
    pekDialog = 0, // a link: DoEdit opens the class's dialog
    pekOptions = 1, // an option list: GetOptions, then SetOption
    pekLength = 2, // a length in the layout's unit, handed to SetValue in tenth-millimetres
    pekNumber = 3, // a whole number, handed to SetValue
};

class TPrintProperty
{
public:
    // The stored name.
    QString Key;
    // A "!!" text shown in the inspector.
    QString DisplayName;
    // Listed by the inspector.
    bool Visible = true;
    quint8 EditKind = pekDialog;
    // Loaded and saved with the node.
    bool Stored = true;

    // With an owner, the property joins the owner's property list.
    TPrintProperty(const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    virtual ~TPrintProperty();
    TPrintProperty(const TPrintProperty &) = delete;
    TPrintProperty &operator=(const TPrintProperty &) = delete;

    virtual QString ClassName() const = 0;
    TPrintConfigBaseObject *Owner() const { return m_owner; }

    // The owner's unit system; 0 (cm) without owner.
    virtual int MassSystem() const;
    virtual void Assign(const TPrintProperty &source) = 0;
    virtual bool IsEqual(const TPrintProperty &other) const = 0;
    // Whether the value is left out when the node is saved.
    virtual bool NotStored() const { return false; }
    virtual void SetOwner(TPrintConfigBaseObject *owner) { m_owner = owner; }
    // An ancestor's property of the same key changed from old to new.
    virtual void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty);
    virtual void GetOptions(QStringList &options) const;
    virtual void SetOption(int index);
    virtual bool UsesField(const QString &field) const;
    // Drops references to columns the catalogue no longer has; what it
    // drops goes to the error list when one is given.
    virtual void ValidateFields(TZubConfig &config, TQKErrorCascade *errors);
    // Never fails on bad data: missing keys give the read defaults.
    virtual void LoadFromConfig(TZubConfig &config, const QString &path) = 0;
    virtual void SaveToConfig(TZubConfig &config, const QString &path) = 0;
    virtual QString DisplayText() const = 0;
    virtual void SetValue(int value);
    // Opens the class's dialog below the screen point: 1 when the user
    // confirmed, 2 when nothing changed. The base opens the dialog that the
    // layout editor's windows registered for the class name; without one it
    // raises: a class that the inspector opens a dialog for needs either.
    virtual int DoEdit(const QPoint &screenPoint);

    // The property of the same key and class on the nearest owning node
    // above the own node; none otherwise.
    TPrintProperty *FindInheritedProperty() const;
    // Tells the own node's children that this property changed from old.
    void PropagateToChildren(const TPrintProperty &oldProperty);
    // A copy without owner (same class, key, display name, Visible, EditKind and value).
    std::unique_ptr<TPrintProperty> Clone() const;

protected:
    // A new property of the same class without owner (the virtual
    // constructor); every class overrides it (TPrintPropertyClass does).
    virtual std::unique_ptr<TPrintProperty> NewInstance(
        const QString &key, const QString &displayName) const = 0;
    // Raises the programming error of an Assign from another class.
    [[noreturn]] void WrongSourceClass(const TPrintProperty &source) const;

private:
    TPrintConfigBaseObject *m_owner = nullptr;
};

// The other property as a T when it is of the same class as self, else null.
template <class T> const T *SameClass(const TPrintProperty &self, const TPrintProperty &other)
{
    if (other.ClassName() != self.ClassName())
        return nullptr;
    return dynamic_cast<const T *>(&other);
}

// The class name and the virtual constructor of a property class:
//   class TPrintPropertyBool : public TPrintPropertyClass<TPrintPropertyBool, TPrintProperty>
// with a public static StaticClassName and a constructor (key, owner, display name).
template <class Derived, class Base> class TPrintPropertyClass : public Base
{
public:
    using Base::Base;
    QString ClassName() const override { return Derived::StaticClassName.toString(); }

protected:
    std::unique_ptr<TPrintProperty> NewInstance(
        const QString &key, const QString &displayName) const override
    {
        return std::make_unique<Derived>(key, nullptr, displayName);
    }
};

// The dialog of a property class. This library opens no window: the layout
// editor's windows register one per class name (the property is edited in
// place and the answer is DoEdit's: 1 confirmed, anything else unchanged).
using TPrintPropertyEditor
    = std::function<int(TPrintProperty &property, const QPoint &screenPoint)>;
// A second registration for the same class replaces the first; an empty
// editor removes it.
void RegisterPrintPropertyEditor(const QString &className, TPrintPropertyEditor editor);
// The registered dialog of the class; empty when none.
TPrintPropertyEditor FindPrintPropertyEditor(const QString &className);
