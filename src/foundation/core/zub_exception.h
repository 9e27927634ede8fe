#pragma once

// The program's exception types. Every failure of the program's own code is
// raised as a QKException (or a subclass) carrying a wide message.

#include <QByteArray>
#include <QString>

#include <exception>

class QKException : public std::exception
{
public:
    // Every raising site passes a ready text. The details, where given, are
    // for support (the values of the record a write failed on, say): the
    // message boxes keep them behind their details, the logs write them.
    explicit QKException(const QString &message, const QString &details = QString());
    ~QKException() override;

    // The message in full Unicode.
    const QString &WideMessage() const noexcept { return m_wideMessage; }
    // The same text in the ANSI code page (Windows-1252), for code that knows
    // only 8-bit messages.
    const QByteArray &Message() const noexcept { return m_message; }
    const QString &Details() const noexcept { return m_details; }

    // The message as UTF-8, for code that reads std::exception.
    const char *what() const noexcept override;

private:
    QString m_wideMessage;
    QString m_details;
    QByteArray m_message;
    QByteArray m_utf8;
};

// Raised by the database drivers when the database reports an error.
class QKDBException : public QKException
{
public:
    using QKException::QKException;
};

// A text that does not convert to the value asked for (numbers, dates, hex
// pairs, format directives).
class EConvertError : public QKException
{
public:
    using QKException::QKException;
};

// A memory or file stream that cannot do what was asked.
class EStreamError : public QKException
{
public:
    using QKException::QKException;
};

// The message of any exception as wide text: the wide message of a
// QKException, otherwise what() read as UTF-8.
QString GetExceptionMessage(const std::exception &e);
// The details of a QKException, otherwise empty.
QString GetExceptionDetails(const std::exception &e);

// A trace hook that does nothing; callers may call it anywhere.
inline void DebugLog(const QString &) { }
