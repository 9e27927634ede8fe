#include "foundation/core/zub_exception.h"

#include "foundation/core/zub_codepage.h"

QKException::QKException(const QString &message, const QString &details)
    : m_wideMessage(message)
    , m_details(details)
    , m_message(WideToCp1252(message))
    , m_utf8(message.toUtf8())
{
}

QKException::~QKException() = default;

const char *QKException::what() const noexcept
{
    return m_utf8.constData();
}

QString GetExceptionMessage(const std::exception &e)
{
    if (const auto *qk = dynamic_cast<const QKException *>(&e))
        return qk->WideMessage();
    return QString::fromUtf8(e.what());
}

QString GetExceptionDetails(const std::exception &e)
{
    if (const auto *qk = dynamic_cast<const QKException *>(&e))
        return qk->Details();
    return QString();
}
