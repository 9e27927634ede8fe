// H2 tool classes in the Java bridge, the file encryption change in a worker
// thread, and the table copy between two local user databases.

#include "database/zub_h2_tools.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jdbc.h"
#include "database/java/zub_jni_values.h"
#include "database/zub_dbs_h2.h"

#include "catalogue/zub_dbs_database_sql.h"
#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include <array>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// Server has no row in H2ToolMethods: it is bound as a class, but no method of it is called here.
constexpr std::array<const char *, 2> H2ToolClasses {
    "org/h2/tools/Server",
    "org/h2/tools/ChangeFileEncryption",
};

// The signature takes three strings, two char arrays and a boolean and returns nothing; the args
// array in ChangeH2FileEncryption must keep this order.
constexpr std::array<TJavaMethodRow, 1> H2ToolMethods { {
    { "org/h2/tools/ChangeFileEncryption", "Static", "execute",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[C[CZ)V" },
} };

// An index into Methods, so it must follow the row order of H2ToolMethods.
enum { h2ChangeFileEncryptionExecute = 0 };

struct TH2ToolBinding {
    std::vector<jclass> Classes;
    std::vector<jmethodID> Methods;
};

// One binding for the whole process, without a lock: ChangeEncryption fills it before the worker
// starts, and the worker only reads it.
TH2ToolBinding &Binding()
{
    static TH2ToolBinding binding;
    return binding;
}

// A char[] of the text, or null for an empty text, made through env.
jcharArray NewCharArray(JNIEnv *env, const QString &text)
{
    // A failed allocation also gives null, but leaves a Java exception pending, so a null that
    // passes the caller's CheckException stands for an empty text.
    if (text.isEmpty())
        return nullptr;
    jcharArray array = env->NewCharArray(jsize(text.size()));
    if (!array)
        return nullptr;
    // Lengths count UTF-16 units, the size of a jchar: a character outside the basic plane takes
    // two elements.
    env->SetCharArrayRegion(
        array, 0, jsize(text.size()), reinterpret_cast<const jchar *>(text.utf16()));
    return array;
}

jstring NewString(JNIEnv *env, const QString &text)
{
    return env->NewString(reinterpret_cast<const jchar *>(text.utf16()), jsize(text.size()));
}

// The pending exception of env as our exception (the bridge's check works on
// the calling thread's environment, which is env here as well).
void CheckException(JNIEnv *env)
{
    if (!env->ExceptionCheck())
        return;
    jthrowable throwable = env->ExceptionOccurred();
    // The guard gives the local reference back even when RaiseJavaException leaves by a C++
    // exception.
    TJavaLocalRef guard(throwable);
    RaiseJavaException(throwable);
}

} // namespace

void RegisterH2Jar()
{
    const QString jar = SystemH2JarPath();
    QStringList jars;
    GetJavaJarList(jars);
    // A repeated call finds the jar in the list and adds no second entry.
    if (!jar.isEmpty() && !jars.contains(jar))
        RegisterJavaJar(jar);
}

void BindH2Tools()
{
    TH2ToolBinding &binding = Binding();
    // ChangeEncryption binds on every call, so the previous run's class references are released
    // first and their method ids dropped with them.
    ReleaseJavaClasses(binding.Classes);
    binding.Methods.clear();
    BindJavaMethods(H2ToolClasses, binding.Classes, H2ToolMethods, binding.Methods);
    // Large objects stay inside the database file.
    QString previous;
    SetJavaSystemProperty(u"h2.lobFilesInDirectories"_s, u"false"_s, previous);
}

// The folder is passed with H2's split file system prefix, so "/data" becomes "split:/data" and
// the tool finds a database stored in parts.
void ChangeH2FileEncryption(JNIEnv *env, const QString &folder, const QString &databaseName,
    const QString &cipher, const QString &oldPassword, const QString &newPassword, bool quiet)
{
    const TH2ToolBinding &binding = Binding();
    // Without BindH2Tools the list is empty (0 against 1 row), and indexing it below would read
    // past its end.
    if (binding.Methods.size() != H2ToolMethods.size())
        throw QKException(u"The H2 tools are not bound"_s);
    const jclass tool = FindBoundJavaClass(
        binding.Classes, H2ToolClasses, "org/h2/tools/ChangeFileEncryption");

    // Every reference is a local one of env's thread.
    TJavaLocalRef dir(NewString(env, u"split:"_s + folder));
    // JNI allows hardly any call while an exception is pending, so each allocation is checked
    // before the next one.
    CheckException(env);
    TJavaLocalRef name(NewString(env, databaseName));
    CheckException(env);
    TJavaLocalRef cipherText(NewString(env, cipher));
    CheckException(env);
    TJavaLocalRef oldChars(NewCharArray(env, oldPassword));
    CheckException(env);
    TJavaLocalRef newChars(NewCharArray(env, newPassword));
    CheckException(env);

    std::array<jvalue, 6> args {};
    args[0].l = dir.Get();
    args[1].l = name.Get();
    args[2].l = cipherText.Get();
    args[3].l = oldChars.Get();
    args[4].l = newChars.Get();
    args[5].z = BoolToJBoolean(quiet);
    env->CallStaticVoidMethodA(
        tool, binding.Methods[h2ChangeFileEncryptionExecute], args.data());
    // The tool returns nothing, so a pending exception is the only sign of failure; unchecked,
    // Execute would report success.
    CheckException(env);
}

// --- the worker --------------------------------------------------------------------

TH2Thread::TH2Thread(QObject *parent)
    : TProgressWorkThread(parent)
{
}

TH2Thread::~TH2Thread()
{
    // Execute() reads the fields.
    if (isRunning()) {
        // The wait belongs here because the strings are destroyed right after this body, before
        // the base class destructor runs.
        Terminate();
        WaitFor();
    }
}

void TH2Thread::Execute()
{
    SetStatusText(TranslateW(u"!!Konvertierung wird durchgeführt"_s));
    // Attaching happens inside the try, so its failure also ends as Result false. A JNIEnv is
    // valid only in its own thread, hence the attachment's one.
    try {
        TJavaThreadAttachment attachment;
        ChangeH2FileEncryption(attachment.Env(), DatabaseFolder, DatabaseName, u"AES"_s,
            OldPassword, NewPassword, false);
        Result = true;
    } catch (const std::exception &e) {
        // The Java message may name the database; it is traced, not shown.
        qCWarning(lcDatabase).noquote()
            << "changing the file encryption failed:" << GetExceptionMessage(e);
        Result = false;
    }
}

bool ChangeEncryption(const QString &folder, const QString &databaseName,
    const QString &oldPassword, const QString &newPassword)
{
    // The VM must exist before the classes are bound. Both steps stand outside the try, so their
    // failures reach the caller instead of becoming false.
    CreateJavaVM();
    BindH2Tools();
    TH2Thread worker;
    // The worker reads these fields without a lock, so they are set before the dialog gets it and
    // left alone afterwards.
    worker.DatabaseFolder = folder;
    worker.DatabaseName = databaseName;
    worker.OldPassword = oldPassword;
    worker.NewPassword = newPassword;
    try {
        return RunProgressDialog(TranslateW(u"!!Datenbank konvertieren"_s),
            TranslateW(u"!!Verschlüsselung der Datenbank wird geändert"_s), &worker);
    } catch (const std::exception &e) {
        qCWarning(lcDatabase).noquote()
            << "the progress dialog of the encryption change failed:" << GetExceptionMessage(e);
        // If the worker is still running, its destructor waits for it before the caller gets this
        // false.
        return false;
    }
}

// --- table copy -----------------------------------------------------------------------

void CopyH2Table(const QString &sourcePath, const QString &targetPath,
    const QString &urlTemplate, const QString &user, const QString &userPassword,
    const QString &targetFilePassword, const QString &table)
{
    CheckPlainSqlName(table);
    // H2 stores unquoted names in upper case and compares quoted ones exactly: "parts" becomes
    // "PARTS", its link "PARTS_LINK".
    const QString tableName = table.toUpper();
    const QString linkName = tableName + u"_LINK"_s;

    std::unique_ptr<TJDBCConnection> target = OpenH2Connection(
        BuildH2Url(urlTemplate, targetPath, QString(), !targetFilePassword.isEmpty()), user,
        BuildH2Password(targetFilePassword, userPassword));
    // The link is a statement of its own: H2 commits every definition.
    target->ExecuteSQL(BuildH2LinkStatement(linkName,
        BuildH2Url(urlTemplate, sourcePath, u";ACCESS_MODE_DATA=r"_s, false), user, userPassword,
        tableName));
    // Switched off only after the link exists, so that the delete and the insert share one
    // transaction.
    target->SetAutoCommit(false);
    try {
        // DELETE can be rolled back, whereas H2's TRUNCATE TABLE commits.
        target->ExecuteSQL(u"delete from "_s + QuoteH2Identifier(tableName));
        // Without a column list the values go in by position, so both tables need the same columns
        // in the same order.
        target->ExecuteSQL(u"insert into "_s + QuoteH2Identifier(tableName) + u" select * from "_s
            + QuoteH2Identifier(linkName));
        target->Commit();
    } catch (...) {
        // A failing rollback is only logged, so that the rethrow below passes on the error that
        // stopped the copy.
        try {
            target->Rollback();
        } catch (const std::exception &e) {
            qCDebug(lcDatabase) << "H2 table copy: rollback failed:" << GetExceptionMessage(e);
        }
        throw;
    }
    // Closing the connection drops the temporary link.
    target.reset();
}

#include "moc_zub_h2_tools.cpp"
