#include "print/zub_print_layout_provider.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <array>

using namespace Qt::StringLiterals;

namespace
{

constexpr quint8 AllKinds = 0x07;
constexpr quint8 CatalogueOnly = 0x01;

constexpr std::array<TPrintFieldFunction, 14> Functions = { {
    { u"Page", u"!!Seitennummer", AllKinds, 0 },
    { u"AllPages", u"!!Gesamtseiten", AllKinds, 0 },
    { u"Date", u"!!Datum", AllKinds, 0 },
    { u"DateDay", u"!!Datum (Tag)", AllKinds, 0 },
    { u"DateDay2Digits", u"!!Datum (Tag, Zweistellig)", AllKinds, 0 },
    { u"DateMonth", u"!!Datum (Monat)", AllKinds, 0 },
    { u"DateMonth2Digits", u"!!Datum (Monat, Zweistellig)", AllKinds, 0 },
    { u"DateYear", u"!!Datum (Jahr)", AllKinds, 0 },
    { u"DateYearShort", u"!!Datum (Jahr zweistellig)", AllKinds, 0 },
    { u"Time", u"!!Uhrzeit", AllKinds, 0 },
    { u"Chapters", u"!!Kapitelnummern", AllKinds, 0 },
    { u"CD_Kennung", u"!!Katalogkennung", AllKinds, 0 },
    { u"CD_KennungLang", u"!!CD/DVD Kennung (lang)", AllKinds, 0 },
    // The stored key is spelled so.
    { u"Hirarchy", u"!!Hierarchieebene", CatalogueOnly, 1 },
} };

} // namespace

TVisObject &TPrintDataObjectBase::GetVisObject()
{
    throw QKException(u"Kann kein gültiges VisObject-Object ermitteln"_s);
}

std::span<const TPrintFieldFunction> TPrintDataObjectBase::FieldFunctions()
{
    return Functions;
}

QString TPrintDataObjectBase::GetPlaceholderCaption(const QString &name)
{
    for (const TPrintFieldFunction &function : Functions) {
        if (function.Name == name)
            return TranslateW(function.DisplayName.toString());
    }
    return QString();
}
