#pragma once

// Language packs (lang_xx.so in the program folder) and the custom translation
// files (TRANSLATIONS_CUSTOM/lang_xx.cut) that override single texts of a pack.
// The German pack gives every German source text its number; every pack gives
// the text of a number in its language; the manager falls back to English.

#include "foundation/core/zub_exception.h"

#include <QHash>
#include <QImage>
#include <QLibrary>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// A pack that cannot be loaded or lacks a required export.
class ELoadPluginError : public QKException
{
public:
    using QKException::QKException;
};

// The custom translations of one pack: German source text -> replacement.
class TQKCustomTrans
{
public:
    // programDir: the folder that holds TRANSLATIONS_CUSTOM (the executable's
    // folder when empty).
    explicit TQKCustomTrans(const QString &programDir = QString());

    // Empties the texts and their numbers; keeps the version.
    void Clear();
    // The .cut file of a pack file name (lang_en.so -> <dir>/TRANSLATIONS_CUSTOM/lang_en.cut),
    // found without regard to case; the exact-case path when none exists.
    QString GetFileName(const QString &pluginFileName) const;
    // Reads the .cut file of the pack when it exists; otherwise nothing changes.
    void Load(const QString &pluginFileName);
    // Reads custom translations from a seekable device with the program's text
    // file reader (BOM: UTF-8 or UTF-16; else Windows-1252; lines end at LF).
    void LoadFrom(QIODevice *device);
    // Gives the entry with that key its text number.
    void SetTextNumber(const QString &text, int number);
    bool TryGetText(int number, QString &result) const;

    const QMap<QString, QString> &Texts() const { return m_texts; }
    QString Version() const { return m_version; }
    void SetVersion(const QString &version) { m_version = version; }

private:
    QString m_programDir;
    QMap<QString, QString> m_texts;
    QHash<int, QString> m_numbers; // text number -> key of m_texts
    QString m_version;
};

// One loaded language pack.
class TQKLPlugin
{
public:
    explicit TQKLPlugin(const QString &programDir = QString());
    ~TQKLPlugin();
    TQKLPlugin(const TQKLPlugin &) = delete;
    TQKLPlugin &operator=(const TQKLPlugin &) = delete;

    // Loads the pack file; throws ELoadPluginError.
    void Load(const QString &path);
    void Unload();
    // The pack's file version text.
    QString GetVersion() const { return m_version; }
    // The text of a table id: custom translation first, then the pack's table;
    // SPK + "?" when neither has one.
    QString GetText(int number) const;
    // The pack's flag picture; a null image when it has none.
    QImage GetBitmap() const;
    void SetCustomTextNumber(const QString &text, int number);

    QString Author;
    QString FileName; // the file-name part of Path
    QString Path;
    QString Description;
    QString SPK;
    QString FullName;
    int SpkId = 0;
    int MaxEntry = 0;

    TQKCustomTrans &CustomTrans() { return m_customTrans; }
    const TQKCustomTrans &CustomTrans() const { return m_customTrans; }

private:
    QString m_programDir;
    std::unique_ptr<QLibrary> m_library;
    int32_t (*m_getString)(int32_t, char16_t *, int32_t) = nullptr;
    QString m_version;
    TQKCustomTrans m_customTrans;
};

// Finds and loads the language packs of the program folder.
class TQKLPluginManager : public QObject
{
    Q_OBJECT

public:
    explicit TQKLPluginManager(QObject *owner = nullptr);
    ~TQKLPluginManager() override;

    // The extension of the pack files ("so"); 1 to 3 characters.
    virtual QString GetExtension() const { return m_extension; }
    virtual void SetExtension(const QString &extension);
    // A prefix between the program folder and "lang_" (for example "lang/").
    QString FileName() const { return m_fileName; }
    void SetFileName(const QString &prefix) { m_fileName = prefix; }
    QString Version() const { return QStringLiteral("1.0"); }
    int Offset() const { return m_offset; }
    void SetOffset(int offset) { m_offset = offset; }
    // The folder searched for packs; the executable's folder by default.
    QString ProgramDir() const { return m_programDir; }
    void SetProgramDir(const QString &dir) { m_programDir = dir; }

    // Events of the search.
    std::function<void()> OnBeforeLoading;
    std::function<void()> OnAfterLoading;
    std::function<void(const QString &fileName, bool &allow)> OnBeforeLoad;
    std::function<void(const QString &fileName)> OnAfterLoad;
    // Where failures of the search are reported (the message for the user);
    // without a handler they go to the debug log.
    std::function<void(const QString &fileName, const QString &message)> OnLoadError;

    virtual TQKLPlugin *GetPlugin(int index) const;
    virtual void DoBeforeLoading();
    virtual void DoAfterLoading();
    virtual void DoBeforeLoad(const QString &fileName, bool &allow);
    virtual void DoAfterLoad(const QString &fileName);
    // Loads one pack; a pack of another version than the reference is dropped.
    virtual void LoadPlugin(const QString &fileName);
    // Searches the program folder and loads every pack found.
    virtual void LoadPlugins();
    virtual void Clear();
    // The text of a number in a language, with the English fallback and the
    // optional number prefix; code + "?" or code + "??" when missing.
    virtual QString GetText(const QString &language, int number) const;
    virtual int GetMaxEntry(const QString &language) const;
    // The number of a German source text (without marker), -1 when unknown.
    virtual int GetTextNumber(const QString &language, const QString &text);
    int GetTextNumber(const QString &text) { return GetTextNumber(QString(), text); }
    virtual bool HasLanguage(const QString &language) const;
    virtual void Delete(int index);
    virtual QStringList GetLanguages() const;
    QStringList GetLanguagesW() const { return GetLanguages(); }
    virtual QString GetLanguagesCommaText() const;
    // "SPK|FullName|SpkId|file name in lower case" per pack.
    virtual QStringList GetLanguageInfos() const;
    // The text under a raw table id of a language's pack; result unchanged
    // when no pack has the language.
    virtual void GetTextRaw(const QString &language, int id, QString &result) const;

    int Count() const { return static_cast<int>(m_plugins.size()); }
    TQKLPlugin *FindPlugin(const QString &language) const;
    QImage GetBitmap(const QString &language) const;
    void RegisterCustomTextNumber(const QString &text, int number);
    QString ReferenceVersion() const { return m_referenceVersion; }

private:
    QString SearchDir() const;
    QString NamePrefix() const;
    void ReportLoadError(const QString &fileName, const QString &message);

    QString m_extension;
    QString m_fileName;
    QString m_programDir;
    int m_offset;
    std::vector<std::unique_ptr<TQKLPlugin>> m_plugins;
    QString m_referenceVersion;
    QMap<QString, int> m_numberMap;
};

// Whether a text the manager answered is its mark for a text missing in the
// language: the code followed by "?" (the pack has none) or "??" (no pack).
bool IsMissingTextMark(const QString &text, const QString &language);

// Removes the codes for which the manager has no pack (compared in upper case).
void RemoveLanguagesWithoutPlugin(const TQKLPluginManager *manager, QStringList &codes);
