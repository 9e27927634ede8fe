/*
 * Answers the plug-in interface's calls by passing them to the form that is the interface's owner
 * at that moment. Owner() finds this form afresh on each call; order calls go straight to it,
 * pickers take it as their first argument, and text and picture calls go on to its display object.
 * A missing form or display object is no error here: the caller gets false, 0, an empty value or
 * no action. RegisterPluginHostServices() has to run before the interface can reach these services
 * and the two providers for configuration and database.
 */
#include "app/widgets/zub_api_host_services.h"

#include "catalogue/zub_value_pictures.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "model/zub_record.h"
#include "partslist/widgets/zub_select_entries_with_tree.h"
#include "partslist/widgets/zub_select_parts_list_entries.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/widgets/zub_form.h"

#include <QBuffer>

namespace
{

// A service object of the owner form; null where the form has none (the
// getters of the form raise then).
template <class T, class Get> T *OfForm(TZubForm *form, Get get)
{
    // Covers both a missing owner and one that is not a TZubForm, since the qobject_cast in the
    // callers gives null for either.
    if (form == nullptr)
        return nullptr;
    try {
        return get(*form);
    } catch (const QKException &) {
        // Only QKException is turned into null; an exception of another type still reaches the
        // caller.
        return nullptr;
    }
}

TVisObject *VisOf(TZubForm *form)
{
    return OfForm<TVisObject>(form, [](TZubForm &f) { return f.GetVisObject(); });
}

QString DataBaseLanguageOf(TZubForm *form)
{
    QString language;
    if (form == nullptr)
        return language;
    try {
        form->GetDataBaseLanguage(language);
    } catch (const QKException &) {
        // The getter fills the string by reference, so it is emptied here in case something was
        // written before the exception.
        language.clear();
    }
    return language;
}

} // namespace

// The result can be null and is not kept between calls, so a change of owner form takes effect
// with the next call. Every caller has to test it or hand it to a helper that does.
TZubForm *TProgramApiHostServices::Owner()
{
    return qobject_cast<TZubForm *>(GetGlobalApiOwnerForm());
}

// --- the order page -------------------------------------------------------------------------

int TProgramApiHostServices::NewBasket()
{
    TZubForm *owner = Owner();
    // 0 is the answer without an owner form.
    return owner != nullptr ? owner->NewOrder() : 0;
}

bool TProgramApiHostServices::ExportBasket(const QString &text)
{
    TZubForm *owner = Owner();
    return owner != nullptr && owner->OpenOrder(text);
}

void TProgramApiHostServices::DeleteBasket()
{
    if (TZubForm *owner = Owner())
        owner->CloseOrder();
}

void TProgramApiHostServices::SendBasket()
{
    if (TZubForm *owner = Owner())
        owner->SendOrder();
}

bool TProgramApiHostServices::OrderBasket(QString &text1, QString &text2)
{
    TZubForm *owner = Owner();
    return owner != nullptr && owner->TransferOrder(text1, text2);
}

// --- the entry pickers ----------------------------------------------------------------------

bool TProgramApiHostServices::SelectPartsListEntries(const QString &caption, const QString &title,
    const QString &text1, const QString &text2, const TZubRecords *rows1, const TZubRecords *rows2,
    int flag, TZubRecords &chosen)
{
    TZubForm *owner = Owner();
    if (owner == nullptr)
        return false;
    // Stands in for a row list passed as null, because the picker is given references and a null
    // pointer must not be dereferenced.
    const TZubRecords none;
    // The leading :: is needed: inside the class the plain name finds this method, not the free
    // function. Note the order too: text2 goes before text1. The number becomes a yes or no, so 0
    // gives false and 2 gives true.
    return ::SelectPartsListEntries(owner, caption, title, chosen, flag != 0,
        rows1 != nullptr ? *rows1 : none, rows2 != nullptr ? *rows2 : none, text2, text1);
}

bool TProgramApiHostServices::SelectPartsListEntriesWithTree(const QString &caption,
    const QString &title, const QString &text1, const QString &text2, bool flag, QString &text3,
    QString &text4, const TZubRecords *rows, TZubRecords &chosen)
{
    TZubForm *owner = Owner();
    if (owner == nullptr)
        return false;
    const TZubRecords none;
    // As in the picker without a tree, text2 is passed ahead of text1.
    return ::SelectPartsListEntriesWithTree(owner, caption, title, chosen,
        rows != nullptr ? *rows : none, text3, text4, flag, text2, text1);
}

// --- the display object ---------------------------------------------------------------------

QString TProgramApiHostServices::GetFieldDisplayText(
    const QString &table, const QString &field, const QString &value, const QString &language)
{
    TVisObject *vis = VisOf(Owner());
    return vis != nullptr ? vis->GetFieldDisplayText(table, field, value, language) : QString();
}

// The picture is returned as the bytes of a PNG file, written in memory. An empty array means
// there was no display object, no picture was found or the encoding failed.
QByteArray TProgramApiHostServices::GetEnumPicture(const QString &source, int number, bool flag)
{
    TVisObject *vis = VisOf(Owner());
    TQKPng picture;
    if (vis == nullptr || !vis->GetEnumPictureFromSource(picture, source, flag, number))
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return picture.Image.save(&buffer, "PNG") ? bytes : QByteArray();
}

QString TProgramApiHostServices::GetEnumText(const QString &enumName, const QString &token, bool)
{
    // The owner is fetched once, so that the display object and the database language come from
    // the same form. The unnamed bool parameter has no effect.
    TZubForm *owner = Owner();
    TVisObject *vis = VisOf(owner);
    return vis != nullptr
        ? vis->GetEnumTokenText(enumName, token, QString(), DataBaseLanguageOf(owner))
        : QString();
}

QString TProgramApiHostServices::GetEnumTextEx(const QString &enumName, const QString &token,
    const QString &defaultText, const QString &language)
{
    // The default text is only handed to the display object; without one the result is empty, not
    // the default.
    TVisObject *vis = VisOf(Owner());
    return vis != nullptr ? vis->GetEnumTokenText(enumName, token, defaultText, language)
                          : QString();
}

QString TProgramApiHostServices::GetHtmlText(const QString &table, const QString &field,
    const QString &value, const QString &language, bool flag)
{
    TZubForm *owner = Owner();
    TVisObject *vis = VisOf(owner);
    if (vis == nullptr)
        return QString();
    // The configuration is optional, unlike the display object: without it the text is still
    // built, with a null description. The local dictionary holds its reference until GetHtmlText
    // has returned.
    TZubConfig *config = OfForm<TZubConfig>(owner, [](TZubForm &f) { return f.GetConfig(); });
    const IRefZubDataBaseDescription dictionary
        = config != nullptr ? config->GetDataBaseDescriptionRef() : IRefZubDataBaseDescription();
    return vis->GetHtmlText(table, field, value, TVisObject::TypeOfField, flag,
        dictionary ? dictionary->GetDescription() : nullptr, language);
}

QString TProgramApiHostServices::GetPrintText(
    const QString &table, const QString &field, const QString &value, const QString &language)
{
    TVisObject *vis = VisOf(Owner());
    return vis != nullptr ? vis->GetPrintText(table, field, value, language) : QString();
}

void TProgramApiHostServices::GetEnumTexts(
    const QStringList &values, const QString &text, QStringList &list1, QStringList &list2)
{
    // Emptied before the owner is looked up, so that without a display object the caller gets two
    // empty lists and not its earlier entries.
    list1.clear();
    list2.clear();
    if (TVisObject *vis = VisOf(Owner()))
        vis->FillEnumValueLists(values, list1, list2, true, text);
}

// --- languages ------------------------------------------------------------------------------

QString TProgramApiHostServices::GetDataBaseLanguage()
{
    return DataBaseLanguageOf(Owner());
}

QString TProgramApiHostServices::GetDocumentLanguage()
{
    QString language;
    if (TZubForm *owner = Owner()) {
        try {
            owner->GetDokuLanguage(language);
        } catch (const QKException &) {
            language.clear();
        }
    }
    return language;
}

// --- registration ---------------------------------------------------------------------------

void RegisterPluginHostServices()
{
    // The providers work on the form they are handed, not on Owner(). A null or foreign object, or
    // a getter that raises QKException, gives null.
    SetApiConfigProvider([](QObject *ownerForm) -> TZubConfig * {
        return OfForm<TZubConfig>(
            qobject_cast<TZubForm *>(ownerForm), [](TZubForm &f) { return f.GetConfig(); });
    });
    SetApiDatabaseProvider([](QObject *ownerForm) -> TZubDbsBase * {
        return OfForm<TZubDbsBase>(
            qobject_cast<TZubForm *>(ownerForm), [](TZubForm &f) { return f.GetDbs(); });
    });
    // Static because its address is handed out and must stay valid after this function returns. A
    // repeated call registers the same object again.
    static TProgramApiHostServices services;
    SetApiHostServices(&services);
}
