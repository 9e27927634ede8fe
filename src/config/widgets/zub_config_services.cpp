/*
 * Passes the start-up registration on to the loader of key material.
 */
#include "config/widgets/zub_config_services.h"

#include "config/zub_config_key_file.h"

void RegisterConfigServices()
{
    LoadConfigKeyMaterial();
}
