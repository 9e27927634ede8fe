#pragma once

// The maker's texts that the start picture and the About box show: the
// contact block, the notice line, the HTML wrappers of their labels and the
// notices of the libraries the program is built with.

#include <QString>
#include <QUrl>

#include <functional>

class TZubConfig;

// The maker's contact block as HTML in an Arial font element of the colour
// ("#1D447F"): the name in bold, two address lines, the e-mail address as a
// mailto link and the web address as a link, separated by "<br>".
QString GetContactHtml(const QString &htmlColour);
// The maker's notice line, a marked text to be translated.
QString MakerNoticeSource();
// The text in Arial and the program's blue (#1D447F).
QString BlueWrapped(const QString &text);
// The text in Arial and black.
QString BlackWrapped(const QString &text);
// The notices of the libraries the program uses, one per line ("<br>").
QString LibraryNoticesHtml();

// The file of a logo the configuration key names (found whatever the case of
// its name), or empty when the key names none or no file is there.
QString ExistingLogoFile(TZubConfig *config, const QString &key);

// Links in the maker's texts open only web and mail addresses (http, https,
// mailto); file paths, programs and other schemes are refused.
bool IsAllowedLinkTarget(const QString &target);
// Opens an allowed target with the desktop's handler under a wait cursor;
// false for an empty or refused target or when the desktop fails.
bool OpenAboutLinkTarget(const QString &target);
// Tests put their own opener in place; an empty function puts the desktop's back.
void SetAboutLinkOpener(std::function<bool(const QUrl &url)> opener);
