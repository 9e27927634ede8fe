#pragma once

// The entry points of a language pack (lang_xx.so). A pack is a shared
// library; the manager loads it and calls these exports by name. Texts that
// are 8-bit here are UTF-8; the string table is UTF-16 (char16_t). No Qt in
// this header: packs are built from it without Qt.
//
// Required: GetAuthor, GetDescription, GetSPK, GetFullNameUTF8, GetSpkId,
// GetMaxEntry, GetStringW, GetFileVersionText. Optional: GetBitmap.

#include <cstdint>

extern "C" {

// Zero-terminated UTF-8 texts owned by the pack.
const char *GetAuthor(void);
const char *GetDescription(void);
const char *GetSPK(void); // the language code, "DE", "EN" ...
const char *GetFullNameUTF8(void); // the language's own name
const char *GetFileVersionText(void);

int32_t GetSpkId(void);
// The highest text number the pack holds.
int32_t GetMaxEntry(void);

// Copies the text of a table id into buffer (at most capacity - 1 units and a
// terminating zero) and answers the number of units copied; 0 when the table
// has no text for the id or the buffer is too small to hold anything.
int32_t GetStringW(int32_t id, char16_t *buffer, int32_t capacity);

// Optional: the flag picture as PNG bytes owned by the pack; *size receives
// their count. Null (and *size 0) when the pack has no picture.
const uint8_t *GetBitmap(int32_t *size);
}

namespace zub::langpack
{

using GetTextFn = const char *(*)();
using GetIntFn = int32_t (*)();
using GetStringWFn = int32_t (*)(int32_t, char16_t *, int32_t);
using GetBitmapFn = const uint8_t *(*)(int32_t *);

// The default distance between a text number and its German source text in the
// German pack's table; doubled once when the pack holds this many texts or more.
inline constexpr int32_t DefaultSourceOffset = 4000;

} // namespace zub::langpack
