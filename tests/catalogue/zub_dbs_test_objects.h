#pragma once

// What the tests of the database object share with the tests against real
// databases: a configuration with a small data dictionary and a database
// object with the database front plugged in.

#include "catalogue/zub_dbs_base.h"
#include "catalogue/zub_dbs_nat.h"
#include "config/zub_config.h"

#include <memory>

namespace zubdbstest
{

using namespace Qt::StringLiterals;

// A configuration whose data dictionary holds the test tables:
// TEIL (T_NR key, text, integer, Boolean, price, enumeration list, blob,
// T_STAMP) and NOTIZ (no time stamp).
class TDbsTestConfig : public TZubConfigExe
{
protected:
    void FillDefaultDataBaseDescription(TZubDataBaseDescription &description, double) override
    {
        description.AddTable(u"TEIL"_s, u"!!Teil"_s, TableFlag::BuiltIn, 0);
        const auto field = [&](const char16_t *name, int size, TZubFeldTyp type) {
            description.AddField(u"TEIL"_s, QString::fromUtf16(name), QString(), size, type,
                FieldFlag::Default, 0, false);
        };
        field(u"T_NR", 10, FeldTyp::String);
        field(u"T_NAME", 20, FeldTyp::String);
        field(u"T_MENGE", 10, FeldTyp::Integer);
        field(u"T_AKTIV", 1, FeldTyp::Boolean);
        field(u"T_PREIS", 12, FeldTyp::Preis);
        field(u"T_LISTE", 200, FeldTyp::Aufzaehlungsliste);
        field(u"T_BILD", 0, FeldTyp::Blob);
        field(u"T_STAMP", 8, FeldTyp::String);
        description.AddIndex(u"TEIL"_s, { u"T_NR"_s }, true);

        description.AddTable(u"NOTIZ"_s, u"!!Notiz"_s, TableFlag::BuiltIn, 0);
        description.AddField(
            u"NOTIZ"_s, u"N_NR"_s, QString(), 10, FeldTyp::String, FieldFlag::Default, 0, false);
        description.AddField(
            u"NOTIZ"_s, u"N_TEXT"_s, QString(), 10, FeldTyp::String, FieldFlag::Default, 0, false);
        description.AddIndex(u"NOTIZ"_s, { u"N_NR"_s }, true);
    }
};

// The program's database object is a descendant too: it plugs in the front.
class TTestDbs : public TZubDbsBase
{
public:
    TTestDbs()
    {
        auto front = std::make_unique<TZubDbsNat>();
        m_nat = front.get();
        SetFront(std::move(front));
    }
    TZubDbsNat &Nat() const { return *m_nat; }

private:
    TZubDbsNat *m_nat = nullptr;
};

} // namespace zubdbstest
