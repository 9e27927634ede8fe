#pragma once

// Jobs on H2 database files outside the driver's own connection:
// - changing the file password of a database (H2's ChangeFileEncryption
//   tool), run in a worker thread while the progress dialog waits;
// - replacing the rows of one table of a local user database by those of
//   the same table in another one, through a temporary linked table.

#include "foundation/core/zub_progress.h"

#include <QString>

#include <jni.h>

// The start-up step: puts the system's H2 jar on the class path of the VM
// (once; before the VM is first needed).
void RegisterH2Jar();

// Binds the H2 tool classes (Server and ChangeFileEncryption, both must be
// there) and keeps H2's large objects out of separate folders. Needs the VM.
void BindH2Tools();

// Rewrites the files of the database "name" in the folder with the new file
// password (empty: decrypted) from the old one (empty: not encrypted). Every
// Java call goes through the given environment, so a worker attached to the
// VM may call it. A Java failure raises EQKJNIException.
void ChangeH2FileEncryption(JNIEnv *env, const QString &folder, const QString &databaseName,
    const QString &cipher, const QString &oldPassword, const QString &newPassword, bool quiet);

// The worker of ChangeEncryption: attaches itself to the VM, runs the tool
// with the cipher "AES" and sets Result when it succeeded.
class TH2Thread : public TProgressWorkThread
{
    Q_OBJECT

public:
    explicit TH2Thread(QObject *parent = nullptr);
    ~TH2Thread() override;

    QString DatabaseFolder;
    QString DatabaseName;
    QString OldPassword;
    QString NewPassword;

protected:
    void Execute() override;
};

// Changes the file password of the database while the progress dialog shows
// the worker. True when the files were rewritten; false when the tool failed
// (the files are then as before). The database must not be open. A missing
// tool class raises.
bool ChangeEncryption(const QString &folder, const QString &databaseName,
    const QString &oldPassword, const QString &newPassword);

// The paths are folder, "/" and database name; urlTemplate is the URL up to
// the path ("jdbc:h2:split:"). Opens the target with its file password (empty:
// not encrypted), links the source's table read-only and replaces the
// target's rows by the source's in one transaction: when the insert fails,
// the target keeps its rows. The connection, and with it the link, is closed
// in every case; failures pass on.
void CopyH2Table(const QString &sourcePath, const QString &targetPath,
    const QString &urlTemplate, const QString &user, const QString &userPassword,
    const QString &targetFilePassword, const QString &table);
