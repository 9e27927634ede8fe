#pragma once

// Whether the program may ask the user at all, the message kinds and buttons
// every box of the program uses, and the way code without windows asks the
// user: through a message sink that the widgets library registers. Without
// one, and whenever the program runs non-interactively (daemon mode, tests),
// a question answers with its default button and its text goes to the log.

#include "ui/zub_small_set.h"

#include <QList>
#include <QString>

// Interaction mode ------------------------------------------------------------

// The one switch: while it is on, no box blocks or shows; each answers its
// default and logs its text.
void SetNonInteractive(bool nonInteractive);
// Back to the automatic choice: non-interactive when no GUI application
// exists or it runs on the offscreen (or minimal) platform.
void ResetInteractionMode();
bool IsNonInteractive();

// Message kinds and buttons ---------------------------------------------------

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };

// The button kinds in their order; this is also their order from left to right.
enum TMsgDlgBtn {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
};
using TMsgDlgButtons = TSmallSet<TMsgDlgBtn>;

inline constexpr TMsgDlgButtons mbYesNo { mbYes, mbNo };
inline constexpr TMsgDlgButtons mbYesNoCancel { mbYes, mbNo, mbCancel };
inline constexpr TMsgDlgButtons mbOKCancel { mbOK, mbCancel };
inline constexpr TMsgDlgButtons mbAbortRetryIgnore { mbAbort, mbRetry, mbIgnore };

// The result ids of the buttons (the modal results).
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;
inline constexpr int mrAbort = 3;
inline constexpr int mrRetry = 4;
inline constexpr int mrIgnore = 5;
inline constexpr int mrYes = 6;
inline constexpr int mrNo = 7;
inline constexpr int mrAll = 8;
inline constexpr int mrNoToAll = 9;
inline constexpr int mrYesToAll = 10;

// The result id of a button kind (0 for Help, which no box shows).
int MsgDlgButtonResult(TMsgDlgBtn button);
// The marked German caption of a button kind ("!!&Ja").
QString MsgDlgButtonCaption(TMsgDlgBtn button);

// Answers without the user ----------------------------------------------------

// The button Escape stands for among the ids of a box: Cancel (2), else Abort
// (3), else No (7); OK (1) when it is the only button; otherwise 0.
int EscapeAnswer(const QList<int> &buttonIds);
// The answer of a box that is not shown: its default button when it has one,
// else EscapeAnswer.
int NonInteractiveAnswer(const QList<int> &buttonIds, int defaultId);
int NonInteractiveMessageAnswer(TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);
// Writes what a box would have shown, and its answer, to the log.
void LogNonInteractive(const QString &title, const QString &text, int answer);

// Asking from code without windows --------------------------------------------

class IQKMessageSink
{
public:
    virtual ~IQKMessageSink() = default;
    // Shows the text as a box of the kind with the buttons and answers the
    // result id of the button chosen (the default button is a kind of buttons;
    // a box without that kind has none).
    virtual int Message(
        const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
        = 0;
};

// Installs the sink (not owned); null puts the default back, which always
// answers as in non-interactive mode.
void SetMessageSink(IQKMessageSink *sink);
// The current sink; never null.
IQKMessageSink *GetMessageSink();

// Shortcuts through the current sink.
void NotifyUser(const QString &text, TMsgDlgType kind);
int AskUser(
    const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton = mbOK);
// A confirmation with Yes and No and no default: true for Yes.
bool AskUserYesNo(const QString &text);
