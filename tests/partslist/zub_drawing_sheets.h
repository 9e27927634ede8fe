#pragma once

// Drawing sheets of a module for the parts-list tests: IMAGES rows with
// sheets 1 to count and a plain white picture stored for each drawing.

#include "catalogue/zub_dbs.h"
#include "model/zub_record.h"

#include <QDir>
#include <QImage>
#include <QSize>
#include <QStringList>

#include <gtest/gtest.h>

namespace zubtest
{

// Drawing numbers are prefix + the 0-based sheet index; the picture file is
// written into folder.
inline void AddDrawingSheets(TZubDbs &dbs, const QString &folder, const QString &module,
    const QString &version, int count, const QString &prefix, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(Qt::white);
    const QString file = QDir(folder).filePath(QStringLiteral("sheet.png"));
    ASSERT_TRUE(image.save(file, "PNG"));
    // one write transaction: each write of its own takes the catalogue's
    // write lock and reopens the database for writing
    QStringList errors;
    dbs.StartTransaction();
    for (int sheet = 0; sheet < count; ++sheet) {
        const QString number = prefix + QString::number(sheet);
        TZubRecord images;
        images.SetValue(QStringLiteral("I_TIFFNAME"), module);
        images.SetValue(QStringLiteral("I_VER"), version);
        images.SetValue(QStringLiteral("I_BLATT"), QString::number(sheet + 1));
        images.SetValue(QStringLiteral("I_IMAGES"), number);
        images.SetValue(QStringLiteral("I_PVER"), version);
        dbs.InsertRecord(QStringLiteral("IMAGES"), images);
        dbs.WriteDrawingData(number, version, &errors, file, QString(), QString());
    }
    dbs.Commit();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

} // namespace zubtest
