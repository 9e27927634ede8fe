#include "foundation/text/zub_property_text.h"

#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"

#include <QMetaProperty>
#include <QObject>

#include <optional>

namespace
{

std::optional<QMetaProperty> FindProperty(QObject *component, const char *propertyName)
{
    if (!component || !propertyName)
        return std::nullopt;
    const QMetaObject *meta = component->metaObject();
    const int index = meta->indexOfProperty(propertyName);
    if (index < 0)
        return std::nullopt;
    return meta->property(index);
}

bool IsIntegerType(int typeId)
{
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Char16:
        return true;
    default:
        return false;
    }
}

// The value of the enumeration key with the given name in any case.
std::optional<int> EnumValueOf(const QMetaEnum &type, const QByteArray &name)
{
    for (int i = 0; i < type.keyCount(); ++i) {
        if (qstricmp(type.key(i), name.constData()) == 0)
            return type.value(i);
    }
    return std::nullopt;
}

bool IsDelimiter(char c)
{
    switch (c) {
    case ' ':
    case '(':
    case ')':
    case ',':
    case ';':
    case '[':
    case ']':
    case '{':
    case '}':
        return true;
    default:
        return false;
    }
}

} // namespace

void SetStrPropByName(QObject *component, const char *propertyName, const QString &text)
{
    const auto property = FindProperty(component, propertyName);
    if (!property)
        return;
    switch (property->typeId()) {
    case QMetaType::QString:
        property->write(component, text);
        break;
    case QMetaType::QByteArray:
        property->write(component, WideToAnsi(text));
        break;
    default:
        break;
    }
}

void SetOrdPropByName(QObject *component, const char *propertyName, int value)
{
    const auto property = FindProperty(component, propertyName);
    if (!property)
        return;
    if (property->typeId() == QMetaType::Bool)
        property->write(component, value != 0);
    else if (property->isEnumType() || IsIntegerType(property->typeId()))
        property->write(component, value);
}

int GetOrdPropByName(QObject *component, const char *propertyName)
{
    const auto property = FindProperty(component, propertyName);
    if (!property)
        return -1;
    if (property->typeId() != QMetaType::Bool && !property->isEnumType()
        && !IsIntegerType(property->typeId()))
        return -1;
    return property->read(component).toInt();
}

void SetBoolPropByName(QObject *component, const char *propertyName, bool value)
{
    const auto property = FindProperty(component, propertyName);
    if (!property)
        return;
    if (property->typeId() == QMetaType::Bool) {
        property->write(component, value);
        return;
    }
    if (!property->isEnumType())
        return;
    const auto enumValue = EnumValueOf(property->enumerator(), value ? "True" : "False");
    if (enumValue)
        property->write(component, *enumValue);
}

bool GetBoolPropByName(QObject *component, const char *propertyName)
{
    const auto property = FindProperty(component, propertyName);
    if (!property)
        return false;
    if (property->typeId() == QMetaType::Bool)
        return property->read(component).toBool();
    if (!property->isEnumType())
        return false;
    const char *name = property->enumerator().valueToKey(property->read(component).toInt());
    return name && qstrcmp(name, "True") == 0;
}

quint32 StringToSetValue(const QByteArray &text, const QMetaEnum &setType, bool strict)
{
    quint32 result = 0;
    qsizetype pos = 0;
    const qsizetype length = text.size();
    while (pos < length) {
        if (IsDelimiter(text.at(pos))) {
            ++pos;
            continue;
        }
        const qsizetype start = pos;
        while (pos < length && !IsDelimiter(text.at(pos)))
            ++pos;
        const QByteArray name = text.mid(start, pos - start);
        const auto value = setType.isValid() ? EnumValueOf(setType, name) : std::nullopt;
        if (value && setType.isFlag()) {
            result |= quint32(*value);
        } else if (value && *value >= 0 && *value < 32) {
            result |= quint32(1) << *value;
        } else if (strict) {
            throw QKException(
                QStringLiteral("Ungültes Element \"%1\" im Set").arg(AnsiToWide(name)));
        }
    }
    return result;
}
