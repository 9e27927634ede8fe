#pragma once

// What the tests of the quantity dialog and the basket grid share: the demo
// catalogue in a real H2 database, optionally with the menus-and-windows test
// plug-in loaded three times, an order layout of material number, version,
// order number, quantity and unit, and the demo's real parts and materials.

#include "orders/zub_order_fields.h"
#include "orders/zub_simple_basket.h"

#include "foundation/text/zub_string_utils.h"
#include "model/zub_record.h"

#include "plugins/zub_plugin_buffers.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form.h"

#include "dialog_driver.h"
#include "zub_demo_h2.h"

#include <QFile>

#include <QLineEdit>
#include <QTest>

#include <optional>

namespace baskettest
{

using namespace Qt::StringLiterals;

struct TFieldSpec {
    QString Name;
    bool Editing = false;
    bool NoManEdit = false;
    bool Accumulation = false;
    bool MussFeld = false;
};

// An order layout of the catalogue-part kind.
inline void MakeLayout(TStuecklistenFelderTyp &layout, const QList<TFieldSpec> &specs)
{
    layout.Clear();
    for (const TFieldSpec &spec : specs) {
        auto field = std::make_unique<TStuecklistenFeldTyp>();
        field->SetTypName(BasketItemKind::Mechanik, spec.Name);
        field->Editing = spec.Editing;
        field->NoManEdit = spec.NoManEdit;
        field->Accumulation = spec.Accumulation;
        field->MussFeld = spec.MussFeld;
        field->Text.SetText(u"DE"_s, spec.Name);
        layout.Add(std::move(field));
    }
    layout.AddDataInfos.AddKind(BasketItemKind::Mechanik);
}

inline QList<TFieldSpec> StandardFields()
{
    return { { u"MAT.M_MATNR"_s }, { u"MAT.M_VER"_s }, { u"MAT.M_BESTNR"_s },
        { u"KATALOG.K_MENGE"_s, true }, { u"KATALOG.K_MENGEART"_s } };
}

// A part of the demo catalogue: its parts-list row and its material.
struct TDemoPart {
    TZubRecord Row;
    TZubRecord Material;
};

// The first parts-list row whose material may (or may not) be ordered and
// whose quantity is not 1, when asked.
inline std::optional<TDemoPart> FindDemoPart(TZubDbsBase &dbs, bool orderable, bool quantityNot1)
{
    TZubRecords rows;
    dbs.ReadAllRecords(rows, u"KATALOG"_s);
    for (int i = 0; i < rows.Count(); ++i) {
        const TZubRecord &row = *rows.GetRecord(i);
        if (row.ValueOrEmpty(u"K_MATNR"_s).isEmpty()
            || (quantityNot1 && StrToFloatDot(row.ValueOrEmpty(u"K_MENGE"_s)) == 1))
            continue;
        TDemoPart part;
        if (!dbs.ReadRecord(part.Material, u"MAT"_s,
                { row.ValueOrEmpty(u"K_MATNR"_s), row.ValueOrEmpty(u"K_MVER"_s) },
                { u"M_MATNR"_s, u"M_VER"_s }))
            continue;
        if (TextToBool(part.Material.ValueOrEmpty(u"M_BESTFLAG"_s)) != orderable)
            continue;
        part.Row = row;
        return part;
    }
    return std::nullopt;
}

// A program form at the top that answers with the test's plug-in manager, as
// the main window does.
class TPluginOwnerForm : public TZubForm
{
public:
    TAPIPluginManager *Plugins = nullptr;
    TAPIPluginManager *GetApiPluginManagerOrNil() override { return Plugins; }
};

// The demo catalogue with the menus-and-windows test plug-in loaded three
// times, as A, B and C at the indexes 0, 1 and 2, owned by a program form; the
// plug-in's exports arm its slots and tell what it saw.
class TDemoWithPlugins : public zubtest::TDemoH2Test
{
protected:
    void SetUp() override
    {
        TDemoH2Test::SetUp();
        // the formatting object reads the data dictionary, as at start-up
        vis.Reload();
        const QString folder = zubtest::NewFolder();
        for (const QString &name : { u"A"_s, u"B"_s, u"C"_s }) {
            ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZUB_TEST_PLUGIN_DIR) + u"/ZubPlugUi.so"_s,
                folder + u"/ZubPlugUi"_s + name + u".so"_s));
        }
        owner = std::make_unique<TPluginOwnerForm>();
        manager = std::make_unique<TAPIPluginManager>(owner.get());
        owner->Plugins = manager.get();
        // the main window's place: configuration, catalogue and formatting
        demo.Attach(*owner);
        manager->SetPluginFolder(folder);
        ASSERT_TRUE(manager->Init(0x1234, 0x5678, 1));
        ASSERT_EQ(manager->PluginCount(), 3);
    }
    void TearDown() override
    {
        owner->Plugins = nullptr;
        manager.reset();
        owner.reset();
        TDemoH2Test::TearDown();
    }

    template <class Fn> Fn Export(int plugin, const char *name)
    {
        return reinterpret_cast<Fn>(
            manager->GetPluginProc(manager->GetPlugin(plugin)->Module(), name));
    }
    void Arm(int plugin, int slot, int answer)
    {
        ASSERT_EQ(Export<int32_t (*)(int32_t, int32_t)>(plugin, "UiArm")(slot, answer), 1)
            << "the test plug-in has no entry for slot " << slot;
    }
    void SetTexts(int plugin, int slot, const QString &text, const QString &text2 = QString())
    {
        Export<void (*)(int32_t, const char16_t *, const char16_t *)>(plugin, "UiSetTexts")(
            slot, WideArg(text), WideArg(text2));
    }
    int Calls(int plugin, int slot)
    {
        return Export<int32_t (*)(int32_t)>(plugin, "UiCalls")(slot);
    }
    int Seen(int plugin, int slot) { return Export<int32_t (*)(int32_t)>(plugin, "UiSeen")(slot); }
    QString Argument(int plugin, int slot)
    {
        return WideTextOf(Export<const char16_t *(*)(int32_t)>(plugin, "UiArgument")(slot));
    }

    std::unique_ptr<TPluginOwnerForm> owner;
    std::unique_ptr<TAPIPluginManager> manager;
};

// Types into a line edit as the user does: selects everything, then keys.
inline void TypeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

} // namespace baskettest
