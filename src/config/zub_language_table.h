#pragma once

// The fixed table of the 36 languages the program knows. Every language
// operation consults it: the codes, the German names (as "!!" texts to be
// translated), the Windows language identifiers, the native names, the code
// pages, the writing direction and the locale tags.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

struct TLanguageTableEntry {
    QStringView Code; // two upper-case letters
    QStringView Name; // German name, a "!!" text
    QStringView LangIdHigh; // high byte of the Windows language id, two hex digits or empty
    QStringView LangIdLow; // low byte of the Windows language id, two hex digits
    QStringView NativeName; // the language's own name
    int CodePage = 1252;
    bool RightToLeft = false;
    QStringView LocaleTag; // empty for most languages
};

inline constexpr int LanguageCount = 36;

// The rows in table order (DE, EN, FR, ... FA).
extern const std::array<TLanguageTableEntry, LanguageCount> LanguageTable;

// The entry of a language code (compared exactly), or nullptr.
const TLanguageTableEntry *FindLanguage(QStringView code);

// The 36 codes in table order.
QStringList LanguageCodes();

// The row of a code, the code upper-cased first; -1 when missing.
int IndexOfLanguage(QStringView code);

// The code of a Windows language identifier (primary language in the low
// byte, sub-language in the high byte): a row whose primary language and
// sub-language both match wins; else the first row with the primary language
// and no sub-language; else the default. 0x0809 gives EN, 0x0409 US.
QString GetLanguageCodeByLangId(quint16 langId, const QString &defaultCode);
