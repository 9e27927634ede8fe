#!/usr/bin/env python3
"""Writes parts.xls, a minimal BIFF8 workbook in a compound document, for
the spreadsheet reader's tests. No program here writes XLS, so this script
lays out the records a spreadsheet program writes (globals: BOF, CODEPAGE,
WINDOW1, FONT, XF, BOUNDSHEET, SST, EOF; sheet: BOF, DIMENSIONS, cells, EOF)
inside a version 3 compound document with one "Workbook" stream.

Sheet "Teile", used range A1:C3:
    Nummer | Benennung      | Menge
    4711   | Schraube M8x20 | 2.5
    0815   | Größe €        | 3
(4711, 2.5 and 3 are numbers, "0815" a text; "Größe €" is stored as UTF-16.)
"""
import struct
import sys

FREESECT, ENDOFCHAIN, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF


def record(kind, data=b""):
    return struct.pack("<HH", kind, len(data)) + data


def bof(kind):
    return record(0x0809, struct.pack("<HHHHII", 0x0600, kind, 0x0DBB, 0x07CC, 0, 0x06))


def xl_string(text, length_size):
    """A BIFF8 unicode string: length, flags, characters (compressed when
    every character fits in one byte)."""
    head = struct.pack("<H" if length_size == 2 else "<B", len(text))
    if all(ord(c) < 256 for c in text):
        return head + b"\x00" + text.encode("latin-1")
    return head + b"\x01" + text.encode("utf-16-le")


def globals_substream(strings, sheet_offset_placeholder):
    out = bof(0x0005)
    out += record(0x0042, struct.pack("<H", 1200))  # CODEPAGE: UTF-16
    out += record(0x0022, struct.pack("<H", 0))  # DATEMODE 1900
    out += record(0x003D, struct.pack("<HHHHHHHHH", 0, 0, 0x3000, 0x2000, 0x38, 0, 0, 1, 0x258))
    font = struct.pack("<HHHHHBBBB", 200, 0, 0x7FFF, 400, 0, 0, 0, 0, 0) + xl_string("Arial", 1)
    for _ in range(5):  # index 4 does not exist in BIFF, so five records
        out += record(0x0031, font)
    for i in range(16):  # 15 style XFs, then the default cell XF
        flags = 0xFFF5 if i < 15 else 0x0001
        out += record(0x00E0, struct.pack("<HHHBBBBIIH", 0, 0, flags, 0x20, 0, 0, 0, 0, 0, 0x20C0))
    out += record(0x0293, struct.pack("<HBB", 0x8000, 0, 0xFF))  # STYLE "Normal"
    sheet_record_at = len(out)
    out += record(0x0085, struct.pack("<IBB", sheet_offset_placeholder, 0, 0) + xl_string("Teile", 1))
    sst = struct.pack("<II", len(strings), len(strings))
    for text in strings:
        sst += xl_string(text, 2)
    out += record(0x00FC, sst)
    # pad with WRITEACCESS records so that the stream is no small stream
    # (under 4096 bytes it would belong in the mini stream)
    while len(out) < 4200:
        out += record(0x005C, xl_string("Zub", 2) + b" " * 107)
    out += record(0x000A)
    return out, sheet_record_at


def sheet_substream(cells, rows, columns):
    out = bof(0x0010)
    out += record(0x0200, struct.pack("<IIHHH", 0, rows, 0, columns, 0))
    for row, column, kind, value in cells:
        if kind == "sst":
            out += record(0x00FD, struct.pack("<HHHI", row, column, 15, value))
        elif kind == "rk":
            # an integer RK value: the number shifted by two, bit 1 set
            out += record(0x027E, struct.pack("<HHHI", row, column, 15, (value << 2) | 2))
        else:
            out += record(0x0203, struct.pack("<HHHd", row, column, 15, value))
    out += record(0x023E, struct.pack("<HHHHHHHHI", 0x06B6, 0, 0, 0x40, 0, 0, 0, 0, 0))
    out += record(0x000A)
    return out


def compound_document(stream):
    sectors = (len(stream) + 511) // 512
    stream = stream + b"\x00" * (sectors * 512 - len(stream))
    directory_sector, fat_sector = sectors, sectors + 1
    fat = [i + 1 for i in range(sectors - 1)] + [ENDOFCHAIN, ENDOFCHAIN, FATSECT]
    assert len(fat) <= 128
    fat += [FREESECT] * (128 - len(fat))

    def entry(name, kind, child, start, size):
        encoded = (name + "\x00").encode("utf-16-le") if name else b""
        return (encoded.ljust(64, b"\x00") + struct.pack("<HBB", len(encoded), kind, 1)
                + struct.pack("<III", NOSTREAM, NOSTREAM, child) + b"\x00" * 16
                + struct.pack("<I", 0) + b"\x00" * 16 + struct.pack("<III", start, size, 0))

    directory = entry("Root Entry", 5, 1, ENDOFCHAIN, 0) + entry("Workbook", 2, NOSTREAM, 0, len(stream))
    directory += entry("", 0, NOSTREAM, 0, 0) * 2
    header = b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + b"\x00" * 16
    header += struct.pack("<HHHHH", 0x003E, 0x0003, 0xFFFE, 9, 6) + b"\x00" * 6
    header += struct.pack("<IIIIIIIII", 0, 1, directory_sector, 0, 0x1000, ENDOFCHAIN, 0, ENDOFCHAIN, 0)
    header += struct.pack("<I", fat_sector) + struct.pack("<I", FREESECT) * 108
    assert len(header) == 512
    return header + stream + directory + struct.pack("<128I", *fat)


def main(target):
    strings = ["Nummer", "Benennung", "Menge", "Schraube M8x20", "0815", "Größe €"]
    cells = [
        (0, 0, "sst", 0), (0, 1, "sst", 1), (0, 2, "sst", 2),
        (1, 0, "num", 4711.0), (1, 1, "sst", 3), (1, 2, "num", 2.5),
        (2, 0, "sst", 4), (2, 1, "sst", 5), (2, 2, "rk", 3),
    ]
    workbook, sheet_record_at = globals_substream(strings, 0)
    sheet_at = len(workbook)
    # the BOUNDSHEET record names where the sheet's BOF starts
    workbook = (workbook[:sheet_record_at + 4] + struct.pack("<I", sheet_at)
                + workbook[sheet_record_at + 8:])
    workbook += sheet_substream(cells, 3, 3)
    with open(target, "wb") as out:
        out.write(compound_document(workbook))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "parts.xls")
