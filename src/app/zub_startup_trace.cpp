/*
 * Writes start-up steps to the program's debug or warning category first and then, when the trace
 * is enabled and its log could be created, to the log; exceptions derived from std::exception end
 * here as warnings.
 */
#include "app/zub_startup_trace.h"

#include "app/app_logging.h"
#include "app/zub_program_names.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_log.h"

TZubStartupTrace::TZubStartupTrace(bool enabled)
    : m_enabled(enabled)
{
    try {
        m_log = std::make_unique<TZubLog>();
        m_log->Name = QStringView(kStartupLogName).toString();
        // The service has nobody to tell about a log it cannot write.
        m_log->UseEventLog = true;
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "no start-up trace:" << GetExceptionMessage(e);
        m_log.reset();
    }
}

// Defined here because the header merely forward-declares TZubLog, and the unique_ptr needs the
// complete type to delete it.
TZubStartupTrace::~TZubStartupTrace() = default;

void TZubStartupTrace::Trace(const QString &text, int level)
{
    if (level == Error)
        qCWarning(lcApp).noquote() << "start-up:" << text;
    else
        qCDebug(lcApp).noquote() << "start-up:" << text;
    if (!IsEnabled())
        return;
    try {
        m_log->WriteLine(m_log->FormatLine(text, level == Error ? lkError : lkPlain, true));
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << "the start-up trace was not written:" << GetExceptionMessage(e);
    }
}

QString TZubStartupTrace::FileName() const
{
    return m_log ? m_log->FileName() : QString();
}
