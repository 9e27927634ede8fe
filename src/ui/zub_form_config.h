#pragma once

// What the windows of this library ask of the configuration object. The
// configuration lives in a library above this one; its object implements
// this interface, so a window can be handed the object itself and still call
// the few operations the window base needs (saving in one batch, the
// languages, a switch or two) without linking the configuration library.

#include <QString>

class TZubConfig;

class IZubFormConfig
{
public:
    virtual ~IZubFormConfig() = default;

    // The configuration object itself, for the code above that knows its class.
    virtual TZubConfig *AsZubConfig() = 0;

    // A batch of changes, written once at its end.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;

    // Whether a project file is mounted.
    virtual bool HasConfigFile() = 0;
    virtual bool ReadBool(const QString &key, bool defaultValue) = 0;

    // The interface language (also made the translation language by the setter).
    virtual QString GetViewerLanguage() = 0;
    virtual void SetViewerLanguage(const QString &code) = 0;
    // The language of the catalogue texts and of the documents.
    virtual QString GetDataBaseSprache() = 0;
    virtual QString GetDokuSprache() = 0;

    // Whether log files the user saves are written as Unicode text.
    virtual bool IsUnicodeLogFile() = 0;
};
