#pragma once

// Asking the user while logic waits for something outside the program (a
// file that another process holds): the logic keeps trying and polls a
// non-modal notice in which the user may choose to go on waiting or to stop.
// The widgets library registers the notice window; without it, and whenever
// the program runs non-interactively, no notice is shown and the wait ends
// with its default answer (stop).

#include <QString>

#include <memory>

enum class TWaitAnswer {
    Waiting, // no choice yet
    Continue, // go on waiting (the notice may be shown again later)
    Stop, // the user chose to end the program
    TimedOut, // nobody answered within the notice's time-out
};

class IQKWaitNotice
{
public:
    // Closes the notice.
    virtual ~IQKWaitNotice() = default;
    // Handles the notice's own events and answers the choice so far.
    virtual TWaitAnswer Poll() = 0;
};

class IQKWaitPrompt
{
public:
    virtual ~IQKWaitPrompt() = default;
    // Shows a notice with the title and the message; it answers TimedOut once
    // timeoutMs (0: never) have passed without a choice. Null when no notice
    // can be shown: the caller then takes the default answer.
    virtual std::unique_ptr<IQKWaitNotice> ShowWaitNotice(
        const QString &title, const QString &message, int timeoutMs)
        = 0;
    // Repaints the windows while the caller waits (main thread only).
    virtual void KeepAlive() { }
};

// Installs the prompt (not owned); null puts the default back, which shows
// nothing.
void SetWaitPrompt(IQKWaitPrompt *prompt);
// The current prompt; never null.
IQKWaitPrompt *GetWaitPrompt();
