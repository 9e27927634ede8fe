/*
 * Keeps one slot per service for the whole process, a function-local static that is created empty
 * on first use. The setters overwrite the slot and the getters return a reference to it, so a
 * later registration also shows through a reference obtained earlier. A getter can return an empty
 * function, and calling one throws std::bad_function_call, so callers test it first.
 */
#include "search/widgets/zub_search_form_services.h"

#include "search/search_logging.h"
#include "foundation/core/zub_registry_fault.h"

namespace
{

TAssemblyPickerService &Picker()
{
    static TAssemblyPickerService service;
    return service;
}

TPartHistoryService &History()
{
    static TPartHistoryService service;
    return service;
}

TAssemblyLinkCheckService &LinkCheck()
{
    static TAssemblyLinkCheckService service;
    return service;
}

TEntryOrderableService &Orderable()
{
    static TEntryOrderableService service;
    return service;
}

} // namespace

void SetAssemblyPickerService(TAssemblyPickerService service)
{
    Picker() = std::move(service);
}

const TAssemblyPickerService &AssemblyPickerService()
{
    IsRegistered(Picker(), lcSearch, "the search forms' assembly picker");
    return Picker();
}

void SetPartHistoryService(TPartHistoryService service)
{
    History() = std::move(service);
}

const TPartHistoryService &PartHistoryService()
{
    // Unlike the other getters, this one returns the slot without passing it to IsRegistered.
    return History();
}

void SetAssemblyLinkCheckService(TAssemblyLinkCheckService service)
{
    LinkCheck() = std::move(service);
}

const TAssemblyLinkCheckService &AssemblyLinkCheckService()
{
    IsRegistered(LinkCheck(), lcSearch, "the search forms' assembly check");
    return LinkCheck();
}

void SetEntryOrderableService(TEntryOrderableService service)
{
    Orderable() = std::move(service);
}

const TEntryOrderableService &EntryOrderableService()
{
    IsRegistered(Orderable(), lcSearch, "the search results' order rules");
    return Orderable();
}
