#pragma once

// How the SQL Server and Oracle drivers ask the user for a login. The drivers
// live in logic libraries without windows; the login dialogs of the widgets
// library stand behind this interface once the program registers them.
// Without a registered prompt every question is answered with Cancel.

#include <QString>

class IZubServerLoginPrompt
{
public:
    virtual ~IZubServerLoginPrompt() = default;
    // A database addressed by one name (an alias). True on OK with user and
    // password taken from the answer; on Cancel both stay as they were.
    virtual bool AskServerLogin(
        const QString &kindCaption, const QString &alias, QString &user, QString &password)
        = 0;
    // A database on a server.
    virtual bool AskDatabaseLogin(const QString &kindCaption, const QString &server,
        const QString &database, QString &user, QString &password)
        = 0;
};

// Installs the prompt (not owned); null puts the default back.
void SetServerLoginPrompt(IZubServerLoginPrompt *prompt);
// The current prompt; never null.
IZubServerLoginPrompt *GetServerLoginPrompt();
