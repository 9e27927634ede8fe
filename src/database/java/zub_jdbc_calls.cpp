#include "database/java/zub_jdbc_calls.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_jdbc.h"
#include "database/java/zub_jni_values.h"
#include "foundation/core/zub_exception.h"

#include <algorithm>
#include <memory>
#include <vector>

// The class file of zq.QKJdbcRows (java/src/zq), built with the program.
extern const unsigned char kZubJdbcRowsClass[];
extern const unsigned int kZubJdbcRowsClassSize;

using namespace Qt::StringLiterals;

namespace
{

const char *const kJdbcClassNames[] = {
    "java/sql/DriverManager",
    "java/sql/Connection",
    "java/sql/DatabaseMetaData",
    "java/sql/Statement",
    "java/sql/PreparedStatement",
    "java/sql/ResultSet",
    "java/sql/ResultSetMetaData",
    "java/io/InputStream",
    "java/io/OutputStream",
    "java/sql/SQLException",
};

enum TJdbcClass {
    jcDriverManager = 0,
    jcSQLException = 9,
};

// The method rows; several are bound for the table's completeness and not
// called.
const TJavaMethodRow kJdbcMethodRows[] = {
    { "java/sql/DriverManager", "Static", "getConnection",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/sql/Connection;" },
    { "java/sql/Connection", "Dynamic", "close", "()V" },
    { "java/sql/Connection", "Dynamic", "isClosed", "()Z" },
    { "java/sql/Connection", "Dynamic", "getCatalog", "()Ljava/lang/String;" },
    { "java/sql/Connection", "Dynamic", "createStatement", "()Ljava/sql/Statement;" },
    { "java/sql/Connection", "Dynamic", "prepareStatement",
        "(Ljava/lang/String;)Ljava/sql/PreparedStatement;" },
    { "java/sql/Connection", "Dynamic", "prepareStatement",
        "(Ljava/lang/String;II)Ljava/sql/PreparedStatement;" },
    { "java/sql/Connection", "Dynamic", "getAutoCommit", "()Z" },
    { "java/sql/Connection", "Dynamic", "setAutoCommit", "(Z)V" },
    { "java/sql/Connection", "Dynamic", "rollback", "()V" },
    { "java/sql/Connection", "Dynamic", "commit", "()V" },
    { "java/sql/Connection", "Dynamic", "getMetaData", "()Ljava/sql/DatabaseMetaData;" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getTables",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)"
        "Ljava/sql/ResultSet;" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getColumns",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)"
        "Ljava/sql/ResultSet;" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getIndexInfo",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZZ)Ljava/sql/ResultSet;" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getDatabaseMajorVersion", "()I" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getDatabaseMinorVersion", "()I" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getDatabaseProductVersion", "()Ljava/lang/String;" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getDriverVersion", "()Ljava/lang/String;" },
    { "java/sql/Statement", "Dynamic", "execute", "(Ljava/lang/String;)Z" },
    { "java/sql/Statement", "Dynamic", "close", "()V" },
    { "java/sql/PreparedStatement", "Dynamic", "setInt", "(II)V" },
    { "java/sql/PreparedStatement", "Dynamic", "setString", "(ILjava/lang/String;)V" },
    { "java/sql/PreparedStatement", "Dynamic", "setBytes", "(I[B)V" },
    { "java/sql/PreparedStatement", "Dynamic", "setObject", "(ILjava/lang/Object;)V" },
    { "java/sql/PreparedStatement", "Dynamic", "executeUpdate", "()I" },
    { "java/sql/PreparedStatement", "Dynamic", "executeQuery", "()Ljava/sql/ResultSet;" },
    { "java/sql/PreparedStatement", "Dynamic", "close", "()V" },
    { "java/sql/ResultSet", "Dynamic", "getMetaData", "()Ljava/sql/ResultSetMetaData;" },
    { "java/sql/ResultSet", "Dynamic", "first", "()Z" },
    { "java/sql/ResultSet", "Dynamic", "next", "()Z" },
    { "java/sql/ResultSet", "Dynamic", "last", "()Z" },
    { "java/sql/ResultSet", "Dynamic", "getRow", "()I" },
    { "java/sql/ResultSet", "Dynamic", "beforeFirst", "()V" },
    { "java/sql/ResultSet", "Dynamic", "absolute", "(I)Z" },
    { "java/sql/ResultSet", "Dynamic", "isLast", "()Z" },
    { "java/sql/ResultSet", "Dynamic", "getString", "(I)Ljava/lang/String;" },
    { "java/sql/ResultSet", "Dynamic", "getString", "(Ljava/lang/String;)Ljava/lang/String;" },
    { "java/sql/ResultSet", "Dynamic", "getInt", "(I)I" },
    { "java/sql/ResultSet", "Dynamic", "getBytes", "(I)[B" },
    { "java/sql/ResultSet", "Dynamic", "getBytes", "(Ljava/lang/String;)[B" },
    { "java/sql/ResultSet", "Dynamic", "getBlob", "(I)Ljava/sql/Blob;" },
    { "java/sql/ResultSet", "Dynamic", "close", "()V" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnCount", "()I" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnName", "(I)Ljava/lang/String;" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnType", "(I)I" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnTypeName", "(I)Ljava/lang/String;" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnDisplaySize", "(I)I" },
    { "java/sql/SQLException", "Dynamic", "getErrorCode", "()I" },
    // Puts a cursor back behind the last row after counting.
    { "java/sql/ResultSet", "Dynamic", "afterLast", "()V" },
    // Batched inserts.
    { "java/sql/PreparedStatement", "Dynamic", "addBatch", "()V" },
    { "java/sql/Statement", "Dynamic", "executeBatch", "()[I" },
    { "java/sql/Statement", "Dynamic", "clearBatch", "()V" },
};

enum TJdbcMethod {
    jmGetConnection = 0,
    jmConnectionClose = 1,
    jmGetCatalog = 3,
    jmCreateStatement = 4,
    jmPrepareStatementScrollable = 6,
    jmSetAutoCommit = 8,
    jmRollback = 9,
    jmCommit = 10,
    jmGetMetaData = 11,
    jmGetTables = 12,
    jmGetIndexInfo = 14,
    jmGetDatabaseProductVersion = 17,
    jmStatementExecute = 19,
    jmStatementClose = 20,
    jmSetInt = 21,
    jmSetString = 22,
    jmSetBytes = 23,
    jmExecuteUpdate = 25,
    jmExecuteQuery = 26,
    jmPreparedStatementClose = 27,
    jmResultGetMetaData = 28,
    jmNext = 30,
    jmLast = 31,
    jmGetRow = 32,
    jmBeforeFirst = 33,
    jmAbsolute = 34,
    jmGetString = 36,
    jmGetStringByName = 37,
    jmGetInt = 38,
    jmGetBytesByName = 40,
    jmResultSetClose = 42,
    jmGetColumnCount = 43,
    jmGetColumnName = 44,
    jmGetColumnType = 45,
    jmGetColumnTypeName = 46,
    jmGetColumnDisplaySize = 47,
    jmGetErrorCode = 48,
    jmAfterLast = 49,
    jmAddBatch = 50,
    jmExecuteBatch = 51,
    jmClearBatch = 52,
};

// java.sql.ResultSet.TYPE_SCROLL_INSENSITIVE and CONCUR_READ_ONLY
constexpr int kTypeScrollInsensitive = 1004;
constexpr int kConcurReadOnly = 1007;

struct TJdbcState {
    std::vector<jclass> Classes;
    std::vector<jmethodID> Methods;
    // The shared argument lists: a general one, one with an integer in slot
    // 0, one with an integer and a string.
    std::unique_ptr<TJniParameterList> General;
    std::unique_ptr<TJniParameterList> OneInt;
    std::unique_ptr<TJniParameterList> IntString;
    TOpenJdbcObjects Open;
    bool HookRegistered = false;
    // The row reader of ours, defined in the VM once for the process (the
    // VM lives as long); tried once.
    jclass RowReader = nullptr;
    jmethodID ReadRows = nullptr;
    bool RowReaderTried = false;
};

TJdbcState &Jdbc()
{
    static TJdbcState state;
    return state;
}

jmethodID Method(TJdbcMethod row)
{
    const auto &methods = Jdbc().Methods;
    if (size_t(row) >= methods.size() || !methods[size_t(row)])
        throw QKException(u"The JDBC classes are not bound"_s);
    return methods[size_t(row)];
}

JNIEnv *Env()
{
    return GetJavaEnv();
}

// The general list, emptied for the next call.
TJniParameterList &General()
{
    TJniParameterList &list = *Jdbc().General;
    list.Clear();
    return list;
}

TJniParameterList &OneInt(int value)
{
    TJniParameterList &list = *Jdbc().OneInt;
    list.SetInt(0, value);
    return list;
}

TJniParameterList &IntString(int value, const QString &text)
{
    TJniParameterList &list = *Jdbc().IntString;
    list.SetInt(0, value);
    list.SetString(1, text);
    return list;
}

void RequireObject(jobject object)
{
    if (!object)
        throw QKException(u"The JDBC object is not open"_s);
}

// The local result of a call as a global reference, counted in counter.
jobject KeepResult(jobject local, int *counter)
{
    TJavaLocalRef guard(local);
    CheckJavaException();
    if (!local)
        return nullptr;
    jobject global = Env()->NewGlobalRef(local);
    if (counter)
        ++*counter;
    return global;
}

QString StringResult(jobject local)
{
    TJavaLocalRef guard(local);
    // the cheap test first: asking for the exception makes a reference
    if (Env()->ExceptionCheck())
        CheckJavaException();
    return JStringToWideString(guard.As<jstring>());
}

// Runs a close method; a Java error of it is swallowed (after its fail log
// entry). The reference is released and the counter lowered in every case.
void CloseObject(jobject &object, TJdbcMethod closeMethod, int &counter)
{
    if (!object)
        return;
    try {
        Env()->CallVoidMethod(object, Method(closeMethod));
        CheckJavaException();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase) << "JDBC close failed:" << GetExceptionMessage(e);
    }
    if (JNIEnv *env = GetJavaVM() ? GetJavaEnv() : nullptr)
        env->DeleteGlobalRef(object);
    object = nullptr;
    --counter;
}

void SqlExceptionHook(jthrowable throwable, EQKJNIException &exception, bool &handled)
{
    const TJdbcState &state = Jdbc();
    if (size_t(jcSQLException) >= state.Classes.size() || !state.Classes[jcSQLException]
        || size_t(jmGetErrorCode) >= state.Methods.size())
        return;
    JNIEnv *env = Env();
    if (env->IsInstanceOf(throwable, state.Classes[jcSQLException]) != JNI_TRUE)
        return;
    exception.JavaClassName = u"java/sql/SQLException"_s;
    exception.ErrorCode = env->CallIntMethod(throwable, state.Methods[jmGetErrorCode]);
    if (env->ExceptionCheck())
        env->ExceptionClear();
    handled = true;
}

// Defines zq.QKJdbcRows in the VM through the system class loader (which sees
// java.sql) and binds its method; a failure is traced and leaves the reads
// cell by cell.
bool BindRowReader()
{
    TJdbcState &state = Jdbc();
    if (state.RowReaderTried)
        return state.ReadRows != nullptr;
    state.RowReaderTried = true;
    JNIEnv *env = Env();
    TJavaLocalRef loaderClass(env->FindClass("java/lang/ClassLoader"));
    jmethodID systemLoader = loaderClass.Get()
        ? env->GetStaticMethodID(loaderClass.As<jclass>(), "getSystemClassLoader",
              "()Ljava/lang/ClassLoader;")
        : nullptr;
    TJavaLocalRef loader(systemLoader
            ? env->CallStaticObjectMethod(loaderClass.As<jclass>(), systemLoader)
            : nullptr);
    TJavaLocalRef reader(loader.Get() && !env->ExceptionCheck()
            ? env->DefineClass("zq/QKJdbcRows", loader.Get(),
                  reinterpret_cast<const jbyte *>(kZubJdbcRowsClass), jsize(kZubJdbcRowsClassSize))
            : nullptr);
    jmethodID readRows = reader.Get() && !env->ExceptionCheck()
        ? env->GetStaticMethodID(reader.As<jclass>(), "readRows",
              "(Ljava/sql/ResultSet;[ZI[I)Ljava/lang/String;")
        : nullptr;
    if (env->ExceptionCheck() || !readRows) {
        env->ExceptionClear();
        qCWarning(lcDatabase) << "the row reader cannot be defined in the Java VM; rows are read"
                                 " cell by cell";
        return false;
    }
    state.RowReader = static_cast<jclass>(env->NewGlobalRef(reader.Get()));
    state.ReadRows = readRows;
    return true;
}

} // namespace

// --- bridge routines --------------------------------------------------------

void BindJdbcClasses()
{
    QString previous;
    SetJavaSystemProperty(u"h2.bindAddress"_s, u"localhost"_s, previous);
    TJdbcState &state = Jdbc();
    // Every binding takes new global references; the former ones go.
    ReleaseJavaClasses(state.Classes);
    BindJavaMethods(kJdbcClassNames, state.Classes, kJdbcMethodRows, state.Methods);
    if (!state.General)
        state.General = std::make_unique<TJniParameterList>();
    if (!state.OneInt) {
        state.OneInt = std::make_unique<TJniParameterList>();
        state.OneInt->AddInt(0);
    }
    if (!state.IntString) {
        state.IntString = std::make_unique<TJniParameterList>();
        state.IntString->AddInt(0);
        state.IntString->AddString(QString());
    }
}

void InitJdbcBridge()
{
    TJdbcState &state = Jdbc();
    if (state.HookRegistered)
        return;
    AddJavaExceptionHook(&SqlExceptionHook);
    state.HookRegistered = true;
}

void ReportOpenJdbcObjects()
{
    TJdbcState &state = Jdbc();
    state.General.reset();
    state.OneInt.reset();
    state.IntString.reset();
    const auto report = [](const char *what, int count) {
        if (count == 0)
            return;
        const QString line = QString::fromLatin1(what) + QString::number(count);
        DebugLog(line);
        qCDebug(lcDatabase) << line;
    };
    report("Open JDBC Connections: ", state.Open.Connections);
    report("Open JDBC Statements: ", state.Open.Statements);
    report("Open JDBC PreparedStatements: ", state.Open.PreparedStatements);
    report("Open JDBC ResultSets: ", state.Open.ResultSets);
}

TOpenJdbcObjects OpenJdbcObjects()
{
    return Jdbc().Open;
}

namespace jdbc
{

// --- Connection -------------------------------------------------------------

jobject GetConnection(const QString &url, const QString &user, const QString &password)
{
    TJniParameterList &args = General();
    args.AddString(url);
    args.AddString(user);
    args.AddString(password);
    const jobject local = Env()->CallStaticObjectMethodA(
        Jdbc().Classes.at(jcDriverManager), Method(jmGetConnection), args.GetArgs());
    args.Clear();
    return KeepResult(local, &Jdbc().Open.Connections);
}

void CloseConnection(jobject &connection)
{
    CloseObject(connection, jmConnectionClose, Jdbc().Open.Connections);
}

QString GetCatalog(jobject connection)
{
    RequireObject(connection);
    return StringResult(Env()->CallObjectMethod(connection, Method(jmGetCatalog)));
}

jobject CreateStatement(jobject connection)
{
    RequireObject(connection);
    return KeepResult(
        Env()->CallObjectMethod(connection, Method(jmCreateStatement)), &Jdbc().Open.Statements);
}

jobject PrepareStatement(jobject connection, const QString &sql)
{
    RequireObject(connection);
    TJniParameterList &args = General();
    args.AddString(sql);
    args.AddInt(kTypeScrollInsensitive);
    args.AddInt(kConcurReadOnly);
    const jobject local = Env()->CallObjectMethodA(
        connection, Method(jmPrepareStatementScrollable), args.GetArgs());
    args.Clear();
    return KeepResult(local, &Jdbc().Open.PreparedStatements);
}

void SetAutoCommit(jobject connection, bool autoCommit)
{
    RequireObject(connection);
    TJniParameterList &args = General();
    args.AddBoolean(autoCommit);
    Env()->CallVoidMethodA(connection, Method(jmSetAutoCommit), args.GetArgs());
    args.Clear();
    CheckJavaException();
}

void Commit(jobject connection)
{
    RequireObject(connection);
    Env()->CallVoidMethod(connection, Method(jmCommit));
    CheckJavaException();
}

void Rollback(jobject connection)
{
    RequireObject(connection);
    Env()->CallVoidMethod(connection, Method(jmRollback));
    CheckJavaException();
}

jobject GetMetaData(jobject connection)
{
    RequireObject(connection);
    return KeepResult(Env()->CallObjectMethod(connection, Method(jmGetMetaData)), nullptr);
}

// --- DatabaseMetaData -------------------------------------------------------

namespace
{

void AddStringOrNull(TJniParameterList &args, const QString &text)
{
    if (text.isEmpty())
        args.AddNull();
    else
        args.AddString(text);
}

} // namespace

jobject GetTables(jobject metaData, const QString &catalog)
{
    RequireObject(metaData);
    TJniParameterList &args = General();
    AddStringOrNull(args, catalog);
    args.AddNull();
    args.AddNull();
    args.AddStringArray({ u"TABLE"_s });
    const jobject local = Env()->CallObjectMethodA(metaData, Method(jmGetTables), args.GetArgs());
    args.Clear();
    return KeepResult(local, &Jdbc().Open.ResultSets);
}

jobject GetIndexInfo(
    jobject metaData, const QString &catalog, const QString &schema, const QString &table)
{
    RequireObject(metaData);
    TJniParameterList &args = General();
    AddStringOrNull(args, catalog);
    AddStringOrNull(args, schema);
    AddStringOrNull(args, table);
    args.AddBoolean(false);
    args.AddBoolean(false);
    const jobject local
        = Env()->CallObjectMethodA(metaData, Method(jmGetIndexInfo), args.GetArgs());
    args.Clear();
    return KeepResult(local, &Jdbc().Open.ResultSets);
}

QString GetDatabaseProductVersion(jobject metaData)
{
    RequireObject(metaData);
    return StringResult(Env()->CallObjectMethod(metaData, Method(jmGetDatabaseProductVersion)));
}

// --- Statement --------------------------------------------------------------

void StatementExecute(jobject statement, const QString &sql)
{
    RequireObject(statement);
    TJniParameterList &args = General();
    args.AddString(sql);
    Env()->CallBooleanMethodA(statement, Method(jmStatementExecute), args.GetArgs());
    args.Clear();
    CheckJavaException();
}

void CloseStatement(jobject &statement)
{
    CloseObject(statement, jmStatementClose, Jdbc().Open.Statements);
}

// --- PreparedStatement ------------------------------------------------------

void SetInt(jobject statement, int index, qint32 value)
{
    RequireObject(statement);
    TJniParameterList &args = General();
    args.AddInt(index);
    args.AddInt(value);
    Env()->CallVoidMethodA(statement, Method(jmSetInt), args.GetArgs());
    CheckJavaException();
}

void SetString(jobject statement, int index, const QString &text)
{
    RequireObject(statement);
    Env()->CallVoidMethodA(statement, Method(jmSetString), IntString(index, text).GetArgs());
    CheckJavaException();
}

void SetBytes(jobject statement, int index, jbyteArray bytes)
{
    RequireObject(statement);
    TJniParameterList &args = General();
    args.AddInt(index);
    args.AddObject(bytes, false);
    Env()->CallVoidMethodA(statement, Method(jmSetBytes), args.GetArgs());
    args.Clear();
    CheckJavaException();
}

int ExecuteUpdate(jobject statement)
{
    RequireObject(statement);
    const int count = Env()->CallIntMethod(statement, Method(jmExecuteUpdate));
    CheckJavaException();
    return count;
}

void AddBatch(jobject statement)
{
    RequireObject(statement);
    Env()->CallVoidMethod(statement, Method(jmAddBatch));
    CheckJavaException();
}

int ExecuteBatch(jobject statement)
{
    RequireObject(statement);
    JNIEnv *env = Env();
    const auto counts = static_cast<jintArray>(env->CallObjectMethod(statement, Method(jmExecuteBatch)));
    CheckJavaException();
    if (!counts)
        return 0;
    const jsize size = env->GetArrayLength(counts);
    env->DeleteLocalRef(counts);
    return int(size);
}

void ClearBatch(jobject statement)
{
    RequireObject(statement);
    Env()->CallVoidMethod(statement, Method(jmClearBatch));
    CheckJavaException();
}

jobject ExecuteQuery(jobject statement)
{
    RequireObject(statement);
    return KeepResult(
        Env()->CallObjectMethod(statement, Method(jmExecuteQuery)), &Jdbc().Open.ResultSets);
}

void ClosePreparedStatement(jobject &statement)
{
    CloseObject(statement, jmPreparedStatementClose, Jdbc().Open.PreparedStatements);
}

// --- ResultSet --------------------------------------------------------------

jobject GetResultMetaData(jobject resultSet)
{
    RequireObject(resultSet);
    return KeepResult(Env()->CallObjectMethod(resultSet, Method(jmResultGetMetaData)), nullptr);
}

bool Next(jobject resultSet)
{
    RequireObject(resultSet);
    const jboolean result = Env()->CallBooleanMethod(resultSet, Method(jmNext));
    CheckJavaException();
    return JBooleanToBool(result);
}

bool Last(jobject resultSet)
{
    RequireObject(resultSet);
    const jboolean result = Env()->CallBooleanMethod(resultSet, Method(jmLast));
    CheckJavaException();
    return JBooleanToBool(result);
}

int GetRow(jobject resultSet)
{
    RequireObject(resultSet);
    const int row = Env()->CallIntMethod(resultSet, Method(jmGetRow));
    CheckJavaException();
    return row;
}

void BeforeFirst(jobject resultSet)
{
    RequireObject(resultSet);
    Env()->CallVoidMethod(resultSet, Method(jmBeforeFirst));
    CheckJavaException();
}

void AfterLast(jobject resultSet)
{
    RequireObject(resultSet);
    Env()->CallVoidMethod(resultSet, Method(jmAfterLast));
    CheckJavaException();
}

bool Absolute(jobject resultSet, int row)
{
    RequireObject(resultSet);
    const jboolean result
        = Env()->CallBooleanMethodA(resultSet, Method(jmAbsolute), OneInt(row).GetArgs());
    CheckJavaException();
    return JBooleanToBool(result);
}

QString GetString(jobject resultSet, int index)
{
    RequireObject(resultSet);
    return StringResult(
        Env()->CallObjectMethodA(resultSet, Method(jmGetString), OneInt(index).GetArgs()));
}

QString GetStringByName(jobject resultSet, const QString &column)
{
    RequireObject(resultSet);
    TJniParameterList &args = General();
    args.AddString(column);
    const jobject local
        = Env()->CallObjectMethodA(resultSet, Method(jmGetStringByName), args.GetArgs());
    args.Clear();
    return StringResult(local);
}

bool ReadRows(jobject resultSet, const std::vector<jboolean> &read, int maxRows,
    std::vector<QString> &cells, int &rows, bool &ended, int &firstRow)
{
    RequireObject(resultSet);
    if (!BindRowReader())
        return false;
    JNIEnv *env = Env();
    const jsize columns = jsize(read.size());
    // the row reader's layout: its head, then a length per cell
    constexpr jsize head = 3;
    const jsize layoutSize = head + jsize(maxRows) * columns;
    TJavaLocalRef readArray(env->NewBooleanArray(columns));
    TJavaLocalRef layoutArray(readArray.Get() ? env->NewIntArray(layoutSize) : nullptr);
    if (!layoutArray.Get()) {
        CheckJavaException();
        throw QKException(u"No memory for a batch of %1 rows in the Java VM"_s.arg(maxRows));
    }
    env->SetBooleanArrayRegion(readArray.As<jbooleanArray>(), 0, columns, read.data());
    TJavaLocalRef texts(env->CallStaticObjectMethod(Jdbc().RowReader, Jdbc().ReadRows,
        resultSet, readArray.Get(), jint(maxRows), layoutArray.Get()));
    CheckJavaException();
    std::vector<jint> layout(static_cast<size_t>(layoutSize));
    env->GetIntArrayRegion(layoutArray.As<jintArray>(), 0, layoutSize, layout.data());
    rows = std::clamp(int(layout[0]), 0, maxRows);
    ended = layout[1] != 0;
    firstRow = layout[2];
    const jsize length = texts.Get() ? env->GetStringLength(texts.As<jstring>()) : 0;
    const jchar *chars
        = length > 0 ? env->GetStringCritical(texts.As<jstring>(), nullptr) : nullptr;
    if (length > 0 && !chars)
        throw QKException(u"The texts of a batch of rows could not be read from the Java VM"_s);
    cells.clear();
    cells.reserve(size_t(rows) * size_t(columns));
    // A column often repeats its text from row to row (the assembly's
    // number, a version), and a row one column's text in another (a key
    // and the joined table's key): such a cell shares the text already
    // made instead of a copy of its own.
    const auto sameText = [](const QString &made, const jchar *text, jint size) {
        return made.size() == size
            && std::equal(text, text + size, reinterpret_cast<const jchar *>(made.constData()));
    };
    const size_t width = size_t(columns);
    // how far back in its row a cell looks for its text
    constexpr size_t SharedColumnsBack = 16;
    jsize at = 0;
    bool fits = true;
    for (size_t i = 0; fits && i < size_t(rows) * width; ++i) {
        const jint cell = layout[head + i];
        if (cell < 0) {
            cells.emplace_back();
            continue;
        }
        fits = cell <= length - at;
        if (!fits)
            break;
        const jchar *text = chars + at;
        at += cell;
        // an empty text allocates nothing (and a NULL's text must stay
        // apart from it)
        const QString *shared = nullptr;
        if (cell > 0 && i >= width && sameText(cells[i - width], text, cell))
            shared = &cells[i - width];
        for (size_t c = std::max(i - i % width, i - std::min<size_t>(i, SharedColumnsBack));
             !shared && cell > 0 && c < i; ++c) {
            if (sameText(cells[c], text, cell))
                shared = &cells[c];
        }
        if (shared) {
            // the cells' room is reserved: the text shared stays in place
            cells.push_back(*shared);
            continue;
        }
        // as JStringToWideString makes a text of this length
        QString made(cell, Qt::Uninitialized);
        std::copy_n(text, cell, reinterpret_cast<jchar *>(made.data()));
        cells.push_back(std::move(made));
    }
    if (chars)
        env->ReleaseStringCritical(texts.As<jstring>(), chars);
    if (!fits)
        throw QKException(u"The row reader's texts do not match their lengths"_s);
    return true;
}

qint32 GetInt(jobject resultSet, int index)
{
    RequireObject(resultSet);
    const qint32 value
        = Env()->CallIntMethodA(resultSet, Method(jmGetInt), OneInt(index).GetArgs());
    CheckJavaException();
    return value;
}

jbyteArray GetBytesByName(jobject resultSet, const QString &column)
{
    RequireObject(resultSet);
    TJniParameterList &args = General();
    args.AddString(column);
    TJavaLocalRef bytes(
        Env()->CallObjectMethodA(resultSet, Method(jmGetBytesByName), args.GetArgs()));
    args.Clear();
    CheckJavaException();
    return static_cast<jbyteArray>(bytes.Release());
}

void CloseResultSet(jobject &resultSet)
{
    CloseObject(resultSet, jmResultSetClose, Jdbc().Open.ResultSets);
}

// --- ResultSetMetaData ------------------------------------------------------

int GetColumnCount(jobject metaData)
{
    RequireObject(metaData);
    const int count = Env()->CallIntMethod(metaData, Method(jmGetColumnCount));
    CheckJavaException();
    return count;
}

QString GetColumnName(jobject metaData, int index)
{
    RequireObject(metaData);
    return StringResult(
        Env()->CallObjectMethodA(metaData, Method(jmGetColumnName), OneInt(index).GetArgs()));
}

int GetColumnType(jobject metaData, int index)
{
    RequireObject(metaData);
    const int type
        = Env()->CallIntMethodA(metaData, Method(jmGetColumnType), OneInt(index).GetArgs());
    CheckJavaException();
    return type;
}

QString GetColumnTypeName(jobject metaData, int index)
{
    RequireObject(metaData);
    return StringResult(
        Env()->CallObjectMethodA(metaData, Method(jmGetColumnTypeName), OneInt(index).GetArgs()));
}

int GetColumnDisplaySize(jobject metaData, int index)
{
    RequireObject(metaData);
    const int size
        = Env()->CallIntMethodA(metaData, Method(jmGetColumnDisplaySize), OneInt(index).GetArgs());
    CheckJavaException();
    return size;
}

void ReleaseObject(jobject &object)
{
    if (object && GetJavaVM())
        GetJavaEnv()->DeleteGlobalRef(object);
    object = nullptr;
}

} // namespace jdbc
