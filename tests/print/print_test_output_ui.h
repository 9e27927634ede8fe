#pragma once

// Stands in for the user at the windows of the engine's output: the preview
// hands its document to the test (which may write it as PDF); every other
// question is cancelled.

#include "print/zub_engine_routing.h"
#include "print/zub_vp_engine.h"

#include <functional>

namespace zubtest
{

class TPreviewStandIn : public IEngineOutputUi, public IPrintDialogView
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
    IPrintDialogView &PrintDialog() override { return *this; }
    QString AskSaveFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    bool AskYesNo(QWidget *, const QString &) override { return false; }
    bool EditPrinterSetupFile(const QString &) override { return false; }
    QString MainWindowTitle() const override { return QString(); }
    std::optional<TPrintDialogAnswer> Run(QWidget *, const TPrintDialogRequest &,
        const std::function<void(const QString &)> &) override
    {
        return std::nullopt;
    }
    bool EditSettings(QWidget *, const QString &, TPrinterSettings &) override { return false; }

private:
    std::function<void(TQKVPEngine &engine)> m_onPreview;
};

} // namespace zubtest
