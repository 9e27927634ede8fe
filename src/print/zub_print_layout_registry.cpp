#include "print/zub_print_layout_registry.h"

#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_partslist_objects.h"
#include "print/zub_print_layout_table.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_objects.h"
#include "print/zub_print_catalog_indexes.h"
#include "print/zub_print_page_index.h"
#include "print/zub_print_stk_section.h"

#include "print/zub_print_layout_logging.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_registry_fault.h"

#include <map>

using namespace Qt::StringLiterals;

namespace
{

struct TPrintClassRegistry {
    std::map<QString, TPrintRegisteredClass> Classes;
    bool Filled = false;
};

TPrintClassRegistry &Registry()
{
    static TPrintClassRegistry registry;
    return registry;
}

// A read before the start-up filled the registry is a missing registration.
const TPrintClassRegistry &FilledRegistry()
{
    const TPrintClassRegistry &registry = Registry();
    if (!registry.Filled)
        ReportUnregistered(lcPrintLayout, "the print class registry");
    return registry;
}

} // namespace

void RegisterPrintClass(
    TPrintNodeFactory factory, const QString &className, quint8 flag, const QString &name)
{
    const QString key = name.isEmpty() ? className : name;
    Registry().Classes[key] = TPrintRegisteredClass { factory, className, flag };
}

const TPrintRegisteredClass *FindPrintClass(const QString &name)
{
    const auto &classes = FilledRegistry().Classes;
    const auto found = classes.find(name);
    return found == classes.end() ? nullptr : &found->second;
}

TPrintConfigBaseObject *CreatePrintObject(const QString &name, TPrintConfigBaseObject *owner)
{
    const TPrintRegisteredClass *entry = FindPrintClass(name);
    if (!entry) {
        DebugLog(u"Druckklasse nicht registriert: "_s + name);
        qCDebug(lcPrintLayout).noquote() << "print class not registered:" << name;
        return nullptr;
    }
    TPrintConfigBaseObject *node = entry->ClassRef(owner);
    node->SetRegisteredName(name);
    return node;
}

std::unique_ptr<TPrintConfigBaseObject> CreateUnownedPrintObject(const QString &name)
{
    return std::unique_ptr<TPrintConfigBaseObject>(CreatePrintObject(name, nullptr));
}

QStringList RegisteredPrintClassNames()
{
    QStringList names;
    for (const auto &entry : FilledRegistry().Classes)
        names.append(entry.first);
    return names;
}

void registerPrintClasses()
{
    // The node classes of the layout structure (sections, page templates,
    // bands, output devices) and of the page objects register here, in that
    // order, as they join the print folder. The list of layouts and the
    // layout root base are never stored under a name of their own.
    RegisterLayoutStructureClasses();
    RegisterLayoutObjectClasses();
    RegisterTableClasses();
    RegisterDataTextClasses();
    RegisterPartsListObjectClasses();
    // the catalogue layout: its root, sections, page index and objects
    RegisterCatalogLayoutClasses();
    RegisterCatalogSectionClasses();
    RegisterPageIndexClasses();
    RegisterCatalogIndexClasses();
    RegisterCatalogObjectClasses();
    Registry().Filled = true;
}

bool PrintClassesRegistered()
{
    return Registry().Filled;
}
