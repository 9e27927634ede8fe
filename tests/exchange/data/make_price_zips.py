#!/usr/bin/env python3
"""Writes the price archives of the price file dialog's tests:
  prices3.zip  three tab-separated price files, 1_..., 2_..., 3_..., each
               with one row; the third changes the price the first wrote
  escape.zip   an entry "../p.txt" that would leave the folder it is
               unpacked into, and one good file "ok.txt"
"""
import zipfile

HEAD = "Material\tPreis\tWaehrung\tLand\r\n"


def main():
    with zipfile.ZipFile("prices3.zip", "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("1_prices.txt", HEAD + "ZIP-1\t1\tEUR\tDE\r\n")
        package.writestr("2_prices.txt", HEAD + "ZIP-2\t2\tEUR\tDE\r\n")
        package.writestr("3_prices.txt", HEAD + "ZIP-1\t3\tEUR\tDE\r\n")
    with zipfile.ZipFile("escape.zip", "w", zipfile.ZIP_DEFLATED) as package:
        package.writestr("../p.txt", HEAD + "ESC-1\t1\tEUR\tDE\r\n")
        package.writestr("ok.txt", HEAD + "ESC-2\t2\tEUR\tDE\r\n")


if __name__ == "__main__":
    main()
