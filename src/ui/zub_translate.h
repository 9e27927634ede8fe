#pragma once

// Translation of the program's "!!"-marked German texts into the language of
// the user interface, and of whole forms and components in place (captions,
// hints, titles, items), repeatable after a language change.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class TQKLPluginManager;

// Remembers one translated property of the component that owns it: the key,
// the text number and the marked source text. Lives and dies with the owner.
class TUebersetzungsobject : public QObject
{
    Q_OBJECT

public:
    TUebersetzungsobject(
        QObject *owner, const QString &propertyName, int textNumber, const QString &sourceText);

    QString PropertyName;
    int TextNumber = 0;
    QString SourceText;
};

// The twelve month names and the seven short day names (Sunday first) as marked
// texts, for controls that translate them item by item.
const QStringList &TranslatableMonthNames();
const QStringList &TranslatableDayNames();

// Language and manager -------------------------------------------------------
//
// Setting the language, the manager or a text hook also makes TranslateW the
// translate hook of the lower libraries (foundation/zub_translate_hook.h), so
// their marked texts follow the same translation.

// The current interface language, "DE" until the configuration sets another.
void SetLanguage(const QString &code);
QString GetLanguage();
// Stores the one manager all translation uses (not owned) and loads its packs.
void SetLanguagePluginManager(TQKLPluginManager *manager);
TQKLPluginManager *GetLanguagePluginManager();
// The font family translated controls take.
QString GetTranslationFontName();

// Text translation -----------------------------------------------------------

// Translates one text. A non-empty language is current for this call only. The
// option is handed to the text hook (the standard hook ignores it). Callers
// translate first and insert their values afterwards.
QString TranslateW(const QString &source, const QString &language = QString(), quint8 option = 1);
// The same for an 8-bit (Windows-1252) source text.
QString Translate(const QByteArray &source, const QString &language = QString(), quint8 option = 1);
// The text with one leading "!!" removed.
QString StripTranslationMarker(const QString &text);
// The text number of a German text without marker; -1 when unknown or when no
// manager is set up. The language is not used.
int GetTextNumber(const QString &language, const QString &text);
// The text of a number in a language; result unchanged without a manager.
void GetTextByNumber(const QString &language, int number, QString &result);
// The codes of the loaded packs; the list is untouched without a manager.
void GetLanguageCodes(QStringList &list);

// Component translation ------------------------------------------------------

// Translates the component and everything it owns (parent before children).
void TranslateComponent(QObject *component);
// Puts the marked source texts back and removes the records.
void UntranslateComponent(QObject *component);
// Gives a translated button a new marked caption ("!!Suche abbrechen").
void SetCaptionTranslated(QObject *button, const QString &caption);
// Sets properties by name to new (marked) values and translates again.
void SetPropertiesTranslated(
    QObject *component, const QStringList &propertyNames, const QStringList &values);
// Translates the texts kept outside any form: month names, the calendar's
// texts, Qt's own texts (from the system's Qt translations) and the format of
// dates and numbers; then tells every window that the language has changed,
// so that each takes its retranslate path. Called on every language switch.
void TranslatePlatformTexts();

// The texts of the calendar drop-down of the date picker, as last translated.
struct TCalendarTexts {
    QString ClearButton;
    QString TodayButton;
    QString OkButton;
    QString CancelButton;
    QString Caption;
    QString DateCaption;
    QString TimeCaption;
};
TCalendarTexts GetCalendarTexts();
// The long month names as last translated (German until then).
QStringList GetLongMonthNames();

// Text-number display --------------------------------------------------------

void ToggleTextNumbers();
bool GetTextNumbersShown();
// Toggles the display when Shift, Ctrl and Alt are held down right now.
void CheckTextNumberHotkey();

// Hooks ----------------------------------------------------------------------

using TTextHook = std::function<QString(const QString &source, quint8 option)>;
using TPropertyHook
    = std::function<QString(QObject *component, const QString &value, const QString &key)>;
// An empty function puts the standard translation back.
void SetTextHook(TTextHook hook);
void SetPropertyHook(TPropertyHook hook);
QString StandardTextTranslation(const QString &source, quint8 option);
QString StandardPropertyTranslation(QObject *component, const QString &value, const QString &key);

// What component translation needs to know about classes outside this library
// (widgets): fonts, class-specific texts and the components an object owns.
class IComponentTranslator
{
public:
    using TTranslateFn = std::function<QString(const QString &value, const QString &key)>;

    virtual ~IComponentTranslator() = default;
    // Gives the component's fonts the translation font.
    virtual void TranslateFonts(QObject *component) = 0;
    // Translates the texts special to the component's class through translate;
    // false when the class has none.
    virtual bool TranslateClassTexts(QObject *component, const TTranslateFn &translate) = 0;
    // The components the component owns, in order; false to use its children.
    virtual bool OwnedComponents(QObject *component, QObjectList &owned) = 0;
};
// Installs the translator (not owned); null removes it.
void SetComponentTranslator(IComponentTranslator *translator);
