#include "ui/zub_interaction.h"

#include "ui/ui_logging.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <optional>

using namespace Qt::StringLiterals;

namespace
{

class TDefaultMessageSink : public IQKMessageSink
{
public:
    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
        TMsgDlgBtn defaultButton) override
    {
        Q_UNUSED(kind);
        const int answer = NonInteractiveMessageAnswer(buttons, defaultButton);
        LogNonInteractive(QString(), text, answer);
        return answer;
    }
};

struct TInteractionState {
    std::optional<bool> nonInteractive;
    IQKMessageSink *sink = nullptr;
    TDefaultMessageSink defaultSink;
};

TInteractionState &InteractionState()
{
    static TInteractionState state;
    return state;
}

struct TButtonKind {
    const char16_t *caption;
    int result;
};

const TButtonKind kButtonKinds[] = {
    { u"!!&Ja", mrYes },
    { u"!!&Nein", mrNo },
    { u"!!OK", mrOk },
    { u"!!Abbrechen", mrCancel },
    { u"!!&Abbruch", mrAbort },
    { u"!!&Wiederholen", mrRetry },
    { u"!!&Ignorieren", mrIgnore },
    { u"!!&Alle", mrAll },
    { u"!!&Alle Nein", mrNoToAll },
    { u"!!A&lle Ja", mrYesToAll },
    { u"!!&Hilfe", mrNone },
};

} // namespace

void SetNonInteractive(bool nonInteractive)
{
    InteractionState().nonInteractive = nonInteractive;
}

void ResetInteractionMode()
{
    InteractionState().nonInteractive.reset();
}

bool IsNonInteractive()
{
    if (InteractionState().nonInteractive.has_value())
        return *InteractionState().nonInteractive;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) == nullptr)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen"_s || platform == u"minimal"_s;
}

int MsgDlgButtonResult(TMsgDlgBtn button)
{
    return kButtonKinds[button].result;
}

QString MsgDlgButtonCaption(TMsgDlgBtn button)
{
    return QString::fromUtf16(kButtonKinds[button].caption);
}

int EscapeAnswer(const QList<int> &buttonIds)
{
    for (int id : { mrCancel, mrAbort, mrNo }) {
        if (buttonIds.contains(id))
            return id;
    }
    if (buttonIds.size() == 1 && buttonIds.first() == mrOk)
        return mrOk;
    return mrNone;
}

int NonInteractiveAnswer(const QList<int> &buttonIds, int defaultId)
{
    if (defaultId != 0 && buttonIds.contains(defaultId))
        return defaultId;
    return EscapeAnswer(buttonIds);
}

int NonInteractiveMessageAnswer(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    QList<int> ids;
    for (int b = mbYes; b < mbHelp; ++b) {
        if (buttons.Contains(TMsgDlgBtn(b)))
            ids.append(MsgDlgButtonResult(TMsgDlgBtn(b)));
    }
    const int defaultId = buttons.Contains(defaultButton) ? MsgDlgButtonResult(defaultButton) : 0;
    return NonInteractiveAnswer(ids, defaultId);
}

void LogNonInteractive(const QString &title, const QString &text, int answer)
{
    const QString shown = title.isEmpty() ? text : title + u": "_s + text;
    qCInfo(lcUi).noquote() << u"[not shown] %1 -> answer %2"_s.arg(shown).arg(answer);
}

void SetMessageSink(IQKMessageSink *sink)
{
    InteractionState().sink = sink;
}

IQKMessageSink *GetMessageSink()
{
    TInteractionState &s = InteractionState();
    return s.sink != nullptr ? s.sink : &s.defaultSink;
}

void NotifyUser(const QString &text, TMsgDlgType kind)
{
    GetMessageSink()->Message(text, kind, TMsgDlgButtons { mbOK }, mbOK);
}

int AskUser(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    return GetMessageSink()->Message(text, kind, buttons, defaultButton);
}

bool AskUserYesNo(const QString &text)
{
    // A Yes/No box has no OK button, so it has no default.
    return GetMessageSink()->Message(text, mtConfirmation, mbYesNo, mbOK) == mrYes;
}
