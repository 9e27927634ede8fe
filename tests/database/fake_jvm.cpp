// A stand-in for libjvm.so: JNI_CreateJavaVM records what it was given and
// fails with the code the test sets.

#include <jni.h>

#include <cstring>

// Copies the arguments of a VM creation call into exported C globals, which a test can look up by
// their plain names in the loaded library; the call then returns whatever zub_fake_result holds.
#define ZUB_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
__attribute__((visibility("default"))) int zub_fake_result = JNI_ENOMEM;
__attribute__((visibility("default"))) int zub_fake_create_calls = 0;
__attribute__((visibility("default"))) int zub_fake_version = 0;
__attribute__((visibility("default"))) int zub_fake_ignore_unrecognized = -1;
__attribute__((visibility("default"))) int zub_fake_option_count = 0;
__attribute__((visibility("default"))) char zub_fake_options[16][1024] = {};
}

ZUB_EXPORT jint JNI_CreateJavaVM(JavaVM **vm, void **env, void *args)
{
    ++zub_fake_create_calls;
    const auto *init = static_cast<const JavaVMInitArgs *>(args);
    zub_fake_version = init->version;
    zub_fake_ignore_unrecognized = init->ignoreUnrecognized;
    // The count is stored uncapped while the loop keeps at most 16 texts: 20 options give a count
    // of 20 and the first 16 strings.
    zub_fake_option_count = init->nOptions;
    for (int i = 0; i < init->nOptions && i < 16; ++i) {
        // strncpy writes no terminator for a text of 1023 or more characters, hence the zero set
        // by hand.
        std::strncpy(zub_fake_options[i], init->options[i].optionString, 1023);
        zub_fake_options[i][1023] = 0;
    }
    *vm = nullptr;
    *env = nullptr;
    return zub_fake_result;
}

ZUB_EXPORT jint JNI_GetCreatedJavaVMs(JavaVM **, jsize, jsize *count)
{
    *count = 0;
    return JNI_OK;
}

ZUB_EXPORT jint JNI_GetDefaultJavaVMInitArgs(void *)
{
    return JNI_OK;
}
