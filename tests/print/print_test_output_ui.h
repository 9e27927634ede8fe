#pragma once

// Stands in for the user at the windows of the engine's output: the preview
// hands its document to the test (which may write it as PDF); every other
// question is cancelled.

#include "print/zub_engine_routing.h"
#include "print/zub_vp_engine.h"

#include <functional>

namespace zubtest
{

class TPreviewStandIn : public TCancellingOutputUi
{
public:
    explicit TPreviewStandIn(std::function<void(TQKVPEngine &engine)> onPreview)
        : m_onPreview(std::move(onPreview))
    {
    }

    // A preview that writes the document into the file.
    static std::unique_ptr<TPreviewStandIn> WritingPdf(const QString &file)
    {
        return std::make_unique<TPreviewStandIn>(
            [file](TQKVPEngine &engine) { SaveEngineAsPdf(engine, file, nullptr); });
    }

    void ShowPreview(TQKVPEngine &engine, bool) override { m_onPreview(engine); }

private:
    std::function<void(TQKVPEngine &engine)> m_onPreview;
};

} // namespace zubtest
