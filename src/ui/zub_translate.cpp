#include "ui/zub_translate.h"

#include "ui/ui_logging.h"
#include "ui/zub_default_fonts.h"
#include "ui/zub_language_packs.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_translate_hook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMetaProperty>
#include <QPointer>
#include <QTranslator>

#include <memory>
#include <unordered_map>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

const QString kMarker = u"!!"_s;

// Answers Qt's own standard texts (the OK and Cancel buttons of dialog button
// boxes) with the program's translations.
class TQtTextTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
        int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (context == nullptr || sourceText == nullptr)
            return QString();
        // the font styles keep the names the fonts give them: the font
        // dialog finds a font's style ("Bold") among the family's styles
        // only under that name
        if (qstrcmp(context, "QFontDatabase") == 0)
            return QString::fromLatin1(sourceText);
        if (qstrcmp(context, "QPlatformTheme") != 0)
            return QString();
        if (qstrcmp(sourceText, "OK") == 0)
            return TranslateW(u"!!OK"_s);
        if (qstrcmp(sourceText, "Cancel") == 0)
            return TranslateW(u"!!Abbrechen"_s);
        return QString();
    }

    bool isEmpty() const override { return false; }
};

struct TTranslationState {
    QString language = u"DE"_s;
    QPointer<TQKLPluginManager> manager;
    TTextHook textHook;
    TPropertyHook propertyHook;
    bool showNumbers = false;
    IComponentTranslator *translator = nullptr;
    QStringList longMonthNames;
    TCalendarTexts calendar;
    QPointer<TQtTextTranslator> qtTranslator;
    // Qt's own translation of its texts (file dialogs, edit menus, standard
    // buttons) for the language it was loaded for.
    QPointer<QTranslator> qtOwnTranslator;
    QString qtOwnLanguage;
};

TTranslationState &TranslationState()
{
    static TTranslationState state;
    return state;
}

// TranslateW in the current language, as a plain function.
QString TranslateMarked(const QString &markedText)
{
    return TranslateW(markedText);
}

// From the moment the translation is set up, the marked texts of the lower
// libraries go through TranslateW too.
void InstallLowerLibraryTranslation()
{
    SetTranslateHook(&TranslateMarked);
}

// The texts kept outside any form, each passed through text: TranslateMarked,
// or StripTranslationMarker for the German texts.
using TTextFn = QString (*)(const QString &);

QStringList LongMonthNames(TTextFn text)
{
    QStringList names;
    for (const QString &name : TranslatableMonthNames())
        names.append(text(name));
    return names;
}

TCalendarTexts CalendarTexts(TTextFn text)
{
    return TCalendarTexts { text(u"!!Löschen"_s), text(u"!!Heute"_s), text(u"!!OK"_s),
        text(u"!!Abbrechen"_s), text(u"!!Kalender"_s), text(u"!!Datum"_s), text(u"!!Uhrzeit"_s) };
}

// The text of a number in the current language; the German text when the
// language and English both lack it.
QString TextOfNumber(const TQKLPluginManager &manager, int number, const QString &german)
{
    const QString &language = TranslationState().language;
    const QString result = manager.GetText(language, number);
    return IsMissingTextMark(result, language) ? german : result;
}

QString RemoveAllMarkers(QString text)
{
    return text.remove(kMarker);
}

// Whether the value is the recorded text in one of the loaded languages (or
// its source): the property still shows what the record translated.
bool ShowsRecordedText(
    const TQKLPluginManager &manager, const TUebersetzungsobject &record, const QString &value)
{
    // the text numbers shown or not, it is the same text
    const QString prefix = u'(' + QString::number(record.TextNumber) + u')';
    const auto plain = [&prefix](const QString &text) {
        return text.startsWith(prefix) ? text.mid(prefix.size()) : text;
    };
    const QString shown = plain(value);
    if (shown == RemoveAllMarkers(record.SourceText))
        return true;
    const QStringList languages = manager.GetLanguages();
    for (const QString &language : languages) {
        if (plain(manager.GetText(language, record.TextNumber)) == shown)
            return true;
    }
    return false;
}

QString CallPropertyHook(QObject *component, const QString &value, const QString &key)
{
    const TTranslationState &s = TranslationState();
    return s.propertyHook ? s.propertyHook(component, value, key)
                          : StandardPropertyTranslation(component, value, key);
}

// The names of the string properties component translation looks at, in order:
// Qt's caption, title and hint properties first, then the names our own
// controls publish for the same roles.
const char *const kTextProperties[] = {
    "windowTitle",
    "title",
    "text",
    "placeholderText",
    "toolTip",
    "statusTip",
    "whatsThis",
    "Caption",
    "SubCaption",
    "Hint",
    "BtnCaption",
    "DisplayLabel",
    "DialogText",
    "Filter",
    "DialogTitle",
    "Prompt",
    "ButtonHint",
    "AltButtonHint",
};

// A published, writable text property of the component that is not its user
// data (the text of an edit field is the user's, not a caption).
bool FindTextProperty(const QObject *component, const QByteArray &name, QMetaProperty &property)
{
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(name.constData());
    if (index < 0)
        return false;
    property = meta->property(index);
    return property.isReadable() && property.isWritable() && !property.isUser()
        && property.metaType().id() == QMetaType::QString;
}

// The text properties of a class (FindTextProperty of each name of
// kTextProperties, in that order) with their names, found once per class:
// a class's properties do not change while the program runs. A class of a
// library loaded later where an unloaded one was has another name and is
// looked up afresh.
struct TTextProperty {
    QMetaProperty Property;
    QString Name;
};

struct TClassTextProperties {
    QByteArray ClassName;
    std::vector<TTextProperty> Properties;
};

const std::vector<TTextProperty> &TextPropertiesOf(const QObject *component)
{
    thread_local std::unordered_map<const QMetaObject *, TClassTextProperties> known;
    const QMetaObject *meta = component->metaObject();
    TClassTextProperties &entry = known[meta];
    if (!entry.ClassName.isEmpty() && entry.ClassName == meta->className())
        return entry.Properties;
    entry.ClassName = meta->className();
    entry.Properties.clear();
    for (const char *name : kTextProperties) {
        QMetaProperty property;
        if (FindTextProperty(component, QByteArray(name), property))
            entry.Properties.push_back({ property, QString::fromLatin1(name) });
    }
    return entry.Properties;
}

void TranslateOne(QObject *component)
{
    TTranslationState &s = TranslationState();
    if (s.translator != nullptr)
        s.translator->TranslateFonts(component);

    for (const TTextProperty &text : TextPropertiesOf(component)) {
        const QString value = text.Property.read(component).toString();
        if (value.isEmpty())
            continue;
        const QString result = CallPropertyHook(component, value, text.Name);
        if (result != value)
            text.Property.write(component, result);
    }

    if (component == QCoreApplication::instance()) {
        if (qobject_cast<QGuiApplication *>(component) != nullptr) {
            const QString title = QGuiApplication::applicationDisplayName();
            const QString result = CallPropertyHook(component, title, u"Title"_s);
            if (result != title)
                QGuiApplication::setApplicationDisplayName(result);
        }
        return;
    }
    if (s.translator != nullptr) {
        s.translator->TranslateClassTexts(
            component, [component](const QString &value, const QString &key) {
                return CallPropertyHook(component, value, key);
            });
    }
}

TUebersetzungsobject *FirstRecord(const QObject *component)
{
    for (QObject *child : component->children()) {
        if (auto *record = qobject_cast<TUebersetzungsobject *>(child))
            return record;
    }
    return nullptr;
}

void UntranslateOne(QObject *component)
{
    while (TUebersetzungsobject *record = FirstRecord(component)) {
        QMetaProperty property;
        if (FindTextProperty(component, record->PropertyName.toLatin1(), property))
            property.write(component, record->SourceText);
        delete record;
    }
}

// The components a component owns, without the translation records.
QList<QPointer<QObject>> Owned(QObject *component)
{
    QObjectList owned;
    TTranslationState &s = TranslationState();
    if (s.translator == nullptr || !s.translator->OwnedComponents(component, owned))
        owned = component->children();
    QList<QPointer<QObject>> result;
    result.reserve(owned.size());
    for (QObject *o : owned) {
        if (qobject_cast<TUebersetzungsobject *>(o) == nullptr)
            result.append(o);
    }
    return result;
}

// Qt's translation of its own texts for the interface language, from the
// system's Qt translations; English needs none. Installed before the
// program's own answers, which Qt asks first.
void LoadQtTranslation(QCoreApplication &app, TTranslationState &s)
{
    if (s.qtOwnLanguage == s.language)
        return;
    s.qtOwnLanguage = s.language;
    if (!s.qtOwnTranslator.isNull()) {
        QCoreApplication::removeTranslator(s.qtOwnTranslator.data());
        delete s.qtOwnTranslator.data();
    }
    const QString code = s.language.toLower();
    if (code == u"en"_s)
        return;
    auto translator = std::make_unique<QTranslator>(&app);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(u"qt_"_s + code, folder)) {
        qCInfo(lcUi).noquote() << "no Qt translation for" << code << "in" << folder;
        return;
    }
    s.qtOwnTranslator = translator.release();
    // the program's own answers stay first: install them again after Qt's
    if (!s.qtTranslator.isNull())
        QCoreApplication::removeTranslator(s.qtTranslator.data());
    QCoreApplication::installTranslator(s.qtOwnTranslator.data());
    if (!s.qtTranslator.isNull())
        QCoreApplication::installTranslator(s.qtTranslator.data());
}

} // namespace

TUebersetzungsobject::TUebersetzungsobject(
    QObject *owner, const QString &propertyName, int textNumber, const QString &sourceText)
    : QObject(owner)
    , PropertyName(propertyName)
    , TextNumber(textNumber)
    , SourceText(sourceText)
{
}

const QStringList &TranslatableMonthNames()
{
    static const QStringList names = {
        u"!!Januar"_s,
        u"!!Februar"_s,
        u"!!März"_s,
        u"!!April"_s,
        u"!!Mai"_s,
        u"!!Juni"_s,
        u"!!Juli"_s,
        u"!!August"_s,
        u"!!September"_s,
        u"!!Oktober"_s,
        u"!!November"_s,
        u"!!Dezember"_s,
    };
    return names;
}

const QStringList &TranslatableDayNames()
{
    static const QStringList names = {
        u"!!So"_s,
        u"!!Mo"_s,
        u"!!Di"_s,
        u"!!Mi"_s,
        u"!!Do"_s,
        u"!!Fr"_s,
        u"!!Sa"_s,
    };
    return names;
}

void SetLanguage(const QString &code)
{
    TranslationState().language = code;
    InstallLowerLibraryTranslation();
}

QString GetLanguage()
{
    return TranslationState().language;
}

void SetLanguagePluginManager(TQKLPluginManager *manager)
{
    TranslationState().manager = manager;
    InstallLowerLibraryTranslation();
    if (manager != nullptr)
        manager->LoadPlugins();
}

TQKLPluginManager *GetLanguagePluginManager()
{
    return TranslationState().manager.data();
}

QString GetTranslationFontName()
{
    return GetDefaultFontName();
}

QString TranslateW(const QString &source, const QString &language, quint8 option)
{
    TTranslationState &s = TranslationState();
    struct TRestoreLanguage {
        QString previous;
        bool active;
        ~TRestoreLanguage()
        {
            if (active)
                TranslationState().language = previous;
        }
    } restore { s.language, !language.isEmpty() };
    if (!language.isEmpty())
        s.language = language;
    return s.textHook ? s.textHook(source, option) : StandardTextTranslation(source, option);
}

QString Translate(const QByteArray &source, const QString &language, quint8 option)
{
    return TranslateW(AnsiToWide(source), language, option);
}

QString StripTranslationMarker(const QString &text)
{
    return text.startsWith(kMarker) ? text.mid(2) : text;
}

int GetTextNumber(const QString &language, const QString &text)
{
    Q_UNUSED(language);
    TQKLPluginManager *manager = TranslationState().manager.data();
    return manager != nullptr ? manager->GetTextNumber(text) : -1;
}

void GetTextByNumber(const QString &language, int number, QString &result)
{
    if (TQKLPluginManager *manager = TranslationState().manager.data())
        result = manager->GetText(language, number);
}

void GetLanguageCodes(QStringList &list)
{
    if (TQKLPluginManager *manager = TranslationState().manager.data())
        list = manager->GetLanguagesW();
}

QString StandardTextTranslation(const QString &source, quint8 option)
{
    Q_UNUSED(option);
    if (!source.startsWith(kMarker))
        return source;
    const QString german = source.mid(2);
    TTranslationState &s = TranslationState();
    TQKLPluginManager *manager = s.manager.data();
    if (manager == nullptr)
        return german;
    const int number = manager->GetTextNumber(german);
    return number < 1 ? german : TextOfNumber(*manager, number, german);
}

QString StandardPropertyTranslation(QObject *component, const QString &value, const QString &key)
{
    TTranslationState &s = TranslationState();
    TQKLPluginManager *manager = s.manager.data();
    if (manager == nullptr)
        return RemoveAllMarkers(value);

    QString result = value;
    bool done = false;
    const QObjectList children = component->children();
    for (QObject *child : children) {
        auto *record = qobject_cast<TUebersetzungsobject *>(child);
        if (record == nullptr || record->PropertyName != key)
            continue;
        // a new marked text, or a text the program put there since: the
        // record no longer says what the property shows
        if (value.startsWith(kMarker) || !ShowsRecordedText(*manager, *record, value)) {
            delete record;
            continue;
        }
        result = manager->GetText(s.language, record->TextNumber);
        if (IsMissingTextMark(result, s.language)) {
            result = RemoveAllMarkers(manager->GetText(u"DE"_s, record->TextNumber));
            done = false;
        } else {
            done = true;
        }
    }
    if (done || !value.startsWith(kMarker))
        return result;

    const QString german = value.mid(2);
    const int number = manager->GetTextNumber(german);
    if (number < 1)
        return german;
    new TUebersetzungsobject(component, key, number, value);
    return TextOfNumber(*manager, number, german);
}

void SetTextHook(TTextHook hook)
{
    TranslationState().textHook = std::move(hook);
    InstallLowerLibraryTranslation();
}

void SetPropertyHook(TPropertyHook hook)
{
    TranslationState().propertyHook = std::move(hook);
}

void SetComponentTranslator(IComponentTranslator *translator)
{
    TranslationState().translator = translator;
}

void TranslateComponent(QObject *component)
{
    if (component == nullptr || qobject_cast<TUebersetzungsobject *>(component) != nullptr)
        return;
    TranslateOne(component);
    for (const QPointer<QObject> &owned : Owned(component)) {
        if (!owned.isNull())
            TranslateComponent(owned.data());
    }
}

void UntranslateComponent(QObject *component)
{
    if (component == nullptr || qobject_cast<TUebersetzungsobject *>(component) != nullptr)
        return;
    UntranslateOne(component);
    for (const QPointer<QObject> &owned : Owned(component)) {
        if (!owned.isNull())
            UntranslateComponent(owned.data());
    }
}

void SetCaptionTranslated(QObject *button, const QString &caption)
{
    if (button == nullptr)
        return;
    UntranslateComponent(button);
    for (const char *name : { "text", "title", "windowTitle" }) {
        QMetaProperty property;
        if (FindTextProperty(button, QByteArray(name), property)) {
            property.write(button, caption);
            break;
        }
    }
    TranslateComponent(button);
}

void SetPropertiesTranslated(
    QObject *component, const QStringList &propertyNames, const QStringList &values)
{
    if (component == nullptr)
        return;
    UntranslateComponent(component);
    const qsizetype count = std::min(propertyNames.size(), values.size());
    for (qsizetype i = 0; i < count; ++i)
        component->setProperty(propertyNames.at(i).toLatin1().constData(), QVariant(values.at(i)));
    TranslateComponent(component);
}

void TranslatePlatformTexts()
{
    TTranslationState &s = TranslationState();
    s.longMonthNames = LongMonthNames(&TranslateMarked);
    s.calendar = CalendarTexts(&TranslateMarked);

    // dates and numbers in the interface language's format
    const QLocale locale(s.language.toLower());
    if (locale.language() != QLocale::C)
        QLocale::setDefault(locale);

    QCoreApplication *app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    LoadQtTranslation(*app, s);
    if (s.qtTranslator.isNull()) {
        // Installing sends the language change to every window.
        s.qtTranslator = new TQtTextTranslator(app);
        QCoreApplication::installTranslator(s.qtTranslator.data());
    } else {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(app, &change);
    }
}

TCalendarTexts GetCalendarTexts()
{
    TTranslationState &s = TranslationState();
    return s.calendar.OkButton.isEmpty() ? CalendarTexts(&StripTranslationMarker) : s.calendar;
}

QStringList GetLongMonthNames()
{
    TTranslationState &s = TranslationState();
    return s.longMonthNames.isEmpty() ? LongMonthNames(&StripTranslationMarker) : s.longMonthNames;
}

void ToggleTextNumbers()
{
    TranslationState().showNumbers = !TranslationState().showNumbers;
}

bool GetTextNumbersShown()
{
    return TranslationState().showNumbers;
}

void CheckTextNumberHotkey()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((QGuiApplication::queryKeyboardModifiers() & all) == all)
        ToggleTextNumbers();
}

#include "moc_zub_translate.cpp"
