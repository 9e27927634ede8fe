#pragma once

// The basket exporter: the current order (an order list with its addresses
// and header fields) written with the standard CSV or XML basket export
// setting into a file the user picks (or a format a plug-in offers), into a
// given file, or as the attachment of an e-mail whose text is the order.

#include "orders/zub_order_export_config.h"

#include "exchange/zub_base_exporter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTemporaryDir;
class TAPIPluginManager;
class TExportOrderData;
class TVisObject;
class TZubDbs;

// The order export into a folder or a list of texts.
class TZubOrderExporter : public TZubBaseExporter
{
public:
    // The folder is made when missing; the name is the given one, or a new
    // GUID name when the setting asks for one. Returns the name written.
    QString ExportToDirectory(TZubDbs *database, const QString &recordId, const QString &user,
        TZubExportConfigOrder &setting, const QString &folder, const QString &fileName,
        const QString &language, const TExportOrderData &data, TAPIPluginManager *plugins,
        TVisObject *vis);
    void ExportToList(TZubDbs *database, const QString &recordId, const QString &user,
        TZubExportConfigOrder &setting, QStringList &result, const QString &language,
        const TExportOrderData &data, TAPIPluginManager *plugins, TVisObject *vis);
};

class TShopBasketExporter
{
public:
    TShopBasketExporter();
    ~TShopBasketExporter();
    TShopBasketExporter(const TShopBasketExporter &) = delete;
    TShopBasketExporter &operator=(const TShopBasketExporter &) = delete;

    // The save dialog: filter and preselected index (from 1) in, the chosen
    // path out; empty when cancelled.
    using TAskFileName = std::function<QString(const QString &filter, int filterIndex)>;
    // An information for the user.
    using TInform = std::function<void(const QString &text)>;

    void Init(TZubDbs *database, TAPIPluginManager *plugins, TVisObject *vis);

    // Into the file, or without one into a new "<GUID>.xml" in the
    // temporary folder; the path written.
    QString ExportToFile(const QString &recordId, const QString &user, const TExportOrderData &data,
        const QString &filePath = QString());
    // Asks for a file and writes it (or hands it to the plug-ins of its
    // format); false when cancelled.
    bool ExportWithDialog(
        const QString &recordId, const QString &user, const TExportOrderData &data);
    // The order as attachment and text of an e-mail; true when sent (or
    // handed to the desktop's mail client, whose attachments then stay until
    // the program ends); the reason of a failure, which the user has been
    // shown, in LastError.
    bool SendByEmail(const QString &recordId, const QString &user, const QString &subject,
        const QString &receiver, const QString &sender, const TExportOrderData &data);
    // One export with the standard CSV or XML setting into the folder; the
    // name written.
    QString WriteOrderFile(bool csv, const QString &folder, const QString &fileName,
        const TExportOrderData &data, const QString &user, const QString &recordId);
    // The attachment in the temporary folder (a private one of this
    // exporter); its path. A failed export leaves no file.
    QString WriteTempOrderFile(bool csv, const TExportOrderData &data);
    // The order as text for the e-mail's body.
    void ExportBodyText(QStringList &lines, const TExportOrderData &data);
    // "EN" for mode 0, the current language for mode 1 and every other mode.
    QString LanguageForSetting(const TZubExportConfigOrder &setting) const;
    // Every plug-in's distinct non-empty value of the parameter; true when
    // there is one at least.
    bool CollectPluginParam(const QString &name, QStringList &values) const;
    // The filter of the save dialog: CSV, XML, then the plug-ins' formats.
    QString BuildFileFilter(QStringList *pluginRows = nullptr) const;

    TAskFileName AskFileName;
    TInform Inform;
    // The sender of mails when the order names none (an installation setting).
    QString NoReplySender();

    TListExportWarenkorbSettings Settings;
    QString LastError;
    QString RecordId;
    QString User;

private:
    QString CurrentLanguage() const;
    QString TempFolder();

    TZubDbs *m_database = nullptr;
    TAPIPluginManager *m_plugins = nullptr;
    TVisObject *m_vis = nullptr;
    std::unique_ptr<QTemporaryDir> m_tempDir;
    // The private folder of the desktop client's attachments, when set.
    QString m_keptFolder;
};

// Whether the name holds a character no file name may hold.
bool HasInvalidFileNameChar(const QString &name);
