/*
 * Holds an INI file in memory as an ordered list of sections, each with its raw text lines, and
 * answers reads by searching those lines instead of a parsed table. Loading fills the list, then
 * builds a hash from upper-case name to the occurrence that lookups use. Typed reads and writes
 * convert text on top of ReadString and WriteString, so they share one lookup and one change
 * check. A change only sets the modified flag; FlushFile, also reached through UpdateFile,
 * SetFileName and the destructor, later writes the whole file. TBiggerIniFile builds numbered
 * lists, renames and hexadecimal values from the same operations.
 */
#include "foundation/io/zub_big_ini_file.h"

#include "foundation/core/foundation_logging.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_translate_hook.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/text/zub_comma_separated_info.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/text/zub_wide_strings.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

bool IsAscii(QStringView text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Keys and section names compare as their upper-case forms.
bool SameName(QStringView a, QStringView b)
{
    // For pure ASCII, ignoring case gives the same answer as comparing upper-case forms, without
    // building two strings. One other character on either side sends both through WideUpperCase,
    // which keeps this in step with IndexKey.
    if (IsAscii(a) && IsAscii(b))
        return a.compare(b, Qt::CaseInsensitive) == 0;
    return WideUpperCase(a.toString()) == WideUpperCase(b.toString());
}

// The hash compares its keys exactly, so a name has to pass through here before it is inserted
// into, looked up in or removed from m_index.
QString IndexKey(const QString &name)
{
    return WideUpperCase(name);
}

// The key part of a line (before the first "="); null when it has no "=".
QStringView KeyOf(const QString &line)
{
    // The view points into the line, so the line must outlive it. "=5" gives an empty view that is
    // not null, while "abc" gives a null one; FindKeyLine tests for null, whereas ReadSection and
    // ValueExists test for empty.
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : QStringView(line).left(eq);
}

// Unsigned digits of the base; false when empty, not digits, or beyond the
// limit.
bool ParseDigits(QStringView digits, int base, quint64 limit, quint64 &value)
{
    if (digits.isEmpty())
        return false;
    value = 0;
    for (const QChar ch : digits) {
        const int digit = HexDigitValue(ch.unicode());
        // HexDigitValue serves both bases, so the base check is what turns away "A" (10) in a
        // decimal number.
        if (digit < 0 || digit >= base)
            return false;
        // Checking the limit after each digit also prevents overflow: callers pass at most 32-bit
        // limits, so the value before the next step is below 2^32, and 16 times that plus 15 still
        // fits 64 bits. On failure the output may hold a partial value.
        value = value * quint64(base) + quint64(digit);
        if (value > limit)
            return false;
    }
    return true;
}

// "0x" and hexadecimal digits (at most 255); otherwise optional blanks, a
// sign, and decimal digits or "$" and hexadecimal digits. Hexadecimal values
// take 32 bits and wrap into the negative range.
bool ParseIniInteger(QStringView text, int &value)
{
    quint64 magnitude = 0;
    // This form must start the text, with no blanks or sign before it. "0xFFFFFFFF" gives
    // 4294967295, which becomes -1 as an int.
    if (text.startsWith(u"0x"_s, Qt::CaseInsensitive)) {
        const QStringView digits = text.mid(2);
        // The length needs its own test because leading zeros never push the value over the limit.
        if (digits.size() > 255 || !ParseDigits(digits, 16, 0xFFFFFFFFu, magnitude))
            return false;
        value = static_cast<int>(static_cast<quint32>(magnitude));
        return true;
    }
    qsizetype pos = 0;
    while (pos < text.size() && text.at(pos) == u' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'-' || text.at(pos) == u'+')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    if (pos < text.size() && text.at(pos) == u'$') {
        if (!ParseDigits(text.mid(pos + 1), 16, 0xFFFFFFFFu, magnitude))
            return false;
        const quint32 bits = static_cast<quint32>(magnitude);
        // The sign is applied in unsigned arithmetic, where wrapping is defined: "-$1" becomes
        // 0xFFFFFFFF and thus -1.
        value = static_cast<int>(negative ? 0u - bits : bits);
        return true;
    }
    // The negative range reaches one further than the positive: "-2147483648" is accepted,
    // "2147483648" is not.
    const quint64 limit = negative ? 2147483648u : 2147483647u;
    if (!ParseDigits(text.mid(pos), 10, limit, magnitude))
        return false;
    // Negation happens in 64 bits because 2147483648 does not fit an int before the sign is
    // applied.
    value = negative ? static_cast<int>(-static_cast<qint64>(magnitude)) : int(magnitude);
    return true;
}

// The unsigned cast makes negative values come out as their 32-bit pattern: -1 gives "FFFFFFFF",
// 255 gives "000000FF".
QString HexText(int value)
{
    return QString::number(static_cast<quint32>(value), 16).toUpper().rightJustified(8, u'0');
}

// A single character outside Windows-1252 decides for the whole file, since WriteFile uses one
// encoding for all lines.
bool FitsAnsi(const QStringList &lines)
{
    for (const QString &line : lines) {
        for (const QChar ch : line) {
            if (!IsCp1252Char(ch.unicode()))
                return false;
        }
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Loading, sections and writing

TBigIniFile::TBigIniFile(const QString &fileName, bool writeUnicode)
    : m_fileName(fileName)
    , m_writeUnicode(writeUnicode)
{
    // Virtual calls do not reach derived classes during construction, so this runs the
    // LoadFromFile of this class even when a subclass overrides it. The same holds for FlushFile
    // in the destructor.
    if (!m_fileName.isEmpty())
        LoadFromFile(m_fileName);
}

TBigIniFile::~TBigIniFile()
{
    // An exception leaving a destructor would end the program, so a write error becomes a log
    // entry here.
    try {
        FlushFile();
    } catch (const std::exception &e) {
        qCWarning(lcFoundation, "INI file not written: %s", e.what());
    }
}

void TBigIniFile::SetFileName(const QString &fileName)
{
    // Pending changes must go out while the old name and sections are still in place. If this
    // throws, nothing has been replaced yet and the object still holds its old content.
    FlushFile();
    Clear();
    // Clear leaves the duplicate list and encoding flags alone, so they are reset here; otherwise
    // the old file's encoding would still steer the writing of a new file that does not exist yet.
    m_duplicates.clear();
    m_wasUtf16 = false;
    m_wasUtf8 = false;
    m_fileName = fileName;
    if (!m_fileName.isEmpty())
        LoadFromFile(m_fileName);
    m_modified = false;
}

void TBigIniFile::LoadFromFile(const QString &fileName)
{
    if (!WideFileExists(fileName))
        return;
    TUnicodeFileReader reader(fileName);
    // The encoding flags follow the file loaded last, also when its sections are added to existing
    // ones.
    m_wasUtf16 = reader.IsUnicode();
    m_wasUtf8 = reader.Utf8();
    // Starting without a section keeps the leading lines of an added file out of the last section
    // already in memory.
    TIniSection *current = nullptr;
    // Taken before the loop adds anything: leading lines enter the preamble only if memory held no
    // sections at the start, and are dropped when a file is added to existing sections.
    const bool hadSections = !m_sections.empty();
    while (!reader.Eof()) {
        const QString line = reader.ReadLine();
        if (line.isEmpty() || line == QString(QChar(26)))
            continue;
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            auto section = std::make_unique<TIniSection>();
            section->name = line.mid(1, line.size() - 2);
            // The raw pointer stays valid while the vector grows, because only the owning pointers
            // move and the section itself stays put. m_index depends on this too.
            current = section.get();
            m_sections.push_back(std::move(section));
            continue;
        }
        if (current != nullptr)
            current->lines.append(line);
        else if (!hadSections)
            m_preamble.append(line);
    }
    Reindex();
}

// Walks the sections in file order, so the first occurrence of a name gets the index entry. With
// [A], [B], [a], lookups of "a" reach [A], and the third section is marked and reported.
void TBigIniFile::Reindex()
{
    m_index.clear();
    for (const auto &section : m_sections) {
        const QString key = IndexKey(section->name);
        if (!m_index.contains(key)) {
            section->shadowed = false;
            m_index.insert(key, section.get());
        } else if (!section->shadowed) {
            // The mark also remembers that this section was reported, so loading a further file
            // does not list it a second time.
            section->shadowed = true;
            m_duplicates.append(section->name);
            qCWarning(lcFoundation, "INI file %s: section [%s] occurs again; the first one counts",
                qUtf8Printable(m_fileName), qUtf8Printable(section->name));
        }
    }
}

TBigIniFile::TIniSection *TBigIniFile::FindSection(const QString &name) const
{
    return m_index.value(IndexKey(name), nullptr);
}

// Does not set the modified flag; the callers do that once they store lines. The new name is known
// to be unused, so the section can enter the index directly without a Reindex.
TBigIniFile::TIniSection *TBigIniFile::FindOrAddSection(const QString &name)
{
    if (TIniSection *section = FindSection(name))
        return section;
    auto section = std::make_unique<TIniSection>();
    section->name = name;
    TIniSection *added = section.get();
    m_sections.push_back(std::move(section));
    m_index.insert(IndexKey(name), added);
    return added;
}

// Searches from the top, so when a key is repeated within a section the first line is the one
// read, replaced or deleted.
qsizetype TBigIniFile::FindKeyLine(const TIniSection &section, const QString &key)
{
    for (qsizetype i = 0; i < section.lines.size(); ++i) {
        const QStringView lineKey = KeyOf(section.lines.at(i));
        if (!lineKey.isNull() && SameName(lineKey, key))
            return i;
    }
    return -1;
}

void TBigIniFile::Clear()
{
    // The index holds plain pointers into these sections, so both have to be emptied together. The
    // modified flag keeps its value.
    m_sections.clear();
    m_index.clear();
    m_preamble.clear();
}

void TBigIniFile::DeleteKey(const QString &section, const QString &key)
{
    TIniSection *found = FindSection(section);
    if (found == nullptr)
        return;
    const qsizetype line = FindKeyLine(*found, key);
    if (line < 0)
        return;
    // Only the first matching line goes. If the key is repeated, the next line with it becomes the
    // one that reads find.
    found->lines.removeAt(line);
    SetModified();
}

void TBigIniFile::EraseSection(const QString &section)
{
    const QString key = IndexKey(section);
    const auto before = m_sections.size();
    // Matching by name instead of through the index also removes the shadowed occurrences, which
    // would otherwise come back as the section at the next load.
    std::erase_if(m_sections, [&](const auto &entry) { return IndexKey(entry->name) == key; });
    if (m_sections.size() != before) {
        m_index.remove(key);
        SetModified();
    }
}

// The new name must not belong to a different section, since a later insert would replace that
// section's index entry; RenameSection checks this first. Setting the modified flag is also left
// to the caller.
void TBigIniFile::RenameSections(const QString &oldName, const QString &newName)
{
    const QString key = IndexKey(oldName);
    for (const auto &section : m_sections) {
        if (IndexKey(section->name) == key)
            section->name = newName;
    }
    m_index.clear();
    for (const auto &section : m_sections) {
        // The shadowed marks remain true after a rename, so skipping marked sections restores the
        // same first occurrences without reporting duplicates again.
        if (!section->shadowed)
            m_index.insert(IndexKey(section->name), section.get());
    }
}

void TBigIniFile::FlushFile()
{
    if (m_modified && !m_fileName.isEmpty())
        WriteFile();
    // Reached only when WriteFile did not throw, so a failed write leaves the flag set and a later
    // flush tries again. Without a file name the flag is cleared and nothing is written.
    m_modified = false;
}

void TBigIniFile::UpdateFile()
{
    FlushFile();
}

void TBigIniFile::WriteFile()
{
    QStringList lines;
    GetStrings(lines);
    // A file read as UTF-8 is therefore written as UTF-16.
    const bool unicode = m_wasUtf16 || m_wasUtf8 || m_writeUnicode || !FitsAnsi(lines);
    QString text;
    for (const QString &line : std::as_const(lines))
        text += line + u"\r\n"_s;
    QByteArray bytes;
    if (unicode) {
        bytes = QByteArrayLiteral("\xFF\xFE");
        for (const QChar ch : std::as_const(text)) {
            // Low byte first, to match the byte-order mark above: "A" becomes 41 00. Characters
            // made of two UTF-16 units are copied unit by unit.
            bytes.append(char(ch.unicode() & 0xFF));
            bytes.append(char(ch.unicode() >> 8));
        }
    } else {
        bytes = WideToCp1252(text);
    }

    // QSaveFile does not create missing folders, so the path has to exist before it opens its
    // temporary file.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        RaiseFileOpenError(file);
    // The order matters: a short write skips commit, and without a commit QSaveFile discards the
    // temporary file and leaves the old one in place.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        throw QKException(u"Cannot write file \"%1\". %2"_s.arg(m_fileName, file.errorString()));
    }
    // The flags now describe the file on disk. Once written as UTF-16 it stays so, even if the
    // character that forced it is removed later.
    m_wasUtf16 = unicode;
    m_wasUtf8 = false;
}

bool TBigIniFile::HasSection(const QString &section) const
{
    return FindSection(section) != nullptr;
}

bool TBigIniFile::SectionExists(const QString &section) const
{
    return HasSection(section);
}

void TBigIniFile::GetStrings(QStringList &list) const
{
    if (!m_preamble.isEmpty()) {
        list.append(m_preamble);
        list.append(QString());
    }
    for (const auto &section : m_sections) {
        // A section that lost its last line still exists in memory, for instance for HasSection,
        // but is gone after the file is written and loaded again.
        if (section->lines.isEmpty())
            continue;
        list.append(u'[' + section->name + u']');
        list.append(section->lines);
        list.append(QString());
    }
}

// ---------------------------------------------------------------------------
// Reading

QString TBigIniFile::ReadString(
    const QString &section, const QString &key, const QString &defaultValue) const
{
    const TIniSection *found = FindSection(section);
    if (found == nullptr)
        return defaultValue;
    const qsizetype line = FindKeyLine(*found, key);
    if (line < 0)
        return defaultValue;
    const QString &text = found->lines.at(line);
    // FindKeyLine returns only lines with "=", so the search cannot fail. "a=b=c" gives "b=c", and
    // "a=" gives an empty text, not the default.
    return text.mid(text.indexOf(u'=') + 1);
}

int TBigIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    int value = 0;
    // A missing key arrives as empty text, which ParseIniInteger rejects, so missing, empty and
    // malformed values all end in the default.
    return ParseIniInteger(text, value) ? value : defaultValue;
}

bool TBigIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Words are not understood: a stored "true" is no number and yields the default.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double TBigIniFile::ReadFloat(const QString &section, const QString &key, double defaultValue) const
{
    const QString text = ReadString(section, key, QString());
    if (text.isEmpty())
        return defaultValue;
    const QChar separator = DefaultFormatSettings().DecimalSeparator;
    QString dotted = text;
    // With a comma as separator, "1,5" becomes "1.5", while "1.5" passes through unchanged, so
    // both spellings are read.
    if (separator != u'.')
        dotted.replace(separator, u'.');
    double value = 0;
    return TryStrToFloatDot(dotted, value) ? value : defaultValue;
}

QDate TBigIniFile::ReadDate(
    const QString &section, const QString &key, const QDate &defaultValue) const
{
    QDate date;
    return TryStrToDate(ReadString(section, key, QString()), date) ? date : defaultValue;
}

QTime TBigIniFile::ReadTime(
    const QString &section, const QString &key, const QTime &defaultValue) const
{
    QTime time;
    return TryStrToTime(ReadString(section, key, QString()), time) ? time : defaultValue;
}

QDateTime TBigIniFile::ReadDateTime(
    const QString &section, const QString &key, const QDateTime &defaultValue) const
{
    QDateTime value;
    return TryStrToDateTime(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void TBigIniFile::ReadSection(const QString &section, QStringList &keys) const
{
    const TIniSection *found = FindSection(section);
    if (found == nullptr)
        return;
    for (const QString &line : found->lines) {
        const QStringView key = KeyOf(line);
        // Lines such as "=x" are left out, and a key that is repeated in the section is listed
        // each time.
        if (!key.isEmpty())
            keys.append(key.toString());
    }
}

void TBigIniFile::ReadSections(QStringList &list) const
{
    list.clear();
    for (const auto &section : m_sections) {
        // Skipping shadowed sections makes each name appear once. Sections without lines are
        // listed too.
        if (!section->shadowed)
            list.append(section->name);
    }
}

void TBigIniFile::ReadSectionValues(const QString &section, QStringList &lines) const
{
    if (const TIniSection *found = FindSection(section))
        lines.append(found->lines);
}

bool TBigIniFile::ValueExists(const QString &section, const QString &key) const
{
    const TIniSection *found = FindSection(section);
    if (found == nullptr)
        return false;
    for (const QString &line : found->lines) {
        const QStringView lineKey = KeyOf(line);
        // Unlike ReadString, this respects case: with the line "Width=5", reading "width" gives
        // "5", yet this returns false for "width".
        if (!lineKey.isEmpty() && lineKey == key)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Writing

void TBigIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    if (key.isEmpty()) {
        if (!section.isEmpty() || !value.isEmpty())
            EraseSection(section);
        else
            FlushFile();
        return;
    }
    // The line takes the caller's spelling of the key, so writing "Width" over "width=5" with the
    // same value still changes the line and marks the file modified.
    const QString newLine = key + u'=' + value;
    TIniSection *target = FindOrAddSection(section);
    const qsizetype line = FindKeyLine(*target, key);
    if (line < 0) {
        target->lines.append(newLine);
        SetModified();
    } else if (target->lines.at(line) != newLine) {
        target->lines[line] = newLine;
        SetModified();
    }
}

void TBigIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

void TBigIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? u"1"_s : u"0"_s);
}

void TBigIniFile::WriteFloat(const QString &section, const QString &key, double value)
{
    WriteString(section, key, WideFormat(DefaultFormatSettings(), u"%g"_s, { value }));
}

void TBigIniFile::WriteDate(const QString &section, const QString &key, const QDate &value)
{
    const TFormatSettings &settings = DefaultFormatSettings();
    // FormatDateTime takes a date with a time, so midnight fills the missing part; WriteTime
    // supplies a fixed day for the same reason.
    WriteString(section, key,
        FormatDateTime(settings.ShortDateFormat, QDateTime(value, QTime(0, 0)), settings));
}

void TBigIniFile::WriteTime(const QString &section, const QString &key, const QTime &value)
{
    const TFormatSettings &settings = DefaultFormatSettings();
    WriteString(section, key,
        FormatDateTime(settings.LongTimeFormat, QDateTime(QDate(1899, 12, 30), value), settings));
}

void TBigIniFile::WriteDateTime(const QString &section, const QString &key, const QDateTime &value)
{
    const TFormatSettings &settings = DefaultFormatSettings();
    WriteString(section, key, FormatDateTime(u"c"_s, value, settings));
}

// ---------------------------------------------------------------------------
// TBiggerIniFile

int TBiggerIniFile::ReadHexInteger(
    const QString &section, const QString &key, int defaultValue) const
{
    // The default makes the same trip through text: -1 becomes "FFFFFFFF" and is parsed back to
    // -1. A key that is present but empty does not get the default; it raises the error.
    const QString text = ReadString(section, key, HexText(defaultValue));
    quint64 value = 0;
    if (!ParseDigits(text, 16, 0xFFFFFFFFu, value))
        throw EConvertError(u"'$%1' is not a valid integer value"_s.arg(text));
    return static_cast<int>(static_cast<quint32>(value));
}

void TBiggerIniFile::WriteHexInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, HexText(value));
}

void TBiggerIniFile::ReadFont(const QString &section, const QString &key, TCSIFont &font) const
{
    font.SetCommaText(ReadString(section, key, QString()));
}

void TBiggerIniFile::WriteFont(const QString &section, const QString &key, const TCSIFont &font)
{
    WriteString(section, key, font.CommaText());
}

namespace
{

// With the prefix "Item" this gives "ItemCount" or plain "Count". Lists that use the plain form in
// one section share a single count.
QString CountKey(const QString &prefix, bool prefixedCount)
{
    return prefixedCount ? prefix + u"Count"_s : u"Count"_s;
}

} // namespace

void TBiggerIniFile::ReadNumberedList(const QString &section, QStringList &list,
    const QString &defaultValue, const QString &prefix, int firstNumber, bool prefixedCount) const
{
    const int count = ReadInteger(section, CountKey(prefix, prefixedCount), 0);
    // With prefix "Item", first number 1 and a count of 2, this reads Item1 and Item2. A missing
    // item still adds an entry, holding the default, and a count of zero or less adds nothing.
    for (int i = 0; i < count; ++i)
        list.append(ReadString(section, prefix + QString::number(firstNumber + i), defaultValue));
}

void TBiggerIniFile::WriteNumberedList(const QString &section, const QStringList &list,
    const QString &prefix, int firstNumber, bool prefixedCount)
{
    const bool wasModified = Modified();
    const TIniSection *existing = FindSection(section);
    // A copy is needed, because the calls below change the section's own list.
    const QStringList before = existing != nullptr ? existing->lines : QStringList();
    const QString countKey = CountKey(prefix, prefixedCount);
    // Must be read before the new count replaces it, as it says which old items to delete.
    const int oldCount = ReadInteger(section, countKey, 0);
    WriteInteger(section, countKey, int(list.size()));
    // Removing all old items first clears leftovers when the list shrinks and lets the new ones be
    // appended in order.
    for (int i = 0; i < oldCount; ++i)
        DeleteKey(section, prefix + QString::number(firstNumber + i));
    for (int i = 0; i < list.size(); ++i)
        WriteString(section, prefix + QString::number(firstNumber + i), list.at(i));
    // Deleting and appending set the flag even when the result is identical, as when "Count=1",
    // "Item1=a" is written again. The flag is recomputed only if it was clear at the start, so an
    // earlier unsaved change is not lost.
    if (!wasModified) {
        // Looked up again because the section may have been created by the writes above.
        const TIniSection *after = FindSection(section);
        SetModified(after == nullptr || after->lines != before);
    }
}

void TBiggerIniFile::RenameKey(const QString &section, const QString &oldKey, const QString &newKey)
{
    if (oldKey == newKey)
        return;
    TIniSection *found = FindSection(section);
    if (found == nullptr)
        return;
    const qsizetype line = FindKeyLine(*found, oldKey);
    if (line < 0)
        return;
    // The general path would lose the value here: both spellings find the same line, so
    // WriteString would rewrite it and DeleteKey would then remove it.
    if (SameName(oldKey, newKey)) {
        const QString &text = found->lines.at(line);
        found->lines[line] = newKey + text.mid(text.indexOf(u'='));
        SetModified();
        return;
    }
    const QString value = ReadString(section, oldKey, QString());
    // An existing value under the new key is overwritten; otherwise the new line goes to the end
    // of the section, not to the old key's place.
    WriteString(section, newKey, value);
    DeleteKey(section, oldKey);
}

void TBiggerIniFile::RenameSection(const QString &oldName, const QString &newName)
{
    if (oldName == newName || FindSection(oldName) == nullptr)
        return;
    // A change of case alone finds the section itself under the new name, so it must not count as
    // a clash. The check comes before any change, so a refused rename leaves everything as it was.
    if (!SameName(oldName, newName) && FindSection(newName) != nullptr) {
        throw QKException(WideFormat(
            TranslateMarkedText(
                u"!!Der Abschnitt \"%s\" kann nicht umbenannt werden: \"%s\" gibt es schon."_s),
            { oldName, newName }));
    }
    RenameSections(oldName, newName);
    SetModified();
}

void TBiggerIniFile::WriteBoolDefault(
    const QString &section, const QString &key, bool value, bool defaultValue)
{
    // The missing key reads back correctly only if ReadBool is later called with the same default.
    if (value == defaultValue)
        DeleteKey(section, key);
    else
        WriteBool(section, key, value);
}

void TBiggerIniFile::WriteSectionValues(const QString &section, const QStringList &lines)
{
    TIniSection *found = FindSection(section);
    if (found == nullptr) {
        FindOrAddSection(section)->lines = lines;
        SetModified();
        return;
    }
    // With equal counts the lines are compared one by one, so identical content does not mark the
    // file modified. A different count is already a change, and the list is replaced as a whole.
    if (found->lines.size() == lines.size()) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (found->lines.at(i) != lines.at(i)) {
                found->lines[i] = lines.at(i);
                SetModified();
            }
        }
        return;
    }
    found->lines = lines;
    SetModified();
}
