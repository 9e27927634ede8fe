#!/usr/bin/env python3
"""Writes parts.xlsx, a workbook laid out part by part as a spreadsheet
program saves it (content types, package and workbook relationships,
document properties, styles, a shared-string table, one XML part per sheet
with its <dimension>), for the spreadsheet reader's tests. No spreadsheet
program runs here and our own writer must not make the fixture it is
compared with, so this script writes the parts with zipfile.

Sheets, in order (the second is the active one):
  "Leer"     an empty sheet (dimension A1)
  "Teile"    used range A1:C3, numbers as numbers, texts as shared strings,
             a line break stored as a spreadsheet program stores it
             ("_x000D_" and LF), a rich-text string with a phonetic run
  "Einzeln"  a single used cell, B2
  "Fehler"   A1:B2 with an error value in B2
"""
import sys
import zipfile

NS = ('xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
      'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" '
      'xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" '
      'mc:Ignorable="x14ac" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac"')
HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n'

CONTENT_TYPES = HEAD + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    + ''.join('<Override PartName="/xl/worksheets/sheet%d.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>' % i for i in range(1, 5))
    + '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    '</Types>')

PACKAGE_RELS = HEAD + (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties" Target="docProps/app.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" Target="docProps/core.xml"/>'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
    '</Relationships>')

APP = HEAD + ('<Properties xmlns="http://schemas.openxmlformats.org/officeDocument/2006/extended-properties">'
              '<Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity></Properties>')
CORE = HEAD + ('<cp:coreProperties xmlns:cp="http://schemas.openxmlformats.org/package/2006/metadata/core-properties" '
               'xmlns:dc="http://purl.org/dc/elements/1.1/"><dc:creator>Zub</dc:creator></cp:coreProperties>')

SHEETS = ["Leer", "Teile", "Einzeln", "Fehler"]

WORKBOOK = HEAD + (
    '<workbook ' + NS + '>'
    '<fileVersion appName="xl" lastEdited="7" lowestEdited="7" rupBuild="22228"/>'
    '<workbookPr defaultThemeVersion="166925"/>'
    '<bookViews><workbookView xWindow="-120" yWindow="-120" windowWidth="29040" windowHeight="15840" activeTab="1"/></bookViews>'
    '<sheets>'
    # the relationship ids do not follow the sheet order, as after moving sheets
    + ''.join('<sheet name="%s" sheetId="%d" r:id="rId%d"/>' % (name, i + 1, 4 - i) for i, name in enumerate(SHEETS))
    + '</sheets><calcPr calcId="191029"/></workbook>')

WORKBOOK_RELS = HEAD + (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    + ''.join('<Relationship Id="rId%d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet%d.xml"/>' % (4 - i, i + 1) for i in range(4))
    + '<Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId6" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
    '</Relationships>')

STYLES = HEAD + (
    '<styleSheet ' + NS + '><fonts count="1"><font><sz val="11"/><name val="Calibri"/></font></fonts>'
    '<fills count="1"><fill><patternFill patternType="none"/></fill></fills>'
    '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>'
    '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>'
    '<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>'
    '<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0" applyAlignment="1"><alignment wrapText="1"/></xf></cellXfs>'
    '<cellStyles count="1"><cellStyle name="Standard" xfId="0" builtinId="0"/></cellStyles></styleSheet>')

# shared strings: 0 Nummer, 1 Benennung, 2 Menge, 3 Schraube M8x20 (two runs
# and a phonetic run), 4 0815, 5 Mutter CR LF M8, 6 Größe, 7 x
SHARED = HEAD + (
    '<sst ' + NS.split(' xmlns:r=')[0] + ' count="9" uniqueCount="8">'
    '<si><t>Nummer</t></si><si><t>Benennung</t></si><si><t>Menge</t></si>'
    '<si><r><rPr><b/><sz val="11"/></rPr><t>Schraube</t></r><r><rPr><sz val="11"/></rPr><t xml:space="preserve"> M8x20</t></r>'
    '<rPh sb="0" eb="1"><t>sukuryu</t></rPh></si>'
    '<si><t>0815</t></si><si><t>Mutter_x000D_\nM8</t></si><si><t>Größe</t></si><si><t>x</t></si></sst>')


def sheet(dimension, rows):
    data = ''.join('<row r="%d" spans="1:3" x14ac:dyDescent="0.25">%s</row>' % (r, cells) for r, cells in rows)
    return HEAD + ('<worksheet ' + NS + '><dimension ref="%s"/>'
                   '<sheetViews><sheetView workbookViewId="0"/></sheetViews>'
                   '<sheetFormatPr defaultRowHeight="15" x14ac:dyDescent="0.25"/>'
                   '<sheetData>%s</sheetData>'
                   '<pageMargins left="0.7" right="0.7" top="0.78740157499999996" bottom="0.78740157499999996" header="0.3" footer="0.3"/>'
                   '</worksheet>') % (dimension, data)


SHEET_XML = [
    sheet("A1", []),
    sheet("A1:C3", [
        (1, '<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c>'),
        (2, '<c r="A2"><v>4711</v></c><c r="B2" t="s"><v>3</v></c><c r="C2"><v>2.5</v></c>'),
        (3, '<c r="A3" t="s"><v>4</v></c><c r="B3" s="1" t="s"><v>5</v></c><c r="C3" t="s"><v>6</v></c>'),
    ]),
    sheet("B2", [(2, '<c r="B2" t="s"><v>7</v></c>')]),
    sheet("A1:B2", [
        (1, '<c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>2</v></c>'),
        (2, '<c r="A2"><v>1</v></c><c r="B2" t="e"><f>1/0</f><v>#DIV/0!</v></c>'),
    ]),
]


def main(target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", PACKAGE_RELS)
        package.writestr("docProps/app.xml", APP)
        package.writestr("docProps/core.xml", CORE)
        package.writestr("xl/workbook.xml", WORKBOOK)
        package.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        package.writestr("xl/styles.xml", STYLES)
        package.writestr("xl/sharedStrings.xml", SHARED)
        for i, xml in enumerate(SHEET_XML):
            package.writestr("xl/worksheets/sheet%d.xml" % (i + 1), xml)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "parts.xlsx")
