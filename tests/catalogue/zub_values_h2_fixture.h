#pragma once

// A small catalogue in a real H2 database in a temporary folder, built from
// the program's own data dictionary: the enumeration E1 of three tokens in DE
// and EN (T0 text only, T1 picture only 32 x 32, T2 picture and text 12 x 12)
// linked to MAT.M_ENUM, and the picture PIC (32 x 24) with a hint in ICONS.

#include "catalogue/zub_data_types.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace valuestest
{

using namespace Qt::StringLiterals;

inline QByteArray PngData(int width, int height, const QColor &colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// A catalogue with the enumeration E1 of three tokens in DE and EN:
// T0 text only, T1 picture only (32 x 32), T2 picture and text (12 x 12);
// the field MAT.M_ENUM is linked to it. ICONS holds PIC (32 x 24) with a
// hint.
class ValuesH2 : public testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        QString projectPath;
        {
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            project.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"DE"_s, u"EN"_s });
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"SPRACHE"_s, u"ENUM"_s, u"ENUMLINK"_s, u"ICONS"_s,
            u"PREISE"_s, u"KEYVALUE"_s, u"QKARRAY"_s, u"MAT"_s, u"KATALOG"_s, u"IMAGES"_s, u"POOL"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));

        // one write transaction: each write of its own takes the catalogue's
        // write lock and reopens the database for writing
        dbs.StartTransaction();
        AddToken(u"T0"_s, u"0"_s, u"10"_s, u"Rot"_s, u"red"_s, QByteArray());
        AddToken(u"T1"_s, u"1"_s, u"11"_s, u"Grün"_s, u"green"_s, PngData(32, 32, Qt::green));
        AddToken(u"T2"_s, u"2"_s, u"12"_s, u"Blau <b>"_s, u"blue"_s, PngData(12, 12, Qt::blue));
        TZubRecord link;
        link.SetValue(u"E_FELD"_s, u"MAT.M_ENUM"_s);
        link.SetValue(u"E_VALUE"_s, u"E1"_s);
        dbs.InsertRecord(u"ENUMLINK"_s, link);
        AddIcon(u"PIC"_s, PngData(32, 24, Qt::red), u"20"_s);
        AddText(u"ICONS.I_HINT"_s, u"20"_s, u"DE"_s, u"Warnung"_s);
        AddText(u"ICONS.I_HINT"_s, u"20"_s, u"EN"_s, u"Warning"_s);
        dbs.Commit();

        type.SetConfig(&m_config);
        type.SetDatabase(&dbs);
        pictures.SetConfig(&m_config);
        pictures.SetDatabase(&dbs);
    }

    // The writes in one write transaction.
    void InOneWrite(const std::function<void()> &writes)
    {
        dbs.StartTransaction();
        writes();
        dbs.Commit();
    }

    void TearDown() override
    {
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    void AddText(
        const QString &field, const QString &number, const QString &language, const QString &text)
    {
        TZubRecord row;
        row.SetValue(u"S_FELD"_s, field);
        row.SetValue(u"S_TEXTNR"_s, number);
        row.SetValue(u"S_SPRACH"_s, language);
        row.SetValue(u"S_BENENN"_s, text);
        dbs.InsertRecord(u"SPRACHE"_s, row);
    }

    void AddToken(const QString &token, const QString &showIcon, const QString &textNumber,
        const QString &de, const QString &en, const QByteArray &png)
    {
        TZubRecord row;
        row.SetValue(u"E_NAME"_s, u"E1"_s);
        row.SetValue(u"E_TOKEN"_s, token);
        row.SetValue(u"E_TEXT"_s, textNumber);
        row.SetValue(u"E_SHOWICON"_s, showIcon);
        dbs.InsertRecord(u"ENUM"_s, row);
        if (!png.isEmpty()) {
            QBuffer data;
            data.setData(png);
            data.open(QIODevice::ReadOnly);
            dbs.WriteBlobFromStream(u"ENUM"_s, { u"E_NAME"_s, u"E_TOKEN"_s }, QString(), nullptr,
                data, u"E_ICONDATA"_s, { u"E1"_s, token });
        }
        AddText(u"ENUM.E_TEXT"_s, textNumber, u"DE"_s, de);
        AddText(u"ENUM.E_TEXT"_s, textNumber, u"EN"_s, en);
    }

    void AddIcon(const QString &name, const QByteArray &png, const QString &hint)
    {
        TZubRecord row;
        row.SetValue(u"I_ICON"_s, name);
        row.SetValue(u"I_HINT"_s, hint);
        dbs.InsertRecord(u"ICONS"_s, row);
        QBuffer data;
        data.setData(png);
        data.open(QIODevice::ReadOnly);
        dbs.WriteBlobFromStream(
            u"ICONS"_s, { u"I_ICON"_s }, QString(), nullptr, data, u"I_DATA"_s, { name });
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/values-h2-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    TDataTypeEnum type;
    TDataTypePicture pictures;
};

} // namespace valuestest
