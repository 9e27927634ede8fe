// A language pack that lacks most of its exports: loading it must fail with a
// message while the other packs still load.

#include "ui/zub_language_pack_abi.h"

#define ZUB_PACK_EXPORT extern "C" __attribute__((visibility("default")))

ZUB_PACK_EXPORT const char *GetAuthor(void)
{
    return "Vandrel";
}

ZUB_PACK_EXPORT const char *GetFileVersionText(void)
{
    return "2.5.0.1";
}
