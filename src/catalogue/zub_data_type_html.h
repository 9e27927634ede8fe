#pragma once

// Small pieces the data types' sources share: the HTML of their display
// texts, the warning of a failed read and the tolerance of database version
// comparisons.

#include "catalogue/catalogue_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_html_snippets.h"

#include <QString>

#include <exception>

// The tolerance of comparisons of database versions (stored as floating point).
inline constexpr double DatabaseVersionEpsilon = 1e-9;

// The text inside <html>…</html> when it is shown as HTML, else as it is.
inline QString HtmlWrapped(const QString &text, bool wrap)
{
    if (!wrap)
        return text;
    // one allocation: every display text of a parts list passes here
    const QLatin1String open("<html>");
    const QLatin1String close("</html>");
    QString wrapped;
    wrapped.reserve(open.size() + text.size() + close.size());
    wrapped.append(open).append(text).append(close);
    return wrapped;
}

// The text as HTML, with non-breaking blanks and line breaks.
inline QString HtmlEscaped(const QString &text)
{
    return TextToHtml(text, true, true);
}

// An <img> tag of the picture source.
inline QString HtmlImageTag(const QString &source)
{
    return QStringLiteral("<img src=\"") + TextToHtml(source, false, false) + QStringLiteral("\">");
}

// Logs a read of a data type that failed.
inline void WarnDataTypeFault(const char *what, const std::exception &e)
{
    qCWarning(lcCatalogue).noquote() << what << GetExceptionMessage(e);
}
