// The demo's editions side by side: the user opens each in turn, and the
// others' databases (catalogue, local user database, quotation database)
// keep every table as it was, columns and rows. The 4.4 edition converts its
// own local tables to its version when it opens; a shared folder would
// convert the others' too.

#include "zub_journey_helpers.h"
#include "zub_program_fixture.h"

#include "database/java/zub_jdbc.h"
#include "database/zub_dbs_h2.h"
#include "demo/zub_demo_editions.h"
#include "demo/zub_demo_quotation.h"
#include "demo/zub_demo_quotation_old.h"

#include <QDirIterator>
#include <QRegularExpression>

#include <map>

using namespace zubtest;
using namespace Qt::StringLiterals;

namespace
{

// Every table of a database, as H2 writes it out: the statements that make
// it and its indexes and insert its rows, sorted.
using TTables = std::map<QString, QStringList>;

// The first lines of one list that the other lacks, shortened.
QStringList Outside(const QStringList &lines, const QStringList &other)
{
    QStringList outside;
    for (const QString &line : lines) {
        if (!other.contains(line) && outside.size() < 3)
            outside += line.left(300);
    }
    return outside;
}

class EditionsJourney : public TProgramTest
{
protected:
    QString Catalogue() const { return folder + u"/catalogue"_s; }

    // The H2 databases below an edition's own data folders ("Data/ZQData",
    // "Local/ZQLocal", ...), relative to the catalogue folder.
    QStringList DatabasesOf(const QString &edition) const
    {
        TZubConfigExe config;
        EXPECT_TRUE(config.OpenConfigFile(Catalogue() + u'/' + edition, true));
        QStringList folders { config.GetH2DataDirectory(u"Data"_s),
            config.GetH2LocalDirectory(u"Local"_s) };
        // the quotation database, below the folder of its project file
        // and the dealer's old one, which the user may connect
        if (config.ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false)) {
            folders += QFileInfo(Catalogue() + u'/' + ZubDemo::QuotationProjectFile()).absolutePath();
            folders
                += QFileInfo(Catalogue() + u'/' + ZubDemo::OldQuotationProjectFile()).absolutePath();
        }
        QStringList databases;
        const QDir catalogue(Catalogue());
        for (const QString &root : std::as_const(folders)) {
            QDirIterator it(root, { u"*.mv.db"_s }, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                databases += catalogue.relativeFilePath(file.chopped(int(qstrlen(".mv.db"))));
            }
        }
        databases.sort();
        return databases;
    }

    TTables Tables(const QString &database) const
    {
        auto connection
            = OpenH2Connection(BuildH2Url(u"jdbc:h2:split:"_s, Catalogue() + u'/' + database,
                                   QString(), false),
                QString::fromUtf16(h2::DefaultUser), QString::fromUtf16(h2::DefaultUserPassword));
        auto statement = connection->PrepareStatement(u"SCRIPT"_s);
        auto rows = statement->ExecuteQuery();
        static const QRegularExpression table(uR"re("PUBLIC"\."([^"]+)")re"_s);
        TTables tables;
        while (!rows->IsEof()) {
            const QString line = rows->GetString(0);
            const QRegularExpressionMatch match = table.match(line);
            if (match.hasMatch())
                tables[match.captured(1)] += line;
            rows->Next();
        }
        for (auto &[name, lines] : tables)
            lines.sort();
        return tables;
    }

    // The tables of every database of the editions but one.
    std::map<QString, TTables> OthersTables(const QString &opened) const
    {
        std::map<QString, TTables> all;
        for (const QString &edition : ZubDemo::EditionFileNames()) {
            if (edition == opened)
                continue;
            for (const QString &database : DatabasesOf(edition))
                all[database] = Tables(database);
        }
        return all;
    }
};

} // namespace

TEST_F(EditionsJourney, EachOpenedInTurn_LeavesTheOthersTablesAsTheyWere)
{
    // every edition's data folders are its own
    std::map<QString, QString> owner;
    for (const QString &edition : ZubDemo::EditionFileNames()) {
        const QStringList databases = DatabasesOf(edition);
        EXPECT_GE(databases.size(), 2) << edition.toStdString();
        for (const QString &database : databases) {
            EXPECT_TRUE(owner.emplace(database, edition).second)
                << database.toStdString() << " belongs to " << owner[database].toStdString()
                << " and " << edition.toStdString();
        }
    }

    for (const QString &edition : ZubDemo::EditionFileNames()) {
        SCOPED_TRACE(edition.toStdString());
        const std::map<QString, TTables> before = OthersTables(edition);
        ASSERT_FALSE(before.empty());
        project = Catalogue() + u'/' + edition;
        StartProgram();
        ASSERT_TRUE(WaitUntil([this] { return window->IsAfterOpenDone(); }));
        ASSERT_TRUE(window->IsCatalogueOpen());
        SavePicture(u"edition_"_s + QFileInfo(edition).completeBaseName());
        window->close();
        window.reset();

        const std::map<QString, TTables> after = OthersTables(edition);
        for (const auto &[database, tables] : before) {
            const TTables &now = after.at(database);
            for (const auto &[table, lines] : tables) {
                const auto it = now.find(table);
                if (it == now.end()) {
                    ADD_FAILURE() << database.toStdString() << ": " << table.toStdString()
                                  << " is gone";
                    continue;
                }
                EXPECT_TRUE(it->second == lines)
                    << database.toStdString() << ": " << table.toStdString() << " changed:\n  "
                    << Outside(lines, it->second).join(u"\n  "_s).toStdString() << "\nnow\n  "
                    << Outside(it->second, lines).join(u"\n  "_s).toStdString();
            }
            EXPECT_EQ(now.size(), tables.size()) << database.toStdString() << ": tables added";
        }
    }
}
