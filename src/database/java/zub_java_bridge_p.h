#pragma once

// Inside the Java bridge: the VM's own binding table.

#include <jni.h>

namespace javabridge
{

// Rows of the VM's method table.
enum TVmMethod {
    vmObjectToString = 0,
    vmObjectGetClass = 1,
    vmThrowableToString = 2,
    vmSystemSetProperty = 3,
    vmRuntimeGetRuntime = 4,
    vmRuntimeFreeMemory = 5,
    vmRuntimeTotalMemory = 6,
    vmRuntimeMaxMemory = 7,
    vmSystemGc = 8,
};

// Classes of the VM's table.
enum TVmClass {
    vmClassObject = 0,
    vmClassThrowable = 1,
    vmClassSystem = 2,
    vmClassRuntime = 3,
};

// The calling thread's environment; null without a VM or when the thread is
// not attached. Never raises (for destructors).
JNIEnv *CurrentEnvOrNull();

// The bound id (null while the table is not bound).
jmethodID VmMethod(TVmMethod row);
jclass VmClass(TVmClass index);

} // namespace javabridge
