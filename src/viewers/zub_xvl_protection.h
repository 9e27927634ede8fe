#pragma once

// Protected XVL drawings (3D models, extensions XV3 and XV2): the passwords
// that protect them, read from the project configuration, and the converter
// of the XVL player SDK that writes an unprotected copy of such a file, so
// that the catalogue can read its hotspots without a viewer window.
//
// The converter lies in the program folder beside the 3D viewers
// (3D/XVL_7_1, else 3D/XVL_5_1) and runs only when its CRC-32 is one of the
// accepted values. It gets an argument list, never one command line; the
// passwords never appear on it (the process list is readable by every
// user): they reach the converter on its standard input.

#include "foundation/containers/zub_maps.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;
class TZubConfig;

// The names of the protection parameters in a parameter map (a gear's
// parameters, the image worker's request).
inline constexpr QStringView kXvlFilePassword = u"FilePassword";
inline constexpr QStringView kXvlAccessControlUser = u"AccessControlUser";
inline constexpr QStringView kXvlAccessControlPassword = u"AccessControlPassword";

// The configuration keys of the three enciphered values.
inline constexpr QStringView kXvlFilePasswordKey = u"VIEWER\\XVLViewer\\Security\\FilePassword";
inline constexpr QStringView kXvlAccessUserKey
    = u"VIEWER\\XVLViewer\\Security\\AccessControl\\User";
inline constexpr QStringView kXvlAccessPasswordKey
    = u"VIEWER\\XVLViewer\\Security\\AccessControl\\Password";

// Reads an enciphered configuration value by key path; empty when missing.
using TEncryptedValueReader = std::function<QString(const QString &key)>;

// Puts the three deciphered values of the configuration into the map under
// "FilePassword", "AccessControlUser" and "AccessControlPassword". Raises when
// a value cannot be deciphered.
void ReadXvlProtectionParams(TZubConfig &config, TMapStrToStr &params);
// The same with the values read by the reader.
void ReadXvlProtectionParams(const TEncryptedValueReader &readEncrypted, TMapStrToStr &params);

// --- the converter ---------------------------------------------------------------

// The converter's file below the program folder: 3D/XVL_7_1/xvlplaysdkembed.exe
// when it exists, else 3D/XVL_5_1/xvlplaysdkembed.exe (which need not exist).
QString FindXvlConverter(const QString &programFolder);

// The CRC-32 values of the converter files this program accepts. None is
// known on this platform; the installation that ships a converter registers
// its value.
QList<quint32> AcceptedXvlConverterCrcs();
void SetAcceptedXvlConverterCrcs(const QList<quint32> &values);

// The time the converter may take: (size in MiB + 4, rounded to the nearest
// integer with halves to even) div 4 minutes; 10 MiB 3 minutes, 1 MiB and an
// empty file 1 minute.
int XvlConverterTimeoutMinutes(qint64 fileSize);

// The protection options: "-p" and the file password when it is not empty,
// then "-a", the user and the access password when the user is not empty.
QStringList XvlProtectionOptions(
    const QString &filePassword, const QString &accessUser, const QString &accessPassword);

// How the converter is started: the program, its arguments and what it reads
// on standard input. With protection options the arguments begin with
// "--options-from-stdin" and standard input carries the options one per line
// (UTF-8, each line ended by a line feed); without, standard input is empty.
// The arguments end with "-il", "-e", the source file and the target file.
struct TXvlConverterCommand {
    QString program;
    QStringList arguments;
    QByteArray standardInput;
};
TXvlConverterCommand BuildXvlConverterCommand(const QString &converterPath,
    const QString &sourceFile, const QString &targetFile, const QStringList &options);

// One run of the converter over a copy of a protected file.
class TPlayerSDKHelper : public QObject
{
    Q_OBJECT

public:
    explicit TPlayerSDKHelper(QObject *parent = nullptr);
    ~TPlayerSDKHelper() override;

    QString FilePassword;
    QString AccessControlUser;
    QString AccessControlPassword;
    // Where the converter is looked for; the program folder by default.
    QString ProgramFolder;
    // The accepted CRC-32 values; AcceptedXvlConverterCrcs() by default.
    QList<quint32> AcceptedCrcs;
    // Replaces the time-out computed from the file size (milliseconds; 0 or
    // less keeps the computed one).
    qint64 TimeoutOverrideMs = 0;

    // Converts the file (a copy the caller owns and may lose) in place.
    // True when the file exists and either the converter is missing or not
    // accepted (the file stays as it was) or the converter's output replaced
    // the file; false when the file does not exist, the converter ended or
    // timed out without output, or the output could not replace the file.
    // Waits in a local event loop, so the user interface stays alive.
    bool Run(const QString &fileName);

    // After Run: whether the converter ended (or was stopped), its exit code
    // (-1 after a time-out), the converter file used and the time-out given.
    bool Finished() const { return m_finished; }
    int ExitCode() const { return m_exitCode; }
    const QString &ConverterPath() const { return m_converterPath; }
    qint64 TimeoutMs() const { return m_timeoutMs; }
    // True when the last run was stopped by the time-out.
    bool TimedOut() const { return m_timedOut; }

private:
    bool m_finished = false;
    int m_exitCode = 0;
    bool m_timedOut = false;
    qint64 m_timeoutMs = 0;
    QString m_converterPath;
};

// Runs a TPlayerSDKHelper with the passwords over the file.
bool XvlRemoveProtection(const QString &fileName, const QString &filePassword,
    const QString &accessControlUser, const QString &accessControlPassword);
