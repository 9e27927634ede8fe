/*
 * Holds what both order-list sources share: builders for layout nodes, the hook to the field
 * choice dialog and the factory that picks the source from the configuration. The builders create
 * a node under the owner passed in, place it and write its caption once per viewer language.
 * Format texts refer to a text's fields by number (%1, %2), so a text's fields must be added in
 * the order its format expects. Where a node can't give a configuration, captions are built for
 * the current language alone.
 */
#include "quotation/zub_bestell_liste.h"

#include "quotation/zub_bestell_liste_normal.h"
#include "quotation/zub_bestell_liste_quote.h"

#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_multi_sprache.h"
#include "model/zub_parts_list_layout.h"
#include "orders/zub_order_kinds.h"
#include "print/zub_print_layout_data_text.h"
#include "print/zub_print_layout_page_objects.h"
#include "ui/zub_translate.h"

#include <utility>

using namespace Qt::StringLiterals;

// The text takes ownership of the field. As it goes behind the fields already there, its
// placeholder number is the field count after the call.
void AddDatabaseTextField(TPrintPropertyTextData &text, const QString &name)
{
    auto field = std::make_unique<TPrintPropertyTextDataField>();
    field->ValueTyp = tdkDatabase;
    field->Value = name;
    text.AddField(std::move(field));
}

TZubMultiSprache ViewerLanguageTranslations(TZubConfig &config, const QString &source)
{
    TZubMultiSprache texts;
    for (const QString &language : config.GetViewerLanguages(false))
        texts.SetText(language, TranslateW(source, language));
    return texts;
}

namespace
{

TOrderFieldChooser &Chooser()
{
    // Built on first use, so a registration that runs during static initialisation of another unit
    // still finds it constructed.
    static TOrderFieldChooser chooser;
    return chooser;
}

// The text in every interface language of the configuration (the current
// language without one).
TZubMultiSprache InEveryLanguage(TZubConfig *config, const QString &source)
{
    TZubMultiSprache texts;
    const QStringList languages
        = config ? config->GetViewerLanguages(false) : QStringList { GetLanguage() };
    for (const QString &language : languages)
        texts.SetText(language, TranslateW(source, language));
    return texts;
}

// Members without a parameter here keep the defaults of TPrintPosition; AutoHeightAllowed is one,
// and AddBand restores it.
TPrintPosition MakePosition(double x, double y, double width, double height, quint8 mode,
    bool autoHeight, double minimum, double maximum)
{
    TPrintPosition position;
    position.X = x;
    position.Y = y;
    position.Width = width;
    position.Height = height;
    position.Placement = mode;
    position.AutoHeight = autoHeight;
    position.HeightMin = minimum;
    position.HeightMax = maximum;
    return position;
}

void PlaceText(TPrintDataTextObject &text, double x, double y, double width, double height)
{
    // Starts from the object's current position, so placement mode, automatic height and height
    // limits stay as they were; just the rectangle changes.
    TPrintPosition position = text.Pos->Position;
    position.X = x;
    position.Y = y;
    position.Width = width;
    position.Height = height;
    text.Pos->SetPosition(position);
}

} // namespace

TZubBestellListeBase::TZubBestellListeBase() = default;

TZubBestellListeBase::~TZubBestellListeBase() = default;

void SetOrderFieldChooser(TOrderFieldChooser chooser)
{
    Chooser() = std::move(chooser);
}

QString TZubBestellListeBase::ChooseField(const QString &current, int mode)
{
    const TOrderFieldChooser &chooser = Chooser();
    // Calling an empty std::function would throw, so a chooser that was not registered is answered
    // with an empty name, the same as a cancelled choice.
    return chooser ? chooser(*this, current, mode) : QString();
}

QString TZubBestellListeBase::GetHigherLevelFieldName(const TStuecklistenFeld &field)
{
    // a usage column takes its value from the higher level: "TABLE.FIELD.V"
    return field.UsageKind != 0 ? field.Name() + u".V"_s : field.Name();
}

// Turns both a null node and a node whose Config() throws QKException into nullptr, which lets the
// builders test one condition.
TZubConfig *TZubBestellListeBase::ConfigOf(TPrintConfigBaseObject *node)
{
    if (!node)
        return nullptr;
    try {
        return &node->Config();
    } catch (const QKException &) {
        return nullptr;
    }
}

TPrintBand *TZubBestellListeBase::AddBand(TPrintConfigBaseObject *owner, const QString &caption,
    double x, double y, double width, double height, quint8 mode, bool autoHeight, double minimum,
    double maximum)
{
    auto *band = new TPrintBand(owner);
    band->NameProperty()->Value = TranslateW(caption);
    TPrintPosition position = MakePosition(x, y, width, height, mode, autoHeight, minimum, maximum);
    // SetPosition replaces the whole structure, so the flag the new band came with has to be
    // carried over, else MakePosition's default would overwrite it.
    position.AutoHeightAllowed = band->Pos->Position.AutoHeightAllowed;
    band->Pos->SetPosition(position);
    return band;
}

TPrintDataTextObject *TZubBestellListeBase::AddText(TPrintConfigBaseObject *owner, double x,
    double y, double width, double height, const QString &caption, int size, quint8 style)
{
    auto *text = new TPrintDataTextObject(owner);
    text->NameProperty()->Value = TranslateW(caption);
    PlaceText(*text, x, y, width, height);
    text->Font->Font.SetSize(size);
    text->Font->Font.SetStyle(style);
    text->Text->Clear();
    // Callers may pass an empty caption and replace this format afterwards, as AddHeaderFields
    // does.
    text->Text->FormatStringMulti = InEveryLanguage(ConfigOf(owner), caption);
    return text;
}

TPrintDataTextObject *TZubBestellListeBase::AddDataText(TPrintConfigBaseObject *owner, double x,
    double y, double width, double height, const QString &group, const QString &field, int size,
    quint8 style, bool framed, bool underlined)
{
    auto *text = new TPrintDataTextObject(owner);
    TZubConfig *config = ConfigOf(owner);
    // Without a configuration the field caption stays empty and the node is named by its group
    // caption alone, followed by a space.
    const QString fieldCaption
        = config ? GetFieldCaption(*config, group, config->GetViewerLanguage(), field) : QString();
    text->NameProperty()->Value = GetGroupCaption(group) + u' ' + fieldCaption;
    PlaceText(*text, x, y, width, height);
    text->Font->Font.SetSize(size);
    text->Font->Font.SetStyle(style);
    text->Text->Clear();
    // Goes with a text that has no caption per language; SetLabelSuffix changes it to -1 when it
    // adds one.
    text->Text->UserLanguage = 0;
    auto value = std::make_unique<TPrintPropertyTextDataField>();
    value->ValueTyp = tdkDatabase;
    value->Value = group + u'.' + field;
    text->Text->AddField(std::move(value));
    TPrintFrame &frame = text->Frame->Frame;
    // Framed wins when both flags are set; with neither, the frame stays as the object was
    // constructed.
    if (framed) {
        frame.SetKind(fkContour);
        frame.SetLineWidth(1);
    } else if (underlined) {
        frame.SetKind(fkCustom);
        frame.Bottom = { true, 1 };
        frame.LineWidth = 1;
    }
    return text;
}

void TZubBestellListeBase::SetLabelSuffix(TPrintDataTextObject &text, const QString &label)
{
    TZubMultiSprache format;
    TZubConfig *config = ConfigOf(&text);
    const QStringList languages
        = config ? config->GetViewerLanguages(false) : QStringList { GetLanguage() };
    // Gives "Tel: %1" for the label "Tel:". The %1 is the value field, so the text must already
    // hold it as its first field, as one made by AddDataText does.
    for (const QString &language : languages)
        format.SetText(language, TranslateW(label, language) + u" %1"_s);
    text.Text->FormatString.clear();
    text.Text->FormatStringMulti = format;
    text.Text->UserLanguage = -1;
}

void TZubBestellListeBase::AddCurrencySuffix(
    TPrintPropertyTextData &text, TZubConfig &config, const QString &currencyField)
{
    if (config.IsPriceWithCurrency())
        return;
    // The number is taken before the currency field is added: a column header without fields gets
    // " %1" and the currency then becomes field 1. Counted after the addition it would be " %2",
    // with no field behind it.
    const QString suffix = u" %"_s + QString::number(text.GetFieldCount() + 1);
    text.FormatString += suffix;
    // Built anew from the viewer languages; a text stored for another language is not carried
    // over.
    TZubMultiSprache format;
    for (const QString &language : config.GetViewerLanguages(false))
        format.SetText(language, text.FormatStringMulti.GetText(language) + suffix);
    text.FormatStringMulti = format;
    AddDatabaseTextField(text, currencyField);
}

TPrintDataTextObject *TZubBestellListeBase::AddPageNumber(TPrintPage *page)
{
    TPrintDataTextObject *text = AddText(page, 100, 1900, 500, 50, u"!!Seite"_s, 9, 0);
    text->Align->SetAlign(3);
    TZubMultiSprache format;
    TZubConfig *config = ConfigOf(page);
    const QStringList languages
        = config ? config->GetViewerLanguages(false) : QStringList { GetLanguage() };
    for (const QString &language : languages)
        format.SetText(language,
            TranslateW(u"!!Seite"_s, language) + u" %1 "_s + TranslateW(u"!!von"_s, language)
                + u" %2"_s);
    // Replaces the plain caption set by AddText, giving for example "Seite 3 von 7" on the third
    // of seven pages.
    text->Text->FormatStringMulti = format;
    // The order matters: Page fills %1 and AllPages fills %2.
    for (const QString &name : { u"Page"_s, u"AllPages"_s }) {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkFunction;
        field->Value = name;
        text->Text->AddField(std::move(field));
    }
    return text;
}

std::unique_ptr<TZubBestellListeBase> CreateBestellListe(
    TZubConfig *config, TPrintConfigBestell *owner)
{
    if (!config)
        return nullptr;
    // A missing setting counts as false and so selects the basket source, which needs no owner.
    if (config->ReadBool(u"DATABASE\\Bestellung\\QuotationSystem"_s, false))
        return std::make_unique<TZubBestellListeQuote>(owner);
    return std::make_unique<TZubBestellListeNormal>();
}
