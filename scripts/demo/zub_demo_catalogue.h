#pragma once

// The demo catalogue: a complete, believable spare-parts catalogue of a
// machine builder, written into a folder through the program's own
// configuration and database objects, for tests, benchmarks and the first
// start of the program.
//
// The folder afterwards holds:
//   Demo.qkk          the project file of the dealer edition (H2 database,
//                     languages, parts-list level, structure root, PDF folder);
//                     the other editions' project files and their own data
//                     folders beside it (zub_demo_editions.h)
//   Data/             the H2 catalogue database
//   Local/            the H2 local database with the tables the program keeps
//                     beside the catalogue (prices, notes, the empty order
//                     tables)
//   Zeichnungen/      every drawing as a file (SVG, PNG, JPEG) with its
//                     hotspot file (.SEN) beside it; the same drawings and
//                     hotspots are in the tables POOL and LINKS
//   PDF/              the documents
//   Schaltplaene/     the sheets of the electrical schematics as PNG pictures;
//                     the same pictures are in the sheet rows (ESHEET)
//   demo-catalogue.txt  marks the folder as ours, with the options used
//
// The same options give the same table contents: every random choice comes
// from the seed, and every time stamp is one fixed time.

#include <QDateTime>
#include <QString>

#include <functional>
#include <map>

struct TDemoCatalogueOptions {
    QString Folder;
    int Scale = 1; // 1: small (about 40 assemblies); 250: large (10,000 assemblies)
    quint64 Seed = 36;
    // Additions for speed work; none by default, and the rest of the
    // catalogue stays the same with them.
    int LongListRows = 0; // one assembly of this many parts-list entries
    int Materials = 0; // the material table filled up to this many rows, searched by number
    int SmallDocuments = 0; // this many small documents more, in the full-text index
};

struct TDemoCatalogueSummary {
    QString ProjectFile;
    std::map<QString, int> RowCounts; // rows written per table
    int DrawingFiles = 0;
    int DocumentFiles = 0;
    qint64 BytesOnDisk = 0;
};

// Step text, work done and work in all (0: unknown).
using TDemoProgress = std::function<void(const QString &step, int done, int total)>;

namespace ZubDemo
{
inline constexpr int SmallScale = 1;
inline constexpr int LargeScale = 250;
inline constexpr quint64 DefaultSeed = 36;
// The project file's name inside the folder.
QString ProjectFileName();
// The marker file's name inside the folder.
QString MarkerFileName();
// The fixed time of every time stamp the catalogue carries.
QDateTime FixedTime();
// The retired number the part history names as the part's predecessor; it
// stands in no parts list.
QString RetiredNumber(const QString &successor);
// The keys of the parts' custom properties the common-information page
// shows: a weight in every language, the origin per language.
inline const QString WeightProperty = QStringLiteral("GEW");
inline const QString OriginProperty = QStringLiteral("HERK");
} // namespace ZubDemo

class TStuecklistenFelder;
// Appends a parts-list column as the demo's levels show them: its width, in
// the link and flyer views or not, always on the common-information page.
void AddLevelField(TStuecklistenFelder &level, const QString &name, int width, bool inLinks);

// "small", "large" or a whole number from 1 to 1000; 0 for anything else.
int DemoScaleFromText(const QString &text);

// Creates the catalogue in options.Folder. The folder must be missing, empty
// or an earlier demo catalogue (which is replaced); any other folder is
// refused with QKException, as is every failure on the way. Needs the Java VM
// with H2 (EnsureDemoJavaVM) and a GUI application object for the pictures.
TDemoCatalogueSummary GenerateDemoCatalogue(
    const TDemoCatalogueOptions &options, const TDemoProgress &progress = {});

// Creates the Java VM with the system's H2 jar once per process.
void EnsureDemoJavaVM();

// The bytes the files below the folder take on disk (allocated blocks).
qint64 FolderSizeOnDisk(const QString &folder);
