/*
 * Fills default layout objects with positions, texts and table columns. AddDefaultDataText makes a
 * new text object on the page, while PlacePageObject and BuildLevelColumns work on objects the
 * caller already has. A table has to be placed and given its font before BuildLevelColumns runs,
 * because column widths and row heights are computed from both at that moment.
 */
#include "print/zub_print_layout_builders.h"

#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_structure.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_print_partslist_objects.h"

#include "config/zub_config.h"
#include "model/zub_parts_list_layout.h"
#include "ui/zub_translate.h"

#include <cmath>

void PlacePageObject(TPrintPageObject &object, double x, double y, double width, double height)
{
    // The whole position is copied first so that its other settings, such as AutoHeightAllowed,
    // survive the change of place and size.
    TPrintPosition position = object.Pos->Position;
    position.X = x;
    position.Y = y;
    position.Width = width;
    position.Height = height;
    object.Pos->SetPosition(position);
}

TPrintDataTextObject *AddDefaultDataText(TPrintPage &page, const QString &name,
    const QList<TDefaultTextField> &fields,
    const std::function<QString(const QString &language)> &format)
{
    auto *object = new TPrintDataTextObject(&page);
    object->NameProperty()->Value = TranslateW(name);
    TPrintPropertyTextData &text = *object->Text;
    text.Clear();
    for (const TDefaultTextField &field : fields) {
        auto added = std::make_unique<TPrintPropertyTextDataField>();
        added->ValueTyp = field.Kind;
        added->Value = field.Value;
        text.AddField(std::move(added));
    }
    // The format function is called once per viewer language, so each language can arrange the
    // same fields in its own order.
    for (const QString &language : object->Config().GetViewerLanguages(false))
        text.FormatStringMulti.SetText(language, format(language));
    text.UserLanguage = -1;
    return object;
}

void BuildLevelColumns(TPrintViewerStkLstObject &table, const TStuecklistenFelder &level,
    const QString &language, const TPrintPropertyColor *backColor,
    const TPrintPropertyColorSecondRow *secondRowColor,
    const TPrintPropertyFontHeadline *headerFont)
{
    // Both lists hold visible fields only and run in step: entry i of each belongs to table column
    // i, which can differ from the field's index in the level.
    std::vector<const TStuecklistenFeld *> visible;
    std::vector<int> widths;
    for (int i = 0; i < level.Count(); ++i) {
        const TStuecklistenFeld *field = level.GetFeld(i);
        if (!field->Visible)
            continue;
        visible.push_back(field);
        widths.push_back(field->Width);
    }
    const std::vector<int> columns = ShareColumnWidths(widths, table.Pos->Position.Width);
    table.SetColumnCount(0);
    table.SetColumnCount(int(visible.size()));
    TPrintTableObjectRows &header = *table.GetHeaderRows();
    TPrintTableObjectRows &data = table.GetDataRows();
    header.SetRowCount(1);
    data.SetRowCount(1);
    // Row height follows the font size: 8 gives 50, 12 gives 75. The absolute value keeps the
    // height positive for a negative size.
    const int height = int(std::lround(50.0 * std::abs(table.Font->Font.Size()) / 8.0));
    header.GetRow(0)->SetHeight(height);
    data.GetRow(0)->SetHeight(height);
    // Header and data cells share these defaults; without a given colour the cell keeps the one it
    // has.
    const auto defaults = [&](TPrintTableObjectCell &cell) {
        cell.Frame->Frame.SetKind(fkContour);
        cell.Frame->Frame.SetLineWidth(1);
        cell.Align->SetAlign(0);
        cell.Align->SetMargins(10, 10, 10, 10);
        cell.WordWrap->Value = true;
        if (backColor)
            cell.BackColor->Assign(*backColor);
        if (secondRowColor)
            cell.BackColorSecondRow->Assign(*secondRowColor);
    };
    const QStringList languages
        = language.isEmpty() ? table.Config().GetViewerLanguages(false) : QStringList();
    for (size_t i = 0; i < visible.size(); ++i) {
        TPrintTableObjectCell &head = *header.GetRow(0)->GetCell(int(i));
        defaults(head);
        // Without an active headline font the header keeps its own font and gains the bold bit,
        // its other style bits untouched.
        if (headerFont && headerFont->IsActive)
            head.Font->Font.Assign(headerFont->Font);
        else
            head.Font->Font.SetStyle(quint8(head.Font->Font.Style() | 1));
        head.Text->Clear();
        if (language.isEmpty()) {
            // the caption in the language the page prints in
            for (const QString &each : languages)
                head.Text->FormatStringMulti.SetText(each, visible[i]->Caption.GetText(each));
            head.Text->UserLanguage = -1;
        } else {
            // For a fixed language the caption becomes a plain text field, so it no longer depends
            // on the language of the print.
            head.Text->UserLanguage = 0;
            head.Text->AddField(TPrintViewerStkLstObject::MakeFixedTextField(
                visible[i]->Caption.GetText(language)));
        }
        // The data cell below gets the same width, which keeps header and data columns aligned.
        head.Width->Value = columns[i];
        TPrintTableObjectCell &cell = *data.GetRow(0)->GetCell(int(i));
        defaults(cell);
        cell.Text->Clear();
        cell.Text->UserLanguage = 0;
        // The data cell refers to the column by field name, so it follows the field and not its
        // place in the level.
        cell.Text->AddField(TPrintViewerStkLstObject::MakeColumnField(visible[i]->Name()));
        cell.Width->Value = columns[i];
    }
}
