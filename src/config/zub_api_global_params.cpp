/*
 * Keeps one reader for the whole process in a function-local static, created on first use, and
 * sends each lookup to it.
 */
#include "config/zub_api_global_params.h"

using namespace Qt::StringLiterals;

namespace
{
TApiGlobalParamReader &GlobalParamReader()
{
    static TApiGlobalParamReader reader;
    return reader;
}
} // namespace

void SetApiGlobalParamReader(TApiGlobalParamReader reader)
{
    GlobalParamReader() = std::move(reader);
}

// Without a registered reader the result is false and values stays untouched.
bool GetApiGlobalParam(const QString &name, QStringList &values)
{
    const TApiGlobalParamReader &reader = GlobalParamReader();
    return reader ? reader(name, values) : false;
}

// The values "a" and "b" give "a", CR LF, "b".
QString GetGlobalParam(const QString &name)
{
    QStringList values;
    if (!GetApiGlobalParam(name, values))
        return QString();
    return values.join(u"\r\n"_s);
}
