#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_class_archive.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge_p.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jni_values.h"
#include "foundation/system/zub_environment.h"
#include "foundation/io/zub_files.h"
#include "foundation/io/zub_paths.h"
#include "foundation/system/zub_personal_dir.h"
#include "foundation/text/zub_string_utils.h"
#include "foundation/system/zub_system_folders.h"
#include "foundation/io/zub_text_files.h"
#include "foundation/core/zub_translate_hook.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cfenv>
#include <dlfcn.h>
#include <pthread.h>

using namespace Qt::StringLiterals;

namespace
{

constexpr quint8 kNotTried = 0;
constexpr quint8 kCreated = 1;
constexpr quint8 kFailed = 2;

// JNI_CreateJavaVM's result when the library cannot be loaded.
constexpr int kLibraryNotLoaded = -101;

using TCreateJavaVM = jint (*)(JavaVM **, void **, void *);

struct THook {
    int Id;
    TJavaExceptionHook Hook;
};

struct TBridgeState {
    JavaVM *Vm = nullptr;
    JNIEnv *Env = nullptr;
    pthread_t CreatorThread {};
    quint8 CreationState = kNotTried;
    QString FailureText;
    int HeapLimitMB = 0;
    QStringList JarList;
    std::vector<THook> Hooks;
    int NextHookId = 1;
    std::vector<jclass> VmClasses;
    std::vector<jmethodID> VmMethods;
    void *Library = nullptr;
    QString LibraryPath;
};

TBridgeState &Bridge()
{
    static TBridgeState state;
    return state;
}

const char *const kVmClassNames[] = {
    "java/lang/Object",
    "java/lang/Throwable",
    "java/lang/System",
    "java/lang/Runtime",
};

const TJavaMethodRow kVmMethodRows[] = {
    { "java/lang/Object", "Dynamic", "toString", "()Ljava/lang/String;" },
    { "java/lang/Object", "Dynamic", "getClass", "()Ljava/lang/Class;" },
    { "java/lang/Throwable", "Dynamic", "toString", "()Ljava/lang/String;" },
    { "java/lang/System", "Static", "setProperty",
        "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;" },
    { "java/lang/Runtime", "Static", "getRuntime", "()Ljava/lang/Runtime;" },
    { "java/lang/Runtime", "Dynamic", "freeMemory", "()J" },
    { "java/lang/Runtime", "Dynamic", "totalMemory", "()J" },
    { "java/lang/Runtime", "Dynamic", "maxMemory", "()J" },
    { "java/lang/System", "Static", "gc", "()V" },
};

QString Latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// Loads the VM library (once per path). Null when it cannot be loaded; raises
// when it lacks the JNI entry points (and unloads it again).
TCreateJavaVM LoadJvmLibrary(const QString &path)
{
    TBridgeState &bridge = Bridge();
    if (path.isEmpty())
        return nullptr;
    if (bridge.Library && bridge.LibraryPath != path) {
        ::dlclose(bridge.Library);
        bridge.Library = nullptr;
    }
    if (!bridge.Library) {
        bridge.Library = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!bridge.Library) {
            qCWarning(lcDatabase) << "Cannot load the Java VM library:" << ::dlerror();
            return nullptr;
        }
        bridge.LibraryPath = path;
    }
    void *create = ::dlsym(bridge.Library, "JNI_CreateJavaVM");
    void *created = ::dlsym(bridge.Library, "JNI_GetCreatedJavaVMs");
    void *defaults = ::dlsym(bridge.Library, "JNI_GetDefaultJavaVMInitArgs");
    if (!create || !created || !defaults) {
        ::dlclose(bridge.Library);
        bridge.Library = nullptr;
        bridge.LibraryPath.clear();
        throw QKException(u"\"%1\" is not a valid JVM library"_s.arg(path));
    }
    return reinterpret_cast<TCreateJavaVM>(create);
}

QString JarEntry(const QString &fileName)
{
    QString entry = fileName;
    if (entry.startsWith(u'\\'))
        entry.remove(0, 1);
    return StoredPathToNative(entry);
}

// A text of the fail log or the VM's error file folder: the personal data
// folder, made when missing.
QString PersonalDataFolder()
{
    const QString folder = GetPersonalDir(GetMyDocumentsDir(), false);
    QDir().mkpath(folder);
    return folder;
}

} // namespace

namespace javabridge
{

JNIEnv *CurrentEnvOrNull()
{
    TBridgeState &bridge = Bridge();
    if (!bridge.Vm)
        return nullptr;
    if (::pthread_equal(::pthread_self(), bridge.CreatorThread))
        return bridge.Env;
    void *env = nullptr;
    if (bridge.Vm->GetEnv(&env, JNI_VERSION_1_4) != JNI_OK)
        return nullptr;
    return static_cast<JNIEnv *>(env);
}

jmethodID VmMethod(TVmMethod row)
{
    const auto &methods = Bridge().VmMethods;
    return size_t(row) < methods.size() ? methods[size_t(row)] : nullptr;
}

jclass VmClass(TVmClass index)
{
    const auto &classes = Bridge().VmClasses;
    return size_t(index) < classes.size() ? classes[size_t(index)] : nullptr;
}

} // namespace javabridge

using namespace javabridge;

EQKJNIException::EQKJNIException(const QString &message)
    : QKException(message)
{
}

IJavaPluginJars::~IJavaPluginJars() = default;

// --- start-up and shutdown -------------------------------------------------

void InitJavaBridge()
{
    // Invalid operation, division by zero, overflow, underflow and precision;
    // denormal operands are never trapped here.
    ::fedisableexcept(FE_ALL_EXCEPT);
}

void ShutdownJavaBridge()
{
    TBridgeState &bridge = Bridge();
    bridge.JarList.clear();
    bridge.FailureText.clear();
    bridge.Hooks.clear();
}

// --- the VM and its class path ---------------------------------------------

QString JavaJarPath(const QString &entry, const QString &programDir)
{
    if (IsAbsolutePath(entry))
        return entry;
    return programDir + u'/' + entry;
}

QByteArray BuildJavaClassPathOption(const QStringList &jars, const QString &programDir)
{
    QByteArray option = "-Djava.class.path=";
    bool first = true;
    for (const QString &entry : jars) {
        const QString path = JavaJarPath(entry, programDir);
        if (!WideFileExists(path))
            continue;
        if (!first)
            option += ':';
        option += QFile::encodeName(path);
        first = false;
    }
    return option;
}

int JavaVMHeapLimitFor(int reservableMB)
{
    return std::max(32, reservableMB);
}

int ComputeJavaVMHeapLimitMB()
{
    return JavaVMHeapLimitFor(GetMaxAllocatableMemory(256));
}

QString JniErrorText(int code)
{
    switch (code) {
    case kLibraryNotLoaded:
        return TranslateMarkedText(u"!!Benötigte DLL's konnten nicht gefunden werden"_s);
    case JNI_EINVAL:
        return TranslateMarkedText(u"!!Fehlerhafte Paremter"_s);
    case JNI_EEXIST:
        return TranslateMarkedText(u"!!Java-VM wurde schon erzeugt"_s);
    case JNI_ENOMEM:
        return TranslateMarkedText(u"!!Nicht genügend Speicher verfügbar"_s);
    case JNI_EVERSION:
        return TranslateMarkedText(u"!!Fehler JNI-Version"_s);
    case JNI_EDETACHED:
        return TranslateMarkedText(u"!!Java-VM nicht für aktuellen Thread verwendbar"_s);
    default:
        return TranslateMarkedText(u"!!Unbekannter Fehler"_s);
    }
}

QList<QByteArray> JavaVMMemoryOptions()
{
    // The viewer's live data in the VM is some tens of MB (H2's page caches
    // and result sets): the parallel collectors' task queues and remembered
    // sets alone would cost more, on every machine the more cores it has.
    // A full collection (the print runs one when the heap has grown) shrinks
    // the heap to its live data at once instead of a part each time.
    // The optimizing compiler works in arenas of its own, and H2's query and
    // page-reading methods, inlined as deep as it would, take 15 to 25 MB for
    // one compilation, kept for some seconds after it; three such compilations
    // at once (one compiler thread per few cores) add some 50 MB to the
    // process while the first queries of a long run are compiled. One thread of
    // the optimizing compiler, and callees of at most 100 bytecodes inlined
    // into hot code, keep that to a few MB with the same speed of the queries.
    // The compilers are otherwise left as the VM sets them. A kind of
    // statement run for the first time makes the optimizing compiler redo
    // some of H2's parser and planner methods (a branch or a receiver class
    // their code had not seen), for a few seconds and a few times a method
    // at most; then the code stays. Compiling without the quick tier, a
    // second optimizing thread, optimizing after a third of the calls or the
    // default inlining size made neither a search nor a parts list faster:
    // compiled Java is about a third of a parts search's time.
    // The VM refuses to start with two collectors chosen: one that the
    // environment's JAVA_TOOL_OPTIONS chooses is switched off again.
    return { "-XX:-UseG1GC", "-XX:-UseParallelGC", "-XX:-UseZGC", "-XX:-UseShenandoahGC",
        "-XX:+UseSerialGC", "-XX:-ShrinkHeapInSteps", "-XX:CICompilerCount=2",
        "-XX:FreqInlineSize=100" };
}

void CreateJavaVM()
{
    TBridgeState &bridge = Bridge();
    if (bridge.CreationState == kCreated)
        return;
    if (bridge.CreationState == kFailed)
        throw QKException(bridge.FailureText);

    if (auto *app = QCoreApplication::instance(); app && QThread::currentThread() != app->thread())
        throw QKException(u"The Java VM must be created on the main thread"_s);
    InitJavaBridge();

    QByteArray classPath = BuildJavaClassPathOption(bridge.JarList, GetProgramDir());
    bridge.HeapLimitMB = ComputeJavaVMHeapLimitMB();
    const QString maxHeap = u"-Xmx%1M"_s.arg(bridge.HeapLimitMB);
    QByteArray maxHeapOption = maxHeap.toLatin1();
    QByteArray initialHeapOption = "-Xms16M";
    // SIGINT, SIGTERM, SIGHUP and SIGQUIT stay the program's; a fatal error of
    // the VM leaves its report in the personal data folder.
    QByteArray reduceSignalsOption = "-Xrs";
    QByteArray errorFileOption
        = "-XX:ErrorFile=" + QFile::encodeName(PersonalDataFolder() + u"/hs_err_%p.log"_s);

    const QString libraryPath = GetJvmDllPath();
    QList<QByteArray> optionTexts
        = { classPath, initialHeapOption, maxHeapOption, reduceSignalsOption, errorFileOption };
    optionTexts += JavaVMMemoryOptions();
    optionTexts += JavaClassArchiveOptions(
        QFile::decodeName(classPath.mid(int(qstrlen("-Djava.class.path=")))), libraryPath);
    std::vector<JavaVMOption> options(size_t(optionTexts.size()));
    for (qsizetype i = 0; i < optionTexts.size(); ++i)
        options[size_t(i)].optionString = optionTexts[i].data();
    JavaVMInitArgs args {};
    args.version = JNI_VERSION_1_4;
    args.nOptions = jint(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    if (!JavaSignalChainingLoaded())
        qCWarning(lcDatabase) << "libjsig.so is not loaded: a crash handler installed after the "
                                 "Java VM would take the VM's own signals";

    // A library without the entry points raises here and leaves the state
    // untried.
    const TCreateJavaVM create = LoadJvmLibrary(libraryPath);
    int result = kLibraryNotLoaded;
    JavaVM *vm = nullptr;
    void *env = nullptr;
    if (create)
        result = create(&vm, &env, &args);

    if (result != JNI_OK) {
        bridge.CreationState = kFailed;
        bridge.FailureText
            = u"error JNI_CreateJavaVM, code = %1 (%2/%3)"_s.arg(result).arg(maxHeap).arg(
                  GetMaxAllocatableMemory(2000))
            + u"\r\n"_s + JniErrorText(result);
        qCWarning(lcDatabase) << "Java VM not created:" << bridge.FailureText << libraryPath;
        throw QKException(bridge.FailureText);
    }

    bridge.Vm = vm;
    bridge.Env = static_cast<JNIEnv *>(env);
    bridge.CreatorThread = ::pthread_self();
    bridge.CreationState = kCreated;
    qCDebug(lcDatabase) << "Java VM created from" << libraryPath << "with" << classPath;
    BindJavaMethods(kVmClassNames, bridge.VmClasses, kVmMethodRows, bridge.VmMethods);
}

void RegisterJavaJar(const QString &fileName)
{
    Bridge().JarList.append(JarEntry(fileName));
}

void RegisterPluginJars(const IJavaPluginJars &plugins)
{
    QStringList &jars = Bridge().JarList;
    for (int n = 0; n < plugins.PluginCount(); ++n) {
        const QString classPath = plugins.GetPluginJavaClassPath(n);
        if (classPath.isEmpty())
            continue;
        const QStringList parts = classPath.split(u'|');
        for (const QString &part : parts) {
            const QString entry = JarEntry(part);
            if (!jars.contains(entry, Qt::CaseInsensitive))
                jars.append(entry);
        }
    }
}

void GetJavaJarList(QStringList &list)
{
    list = Bridge().JarList;
}

JavaVM *GetJavaVM()
{
    return Bridge().Vm;
}

JNIEnv *GetJavaEnv()
{
    if (!Bridge().Vm)
        throw QKException(u"The Java VM has not been created"_s);
    JNIEnv *env = CurrentEnvOrNull();
    if (!env)
        throw QKException(u"This thread is not attached to the Java VM"_s);
    return env;
}

int GetJavaVMHeapLimitMB()
{
    return Bridge().HeapLimitMB;
}

void GetJavaMemoryInfo(qint64 &freeBytes, qint64 &totalBytes, qint64 &maxBytes)
{
    freeBytes = totalBytes = maxBytes = 0;
    if (!Bridge().Vm)
        return;
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef runtime(
        env->CallStaticObjectMethod(VmClass(vmClassRuntime), VmMethod(vmRuntimeGetRuntime)));
    CheckJavaException();
    freeBytes = env->CallLongMethod(runtime.Get(), VmMethod(vmRuntimeFreeMemory));
    CheckJavaException();
    totalBytes = env->CallLongMethod(runtime.Get(), VmMethod(vmRuntimeTotalMemory));
    CheckJavaException();
    maxBytes = env->CallLongMethod(runtime.Get(), VmMethod(vmRuntimeMaxMemory));
    CheckJavaException();
}

void CollectJavaGarbage()
{
    if (!Bridge().Vm)
        return;
    JNIEnv *env = GetJavaEnv();
    env->CallStaticVoidMethod(VmClass(vmClassSystem), VmMethod(vmSystemGc));
    CheckJavaException();
}

void SetJavaSystemProperty(const QString &key, const QString &value, QString &previous)
{
    JNIEnv *env = GetJavaEnv();
    TJniParameterList args;
    args.AddString(key);
    args.AddString(value);
    TJavaLocalRef old(env->CallStaticObjectMethodA(
        VmClass(vmClassSystem), VmMethod(vmSystemSetProperty), args.GetArgs()));
    CheckJavaException();
    previous = JStringToWideString(old.As<jstring>());
}

bool JavaSignalChainingLoaded()
{
    return ::dlsym(RTLD_DEFAULT, "JVM_get_signal_action") != nullptr;
}

quint8 JavaVMCreationState()
{
    return Bridge().CreationState;
}

void ResetJavaVMCreationForTests()
{
    TBridgeState &bridge = Bridge();
    if (bridge.CreationState == kCreated)
        throw QKException(u"The Java VM exists and cannot be created again"_s);
    bridge.CreationState = kNotTried;
    bridge.FailureText.clear();
    bridge.HeapLimitMB = 0;
    if (bridge.Library) {
        ::dlclose(bridge.Library);
        bridge.Library = nullptr;
        bridge.LibraryPath.clear();
    }
}

namespace
{

// A thread attached from outside has no context class loader, and lookups
// that go by it (the JDBC driver manager, service loaders) find none of the
// program's jars: it gets the system class loader, as the threads that Java
// starts itself have. A failure is traced; the thread stays attached.
void UseSystemClassLoader(JNIEnv *env)
{
    TJavaLocalRef loaderClass(env->FindClass("java/lang/ClassLoader"));
    TJavaLocalRef threadClass(env->FindClass("java/lang/Thread"));
    jmethodID systemLoader = nullptr;
    jmethodID current = nullptr;
    jmethodID setLoader = nullptr;
    if (!env->ExceptionCheck()) {
        systemLoader = env->GetStaticMethodID(
            loaderClass.As<jclass>(), "getSystemClassLoader", "()Ljava/lang/ClassLoader;");
        current = env->GetStaticMethodID(
            threadClass.As<jclass>(), "currentThread", "()Ljava/lang/Thread;");
        setLoader = env->GetMethodID(
            threadClass.As<jclass>(), "setContextClassLoader", "(Ljava/lang/ClassLoader;)V");
    }
    if (!env->ExceptionCheck()) {
        TJavaLocalRef loader(
            env->CallStaticObjectMethod(loaderClass.As<jclass>(), systemLoader));
        TJavaLocalRef thread(env->CallStaticObjectMethod(threadClass.As<jclass>(), current));
        if (!env->ExceptionCheck())
            env->CallVoidMethod(thread.Get(), setLoader, loader.Get());
    }
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        qCWarning(lcDatabase) << "an attached thread keeps no context class loader";
    }
}

} // namespace

TJavaThreadAttachment::TJavaThreadAttachment()
{
    JavaVM *vm = GetJavaVM();
    if (!vm)
        throw QKException(u"The Java VM has not been created"_s);
    void *env = nullptr;
    if (vm->GetEnv(&env, JNI_VERSION_1_4) == JNI_OK && env) {
        m_env = static_cast<JNIEnv *>(env);
        return;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK || !env)
        throw QKException(u"Cannot attach the thread to the Java VM"_s);
    m_env = static_cast<JNIEnv *>(env);
    m_attached = true;
    UseSystemClassLoader(m_env);
}

TJavaThreadAttachment::~TJavaThreadAttachment()
{
    if (m_attached)
        GetJavaVM()->DetachCurrentThread();
}

// --- binding ----------------------------------------------------------------

void BindJavaClasses(TJavaClassNames classNames, std::vector<jclass> &classes)
{
    JNIEnv *env = GetJavaEnv();
    classes.clear();
    classes.reserve(classNames.size());
    for (const char *name : classNames) {
        TJavaLocalRef local(env->FindClass(name));
        CheckJavaException();
        if (!local.Get()) {
            env->ExceptionClear();
            throw QKException(u"Class \"%1\" missing"_s.arg(Latin1(name)));
        }
        classes.push_back(static_cast<jclass>(env->NewGlobalRef(local.Get())));
    }
}

jclass FindBoundJavaClass(
    const std::vector<jclass> &classes, TJavaClassNames classNames, const char *name)
{
    const auto found = std::find_if(classNames.begin(), classNames.end(),
        [&](const char *candidate) { return qstrcmp(candidate, name) == 0; });
    const size_t index = size_t(found - classNames.begin());
    if (found == classNames.end() || index >= classes.size() || !classes[index])
        throw QKException(u"Class \"%1\" unknown"_s.arg(Latin1(name)));
    return classes[index];
}

namespace
{

void BindMethods(TJavaClassNames classNames, std::vector<jclass> &classes, TJavaMethodRows rows,
    std::vector<jmethodID> &methods, bool withOptional)
{
    BindJavaClasses(classNames, classes);
    JNIEnv *env = GetJavaEnv();
    methods.assign(rows.size(), nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
        const TJavaMethodRow &row = rows[i];
        const jclass cls = FindBoundJavaClass(classes, classNames, row.ClassName);
        const bool isStatic = qstrcmp(row.Kind, "Static") == 0;
        const jmethodID id = isStatic ? env->GetStaticMethodID(cls, row.MethodName, row.Signature)
                                      : env->GetMethodID(cls, row.MethodName, row.Signature);
        if (id) {
            methods[i] = id;
            continue;
        }
        env->ExceptionClear();
        const bool optional
            = withOptional && row.Optional && TextToBool(QString::fromLatin1(row.Optional));
        if (!optional)
            throw QKException(u"Method \"%1\" missing in Class \"%2\""_s.arg(
                Latin1(row.MethodName), Latin1(row.ClassName)));
    }
}

} // namespace

void BindJavaMethods(TJavaClassNames classNames, std::vector<jclass> &classes, TJavaMethodRows rows,
    std::vector<jmethodID> &methods)
{
    BindMethods(classNames, classes, rows, methods, false);
}

void BindJavaMethodsOptional(TJavaClassNames classNames, std::vector<jclass> &classes,
    TJavaMethodRows rows, std::vector<jmethodID> &methods)
{
    BindMethods(classNames, classes, rows, methods, true);
}

void ReleaseJavaClasses(std::vector<jclass> &classes)
{
    if (Bridge().Vm) {
        JNIEnv *env = GetJavaEnv();
        for (jclass cls : classes) {
            if (cls)
                env->DeleteGlobalRef(cls);
        }
    }
    classes.clear();
}

// --- exceptions -------------------------------------------------------------

void CheckJavaException()
{
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef throwable(env->ExceptionOccurred());
    if (throwable.Get())
        RaiseJavaException(throwable.As<jthrowable>());
}

namespace
{

// The exception's stack trace as printStackTrace writes it (empty when it
// cannot be had). The Java VM would print it to standard error; the program
// keeps it in its Java fail log instead.
QString JavaStackTrace(JNIEnv *env, jthrowable throwable)
{
    const auto failed = [env] {
        if (!env->ExceptionCheck())
            return false;
        env->ExceptionClear();
        return true;
    };
    TJavaLocalRef writerClass(env->FindClass("java/io/StringWriter"));
    TJavaLocalRef printerClass(env->FindClass("java/io/PrintWriter"));
    if (failed() || writerClass.Get() == nullptr || printerClass.Get() == nullptr)
        return QString();
    const jclass writerType = writerClass.As<jclass>();
    const jclass printerType = printerClass.As<jclass>();
    jmethodID writerNew = env->GetMethodID(writerType, "<init>", "()V");
    jmethodID printerNew = env->GetMethodID(printerType, "<init>", "(Ljava/io/Writer;)V");
    jmethodID flush = env->GetMethodID(printerType, "flush", "()V");
    jmethodID writerText = env->GetMethodID(writerType, "toString", "()Ljava/lang/String;");
    TJavaLocalRef throwableClass(env->GetObjectClass(throwable));
    jmethodID print = env->GetMethodID(
        throwableClass.As<jclass>(), "printStackTrace", "(Ljava/io/PrintWriter;)V");
    if (failed() || !writerNew || !printerNew || !flush || !writerText || !print)
        return QString();
    TJavaLocalRef writer(env->NewObject(writerType, writerNew));
    if (failed() || writer.Get() == nullptr)
        return QString();
    TJavaLocalRef printer(env->NewObject(printerType, printerNew, writer.Get()));
    if (failed() || printer.Get() == nullptr)
        return QString();
    env->CallVoidMethod(throwable, print, printer.Get());
    env->CallVoidMethod(printer.Get(), flush);
    if (failed())
        return QString();
    TJavaLocalRef trace(env->CallObjectMethod(writer.Get(), writerText));
    if (failed() || trace.Get() == nullptr)
        return QString();
    return JStringToWideString(trace.As<jstring>());
}

} // namespace

void RaiseJavaException(jthrowable throwable)
{
    JNIEnv *env = GetJavaEnv();
    env->ExceptionClear();

    const QString text = NormalizeJavaLineBreaks(JThrowableToString(throwable));
    const QString trace = NormalizeJavaLineBreaks(JavaStackTrace(env, throwable)).trimmed();
    WriteJniFailLog(trace.isEmpty() ? text : trace);

    EQKJNIException exception(u"JNI-Exception: "_s + text);
    bool handled = false;
    // A copy: a hook may add or remove hooks.
    const std::vector<THook> hooks = Bridge().Hooks;
    for (const THook &hook : hooks) {
        hook.Hook(throwable, exception, handled);
        if (handled)
            break;
    }
    throw exception;
}

int AddJavaExceptionHook(TJavaExceptionHook hook)
{
    TBridgeState &bridge = Bridge();
    const int id = bridge.NextHookId++;
    bridge.Hooks.push_back({ id, std::move(hook) });
    return id;
}

void RemoveJavaExceptionHook(int hookId)
{
    auto &hooks = Bridge().Hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(),
                    [&](const THook &hook) { return hook.Id == hookId; }),
        hooks.end());
}

void RaisePendingJavaException()
{
    if (!Bridge().Vm)
        return;
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef throwable(env->ExceptionOccurred());
    if (!throwable.Get())
        return;
    env->ExceptionClear();
    QString text = JObjectToString(throwable.Get());
    if (text.isEmpty())
        text = u"Java Exception"_s;
    throw QKException(text);
}

QString NormalizeJavaLineBreaks(const QString &text)
{
    QString result = text;
    result.replace(u"\r\n"_s, u"\n"_s);
    result.replace(u'\r', u'\n');
    result.replace(u"\n"_s, u"\r\n"_s);
    return result;
}

QString JniFailLogFileName()
{
    return GetPersonalDir(GetMyDocumentsDir(), false) + u"/QKJNIFail.log"_s;
}

void WriteJniFailLog(const QString &text)
{
    try {
        PersonalDataFolder();
        AppendToLogFile(JniFailLogFileName(), text, true, true, kJniFailLogLimit);
    } catch (const std::exception &e) {
        qCWarning(lcDatabase) << "The Java fail log cannot be written:" << GetExceptionMessage(e);
    }
}
