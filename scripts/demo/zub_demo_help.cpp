/*
 * Builds small static HTML pages from a table of texts and writes them into one folder with a
 * picture painted in code. For each language a contents page shows the introduction, the picture
 * and the topics and links to a search page, which links back. The functions that name the files
 * also serve the links and the list from HelpFiles, so a renamed page stays consistent in all
 * three. Texts are escaped while the page bodies are put together, and HelpPage takes such a body
 * as finished markup.
 */
#include "zub_demo_help.h"

#include "foundation/core/zub_file_save.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace
{

// The languages share this one picture; the pages name it without a path, so it has to lie in
// their folder.
const QString HelpPictureName = u"ZUBHilfe.png"_s;

// The texts are plain, without markup, since they are escaped later. Language goes into the file
// names as it stands but into the page's lang attribute in lower case: "DE" gives "ZUBDE.htm" and
// "de".
struct THelpTexts {
    QString Language;
    QString Title;
    QString Intro;
    QStringList Topics; // "heading|text" of the contents page
    QString MoreLink;
    QString MoreTitle;
    QStringList MoreTopics;
    QString BackLink;
};

// The strings must follow the order of the fields. Adjacent literals without a comma join into one
// topic, so a comma lost between two topics would merge them without an error. The table is filled
// during static initialisation, so other files' static initialisers must not rely on HelpFiles.
const THelpTexts HelpTexts[] = {
    { u"DE"_s, u"Hilfe zum Demo-Katalog"_s,
        u"Dieser Katalog zeigt Maschinen mit ihren Stücklisten, Zeichnungen, Schaltplänen und "
        u"Dokumenten. Die Hilfe beschreibt die wichtigsten Arbeitsschritte."_s,
        { u"Navigation|Wählen Sie in der Hauptauswahl eine Produktlinie und eine Maschine. Der "
          u"Strukturbaum links führt zu den Baugruppen; die Schaltflächen Zurück und Vor gehen "
          u"den Weg zurück und wieder vor."_s,
            u"Stückliste und Zeichnung|Ein Klick auf eine Zeile der Stückliste markiert die "
            u"Position in der Zeichnung; ein Klick auf einen Hotspot der Zeichnung wählt die "
            u"Zeile. Liegt ein Hotspot in einem größeren, gilt der innere."_s,
            u"Schaltpläne|Die Schaltplanseite zeigt die Blätter des Schaltplans. Ein Klick auf "
            u"ein Betriebsmittel zeigt seine Eigenschaften und Bauteile; ein Verweis auf ein "
            u"anderes Blatt wechselt dorthin."_s,
            u"Warenkorb und Bestellung|Das Warenkorb-Symbol einer Zeile legt das Teil in den "
            u"Warenkorb. Aus dem Warenkorb entstehen Bestellungen und Angebote, die sich "
            u"drucken, exportieren und versenden lassen."_s },
        u"Suche"_s, u"Suchen im Katalog"_s,
        { u"Teilesuche|Geben Sie den Anfang einer Benennung oder einer Materialnummer ein und "
          u"drücken Sie die Eingabetaste."_s,
            u"Dokumentensuche|Die Volltextsuche findet Wörter in den Handbüchern und "
            u"Datenblättern des Katalogs."_s },
        u"Zurück zum Inhalt"_s },
    { u"EN"_s, u"Help on the demo catalogue"_s,
        u"This catalogue shows machines with their parts lists, drawings, schematics and "
        u"documents. The help describes the main steps."_s,
        { u"Navigation|Choose a product line and a machine in the main selection. The structure "
          u"tree on the left leads to the assemblies; the Back and Forward buttons retrace your "
          u"way."_s,
            u"Parts list and drawing|A click on a row of the parts list marks its position in "
            u"the drawing; a click on a hotspot of the drawing selects the row. Where a hotspot "
            u"lies inside a larger one, the inner one counts."_s,
            u"Schematics|The schematics page shows the sheets of the schematic. A click on an "
            u"item shows its properties and parts; a link to another sheet goes there."_s,
            u"Basket and orders|The basket icon of a row puts the part into the basket. From "
            u"the basket you make orders and quotations, which can be printed, exported and "
            u"sent."_s },
        u"Search"_s, u"Searching the catalogue"_s,
        { u"Parts search|Type the start of a description or a material number and press "
          u"Enter."_s,
            u"Document search|The full-text search finds words in the catalogue's manuals and "
            u"data sheets."_s },
        u"Back to the contents"_s },
};

QString HelpEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The title is escaped here, but the body must arrive as finished HTML. All three values are
// replaced in one pass, so a "%1" within the body would stay as it is.
QString HelpPage(const QString &language, const QString &title, const QString &body)
{
    return u"<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n"
           u"<title>%2</title>\n</head>\n<body>\n<h1>%2</h1>\n%3</body>\n</html>\n"_s
        .arg(language.toLower(), HelpEscaped(title), body);
}

// The first "|" alone separates heading and text: "A|b|c" gives the heading "A" and the text
// "b|c". A topic without a bar becomes a heading with an empty paragraph, and an empty list gives
// no markup.
QString HelpTopics(const QStringList &topics)
{
    QString html;
    for (const QString &topic : topics) {
        const QString heading = topic.section(u'|', 0, 0);
        const QString text = topic.section(u'|', 1);
        html += u"<h2>%1</h2>\n<p>%2</p>\n"_s.arg(HelpEscaped(heading), HelpEscaped(text));
    }
    return html;
}

QString HelpMorePageName(const QString &language)
{
    return u"ZUB%1_Suche.htm"_s.arg(language);
}

// A small picture of a parts list beside its drawing.
QByteArray HelpPicture()
{
    QImage image(240, 120, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before anything is drawn.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(4, 4, 100, 111);
    for (int row = 0; row < 6; ++row)
        painter.drawLine(10, 20 + row * 15, 98, 20 + row * 15);
    // The band covers y 36 to 47 and so lies between the row lines at 35 and 50 without touching
    // them.
    painter.fillRect(10, 36, 89, 12, QColor(255, 200, 0));
    // An outline reaches one pixel past the given size: this one ends at x 235 and y 115, leaving
    // the same four pixels free as at the left and top.
    painter.drawRect(116, 4, 119, 111);
    painter.drawEllipse(140, 25, 70, 70);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    // The square has the circle's centre, 160 + 15 = 140 + 35 = 175 across and 45 + 15 = 25 + 35 =
    // 60 down.
    painter.drawRect(160, 45, 30, 30);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file extension to take it from.
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

QString ZubDemo::HelpFileName(const QString &language)
{
    return u"ZUB%1.htm"_s.arg(language);
}

// The list must match what WriteDemoHelp writes: the picture, then the contents and search page of
// each language, five names for the two languages.
QStringList ZubDemo::HelpFiles()
{
    QStringList files { HelpPictureName };
    for (const THelpTexts &texts : HelpTexts)
        files << HelpFileName(texts.Language) << HelpMorePageName(texts.Language);
    return files;
}

void WriteDemoHelp(const QString &folder)
{
    SaveFileOrRaise(folder + u'/' + HelpPictureName, HelpPicture());
    for (const THelpTexts &texts : HelpTexts) {
        // Topics come back from HelpTopics already escaped; escaping them again would show the
        // entities as text.
        const QString contents = u"<p>%1</p>\n<p><img src=\"%2\" alt=\"\"></p>\n%3"
                                 u"<p><a href=\"%4\">%5</a></p>\n"_s
                                     .arg(HelpEscaped(texts.Intro), HelpPictureName, HelpTopics(texts.Topics),
                                         HelpMorePageName(texts.Language), HelpEscaped(texts.MoreLink));
        // UTF-8 is what the page's meta element declares, so the umlauts depend on this
        // conversion.
        SaveFileOrRaise(folder + u'/' + ZubDemo::HelpFileName(texts.Language),
            HelpPage(texts.Language, texts.Title, contents).toUtf8());
        // The call to arg binds to the link's literal alone, so percent signs in the topics are
        // not taken for placeholders.
        const QString more = HelpTopics(texts.MoreTopics)
            + u"<p><a href=\"%1\">%2</a></p>\n"_s.arg(
                ZubDemo::HelpFileName(texts.Language), HelpEscaped(texts.BackLink));
        SaveFileOrRaise(folder + u'/' + HelpMorePageName(texts.Language),
            HelpPage(texts.Language, texts.MoreTitle, more).toUtf8());
    }
}
