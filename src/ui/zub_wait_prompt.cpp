/*
 * Holds one prompt pointer for the program; while it is null, callers get a built-in prompt whose
 * notice is always null.
 */
#include "ui/zub_wait_prompt.h"

namespace
{

class TDefaultWaitPrompt : public IQKWaitPrompt
{
public:
    std::unique_ptr<IQKWaitNotice> ShowWaitNotice(const QString &, const QString &, int) override
    {
        return nullptr;
    }
};

TDefaultWaitPrompt g_defaultPrompt;
IQKWaitPrompt *g_prompt = nullptr;

} // namespace

void SetWaitPrompt(IQKWaitPrompt *prompt)
{
    g_prompt = prompt;
}

IQKWaitPrompt *GetWaitPrompt()
{
    return g_prompt != nullptr ? g_prompt : &g_defaultPrompt;
}
