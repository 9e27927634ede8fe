/*
 * Gathers messages with their time, kind and detail lines in a list and hands that list to a
 * display that can be exchanged at run time. New entries are filled by TQKError::SetWithLines,
 * directly or through SetWithPairs, and then appended, while AddCascade copies finished entries
 * over. Show puts up the message first and asks for the details window only when the answer is not
 * OK. The global list and the current display are shared by the whole program and come into being
 * at their first use.
 */
#include "ui/zub_error_cascade.h"

#include "foundation/containers/zub_maps.h"
#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "ui/ui_logging.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace
{

// The display used while none is installed. It answers OK at once, so Show does not go on to
// ShowDetails, whose body can therefore stay empty.
class TLoggingDisplay : public IErrorCascadeDisplay
{
public:
    int MessageWithDetails(const QString &message, int messageKind) override
    {
        Q_UNUSED(messageKind);
        LogNonInteractive(QString(), message, mrOk);
        return mrOk;
    }
    void ShowDetails(
        const TQKErrorCascade &, const QString &, const QString &, const QString &) override
    {
    }
};

struct TDisplayState {
    TLoggingDisplay standard;
    // Not owned; null means that the standard display is in use.
    IErrorCascadeDisplay *installed = nullptr;
};

TDisplayState &DisplayState()
{
    // A local static is built at the first call, so a display can be installed even during static
    // initialisation, whatever the order of the source files.
    static TDisplayState state;
    return state;
}

} // namespace

// --- TQKError ------------------------------------------------------------------

void TQKError::Clear()
{
    *this = TQKError();
}

void TQKError::SetWithLines(const QString &message, const QStringList *lines, quint8 kind)
{
    // An entry can be filled again: without this step the details of the earlier filling would
    // stay when lines is null.
    Clear();
    Message = message;
    Kind = kind;
    Time = ClockNow();
    if (lines != nullptr)
        Details = *lines;
}

void TQKError::SetWithPairs(
    const QString &message, const QStringList *names, quint8 kind, const QStringList *values)
{
    // Passing null leaves Details empty for the pairs below. Message, kind and time are set even
    // when one of the lists is missing.
    SetWithLines(message, nullptr, kind);
    if (names == nullptr || values == nullptr)
        return;
    // Surplus names or values are dropped: names A, B, C with values 1, 2 give the lines " A : 1"
    // and " B : 2".
    const qsizetype count = std::min(names->size(), values->size());
    for (qsizetype i = 0; i < count; ++i)
        Details.append(u" "_s + names->at(i) + u" : "_s + values->at(i));
}

void TQKError::SetWithArrays(
    const QString &message, const QStringList &names, quint8 kind, const QStringList &values)
{
    SetWithPairs(message, &names, kind, &values);
}

QString TQKError::KindText(quint8 kind)
{
    switch (kind) {
    case ekWarning:
        return u"!!Warnung"_s;
    case ekError:
        return u"!!Fehler"_s;
    case ekInfo:
        return u"!!Info"_s;
    default:
        return QString();
    }
}

QString TQKError::DetailsText() const
{
    QString text;
    // The details "a" and "b" give "a b " with the last blank kept, so AsText ends in a blank as
    // well.
    for (const QString &line : Details)
        text += line + u' ';
    return text;
}

QString TQKError::AsText(const QString &language) const
{
    // The default applies to the message only; the kind name below gets the language just as it
    // was passed.
    const QString messageLanguage = language.isEmpty() ? u"EN"_s : language;
    const QString message = TranslateW(Message, messageLanguage);
    const QString time = FormatDateTime(u"yyyy-mm-dd hh:nn:ss"_s, Time);
    const QString rest = message + u' ' + DetailsText();
    // The range test relies on ekWarning, ekError and ekInfo being consecutive. Kind is a plain
    // quint8, so any other value can occur and takes the form without brackets.
    if (Kind >= ekWarning && Kind <= ekInfo)
        return WideFormat(u"[%s] %s | %s"_s, TranslateW(KindText(Kind), language), time, rest);
    return WideFormat(u"%s | %s"_s, time, rest);
}

// --- TQKErrorCascade -------------------------------------------------------------

const TQKError &TQKErrorCascade::Items(int index) const
{
    // The test comes first because QList itself checks the index by an assertion only, which
    // release builds leave out. With three entries 0 to 2 are valid.
    if (index < 0 || index >= m_items.size())
        RaiseListIndexError(index);
    return m_items.at(index);
}

TQKError &TQKErrorCascade::Items(int index)
{
    if (index < 0 || index >= m_items.size())
        RaiseListIndexError(index);
    return m_items[index];
}

int TQKErrorCascade::Add(const QString &message, const QStringList *lines, quint8 kind)
{
    TQKError entry;
    entry.SetWithLines(message, lines, kind);
    m_items.append(entry);
    return Count() - 1;
}

int TQKErrorCascade::AddPairs(
    const QString &message, const QStringList *names, quint8 kind, const QStringList *values)
{
    TQKError entry;
    entry.SetWithPairs(message, names, kind, values);
    m_items.append(entry);
    return Count() - 1;
}

int TQKErrorCascade::AddArrays(
    const QString &message, const QStringList &names, quint8 kind, const QStringList &values)
{
    return AddPairs(message, &names, kind, &values);
}

int TQKErrorCascade::AddError(const QString &message, const QStringList *lines)
{
    return Add(message, lines, ekError);
}

int TQKErrorCascade::AddError(
    const QString &message, const QStringList *names, const QStringList *values)
{
    return AddPairs(message, names, ekError, values);
}

int TQKErrorCascade::AddErrorArrays(
    const QString &message, const QStringList &names, const QStringList &values)
{
    return AddArrays(message, names, ekError, values);
}

int TQKErrorCascade::AddWarning(const QString &message, const QStringList *lines)
{
    return Add(message, lines, ekWarning);
}

void TQKErrorCascade::AddLines(const QStringList &lines, quint8 kind)
{
    // Each line passes through SetWithLines and gets its own time, so the entries of one call can
    // differ slightly in time.
    for (const QString &line : lines)
        Add(line, nullptr, kind);
}

void TQKErrorCascade::AddCascade(const TQKErrorCascade *other)
{
    if (other == nullptr)
        return;
    // A copy first: the other list may be this one.
    const QList<TQKError> entries = other->m_items;
    // The copied entries keep their own time and kind; they are not stamped anew.
    m_items.append(entries);
}

void TQKErrorCascade::Assign(const TQKErrorCascade &other)
{
    // Without this test Clear would empty the source too, and assigning a list to itself would
    // lose its entries.
    if (&other == this)
        return;
    Clear();
    AddCascade(&other);
}

int TQKErrorCascade::CountKind(quint8 kind) const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
        [kind](const TQKError &entry) { return entry.Kind == kind; }));
}

QStringList TQKErrorCascade::AsLines(const QString &language) const
{
    QStringList lines;
    lines.reserve(m_items.size());
    for (const TQKError &entry : m_items)
        lines.append(entry.AsText(language));
    return lines;
}

void TQKErrorCascade::Show(const QString &text, const std::exception *exception,
    const QString &caption, const QString &fileName, const QString &folder, int messageKind) const
{
    QString message = text;
    if (exception != nullptr)
        message += u"\r\n"_s + GetExceptionMessage(*exception);
    if (IsNonInteractive()) {
        // Nobody can open the details: they go to the log with the message.
        for (const QString &line : AsLines(GetLanguage()))
            qCInfo(lcUi).noquote() << u"[error list] "_s + line;
    }
    // The display is called in non-interactive runs too. It is fetched once, so the message and
    // the details go to the same one.
    IErrorCascadeDisplay &display = ErrorCascadeDisplay();
    if (display.MessageWithDetails(message, messageKind) != mrOk)
        display.ShowDetails(*this, folder, fileName, caption);
}

void ShowErrorLines(const QString &text, const QStringList &lines, quint8 kind)
{
    TQKErrorCascade list;
    list.AddLines(lines, kind);
    // The 1 is the error icon of the box, whatever kind the entries have. The list lives only
    // until Show returns, so a display must not keep a reference to it.
    list.Show(text, nullptr, QString(), QString(), QString(), 1);
}

TQKErrorCascade &GlobalErrorCascade()
{
    static TQKErrorCascade list;
    return list;
}

void SetErrorCascadeDisplay(IErrorCascadeDisplay *display)
{
    // The pointer is used by every later Show, so the display must outlive its installation: put
    // null back before destroying it.
    DisplayState().installed = display;
}

IErrorCascadeDisplay &ErrorCascadeDisplay()
{
    TDisplayState &state = DisplayState();
    return state.installed != nullptr ? *state.installed : state.standard;
}
