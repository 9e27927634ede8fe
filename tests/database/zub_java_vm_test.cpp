// The Java VM in the process, from the installed JDK: creation, system
// properties, conversions, argument lists, binding, exceptions and hooks,
// worker threads, and the chaining of signal handlers with the VM's.

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jni_values.h"

#include "foundation/core/zub_memory_stream.h"
#include "java_test_util.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTemporaryFile>

#include <csignal>
#include <cstdio>
#include <list>
#include <cstdlib>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace
{

// The tests share the one VM of the process, made ready when the suite starts. System properties,
// hooks or a pending exception left behind by one test are therefore seen by the next, so a test
// has to clean up what could disturb another.
class JavaVm : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { javatest::EnsureTestJavaVM(); }

    // Asked for anew at each use, because a JNIEnv is valid only in the thread it belongs to.
    static JNIEnv *Env() { return GetJavaEnv(); }

    // A static method of a JDK class called with the list; the result as text.
    static QString CallStatic(
        const char *cls, const char *method, const char *signature, const TJniParameterList &args)
    {
        JNIEnv *env = Env();
        TJavaLocalRef clazz(env->FindClass(cls));
        // JNI forbids most calls while an exception is pending, so each step is checked before the
        // next. A class that is not found then ends the helper with an EQKJNIException instead of
        // going on with null.
        CheckJavaException();
        const jmethodID id = env->GetStaticMethodID(clazz.As<jclass>(), method, signature);
        CheckJavaException();
        TJavaLocalRef result(env->CallStaticObjectMethodA(clazz.As<jclass>(), id, args.GetArgs()));
        CheckJavaException();
        // The cast holds only for methods that return a String, so the signature has to end in
        // that type. The text is copied out before result gives up its reference.
        return JStringToWideString(result.As<jstring>());
    }

    static QString SystemProperty(const QString &key)
    {
        TJniParameterList args;
        args.AddString(key);
        return CallStatic(
            "java/lang/System", "getProperty", "(Ljava/lang/String;)Ljava/lang/String;", args);
    }

    // Raises the Java exception of the class with the message and checks it.
    static void ThrowJava(const char *cls, const char *message)
    {
        TJavaLocalRef clazz(Env()->FindClass(cls));
        // The exception stays pending on return. The caller's next Java step has to be one that
        // fetches and clears it, such as CheckJavaException.
        Env()->ThrowNew(clazz.As<jclass>(), message);
    }
};

TEST_F(JavaVm, StartsFromInstalledJdkWithH2OnClassPath)
{
    ASSERT_NE(GetJavaVM(), nullptr);
    EXPECT_EQ(JavaVMCreationState(), 1);
    EXPECT_TRUE(GetJvmDllPath().startsWith(DefaultJavaHome() + u"/"_s));
    EXPECT_TRUE(SystemProperty(u"java.class.path"_s).split(u':').contains(SystemH2JarPath()));
    EXPECT_EQ(SystemProperty(u"java.home"_s), QFileInfo(DefaultJavaHome()).canonicalFilePath());

    TJavaLocalRef driver(Env()->FindClass("org/h2/Driver"));
    EXPECT_NO_THROW(CheckJavaException());
    EXPECT_NE(driver.Get(), nullptr);

    // A second creation is a no-op.
    JavaVM *vm = GetJavaVM();
    EXPECT_NO_THROW(CreateJavaVM());
    EXPECT_EQ(GetJavaVM(), vm);
}

TEST_F(JavaVm, HeapFollowsTheLimit)
{
    EXPECT_EQ(GetJavaVMHeapLimitMB(), ComputeJavaVMHeapLimitMB());
    qint64 freeBytes = 0, totalBytes = 0, maxBytes = 0;
    GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
    EXPECT_GT(freeBytes, 0);
    EXPECT_LE(freeBytes, totalBytes);
    EXPECT_LE(totalBytes, maxBytes);
    EXPECT_LE(maxBytes, qint64(GetJavaVMHeapLimitMB()) << 20);
    // The serial collector leaves one survivor space out of the maximum it reports, so the value
    // lies somewhat below -Xmx and only a range is checked: for a limit of 256, above 128 and up
    // to 256 MB. The cast comes before the shift, so the bytes are counted in 64 bits.
    EXPECT_GT(maxBytes, qint64(GetJavaVMHeapLimitMB() / 2) << 20);
}

// The VM runs the serial collector, and a full collection gives the heap of
// data nobody holds back to the system.
TEST_F(JavaVm, SerialCollectorGivesTheHeapBack)
{
    JNIEnv *env = Env();
    TJavaLocalRef factory(env->FindClass("java/lang/management/ManagementFactory"));
    TJavaLocalRef listClass(env->FindClass("java/util/List"));
    TJavaLocalRef beanClass(env->FindClass("java/lang/management/MemoryManagerMXBean"));
    CheckJavaException();
    TJavaLocalRef beans(env->CallStaticObjectMethod(factory.As<jclass>(),
        env->GetStaticMethodID(
            factory.As<jclass>(), "getGarbageCollectorMXBeans", "()Ljava/util/List;")));
    CheckJavaException();
    const jmethodID size = env->GetMethodID(listClass.As<jclass>(), "size", "()I");
    const jmethodID get = env->GetMethodID(listClass.As<jclass>(), "get", "(I)Ljava/lang/Object;");
    const jmethodID name
        = env->GetMethodID(beanClass.As<jclass>(), "getName", "()Ljava/lang/String;");
    QStringList names;
    for (jint i = 0; i < env->CallIntMethod(beans.Get(), size); ++i) {
        TJavaLocalRef bean(env->CallObjectMethod(beans.Get(), get, i));
        TJavaLocalRef text(env->CallObjectMethod(bean.Get(), name));
        CheckJavaException();
        names << JStringToWideString(text.As<jstring>());
    }
    // The order of the beans is not fixed, so the names are compared sorted. These two belong to
    // the serial collector, for the young and the old generation; another collector would report
    // others.
    names.sort();
    EXPECT_EQ(names, QStringList({ u"Copy"_s, u"MarkSweepCompact"_s }));

    // 160 MB of arrays nobody holds any more
    {
        // A list builds the references in place and does not move them when it grows. All ten are
        // held at once, so the heap has to grow to 160 MB; at the block's end they are released.
        std::list<TJavaLocalRef> arrays;
        for (int i = 0; i < 10; ++i)
            arrays.emplace_back(env->NewByteArray(16 << 20));
        CheckJavaException();
    }
    qint64 freeBytes = 0, totalBytes = 0, maxBytes = 0;
    GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
    // totalBytes is what the heap has taken from the system, not what is in use. Dropping the
    // references alone does not lower it; that happens in the full collection, which gives the
    // memory back in one go because ShrinkHeapInSteps is off.
    EXPECT_GE(totalBytes, qint64(160) << 20);
    CollectJavaGarbage();
    GetJavaMemoryInfo(freeBytes, totalBytes, maxBytes);
    EXPECT_LT(totalBytes, qint64(96) << 20);
}

// The first call must empty the text it is given, since the key had no value. The property stays
// set in the shared VM, so no test before this one may use the same key.
TEST_F(JavaVm, SetSystemPropertyReturnsThePreviousValue)
{
    QString previous = u"stale"_s;
    SetJavaSystemProperty(u"zub.test.key"_s, u"eins"_s, previous);
    EXPECT_EQ(previous, QString());
    SetJavaSystemProperty(u"zub.test.key"_s, u"zwei ä€"_s, previous);
    EXPECT_EQ(previous, u"eins"_s);
    EXPECT_EQ(SystemProperty(u"zub.test.key"_s), u"zwei ä€"_s);
}

// The signal tests below depend on this library: it catches handlers the program installs after
// the VM and keeps them behind the VM's own, which they would otherwise replace.
TEST_F(JavaVm, SignalChainingLibraryIsLoaded)
{
    EXPECT_TRUE(JavaSignalChainingLoaded());
}

// --- conversions ------------------------------------------------------------

TEST_F(JavaVm, TextsRoundTripWithNulsAndSurrogates)
{
    // The NUL must not end the text, as it would in a conversion through a C string.
    const QString withNul = u"a"_s + QChar(u'\0') + u"b"_s;
    for (const QString &text : { QString(), u"abc"_s, u"Maß ä € 😀"_s, withNul }) {
        TJavaLocalRef java(WideStringToJString(text));
        ASSERT_NE(java.Get(), nullptr) << "an empty text gives an empty string, not null";
        // Both sides count UTF-16 units, so the emoji counts as two in Java as well.
        EXPECT_EQ(Env()->GetStringLength(java.As<jstring>()), text.size());
        EXPECT_EQ(JStringToWideString(java.As<jstring>()), text);
    }
    EXPECT_EQ(JStringToWideString(nullptr), QString());
    EXPECT_EQ(JObjectToString(nullptr), QString());
}

TEST_F(JavaVm, ByteStreamsRoundTripAndReplaceTheStreamContent)
{
    QByteArray bytes(70000, '\0');
    // 7 and 256 share no factor, so each byte value occurs, zero included, and a text conversion
    // on the way would show.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7);

    TFastMemoryStream memory;
    memory.write(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadWrite);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    file.write(bytes);
    // The file stands at its end after the write and the buffer at its start. Both have to give
    // all 70000 bytes, so the stream's position must not matter.
    for (QIODevice *source : std::initializer_list<QIODevice *> { &memory, &buffer, &file }) {
        TJavaLocalRef array(StreamToJByteArray(source));
        ASSERT_EQ(Env()->GetArrayLength(array.As<jbyteArray>()), bytes.size());

        // A reused, longer stream holds exactly the array afterwards.
        TFastMemoryStream target;
        // This is 20000 bytes longer than the array; they would stay at the end if the stream were
        // only overwritten.
        target.write(QByteArray(90000, 'x'));
        JByteArrayToStream(array.As<jbyteArray>(), &target);
        EXPECT_EQ(target.Data(), bytes);
        QBuffer targetBuffer;
        targetBuffer.open(QIODevice::ReadWrite);
        targetBuffer.write(QByteArray(90000, 'x'));
        JByteArrayToStream(array.As<jbyteArray>(), &targetBuffer);
        EXPECT_EQ(targetBuffer.data(), bytes);
    }

    TFastMemoryStream empty;
    TJavaLocalRef emptyArray(StreamToJByteArray(&empty));
    ASSERT_NE(emptyArray.Get(), nullptr);
    EXPECT_EQ(Env()->GetArrayLength(emptyArray.As<jbyteArray>()), 0);

    TFastMemoryStream target;
    target.write("old");
    JByteArrayToStream(nullptr, &target);
    EXPECT_EQ(target.Size(), 0);
}

TEST_F(JavaVm, ArrayElements)
{
    TJniParameterList args;
    args.AddStringArray({ u"a"_s, QString(), u"ü"_s });
    const auto array = static_cast<jobjectArray>(args.GetArgs()[0].l);
    EXPECT_EQ(GetJStringArrayElement(array, 0), u"a"_s);
    EXPECT_EQ(GetJStringArrayElement(array, 1), QString());
    EXPECT_EQ(GetJStringArrayElement(array, 2), u"ü"_s);
    // Index 3 is one past the end. Java raises its bounds exception, which the helper turns into
    // an EQKJNIException. The int array below behaves the same, and the last check confirms that
    // nothing stays pending.
    EXPECT_THROW(GetJStringArrayElement(array, 3), EQKJNIException);

    TJavaLocalRef ints(Env()->NewIntArray(2));
    const jint values[2] = { -5, 70000 };
    Env()->SetIntArrayRegion(ints.As<jintArray>(), 0, 2, values);
    EXPECT_EQ(GetJIntArrayElement(ints.As<jintArray>(), 1), 70000);
    EXPECT_THROW(GetJIntArrayElement(ints.As<jintArray>(), 2), EQKJNIException);
    EXPECT_FALSE(Env()->ExceptionCheck());
}

// A slot holds a bare value without its type, so what is added has to match the signature in kind
// and order. One list is reused throughout, and without Clear the new value would stand behind the
// old one.
TEST_F(JavaVm, ParameterListReachesJavaTyped)
{
    TJniParameterList args;
    EXPECT_EQ(args.GetArgs(), nullptr);

    args.AddInt(-42);
    EXPECT_EQ(CallStatic("java/lang/Integer", "toString", "(I)Ljava/lang/String;", args), u"-42"_s);
    args.Clear();
    args.AddLong(1234567890123ll);
    EXPECT_EQ(CallStatic("java/lang/Long", "toString", "(J)Ljava/lang/String;", args),
        u"1234567890123"_s);
    args.Clear();
    args.AddFloat(1.5f);
    EXPECT_EQ(CallStatic("java/lang/Float", "toString", "(F)Ljava/lang/String;", args), u"1.5"_s);
    args.Clear();
    args.AddBoolean(true);
    EXPECT_EQ(
        CallStatic("java/lang/Boolean", "toString", "(Z)Ljava/lang/String;", args), u"true"_s);
    args.Clear();
    args.AddCharArray(u"zü"_s);
    EXPECT_EQ(CallStatic("java/lang/String", "valueOf", "([C)Ljava/lang/String;", args), u"zü"_s);
    args.Clear();
    args.AddStringList({ u"a"_s, u"b c"_s });
    EXPECT_EQ(
        CallStatic("java/util/Arrays", "toString", "([Ljava/lang/Object;)Ljava/lang/String;", args),
        u"[a, b c]"_s);
    args.Clear();
    args.AddNull();
    EXPECT_EQ(
        CallStatic("java/lang/String", "valueOf", "(Ljava/lang/Object;)Ljava/lang/String;", args),
        u"null"_s);

    // An empty char array text leaves null in its slot.
    args.Clear();
    args.AddCharArray(QString());
    // The slot still has to be there: leaving it out would shift the arguments after it.
    ASSERT_EQ(args.Count(), 1);
    EXPECT_EQ(args.GetArgs()[0].l, nullptr);

    // Slots replaced in place, as the shared lists are used.
    args.Clear();
    args.AddString(u"x"_s);
    args.AddInt(0);
    args.SetString(0, u"%d-%s"_s);
    args.SetInt(1, 9);
    EXPECT_EQ(args.Count(), 2);
    EXPECT_EQ(args.GetArgs()[1].i, 9);
    EXPECT_EQ(JStringToWideString(static_cast<jstring>(args.GetArgs()[0].l)), u"%d-%s"_s);
    args.ReleaseArg(0);
    EXPECT_EQ(args.GetArgs()[0].l, nullptr);
}

// --- binding ----------------------------------------------------------------

TEST_F(JavaVm, BindingFindsClassesAndMethodsByKind)
{
    const char *const classes[] = { "java/lang/Object", "java/lang/Integer" };
    // "Static" binds a static method, while "Dynamic" and an unknown kind such as "Whatever" both
    // bind an instance method.
    const TJavaMethodRow rows[] = {
        { "java/lang/Object", "Dynamic", "hashCode", "()I" },
        { "java/lang/Object", "Whatever", "toString", "()Ljava/lang/String;" },
        { "java/lang/Integer", "Static", "parseInt", "(Ljava/lang/String;)I" },
    };
    std::vector<jclass> bound;
    std::vector<jmethodID> methods;
    // The results keep the order of their tables: bound[1] is Integer and methods[2] its parseInt,
    // so a table and the indexes used with it have to be changed together.
    BindJavaMethods(classes, bound, rows, methods);
    ASSERT_EQ(bound.size(), 2u);
    ASSERT_EQ(methods.size(), 3u);
    for (jmethodID id : methods)
        EXPECT_NE(id, nullptr);
    EXPECT_EQ(FindBoundJavaClass(bound, classes, "java/lang/Integer"), bound[1]);

    TJniParameterList args;
    args.AddString(u"123"_s);
    EXPECT_EQ(Env()->CallStaticIntMethodA(bound[1], methods[2], args.GetArgs()), 123);
    ReleaseJavaClasses(bound);
    EXPECT_TRUE(bound.empty());
}

TEST_F(JavaVm, BindingErrorsNameWhatIsMissing)
{
    const char *const classes[] = { "java/lang/Object" };
    std::vector<jclass> bound;
    std::vector<jmethodID> methods;

    const TJavaMethodRow missingMethod[] = { { "java/lang/Object", "Dynamic", "nope", "()V" } };
    // The handler for EQKJNIException comes first, or the one for its base QKException would take
    // it and hide that the wrong kind was raised.
    try {
        BindJavaMethods(classes, bound, missingMethod, methods);
        ADD_FAILURE() << "no error";
    } catch (const EQKJNIException &) {
        ADD_FAILURE() << "a binding error, not a Java one";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Method \"nope\" missing in Class \"java/lang/Object\""_s);
    }
    // A failed method lookup leaves a Java exception pending, which the binding has to clear
    // before it raises its own error, or the next JNI call would run into it.
    EXPECT_FALSE(Env()->ExceptionCheck());

    // An instance method asked for as static is missing as well.
    const TJavaMethodRow staticHash[] = { { "java/lang/Object", "Static", "hashCode", "()I" } };
    EXPECT_THROW(BindJavaMethods(classes, bound, staticHash, methods), QKException);

    // Java knows String, but the class is not in the table given, and the rows are matched against
    // that table.
    const TJavaMethodRow unknownClass[] = { { "java/lang/String", "Dynamic", "length", "()I" } };
    try {
        BindJavaMethods(classes, bound, unknownClass, methods);
        ADD_FAILURE() << "no error";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"Class \"java/lang/String\" unknown"_s);
    }

    const char *const missingClass[] = { "org/example/Missing" };
    try {
        BindJavaClasses(missingClass, bound);
        ADD_FAILURE() << "no error";
    } catch (const EQKJNIException &e) {
        EXPECT_TRUE(e.WideMessage().startsWith(u"JNI-Exception: java.lang.NoClassDefFoundError"_s))
            << e.what();
    }
    EXPECT_FALSE(Env()->ExceptionCheck());
}

// The last column marks a row as optional: "1" and "True" do, "0" does not. A missing optional
// method keeps its place as null, so the indexes of the others stay right and a caller has to test
// for null before the call.
TEST_F(JavaVm, OptionalMethodsMayBeMissing)
{
    const char *const classes[] = { "java/lang/Object" };
    const TJavaMethodRow rows[] = {
        { "java/lang/Object", "Dynamic", "hashCode", "()I", "0" },
        { "java/lang/Object", "Dynamic", "notThere", "()V", "True" },
        { "java/lang/Object", "Dynamic", "alsoNotThere", "()V", "1" },
    };
    std::vector<jclass> bound;
    std::vector<jmethodID> methods;
    BindJavaMethodsOptional(classes, bound, rows, methods);
    ASSERT_EQ(methods.size(), 3u);
    EXPECT_NE(methods[0], nullptr);
    EXPECT_EQ(methods[1], nullptr);
    EXPECT_EQ(methods[2], nullptr);
    EXPECT_FALSE(Env()->ExceptionCheck());

    const TJavaMethodRow required[] = { { "java/lang/Object", "Dynamic", "notThere", "()V", "0" } };
    EXPECT_THROW(BindJavaMethodsOptional(classes, bound, required, methods), QKException);
    // The plain form ignores the flag.
    EXPECT_THROW(BindJavaMethods(classes, bound, rows, methods), QKException);
    ReleaseJavaClasses(bound);
}

// --- exceptions -------------------------------------------------------------

TEST_F(JavaVm, JavaExceptionBecomesJniExceptionWithFailLogEntry)
{
    QFile::remove(JniFailLogFileName());
    // The message mixes a lone CR, a CR LF and a lone LF; the exception's text and the log must
    // have CR LF for all three.
    ThrowJava("java/lang/IllegalStateException", "eins\rzwei\r\ndrei\nvier");
    const QString text = u"java.lang.IllegalStateException: eins\r\nzwei\r\ndrei\r\nvier"_s;
    try {
        CheckJavaException();
        ADD_FAILURE() << "no exception";
    } catch (const EQKJNIException &e) {
        EXPECT_EQ(e.WideMessage(), u"JNI-Exception: "_s + text);
        // Class name and code are left for hooks to fill in; without one they stay empty and zero.
        EXPECT_EQ(e.JavaClassName, QString());
        EXPECT_EQ(e.ErrorCode, 0);
    }
    EXPECT_FALSE(Env()->ExceptionCheck()) << "cleared";
    EXPECT_NO_THROW(CheckJavaException());

    const QString log = javatest::FailLogText();
    EXPECT_TRUE(log.endsWith(QString(40, u'-') + u"\r\n"_s + text + u"\r\n\r\n"_s))
        << log.toStdString();
}

TEST_F(JavaVm, HooksRunInOrderUntilOneHandles)
{
    QStringList calls;
    const int first = AddJavaExceptionHook([&](jthrowable throwable, EQKJNIException &, bool &) {
        // The hook calls into Java, which JNI allows only after the pending exception was cleared.
        calls << u"first:"_s + JThrowableToString(throwable);
    });
    const int second = AddJavaExceptionHook([&](jthrowable, EQKJNIException &e, bool &handled) {
        calls << u"second"_s;
        e.JavaClassName = u"java/lang/ArithmeticException"_s;
        e.ErrorCode = 7;
        // Stops the hooks after this one, but not the exception: CheckJavaException still raises
        // it, with the fields set here.
        handled = true;
    });
    const int third
        = AddJavaExceptionHook([&](jthrowable, EQKJNIException &, bool &) { calls << u"third"_s; });

    ThrowJava("java/lang/ArithmeticException", "x");
    try {
        CheckJavaException();
        ADD_FAILURE() << "raised all the same";
    } catch (const EQKJNIException &e) {
        EXPECT_EQ(e.JavaClassName, u"java/lang/ArithmeticException"_s);
        EXPECT_EQ(e.ErrorCode, 7);
    }
    // The hooks refer to calls, a local of this test, so they have to be gone before it ends.
    RemoveJavaExceptionHook(first);
    RemoveJavaExceptionHook(second);
    RemoveJavaExceptionHook(third);
    EXPECT_EQ(calls, (QStringList { u"first:java.lang.ArithmeticException: x"_s, u"second"_s }));
}

TEST_F(JavaVm, PendingExceptionAsPlainErrorWithoutLogOrHooks)
{
    QFile::remove(JniFailLogFileName());
    int hookCalls = 0;
    const int hook
        = AddJavaExceptionHook([&](jthrowable, EQKJNIException &, bool &) { ++hookCalls; });

    EXPECT_NO_THROW(RaisePendingJavaException());
    ThrowJava("java/lang/UnsupportedOperationException", "nein");
    try {
        // Raises a plain QKException with the bare text, without the "JNI-Exception: " prefix. It
        // clears the pending exception as CheckJavaException does, but asks no hook and writes no
        // log.
        RaisePendingJavaException();
        ADD_FAILURE() << "no exception";
    } catch (const EQKJNIException &) {
        ADD_FAILURE() << "a plain exception was expected";
    } catch (const QKException &e) {
        EXPECT_EQ(e.WideMessage(), u"java.lang.UnsupportedOperationException: nein"_s);
    }
    RemoveJavaExceptionHook(hook);
    EXPECT_FALSE(Env()->ExceptionCheck());
    EXPECT_EQ(hookCalls, 0);
    EXPECT_FALSE(QFile::exists(JniFailLogFileName()));
}

TEST_F(JavaVm, AttachedWorkerThreadUsesItsOwnEnvironment)
{
    QString roundTrip;
    QString unattachedError;
    bool attachedElsewhere = false;
    JNIEnv *mainEnv = Env();
    std::thread worker([&] {
        // An exception that leaves a thread's function ends the process, so it has to be caught
        // inside the worker.
        try {
            GetJavaEnv();
        } catch (const QKException &e) {
            unattachedError = e.WideMessage();
        }
        // Declared before text, so the local reference is released before the attachment ends;
        // locals are destroyed in reverse order.
        TJavaThreadAttachment attachment;
        attachedElsewhere = attachment.Env() != nullptr && attachment.Env() != mainEnv
            && GetJavaEnv() == attachment.Env();
        TJavaLocalRef text(WideStringToJString(u"vom Arbeiter"_s));
        roundTrip = JStringToWideString(text.As<jstring>());
    });
    worker.join();
    EXPECT_EQ(unattachedError, u"This thread is not attached to the Java VM"_s);
    EXPECT_TRUE(attachedElsewhere);
    EXPECT_EQ(roundTrip, u"vom Arbeiter"_s);
}

// Lookups by the context class loader (the JDBC driver manager's) find the
// class path's classes from a worker as from the main thread.
TEST_F(JavaVm, AttachedWorkerThreadLoadsByTheSystemClassLoader)
{
    bool systemLoader = false;
    std::thread worker([&] {
        TJavaThreadAttachment attachment;
        JNIEnv *env = attachment.Env();
        TJavaLocalRef threadClass(env->FindClass("java/lang/Thread"));
        TJavaLocalRef loaderClass(env->FindClass("java/lang/ClassLoader"));
        TJavaLocalRef thread(env->CallStaticObjectMethod(threadClass.As<jclass>(),
            env->GetStaticMethodID(threadClass.As<jclass>(), "currentThread", "()Ljava/lang/Thread;")));
        TJavaLocalRef context(env->CallObjectMethod(thread.Get(),
            env->GetMethodID(threadClass.As<jclass>(), "getContextClassLoader",
                "()Ljava/lang/ClassLoader;")));
        TJavaLocalRef system(env->CallStaticObjectMethod(loaderClass.As<jclass>(),
            env->GetStaticMethodID(
                loaderClass.As<jclass>(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;")));
        // IsSameObject also holds for two nulls, so the context loader is tested for null first.
        systemLoader = !env->ExceptionCheck() && context.Get() != nullptr
            && env->IsSameObject(context.Get(), system.Get());
        env->ExceptionClear();
    });
    worker.join();
    EXPECT_TRUE(systemLoader);
}

// --- signals ----------------------------------------------------------------

// The program's crash handler in these tests: leaves with 42 once the Java
// work before the crash was done, with 43 when it is called too early (that
// is, for one of the VM's own signals).
volatile sig_atomic_t g_javaWorkDone = 0;

// _exit may be called in a signal handler and leaves at once, without running exit handlers or
// static destructors in a process that has just crashed.
void CrashHandler(int)
{
    ::_exit(g_javaWorkDone ? 42 : 43);
}

void InstallCrashHandler()
{
    struct sigaction action {
    };
    action.sa_handler = &CrashHandler;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, nullptr);
}

// Deep recursion on the main thread: the VM turns the guard page's SIGSEGV
// into a StackOverflowError.
void OverflowJavaStack()
{
    // The expression matches its group anew for each character and recurses as it does so, which
    // exceeds the stack long before the 200000 are used up.
    TJniParameterList args;
    args.AddString(u"(a|b)*"_s);
    args.AddString(QString(200000, u'a'));
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef pattern(env->FindClass("java/util/regex/Pattern"));
    const jmethodID matches = env->GetStaticMethodID(
        pattern.As<jclass>(), "matches", "(Ljava/lang/String;Ljava/lang/CharSequence;)Z");
    env->CallStaticBooleanMethodA(pattern.As<jclass>(), matches, args.GetArgs());
    try {
        CheckJavaException();
    } catch (const EQKJNIException &e) {
        // The flag is set only for the expected error. Should anything else happen, the crash
        // later leaves with 43 and the test fails.
        if (e.WideMessage().startsWith(u"JNI-Exception: java.lang.StackOverflowError"_s))
            g_javaWorkDone = 1;
    }
}

// Sent by the program rather than caused in Java code, so the VM does not take it for one of its
// own and hands it on to the chained handler.
void CrashInNativeCode()
{
    ::raise(SIGSEGV);
}

using JavaSignalsDeathTest = JavaVm;

TEST_F(JavaSignalsDeathTest, CrashHandlerInstalledAfterTheVmChains)
{
    // This style runs the test program anew for the child instead of continuing after a fork,
    // which would copy a process without the threads of its VM.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // 42 needs the whole chain: the VM handles its own signal first and then passes on the raised
    // one. A handler called too early gives 43, and 1 means that raise came back without an exit.
    EXPECT_EXIT(
        {
            javatest::EnsureTestJavaVM();
            InstallCrashHandler();
            OverflowJavaStack();
            CrashInNativeCode();
            ::_exit(1);
        },
        ::testing::ExitedWithCode(42), "");
}

// A plain test, because the fixture JavaVm would create the VM in the child before the handler is
// installed. Here the VM finds the handler in place and has to keep it behind its own.
TEST(JavaSignalsBeforeVmDeathTest, CrashHandlerInstalledBeforeTheVmChains)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallCrashHandler();
            javatest::EnsureTestJavaVM();
            OverflowJavaStack();
            CrashInNativeCode();
            ::_exit(1);
        },
        ::testing::ExitedWithCode(42), "");
}

// --- the VM's options against the environment's -----------------------------

// A flag's value as the running VM has it, through its diagnostic bean.
QString VmFlag(const char *flag)
{
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef factory(env->FindClass("java/lang/management/ManagementFactory"));
    TJavaLocalRef beanClass(env->FindClass("com/sun/management/HotSpotDiagnosticMXBean"));
    TJavaLocalRef optionClass(env->FindClass("com/sun/management/VMOption"));
    CheckJavaException();
    TJavaLocalRef bean(env->CallStaticObjectMethod(factory.As<jclass>(),
        env->GetStaticMethodID(factory.As<jclass>(), "getPlatformMXBean",
            "(Ljava/lang/Class;)Ljava/lang/management/PlatformManagedObject;"),
        beanClass.Get()));
    CheckJavaException();
    TJavaLocalRef name(env->NewStringUTF(flag));
    TJavaLocalRef option(env->CallObjectMethod(bean.Get(),
        env->GetMethodID(beanClass.As<jclass>(), "getVMOption",
            "(Ljava/lang/String;)Lcom/sun/management/VMOption;"),
        name.Get()));
    CheckJavaException();
    TJavaLocalRef value(env->CallObjectMethod(option.Get(),
        env->GetMethodID(optionClass.As<jclass>(), "getValue", "()Ljava/lang/String;")));
    CheckJavaException();
    return JStringToWideString(value.As<jstring>());
}

// The options that bound the VM's memory hold in an environment whose
// JAVA_TOOL_OPTIONS asks for another collector and the compilers' defaults;
// what that sets and the program leaves alone still counts.
TEST(JavaVmOptionsDeathTest, OwnOptionsHoldOverJavaToolOptions)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The VM reads JAVA_TOOL_OPTIONS before the options of the creation, and a later setting wins:
    // the serial collector holds, 2 replaces 4 and 100 replaces 325, while MaxInlineLevel stays at
    // 12. The flags go to stderr because that is the stream a death test matches. The variable is
    // set in the child alone.
    EXPECT_EXIT(
        {
            ::setenv("JAVA_TOOL_OPTIONS",
                "-XX:+UseG1GC -XX:CICompilerCount=4 -XX:FreqInlineSize=325 "
                "-XX:MaxInlineLevel=12",
                1);
            javatest::EnsureTestJavaVM();
            const QString flags = u"%1 %2 %3 %4 %5"_s.arg(VmFlag("UseSerialGC"),
                VmFlag("UseG1GC"), VmFlag("CICompilerCount"), VmFlag("FreqInlineSize"),
                VmFlag("MaxInlineLevel"));
            std::fprintf(stderr, "flags: %s\n", flags.toUtf8().constData());
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "flags: true false 2 100 12\n");
}

// --- a failed creation of the real VM ----------------------------------------

TEST(JavaVmFailureDeathTest, SecondCreationRaisesTheKeptText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The parent sees only the child's exit code and stderr, so the child compares the texts
    // itself and reports the result as 0 or 1.
    EXPECT_EXIT(
        {
            // An option the VM does not know makes its creation fail.
            ::setenv("JAVA_TOOL_OPTIONS", "-XX:+ZubNoSuchOption", 1);
            InitJavaRuntimePaths();
            QString first;
            QString second;
            try {
                CreateJavaVM();
            } catch (const QKException &e) {
                first = e.WideMessage();
            }
            ::unsetenv("JAVA_TOOL_OPTIONS");
            try {
                // The variable is gone now, so a new attempt could succeed; the same text again
                // shows that none was made.
                CreateJavaVM();
            } catch (const QKException &e) {
                second = e.WideMessage();
            }
            const bool kept = !first.isEmpty() && first == second
                && first.startsWith(u"error JNI_CreateJavaVM, code = "_s)
                && JavaVMCreationState() == 2 && GetJavaVM() == nullptr;
            std::fprintf(stderr, "first: %s\n", first.toUtf8().constData());
            ::_exit(kept ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "first: error JNI_CreateJavaVM, code = ");
}

} // namespace
