/*
 * The order-exchange plug-in of the quotation export tests: it answers the
 * question for an order-exchange file's name with the name a test set
 * (PlugAnswerWith; an empty one declines) and keeps what it was asked.
 */
#include "plugins/sdk/zub_plugin_sdk.h"
#include "plugins/sdk/zub_plugin_sdk_ui.h"

#include <string.h>

static char answer[1024];
static char16_t seenOrder[256];
static char16_t seenProposal[1024];
static int32_t calls;

ZUB_EXPORT const char *GetFileVersionText(void)
{
    return "6.0";
}

static void Copy16(char16_t *out, size_t capacity, const char16_t *text)
{
    size_t i = 0;
    for (; text && text[i] && i + 1 < capacity; ++i)
        out[i] = text[i];
    out[i] = 0;
}

/* text1 the order's id, text2 the proposed name; the answer in 8-bit text */
static void ExchangeFileName(
    const char16_t *orderId, const char16_t *proposal, char *buffer, int32_t size)
{
    ++calls;
    Copy16(seenOrder, sizeof seenOrder / sizeof seenOrder[0], orderId);
    Copy16(seenProposal, sizeof seenProposal / sizeof seenProposal[0], proposal);
    size_t n = strlen(answer);
    if (size <= 0 || n + 1 > (size_t)size)
        return;
    memcpy(buffer, answer, n + 1);
}

ZUB_EXPORT void InitW(ZubWindowHandle app, TPluginEntryTable *table)
{
    (void)app;
    ZUB_SET_ENTRY(table, ZUB_SLOT_ORDER_LIST_TEXT, ExchangeFileName);
}

/* test exports */
ZUB_EXPORT void PlugAnswerWith(const char *name)
{
    strncpy(answer, name ? name : "", sizeof answer - 1);
    answer[sizeof answer - 1] = 0;
}

ZUB_EXPORT int32_t PlugCalls(void)
{
    return calls;
}

ZUB_EXPORT const char16_t *PlugSeenOrder(void)
{
    return seenOrder;
}

ZUB_EXPORT const char16_t *PlugSeenProposal(void)
{
    return seenProposal;
}
