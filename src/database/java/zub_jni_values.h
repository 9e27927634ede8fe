#pragma once

// Values across the Java bridge: texts, byte streams and arrays converted
// between the two sides, typed argument lists for the "A" forms of the JNI
// call functions, and a guard for local references.
//
// StreamToJByteArray, JByteArrayToStream, GetJIntArrayElement and
// GetJStringArrayElement raise a pending Java exception (CheckJavaException);
// the text conversions do not call into Java code.

#include <QString>
#include <QStringList>

#include <jni.h>

#include <initializer_list>
#include <vector>

class QIODevice;

// Empty for null; else all of the string's characters (NULs included).
QString JStringToWideString(jstring text);
// A new Java string with the text's UTF-16 characters (empty text: an empty
// string, not null). Raises a QKException when the VM gives none.
jstring WideStringToJString(const QString &text);
// Object.toString / Throwable.toString as text; empty for null.
QString JObjectToString(jobject object);
QString JThrowableToString(jthrowable throwable);

// The whole stream (from position 0) as a new Java byte array.
jbyteArray StreamToJByteArray(QIODevice *stream);
// Writes the array's bytes into the stream from position 0 and cuts the
// stream behind them, so a reused stream holds exactly the array; null leaves
// the stream empty. Raises EStreamError when the stream takes fewer bytes.
void JByteArrayToStream(jbyteArray bytes, QIODevice *stream);

// One element of a String[] (empty for a null element) or of an int[].
QString GetJStringArrayElement(jobjectArray array, int index);
qint32 GetJIntArrayElement(jintArray array, int index);

// A Java boolean counts as true only when it is 1.
inline bool JBooleanToBool(jboolean value)
{
    return value == 1;
}
inline jboolean BoolToJBoolean(bool value)
{
    return value ? jboolean(1) : jboolean(0);
}

// Deletes a local reference of the calling thread when it goes out of scope.
class TJavaLocalRef
{
public:
    explicit TJavaLocalRef(jobject ref = nullptr)
        : m_ref(ref)
    {
    }
    ~TJavaLocalRef() { Reset(); }
    TJavaLocalRef(const TJavaLocalRef &) = delete;
    TJavaLocalRef &operator=(const TJavaLocalRef &) = delete;

    jobject Get() const { return m_ref; }
    template <typename T> T As() const { return static_cast<T>(m_ref); }
    // Gives the reference up without deleting it.
    jobject Release()
    {
        jobject ref = m_ref;
        m_ref = nullptr;
        return ref;
    }
    void Reset(jobject ref = nullptr);

private:
    jobject m_ref;
};

// A growable argument array for the "A" forms of the JNI call functions.
// References that it creates for its arguments are its own and are deleted by
// Clear and when it is freed. Build it on the thread that makes the calls.
// Keep and reuse one list (cleared before each call) instead of building one
// per call.
class TJniParameterList
{
public:
    TJniParameterList();
    ~TJniParameterList();
    TJniParameterList(const TJniParameterList &) = delete;
    TJniParameterList &operator=(const TJniParameterList &) = delete;

    // Deletes the owned references; no arguments in use.
    void Clear();
    // One more argument in use; the new (last) slot.
    jvalue &NewArg();

    void AddNull();
    void AddString(const QString &text);
    // A String[] of the list's texts.
    void AddStringList(const QStringList &texts);
    void AddStringArray(std::initializer_list<QString> texts);
    // A char[] of the text; an empty text gives null.
    void AddCharArray(const QString &text);
    void AddInt(qint32 value);
    void AddLong(qint64 value);
    void AddFloat(float value);
    void AddBoolean(bool value);
    // With release, the list owns the reference from now on.
    void AddObject(jobject object, bool release);

    // The first slot, null when no argument is in use.
    const jvalue *GetArgs() const;
    int Count() const { return m_count; }

    // Deletes the reference of slot n when the list owns it, and zeroes the slot.
    void ReleaseArg(int n);
    void SetInt(int n, qint32 value);
    void SetString(int n, const QString &text);

private:
    void Own(jobject ref);

    std::vector<jobject> m_owned;
    int m_count = 0;
    jclass m_stringClass = nullptr;
    std::vector<jvalue> m_args;
};
