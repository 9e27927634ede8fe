#include "database/h2lock/zub_login_prompt.h"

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
    return g_prompt != nullptr ? g_prompt : &g_cancelPrompt;
}
