#include "config/zub_language_table.h"

// clang-format off
const std::array<TLanguageTableEntry, LanguageCount> LanguageTable = {{
    {u"DE", u"!!Deutsch",             u"",   u"07", u"Deutsch",         1252, false, u"de_DE"},
    {u"EN", u"!!Englisch",            u"08", u"09", u"English",         1252, false, u"en_GB"},
    {u"FR", u"!!Französisch",         u"",   u"0C", u"Français",        1252, false, u"fr_FR"},
    {u"ES", u"!!Spanisch",            u"",   u"0A", u"Español",         1252, false, u""},
    {u"IT", u"!!Italienisch",         u"",   u"10", u"Italiano",        1252, false, u""},
    {u"PT", u"!!Portugiesisch",       u"",   u"16", u"Português",       1252, false, u""},
    {u"PB", u"!!Portugiesisch(BRA)",  u"",   u"16", u"Português(BRA)",  1252, false, u""},
    {u"NL", u"!!Niederländisch",      u"",   u"13", u"Nederlands",      1252, false, u""},
    {u"DA", u"!!Dänisch",             u"",   u"06", u"Dansk",           1252, false, u""},
    {u"FI", u"!!Finnisch",            u"",   u"0B", u"Suomi",           1252, false, u""},
    {u"NO", u"!!Norwegisch",          u"",   u"14", u"Norsk",           1252, false, u""},
    {u"SV", u"!!Schwedisch",          u"",   u"1D", u"Svenska",         1252, false, u""},
    {u"US", u"!!Englisch (USA)",      u"",   u"09", u"English (USA)",   1252, false, u""},
    {u"EL", u"!!Griechisch",          u"",   u"08", u"Ellinika",        1253, false, u""},
    {u"BG", u"!!Bulgarisch",          u"",   u"02", u"Balgarski",       1251, false, u""},
    {u"ET", u"!!Estnisch",            u"",   u"25", u"Eesti",           1257, false, u""},
    {u"HR", u"!!Kroatisch",           u"",   u"1A", u"Hrvatski",        1250, false, u""},
    {u"LV", u"!!Lettisch",            u"",   u"26", u"Latviešu",        1257, false, u""},
    {u"LT", u"!!Litauisch",           u"",   u"27", u"Lietuviu",        1257, false, u""},
    {u"PL", u"!!Polnisch",            u"",   u"15", u"Polski",          1252, false, u""},
    {u"RO", u"!!Rumänisch",           u"",   u"18", u"Româna",          1250, false, u""},
    {u"RU", u"!!Russisch",            u"",   u"19", u"Russkij",         1251, false, u""},
    {u"SK", u"!!Slowakisch",          u"",   u"1B", u"Slovenský",       1250, false, u""},
    {u"SL", u"!!Slowenisch",          u"",   u"24", u"Slovenščina",     1250, false, u""},
    {u"CS", u"!!Tschechisch",         u"",   u"05", u"Český",           1252, false, u""},
    {u"TR", u"!!Türkisch",            u"",   u"1F", u"Türkçe",          1254, false, u""},
    {u"HU", u"!!Ungarisch",           u"",   u"0E", u"Magyar",          1252, false, u""},
    {u"SR", u"!!Serbisch",            u"",   u"1A", u"Srpski",          1250, false, u""},
    {u"UK", u"!!Ukrainisch",          u"",   u"22", u"Ukrajina",        1251, false, u""},
    {u"AR", u"!!Arabisch",            u"",   u"01", u"Άrabĩ",           1256, true,  u""},
    {u"HE", u"!!Hebräisch",           u"",   u"0D", u"עברית",           1255, true,  u""},
    {u"IW", u"!!Hebräisch (Alt)",     u"",   u"0D", u"Iwrith",          1255, true,  u""},
    {u"JA", u"!!Japanisch",           u"",   u"11", u"Nihongo",         932,  false, u""},
    {u"KO", u"!!Koreanisch",          u"",   u"12", u"Choson-o",        949,  false, u""},
    {u"ZH", u"!!Chinesisch",          u"",   u"04", u"Zhongwen",        936,  false, u""},
    {u"FA", u"!!Persisch/Iranisch",   u"",   u"29", u"Fârsi",           1256, true,  u""},
}};
// clang-format on

const TLanguageTableEntry *FindLanguage(QStringView code)
{
    for (const TLanguageTableEntry &entry : LanguageTable) {
        if (entry.Code == code)
            return &entry;
    }
    return nullptr;
}

QStringList LanguageCodes()
{
    QStringList codes;
    codes.reserve(LanguageCount);
    for (const TLanguageTableEntry &entry : LanguageTable)
        codes.append(entry.Code.toString());
    return codes;
}

int IndexOfLanguage(QStringView code)
{
    const QString upper = code.toString().toUpper();
    for (int i = 0; i < LanguageCount; ++i) {
        if (LanguageTable[i].Code == upper)
            return i;
    }
    return -1;
}

QString GetLanguageCodeByLangId(quint16 langId, const QString &defaultCode)
{
    const auto hexByte
        = [](int value) { return QString::number(value, 16).toUpper().rightJustified(2, u'0'); };
    const QString low = hexByte(langId & 0xFF);
    const QString high = hexByte(langId >> 8);
    QString result;
    for (const TLanguageTableEntry &entry : LanguageTable) {
        if (entry.LangIdLow != low)
            continue;
        if (entry.LangIdHigh == high)
            result = entry.Code.toString();
        else if (entry.LangIdHigh.isEmpty() && result.isEmpty())
            result = entry.Code.toString();
    }
    return result.isEmpty() ? defaultCode : result;
}
