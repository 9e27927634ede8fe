/*
 * Turns a link clicked in a document view into an action: the target is reduced to a stored file
 * name, the rows of that name are offered to the main window, and a target with no row in the
 * view's language may go to the desktop. Two replaceable hooks carry the results out, one for link
 * commands and one for opening addresses; both are shared by the whole process and guarded by one
 * lock. Opening a file externally uses the second hook too, but questions the user first where
 * needed.
 */
#include "documents/zub_doku_link_target.h"

#include "documents/documents_logging.h"

#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_sql_model.h"
#include "catalogue/zub_query_closer.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/gui/zub_wide_gui.h"
#include "ui/zub_translate.h"
#include "foundation/core/zub_registry_fault.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace
{

QMutex g_hooksLock;
TDokuLinkSender g_sender;
TDokuShellOpener g_opener;

const QString LocalServerPrefix = u"http://localhost:"_s;

} // namespace

void SetDokuLinkSender(TDokuLinkSender sender)
{
    QMutexLocker locker(&g_hooksLock);
    g_sender = std::move(sender);
}

bool SendDokuLink(bool check, const QStringList &fields)
{
    // Copied under the lock and called after it is released: QMutex is not recursive, so a sender
    // that sends a further link or registers another sender would otherwise block itself.
    TDokuLinkSender sender;
    {
        QMutexLocker locker(&g_hooksLock);
        sender = g_sender;
    }
    return IsRegistered(sender, lcDocuments, "the documents' link commands")
        && sender(check, fields);
}

void SetDokuShellOpener(TDokuShellOpener opener)
{
    QMutexLocker locker(&g_hooksLock);
    g_opener = std::move(opener);
}

bool DokuShellOpen(const QUrl &url)
{
    TDokuShellOpener opener;
    {
        QMutexLocker locker(&g_hooksLock);
        opener = g_opener;
    }
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

QString LinkTargetToDokuFile(
    const QString &target, const QString &documentFolder, const QString &serverToken)
{
    QString name = target;
    if (name.startsWith(u"file:///"_s, Qt::CaseInsensitive)) {
        name = name.mid(8);
        name.replace(u'/', u'\\');
    } else if (name.startsWith(LocalServerPrefix, Qt::CaseInsensitive)) {
        // From here "8080/tok/Docs/a%20b.pdf#page=3" loses the port up to the first slash, then
        // the token "tok/", and decodes to "Docs\a b.pdf#page=3"; an address with no slash after
        // the port names no file and becomes empty.
        name = name.mid(LocalServerPrefix.size());
        const qsizetype slash = name.indexOf(u'/');
        name = slash < 0 ? QString() : name.mid(slash + 1);
        // our own addresses carry the server's token first
        if (!serverToken.isEmpty() && name.startsWith(serverToken + u'/'))
            name = name.mid(serverToken.size() + 1);
        // Decoded only after the port and token are gone, so that an encoded slash cannot shift
        // where these are cut.
        name = QString::fromUtf8(QByteArray::fromPercentEncoding(name.toUtf8()));
        name.replace(u'/', u'\\');
    }
    // An anchor counts only behind the last dot: "a#1.pdf" keeps its "#", while "a#1.pdf#page=3"
    // is cut at the last one to "a#1.pdf".
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0 && name.indexOf(u'#', dot) >= 0)
        name.truncate(name.lastIndexOf(u'#'));

    QString folder = documentFolder;
    folder.replace(u'/', u'\\');
    while (folder.endsWith(u'\\'))
        folder.chop(1);
    // a server address of an absolute path has lost its leading "\"
    QString absolute = name;
    if (folder.startsWith(u'\\') && !absolute.startsWith(u'\\'))
        absolute.prepend(u'\\');
    // The character after the folder must be a separator, so with the folder "C:\Docs" the path
    // "C:\Docs2\a.pdf" stays whole while "c:\docs\sub\a.pdf" becomes "sub\a.pdf". A path outside
    // the folder is returned without the "\" prepended above.
    if (!folder.isEmpty() && absolute.size() > folder.size()
        && absolute.startsWith(folder, Qt::CaseInsensitive) && absolute.at(folder.size()) == u'\\')
        name = absolute.mid(folder.size() + 1);
    return name;
}

QList<TDokuFileRow> ReadDokuRowsByFile(TZubDbsBase &database, const QString &file)
{
    QList<TDokuFileRow> rows;
    TSqlSelect select;
    select.SetFromTable(u"DOKU"_s);
    select.Fields.AddFields(u"DOKU"_s, { u"D_SPRACH"_s, u"D_NR"_s, u"D_VER"_s });
    select.Where.AddFunctionComparison(
        u"and"_s, u"Upper"_s, u"DOKU"_s, u"D_FILE"_s, u"="_s, u"Upper"_s, file);
    const TZubQueryHandle query = database.CreateAbfrageSql(select);
    const TZubQueryCloser closer(database, query);
    TZubRecord row;
    while (!database.AbfrageEof(query)) {
        database.AbfrageGetRecord(query, row);
        rows.append({ row.ValueOrEmpty(u"D_SPRACH"_s), row.ValueOrEmpty(u"D_NR"_s),
            row.ValueOrEmpty(u"D_VER"_s) });
        database.AbfrageNext(query);
    }
    return rows;
}

bool OpenLinkedDokuTarget(const QString &target, const QString &language,
    const QString &documentFolder, const QString &serverToken,
    const std::function<QList<TDokuFileRow>(const QString &file)> &rowsByFile)
{
    const QString file = LinkTargetToDokuFile(target, documentFolder, serverToken);
    if (!file.isEmpty() && rowsByFile) {
        // Points into rows, which must therefore stay unchanged and in scope until the fallback
        // below has been sent.
        const TDokuFileRow *remembered = nullptr;
        const QList<TDokuFileRow> rows = rowsByFile(file);
        for (const TDokuFileRow &row : rows) {
            if (row.language != language)
                continue;
            const QStringList command { u"D2"_s, row.number, row.version, QString(), language };
            if (SendDokuLink(true, command)) {
                SendDokuLink(false, command);
                return true;
            }
            if (!remembered)
                remembered = &row;
        }
        // No check was answered with yes, yet the first row is sent regardless and the link counts
        // as handled, so a document known in this language does not reach the desktop branch.
        if (remembered) {
            SendDokuLink(
                false, { u"D2"_s, remembered->number, remembered->version, QString(), language });
            return true;
        }
    }
    // Only real web and mail addresses go to the desktop; our own server's
    // addresses stay inside the program (they would hand deciphered documents
    // to an outside browser).
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"mailto"_s))
        return false;
    if (target.trimmed().startsWith(LocalServerPrefix, Qt::CaseInsensitive))
        return false;
    DokuShellOpen(url);
    return true;
}

bool OpenDokuFileExternal(QObject *owner, const QString &fileName)
{
    const QString trimmed = fileName.trimmed();
    const QString suffix = QFileInfo(trimmed).suffix();
    const bool program = !trimmed.isEmpty()
        && (suffix.compare(u"bat"_s, Qt::CaseInsensitive) == 0
            || suffix.compare(u"exe"_s, Qt::CaseInsensitive) == 0 || IsExecutableDocument(trimmed));
    if (program) {
        const QString question = TranslateW(u"!!Potentiell gefährliche Anwendung starten?"_s)
            + u"\r\n("_s + fileName + u')';
        if (WideMessageBox(owner, question, QString(), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2)
            != IDYES)
            return false;
    }
    if (trimmed.isEmpty()) {
        WideMessageBox(owner, TranslateW(u"!!Es wurde kein Dateibetrachter angegeben"_s), QString(),
            MB_OK | MB_ICONERROR);
        return false;
    }
    // The existence test comes first, so a missing file never reaches the opener; the path is made
    // absolute because a file address has no current folder to resolve against.
    const bool started = QFileInfo::exists(trimmed)
        && DokuShellOpen(QUrl::fromLocalFile(QFileInfo(trimmed).absoluteFilePath()));
    if (!started) {
        qCWarning(lcDocuments) << "no viewer started for" << trimmed;
        WideMessageBox(owner,
            TranslateW(u"!!Dateibetrachter konnte nicht gestartet werden"_s) + TranslateW(u"!!:"_s)
                + u"\r\n"_s + fileName,
            QString(), MB_OK | MB_ICONERROR);
    }
    return started;
}
