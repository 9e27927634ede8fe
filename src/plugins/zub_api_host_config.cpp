// The configuration callback of the API library: plug-ins read and write the
// owner form's configuration by request code. Texts are 8-bit: keys and the
// values of the requests above 100 (and of 8) are UTF-8, the other values
// Windows-1252; lists are 8-bit NullBasedStrings of UTF-8 items.
//
// Requests (answers into Out, copied whole when they fit outSize bytes):
//   5 ReadBool(Key, default Value) -> "1"/"0"    6 WriteBool(Key, Value)
//   8 SignSection(Key, Value)                     9 ReadInteger(Key, Value or 0)
//  10 WriteInteger(Key, Value or 0)              22 KeyExists -> result 1/0
//  25 DeleteKey                                  26 IsWriteProtected(show = Value)
//  28 file version with "." as separator        101 ReadString -> result: bytes
// 102 WriteString   111/113 read sub-keys/strings -> list   112/114 write them
// 120 ReadAttribute(Key, name Value) -> result: bytes
// 121 WriteAttribute(Key, name Value, text Out)
// 125 ReadRawData (Value an integer text): result 1/0, Out the text, Value the type
// 126 WriteRawData(Key, type Value, text Out)   127 attributes as "name|value"
// 128 attribute Value with text Out on Key's path -> 1/0
// 129 CheckSectionSignature(Key, Value) -> 1/0  130 SetConfigFileDisabled -> flag
// 131 DeleteAttribute(Key, name Value)
// and, with or without a mounted file: 15 file name of Key, 16 EndUpdate,
// 17 BeginUpdate, 18 authoring mode, 19 file name, 27 has a file, 29 Reload,
// 30 change token.
// 121, 125, 126, 128 and 131 read Out as input and never clear it; every other
// request starts by emptying Out. Unknown requests answer 0.

#include "plugins/zub_api_host.h"

#include "plugins/plugins_logging.h"
#include "plugins/zub_plugin_buffers.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_null_based_string.h"
#include "foundation/core/zub_codepage.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"

#include <QFile>

#include <climits>
#include <cstring>

using namespace Qt::StringLiterals;

namespace
{

bool ReadsOut(uint32_t request)
{
    return request == 121 || request == 125 || request == 126 || request == 128 || request == 131;
}

// The text of a caller's 8-bit buffer: up to its zero, never beyond its
// capacity when one is given.
QByteArrayView Bytes(const char *text, int32_t capacity)
{
    if (!text)
        return QByteArrayView();
    const size_t length = capacity > 0 ? ::strnlen(text, size_t(capacity)) : std::strlen(text);
    return QByteArrayView(text, qsizetype(length));
}

class TConfigRequest
{
public:
    TConfigRequest(char *value, int32_t valueSize, char *out, int32_t outSize)
        : m_value(value)
        , m_valueSize(valueSize)
        , m_out(out)
        , m_outSize(outSize)
    {
    }

    // The answer into Out when it fits; Out stays empty otherwise.
    void Answer(QByteArrayView bytes)
    {
        if (m_out)
            CopyTextToBuffer(bytes, m_out, m_outSize);
    }
    void AnswerUtf8(const QString &text, int32_t &result)
    {
        const QByteArray bytes = text.toUtf8();
        Answer(bytes);
        result = int32_t(std::min<qsizetype>(bytes.size(), INT32_MAX));
    }
    void AnswerFlag(bool flag) { Answer(flag ? "1" : "0"); }
    void AnswerList(const QStringList &list)
    {
        if (m_out && m_outSize > 0)
            WideListToAnsiNullBasedString(m_out, m_outSize, list, true);
    }
    // Overwrites Value (within its capacity).
    void SetValue(QByteArrayView bytes)
    {
        if (m_value)
            CopyTextToBuffer(bytes, m_value, m_valueSize);
    }
    QString OutAsInput() const { return QString::fromUtf8(Bytes(m_out, m_outSize)); }
    QStringList ValueAsList() const
    {
        QStringList list;
        if (m_value)
            AnsiNullBasedStringToWideList(m_value, list, true, m_valueSize > 0 ? m_valueSize : -1);
        return list;
    }

private:
    char *m_value;
    int32_t m_valueSize;
    char *m_out;
    int32_t m_outSize;
};

bool IntegerValue(const QString &text, int &number)
{
    if (!IsIntegerText(text))
        return false;
    bool ok = false;
    number = text.trimmed().toInt(&ok);
    return ok;
}

QByteArray FileNameBytes(const QString &name)
{
    return QFile::encodeName(name);
}

int32_t RunRequest(TZubConfig &config, uint32_t request, const char *keyBytes, char *value,
    int32_t valueSize, char *out, int32_t outSize)
{
    TConfigRequest call(value, valueSize, out, outSize);
    int32_t result = 0;

    if (config.HasConfigFile()) {
        const QString key = QString::fromUtf8(Bytes(keyBytes, 0));
        const QByteArrayView valueBytes = Bytes(value, valueSize);
        const QString text = (request > 100 || request == 8) ? QString::fromUtf8(valueBytes)
                                                             : Cp1252ToWide(valueBytes);
        int number = 0;
        switch (request) {
        case 5:
            call.AnswerFlag(config.ReadBool(key, TextToBool(text)));
            break;
        case 6:
            config.WriteBool(key, TextToBool(text));
            break;
        case 8:
            config.SignSection(key, text);
            break;
        case 9:
            call.Answer(QByteArray::number(
                config.ReadInteger(key, IntegerValue(text, number) ? number : 0)));
            break;
        case 10:
            config.WriteInteger(key, IntegerValue(text, number) ? number : 0);
            break;
        case 22:
            result = config.KeyExists(key) ? 1 : 0;
            break;
        case 25:
            config.DeleteKey(key);
            break;
        case 26:
            call.AnswerFlag(config.IsWriteProtected(TextToBool(text)));
            break;
        case 28:
            call.Answer(FloatToStrDot(config.GetFileVersion()).toLatin1());
            break;
        case 101:
            call.AnswerUtf8(config.ReadString(key, text), result);
            break;
        case 102:
            config.WriteString(key, text);
            break;
        case 111:
            call.AnswerList(config.ReadSubKeys(key));
            break;
        case 112:
            config.WriteSubKeys(key, call.ValueAsList());
            break;
        case 113:
            call.AnswerList(config.ReadStrings(key));
            break;
        case 114:
            config.WriteStrings(key, call.ValueAsList());
            break;
        case 120:
            call.AnswerUtf8(config.ReadAttribute(key, text), result);
            break;
        case 121:
            config.WriteAttribute(key, text, call.OutAsInput());
            break;
        case 125:
            if (IntegerValue(text, number)) {
                int type = 0;
                QString stored;
                // a missing value leaves Out and Value as they were
                if (config.ReadRawData(key, type, stored)) {
                    result = 1;
                    const QByteArray bytes = stored.toUtf8();
                    if (out)
                        CopyTextToBuffer(QByteArrayView(bytes), out, outSize);
                    call.SetValue(QByteArray::number(type));
                }
            }
            break;
        case 126:
            if (IntegerValue(text, number))
                config.WriteRawData(key, number, call.OutAsInput());
            break;
        case 127:
            call.AnswerList(config.ReadAttributes(key));
            break;
        case 128:
            result = config.AttributeOnPath(key, text, call.OutAsInput()) ? 1 : 0;
            break;
        case 129:
            result = config.CheckSectionSignature(key, text) ? 1 : 0;
            break;
        case 130:
            call.AnswerFlag(config.SetConfigFileDisabled(key, TextToBool(text)));
            break;
        case 131:
            config.DeleteAttribute(key, text);
            break;
        default:
            break;
        }
    }

    // Without a mounted file the key stays empty.
    const QString key = config.HasConfigFile() ? QString::fromUtf8(Bytes(keyBytes, 0)) : QString();
    switch (request) {
    case 15:
        call.Answer(FileNameBytes(config.GetFileNameOfKey(key)));
        break;
    case 16:
        config.EndUpdate();
        break;
    case 17:
        config.BeginUpdate();
        break;
    case 18:
        call.AnswerFlag(config.IsAuthoringMode());
        break;
    case 19:
        call.Answer(FileNameBytes(config.GetConfigFileName()));
        break;
    case 27:
        call.AnswerFlag(config.HasConfigFile());
        break;
    case 29:
        config.Reload();
        break;
    case 30:
        call.Answer(config.GetChangeToken().toUtf8());
        break;
    default:
        break;
    }
    return result;
}

} // namespace

int32_t GetConfigCallback(uint32_t request, const char *key, char *value, int32_t valueSize,
    char *out, int32_t outSize) noexcept
{
    if (out && outSize > 0 && !ReadsOut(request))
        out[0] = 0;
    try {
        TZubConfig *config = GetGlobalApiConfig();
        if (!config)
            return 0;
        return RunRequest(*config, request, key, value, valueSize, out, outSize);
    } catch (const std::exception &e) {
        qCWarning(lcPlugins) << "configuration request" << request
                             << "of a plug-in failed:" << GetExceptionMessage(e);
    } catch (...) {
        qCWarning(lcPlugins) << "configuration request" << request << "of a plug-in failed";
    }
    return 0;
}
