#!/usr/bin/env python3
"""Writes prices.xlsx, a one-sheet workbook of dealer prices for the price
import's tests, laid out as make_xlsx.py lays out its workbook (the parts
come from there). Prices are numbers, the rest shared strings.

  Material | Preis | Waehrung | Land
  IMP-100  | 12.5  | EUR      | DE
  IMP-101  | 7     | EUR      | DE
  IMP-102  | 9     | EUR      | DE
"""
import sys
import zipfile

import make_xlsx as base

CONTENT_TYPES = base.HEAD + (
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
    '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
    '<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>'
    '<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>'
    '<Override PartName="/docProps/core.xml" ContentType="application/vnd.openxmlformats-package.core-properties+xml"/>'
    '<Override PartName="/docProps/app.xml" ContentType="application/vnd.openxmlformats-officedocument.extended-properties+xml"/>'
    '</Types>')

WORKBOOK = base.HEAD + (
    '<workbook ' + base.NS + '><sheets><sheet name="Preise" sheetId="1" r:id="rId1"/></sheets></workbook>')

WORKBOOK_RELS = base.HEAD + (
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>'
    '</Relationships>')

STRINGS = ["Material", "Preis", "Waehrung", "Land", "IMP-100", "IMP-101", "IMP-102", "EUR", "DE"]
SHARED = base.HEAD + (
    '<sst ' + base.NS.split(' xmlns:r=')[0] + ' count="%d" uniqueCount="%d">' % (len(STRINGS), len(STRINGS))
    + ''.join('<si><t>%s</t></si>' % s for s in STRINGS) + '</sst>')


def text(ref, value):
    return '<c r="%s" t="s"><v>%d</v></c>' % (ref, STRINGS.index(value))


def number(ref, value):
    return '<c r="%s"><v>%s</v></c>' % (ref, value)


ROWS = [(1, text("A1", "Material") + text("B1", "Preis") + text("C1", "Waehrung") + text("D1", "Land"))]
for r, (material, price) in enumerate([("IMP-100", "12.5"), ("IMP-101", "7"), ("IMP-102", "9")], start=2):
    ROWS.append((r, text("A%d" % r, material) + number("B%d" % r, price)
                 + text("C%d" % r, "EUR") + text("D%d" % r, "DE")))


def main(target):
    with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("[Content_Types].xml", CONTENT_TYPES)
        package.writestr("_rels/.rels", base.PACKAGE_RELS)
        package.writestr("docProps/app.xml", base.APP)
        package.writestr("docProps/core.xml", base.CORE)
        package.writestr("xl/workbook.xml", WORKBOOK)
        package.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        package.writestr("xl/styles.xml", base.STYLES)
        package.writestr("xl/sharedStrings.xml", SHARED)
        package.writestr("xl/worksheets/sheet1.xml", base.sheet("A1:D4", ROWS))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "prices.xlsx")
