#!/bin/sh
# Re-creates the text-file fixtures of the reader tests (run in this folder).
set -e
text='Grüße\r\nzweite Zeile\r\n€ und 𝄞\r\n'
{ printf '\357\273\277'; printf "$text"; } > utf8_bom.txt
printf "$text" > utf8_plain.txt
{ printf '\377\376'; printf "$text" | iconv -f UTF-8 -t UTF-16LE; } > utf16le.txt
{ printf '\376\377'; printf "$text" | iconv -f UTF-8 -t UTF-16BE; } > utf16be.txt
{ cat utf16le.txt; printf 'x'; } > utf16le_odd.txt
printf 'Gr\374\337e \200\r\nzwei' > ansi.txt
printf 'a\r\nb' > crlf_no_final_lf.txt
printf 'a\rb\n' > cr_inside.txt
printf 'a\000b\n\n' > nul_inside.txt
{ i=0; while [ $i -lt 300 ]; do printf '0123456789'; i=$((i+1)); done; printf '\nend\n'; } > long_line.txt
{ printf '\357\273\277'; printf 'eins\nzwei\ndr\377\376i\nvier\n'; } > invalid_utf8_line3.txt
: > empty.txt
printf '\357\273\277' > utf8_bom_only.txt
