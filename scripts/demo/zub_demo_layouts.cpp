#include "zub_demo_layouts.h"

#include "print/zub_print_catalog_default.h"
#include "print/zub_print_catalog_indexes.h"
#include "print/zub_print_catalog_layout.h"
#include "print/zub_print_layout_field_lists.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_page_index.h"
#include "print/zub_print_stk_section.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"

using namespace Qt::StringLiterals;

QString ZubDemo::CatalogueLayoutName()
{
    return u"Ersatzteilkatalog"_s;
}

void WriteDemoLayouts(const QString &projectFile)
{
    if (!PrintClassesRegistered())
        registerPrintClasses();
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    TPrintConfigList layouts(nullptr, &config);
    auto *layout = new TPrintConfig(&layouts);
    // the contents, the parts lists with the outline, the keyword index
    BuildDefaultCatalogLayout(*layout);
    layout->NameProperty()->Value = ZubDemo::CatalogueLayoutName();
    // the title page in German and English
    AddDefaultTitleSection(
        *layout,
        [](const QString &language) {
            if (language == u"DE"_s)
                return u"Ersatzteilkatalog"_s;
            if (language == u"FR"_s)
                return u"Catalogue de pièces de rechange"_s;
            return u"Spare parts catalogue"_s;
        },
        2);
    // the keyword index sorted by the parts' texts, read again over every
    // row of the catalogue's assemblies
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        if (!dynamic_cast<TPrintKeywordIndexSection *>(layout->GetChild(i)))
            continue;
        auto *control = new TPrintDataControlSection(layout);
        control->NameProperty()->Value = u"Stichwortsteuerung"_s;
        control->StichWortRewind->Value = true;
        auto sort = std::make_unique<TPrintPropertyTextDataField>();
        sort->ValueTyp = tdkDatabase;
        sort->Value = u"MAT.M_TEXTNR"_s;
        control->StichWortSort->AddField(std::move(sort));
        for (int j = layout->IndexOfComponent(control); j > i; --j)
            layout->ExchangeChildren(j - 1, j);
        break;
    }
    AddDefaultPageIndexSection(*layout);
    // the output devices: the paper printer with a named setup the user
    // fills in with the printer of their choice
    auto *devices = new TPrintDeviceList(layout);
    auto *paper = new TPrintPaperDevice(devices);
    auto *setup = new TPrintDevSetup(paper);
    setup->Setup->Name = u"Papier-Drucker1"_s;
    // the keyword index and the page index stand in the contents and the
    // outline under their names
    for (int i = 0; i < layout->GetChildCount(); ++i) {
        auto *section = dynamic_cast<TPrintSection *>(layout->GetChild(i));
        if (!dynamic_cast<TPrintKeywordIndexSection *>(section)
            && !dynamic_cast<TPrintPageIndexSection *>(section))
            continue;
        TPrintPropertyMainIndexData &index = *section->MainIndexData;
        index.SectionIsInIndex = true;
        auto name = std::make_unique<TPrintPropertyTextDataField>();
        name->ValueTyp = tdkFixedText;
        name->Value = section->Name();
        index.AddField(std::move(name));
    }
    TPrintPropertyPDFBookMarks &marks = *layout->PDFBookMarks;
    marks.SectionsActive = true;
    marks.SectionText->Clear();
    auto column = std::make_unique<TPrintPropertyTextDataField>();
    column->ValueTyp = tdkDatabase;
    column->Value = u"Sections.Column1"_s;
    marks.SectionText->AddField(std::move(column));
    marks.SectionText->FormatString = u"%1"_s;
    zubconfig::InUpdate(config, [&] { layouts.SaveLayouts(config); });
}
