#pragma once

// Where the user's local catalogue database lives. A catalogue whose local
// data cannot be used in place (a read-only medium, read-only database files)
// or whose project asks for it (VIEWER\UserDBAllwaysInLocaleProfile) gets a
// local folder "ZUB<n>" below the user's catalogue folder; the local database
// is copied there and the configuration's local database folder points to it.
//
// The file work on the local database goes through IZubLocalDatabaseFiles, so
// that the catalogue layer's own routines can take it over.

#include <QString>

#include <functional>
#include <memory>

class TZubConfig;

class IZubLocalDatabaseFiles
{
public:
    virtual ~IZubLocalDatabaseFiles() = default;
    // The configured local database cannot be used in place.
    virtual bool NeedsLocalDatabaseCopy(TZubConfig &config) = 0;
    // The folder already holds a local database.
    virtual bool LocalDatabasePresent(TZubConfig &config, const QString &folder) = 0;
    // Copies the local database from the source folder into the target
    // folder; throws QKException when a file cannot be copied.
    virtual void CopyLocalDatabase(
        TZubConfig &config, const QString &source, const QString &target) = 0;
    // Brings the price table over when the source's prices are newer.
    virtual void CopyLocalPricesIfNewer(
        TZubConfig &config, const QString &source, const QString &target) = 0;
};

// The file operations on an H2 local database ("ZQLocal.*.*" files and the
// large-object folder "ZQLocal.lobs.db"); other database kinds have no local
// files. The price table needs the database itself: without a price updater
// (set by the database layer) prices are not brought over.
class TZubLocalDatabaseFiles : public IZubLocalDatabaseFiles
{
public:
    bool NeedsLocalDatabaseCopy(TZubConfig &config) override;
    bool LocalDatabasePresent(TZubConfig &config, const QString &folder) override;
    void CopyLocalDatabase(
        TZubConfig &config, const QString &source, const QString &target) override;
    void CopyLocalPricesIfNewer(
        TZubConfig &config, const QString &source, const QString &target) override;

    using TPriceUpdater
        = std::function<void(TZubConfig &config, const QString &source, const QString &target)>;
    static void SetPriceUpdater(TPriceUpdater updater);
};

// The operations the start-up uses; TZubLocalDatabaseFiles until another is set.
IZubLocalDatabaseFiles &LocalDatabaseFiles();
void SetLocalDatabaseFiles(std::unique_ptr<IZubLocalDatabaseFiles> files);

struct TZubLocalFolderResult {
    bool cdStart = false;
    QString userFolder; // the user's catalogue folder
    QString localFolder; // "ZUB<n>" below it; empty when the data stays in place
    bool copied = false; // the local database was copied into the local folder
    // the step failed: the local folder was removed again and the
    // configuration points at the catalogue's own local folder
    bool failed = false;
};

using TZubTraceFunction = std::function<void(const QString &text, int level)>;

// Runs the step on the open project (see the top of this file). Failures are
// traced and end the step; the start goes on.
TZubLocalFolderResult RunLocalFolderStep(TZubConfig &config, bool deleteLocalFolder,
    const TZubTraceFunction &trace, IZubLocalDatabaseFiles &files);

// Removes a local folder the step made (a folder named "ZUB" and a number);
// any other folder is left alone. False when something stayed.
bool DeleteLocalDir(const QString &folder);
