/*
 * Turns the current order into a CSV or XML file, or into a mail with that file attached and the
 * order as its text. ExportToFile, ExportWithDialog and SendByEmail store record id and user,
 * choose the format and end in TZubOrderExporter, which starts one TZubExportOrder per call. Init
 * has to run first, since it supplies the database, the plug-ins and the loaded settings. Plug-ins
 * can add dialog formats, name the XML attachment, replace the mail's receiver and add
 * attachments.
 */
#include "orders/zub_basket_export.h"

#include "orders/zub_email.h"
#include "orders/zub_order_export.h"

#include "catalogue/zub_dbs.h"
#include "config/zub_config.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/text/zub_string_utils.h"
#include "plugins/zub_plugin_manager.h"
#include "plugins/zub_plugin_rows.h"
#include "ui/zub_translate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// Looks for the characters Windows forbids in file names. "Order/1.xml" gives true; an empty name
// gives false.
bool HasInvalidFileNameChar(const QString &name)
{
    for (const QChar c : name) {
        if (QStringView(u"<>:\"/\\|?*").contains(c))
            return true;
    }
    return false;
}

// --- TZubOrderExporter --------------------------------------------------------------

QString TZubOrderExporter::ExportToDirectory(TZubDbs *database, const QString &recordId,
    const QString &user, TZubExportConfigOrder &setting, const QString &folder,
    const QString &fileName, const QString &language, const TExportOrderData &data,
    TAPIPluginManager *plugins, TVisObject *vis)
{
    // mkpath also makes missing parent folders. A failure throws before a name is made or an
    // export is started.
    if (!QFileInfo::exists(folder) && !QDir().mkpath(folder))
        throw QKException(
            TranslateW(u"!!Der Ordner kann nicht angelegt werden:"_s) + u' ' + folder);
    // The name can differ from fileName, so callers must build the final path from the returned
    // name and not from the one they asked for.
    const QString name = MakeOrderFileName(&setting, folder, fileName);
    TZubExportOrder run;
    run.ExportToFile(database, setting, QDir(folder).filePath(name), language, data, user, recordId,
        plugins, vis);
    return name;
}

void TZubOrderExporter::ExportToList(TZubDbs *database, const QString &recordId,
    const QString &user, TZubExportConfigOrder &setting, QStringList &result,
    const QString &language, const TExportOrderData &data, TAPIPluginManager *plugins,
    TVisObject *vis)
{
    TZubExportOrder run;
    run.ExportToList(database, setting, result, language, data, user, recordId, plugins, vis);
}

// --- TShopBasketExporter -------------------------------------------------------------

TShopBasketExporter::TShopBasketExporter() = default;
// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the full type
// to delete it. Destroying the exporter thereby removes its temporary folder with the files in it.
TShopBasketExporter::~TShopBasketExporter() = default;

// The pointers are kept without ownership and have to outlive the exporter. The database is used
// at once and must not be null; plugins may be null for the plug-in loops here, which test it
// first.
void TShopBasketExporter::Init(TZubDbs *database, TAPIPluginManager *plugins, TVisObject *vis)
{
    m_database = database;
    m_plugins = plugins;
    m_vis = vis;
    Settings.Load(database->GetConfig());
}

QString TShopBasketExporter::CurrentLanguage() const
{
    return m_database->GetConfig().GetDataBaseSprache();
}

QString TShopBasketExporter::LanguageForSetting(const TZubExportConfigOrder &setting) const
{
    return setting.ModeExportNames == ExportNamesImport ? u"EN"_s : CurrentLanguage();
}

QString TShopBasketExporter::NoReplySender()
{
    return m_database->GetConfig().ReadString(
        u"INSTALL\\Email\\NoReplySender"_s, u"noreply@localhost"_s);
}

// Takes record and user as parameters and leaves the members RecordId and User alone, unlike
// WriteTempOrderFile, which reads them.
QString TShopBasketExporter::WriteOrderFile(bool csv, const QString &folder,
    const QString &fileName, const TExportOrderData &data, const QString &user,
    const QString &recordId)
{
    TExportWarenkorbSettingsBase *setting = csv ? Settings.StandardCSV() : Settings.StandardXML();
    TZubExportConfigOrder &config = *setting->ExportConfig;
    TZubOrderExporter exporter;
    return exporter.ExportToDirectory(m_database, recordId, user, config, folder, fileName,
        LanguageForSetting(config), data, m_plugins, m_vis);
}

QString TShopBasketExporter::ExportToFile(const QString &recordId, const QString &user,
    const TExportOrderData &data, const QString &filePath)
{
    RecordId = recordId;
    User = user;
    // The GUID keeps exports without a path from overwriting each other.
    const QString path = filePath.isEmpty()
        ? QDir(GetTempDirFromEnvironment()).filePath(CreateGuidId() + u".xml"_s)
        : filePath;
    const QFileInfo info(path);
    // The suffix xml in any letter case selects XML; every other suffix, or none, selects CSV.
    // "a.Xml" is compared as ".XML" and is XML, "a.txt" is CSV.
    const bool csv = u'.' + info.suffix().toUpper() != u".XML";
    const QString written
        = WriteOrderFile(csv, info.absolutePath(), info.fileName(), data, user, recordId);
    return QDir(info.absolutePath()).filePath(written);
}

QString TShopBasketExporter::BuildFileFilter(QStringList *pluginRows) const
{
    // The leading dot is dropped so that "csv" and ".csv" in a setting give the same filter text.
    const auto extensionOf = [](TExportWarenkorbSettingsBase *setting) {
        QString extension = setting->ExportConfig->Syntax()->Extension;
        return extension.startsWith(u'.') ? extension.mid(1) : extension;
    };
    QStringList items;
    for (TExportWarenkorbSettingsBase *setting :
        { Settings.StandardCSV(), Settings.StandardXML() }) {
        const QString extension = extensionOf(setting);
        // replace fills each %s: with the extension csv the template becomes "csv-Dateien
        // (*.csv)|*.csv", a label and its pattern.
        items.append(TranslateW(u"!!%s-Dateien (*.%s)|*.%s"_s).replace(u"%s"_s, extension));
    }
    QString filter = items.join(u'|');
    for (int p = 0; m_plugins && p < m_plugins->PluginCount(); ++p) {
        const int count = m_plugins->OrderChannelCount(p);
        for (int c = 0; c < count; ++c) {
            const TPluginOrderChannel channel = m_plugins->GetOrderChannelInfo(p, c);
            // Each channel adds exactly three texts, even one that is no file filter.
            // ExportWithDialog walks the list in steps of three and relies on the order kind,
            // extension, label.
            if (pluginRows)
                *pluginRows << channel.Text1 << channel.Text2 << channel.Text3;
            if (channel.Text1.toUpper() != u"PLUGINORDERFILEFILTER")
                continue;
            // Text2 brings its own dot: label "Foo" with ".foo" gives "Foo|*.foo". A new entry
            // goes to the front, so the one found last stands first, and text the filter already
            // contains is not added twice.
            const QString item = channel.Text3 + u"|*"_s + channel.Text2;
            if (!filter.contains(item))
                filter = item + u'|' + filter;
        }
    }
    return filter;
}

bool TShopBasketExporter::ExportWithDialog(
    const QString &recordId, const QString &user, const TExportOrderData &data)
{
    RecordId = recordId;
    User = user;
    QStringList rows;
    const QString filter = BuildFileFilter(&rows);
    // Starts with 2 for XML or 1 for CSV as configured. The first plug-in with order channels that
    // answers anything but -1 replaces this value, and the later ones are not asked.
    int index
        = m_database->GetConfig().ReadBool(u"DATABASE\\Bestellung\\ExportExtensionTypXML"_s, true)
        ? 2
        : 1;
    for (int p = 0; m_plugins && p < m_plugins->PluginCount(); ++p) {
        if (m_plugins->OrderChannelCount(p) <= 0)
            continue;
        const int answer = m_plugins->GetOrderValue(p, filter);
        if (answer != -1) {
            index = answer;
            break;
        }
    }
    // Without an AskFileName callback the path stays empty, which counts as cancelled.
    const QString path = AskFileName ? AskFileName(filter, index) : QString();
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    const QString extension = info.suffix().toUpper();
    const auto extensionOf = [](TExportWarenkorbSettingsBase *setting) {
        QString text = setting->ExportConfig->Syntax()->Extension;
        return (text.startsWith(u'.') ? text.mid(1) : text).toUpper();
    };
    const QString csvExtension = extensionOf(Settings.StandardCSV());
    if (extension != csvExtension && extension != extensionOf(Settings.StandardXML())) {
        // a format of the plug-ins: they decide whether they write it
        QString kind;
        // Compares the chosen suffix, dot added, with the extension of each row. For "x.foo" the
        // row K, .foo, Foo gives the kind K. The last match wins, and no match leaves the kind
        // empty.
        for (qsizetype r = 0; r + 2 < rows.size(); r += 3) {
            if (rows.at(r + 1).compare(u'.' + info.suffix(), Qt::CaseInsensitive) == 0)
                kind = rows.at(r);
        }
        QString kindExtension;
        // A kind listed in several rows passes on the extension of the last of them.
        for (qsizetype r = 0; r + 2 < rows.size(); r += 3) {
            if (rows.at(r) == kind)
                kindExtension = rows.at(r + 1);
        }
        // Each plug-in gets the request and decides by kind and extension. The true that follows
        // means handed over, not that a file was written.
        for (int p = 0; m_plugins && p < m_plugins->PluginCount(); ++p)
            m_plugins->RunOrderChannel(p, { recordId, user, kind, kindExtension, path });
        return true;
    }
    const bool csv = extension == csvExtension;
    // The setting may give the export another name, and then no old content must stay under the
    // picked one.
    QFile::remove(path);
    const QString written
        = WriteOrderFile(csv, info.absolutePath(), info.fileName(), data, user, recordId);
    if (written != info.fileName() && Inform)
        Inform(TranslateW(u"!!Der Warenkorb wurde in folgende Datei exportiert:"_s) + u"\r\n"_s
            + QDir(info.absolutePath()).filePath(written));
    return true;
}

// Appends to values without clearing it, so entries passed in also make the result true. Callers
// here start with an empty list and accept an answer only when the size is 1: two plug-ins with
// the same value count as one answer, two with different values as none.
bool TShopBasketExporter::CollectPluginParam(const QString &name, QStringList &values) const
{
    for (int p = 0; m_plugins && p < m_plugins->PluginCount(); ++p) {
        const QString value = m_plugins->GetPluginParamOf(p, name);
        if (!value.isEmpty() && !values.contains(value))
            values.append(value);
    }
    return !values.isEmpty();
}

QString TShopBasketExporter::TempFolder()
{
    // The folder of a desktop mail goes first. Otherwise one temporary folder is made on first use
    // and shared by the later calls.
    if (!m_keptFolder.isEmpty())
        return m_keptFolder;
    if (!m_tempDir) {
        m_tempDir = std::make_unique<QTemporaryDir>(QDir(GetTempDir()).filePath(u"order-XXXXXX"_s));
        if (!m_tempDir->isValid())
            throw QKException(m_tempDir->errorString());
    }
    return m_tempDir->path();
}

// Reads RecordId and User from the members, so they have to be set before the call, as SendByEmail
// does.
QString TShopBasketExporter::WriteTempOrderFile(bool csv, const TExportOrderData &data)
{
    TExportWarenkorbSettingsBase *setting = csv ? Settings.StandardCSV() : Settings.StandardXML();
    TZubExportConfigOrder &config = *setting->ExportConfig;
    const TZubExportFileSyntax *syntax = config.Syntax();
    QString orderName;
    // The order's file name is read from the CSV or XML syntax type; with any other type it stays
    // empty.
    if (auto *csvSyntax = dynamic_cast<const TZubExportFileSyntaxOrderCSV *>(syntax))
        orderName = csvSyntax->OrderFileName;
    else if (auto *xmlSyntax = dynamic_cast<const TZubExportFileSyntaxOrderXML *>(syntax))
        orderName = xmlSyntax->OrderFileName;
    QString extension = syntax->Extension;
    if (extension.startsWith(u'.'))
        extension.remove(0, 1);
    QString name = orderName + u'.' + extension;
    const QString fallback = csv ? u"Order.csv"_s : u"Order.xml"_s;
    QStringList answers;
    // A plug-in's answer replaces the whole name, extension included, and applies to XML alone.
    if (!csv && CollectPluginParam(u"OrderStandardXMLFilename"_s, answers) && answers.size() == 1)
        name = answers.first();
    // Checked after the plug-in's answer so that both sources are covered. "A/B.xml" would point
    // into a subfolder and becomes "Order.xml".
    if (HasInvalidFileNameChar(name))
        name = fallback;
    const QString folder = TempFolder();
    const QString path = QDir(folder).filePath(name);
    // The folder is reused, so an earlier export may have left a file of this name.
    QFile::remove(path);
    QString written;
    try {
        TZubOrderExporter exporter;
        written = exporter.ExportToDirectory(m_database, RecordId, User, config, folder, name,
            LanguageForSetting(config), data, m_plugins, m_vis);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
    return QDir(folder).filePath(written);
}

// Sets its switches on the shared standard CSV setting, which a CSV attachment uses as well.
// SendByEmail therefore calls it after the attachment has been written.
void TShopBasketExporter::ExportBodyText(QStringList &lines, const TExportOrderData &data)
{
    lines.clear();
    TZubExportConfigOrder &config = *Settings.StandardCSV()->ExportConfig;
    config.ExportHeaderRequired = true;
    config.AlignColumns = true;
    config.Localize = true;
    if (auto *syntax = dynamic_cast<TZubExportFileSyntaxCSV *>(config.Syntax()))
        syntax->WithHeaderLine = true;
    TZubOrderExporter exporter;
    // The text follows the database language, even where LanguageForSetting would give "EN" for
    // the file.
    exporter.ExportToList(
        m_database, RecordId, User, config, lines, CurrentLanguage(), data, m_plugins, m_vis);
}

bool TShopBasketExporter::SendByEmail(const QString &recordId, const QString &user,
    const QString &subject, const QString &receiver, const QString &sender,
    const TExportOrderData &data)
{
    RecordId = recordId;
    User = user;
    TQKEmail email(&m_database->GetConfig());
    email.Options = qkeSetupOnFirstTime;
    email.DefaultEmailSystem = qkdMapi;
    email.HdrFrom = sender.trimmed().isEmpty() ? NoReplySender() : sender.trimmed();
    QStringList recipients;
    // A plug-in's receiver takes precedence over the caller's, but only if it is the one distinct
    // answer.
    email.HdrTo = CollectPluginParam(u"HdrTo"_s, recipients) && recipients.size() == 1
        ? recipients.first()
        : receiver;
    email.HdrBetreff = subject;
    LastError.clear();
    // Forgets the folder of an earlier desktop mail, so that an SMTP mail goes back to the
    // temporary folder.
    m_keptFolder.clear();
    bool sent = false;
    bool desktop = false;
    try {
        // The setup comes before the files are written because it can change the mail system and
        // the attachment type, which decide folder and format. The flags are cleared afterwards,
        // or Send would ask again.
        if ((email.Options & qkSetupAllways)
            || ((email.Options & qkeSetupOnFirstTime) && !email.SetupDone()))
            email.ShowSetup();
        email.Options &= ~(qkSetupAllways | qkeSetupOnFirstTime);
        // the desktop's mail client reads the files after the hand-over: they
        // stay in a private folder until the program ends
        desktop = email.GetEmailSystem() == qkdMapi;
        if (desktop)
            m_keptFolder = NewDesktopMailAttachmentFolder();
        // Attachment type 0 means CSV, so the comparison yields the csv argument directly.
        email.EmailFiles.append(WriteTempOrderFile(email.GetAttachmentType() == 0, data));
        for (int p = 0; m_plugins && p < m_plugins->PluginCount(); ++p) {
            QString extra;
            m_plugins->GetOrderListText(user, recordId, extra, p);
            // A plug-in without a file leaves extra empty; a file named by two plug-ins is
            // attached once.
            if (extra.isEmpty() || email.EmailFiles.contains(extra))
                continue;
            if (desktop) {
                // the plug-in's file goes with the mail's own
                const QString kept = QDir(m_keptFolder).filePath(QFileInfo(extra).fileName());
                // If the name is already taken in the kept folder or the copy fails, the mail uses
                // the plug-in's original path, and the original is not removed.
                if (!QFileInfo::exists(kept) && QFile::copy(extra, kept)) {
                    QFile::remove(extra);
                    extra = kept;
                }
            }
            email.EmailFiles.append(extra);
        }
        QStringList body;
        ExportBodyText(body, data);
        email.EmailText.append(body);
        sent = email.Send(true);
    } catch (...) {
        // The attachments belong to this mail and are removed before the error goes on to the
        // caller.
        for (const QString &file : std::as_const(email.EmailFiles))
            QFile::remove(file);
        throw;
    }
    LastError = email.LastError;
    // The desktop client may still be reading the files, so they are not removed here.
    if (desktop && sent)
        return true;
    for (const QString &file : std::as_const(email.EmailFiles)) {
        QFile::remove(file);
        // Lets the user interface handle pending events between the deletions.
        QCoreApplication::processEvents();
    }
    return sent;
}
