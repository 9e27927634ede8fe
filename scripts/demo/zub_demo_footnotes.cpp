/*
 * Prepares an edition's parts-list print for footnotes in two halves that have to agree: a
 * tab-separated UTF-8 text file, and a print layout whose added page asks for the field
 * [FUSSNOTEN].[TEXT]. WriteDemoFootnotes writes the text file first, then builds the default
 * layout in memory, adds the footnote page to its first child, and stores the file's name and the
 * layout through one configuration object. The edition's data folder must exist beforehand, since
 * opening the text file does not create it.
 */
#include "zub_demo_footnotes.h"

#include "zub_demo_editions.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_exception.h"
#include "print/runs/zub_print_stk_liste.h"
#include "print/zub_print_layout_builders.h"
#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_registry.h"
#include "print/zub_print_layout_table.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"
#include "ui/zub_translate.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

// The places of the parts-list print's pages (tenths of a millimetre, A4
// landscape), as the built-in layout has them.
constexpr int Left = 150;
constexpr int AreaY = 200;
// The table ends at 150 + 2550 = 2700 of the page's 2970 across and at 200 + 1700 = 1900 of its
// 2100 down.
constexpr int AreaWidth = 2550;
constexpr int AreaHeight = 1700;

// A page after the list, headed as the list's pages are, with the footnote
// table; printed while footnotes remain.
void AddFootnotePage(TPrintConfigStkListe &layout, TPrintConfigBaseObject &section)
{
    auto *page = new TPrintPage(&section);
    page->NameProperty()->Value = TranslateW(u"!!Fußnoten"_s);
    page->UseDataState->Value = true;
    layout.AddPageHeader(*page, layout.Config().ReadBool(u"VIEWER\\MitKennung"_s, false));

    auto *table = new TPrintFootNodeTable(page);
    PlacePageObject(*table, Left, AreaY, AreaWidth, AreaHeight);
    table->SetColumnCount(0);
    table->SetColumnCount(1);
    TPrintTableObjectRows &header = *table->GetRowGroup(TPrintTableObject::HeaderGroup);
    TPrintTableObjectRows &data = *table->GetRowGroup(TPrintTableObject::DataGroup);
    header.SetRowCount(1);
    data.SetRowCount(1);
    header.GetRow(0)->SetHeight(60);
    data.GetRow(0)->SetHeight(50);
    TPrintTableObjectCell &head = *header.GetRow(0)->GetCell(0);
    head.Frame->Frame.SetKind(fkContour);
    head.Frame->Frame.SetLineWidth(1);
    head.Align->SetMargins(10, 10, 10, 10);
    // Or-ing in the bit keeps the style the font already has: 2 becomes 3, and 1 stays 1.
    head.Font->Font.SetStyle(quint8(head.Font->Font.Style() | 1));
    head.Text->Clear();
    // The heading is stored once per viewer language, whereas the page's name above holds a single
    // text.
    for (const QString &language : table->Config().GetViewerLanguages(false))
        head.Text->FormatStringMulti.SetText(language, TranslateW(u"!!Fußnoten"_s, language));
    head.Text->UserLanguage = -1;
    head.Width->Value = AreaWidth;
    // the plug-in's field: the lines of the footnote that fit the page
    TPrintTableObjectCell &cell = *data.GetRow(0)->GetCell(0);
    cell.Align->SetMargins(10, 5, 10, 5);
    cell.WordWrap->Value = true;
    cell.Text->Clear();
    cell.Text->UserLanguage = 0;
    // The field is filled in before the move, as the pointer must not be used after it.
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkDatabase;
    field->Value = u"[FUSSNOTEN].[TEXT]"_s;
    cell.Text->AddField(std::move(field));
    cell.Text->FormatString = u"%1"_s;
    cell.Width->Value = AreaWidth;
}

} // namespace

namespace ZubDemo
{
QString FootnoteFile()
{
    return CustomerEditionFolder() + u"/Fussnoten.txt"_s;
}

// A note must hold no tab and no line break, because WriteDemoFootnotes puts each on one
// tab-separated line.
QStringList Footnotes()
{
    return { u"Verwenden Sie nur Originalersatzteile von Vandrel.|Teile anderer Hersteller "
             u"können die Sicherheit der Maschine beeinträchtigen."_s,
        u"Geben Sie bei jeder Bestellung die Maschinennummer und die Position an."_s };
}
} // namespace ZubDemo

void WriteDemoFootnotes(const QString &folder, const QString &projectFile)
{
    // every assembly's parts list gets the footnotes ("*": every module and
    // version)
    QString text = u"# Fußnoten der Stücklistendrucke: Baugruppe, Version, Text ('|' trennt "
                   u"die Zeilen)\n"_s;
    for (const QString &note : ZubDemo::Footnotes())
        text += u"*\t*\t"_s + note + u'\n';
    QFile file(folder + u'/' + ZubDemo::FootnoteFile());
    // A failed open or write raises before the project file is opened, so its settings stay as
    // they were.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text.toUtf8()) < 0)
        throw QKException(u"the demo's footnote file cannot be written: "_s + file.fileName());
    file.close();

    // WriteDemoLayouts makes the same check, so the two can run in either order in one process.
    if (!PrintClassesRegistered())
        registerPrintClasses();
    TZubConfigExe config;
    config.OpenConfigFile(projectFile, true);
    TPrintConfigList layouts(nullptr, &config);
    // Declared after the configuration and the list, the layout is destroyed before both of them.
    auto layout = std::make_unique<TPrintConfigStkListe>(nullptr);
    layout->SetParent(&layouts);
    layout->BuildDefaultLayout();
    // The default layout has to be built by now, as its child 0 is dereferenced here.
    AddFootnotePage(*layout, *layout->GetChild(0));
    zubconfig::InUpdate(config, [&] {
        // The project file gets the name with backslashes, "Kunde\Fussnoten.txt", while the file
        // itself was opened with Qt's forward slashes.
        config.WriteString(u"PLUGINS\\Fussnoten\\Datei"_s,
            QString(ZubDemo::FootnoteFile()).replace(u'/', u'\\'));
    });
    SaveLayoutBranch(*layout, config, TPrintConfigStkListe::LayoutKey.toString());
    // the configuration keeps a copy of the project file before rewriting it
    QFile::remove(QString(projectFile).replace(u".qkk"_s, u".~qkk"_s));
}
