#pragma once

// Runs work inside a batch (BeginCache/EndCache of one file, or
// BeginUpdate/EndUpdate of a configuration). The batch is ended also when the
// work raises; the work's exception is the one that goes on.

#include "config/config_logging.h"
#include "config/zub_config_nat_intf.h"
#include "config/zub_config_xml_fast.h"
#include "foundation/core/zub_exception.h"

#include <exception>

namespace zubconfig
{

template <class Begin, class End, class Work> void RunBetween(Begin &&begin, End &&end, Work &&work)
{
    begin();
    try {
        work();
    } catch (...) {
        try {
            end();
        } catch (const std::exception &e) {
            qCWarning(lcConfig).noquote() << "ending a batch failed:" << GetExceptionMessage(e);
        }
        throw;
    }
    end();
}

template <class Work> void InBatch(TZubConfigXMLFast &config, Work &&work)
{
    RunBetween([&] { config.BeginCache(); }, [&] { config.EndCache(); }, work);
}

template <class Work> void InUpdate(IZubConfigNat &config, Work &&work)
{
    RunBetween([&] { config.BeginUpdate(); }, [&] { config.EndUpdate(); }, work);
}

} // namespace zubconfig
