#pragma once

// Texts and text buffers that cross the plug-in boundary: new wide texts with
// their hidden length word, and the copy into and the reading from buffers of
// a known capacity.

#include <QString>
#include <QStringView>

#include <algorithm>
#include <string>

// A new zero-terminated copy of the text with a 4-byte length word (bytes,
// the word included) in front of the first character; an empty text gives a
// copy holding only the zero. Release with FreeWideText.
char16_t *NewWideText(QStringView text);
// Releases a text of NewWideText; null is ignored.
void FreeWideText(const char16_t *text) noexcept;

// The text a pointer holds up to its zero; empty for null.
QString WideTextOf(const char16_t *text);
// The zero-terminated UTF-16 form of the text for a call into a plug-in
// (never null); valid while the text lives unchanged.
inline const char16_t *WideArg(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// Copies the text with its terminator into a buffer of capacity characters
// when it fits (length < capacity) and answers true. Otherwise the buffer
// holds an empty text (when it has room for one) and the answer is false.
// needed, when given, receives length + 1 in either case.
bool CopyTextToBuffer(
    QStringView text, char16_t *buffer, qsizetype capacity, qsizetype *needed = nullptr);
bool CopyTextToBuffer(
    QByteArrayView text, char *buffer, qsizetype capacity, qsizetype *needed = nullptr);

// The text a plug-in wrote into a buffer of capacity characters: up to its
// zero, never beyond the capacity (an unterminated buffer gives all of it).
QString ReadTextBuffer(const char16_t *buffer, qsizetype capacity);

// A zero-filled buffer of a capacity for a plug-in to write a text into.
class TPluginTextBuffer
{
public:
    explicit TPluginTextBuffer(int capacity);
    TPluginTextBuffer(const TPluginTextBuffer &) = delete;
    TPluginTextBuffer &operator=(const TPluginTextBuffer &) = delete;

    char16_t *Data() { return m_data.data(); }
    int Capacity() const { return int(m_data.size()); }
    // The text written, cut at the capacity.
    QString Text() const { return ReadTextBuffer(m_data.data(), m_data.size()); }

private:
    std::u16string m_data;
};

// A buffer that holds a text for a plug-in to change, of the capacity or,
// when the text needs more, of the text and its zero.
class TPluginPresetBuffer
{
public:
    TPluginPresetBuffer(const QString &text, qsizetype capacity)
        : m_data(size_t(std::max(capacity, text.size() + 1)), u'\0')
    {
        std::copy(text.utf16(), text.utf16() + text.size(), m_data.begin());
    }
    TPluginPresetBuffer(const TPluginPresetBuffer &) = delete;
    TPluginPresetBuffer &operator=(const TPluginPresetBuffer &) = delete;

    char16_t *Data() { return m_data.data(); }
    int32_t Capacity() const { return int32_t(m_data.size()); }
    QString Text() const { return ReadTextBuffer(m_data.data(), qsizetype(m_data.size())); }

private:
    std::u16string m_data;
};

// Empties the text of a buffer of the size (nothing for no buffer).
inline void ClearTextBuffer(char16_t *buffer, int32_t size)
{
    if (buffer && size > 0)
        buffer[0] = 0;
}

// Capacities the host gives plug-ins for their text answers.
inline constexpr int PluginTextCapacity = 40000;
inline constexpr int PluginKeyLevelCapacity = 1000;
