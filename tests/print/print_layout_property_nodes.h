#pragma once

// A layout node that carries one of each of the font, geometry, colour,
// picture, data-bound text and filter properties, under the keys the
// layout nodes use; nested nodes of it inherit from each other. A root
// above them stands for the print run: it has a unit system and may hand
// out a data provider.

#include "print_layout_test_nodes.h"

#include "print/zub_print_layout_font.h"
#include "print/zub_print_layout_geometry.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_row_filter.h"
#include "print/zub_print_layout_text_data.h"

namespace printtest
{

class TPropertyNode : public TPrintNodeClass<TPropertyNode, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestPropertyNode";

    explicit TPropertyNode(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Font(new TPrintPropertyFont(QStringLiteral("Font"), this, QStringLiteral("!!Schriftart")))
        , HeaderFont(new TPrintPropertyFontHeadline(
              QStringLiteral("HeaderFont"), this, QStringLiteral("!!Schriftart (Überschrift)")))
        , Pos(new TPrintPropertyPosition(QStringLiteral("Pos"), this, QStringLiteral("!!Position")))
        , POffset(new TPrintPropertyOffset(
              QStringLiteral("POffset"), this, QStringLiteral("!!Seitenränder")))
        , Align(new TPrintPropertyAlign(
              QStringLiteral("Align"), this, QStringLiteral("!!Ausrichtung")))
        , Frame(new TPrintPropertyFrame(QStringLiteral("Frame"), this, QStringLiteral("!!Rahmen")))
        , PageSize(new TPrintPropertyPageSize(
              QStringLiteral("PageSize"), this, QStringLiteral("!!Seitengröße")))
        , BackColor(new TPrintPropertyColor(
              QStringLiteral("BackColor"), this, QStringLiteral("!!Hintergrundfarbe")))
        , SecondRow(new TPrintPropertyColorSecondRow(QStringLiteral("BackColorSecondRow"), this,
              QStringLiteral("!!Hintergrundfarbe (alternierend)")))
        , Picture(new TPrintPropertyGraphic(
              QStringLiteral("FileName"), this, QStringLiteral("!!Datei")))
        , Text(new TPrintPropertyTextData(QStringLiteral("Text"), this, QStringLiteral("!!Text")))
        , Filter(new TPrintPropertyRowFilter(
              QStringLiteral("Filter"), this, QStringLiteral("!!Filter")))
    {
    }

    TPrintPropertyFont *Font;
    TPrintPropertyFontHeadline *HeaderFont;
    TPrintPropertyPosition *Pos;
    TPrintPropertyOffset *POffset;
    TPrintPropertyAlign *Align;
    TPrintPropertyFrame *Frame;
    TPrintPropertyPageSize *PageSize;
    TPrintPropertyColor *BackColor;
    TPrintPropertyColorSecondRow *SecondRow;
    TPrintPropertyGraphic *Picture;
    TPrintPropertyTextData *Text;
    TPrintPropertyRowFilter *Filter;
};

// The top of a test layout: the configuration, the unit system and the
// run's provider (none unless a test gives one).
class TRunRoot : public TPrintNodeClass<TRunRoot, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestRunRoot";

    explicit TRunRoot(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
    {
    }
    TZubConfig &Config() override
    {
        return Configuration ? *Configuration : TPrintConfigBaseObject::Config();
    }
    int MassSystem() override { return Unit; }
    TPrintDataObjectBase *DataObject() override { return Provider; }

    TZubConfig *Configuration = nullptr;
    int Unit = MassSystemCm;
    TPrintDataObjectBase *Provider = nullptr;
};

inline void RegisterPropertyTestClasses()
{
    RegisterTestClasses();
    RegisterPrintClass<TPropertyNode>(1);
}

// Switches the default locale for the life of the object.
class TLocaleScope
{
public:
    explicit TLocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~TLocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

} // namespace printtest
