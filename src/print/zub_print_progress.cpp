/*
 * Keeps one replaceable factory for progress objects and falls back to an object that does
 * nothing, so callers of CreatePrintProgress need no test for null.
 */
#include "print/zub_print_progress.h"

#include "foundation/core/zub_registry_fault.h"
#include "print/print_logging.h"

namespace
{

TPrintProgressFactory &Factory()
{
    // Built on the first call, so a factory can be registered even during static initialisation.
    static TPrintProgressFactory factory;
    return factory;
}

class TSilentProgress : public IPrintProgress
{
public:
    void Start(const QString &, const QString &, int) override {}
    void SetPosition(int, const QString &) override {}
    bool CheckCancel() override { return false; }
};

} // namespace

void SetPrintProgressFactory(TPrintProgressFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IPrintProgress> CreatePrintProgress()
{
    if (IsRegistered(Factory(), lcPrint, "print progress dialog")) {
        // A factory that returns null also ends at the silent object.
        if (std::unique_ptr<IPrintProgress> progress = Factory()())
            return progress;
    }
    return std::make_unique<TSilentProgress>();
}
