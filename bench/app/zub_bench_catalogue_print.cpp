// The whole-catalogue print: the catalogue's own catalogue layout (the
// default one without) run over every assembly of the catalogue, as the
// print dialog runs it for "Gesamter Katalog", then the document written as
// a PDF file. Prints the pages, the time, the pages per second and the
// process's peak memory.
//
//   bench_catalogue_print PROJECT_FILE OUTPUT_PDF
//
// scripts/bench.sh runs it on the large demo catalogue and on a tenth of it:
// the peak memory must not grow with the number of pages.

#include "print/zub_pdf_output.h"
#include "print/zub_print_catalog_default.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_catalog_provider.h"
#include "print/zub_print_catalog_run.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_progress.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/zub_dbs_drivers.h"
#include "database/zub_dbs_h2.h"
#include "foundation/core/zub_exception.h"
#include "foundation/system/zub_process_memory.h"
#include "ui/zub_error_cascade.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <exception>
#include <memory>

using namespace Qt::StringLiterals;

namespace
{

// The C heap's allocated and free bytes in MB, where the C library tells.
QString HeapText()
{
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return QString::asprintf("  heap %.0f MB in use, %.0f MB free",
        double(info.uordblks + info.hblkhd) / 1048576.0, double(info.fordblks) / 1048576.0);
#else
    return QString();
#endif
}

// The Java VM's heap: what its objects take and what it holds from the system.
QString JavaHeapText()
{
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    qint64 maxBytes = 0;
    try {
        GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
    } catch (const std::exception &) {
        return QString();
    }
    return QString::asprintf("  Java %.0f of %.0f MB", double(totalBytes - freeBytes) / 1048576.0,
        double(totalBytes) / 1048576.0);
}

// A figure of /proc/self/status in MB: "VmRSS:" the resident memory now,
// "VmHWM:" its peak so far.
double StatusMegabytes(const QByteArray &key)
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The resident memory now (of it the anonymous memory and that of mapped
// files) and its peak so far, with the C heap's figures.
QString MemoryText()
{
    return QString::asprintf("  resident %.0f MB (anonymous %.0f, files %.0f; peak %.0f MB)",
               StatusMegabytes("VmRSS:"), StatusMegabytes("RssAnon:"),
               StatusMegabytes("RssFile:"), StatusMegabytes("VmHWM:"))
        + HeapText() + JavaHeapText();
}

// The run's progress on standard error, at most every 30 seconds (every
// ZUB_BENCH_REPORT_MS milliseconds where that is set), with the memory in
// use: a long print shows that it goes on and which of its phases grows.
class TBenchProgress : public IPrintProgress
{
public:
    void Start(const QString &caption, const QString &title, int max) override
    {
        m_max = max;
        std::fprintf(stderr, "%s %s: %d steps%s\n", qPrintable(caption), qPrintable(title), max,
            qPrintable(MemoryText()));
        m_clock.start();
    }
    void SetPosition(int position, const QString &status) override
    {
        // where the interval is set, also each step at which the peak rose
        // by a megabyte or more
        if (ReportPeakRise) {
            const double peak = StatusMegabytes("VmHWM:");
            if (peak >= m_peakReported + 1) {
                m_peakReported = peak;
                std::fprintf(stderr, "  %d of %d  %s  peak rose%s\n", position, m_max,
                    qPrintable(status), qPrintable(MemoryText()));
            }
        }
        if (m_clock.isValid() && m_clock.elapsed() < ReportMs)
            return;
        m_clock.restart();
        std::fprintf(stderr, "  %d of %d  %s%s\n", position, m_max, qPrintable(status),
            qPrintable(MemoryText()));
    }
    bool CheckCancel() override { return false; }

private:
    // ZUB_BENCH_REPORT_MS sets the interval (30 s without)
    const qint64 ReportMs = qEnvironmentVariableIntValue("ZUB_BENCH_REPORT_MS") > 0
        ? qEnvironmentVariableIntValue("ZUB_BENCH_REPORT_MS")
        : 30000;
    const bool ReportPeakRise = qEnvironmentVariableIntValue("ZUB_BENCH_REPORT_MS") > 0;
    int m_max = 0;
    double m_peakReported = 0;
    QElapsedTimer m_clock;
};

} // namespace

int main(int argc, char **argv)
{
    // the allocator as the viewer sets it up
    ConfigureProcessAllocator();
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: bench_catalogue_print PROJECT_FILE OUTPUT_PDF\n");
        return 2;
    }
    try {
        // the Java VM with the system's H2 jar, as the viewer creates it
        InitJavaRuntimePaths();
        RegisterJavaJar(SystemH2JarPath());
        CreateJavaVM();
        RegisterDatabaseDrivers();
        registerPrintClasses();
        SetPrintProgressFactory([] { return std::make_unique<TBenchProgress>(); });
        TZubConfigExe config;
        if (!config.OpenConfigFile(arguments.at(1), true))
            throw QKException(u"the project does not open: "_s + arguments.at(1));
        TZubDbsExe dbs;
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        TVisObject vis;
        vis.SetConfig(&config);
        vis.SetDatabase(&dbs);

        // freed in this order: the layouts, the provider, the engine
        TQKVPEngine engine;
        TPrintDataObjectCatalog provider;
        TPrintConfigList layouts(nullptr, &config);
        layouts.LoadLayouts(config);
        TPrintConfig *layout = nullptr;
        for (int i = 0; i < layouts.GetLayoutCount() && !layout; ++i)
            layout = dynamic_cast<TPrintConfig *>(layouts.GetLayout(i));
        if (!layout) {
            layout = new TPrintConfig(&layouts);
            BuildDefaultCatalogLayout(*layout);
        }
        TCatalogPrintRequest request;
        request.Languages = { config.GetDataBaseSprache() };
        request.ProgressCaption = u"Gesamter Katalog"_s;
        engine.SetTitle(request.ProgressCaption);
        TQKErrorCascade errors;
        QElapsedTimer timer;
        timer.start();
        if (!RunCatalogPrint(*layout, provider, dbs, vis, nullptr, engine, request, &errors))
            throw QKException(u"the print was not done"_s);
        // as the viewer does before it shows the pages
        provider.ReleasePassData(&engine);
        const qint64 printed = timer.elapsed();
        SaveAsPdf(engine, arguments.at(2), request.ProgressCaption);
        const double seconds = double(timer.elapsed()) / 1000.0;
        rusage usage {};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("pages %d  print %.1f s  with PDF %.1f s  %.1f pages/s  peak %.0f MB  "
                    "messages %d\n",
            engine.PageCount(), double(printed) / 1000.0, seconds,
            seconds > 0 ? engine.PageCount() / seconds : 0.0, double(usage.ru_maxrss) / 1024.0,
            errors.Count());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_catalogue_print: %s\n", e.what());
        return 1;
    }
    return 0;
}
