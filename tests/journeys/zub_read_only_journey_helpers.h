#pragma once

// A catalogue the user cannot write (a CD, a network share, an installed
// package), as the journeys meet it. In the build the copy of the demo
// catalogue is marked read-only before the program starts (files and folders
// lose their write permissions, which the program takes as a read-only
// catalogue for root as well); the install test instead names the installed
// demo catalogue in ZUB_JOURNEY_INSTALLED_CATALOGUE and runs the journeys as
// an ordinary user, for whom the installation is read-only for real. Either
// way the catalogue's files are compared byte for byte before and after.

#include "zub_order_journey_helpers.h"

#include "app/widgets/zub_main_window.h"
#include "config/zub_config.h"
#include "ui/zub_interaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace zubtest
{

// The files the database engine keeps beside an open database while the
// program runs; they come and go with each start.
inline bool IsEngineRunFile(const QString &name)
{
    return name.endsWith(QStringLiteral(".h2lck")) || name.endsWith(QStringLiteral(".lock.db"))
        || name.endsWith(QStringLiteral(".trace.db"));
}

// Every file of the folder with the hash of its content, one line each.
inline QStringList FolderSums(const QString &root)
{
    QStringList sums;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsEngineRunFile(it.fileName()))
            continue;
        QFile file(path);
        QByteArray sum = "unreadable";
        if (file.open(QIODevice::ReadOnly)) {
            QCryptographicHash hash(QCryptographicHash::Sha256);
            hash.addData(&file);
            sum = hash.result().toHex();
        }
        sums += QDir(root).relativeFilePath(path) + u' ' + QString::fromLatin1(sum);
    }
    sums.sort();
    return sums;
}

// Read-only for everyone: files and folders lose their write permissions
// (back with writable = true, so the test's folder can be removed).
inline void MarkTree(const QString &root, bool writable)
{
    const QFileDevice::Permissions write = QFileDevice::WriteOwner | QFileDevice::WriteUser
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    QStringList paths { root };
    while (it.hasNext())
        paths += it.next();
    for (const QString &path : std::as_const(paths)) {
        const QFileDevice::Permissions now = QFile::permissions(path);
        QFile::setPermissions(path, writable ? now | QFileDevice::WriteOwner : now & ~write);
    }
}

// The installed demo catalogue's folder the install test names; empty in
// the build.
inline QString InstalledCatalogue()
{
    const char *folder = std::getenv("ZUB_JOURNEY_INSTALLED_CATALOGUE");
    return folder ? QDir::cleanPath(QString::fromLocal8Bit(folder)) : QString();
}

class TReadOnlyCatalogueJourney : public TOrderingJourney
{
protected:
    void SetUp() override
    {
        TOrderingJourney::SetUp();
        if (HasFatalFailure())
            return;
        if (!InstalledCatalogue().isEmpty())
            project = InstalledCatalogue() + u'/' + QFileInfo(project).fileName();
        ASSERT_TRUE(QFileInfo(project).isFile()) << project.toStdString();
    }

    void TearDown() override
    {
        TOrderingJourney::TearDown();
        ResetInteractionMode();
        if (InstalledCatalogue().isEmpty())
            MarkTree(CatalogueFolder(), true);
    }

    QString CatalogueFolder() const { return QFileInfo(project).absolutePath(); }

    // The catalogue made read-only (in the build), its files' sums kept.
    void MakeCatalogueReadOnly()
    {
        if (InstalledCatalogue().isEmpty())
            MarkTree(CatalogueFolder(), false);
        else
            ASSERT_FALSE(QFileInfo(CatalogueFolder()).isWritable())
                << "the installed catalogue can be written by this user";
        sumsBefore = FolderSums(CatalogueFolder());
        ASSERT_FALSE(sumsBefore.isEmpty());
    }

    // The program ended; the catalogue's files are as they were.
    void EndProgram()
    {
        if (window) {
            window->close();
            window.reset();
        }
        SetMainForm(nullptr);
        ResetInteractionMode();
        EXPECT_EQ(FolderSums(CatalogueFolder()), sumsBefore) << "the program wrote into the catalogue";
    }

    // From here on another user of the machine works with the catalogue:
    // a home and data folders of their own ("" is the first user's again).
    void BecomeUser(const QString &name)
    {
        static const QByteArray first = qgetenv("HOME");
        const QByteArray home
            = name.isEmpty() ? first : QFile::encodeName(folder + QStringLiteral("/users/") + name);
        const auto make = [&](const char *variable, const char *sub) {
            const QByteArray path = sub[0] == '\0' ? home : home + '/' + sub;
            QDir().mkpath(QFile::decodeName(path));
            QFile::setPermissions(QFile::decodeName(path),
                QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv(variable, path);
        };
        make("HOME", "");
        make("XDG_RUNTIME_DIR", "runtime");
        make("XDG_CONFIG_HOME", "config");
        make("XDG_CACHE_HOME", "cache");
        make("XDG_DATA_HOME", "data");
    }

    // The picture of the end state; the install test's run leaves the
    // build's pictures alone.
    void Picture(const QString &name)
    {
        if (InstalledCatalogue().isEmpty())
            SavePicture(name);
    }

    QStringList sumsBefore;
};

} // namespace zubtest
