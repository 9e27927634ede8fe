// zub_demo_catalogue: writes the demo catalogue into a folder.
//
//   zub_demo_catalogue --output FOLDER [--size small|large|N] [--seed N]
//                      [--long-list ROWS] [--materials COUNT] [--documents COUNT]
//
// The same options always give the same table contents. At the end the
// program reports the rows per table, the files and the size on disk.

#include "zub_demo_catalogue.h"

#include "foundation/core/zub_exception.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>

using namespace Qt::StringLiterals;

// Returns 2 for a rejected option, 1 for an exception thrown while the catalogue is made and 0 on
// success. The options are checked before the Java VM starts or GenerateDemoCatalogue runs, so a
// bad value ends the program before any generation. Progress and errors go to stderr and the
// summary to stdout, so the summary can be redirected by itself.
int main(int argc, char *argv[])
{
    // pictures and PDF documents are painted without a screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable has to be set before it; a
    // platform already named in the environment wins.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(u"zub_demo_catalogue"_s);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Writes the demo spare-parts catalogue into a folder."_s);
    parser.addHelpOption();
    const QCommandLineOption output({ u"o"_s, u"output"_s },
        u"The folder to write (missing, empty or an earlier demo)."_s, u"folder"_s);
    const QCommandLineOption size({ u"s"_s, u"size"_s },
        u"small (about 40 assemblies), large (10,000 assemblies) or a scale from 1 to 1000."_s,
        u"size"_s, u"small"_s);
    // The default goes in as text, so a missing --seed runs through the same parse below as a
    // given one.
    const QCommandLineOption seed(u"seed"_s, u"The seed of the random choices."_s, u"number"_s,
        QString::number(ZubDemo::DefaultSeed));
    const QCommandLineOption quiet({ u"q"_s, u"quiet"_s }, u"Report only the summary."_s);
    // for speed work: a long parts list, a large material table, many documents
    const QCommandLineOption longList(u"long-list"_s,
        u"Adds an assembly of this many parts-list entries below the first machine."_s, u"rows"_s,
        u"0"_s);
    const QCommandLineOption materials(u"materials"_s,
        u"Fills the material table up to this many materials."_s, u"count"_s, u"0"_s);
    const QCommandLineOption documents(u"documents"_s,
        u"Adds this many small documents to the documentation and its full-text index."_s,
        u"count"_s, u"0"_s);
    parser.addOptions({ output, size, seed, quiet, longList, materials, documents });
    // Prints the help or reports an unknown option and then ends the program by itself, so the
    // code below runs only with options it knows.
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    TDemoCatalogueOptions options;
    options.Folder = parser.value(output);
    if (options.Folder.isEmpty()) {
        err << "zub_demo_catalogue: --output is missing\n";
        return 2;
    }
    options.Scale = DemoScaleFromText(parser.value(size));
    // A scale of 0 stands for text that gives no valid scale.
    if (options.Scale == 0) {
        err << "zub_demo_catalogue: --size must be small, large or a number from 1 to 1000\n";
        return 2;
    }
    bool seedOk = false;
    // Fractional or empty text clears seedOk, as does a number that does not fit into 64 bits.
    options.Seed = parser.value(seed).toULongLong(&seedOk);
    if (!seedOk) {
        err << "zub_demo_catalogue: --seed must be a whole number\n";
        return 2;
    }

    // Value refers straight into options, so the parse in the loop fills the fields handed to the
    // generator: --materials 5000 sets options.Materials to 5000, while --long-list 100001 is over
    // its limit and ends with code 2.
    const struct {
        const QCommandLineOption &Option;
        int &Value;
        int Limit;
    } counts[]
        = { { longList, options.LongListRows, 100000 }, { materials, options.Materials, 100000000 },
              { documents, options.SmallDocuments, 1000000 } };
    for (const auto &count : counts) {
        bool ok = false;
        count.Value = parser.value(count.Option).toInt(&ok);
        if (!ok || count.Value < 0 || count.Value > count.Limit) {
            err << "zub_demo_catalogue: --" << count.Option.names().constLast()
                << " must be a number from 0 to " << count.Limit << "\n";
            return 2;
        }
    }

    const bool verbose = !parser.isSet(quiet);
    QElapsedTimer timer;
    timer.start();
    try {
        EnsureDemoJavaVM();
        const TDemoCatalogueSummary summary
            = GenerateDemoCatalogue(options, [&](const QString &step, int done, int total) {
                  if (!verbose)
                      return;
                  // At 2500 ms with done 3 and total 40 the line reads "[2.5 s] ", the step, then
                  // ": 3 / 40"; a total of 0 leaves the counter out.
                  err << "[" << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " s] "
                      << step;
                  if (total > 0)
                      err << ": " << done << " / " << total;
                  err << "\n";
                  // QTextStream buffers, so without the flush the progress would show up late and
                  // in blocks.
                  err.flush();
              });
        out << "Demo catalogue: " << summary.ProjectFile << "\n";
        for (const auto &[table, rows] : summary.RowCounts)
            out << "  " << table << ": " << rows << " rows\n";
        out << "  drawing and hotspot files: " << summary.DrawingFiles << "\n";
        out << "  documents: " << summary.DocumentFiles << "\n";
        out << "  size on disk: " << summary.BytesOnDisk << " bytes ("
            << QString::number(double(summary.BytesOnDisk) / (1024.0 * 1024.0), 'f', 1)
            << " MiB)\n";
        out << "  time: " << QString::number(double(timer.elapsed()) / 1000.0, 'f', 1) << " s\n";
        return 0;
    } catch (const std::exception &e) {
        err << "zub_demo_catalogue: " << GetExceptionMessage(e) << "\n";
        return 1;
    }
}
