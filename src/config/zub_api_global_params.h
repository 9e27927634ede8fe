#pragma once

// The global parameters the plug-ins share with the program ("PriceEnabled",
// "LockedFilter", ...). They live in the plug-in layer above; it registers a
// reader at start-up, and until then every name is missing.

#include <QString>
#include <QStringList>

#include <functional>

// True when the store holds the name; the list then receives its values.
using TApiGlobalParamReader = std::function<bool(const QString &name, QStringList &values)>;
void SetApiGlobalParamReader(TApiGlobalParamReader reader);
bool GetApiGlobalParam(const QString &name, QStringList &values);
// The parameter's text (its values joined by CR LF); empty when it is missing.
QString GetGlobalParam(const QString &name);
