#pragma once

// How a database driver asks the user for a login. The drivers live in logic
// libraries without windows; the login dialogs of the widgets library stand
// behind this interface once the program registers them. Without a
// registered prompt every question is answered with Cancel; the dialogs
// themselves answer Cancel whenever the program runs without a user.

#include <QString>

class IZubLoginPrompt
{
public:
    virtual ~IZubLoginPrompt() = default;
    // Asks for user and password of a database on a server. True on OK with
    // both taken from the answer; on Cancel both stay as they were.
    virtual bool AskDatabaseLogin(const QString &kindCaption, const QString &server,
        const QString &database, QString &user, QString &password)
        = 0;
    // Asks for user and password of a database addressed by one name (an
    // alias); the same answers. Cancel unless a prompt offers it.
    virtual bool AskServerLogin(const QString &, const QString &, QString &, QString &)
    {
        return false;
    }
};

// Installs the prompt (not owned); null puts the default back.
void SetLoginPrompt(IZubLoginPrompt *prompt);
// The current prompt; never null.
IZubLoginPrompt *GetLoginPrompt();
