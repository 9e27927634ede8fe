/*
 * Starting a job appends a line to a log and returns a job object that adds one line for each page
 * started and one for the end or the abort, so a test can compare the run as plain strings. The
 * log sits in a state shared by the test, the backend and its jobs and stays readable after a job
 * is gone. Painting goes to a small image that no log line mentions.
 */
#pragma once

// A printer backend for tests: stands in for the printers of the machine
// ("Office", the default, and "Plotter") and records every job and page.

#include "print/zub_printer_backend.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

#include <memory>

namespace zubtest
{

using namespace Qt::StringLiterals;

// Stands in for the printers of the machine: records every page sent.
class TRecordingBackend : public IPrinterBackend
{
public:
    struct TState {
        QStringList log;
    };
    explicit TRecordingBackend(std::shared_ptr<TState> state)
        : m_state(std::move(state))
    {
    }
    QStringList InstalledPrinters() const override { return { u"Office"_s, u"Plotter"_s }; }
    QString DefaultPrinterName() const override { return u"Office"_s; }
    std::optional<TPrinterSettings> DefaultSettings(const QString &printer) const override
    {
        TPrinterSettings settings;
        settings.PrinterName = printer;
        // Plotter gets 8 and any other name 9, so the first number of a page line tells whose
        // settings were used.
        settings.PaperKind = printer == u"Plotter"_s ? 8 : 9;
        return settings;
    }
    std::unique_ptr<IPrintJob> StartJob(
        const QString &docName, const QString &printer, const QString &outputFile) override
    {
        m_state->log << u"job %1 on %2"_s.arg(docName, printer)
                + (outputFile.isEmpty() ? QString() : u" into "_s + outputFile);
        return std::make_unique<TJob>(m_state);
    }

private:
    class TJob : public IPrintJob
    {
    public:
        explicit TJob(std::shared_ptr<TState> state)
            : m_state(std::move(state))
            , m_image(10, 10, QImage::Format_RGB32)
        {
        }
        QPainter &StartPage(const TPrintPageFormat &f) override
        {
            m_state->log << u"page %1/%2 %3x%4"_s.arg(f.PaperKind)
                                .arg(f.Orientation)
                                .arg(f.Width)
                                .arg(f.Height);
            // The painter stays open until EndPage; QPainter refuses a second begin while it is
            // active, so the two calls must alternate.
            m_painter.begin(&m_image);
            return m_painter;
        }
        int ResolutionX() const override { return 600; }
        int ResolutionY() const override { return 600; }
        void EndPage() override { m_painter.end(); }
        void EndJob() override { m_state->log << u"end"_s; }
        void Abort() override { m_state->log << u"abort"_s; }

    private:
        std::shared_ptr<TState> m_state;
        QImage m_image;
        // Declared after the image, so it is destroyed first, even when a job is dropped with a
        // page still open.
        QPainter m_painter;
    };
    std::shared_ptr<TState> m_state;
};

} // namespace zubtest
