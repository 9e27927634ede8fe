/*
 * Each test gets its own database and folders, because gtest builds a new fixture object per test.
 * SetUp first writes a project configuration to disk, then opens it, connects `dbs` through it and
 * creates the tables; a later step relies on the earlier ones. The question script is registered
 * through a global pointer, so code under test reaches it without a parameter, and TearDown takes
 * it out again. Derived fixtures add row builders for their own table and check results by
 * counting stored rows through `dbs`.
 */
#pragma once

// A catalogue in a real H2 database in a temporary folder with the document
// tables (DOKU, KAPITEL, DOKULINK) of the program's own data dictionary and a
// document pool folder beside it. The questions the record model asks are
// answered from a script and counted.

#include "authoring/zub_authoring_services.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_exe.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace docpooltest
{

using namespace Qt::StringLiterals;

// Answers the choices from a queue (Cancel when it is empty) and keeps the
// texts asked.
class TScriptedQuestions : public IZubAuthoringQuestions
{
public:
    std::deque<int> answers;
    // Used up by ChooseWithCheck independently of `answers`. With this queue empty the caller's
    // `checked` keeps the value it came in with.
    std::deque<bool> checks;
    QStringList asked;

    int Choose(const QString &text, const QStringList &items) override
    {
        asked.append(text);
        Q_UNUSED(items);
        if (answers.empty())
            return -1;
        // Copied before the pop, because front() returns a reference to the element that
        // pop_front() destroys.
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    int ChooseWithCheck(const QString &text, const QStringList &items, const QString &checkText,
        bool &checked) override
    {
        Q_UNUSED(checkText);
        if (!checks.empty()) {
            checked = checks.front();
            checks.pop_front();
        }
        return Choose(text, items);
    }
};

class DocPoolH2 : public testing::Test
{
protected:
    // H2 runs in Java, so the virtual machine has to exist before the first SetUp connects.
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    void SetUp() override
    {
        RegisterDatabaseDrivers();
        ASSERT_TRUE(m_tmp.isValid());
        ASSERT_TRUE(QDir().mkpath(Pool()));
        ASSERT_TRUE(QDir().mkpath(Src()));
        QString projectPath;
        {
            // The inner scope ends the life of `project` before `m_config` opens the same path
            // below.
            TZubConfigXMLFast project;
            projectPath = zubtest::BeginH2Project(project, m_tmp.path());
            project.WriteString(u"DATABASE\\Doku\\PDFPath"_s, Pool());
            project.WriteStrings(u"VIEWER\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
            project.EndCache();
        }
        ASSERT_TRUE(m_config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&m_config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        // A test that touches a further table has to add it to this list.
        const QStringList tables { u"SPRACHE"_s, u"KEYVALUE"_s, u"DOKU"_s, u"KAPITEL"_s,
            u"DOKULINK"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0));
        SetAuthoringQuestions(&questions);
    }

    void TearDown() override
    {
        SetAuthoringQuestions(nullptr);
        // Resets a copy function a test may have installed, so that it does not reach into the
        // next test.
        SetDocumentCopy(nullptr);
        // A test that ends early can leave nested transactions open, so they are rolled back level
        // by level before the connection is closed.
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    QString Pool() const { return m_tmp.path() + u"/pool"_s; }
    // Without a name this is the source folder itself; Src(u"Docs"_s) gives `src/Docs` below the
    // temporary folder.
    QString Src(const QString &name = QString()) const
    {
        return m_tmp.path() + u"/src"_s + (name.isEmpty() ? QString() : u"/"_s + name);
    }

    static void Write(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // A failed ASSERT leaves just this helper; the calling test runs on with the failure
        // recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(path);
        file.write(bytes);
    }
    static QByteArray Read(const QString &path) { return zubtest::ReadBytes(path); }

    // Rows of the table with the values.
    int Count(const QString &table, const QStringList &names, const QStringList &values)
    {
        TZubRecords rows;
        // `names` and `values` belong together by position, and ReadRecords takes the values
        // first.
        dbs.ReadRecords(rows, table, values, names);
        return rows.Count();
    }
    int CountAll(const QString &table) { return dbs.GetRecordCount(table); }

    // The table made again with the field of the size.
    void ResizeField(const QString &table, const QString &field, int size)
    {
        const IRefZubDataBaseDescription dictionary = m_config.GetDataBaseDescriptionRef();
        // The new size is set on a copy of the table description, not through the dictionary's
        // pointer. Add rows after this call, since the table is made anew.
        TZubDataBaseTable copy(*dictionary->GetDescription()->FindTable(table));
        copy.FindField(field)->SetSize(size);
        dbs.CreateTable(copy, nullptr, TZubCreateTableMode::CreateOrClear);
    }

    void AddDoku(const QString &language, const QString &number, const QString &file)
    {
        TZubRecord row;
        row.SetValue(u"D_SPRACH"_s, language);
        row.SetValue(u"D_NR"_s, number);
        row.SetValue(u"D_VER"_s, QString());
        row.SetValue(u"D_TITEL"_s, number);
        row.SetValue(u"D_FILE"_s, file);
        dbs.InsertRecord(u"DOKU"_s, row);
    }

    // Declared first and therefore destroyed last, after the configuration and the database object
    // that work with files in this folder.
    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/docpool-h2-XXXXXX"_s };
    TZubConfigExe m_config;
    TZubDbsExe dbs;
    TScriptedQuestions questions;
};

} // namespace docpooltest
