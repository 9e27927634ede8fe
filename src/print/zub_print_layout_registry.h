#pragma once

// The print class registry: one process-wide table from a registration name
// to a node class, which turns the class names stored in layouts back into
// nodes. It is filled at start-up by registerPrintClasses (called by the
// print folder's service registration) and by the registrations of the
// folders that define node classes of their own; a stored name that is not
// registered is skipped when a layout loads.

#include "print/zub_print_layout_node.h"

#include <QString>
#include <QStringList>

#include <memory>

// Creates a node of a class with the owner (which takes it over; without
// owner the caller takes it).
using TPrintNodeFactory = TPrintConfigBaseObject *(*)(TPrintConfigBaseObject *owner);

class TPrintRegisteredClass
{
public:
    TPrintNodeFactory ClassRef = nullptr;
    // The class's own name (what the store writes).
    QString ClassName;
    // 1 for a class registered under its own class name, 0 for an additional name.
    quint8 Flag = 0;
};

// Registers the class under the name, or under its class name when the name
// is empty; a name already present is replaced.
void RegisterPrintClass(
    TPrintNodeFactory factory, const QString &className, quint8 flag, const QString &name);

template <class T> void RegisterPrintClass(quint8 flag, const QString &name = QString())
{
    RegisterPrintClass(
        [](TPrintConfigBaseObject *owner) -> TPrintConfigBaseObject * { return new T(owner); },
        T::StaticClassName.toString(), flag, name);
}

// The registered class, none for an unknown name.
const TPrintRegisteredClass *FindPrintClass(const QString &name);

// A new node of the registered class, created with the owner (who takes it
// over), then told the name it was created under. None for an unknown name.
TPrintConfigBaseObject *CreatePrintObject(const QString &name, TPrintConfigBaseObject *owner);
// The same without owner: the node belongs to the caller.
std::unique_ptr<TPrintConfigBaseObject> CreateUnownedPrintObject(const QString &name);

// Whether a node of the registered name is a T (or derives from it); false
// for an unknown name.
template <class T> bool IsPrintClassOf(const QString &name)
{
    const std::unique_ptr<TPrintConfigBaseObject> node = CreateUnownedPrintObject(name);
    return dynamic_cast<T *>(node.get()) != nullptr;
}

// The registered names in sorted order.
QStringList RegisteredPrintClassNames();

// Registers the node classes of the print folder's layout model. Called
// once at start-up by the composition root; calling it again changes nothing.
void registerPrintClasses();
// Whether registerPrintClasses ran.
bool PrintClassesRegistered();
