#pragma once

// A catalogue project of its own for each test of the shell dialogs, opened
// with the program's configuration object and the user's file beside it.

#include "config/zub_config.h"

#include "support/zub_test_files.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace shelltest
{

struct Project {
    QString folder;
    std::unique_ptr<TZubConfigExe> config;
};

// Each project has its own catalogue identifier, so that the user files of
// two tests never meet.
inline Project NewProject()
{
    static int counter = 0;
    Project project;
    project.folder = zubtest::NewFolder();
    const QString path = project.folder + QStringLiteral("/katalog.qkk");
    zubtest::WriteBytes(path,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">"
                          "</VANDREL>\n"));
    project.config = std::make_unique<TZubConfigExe>();
    EXPECT_TRUE(project.config->OpenConfigFile(path, true));
    project.config->WriteString(
        QStringLiteral("VIEWER\\Kennung"), QStringLiteral("ShellTest%1").arg(++counter));
    EXPECT_TRUE(project.config->OpenUserFile());
    return project;
}

// A PNG picture of the size in one colour.
inline QString WritePicture(const QString &path, QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

} // namespace shelltest
