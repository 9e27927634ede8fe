#include "zub_demo_editions.h"

#include "zub_demo_catalogue.h"
#include "zub_demo_update.h"
#include "zub_demo_update_kinds.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_xml_fast.h"
#include "config/zub_date_slice.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

const QString DataKey = u"DATABASE\\H2Database\\Verzeichnis\\Data"_s;
const QString LocalKey = u"DATABASE\\H2Database\\Verzeichnis\\Local"_s;

// Copies a database folder of the dealer edition, without the files a
// database keeps only while it is open.
void CopyDatabaseFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        throw QKException(u"the demo edition's folder cannot be made: "_s + to);
    const QDir source(from);
    QDirIterator it(
        from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.endsWith(u".lock.db"_s) || file.endsWith(u".trace.db"_s)
            || file.endsWith(u".h2lck"_s))
            continue;
        const QString copy = to + u'/' + source.relativeFilePath(file);
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::remove(copy);
        if (!QFile::copy(file, copy))
            throw QKException(u"the demo edition's file cannot be written: "_s + copy);
    }
}

struct TEdition {
    QString FileName;
    QString Folder; // its data folders' folder, beside the project files
    QString Identifier;
    QString DatabaseVersion; // empty: the dealer edition's
    int UpdateMode = 0; // BROVAN\Update\CryptionMode
    int ReminderWeeks = 0; // the reminder's interval; 0: none
};

// The reminder that asks for updates some weeks after the catalogue's last
// update, which is its release day until the user updates or starts the
// schedule anew.
void WriteUpdateReminder(TZubConfig &config, int weeks)
{
    const QString schedule = u"BROVAN\\Update\\DateSlice\\"_s;
    config.WriteBool(schedule + u"Enabled"_s, true);
    // the question offers to start the schedule anew without updating
    config.WriteBool(schedule + u"Reset"_s, true);
    config.WriteInteger(schedule + u"BaseRange"_s, TQKDateSlice::brWeeks);
    config.WriteInteger(schedule + u"Range"_s, weeks);
    config.WriteString(
        u"Security\\CatalogLastUpdateDate"_s, FormatDateStamp(ZubDemo::FixedTime().date()));
}

// The edition as a copy of the dealer edition's project file and databases,
// with its own folders, identifier and update source, and the standard order
// window in place of the quotation system.
void WriteCustomerEdition(const TDemoContent &content, const QString &folder, const TEdition &edition)
{
    const QString dealer = folder + u'/' + ZubDemo::ProjectFileName();
    const QString project = folder + u'/' + edition.FileName;
    QFile::remove(project);
    if (!QFile::copy(dealer, project))
        throw QKException(u"the demo edition's project file cannot be written: "_s + project);
    for (const QString &database : { u"Data"_s, u"Local"_s })
        CopyDatabaseFolder(folder + u'/' + database, folder + u'/' + edition.Folder + u'/' + database);

    // the quotation system's settings and the user's way to its database
    // belong to the dealer
    {
        TZubConfigXMLFast file;
        file.OpenFile(project);
        zubconfig::InBatch(file, [&] {
            file.DeleteKey(u"QUOTATION"_s);
            file.DeleteKey(u"USER\\Quotation"_s);
        });
    }
    TZubConfigExe config;
    config.OpenConfigFile(project, true);
    zubconfig::InUpdate(config, [&] {
        config.WriteFileName(DataKey, edition.Folder + u"/Data"_s);
        config.WriteFileName(LocalKey, edition.Folder + u"/Local"_s);
        config.WriteBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false);
        config.WriteString(u"VIEWER\\Kennung"_s, edition.Identifier);
        if (!edition.DatabaseVersion.isEmpty())
            config.WriteString(u"DATABASE\\Version"_s, edition.DatabaseVersion);
        // the update manager of the edition's update mode: 1 keeps each run's
        // status tree as an XML file beside the downloads
        config.WriteInteger(u"BROVAN\\Update\\CryptionMode"_s, edition.UpdateMode);
        if (edition.ReminderWeeks > 0)
            WriteUpdateReminder(config, edition.ReminderWeeks);
        // the edition's own updates, for its identifier
        WriteDemoUpdateSource(config, content, folder, edition.Folder + u'/' + ZubDemo::UpdateFolder());
    });
    // the configuration keeps a copy of the project file before rewriting it
    QFile::remove(QString(project).replace(u".qkk"_s, u".~qkk"_s));
    // the manager of update mode 1 installs every kind of update: the
    // source carries a configuration, a structure and a program update too
    if (edition.UpdateMode == 1)
        WriteDemoUpdateKinds(
            project, folder + u'/' + edition.Folder + u'/' + ZubDemo::UpdateFolder());
}

} // namespace

void WriteDemoEditions(const TDemoContent &content, const QString &folder)
{
    WriteCustomerEdition(content, folder,
        { ZubDemo::CustomerEditionFileName(), ZubDemo::CustomerEditionFolder(),
            ZubDemo::CustomerEditionIdentifier(), QString(), 1, 0 });
    // the part history page belongs to catalogues up to version 4.4; the
    // substitution page of 6.1 stands in its place
    WriteCustomerEdition(content, folder,
        { ZubDemo::HistoryEditionFileName(), ZubDemo::HistoryEditionFolder(),
            ZubDemo::HistoryEditionIdentifier(), u"4.4"_s, 0,
            ZubDemo::HistoryEditionReminderWeeks() });
}
