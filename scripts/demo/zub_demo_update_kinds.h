#pragma once

// The other kinds of update a vendor publishes besides data updates, in the
// update source of the edition whose manager installs them (update mode 1):
//
//   2  C  a configuration update: the edition's project file whose parts
//         list shows the parts' status as well
//   3  C  a structure update: the same, and the material table MAT gets the
//         column M_LIEFERZEIT (the delivery time), which the parts list shows;
//         the tables are rebuilt and the configured field lists repaired
//   4  A  a program update: the demo's stand-in for the external updater
//         zq_update.exe, a small shell script signed with the vendor key like
//         a real one. Started with its settings file zq_update.ini, it only
//         records that it ran: it copies that file into the user's data
//         folder (UpdaterRecordFile); it replaces no program file.
//
// Each package carries the edition's own project file (as Zub.qkk) or the
// updater, is signed with the demo vendor's key, and is listed in the
// source's signed update.txt behind the data update.

#include <QString>

namespace ZubDemo
{
inline QString ConfigUpdateNumber()
{
    return QStringLiteral("2");
}
inline QString StructureUpdateNumber()
{
    return QStringLiteral("3");
}
inline QString ProgramUpdateNumber()
{
    return QStringLiteral("4");
}
// The column the configuration update adds to the parts list.
inline QString ConfigUpdateColumn()
{
    return QStringLiteral("MAT.M_STATUS");
}
// The field the structure update adds to MAT, and its caption in German.
inline QString StructureUpdateField()
{
    return QStringLiteral("M_LIEFERZEIT");
}
inline QString StructureUpdateCaption()
{
    return QStringLiteral("Lieferzeit");
}
// The record the stand-in updater writes, relative to the user's data folder
// (XDG_DATA_HOME): a copy of the zq_update.ini it was started with, named
// after its updater folder (the catalogue's identifier).
inline QString UpdaterRecordFile(const QString &catalogueIdentifier)
{
    return QStringLiteral("Vandrel/zq_update_") + catalogueIdentifier + QStringLiteral(".ini");
}
} // namespace ZubDemo

// Writes the three updates into the update source (a folder holding the
// signed update.txt of the edition's data update) of the finished project
// file, appends them to update.txt and signs the list again.
void WriteDemoUpdateKinds(const QString &projectFile, const QString &sourceFolder);
