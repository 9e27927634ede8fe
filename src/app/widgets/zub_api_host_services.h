#pragma once

// What plug-ins reach of the running program through the API library's
// callbacks and host function record: the owner form's configuration,
// database object, display object and languages, its order page and the
// parts-list entry pickers. The owner form is the form that owns the plug-in
// manager (the main window); everything is looked up at the moment of the
// call.

#include "plugins/zub_api_host.h"

class TZubForm;

class TProgramApiHostServices final : public IZubApiHostServices
{
public:
    // The order page of the owner form.
    int NewBasket() override;
    bool ExportBasket(const QString &text) override;
    void DeleteBasket() override;
    void SendBasket() override;
    bool OrderBasket(QString &text1, QString &text2) override;

    // The entry pickers: text1 and text2 are the assembly and its version
    // (the root the tree picker starts at), rows1 the preselected rows and
    // rows2 the rows offered (all when null); flag: more than one row may be
    // chosen.
    bool SelectPartsListEntries(const QString &caption, const QString &title, const QString &text1,
        const QString &text2, const TZubRecords *rows1, const TZubRecords *rows2, int flag,
        TZubRecords &chosen) override;
    // text3 and text4 come back as the assembly and version the user ended at.
    bool SelectPartsListEntriesWithTree(const QString &caption, const QString &title,
        const QString &text1, const QString &text2, bool flag, QString &text3, QString &text4,
        const TZubRecords *rows, TZubRecords &chosen) override;

    // The display object: (table, field, value, language) for the texts; the
    // enumeration picture of "ENUM,<enumeration>,<token>" at the height
    // number (as an icon with flag) as PNG file bytes; the enumeration texts
    // (enumeration, token[, default text, language]); the tokens and texts of
    // the enumerations named in values in the language text.
    QString GetFieldDisplayText(const QString &table, const QString &field, const QString &value,
        const QString &language) override;
    QByteArray GetEnumPicture(const QString &source, int number, bool flag) override;
    QString GetEnumText(const QString &enumName, const QString &token, bool flag) override;
    QString GetEnumTextEx(const QString &enumName, const QString &token, const QString &defaultText,
        const QString &language) override;
    QString GetHtmlText(const QString &table, const QString &field, const QString &value,
        const QString &language, bool flag) override;
    QString GetPrintText(const QString &table, const QString &field, const QString &value,
        const QString &language) override;
    void GetEnumTexts(const QStringList &values, const QString &text, QStringList &list1,
        QStringList &list2) override;

    QString GetDataBaseLanguage() override;
    QString GetDocumentLanguage() override;

private:
    static TZubForm *Owner();
};

// Hands the plug-in host its providers: the owner form's configuration and
// database object, and the services above. Called once by the composition
// root.
void RegisterPluginHostServices();
