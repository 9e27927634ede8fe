// Records the stack of every exception at the moment it is raised, for the
// crash log. This object takes the place of the C++ run time's raise routine
// and hands each exception on to it; it is linked into executables only
// (target foundation_throw_hook), never into a library.

#include "foundation/system/zub_crash_log.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>

namespace
{

// The type information travels as an untyped pointer, as the compiler itself
// declares the routine.
using TRaise = void (*)(void *, void *, void (*)(void *));

std::atomic<TRaise> g_raise { nullptr };

} // namespace

extern "C" [[noreturn]] void __cxa_throw(void *thrownObject, void *type, void (*destructor)(void *))
{
    TRaise raise = g_raise.load(std::memory_order_acquire);
    if (raise == nullptr) {
        raise = reinterpret_cast<TRaise>(dlsym(RTLD_NEXT, "__cxa_throw"));
        if (raise == nullptr)
            std::abort();
        g_raise.store(raise, std::memory_order_release);
    }
    RecordRaisedException(thrownObject);
    raise(thrownObject, type, destructor);
    std::abort(); // not reached: the run time's routine does not return
}
