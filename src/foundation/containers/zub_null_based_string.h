#pragma once

// NullBasedString: the buffer in which the program and its plug-ins pass lists
// of strings. Each item is the letter "s", the item's characters and a NUL;
// one more NUL ends the list (an empty list is two NULs). The wide form holds
// UTF-16 code units, the 8-bit form bytes (ANSI or UTF-8).

#include <QByteArrayList>
#include <QString>
#include <QStringList>

#include <memory>

// Releases a buffer made by ListToNullBasedString or MapToNullBasedString;
// this is the routine the plug-in interface hands to plug-ins.
void FreeNullBasedString(void *buffer) noexcept;

struct TNullBasedStringDeleter {
    void operator()(char16_t *buffer) const noexcept { FreeNullBasedString(buffer); }
};

// A wide NullBasedString made by the program. release() it to hand it over
// across the plug-in interface; the receiver gives it back to
// FreeNullBasedString.
using TNullBasedString = std::unique_ptr<char16_t, TNullBasedStringDeleter>;

// A new wide NullBasedString of the list (no buffer for no list). Each item is
// cut at its first NUL. The block starts with 512 bytes and grows by 512 bytes
// below 2,048, by 4,096 below 16,384 and by 16,384 bytes beyond;
// capacityBytes, when given, receives the final size of the block.
TNullBasedString ListToNullBasedString(const QStringList *list, qsizetype *capacityBytes = nullptr);
TNullBasedString ListToNullBasedString(const QStringList &list, qsizetype *capacityBytes = nullptr);

// The next size of the writer's block after capacityBytes.
qsizetype NextNullBasedStringCapacity(qsizetype capacityBytes);

// Readers. They clear the list and add the items of the buffer; no buffer
// gives an empty list. A record that does not start with "s" raises
// QKException("Wrong Format NullBasedString"), the list keeping the items read
// before. capacity (in characters of the buffer; -1 for none) bounds the
// reading: a buffer that is not ended within it raises the same error.
void NullBasedStringToList(const char16_t *buffer, QStringList &list, qsizetype capacity = -1);
void NullBasedStringToAnsiList(
    const char16_t *buffer, QByteArrayList &list, qsizetype capacity = -1);
void AnsiNullBasedStringToList(const char *buffer, QByteArrayList &list, qsizetype capacity = -1);
void AnsiNullBasedStringToWideList(
    const char *buffer, QStringList &list, bool utf8, qsizetype capacity = -1);

// The number of bytes the 8-bit form of the list takes: for each item (cut at
// its first NUL) its length plus 2, plus 1; 2 for an empty list.
qsizetype AnsiNullBasedStringSize(const QByteArrayList &list);

// Writers into a caller's byte buffer of the given capacity. They return the
// size the list needs (AnsiNullBasedStringSize); the buffer is written only
// when that size fits, and never beyond its capacity.
qsizetype AnsiListToNullBasedString(char *buffer, qsizetype capacity, const QByteArrayList &list);
qsizetype WideListToAnsiNullBasedString(
    char *buffer, qsizetype capacity, const QStringList &list, bool utf8);
