// The default questions and the plain document copy.

#include "authoring/zub_authoring_services.h"

#include "foundation/text/zub_format.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"
#include "authoring/authoring_logging.h"
#include "foundation/core/zub_registry_fault.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace
{

class TDefaultQuestions final : public IZubAuthoringQuestions
{
public:
    int Choose(const QString &text, const QStringList &items) override
    {
        // The text and the items are logged one per line, and -1 sends the caller down its Cancel
        // path.
        LogNonInteractive(QString(), text + u"\n"_s + items.join(u'\n'), -1);
        return -1;
    }
    int ChooseWithCheck(const QString &text, const QStringList &items, const QString &checkText,
        bool &checked) override
    {
        Q_UNUSED(checkText);
        Q_UNUSED(checked);
        // The check box state stays as the caller set it, since nobody was there to change it.
        return Choose(text, items);
    }
};

class TPlainDocumentCopy final : public IZubDocumentCopy
{
public:
    bool CopyDocument(const QString &source, const QString &target, QStringList &messages) override
    {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            messages.append(WideFormat(TranslateW(u"!!Kann Datei %s nicht finden"_s), { source }));
            return false;
        }
        QFile out(target);
        // Truncate discards the content of an existing target at once. After a failure a partial
        // target stays behind; removing it is left to the caller.
        bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        while (ok && !in.atEnd()) {
            const QByteArray chunk = in.read(1 << 16);
            // An empty chunk before the end of the file counts as a read failure, which also keeps
            // the loop from spinning. A short write ends it too.
            ok = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        }
        ok = ok && in.error() == QFileDevice::NoError;
        // Flush stands first in the expression so that it runs even after an earlier failure, and
        // so that a write error showing up only in buffered data still makes the copy fail.
        if (out.isOpen())
            ok = out.flush() && ok;
        out.close();
        if (!ok)
            messages.append(
                WideFormat(TranslateW(u"!!Datei %s kann nicht kopiert werden"_s), { source }));
        return ok;
    }
};

TDefaultQuestions g_defaultQuestions;
TPlainDocumentCopy g_plainCopy;
// Null selects the static default object, so the accessors have something to return before any
// registration.
IZubAuthoringQuestions *g_questions = nullptr;
IZubDocumentCopy *g_copy = nullptr;

} // namespace

void SetAuthoringQuestions(IZubAuthoringQuestions *questions)
{
    g_questions = questions;
}

IZubAuthoringQuestions &AuthoringQuestions()
{
    return g_questions ? *g_questions : g_defaultQuestions;
}

void SetDocumentCopy(IZubDocumentCopy *copy)
{
    g_copy = copy;
}

IZubDocumentCopy &DocumentCopy()
{
    return IsRegistered(g_copy, lcAuthoring, "the document pool's copy") ? *g_copy : g_plainCopy;
}
