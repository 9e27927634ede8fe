#include "viewers/zub_xvl_protection.h"

#include "viewers/viewers_logging.h"

#include "config/zub_config.h"
#include "foundation/core/zub_device_copy.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "platform/zub_atomic_file.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{

QList<quint32> &AcceptedCrcList()
{
    static QList<quint32> values;
    return values;
}

} // namespace

void ReadXvlProtectionParams(TZubConfig &config, TMapStrToStr &params)
{
    ReadXvlProtectionParams(
        [&config](const QString &key) { return config.ReadEncrypted(key, QString()); }, params);
}

void ReadXvlProtectionParams(const TEncryptedValueReader &readEncrypted, TMapStrToStr &params)
{
    const auto read = [&](QStringView key) {
        return readEncrypted ? readEncrypted(key.toString()) : QString();
    };
    params.SetValue(kXvlFilePassword.toString(), read(kXvlFilePasswordKey));
    params.SetValue(kXvlAccessControlUser.toString(), read(kXvlAccessUserKey));
    params.SetValue(kXvlAccessControlPassword.toString(), read(kXvlAccessPasswordKey));
}

QString FindXvlConverter(const QString &programFolder)
{
    const QString newer = programFolder + u"/3D/XVL_7_1/xvlplaysdkembed.exe"_s;
    if (WideFileExists(newer))
        return newer;
    return programFolder + u"/3D/XVL_5_1/xvlplaysdkembed.exe"_s;
}

QList<quint32> AcceptedXvlConverterCrcs()
{
    return AcceptedCrcList();
}

void SetAcceptedXvlConverterCrcs(const QList<quint32> &values)
{
    AcceptedCrcList() = values;
}

int XvlConverterTimeoutMinutes(qint64 fileSize)
{
    // nearbyint rounds halves to even in the default rounding mode.
    const double rounded = std::nearbyint(double(std::max<qint64>(0, fileSize)) / 1048576.0 + 4.0);
    return int(rounded) / 4;
}

QStringList XvlProtectionOptions(
    const QString &filePassword, const QString &accessUser, const QString &accessPassword)
{
    QStringList options;
    if (!filePassword.isEmpty())
        options << u"-p"_s << filePassword;
    if (!accessUser.isEmpty())
        options << u"-a"_s << accessUser << accessPassword;
    return options;
}

TXvlConverterCommand BuildXvlConverterCommand(const QString &converterPath,
    const QString &sourceFile, const QString &targetFile, const QStringList &options)
{
    TXvlConverterCommand command;
    command.program = converterPath;
    if (!options.isEmpty()) {
        command.arguments << u"--options-from-stdin"_s;
        for (const QString &option : options)
            command.standardInput += option.toUtf8() + '\n';
    }
    command.arguments << u"-il"_s << u"-e"_s << sourceFile << targetFile;
    return command;
}

TPlayerSDKHelper::TPlayerSDKHelper(QObject *parent)
    : QObject(parent)
    , ProgramFolder(GetProgramDir())
    , AcceptedCrcs(AcceptedXvlConverterCrcs())
{
}

TPlayerSDKHelper::~TPlayerSDKHelper() = default;

bool TPlayerSDKHelper::Run(const QString &fileName)
{
    m_finished = false;
    m_exitCode = 0;
    m_timedOut = false;
    m_timeoutMs = 0;
    m_converterPath = FindXvlConverter(ProgramFolder);

    if (!WideFileExists(fileName))
        return false;
    if (!WideFileExists(m_converterPath) || !FileCrcInList(m_converterPath, AcceptedCrcs)) {
        qCDebug(lcViewers) << "XVL converter missing or not accepted:" << m_converterPath;
        return true;
    }

    m_timeoutMs = TimeoutOverrideMs > 0
        ? TimeoutOverrideMs
        : qint64(XvlConverterTimeoutMinutes(GetFileSize64(fileName))) * 60000;

    // The output goes into a folder of its own that only this user can
    // enter; it is removed with everything left in it.
    QTemporaryDir outputFolder(GetTempDir() + u"/xvlconv-XXXXXX"_s);
    if (!outputFolder.isValid()) {
        qCWarning(lcViewers) << "no folder for the XVL converter's output";
        return false;
    }
    const QString suffix = QFileInfo(fileName).suffix();
    const QString targetFile
        = outputFolder.filePath(suffix.isEmpty() ? u"converted"_s : u"converted."_s + suffix);
    DeleteFileIfExists(targetFile);

    const TXvlConverterCommand command = BuildXvlConverterCommand(m_converterPath, fileName,
        targetFile, XvlProtectionOptions(FilePassword, AccessControlUser, AccessControlPassword));

    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(QFileInfo(m_converterPath).absolutePath());
    process.setProcessChannelMode(QProcess::MergedChannels);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    timer.setInterval(std::chrono::milliseconds(m_timeoutMs));
    // The converter's messages are read so that it never blocks on a full
    // pipe, and dropped: they may repeat a password.
    connect(&process, &QProcess::readyRead, &loop, [&process] { process.readAll(); });
    connect(&process, &QProcess::finished, &loop, [this, &loop](int exitCode) {
        if (!m_timedOut) {
            m_exitCode = exitCode;
            m_finished = true;
        }
        loop.quit();
    });
    connect(&process, &QProcess::errorOccurred, &loop, [this, &loop](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_exitCode = int(error) + 1;
        m_finished = true;
        loop.quit();
    });
    connect(&timer, &QTimer::timeout, &loop, [this, &process, &loop] {
        m_timedOut = true;
        m_exitCode = -1;
        m_finished = true;
        process.kill();
        loop.quit();
    });

    process.start(QIODevice::ReadWrite);
    if (process.waitForStarted(-1)) {
        if (!command.standardInput.isEmpty())
            process.write(command.standardInput);
        process.closeWriteChannel();
        timer.start();
        // The end is reported through the loop; it cannot have been reported
        // before, as no events were processed since the start.
        if (!m_finished)
            loop.exec();
        timer.stop();
    } else {
        m_finished = true;
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(-1);
    }

    if (m_timedOut) {
        qCWarning(lcViewers) << "XVL converter stopped after" << m_timeoutMs << "ms";
        DeleteFileIfExists(targetFile);
        return false;
    }
    if (!WideFileExists(targetFile))
        return false;

    // The output replaces the copy as a whole, or not at all.
    QFile output(targetFile);
    if (!output.open(QIODevice::ReadOnly))
        return false;
    const TSaveResult saved = SaveFileAtomically(fileName, [&output](QIODevice &target) {
        CopyDevice(&output, &target);
        return true;
    });
    output.close();
    DeleteFileIfExists(targetFile);
    if (!saved.Ok()) {
        qCWarning(lcViewers) << "XVL converter output not copied back:" << saved.errorText;
        return false;
    }
    return true;
}

bool XvlRemoveProtection(const QString &fileName, const QString &filePassword,
    const QString &accessControlUser, const QString &accessControlPassword)
{
    TPlayerSDKHelper helper;
    helper.FilePassword = filePassword;
    helper.AccessControlUser = accessControlUser;
    helper.AccessControlPassword = accessControlPassword;
    return helper.Run(fileName);
}

#include "moc_zub_xvl_protection.cpp"
