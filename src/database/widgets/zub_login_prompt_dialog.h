#pragma once

// The login dialog behind the drivers' login prompt (IZubLoginPrompt): the
// program calls RegisterLoginDialogPrompt once at start-up, after which a
// driver that must ask for a login shows the database login dialog.

#include "database/h2lock/zub_login_prompt.h"

class TZubLoginDialogPrompt : public IZubLoginPrompt
{
public:
    // ShowDatabaseLoginDialog; Cancel whenever nobody can answer.
    bool AskDatabaseLogin(const QString &kindCaption, const QString &server,
        const QString &database, QString &user, QString &password) override;
    // ShowServerLoginDialog.
    bool AskServerLogin(const QString &kindCaption, const QString &alias, QString &user,
        QString &password) override;
};

// Installs the dialog as the drivers' login prompt.
void RegisterLoginDialogPrompt();
