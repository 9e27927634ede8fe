#include "database/widgets/zub_login_prompt_dialog.h"

#include "database/widgets/zub_login_dialog.h"

bool TZubLoginDialogPrompt::AskDatabaseLogin(const QString &kindCaption, const QString &server,
    const QString &database, QString &user, QString &password)
{
    return ShowDatabaseLoginDialog(kindCaption, server, database, user, password);
}

bool TZubLoginDialogPrompt::AskServerLogin(
    const QString &kindCaption, const QString &alias, QString &user, QString &password)
{
    return ShowServerLoginDialog(kindCaption, alias, user, password);
}

void RegisterLoginDialogPrompt()
{
    static TZubLoginDialogPrompt prompt;
    SetLoginPrompt(&prompt);
}
