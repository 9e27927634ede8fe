#pragma once

// A catalogue with schematic tables in a real H2 database in a temporary
// folder, built from the program's own data dictionary, with helpers that
// write rows from short field lists, hide rows through the display filter
// and answer the main window's "is it shown" events.

#include "catalogue/zub_dbs_exe.h"
#include "catalogue/zub_filter.h"
#include "catalogue/zub_filter_types.h"
#include "model/zub_record.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "database/zub_dbs_drivers.h"
#include "java_test_util.h"
#include "schematics/zub_edocu_mechanik_links.h"
#include "search/zub_module_search_cache.h"
#include "support/zub_h2_project.h"
#include "support/zub_test_files.h"
#include "ui/zub_app_events.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace schematicstest
{

using namespace Qt::StringLiterals;

using TFields = std::initializer_list<std::pair<QString, QString>>;

// From now on rows of the table whose field holds "HIDE" fail the display
// filter of the database.
inline void HideRowsMarked(TZubDbsBase &dbs, const QString &table, const QString &field)
{
    auto typ = std::make_unique<TZubFilterTyp>();
    typ->Filtername = u"Hide"_s;
    typ->Art = 1; // text
    typ->FilterLogic = 1; // leave out what matches
    typ->FilterAktiv = true;
    typ->FilterValue = QStringList { u"HIDE"_s };
    auto item = std::make_unique<TZubFilterItem>();
    item->Tabelle = table;
    item->Von = field;
    typ->Items.Add(std::move(item));
    TZubFilter *filter = dbs.GetFilter();
    filter->AddFilterTyp(std::move(typ));
    filter->SetEnabled(true);
    ASSERT_TRUE(filter->IsActive());
}

class SchematicsH2 : public testing::Test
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
            project.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s, u"FR"_s, u"IT"_s });
            project.WriteStrings(u"DATABASE\\LANGUAGESFALLBACK"_s, { u"FR"_s });
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(projectPath, true));
        dbs.SetConfig(&config);
        dbs.SetConnected(true);
        ASSERT_TRUE(dbs.IsConnected());
        const QStringList tables { u"ESTRUCT"_s, u"ESCHEMAENTRY"_s, u"ESCHEMAHEAD"_s, u"ESHEET"_s,
            u"EHOTSPOT"_s, u"EITEMS"_s, u"EITEMDATA"_s, u"ELINKS"_s, u"ECONNECTIONS"_s,
            u"EPARTLINK"_s, u"EPARTS"_s, u"EPARTDATA"_s, u"EMECHLINK"_s, u"ETRANS"_s, u"QKARRAY"_s,
            u"KATALOG"_s, u"MAT"_s, u"SPRACHE"_s, u"KEYVALUE"_s, u"TREEID"_s, u"TREEMOD"_s };
        QStringList errors;
        ASSERT_TRUE(dbs.UpdateStructureFromDictionary(false, &errors, QString(), &tables, 0))
            << errors.join(u'\n').toStdString();
        TModuleSearchCache::SetWalkBudget(0);
    }

    void TearDown() override
    {
        ZubAppEvents().Clear();
        SetEDocuPartsListLinker({});
        while (dbs.GetTransactionLevel() > 0)
            dbs.Rollback();
        dbs.SetConnected(false);
    }

    void Insert(const QString &table, TFields fields)
    {
        TZubRecord row;
        for (const auto &[name, value] : fields)
            row.SetValue(name, value);
        dbs.InsertRecord(table, row);
    }

    // A catalogue text (SPRACHE) of a multilingual field.
    void Text(
        const QString &field, const QString &number, const QString &language, const QString &text)
    {
        Insert(u"SPRACHE"_s,
            { { u"S_FELD"_s, field }, { u"S_TEXTNR"_s, number }, { u"S_SPRACH"_s, language },
                { u"S_BENENN"_s, text } });
    }

    void Head(const QString &schema, const QString &dataVersion, const QString &title = QString())
    {
        Insert(u"ESCHEMAHEAD"_s,
            { { u"EH_SCHEMA"_s, schema }, { u"EH_SCHEMAVER"_s, u"1"_s },
                { u"EH_DATAVER"_s, dataVersion }, { u"EH_TITLE"_s, title } });
    }

    void Translation(
        const QString &schema, const QString &textId, const QString &language, const QString &text)
    {
        Insert(u"ETRANS"_s,
            { { u"ET_SCHEMA"_s, schema }, { u"ET_SCHEMAVER"_s, u"1"_s }, { u"ET_TEXTID"_s, textId },
                { u"ET_LANG"_s, language }, { u"ET_TEXT"_s, text } });
    }

    void Item(const QString &schema, const QString &itemId, const QString &name,
        const QString &mainSheet = QString(), const QString &mainId = QString())
    {
        Insert(u"EITEMS"_s,
            { { u"EI_SCHEMA"_s, schema }, { u"EI_SCHEMAVER"_s, u"1"_s },
                { u"EI_ITEMTYPE"_s, u"B"_s }, { u"EI_ITEMID"_s, itemId }, { u"EI_NAME"_s, name },
                { u"EI_MAINSHEET"_s, mainSheet }, { u"EI_MAINID"_s, mainId } });
    }

    void MechLink(const QString &schema, const QString &lfdNr, const QString &assembly)
    {
        Insert(u"EMECHLINK"_s,
            { { u"EM_SCHEMA"_s, schema }, { u"EM_SCHEMAVER"_s, u"1"_s }, { u"EM_LFDNR"_s, lfdNr },
                { u"EM_KVARI"_s, assembly }, { u"EM_KVER"_s, u"1"_s } });
    }

    // A parts-list row of assembly/1 holding the material M/1 or the
    // sub-assembly S/1; the head row when child equals the assembly.
    void Row(const QString &assembly, const QString &lfdNr, const QString &child,
        const QString &material, const QString &equipment = QString())
    {
        Insert(u"KATALOG"_s,
            { { u"K_VARI"_s, assembly }, { u"K_VER"_s, u"1"_s }, { u"K_LFDNR"_s, lfdNr },
                { u"K_SACH"_s, child }, { u"K_SVER"_s, child.isEmpty() ? QString() : u"1"_s },
                { u"K_MATNR"_s, material },
                { u"K_MVER"_s, material.isEmpty() ? QString() : u"1"_s }, { u"K_MENGE"_s, u"1"_s },
                { u"K_BMK"_s, equipment } });
    }

    // From now on rows of the table whose field holds "HIDE" fail the
    // display filter.
    void HideMarkedRows(const QString &table, const QString &field)
    {
        HideRowsMarked(dbs, table, field);
    }

    // The main window's answers: these assemblies and schematics are shown
    // ("key/version").
    void ShowAssemblies(const QStringList &keys)
    {
        ZubAppEvents().OnCanShowAssembly
            = [keys](QObject *, bool &found, const QString &version, const QString &assembly) {
                  found = keys.contains(assembly + u'/' + version);
              };
    }
    void ShowSchematics(const QStringList &keys)
    {
        ZubAppEvents().OnCanShowSchematic
            = [keys](QObject *, bool &found, const QString &schema, const QString &version) {
                  found = keys.contains(schema + u'/' + version);
              };
    }

    QTemporaryDir m_tmp { zubtest::ScratchDir() + u"/schematics-XXXXXX"_s };
    TZubConfigExe config;
    TZubDbsExe dbs;
};

} // namespace schematicstest
