#include "database/h2lock/zub_login_prompt.h"

#include "database/h2lock/h2lock_logging.h"
#include "foundation/core/zub_registry_fault.h"

namespace
{

class TCancelLoginPrompt : public IZubLoginPrompt
{
public:
    bool AskDatabaseLogin(
        const QString &, const QString &, const QString &, QString &, QString &) override
    {
        return false;
    }
};

TCancelLoginPrompt g_cancelPrompt;
IZubLoginPrompt *g_prompt = nullptr;

} // namespace

void SetLoginPrompt(IZubLoginPrompt *prompt)
{
    g_prompt = prompt;
}

IZubLoginPrompt *GetLoginPrompt()
{
    return IsRegistered(g_prompt, lcDatabaseH2Lock, "the database login dialogue") ? g_prompt
                                                                                  : &g_cancelPrompt;
}
