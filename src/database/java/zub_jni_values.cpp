/*
 * Copies texts, byte streams and array elements between Qt and the Java VM, and collects call
 * arguments in a growable jvalue array. Data is copied in both directions, so neither side keeps a
 * pointer into the other's memory. Routines that create Java objects hand back local references,
 * which a TJavaLocalRef or a TJniParameterList can then delete. Cleanup code asks CurrentEnvOrNull
 * for the environment and skips the JNI call when there is none. An argument list is used in the
 * order Clear, the Add routines in parameter order, then GetArgs.
 */
#include "database/java/zub_jni_values.h"

#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_bridge_p.h"
#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_memory_stream.h"

#include <QBuffer>
#include <QFileDevice>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using namespace javabridge;

namespace
{

// toString of the object through a bound method; a Java error of the call is
// cleared and gives the empty text.
QString CallToString(jobject object, jmethodID method)
{
    if (!object || !method)
        return QString();
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef text(env->CallObjectMethod(object, method));
    // A pending exception would make most later JNI calls on this thread illegal, so it is cleared
    // before returning.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return QString();
    }
    return JStringToWideString(text.As<jstring>());
}

// Cuts a stream behind its first size bytes where the device allows it.
void TruncateStream(QIODevice *stream, qint64 size)
{
    if (auto *memory = qobject_cast<TFastMemoryStream *>(stream))
        memory->SetSize(size);
    else if (auto *buffer = qobject_cast<QBuffer *>(stream))
        buffer->buffer().truncate(size);
    else if (auto *file = qobject_cast<QFileDevice *>(stream))
        file->resize(size);
}

} // namespace

// --- texts ------------------------------------------------------------------

QString JStringToWideString(jstring text)
{
    if (!text)
        return QString();
    JNIEnv *env = GetJavaEnv();
    const jsize length = env->GetStringLength(text);
    // QChar and jchar are both 16-bit UTF-16 units, so the characters go straight into the
    // string's buffer. GetStringRegion fills all length units, which is why the buffer may start
    // uninitialized.
    QString result(length, Qt::Uninitialized);
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar *>(result.data()));
    return result;
}

jstring WideStringToJString(const QString &text)
{
    JNIEnv *env = GetJavaEnv();
    const jstring result
        = env->NewString(reinterpret_cast<const jchar *>(text.utf16()), jsize(text.size()));
    // NewString fails with a Java error pending. The failure travels on as a C++ exception, so the
    // Java one must not stay behind.
    if (!result) {
        env->ExceptionClear();
        throw QKException(
            u"Fehler in Methode WideStringToJString: "_s + QString::number(text.size()));
    }
    return result;
}

QString JObjectToString(jobject object)
{
    return CallToString(object, VmMethod(vmObjectToString));
}

QString JThrowableToString(jthrowable throwable)
{
    return CallToString(throwable, VmMethod(vmThrowableToString));
}

// --- byte streams -----------------------------------------------------------

jbyteArray StreamToJByteArray(QIODevice *stream)
{
    stream->seek(0);
    // Filled only for devices without a memory block of their own; the other two kinds are read in
    // place. It is declared out here because data points into it until the array is filled.
    QByteArray copy;
    const char *data = nullptr;
    qint64 size = 0;
    if (auto *memory = qobject_cast<TFastMemoryStream *>(stream)) {
        data = memory->Memory();
        size = memory->Size();
    } else if (auto *buffer = qobject_cast<QBuffer *>(stream)) {
        data = buffer->data().constData();
        size = buffer->data().size();
    } else {
        copy = stream->readAll();
        data = copy.constData();
        size = copy.size();
    }
    // jsize is a signed 32-bit type: 2147483647 bytes still pass, one more raises here instead of
    // turning negative in the cast below.
    if (size > std::numeric_limits<jsize>::max())
        throw EStreamError(u"A stream of %1 bytes does not fit into a Java array"_s.arg(size));

    JNIEnv *env = GetJavaEnv();
    const jbyteArray array = env->NewByteArray(jsize(size));
    CheckJavaException();
    // An empty stream gives a Java array of length 0, not null.
    if (size > 0) {
        env->SetByteArrayRegion(array, 0, jsize(size), reinterpret_cast<const jbyte *>(data));
        if (env->ExceptionCheck()) {
            // The reference goes first, because CheckJavaException leaves the function by raising;
            // DeleteLocalRef is permitted while an exception is pending.
            env->DeleteLocalRef(array);
            CheckJavaException();
        }
    }
    return array;
}

void JByteArrayToStream(jbyteArray bytes, QIODevice *stream)
{
    stream->seek(0);
    QByteArray copy;
    if (bytes) {
        JNIEnv *env = GetJavaEnv();
        const jsize length = env->GetArrayLength(bytes);
        CheckJavaException();
        copy.resize(length);
        env->GetByteArrayRegion(bytes, 0, length, reinterpret_cast<jbyte *>(copy.data()));
        CheckJavaException();
    }
    if (!copy.isEmpty() && stream->write(copy) != copy.size())
        throw EStreamError(u"The stream took fewer than %1 bytes"_s.arg(copy.size()));
    // A reused stream may be longer than the array: 3 bytes written over 10 leave 7 old ones,
    // which are cut here. For null the size is 0.
    TruncateStream(stream, copy.size());
}

// --- arrays -----------------------------------------------------------------

QString GetJStringArrayElement(jobjectArray array, int index)
{
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef element(env->GetObjectArrayElement(array, index));
    // An index outside the array makes the VM raise, and the error surfaces here before the
    // element is converted.
    CheckJavaException();
    return JStringToWideString(element.As<jstring>());
}

qint32 GetJIntArrayElement(jintArray array, int index)
{
    JNIEnv *env = GetJavaEnv();
    jint value = 0;
    env->GetIntArrayRegion(array, index, 1, &value);
    CheckJavaException();
    return value;
}

// --- local references -------------------------------------------------------

void TJavaLocalRef::Reset(jobject ref)
{
    // Resetting to the reference already held must not delete it, or m_ref would be left dangling.
    if (m_ref && m_ref != ref) {
        if (JNIEnv *env = CurrentEnvOrNull())
            env->DeleteLocalRef(m_ref);
    }
    m_ref = ref;
}

// --- argument lists ---------------------------------------------------------

TJniParameterList::TJniParameterList()
{
    JNIEnv *env = GetJavaEnv();
    TJavaLocalRef stringClass(env->FindClass("java/lang/String"));
    CheckJavaException();
    // The local class reference ends with this constructor; the global one lasts as long as the
    // list, so AddStringList needs no new lookup.
    m_stringClass = static_cast<jclass>(env->NewGlobalRef(stringClass.Get()));
}

TJniParameterList::~TJniParameterList()
{
    Clear();
    if (JNIEnv *env = CurrentEnvOrNull(); env && m_stringClass)
        env->DeleteGlobalRef(m_stringClass);
}

void TJniParameterList::Clear()
{
    if (JNIEnv *env = CurrentEnvOrNull()) {
        for (jobject ref : m_owned)
            env->DeleteLocalRef(ref);
    }
    // m_args keeps its old slots; m_count alone tells how many arguments are in use, which is why
    // GetArgs tests it.
    m_owned.clear();
    m_count = 0;
}

jvalue &TJniParameterList::NewArg()
{
    ++m_count;
    // After Clear this shrinks the array back to one slot, then it grows by one per argument.
    // Growth can move the array, so a slot reference or a GetArgs pointer holds only until the
    // next argument is added.
    m_args.resize(size_t(m_count));
    jvalue &slot = m_args.back();
    // Clears the whole union, so that setting a narrow member such as z leaves no stale bytes
    // beside it.
    slot = jvalue {};
    return slot;
}

void TJniParameterList::Own(jobject ref)
{
    if (ref)
        m_owned.push_back(ref);
}

void TJniParameterList::AddNull()
{
    NewArg().l = nullptr;
}

void TJniParameterList::AddString(const QString &text)
{
    // Created before the slot is taken: if the conversion raises, the argument count is unchanged.
    const jstring string = WideStringToJString(text);
    Own(string);
    NewArg().l = string;
}

void TJniParameterList::AddStringList(const QStringList &texts)
{
    JNIEnv *env = GetJavaEnv();
    const jobjectArray array = env->NewObjectArray(jsize(texts.size()), m_stringClass, nullptr);
    CheckJavaException();
    Own(array);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const jstring string = WideStringToJString(texts.at(i));
        // Element strings stay owned until Clear, so a list of 3 texts holds 4 local references
        // with the array.
        Own(string);
        env->SetObjectArrayElement(array, jsize(i), string);
        CheckJavaException();
    }
    NewArg().l = array;
}

void TJniParameterList::AddStringArray(std::initializer_list<QString> texts)
{
    AddStringList(QStringList(texts));
}

void TJniParameterList::AddCharArray(const QString &text)
{
    // The slot first: an empty text leaves null in it.
    NewArg();
    const size_t index = size_t(m_count - 1);
    if (text.isEmpty())
        return;
    JNIEnv *env = GetJavaEnv();
    const jcharArray array = env->NewCharArray(jsize(text.size()));
    CheckJavaException();
    Own(array);
    env->SetCharArrayRegion(
        array, 0, jsize(text.size()), reinterpret_cast<const jchar *>(text.utf16()));
    CheckJavaException();
    m_args[index].l = array;
}

void TJniParameterList::AddInt(qint32 value)
{
    NewArg().i = value;
}

void TJniParameterList::AddLong(qint64 value)
{
    NewArg().j = value;
}

void TJniParameterList::AddFloat(float value)
{
    NewArg().f = value;
}

void TJniParameterList::AddBoolean(bool value)
{
    NewArg().z = BoolToJBoolean(value);
}

void TJniParameterList::AddObject(jobject object, bool release)
{
    // Without release the caller must keep the reference alive until the Java call is done.
    if (release)
        Own(object);
    NewArg().l = object;
}

const jvalue *TJniParameterList::GetArgs() const
{
    return m_count == 0 ? nullptr : m_args.data();
}

void TJniParameterList::ReleaseArg(int n)
{
    if (n < 0 || size_t(n) >= m_args.size())
        return;
    jvalue &slot = m_args[size_t(n)];
    // The slot has no type tag, so its content counts as a reference only when it is found among
    // the owned ones. Numbers and foreign objects stay as they are.
    const auto owned = std::find(m_owned.begin(), m_owned.end(), slot.l);
    if (!slot.l || owned == m_owned.end())
        return;
    if (JNIEnv *env = CurrentEnvOrNull())
        env->DeleteLocalRef(slot.l);
    m_owned.erase(owned);
    slot = jvalue {};
}

void TJniParameterList::SetInt(int n, qint32 value)
{
    ReleaseArg(n);
    // Slots count from 0. ReleaseArg ignores a bad index, but at() raises std::out_of_range for
    // it.
    m_args.at(size_t(n)).i = value;
}

void TJniParameterList::SetString(int n, const QString &text)
{
    // The old string is released first; if the new conversion raises, the slot is left null rather
    // than dangling.
    ReleaseArg(n);
    const jstring string = WideStringToJString(text);
    Own(string);
    m_args.at(size_t(n)).l = string;
}
