/*
 * Builds the HTML fragments for the contact block and the library list, checks and opens the links
 * of such texts, and finds logo files. The two colour wrappers share one template. A link must
 * pass IsAllowedLinkTarget before it reaches either the opener kept in LinkOpener or the desktop.
 * That opener is the only state here, and SetAboutLinkOpener replaces it for the whole process.
 */
#include "app/zub_maker_info.h"

#include "app/app_logging.h"

#include "config/zub_config.h"
#include "foundation/gui/zub_open_document.h"
#include "foundation/io/zub_paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace
{

QString Wrapped(const QString &colour, const QString &text)
{
    // Both values go in with one arg call, so a "%1" inside the text stays as it is and is not
    // taken for a placeholder.
    return u"<font face=\"Arial, Helvetica, sans-serif\" ><font color=\"%1\"> %2 </font></font>"_s
        .arg(colour, text);
}

std::function<bool(const QUrl &)> &LinkOpener()
{
    // Starts out empty; returning a reference lets the setter and OpenAboutLinkTarget work on the
    // same function object.
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

} // namespace

QString GetContactHtml(const QString &htmlColour)
{
    const QString mail = u"info@vandrel.example"_s;
    const QString web = u"https://www.vandrel.example/"_s;
    const QStringList lines {
        u"<b>Vandrel Katalogsysteme GmbH</b>"_s,
        u"Am Werkhof 12"_s,
        u"D-12345 Musterstadt"_s,
        u"<a href=\"mailto:%1\">%1</a>"_s.arg(mail),
        u"<a href=\"%1\">www.vandrel.example</a>"_s.arg(web),
    };
    return u"<font face=\"Arial\" color=\"%1\">%2</font>"_s.arg(htmlColour, lines.join(u"<br>"_s));
}

QString MakerNoticeSource()
{
    return u"!!Elektronischer Ersatzteilkatalog MOLVERANT \u00A9 Vandrel Katalogsysteme GmbH"_s;
}

QString BlueWrapped(const QString &text)
{
    return Wrapped(u"#1D447F"_s, text);
}

QString BlackWrapped(const QString &text)
{
    return Wrapped(u"#000000"_s, text);
}

QString LibraryNoticesHtml()
{
    // Adjacent literals join into one string, so a comma ends a notice, not a line break in the
    // source.
    const QStringList notices {
        u"Qt 6 \u00A9 The Qt Company Ltd., used under the GNU Lesser General Public License "
        "version 3."_s,
        u"This software is based in part on the work of the Independent JPEG Group "
        "(libjpeg-turbo \u00A9 D. R. Commander and others)."_s,
        u"libTIFF: Copyright \u00A9 1988-1997 Sam Leffler, Copyright \u00A9 1991-1997 Silicon "
        "Graphics, Inc. Permission to use, copy, modify, distribute, and sell this software "
        "and its documentation for any purpose is hereby granted without fee."_s,
        u"libpng \u00A9 the PNG Reference Library Authors; zlib \u00A9 1995-2022 Jean-loup "
        "Gailly and Mark Adler."_s,
        u"libzip \u00A9 Dieter Baron and Thomas Klausner."_s,
        u"libcurl \u00A9 Daniel Stenberg and many contributors."_s,
        u"H2 Database Engine (MPL 2.0 / EPL 1.0), Apache Lucene and Apache PDFBox (Apache "
        "License 2.0)."_s,
    };
    return notices.join(u"<br>"_s);
}

bool IsAllowedLinkTarget(const QString &target)
{
    // StrictMode makes malformed input invalid instead of repairing it.
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // A mail link has no host, so its path must hold the address: "mailto:?subject=x" is refused.
    if (scheme == u"mailto"_s)
        return !url.path().isEmpty();
    // A target without a scheme, such as "page.html", ends here with false.
    return (scheme == u"http"_s || scheme == u"https"_s) && !url.host().isEmpty();
}

bool OpenAboutLinkTarget(const QString &target)
{
    // Blank input is turned away without a log line, unlike a refused target.
    if (target.trimmed().isEmpty())
        return false;
    if (!IsAllowedLinkTarget(target)) {
        qCWarning(lcApp) << "link refused (only http, https and mailto open):" << target;
        return false;
    }
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    // The replacement is called after the check, so it sees only allowed targets, and its own
    // result is returned.
    if (LinkOpener())
        return LinkOpener()(url);
    // QDesktopServices needs a GUI application, so a process without one gets false.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    const auto cursor = SetScreenCursor(Qt::WaitCursor);
    return QDesktopServices::openUrl(url);
}

void SetAboutLinkOpener(std::function<bool(const QUrl &url)> opener)
{
    LinkOpener() = std::move(opener);
}

QString ExistingLogoFile(TZubConfig *config, const QString &key)
{
    // The configuration is used without a null test, so the caller must pass a valid one.
    const QString name = config->ReadFileName(key, QString());
    if (name.isEmpty())
        return QString();
    const QString found = FindPathNoCase(name);
    // When the search finds nothing, the name as configured is still tried; a folder of that name
    // gives an empty result.
    const QString path = found.isEmpty() ? name : found;
    return QFileInfo(path).isFile() ? path : QString();
}
