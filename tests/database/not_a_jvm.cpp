// A shared library that is no Java VM: it lacks the JNI entry points.

extern "C" __attribute__((visibility("default"))) int zub_not_a_jvm_marker()
{
    return 42;
}
