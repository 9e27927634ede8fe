#pragma once

// Small node classes for the tests of the layout model: a layout root with a
// name, a unit system and a landscape switch; a page with properties of
// every stored kind; a node whose save fails (standing in for a
// configuration write that fails half-way). They are registered in the
// print class registry after the start-up registration.

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_registry.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"

#include "support/zub_test_files.h"

#include <QString>

namespace printtest
{

class TTestLayoutRoot : public TPrintNodeClass<TTestLayoutRoot, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestLayoutRoot";

    explicit TTestLayoutRoot(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Name(new TPrintPropertyString(QStringLiteral("Name"), this, QStringLiteral("!!Name")))
        , Unit(new TPrintPropertyMassSystem(
              QStringLiteral("MassSystem"), this, QStringLiteral("!!Maßsystem")))
        , Landscape(new TPrintPropertyBoolWithParent(
              QStringLiteral("QuerDruck"), this, QStringLiteral("!!Querformat")))
    {
    }
    bool IsLayoutRoot() const override { return true; }
    int MassSystem() override { return Unit->Value; }

    TPrintPropertyString *Name;
    TPrintPropertyMassSystem *Unit;
    TPrintPropertyBoolWithParent *Landscape;
};

class TTestLayoutPage : public TPrintNodeClass<TTestLayoutPage, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestLayoutPage";

    explicit TTestLayoutPage(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Name(new TPrintPropertyString(QStringLiteral("Name"), this, QStringLiteral("!!Name")))
        , Landscape(new TPrintPropertyBoolWithParent(
              QStringLiteral("QuerDruck"), this, QStringLiteral("!!Querformat")))
        , Counter(new TPrintPropertyPageCounter(
              QStringLiteral("PageCounter"), this, QStringLiteral("!!Seitenzähler")))
        , Rotation(new TPrintPropertyFlagOption(
              QStringLiteral("Option"), this, QStringLiteral("!!Drehung")))
        , Fill(new TPrintPropertyFillChar(
              QStringLiteral("FillChar"), this, QStringLiteral("!!Füllzeichen")))
        , Sides(new TPrintPropertySatz(
              QStringLiteral("PrintOnPages"), this, QStringLiteral("!!Drucken auf")))
        , AutoSize(new TPrintPropertyAutoPageSize(
              QStringLiteral("AutoPageSize"), this, QStringLiteral("!!Seitensteuerung")))
        , Booklet(new TPrintPropertyBroschuerendruck(
              QStringLiteral("BroschuerenFuellseite"), this, QStringLiteral("!!Broschürendruck")))
        , Setup(new TPrintPropertySetup(
              QStringLiteral("Setup"), this, QStringLiteral("!!Druckereinstellungen")))
        , Height(
              new TPrintPropertyDimension(QStringLiteral("Height"), this, QStringLiteral("!!Höhe")))
        , Copies(
              new TPrintPropertyInteger(QStringLiteral("Copies"), this, QStringLiteral("!!Kopien")))
    {
    }

    TPrintPropertyString *Name;
    TPrintPropertyBoolWithParent *Landscape;
    TPrintPropertyPageCounter *Counter;
    TPrintPropertyFlagOption *Rotation;
    TPrintPropertyFillChar *Fill;
    TPrintPropertySatz *Sides;
    TPrintPropertyAutoPageSize *AutoSize;
    TPrintPropertyBroschuerendruck *Booklet;
    TPrintPropertySetup *Setup;
    TPrintPropertyDimension *Height;
    TPrintPropertyInteger *Copies;
};

// A property whose save fails, as a configuration write that fails would.
class TFailingProperty : public TPrintPropertyClass<TFailingProperty, TPrintPropertyString>
{
public:
    static constexpr QStringView StaticClassName = u"TFailingProperty";
    using TPrintPropertyClass::TPrintPropertyClass;
    bool NotStored() const override { return false; }
    void SaveToConfig(TZubConfig &, const QString &) override
    {
        throw QKException(QStringLiteral("write failed"));
    }
};

class TTestFailingNode : public TPrintNodeClass<TTestFailingNode, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestFailingNode";
    explicit TTestFailingNode(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Broken(new TFailingProperty(QStringLiteral("Broken"), this, {}))
    {
    }
    TFailingProperty *Broken;
};

inline void RegisterTestClasses()
{
    registerPrintClasses();
    RegisterPrintClass<TTestLayoutRoot>(1);
    RegisterPrintClass<TTestLayoutPage>(1);
    RegisterPrintClass<TTestFailingNode>(1);
}

// A fresh project file holding the body (the XML of the keys below the root).
inline QString NewProjectFile(const QByteArray &body = QByteArray())
{
    const QString path = zubtest::NewFolder() + QStringLiteral("/layouts.qkk");
    zubtest::WriteBytes(path,
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VANDREL Version=\"1.1\">")
            + body + QByteArrayLiteral("</VANDREL>\n"));
    return path;
}

// The configuration of a project file, opened as the program opens it.
inline std::unique_ptr<TZubConfigExe> OpenProject(const QString &path)
{
    auto config = std::make_unique<TZubConfigExe>();
    config->OpenConfigFile(path, true);
    return config;
}

} // namespace printtest
