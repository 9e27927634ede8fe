// The language operations of the configuration object: the interface,
// database, document and installation languages, the current language of
// each, language codes of Windows language ids, the texts language pickers
// show, and multilingual values (one sub-key per language).

#include "config/zub_config.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_language_table.h"

#include "foundation/system/zub_registry.h"
#include "ui/zub_draw_helpers.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

const QString German = u"DE"_s;
const QString English = u"EN"_s;
const QString LanguageValueName = u"Akt.Sprache"_s;

// Gives the language lists their fallback: an empty setting means German alone, so callers can
// take the first entry without a test.
QStringList OrGerman(QStringList list)
{
    if (list.isEmpty())
        list.append(German);
    return list;
}

QString LanguageRegistryKey()
{
    return TZubConfig::RegistryKey.toString() + u"\\Sprache"_s;
}

} // namespace

// In authoring mode `all` offers the whole language table in place of the configured list; outside
// it `all` has no effect.
QStringList TZubConfig::GetViewerLanguages(bool all)
{
    if (all && IsAuthoringMode())
        return LanguageCodes();
    return OrGerman(ReadStrings(u"VIEWER\\LANGUAGES"_s));
}

QStringList TZubConfig::GetInstallLanguages(bool all)
{
    if (all && IsAuthoringMode())
        return LanguageCodes();
    return OrGerman(ReadStrings(u"INSTALL\\AVAILLANG"_s));
}

QStringList TZubConfig::GetDataBaseLanguages()
{
    return OrGerman(ReadStrings(u"DATABASE\\LANGUAGES"_s));
}

QStringList TZubConfig::GetDokuLanguages()
{
    return OrGerman(ReadStrings(u"DATABASE\\Doku\\LANGUAGES"_s));
}

QStringList TZubConfig::GetAllLanguages()
{
    return LanguageCodes();
}

// The viewer languages come first in their own order, then the database languages not yet listed:
// DE, EN and EN, FR give DE, EN, FR.
QStringList TZubConfig::GetViewerAndDataBaseLanguages()
{
    QStringList list = GetViewerLanguages(false);
    for (const QString &code : GetDataBaseLanguages()) {
        if (!list.contains(code))
            list.append(code);
    }
    return list;
}

// Maps each kind to the list a code is checked against. AllViewer and Install ask for the wide
// list, which differs from the configured one only in authoring mode.
QStringList TZubConfig::LanguagesOf(TLanguageCheck kind)
{
    switch (kind) {
    case TLanguageCheck::AllViewer:
        return GetViewerLanguages(true);
    case TLanguageCheck::Viewer:
        return GetViewerLanguages(false);
    case TLanguageCheck::DataBase:
        return GetDataBaseLanguages();
    case TLanguageCheck::Doku:
        return GetDokuLanguages();
    case TLanguageCheck::Install:
        return GetInstallLanguages(true);
    }
    // Reached only by a value outside the enumeration; ValidateLanguage answers the empty list
    // with German.
    return QStringList();
}

// Changes the code in place if it is not in the list for the kind. English is preferred as the
// replacement, then the first entry: IT becomes EN in FR, EN, DE but FR in FR, DE. The comparison
// is case-sensitive, so "de" does not match "DE".
void TZubConfig::ValidateLanguage(TLanguageCheck kind, QString &code)
{
    const QStringList allowed = LanguagesOf(kind);
    if (allowed.isEmpty())
        code = German;
    else if (!allowed.contains(code))
        code = allowed.contains(English) ? English : allowed.first();
}

// More than a getter: it also makes the validated code the current interface language through
// SetLanguage. Authoring mode keeps its choice in the user's registry, apart from the
// configuration, so the two modes do not overwrite each other's setting.
QString TZubConfig::GetViewerLanguage()
{
    QString code;
    if (IsAuthoringMode()) {
        // A missing value is read as an empty code, which validation then replaces, with English
        // where the list has it. The other branch starts from German instead.
        code = RegReadStringDef(
            HKEY_CURRENT_USER, LanguageRegistryKey(), LanguageValueName, QString());
        ValidateLanguage(TLanguageCheck::AllViewer, code);
    } else {
        code = ReadString(u"USER\\ViewerSprache"_s, German);
        ValidateLanguage(TLanguageCheck::Viewer, code);
    }
    SetLanguage(code);
    return code;
}

void TZubConfig::SetViewerLanguage(const QString &code)
{
    QString valid = code;
    if (IsAuthoringMode()) {
        ValidateLanguage(TLanguageCheck::AllViewer, valid);
        // Failing to store the choice is only logged; the language is still switched below for the
        // running program.
        try {
            RegWriteString(HKEY_CURRENT_USER, LanguageRegistryKey(), LanguageValueName, valid);
        } catch (const std::exception &e) {
            qCWarning(lcConfig).noquote()
                << "the interface language was not stored:" << GetExceptionMessage(e);
        }
    } else {
        ValidateLanguage(TLanguageCheck::Viewer, valid);
        WriteString(u"USER\\ViewerSprache"_s, valid);
    }
    SetLanguage(valid);
}

// The stored code is validated at every read, because the language list may have changed since it
// was written. The corrected code is returned but not written back.
QString TZubConfig::GetDataBaseSprache()
{
    QString code = ReadString(u"USER\\DataBaseSprache"_s, German);
    ValidateLanguage(TLanguageCheck::DataBase, code);
    return code;
}

void TZubConfig::SetDataBaseSprache(const QString &code)
{
    QString valid = code;
    ValidateLanguage(TLanguageCheck::DataBase, valid);
    WriteString(u"USER\\DataBaseSprache"_s, valid);
}

QString TZubConfig::GetDokuSprache()
{
    QString code = ReadString(u"USER\\DokuSprache"_s, German);
    ValidateLanguage(TLanguageCheck::Doku, code);
    return code;
}

void TZubConfig::SetDokuSprache(const QString &code)
{
    QString valid = code;
    ValidateLanguage(TLanguageCheck::Doku, valid);
    WriteString(u"USER\\DokuSprache"_s, valid);
}

QString TZubConfig::GetInstallLanguage()
{
    QString code = ReadString(u"INSTALL\\INSTSPRACHE"_s, German);
    ValidateLanguage(TLanguageCheck::Install, code);
    return code;
}

QString TZubConfig::GetInstallViewerLanguage()
{
    // Without a value of its own this follows the installation language, which must then pass the
    // viewer list as well: FR with a viewer list of DE, EN ends as EN.
    QString code = ReadString(u"INSTALL\\INSTVIEWERSPRACHE"_s, GetInstallLanguage());
    ValidateLanguage(TLanguageCheck::Viewer, code);
    return code;
}

// Reads the setting afresh each time and renews the cached list that HasFallbackLanguages answers
// from.
QStringList TZubConfig::GetFallbackLanguages()
{
    m_fallbackLanguages = ReadStrings(u"DATABASE\\LANGUAGESFALLBACK"_s);
    return *m_fallbackLanguages;
}

bool TZubConfig::HasFallbackLanguages()
{
    // Only an unset cache causes a read. An empty list counts as set, so a configuration without
    // fallback languages is not read again at each call.
    if (!m_fallbackLanguages)
        m_fallbackLanguages = ReadStrings(u"DATABASE\\LANGUAGESFALLBACK"_s);
    return !m_fallbackLanguages->isEmpty();
}

QString TZubConfig::GetLanguageCodeByLangId(quint16 langId, const QString &defaultCode)
{
    return ::GetLanguageCodeByLangId(langId, defaultCode);
}

int TZubConfig::IndexOfLanguage(const QString &code)
{
    return ::IndexOfLanguage(code);
}

// Returns the native name, or for a picker the translated name followed by the native name in
// brackets. Blanks are measured in screen widths so that the brackets line up roughly in a
// proportional font. An unknown code gives an empty text.
QString TZubConfig::GetLanguageText(const QString &code, bool picker)
{
    const int index = ::IndexOfLanguage(code);
    if (index < 0)
        return QString();
    const TLanguageTableEntry &row = LanguageTable[index];
    if (!picker)
        return row.NativeName.toString();

    const auto width = [](const QString &text) { return GetScreenTextWidth(text); };
    // Blanks added one at a time while their width stays within the limit.
    const auto blanks = [&](qreal limit) {
        QString pad;
        // With a limit of 10 and blanks 4 wide, two are added, since a third would reach 12. The
        // cap of 200 ends the loop even if a blank measures as zero width.
        while (pad.size() < 200 && width(pad + u' ') <= limit)
            pad += u' ';
        return pad;
    };
    qreal codeWidth = 0;
    for (const TLanguageTableEntry &entry : LanguageTable)
        codeWidth = std::max(codeWidth, width(entry.Code.toString()));
    const auto paddedCode = [&](const TLanguageTableEntry &entry) {
        const QString text = entry.Code.toString();
        // The extra 10 keeps a gap after the widest code. If the widest is 20 and this one 16, the
        // limit is 14.
        return text + blanks(codeWidth - width(text) + 10);
    };
    const auto name
        = [](const TLanguageTableEntry &entry) { return TranslateW(entry.Name.toString()); };
    qreal widest = 0;
    for (const TLanguageTableEntry &entry : LanguageTable)
        widest = std::max(widest, width(paddedCode(entry) + name(entry)));

    const QString translated = name(row);
    if (row.NativeName.isEmpty())
        return translated;
    // The code is part of this width, though not of the returned text, because `widest` was
    // measured with it. With widest 150 and own 110 the blanks may fill 62; the extra 22 leaves a
    // gap even after the longest name.
    const qreal own = width(paddedCode(row) + translated);
    return translated + blanks(widest - own + 22) + u'(' + row.NativeName.toString() + u')';
}

// Fills the value from one sub-key per language. Translations of the source text, if one is given,
// go in first, so that the stored texts set afterwards take precedence and the translations serve
// languages without a sub-key.
void TZubConfig::ReadMultiSprache(
    const QString &key, TZubMultiSprache &value, const QString &sourceText)
{
    value.Clear();
    // Anything but "FILE", a missing attribute included, means plain texts. The flag must be set
    // before the loop, which chooses by it between ReadFileName and ReadString.
    value.SetIsFile(ReadAttribute(key, u"QKSP"_s) == u"FILE"_s);
    if (!sourceText.isEmpty())
        TranslateToAllLanguages(value, sourceText);
    for (const QString &code : ReadSubKeys(key)) {
        const QString subKey = key + u'\\' + code;
        value.SetText(
            code, value.IsFile() ? ReadFileName(subKey, QString()) : ReadString(subKey, QString()));
    }
}

void TZubConfig::WriteMultiSprache(const QString &key, const TZubMultiSprache &value)
{
    zubconfig::InUpdate(*this, [&] {
        // Old sub-keys go first; otherwise a language that was removed or emptied would keep its
        // former text and come back at the next read.
        DeleteSubKeys(key);
        WriteAttribute(key, u"QKSP"_s, value.IsFile() ? u"FILE"_s : u"ML"_s);
        for (int i = 0; i < value.Count(); ++i) {
            const QString text = value.GetTextAt(i);
            // An empty text gets no sub-key, so ReadMultiSprache can offer a translation of the
            // source text for that language.
            if (text.isEmpty())
                continue;
            const QString subKey = key + u'\\' + value.GetLanguage(i);
            if (value.IsFile())
                WriteFileName(subKey, text);
            else
                WriteString(subKey, text);
        }
    });
}

// Replaces all texts of the value with translations into the configured viewer languages. The wide
// list of authoring mode is not used here.
void TZubConfig::TranslateToAllLanguages(TZubMultiSprache &value, const QString &sourceText)
{
    value.Clear();
    for (const QString &code : GetViewerLanguages(false))
        value.SetText(code, TranslateW(sourceText, code));
}
