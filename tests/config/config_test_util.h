#pragma once

// Helpers of the configuration tests: files in the scratch folder and hooks
// and a message sink that record what would have been shown.

#include "config/zub_config_hooks.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <concepts>
#include <ostream>
#include <string>

namespace configtest
{

using zubtest::NewFolder;
using zubtest::ReadBytes;
using zubtest::WriteBytes;

// The golden file of a case folder below tests/config/data.
inline QString GoldenFile(const char *caseName)
{
    return zubtest::DataFile(QString::fromUtf8(caseName) + QStringLiteral("/expected.qkk"));
}

// Compares the bytes with the golden file; with ZUB_UPDATE_GOLDEN set in the
// environment the golden file is first rewritten from them.
inline void ExpectGoldenBytes(const QByteArray &bytes, const QString &goldenPath)
{
    if (qEnvironmentVariableIsSet("ZUB_UPDATE_GOLDEN"))
        WriteBytes(goldenPath, bytes);
    EXPECT_EQ(bytes, ReadBytes(goldenPath)) << goldenPath.toStdString();
}

// Opens the file through a fresh object of the configuration class and makes
// the changes in one batch; returns the bytes on disk afterwards.
template <class Config, class Change> QByteArray ChangeInBatch(const QString &path, Change &&change)
{
    {
        Config config;
        config.OpenFile(path);
        if constexpr (requires { config.BeginCache(); }) {
            config.BeginCache();
            change(config);
            config.EndCache();
        } else {
            config.BeginCaching();
            change(config);
            config.EndCaching();
        }
    }
    return ReadBytes(path);
}

// A row of a case table: the rows derive from it, so that GoogleTest prints
// a row and names its test after the row's name.
using zubtest::NamedRow;
using zubtest::RowName;

// The result of xmllint --noout, or an empty text when xmllint is not installed.
inline QString XmlLintErrors(const QString &path)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        return QString();
    QProcess process;
    process.start(xmllint, { QStringLiteral("--noout"), path });
    process.waitForFinished(120000);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString::fromUtf8(process.readAllStandardError()) + QStringLiteral(" (exit ")
            + QString::number(process.exitCode()) + QLatin1Char(')');
    return QString();
}

class RecordingHooks : public IZubConfigHooks, public IQKMessageSink
{
public:
    RecordingHooks()
    {
        SetConfigHooks(this);
        SetMessageSink(this);
    }
    ~RecordingHooks() override
    {
        SetMessageSink(nullptr);
        SetConfigHooks(nullptr);
    }

    // Error and warning boxes are recorded; every box answers OK.
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons, TMsgDlgBtn) override
    {
        if (kind == mtError)
            errors.append(text);
        else if (kind == mtWarning)
            warnings.append(text);
        return mrOk;
    }
    void ShowErrorList(const QString &fileName, const QStringList &list) override
    {
        errorListFiles.append(fileName);
        errorLists.append(list);
    }
    void RestoreMainWindow() override { ++restores; }
    void TerminateApplication() override { ++terminations; }
    QString PersonalDir(const QString &defaultDir, bool useSetting) override
    {
        usedPersonalSetting = useSetting;
        return personalDir.isEmpty() ? defaultDir : personalDir;
    }

    QStringList errors;
    QStringList warnings;
    QStringList errorListFiles;
    QList<QStringList> errorLists;
    int restores = 0;
    int terminations = 0;
    QString personalDir;
    bool usedPersonalSetting = false;
};

} // namespace configtest
