#pragma once

// Reading and writing a named property of any object through its meta-object,
// so that code can set "text" or "enabled" on objects of different classes
// without knowing them; and reading a set value from its text form.
//
// Only declared (Q_PROPERTY) properties count. Every routine does nothing, or
// gives the "missing" result, for no object or an unknown property name.

#include <QByteArray>
#include <QMetaEnum>
#include <QString>

class QObject;

// A QString property gets the text, a QByteArray property its ANSI
// (Windows-1252) form; other kinds are left alone.
void SetStrPropByName(QObject *component, const char *propertyName, const QString &text);

// Integer and enumeration properties (Booleans count as the enumeration
// False/True); other kinds are left alone.
void SetOrdPropByName(QObject *component, const char *propertyName, int value);
// -1 when the property is missing or of another kind.
int GetOrdPropByName(QObject *component, const char *propertyName);

// A Boolean property, or an enumeration with the elements "False" and "True".
void SetBoolPropByName(QObject *component, const char *propertyName, bool value);
bool GetBoolPropByName(QObject *component, const char *propertyName);

// The set named by the text as a 32-bit integer. The element names are
// separated by any number of the delimiters blank ( ) , ; [ ] { }, and are
// looked up case-insensitively among the keys of setType: for an enumeration
// the element with value n sets bit n (0 to 31), for a flag type the key's
// value is or'ed in. An unknown name is ignored, or with strict raises
// QKException("Ungültes Element \"<name>\" im Set").
quint32 StringToSetValue(const QByteArray &text, const QMetaEnum &setType, bool strict);
