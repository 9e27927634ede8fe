#pragma once

// The one Java VM inside the process and the bridge every Java user goes
// through: the VM is created on first use, on the main thread, with a class
// path of the registered jars; classes and methods are bound by name from
// fixed tables; a pending Java exception becomes an EQKJNIException, after a
// line in the fail log and the exception hooks.
//
// Every operation works with the environment of the calling thread: the main
// thread's, or that of a worker attached through TJavaThreadAttachment.
// References that an operation returns are local references of the calling
// thread and belong to the caller.
//
// Signals: the VM uses SIGSEGV, SIGBUS, SIGFPE and SIGILL for ordinary work.
// Every program that links this library also links the JDK's libjsig.so (see
// cmake/ZubJava.cmake), so a crash handler the program installs with
// sigaction, before or after the VM is created, chains with the VM's.

#include "foundation/core/zub_exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <jni.h>

#include <functional>
#include <span>
#include <vector>

// An error raised inside Java. The message is "JNI-Exception: " and the text
// of the Java throwable; a hook may fill in the Java class and error code
// (the JDBC hook does for java.sql.SQLException).
class EQKJNIException : public QKException
{
public:
    explicit EQKJNIException(const QString &message);

    QString JavaClassName;
    qint32 ErrorCode = 0;
};

// --- start-up and shutdown -------------------------------------------------

// The bridge's start-up step: masks the floating-point exceptions of the
// processor for the whole process (the VM's code expects them masked). May be
// called more than once; CreateJavaVM calls it as well.
void InitJavaBridge();
// Frees the jar list and the kept failure text and empties the hook list.
// The VM itself lives until the process ends.
void ShutdownJavaBridge();

// --- the VM and its class path ---------------------------------------------

// Creates the VM on first use; nothing once it exists. After a failed attempt
// every call raises the kept failure text again without a new attempt. A
// library without the JNI entry points raises `"<path>" is not a valid JVM
// library` and may be tried again. Must run on the main thread.
void CreateJavaVM();

// Appends a jar to the class path list, a leading backslash removed (stored
// paths with "\" are converted). A relative name is taken below the program
// folder when the VM starts; an absolute one (a system jar such as
// SystemH2JarPath()) as it is. No duplicate test.
void RegisterJavaJar(const QString &fileName);

// What RegisterPluginJars needs of the plug-in manager.
class IJavaPluginJars
{
public:
    virtual ~IJavaPluginJars();
    virtual int PluginCount() const = 0;
    // The plug-in's jars, separated by "|"; empty for none.
    virtual QString GetPluginJavaClassPath(int index) const = 0;
};

// Appends the jars of every loaded plug-in that the list does not hold yet
// (compared without regard to case). Call before the VM is first needed.
void RegisterPluginJars(const IJavaPluginJars &plugins);

// Replaces the list's content by the registered jars, in order.
void GetJavaJarList(QStringList &list);

// The VM (null before it was created); workers attach through it.
JavaVM *GetJavaVM();
// The calling thread's environment. Raises a QKException when there is no VM
// or the thread is not attached to it.
JNIEnv *GetJavaEnv();
// The VM's maximum heap in MB ("-Xmx"); 0 until the first creation attempt.
int GetJavaVMHeapLimitMB();
// Free, total and maximum memory of the VM in bytes; all 0 without a VM.
void GetJavaMemoryInfo(qint64 &freeBytes, qint64 &totalBytes, qint64 &maxBytes);
// System.gc: also closes the files of objects nobody holds any more (a
// database whose opening failed may leave its file locked until then).
void CollectJavaGarbage();
// System.setProperty; previous is the property's former value (empty for
// none).
void SetJavaSystemProperty(const QString &key, const QString &value, QString &previous);

// Whether the signal-chaining library is loaded into the process.
bool JavaSignalChainingLoaded();

// 0 not tried, 1 created, 2 failed (final for the process).
quint8 JavaVMCreationState();

// Pieces of the creation, also used by tests:
// The full path of a jar list entry.
QString JavaJarPath(const QString &entry, const QString &programDir);
// "-Djava.class.path=" and the entries whose files exist, separated by ":";
// missing files are left out silently. In the file-name encoding.
QByteArray BuildJavaClassPathOption(const QStringList &jars, const QString &programDir);
// The heap limit of the VM: the larger of 32 and what can be reserved of 256 MB.
int ComputeJavaVMHeapLimitMB();
int JavaVMHeapLimitFor(int reservableMB);
// The translated text of a JNI_CreateJavaVM result code.
QString JniErrorText(int code);
// The options that keep the VM's own memory small: the serial collector,
// whose structures are a fraction of the parallel collectors' and which
// gives the heap back after a full collection; one thread of the optimizing
// compiler with bounded inlining, whose working memory would otherwise come
// and go in tens of MB. The VM reads a JAVA_TOOL_OPTIONS of the environment
// before them: these hold over it, and it sets what they leave alone.
QList<QByteArray> JavaVMMemoryOptions();

// Puts the creation back to "not tried" so that a test can try again after an
// induced failure. Raises a QKException when a VM exists.
void ResetJavaVMCreationForTests();

// Attaches the calling worker thread to the VM for its lifetime (a thread
// that is attached already stays so), with the system class loader as its
// context class loader, so that the JDBC driver manager finds the drivers of
// the class path from it as from the main thread. Raises a QKException
// without a VM.
class TJavaThreadAttachment
{
public:
    TJavaThreadAttachment();
    ~TJavaThreadAttachment();
    TJavaThreadAttachment(const TJavaThreadAttachment &) = delete;
    TJavaThreadAttachment &operator=(const TJavaThreadAttachment &) = delete;

    JNIEnv *Env() const { return m_env; }

private:
    JNIEnv *m_env = nullptr;
    bool m_attached = false;
};

// --- binding ----------------------------------------------------------------

// One row of a method table. Kind "Static" binds a static method, any other
// kind ("Dynamic") an instance method. Optional is read by TextToBool in
// BindJavaMethodsOptional (true: the method may be missing); other tables
// leave it null.
struct TJavaMethodRow {
    const char *ClassName;
    const char *Kind;
    const char *MethodName;
    const char *Signature;
    const char *Optional = nullptr;
};

using TJavaClassNames = std::span<const char *const>;
using TJavaMethodRows = std::span<const TJavaMethodRow>;

// FindClass for each name in order, kept as global references. A class that
// cannot be found raises (normally as the EQKJNIException of Java's error,
// else `Class "<name>" missing`).
void BindJavaClasses(TJavaClassNames classNames, std::vector<jclass> &classes);
// The bound class of the first exactly equal name; raises `Class "<name>"
// unknown` when there is none or its reference is null.
jclass FindBoundJavaClass(
    const std::vector<jclass> &classes, TJavaClassNames classNames, const char *name);
// BindJavaClasses, then the method id of every row in row order; a missing
// method raises `Method "<method>" missing in Class "<class>"`.
void BindJavaMethods(TJavaClassNames classNames, std::vector<jclass> &classes, TJavaMethodRows rows,
    std::vector<jmethodID> &methods);
// The same, but a missing method whose row is marked optional gets the id 0.
void BindJavaMethodsOptional(TJavaClassNames classNames, std::vector<jclass> &classes,
    TJavaMethodRows rows, std::vector<jmethodID> &methods);
// Deletes the global references of a bound table and empties it.
void ReleaseJavaClasses(std::vector<jclass> &classes);

// --- exceptions -------------------------------------------------------------

// After every call into Java: a pending Java exception is raised as an
// EQKJNIException (RaiseJavaException).
void CheckJavaException();

// Describes and clears the pending exception, writes its text to the fail log,
// runs the hooks in registration order until one sets handled, and raises the
// EQKJNIException. The throwable stays the caller's reference.
[[noreturn]] void RaiseJavaException(jthrowable throwable);

using TJavaExceptionHook
    = std::function<void(jthrowable throwable, EQKJNIException &exception, bool &handled)>;
// Appends a hook; the result identifies it for RemoveJavaExceptionHook.
int AddJavaExceptionHook(TJavaExceptionHook hook);
void RemoveJavaExceptionHook(int hookId);

// For callers that want a plain error: nothing without a VM or a pending
// exception; else clears it and raises a QKException with the throwable's
// text ("Java Exception" when that is empty). No fail log, no hooks.
void RaisePendingJavaException();

// Every CR LF and lone CR becomes LF, then every LF becomes CR LF.
QString NormalizeJavaLineBreaks(const QString &text);

// The fail log "QKJNIFail.log" in the personal data folder.
QString JniFailLogFileName();
inline constexpr qint64 kJniFailLogLimit = 1048576;
// Appends an entry (time stamp head, text, empty line; UTF-16LE, CR LF; a file
// beyond the limit is first renamed to "QKJNIFail_2.log"). Errors of the
// writing are traced, never raised.
void WriteJniFailLog(const QString &text);
