#include "documents/zub_pdf_security.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jni_values.h"
#include "documents/documents_logging.h"
#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace
{

struct TPdfState {
    QMutex lock;
    QString pdfBoxJar;
    QString protectJar;
    QString defaultOwnerPassword;
    QString lastError;
    // The class loaded for these jars.
    QStringList loadedJars;
    jclass protectClass = nullptr;
};

TPdfState &State()
{
    static TPdfState state;
    return state;
}

QString RandomOwnerPassword()
{
    static const QString characters
        = u"ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789#+-=!"_s;
    QString password;
    for (int i = 0; i < 10; ++i)
        password.append(characters.at(QRandomGenerator::system()->bounded(int(characters.size()))));
    return password;
}

QStringList ClassPathJars()
{
    const QString pdfBox = PdfBoxJarPath();
    const QString folder = QFileInfo(pdfBox).path();
    QStringList jars { PdfProtectJarPath(), pdfBox };
    for (const QString &name : { u"fontbox2.jar"_s, u"commons-logging.jar"_s }) {
        const QString path = folder + u'/' + name;
        if (QFileInfo::exists(path))
            jars.append(path);
    }
    return jars;
}

// Local references of a call live in their own frame.
class TJniLocalFrame
{
public:
    explicit TJniLocalFrame(JNIEnv *env)
        : m_env(env)
    {
        if (m_env->PushLocalFrame(32) != 0)
            RaisePendingJavaException();
    }
    ~TJniLocalFrame() { m_env->PopLocalFrame(nullptr); }
    TJniLocalFrame(const TJniLocalFrame &) = delete;
    TJniLocalFrame &operator=(const TJniLocalFrame &) = delete;

private:
    JNIEnv *m_env;
};

template <typename T> T Checked(JNIEnv *env, T value)
{
    RaisePendingJavaException();
    if (!value)
        throw QKException(u"Java: PDF security class not available"_s);
    (void)env;
    return value;
}

// Loads zq.QKPdfProtect from the jars through a class loader of its own, so
// the jars need not be on the VM's class path when it was created.
jclass LoadProtectClass(JNIEnv *env, const QStringList &jars)
{
    TJniLocalFrame frame(env);
    jclass fileClass = Checked(env, env->FindClass("java/io/File"));
    jmethodID fileInit
        = Checked(env, env->GetMethodID(fileClass, "<init>", "(Ljava/lang/String;)V"));
    jmethodID toUri = Checked(env, env->GetMethodID(fileClass, "toURI", "()Ljava/net/URI;"));
    jclass uriClass = Checked(env, env->FindClass("java/net/URI"));
    jmethodID toUrl = Checked(env, env->GetMethodID(uriClass, "toURL", "()Ljava/net/URL;"));
    jclass urlClass = Checked(env, env->FindClass("java/net/URL"));
    jobjectArray urls = Checked(env, env->NewObjectArray(jsize(jars.size()), urlClass, nullptr));
    for (qsizetype i = 0; i < jars.size(); ++i) {
        jstring path = Checked(env, WideStringToJString(jars.at(i)));
        jobject file = Checked(env, env->NewObject(fileClass, fileInit, path));
        jobject uri = Checked(env, env->CallObjectMethod(file, toUri));
        jobject url = Checked(env, env->CallObjectMethod(uri, toUrl));
        env->SetObjectArrayElement(urls, jsize(i), url);
        RaisePendingJavaException();
    }
    jclass loaderClass = Checked(env, env->FindClass("java/net/URLClassLoader"));
    jmethodID loaderInit
        = Checked(env, env->GetMethodID(loaderClass, "<init>", "([Ljava/net/URL;)V"));
    jobject loader = Checked(env, env->NewObject(loaderClass, loaderInit, urls));
    jmethodID loadClass = Checked(
        env, env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;"));
    jstring className = Checked(env, WideStringToJString(u"zq.QKPdfProtect"_s));
    jobject found = Checked(env, env->CallObjectMethod(loader, loadClass, className));
    return static_cast<jclass>(env->NewGlobalRef(found));
}

jclass ProtectClass(JNIEnv *env)
{
    TPdfState &state = State();
    const QStringList jars = ClassPathJars();
    QMutexLocker locker(&state.lock);
    if (state.protectClass && state.loadedJars == jars)
        return state.protectClass;
    if (state.protectClass) {
        env->DeleteGlobalRef(state.protectClass);
        state.protectClass = nullptr;
    }
    state.protectClass = LoadProtectClass(env, jars);
    state.loadedJars = jars;
    return state.protectClass;
}

void SetLastError(const QString &text)
{
    QMutexLocker locker(&State().lock);
    State().lastError = text;
}

} // namespace

QString PdfBoxJarPath()
{
    QMutexLocker locker(&State().lock);
    if (!State().pdfBoxJar.isEmpty())
        return State().pdfBoxJar;
    return SystemJavaJarDir() + u"/pdfbox2.jar"_s;
}

void SetPdfBoxJarPath(const QString &path)
{
    QMutexLocker locker(&State().lock);
    State().pdfBoxJar = path;
}

QString PdfProtectJarPath()
{
    QMutexLocker locker(&State().lock);
    if (!State().protectJar.isEmpty())
        return State().protectJar;
    return GetProgramDir() + u"/QKJava/zq_pdfprotect.jar"_s;
}

void SetPdfProtectJarPath(const QString &path)
{
    QMutexLocker locker(&State().lock);
    State().protectJar = path;
}

QString PdfDefaultOwnerPassword()
{
    QMutexLocker locker(&State().lock);
    if (State().defaultOwnerPassword.isEmpty())
        State().defaultOwnerPassword = RandomOwnerPassword();
    return State().defaultOwnerPassword;
}

void SetPdfDefaultOwnerPassword(const QString &password)
{
    QMutexLocker locker(&State().lock);
    State().defaultOwnerPassword = password;
}

bool IsPdfSecurityAvailable()
{
    if (!QFileInfo::exists(PdfBoxJarPath()) || !QFileInfo::exists(PdfProtectJarPath()))
        return false;
    if (GetJavaVM())
        return true;
    const QString jvm = GetJvmDllPath();
    return !jvm.isEmpty() && QFileInfo::exists(jvm);
}

bool SetPdfSecurity(
    const QString &source, const QString &target, const QString &ownerPassword, bool allowPrint)
{
    return EncryptPdf(source, target, ownerPassword,
        allowPrint ? kPdfPermissionsWithPrint : kPdfPermissionsNoPrint);
}

bool EncryptPdf(
    const QString &source, const QString &target, const QString &ownerPassword, int permissions)
{
    SetLastError(QString());
    if (!QFileInfo::exists(PdfBoxJarPath()) || !QFileInfo::exists(PdfProtectJarPath())) {
        SetLastError(u"PDFBox not found: "_s + PdfBoxJarPath());
        return false;
    }
    const bool sameFile
        = QFileInfo(source).absoluteFilePath() == QFileInfo(target).absoluteFilePath();
    if (sameFile) {
        SetLastError(u"The secured copy must not replace its source"_s);
        return false;
    }
    if (QFileInfo::exists(target) && !QFile::remove(target))
        return false;
    const QString password = ownerPassword.isEmpty() ? PdfDefaultOwnerPassword() : ownerPassword;
    try {
        CreateJavaVM();
        JNIEnv *env = GetJavaEnv();
        jclass protect = ProtectClass(env);
        TJniLocalFrame frame(env);
        jmethodID encrypt = Checked(env,
            env->GetStaticMethodID(
                protect, "encrypt", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V"));
        jstring jSource = Checked(env, WideStringToJString(QDir::toNativeSeparators(source)));
        jstring jTarget = Checked(env, WideStringToJString(QDir::toNativeSeparators(target)));
        jstring jPassword = Checked(env, WideStringToJString(password));
        env->CallStaticVoidMethod(protect, encrypt, jSource, jTarget, jPassword, jint(permissions));
        RaisePendingJavaException();
    } catch (const std::exception &e) {
        QFile::remove(target);
        SetLastError(GetExceptionMessage(e));
        qCDebug(lcDocuments) << "PDF security failed for" << source;
        return false;
    }
    if (!QFileInfo::exists(target)) {
        SetLastError(u"No secured copy was written: "_s + target);
        return false;
    }
    return true;
}

QString GetLastPdfSecurityError()
{
    QMutexLocker locker(&State().lock);
    return State().lastError;
}

int ReadPdfPermissions(const QString &file)
{
    CreateJavaVM();
    JNIEnv *env = GetJavaEnv();
    jclass protect = ProtectClass(env);
    TJniLocalFrame frame(env);
    jmethodID read
        = Checked(env, env->GetStaticMethodID(protect, "readPermissions", "(Ljava/lang/String;)I"));
    jstring jFile = Checked(env, WideStringToJString(file));
    const jint result = env->CallStaticIntMethod(protect, read, jFile);
    RaisePendingJavaException();
    return int(result);
}
