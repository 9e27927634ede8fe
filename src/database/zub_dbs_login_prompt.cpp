#include "database/zub_dbs_login_prompt.h"

namespace
{
class TCancelPrompt : public IZubServerLoginPrompt
{
public:
    bool AskServerLogin(const QString &, const QString &, QString &, QString &) override
    {
        return false;
    }
    bool AskDatabaseLogin(
        const QString &, const QString &, const QString &, QString &, QString &) override
    {
        return false;
    }
};

TCancelPrompt g_cancelPrompt;
IZubServerLoginPrompt *g_prompt = nullptr;
} // namespace

void SetServerLoginPrompt(IZubServerLoginPrompt *prompt)
{
    g_prompt = prompt;
}

IZubServerLoginPrompt *GetServerLoginPrompt()
{
    return g_prompt ? g_prompt : &g_cancelPrompt;
}
