#pragma once

// The links of a parameter line: one line of HTML in which each parameter is
// an anchor <a href="name" class="EDITOR" props="choices">value</a>. The
// href names the parameter (compared without regard to case), the class
// names its popup editor ("LIST", "DATE", "SPIN", "EDIT"), props holds the
// choices of a list as comma text, and the element text is the value, escaped
// for HTML. Everything around the anchors stays as it is.

#include <QString>
#include <QStringList>

struct TParamLinkInfo {
    // Upper case.
    QString Class;
    QString Props;
    // The element text, still escaped.
    QString Text;
};

// The (escaped) text of the link named href in the line; false when the line
// has no such link.
bool GetLinkText(const QString &line, const QString &href, QString &text);
// Replaces the text of the link named href; false (line unchanged) when the
// line has no such link.
bool ReplaceLinkText(QString &line, const QString &href, const QString &value);
// Class, props and text of the first anchor named href that is closed; false
// when there is none.
bool GetLinkInfo(const QString &line, const QString &href, TParamLinkInfo &info);

// A value as the text of a link: escaped, blanks as non-breaking spaces,
// line breaks as "<br>".
QString ParamValueToLinkText(const QString &value);
// The value of a link text.
QString LinkTextToParamValue(const QString &text);
// The choices of a "LIST" link: its props decoded and read as comma text
// (items separated by commas or blanks; an item in double quotes may hold
// both).
QStringList ParamListChoices(const QString &props);
