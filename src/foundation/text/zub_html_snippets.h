#pragma once

// Small HTML texts for labels, hints, grid cells and tree nodes. A text counts
// as HTML when it starts with "<html>" and contains "</html>". These routines
// build such texts from plain text (escaping, line breaks, pictures,
// alignment, colour, links) and turn them back into plain text.

#include <QColor>
#include <QString>

bool IsHtmlText(const QString &text);
QString HtmlWrap(const QString &text, bool wrap = true);
// Every "<html>" and "</html>" removed from an HTML text; other texts unchanged.
QString HtmlUnwrap(const QString &text);
bool HasHtmlImage(const QString &text);

// The text escaped for HTML, not wrapped: characters above U+007F, the double
// quote, "&", "<" and ">" become numeric references; blanks become "&#160;"
// with nonBreakingBlanks; CR LF becomes "<br>" with lineBreaks (else "&#160;"
// with nonBreakingBlanks, else nothing); other LFs and CRs are dropped.
QString TextToHtml(const QString &text, bool nonBreakingBlanks, bool lineBreaks);
QString TextToHtmlLabel(const QString &text);

// The plain text of an HTML text: "<br>" becomes CR LF, tags are removed,
// numeric references decoded, no-break spaces become blanks. Never raises.
QString HtmlToText(const QString &text);

// The source of the first picture of an HTML text (fieldIndex -1), or its
// comma-separated field fieldIndex (the first ";" counting as a comma); the
// whole source when it has fewer fields. Empty for other texts.
QString HtmlImageSource(const QString &text, int fieldIndex = -1);

// The picture sources of consecutive HTML blocks, joined with ";".
QString HtmlImageSources(const QString &text);

// The values of the check-box pictures ("BOOL_<value>") joined with ";",
// followed by the plain text; with oneLine every CR LF becomes a blank.
QString HtmlLabelToText(const QString &text, bool oneLine);

QString HtmlImage(const QString &pictureName, bool wrap = false);

// Alignment codes of HtmlAlign.
constexpr int HtmlAlignLeft = 3;
constexpr int HtmlAlignRight = 4;

// An HTML text put inside a paragraph aligned "left" (code 3), "right"
// (code 4) or "center" (any other code); other texts unchanged.
QString HtmlAlign(const QString &text, int alignment);

// An HTML text put inside a font element of the colour; other texts
// unchanged. The colour is written as the rich-text engine reads it
// ("#rrggbb").
QString HtmlFontColor(const QString &text, const QColor &colour);

QString HtmlLink(const QString &text, const QString &target);

// The text as a name that is safe in a path: its UTF-8 bytes, each of
// - . 0-9 A-Z \ a-z ~ kept, ":" kept as the second byte, "_" written "__",
// every other byte "_" and two upper-case hex digits.
QString EscapeToPathName(const QString &text);
