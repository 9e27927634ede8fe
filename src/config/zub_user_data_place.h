#pragma once

// Where what the user makes with a catalogue is kept. A catalogue the user
// can write keeps it beside itself; one the user cannot write (a CD, a
// network share, an installed package) keeps it in the user's own folder of
// the catalogue (TZubConfig::GetUserPath), at the same place below it, and
// the catalogue's own files are never written.

#include <QString>
#include <QStringList>

class TZubConfig;

// Whether the catalogue's own files cannot be written by this user: a CD
// start, or a project file marked read-only or in a folder the user may not
// write.
bool CatalogueIsReadOnly(TZubConfig &config);

// The place of a file or folder the program writes: on a catalogue the user
// cannot write, a path inside the catalogue's folder becomes the same path
// below the user's folder of the catalogue; every other path stays as it is.
QString UserDataPlace(TZubConfig &config, const QString &path);

// The branches of the project configuration that a user of the catalogue
// changes while working with it: the print layouts, the settings of price
// imports and their variants.
const QStringList &UsersConfigBranches();

// On a catalogue the user cannot write: each of the user's branches is read
// from and written to a file of the user's own, made from the catalogue's
// branch on first use, so that the project file stays as shipped; so is the
// project's USER branch when no user configuration file is mounted. Nothing
// on a catalogue the user can write, or in the authoring edition. Called once
// the project and the user configuration file are open.
void MountUsersConfigBranches(TZubConfig &config);
