#pragma once

// INI files of any size, read whole into memory (UTF-16 and UTF-8 files are
// recognised by their byte-order mark, everything else is Windows-1252),
// answered from memory, and written back whole only when something changed.
//
// File format:
// - "[name]" (first character "[", last "]") starts a section; names are
//   looked up without regard to case.
// - Every other non-empty line belongs to the section above it, kept exactly
//   as it stood: a key line is key "=" value, the key being the text before
//   the first "=" (compared without regard to case), the value everything
//   after it, blanks included. Lines without "=" are kept but have no key.
// - Empty lines and a lone end-of-file mark (code 26) are dropped. Lines
//   before the first section are kept and written back in front.
// - A section that occurs again is reported (DuplicateSections) and kept as
//   it is: reads and writes go to its first occurrence, and the later ones
//   are written back unchanged. Loading never marks the file modified, so a
//   file that was only read is never written.
// - Written back: for each section with lines, "[name]", its lines and an
//   empty line, each line ended by CR LF; as UTF-16LE with byte-order mark
//   when the file was read as UTF-16 or UTF-8, when asked for at creation, or
//   when a text does not fit Windows-1252; otherwise as Windows-1252. The file
//   is replaced in one step, so a failed write leaves the old one intact.

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>

#include <memory>
#include <vector>

class TCSIFont;

class TBigIniFile
{
public:
    // Loads the file when the name is not empty and the file exists. Raises a
    // QKException when an existing file cannot be read.
    explicit TBigIniFile(const QString &fileName, bool writeUnicode = false);
    // Writes the file when it was modified. A write error cannot reach the
    // caller here: call UpdateFile() first to see it.
    virtual ~TBigIniFile();
    TBigIniFile(const TBigIniFile &) = delete;
    TBigIniFile &operator=(const TBigIniFile &) = delete;

    const QString &FileName() const { return m_fileName; }
    // Writes the current file when modified, empties the sections, takes the
    // new name and loads it when not empty; the result is unmodified.
    void SetFileName(const QString &fileName);
    bool Modified() const { return m_modified; }
    bool WasUtf16() const { return m_wasUtf16; }
    bool WasUtf8() const { return m_wasUtf8; }
    // The names of the later occurrences of sections met while loading.
    const QStringList &DuplicateSections() const { return m_duplicates; }

    // Adds the file's sections to those in memory (a missing file adds
    // nothing); sections already there keep the first place.
    virtual void LoadFromFile(const QString &fileName);
    // Removes all sections (nothing is written).
    virtual void Clear();
    virtual void DeleteKey(const QString &section, const QString &key);
    // Removes the section with its lines (and its later occurrences).
    virtual void EraseSection(const QString &section);
    // When modified and named: writes the file; raises a QKException when it
    // cannot be written.
    virtual void FlushFile();
    virtual bool HasSection(const QString &section) const;
    // Appends the whole file in its written form.
    virtual void GetStrings(QStringList &list) const;
    // Any non-zero number is true; the default when not a number.
    virtual bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    // Dates, times and numbers in the user's short date, long time and number
    // formats; the default when empty or not convertible. Numbers are read
    // with "." as well.
    virtual QDate ReadDate(
        const QString &section, const QString &key, const QDate &defaultValue) const;
    virtual QDateTime ReadDateTime(
        const QString &section, const QString &key, const QDateTime &defaultValue) const;
    virtual double ReadFloat(const QString &section, const QString &key, double defaultValue) const;
    // Decimal, "$" hexadecimal or "0x" hexadecimal; the default when empty or
    // not a 32-bit number.
    virtual int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // Appends the keys of the section's key lines.
    virtual void ReadSection(const QString &section, QStringList &keys) const;
    // Replaces the list's content with the section names.
    virtual void ReadSections(QStringList &list) const;
    // Appends all lines of the section.
    virtual void ReadSectionValues(const QString &section, QStringList &lines) const;
    virtual QString ReadString(
        const QString &section, const QString &key, const QString &defaultValue) const;
    virtual QTime ReadTime(
        const QString &section, const QString &key, const QTime &defaultValue) const;
    virtual bool SectionExists(const QString &section) const;
    virtual void UpdateFile();
    // The key is among the section's keys, compared exactly (with case).
    virtual bool ValueExists(const QString &section, const QString &key) const;
    virtual void WriteBool(const QString &section, const QString &key, bool value);
    virtual void WriteDate(const QString &section, const QString &key, const QDate &value);
    virtual void WriteDateTime(const QString &section, const QString &key, const QDateTime &value);
    virtual void WriteFloat(const QString &section, const QString &key, double value);
    virtual void WriteInteger(const QString &section, const QString &key, int value);
    // With a key: sets the key's line (appending it, and the section, when
    // missing). With an empty key: erases the section when the section or
    // the value is not empty, else writes the file.
    virtual void WriteString(const QString &section, const QString &key, const QString &value);
    virtual void WriteTime(const QString &section, const QString &key, const QTime &value);

protected:
    struct TIniSection {
        QString name;
        QStringList lines;
        bool shadowed = false; // a later occurrence of a name
    };

    TIniSection *FindSection(const QString &name) const;
    TIniSection *FindOrAddSection(const QString &name);
    // The index of the first line whose key matches, or -1.
    static qsizetype FindKeyLine(const TIniSection &section, const QString &key);
    void SetModified(bool modified = true) { m_modified = modified; }
    // Gives every occurrence of the section the new name.
    void RenameSections(const QString &oldName, const QString &newName);
    void WriteFile();

private:
    void Reindex();

    QString m_fileName;
    QStringList m_preamble;
    std::vector<std::unique_ptr<TIniSection>> m_sections;
    QHash<QString, TIniSection *> m_index; // upper-case name -> first occurrence
    QStringList m_duplicates;
    bool m_modified = false;
    bool m_wasUtf16 = false;
    bool m_wasUtf8 = false;
    bool m_writeUnicode = false;
};

class TBiggerIniFile : public TBigIniFile
{
public:
    using TBigIniFile::TBigIniFile;

    // The default goes in as eight hexadecimal digits; raises EConvertError
    // when the text is not hexadecimal.
    virtual int ReadHexInteger(const QString &section, const QString &key, int defaultValue) const;
    // The value's comma-separated font fields (empty fields for a missing key).
    virtual void ReadFont(const QString &section, const QString &key, TCSIFont &font) const;
    // Appends the values of the keys prefix + number, number running from
    // firstNumber, as many as the count key (prefix + "Count" with
    // prefixedCount, else "Count") says.
    virtual void ReadNumberedList(const QString &section, QStringList &list,
        const QString &defaultValue, const QString &prefix, int firstNumber,
        bool prefixedCount) const;
    // Moves the value to the new key (only when the names differ); a change of
    // letter case alone renames the line in place.
    virtual void RenameKey(const QString &section, const QString &oldKey, const QString &newKey);
    // Renames the section (and its later occurrences); raises a QKException
    // when another section has the new name already.
    virtual void RenameSection(const QString &oldName, const QString &newName);
    // Deletes the key when the value equals the default, else writes it.
    virtual void WriteBoolDefault(
        const QString &section, const QString &key, bool value, bool defaultValue);
    // Eight upper-case hexadecimal digits.
    virtual void WriteHexInteger(const QString &section, const QString &key, int value);
    virtual void WriteFont(const QString &section, const QString &key, const TCSIFont &font);
    // Writes the count, deletes the old items and appends the new ones; the
    // file counts as modified only when the section's lines differ afterwards.
    virtual void WriteNumberedList(const QString &section, const QStringList &list,
        const QString &prefix, int firstNumber, bool prefixedCount);
    // The section's lines become the given ones.
    virtual void WriteSectionValues(const QString &section, const QStringList &lines);
};
