#pragma once

// The Java archives of the loaded plug-ins for the in-process Java VM.

class TAPIPluginManager;

// Adds every loaded plug-in's Java archives, in load order, to the VM's list
// of archives (each once). Call before the VM is first needed.
void RegisterPluginJavaArchives(TAPIPluginManager &manager);
