#include "database/zub_h2_warm_up.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"
#include "database/java/zub_jni_values.h"

#include "foundation/core/zub_exception.h"

#include <QByteArray>
#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace
{

// The worker's two databases: a private one, and a named one that the
// private one links a table of, as a catalogue links its user tables. Both
// are in memory and go with their last connection.
constexpr char kPrivateUrl[] = "jdbc:h2:mem:";
constexpr char kLinkedUrl[] = "jdbc:h2:mem:zub_engine_warm_up";

// What opening a catalogue runs: tables and indexes made from their
// definitions, keyed reads, the information schema, a linked table.
constexpr const char *kLinkedStatements[] = {
    "CREATE TABLE USERDATA(ID VARCHAR(24) NOT NULL PRIMARY KEY, TEXT VARCHAR(80), N INTEGER)",
    "INSERT INTO USERDATA VALUES ('1', 'a', 1)",
};
constexpr const char *kPrivateStatements[] = {
    "CREATE TABLE PARTS(ID VARCHAR(24) NOT NULL, VER VARCHAR(10) NOT NULL, "
    "NAME VARCHAR_IGNORECASE(80), N INTEGER, D DOUBLE PRECISION, T TIMESTAMP, M CLOB, B BLOB, "
    "PRIMARY KEY (ID, VER))",
    "CREATE INDEX PARTS_N ON PARTS(N, NAME)",
    "INSERT INTO PARTS VALUES ('1', '0', 'a', 1, 1.5, CURRENT_TIMESTAMP, 'm', X'00')",
};
constexpr const char *kPrivateQueries[] = {
    "SELECT * FROM PARTS WHERE 1=2",
    "SELECT * FROM PARTS WHERE ID = '1' AND VER = '0' ORDER BY N, NAME",
    "SELECT P.ID, L.TEXT FROM PARTS P LEFT JOIN LINKED L ON L.ID = P.ID WHERE P.NAME LIKE 'A%'",
    "SELECT COUNT(*) FROM PARTS",
    "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'PARTS' "
    "AND DATA_TYPE = 'VARCHAR_IGNORECASE'",
    "SELECT INDEX_NAME FROM INFORMATION_SCHEMA.INDEXES WHERE TABLE_NAME = 'PARTS'",
};

// The kind of query the pages run most: bound key values, sorted.
constexpr char kPreparedQuery[] = "SELECT * FROM PARTS WHERE ID = ? ORDER BY VER, N";

// The java.sql calls the worker makes: those the JDBC wrappers make when the
// catalogue opens (scrollable prepared statements, results read as texts with
// their column types, the table list of the metadata). Its connections come
// from the H2 driver itself: the driver manager's first use, which looks
// through the class path for drivers, is left to the catalogue's opening on
// the main thread, beside the worker. The worker binds its calls on its own
// thread, with its own argument list: the wrappers' shared lists and table
// belong to the main thread, which opens the catalogue at the same time.
const char *const kClassNames[] = {
    "org/h2/Driver",
    "java/util/Properties",
    "java/sql/Connection",
    "java/sql/Statement",
    "java/sql/PreparedStatement",
    "java/sql/ResultSet",
    "java/sql/ResultSetMetaData",
    "java/sql/DatabaseMetaData",
};

const TJavaMethodRow kMethodRows[] = {
    { "org/h2/Driver", "Static", "load", "()Lorg/h2/Driver;" },
    { "org/h2/Driver", "Dynamic", "connect",
        "(Ljava/lang/String;Ljava/util/Properties;)Ljava/sql/Connection;" },
    { "java/util/Properties", "Dynamic", "<init>", "()V" },
    { "java/sql/Connection", "Dynamic", "close", "()V" },
    { "java/sql/Connection", "Dynamic", "createStatement", "()Ljava/sql/Statement;" },
    { "java/sql/Connection", "Dynamic", "prepareStatement",
        "(Ljava/lang/String;II)Ljava/sql/PreparedStatement;" },
    { "java/sql/Connection", "Dynamic", "getMetaData", "()Ljava/sql/DatabaseMetaData;" },
    { "java/sql/Statement", "Dynamic", "execute", "(Ljava/lang/String;)Z" },
    { "java/sql/Statement", "Dynamic", "close", "()V" },
    { "java/sql/PreparedStatement", "Dynamic", "setString", "(ILjava/lang/String;)V" },
    { "java/sql/PreparedStatement", "Dynamic", "executeQuery", "()Ljava/sql/ResultSet;" },
    { "java/sql/ResultSet", "Dynamic", "next", "()Z" },
    { "java/sql/ResultSet", "Dynamic", "getString", "(I)Ljava/lang/String;" },
    { "java/sql/ResultSet", "Dynamic", "getMetaData", "()Ljava/sql/ResultSetMetaData;" },
    { "java/sql/ResultSet", "Dynamic", "close", "()V" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnCount", "()I" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnName", "(I)Ljava/lang/String;" },
    { "java/sql/ResultSetMetaData", "Dynamic", "getColumnType", "(I)I" },
    { "java/sql/DatabaseMetaData", "Dynamic", "getTables",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)"
        "Ljava/sql/ResultSet;" },
};

enum TMethod {
    mLoadDriver,
    mConnect,
    mNewProperties,
    mConnectionClose,
    mCreateStatement,
    mPrepareStatement,
    mGetMetaData,
    mExecute,
    mStatementClose,
    mSetString,
    mExecuteQuery,
    mNext,
    mGetString,
    mResultMetaData,
    mResultClose,
    mColumnCount,
    mColumnName,
    mColumnType,
    mGetTables,
};

// java.sql.ResultSet.TYPE_SCROLL_INSENSITIVE and CONCUR_READ_ONLY, as the
// wrappers prepare their statements.
constexpr int kTypeScrollInsensitive = 1004;
constexpr int kConcurReadOnly = 1007;

// The worker's calls. A Java error is raised as a plain QKException (no fail
// log, no hooks: a failed warm-up only costs the time it would have saved).
class TWarmUpCalls
{
public:
    TWarmUpCalls()
        : m_env(GetJavaEnv())
    {
        BindJavaMethods(kClassNames, m_classes, kMethodRows, m_methods);
    }
    ~TWarmUpCalls()
    {
        m_args.Clear();
        ReleaseJavaClasses(m_classes);
    }
    TWarmUpCalls(const TWarmUpCalls &) = delete;
    TWarmUpCalls &operator=(const TWarmUpCalls &) = delete;

    // A connection to url (a local reference the caller holds).
    jobject Connect(const char *url)
    {
        TJavaLocalRef driver(Checked(m_env->CallStaticObjectMethod(
            FindBoundJavaClass(m_classes, kClassNames, "org/h2/Driver"), m_methods[mLoadDriver])));
        TJavaLocalRef properties(Checked(m_env->NewObject(
            FindBoundJavaClass(m_classes, kClassNames, "java/util/Properties"),
            m_methods[mNewProperties])));
        m_args.Clear();
        m_args.AddString(QString::fromLatin1(url));
        m_args.AddObject(properties.Get(), false);
        return Checked(
            m_env->CallObjectMethodA(driver.Get(), m_methods[mConnect], m_args.GetArgs()));
    }

    void Close(jobject object, TMethod closeMethod)
    {
        m_env->CallVoidMethod(object, m_methods[closeMethod]);
        RaisePendingJavaException();
    }

    void Execute(jobject connection, const char *sql)
    {
        TJavaLocalRef statement(
            Checked(m_env->CallObjectMethod(connection, m_methods[mCreateStatement])));
        m_args.Clear();
        m_args.AddString(QString::fromLatin1(sql));
        m_env->CallBooleanMethodA(statement.Get(), m_methods[mExecute], m_args.GetArgs());
        m_args.Clear();
        RaisePendingJavaException();
        Close(statement.Get(), mStatementClose);
    }

    // A prepared query, with a text for its parameter when it has one; its
    // columns and rows read as the wrappers read a result.
    void Query(jobject connection, const char *sql, const char *parameter = nullptr)
    {
        m_args.Clear();
        m_args.AddString(QString::fromLatin1(sql));
        m_args.AddInt(kTypeScrollInsensitive);
        m_args.AddInt(kConcurReadOnly);
        TJavaLocalRef statement(Checked(m_env->CallObjectMethodA(
            connection, m_methods[mPrepareStatement], m_args.GetArgs())));
        if (parameter != nullptr) {
            m_args.Clear();
            m_args.AddInt(1);
            m_args.AddString(QString::fromLatin1(parameter));
            m_env->CallVoidMethodA(statement.Get(), m_methods[mSetString], m_args.GetArgs());
            RaisePendingJavaException();
        }
        m_args.Clear();
        TJavaLocalRef result(
            Checked(m_env->CallObjectMethod(statement.Get(), m_methods[mExecuteQuery])));
        ReadColumns(result.Get());
        ReadRows(result.Get());
        Close(statement.Get(), mStatementClose);
    }

    // The table list of the metadata, as the linking of the user tables
    // reads it.
    void ListTables(jobject connection)
    {
        TJavaLocalRef metaData(
            Checked(m_env->CallObjectMethod(connection, m_methods[mGetMetaData])));
        m_args.Clear();
        m_args.AddNull();
        m_args.AddNull();
        m_args.AddNull();
        m_args.AddStringArray({ u"TABLE"_s });
        TJavaLocalRef result(Checked(
            m_env->CallObjectMethodA(metaData.Get(), m_methods[mGetTables], m_args.GetArgs())));
        m_args.Clear();
        ReadRows(result.Get());
        Close(result.Get(), mResultClose);
    }

private:
    // The result of a call; a Java error or a null result raises.
    jobject Checked(jobject result)
    {
        TJavaLocalRef guard(result);
        RaisePendingJavaException();
        if (result == nullptr)
            throw QKException(u"The H2 warm-up got no result"_s);
        return guard.Release();
    }

    void ReadColumns(jobject result)
    {
        TJavaLocalRef columns(Checked(m_env->CallObjectMethod(result, m_methods[mResultMetaData])));
        const jint count = m_env->CallIntMethod(columns.Get(), m_methods[mColumnCount]);
        RaisePendingJavaException();
        for (jint i = 1; i <= count; ++i) {
            TJavaLocalRef name(m_env->CallObjectMethod(columns.Get(), m_methods[mColumnName], i));
            m_env->CallIntMethod(columns.Get(), m_methods[mColumnType], i);
            RaisePendingJavaException();
        }
    }

    // Every row's first column as a text, as the program reads its rows.
    void ReadRows(jobject result)
    {
        while (true) {
            const jboolean more = m_env->CallBooleanMethod(result, m_methods[mNext]);
            RaisePendingJavaException();
            if (!JBooleanToBool(more))
                return;
            TJavaLocalRef value(m_env->CallObjectMethod(result, m_methods[mGetString], jint(1)));
            RaisePendingJavaException();
        }
    }

    JNIEnv *m_env;
    std::vector<jclass> m_classes;
    std::vector<jmethodID> m_methods;
    TJniParameterList m_args;
};

// A connection of the worker, closed when it goes.
class TWarmUpConnection
{
public:
    TWarmUpConnection(TWarmUpCalls &calls, const char *url)
        : m_calls(calls)
        , m_connection(calls.Connect(url))
    {
    }
    ~TWarmUpConnection()
    {
        try {
            m_calls.Close(m_connection.Get(), mConnectionClose);
        } catch (const std::exception &e) {
            qCDebug(lcDatabase) << "H2 warm-up: close failed:" << GetExceptionMessage(e);
        }
    }
    TWarmUpConnection(const TWarmUpConnection &) = delete;
    TWarmUpConnection &operator=(const TWarmUpConnection &) = delete;
    jobject Get() const { return m_connection.Get(); }

private:
    TWarmUpCalls &m_calls;
    TJavaLocalRef m_connection;
};

// The worker's run; a statement that fails raises.
void RunWarmUp()
{
    TWarmUpCalls calls;
    TWarmUpConnection linked(calls, kLinkedUrl);
    for (const char *sql : kLinkedStatements)
        calls.Execute(linked.Get(), sql);
    TWarmUpConnection own(calls, kPrivateUrl);
    for (const char *sql : kPrivateStatements)
        calls.Execute(own.Get(), sql);
    const QByteArray link = QByteArray("CREATE LOCAL TEMPORARY LINKED TABLE LINKED('org.h2.Driver', '")
        + kLinkedUrl + "', '', '', 'USERDATA')";
    calls.Execute(own.Get(), link.constData());
    for (const char *sql : kPrivateQueries)
        calls.Query(own.Get(), sql);
    calls.Query(own.Get(), kPreparedQuery, "1");
    calls.ListTables(own.Get());
}

struct TWarmUpState {
    std::mutex Lock;
    bool Tried = false;
    bool Started = false;
    std::thread Worker;
    std::atomic<bool> Succeeded { false };

    // A worker still running when the program ends is waited for: the
    // process must not end under a thread inside the VM.
    ~TWarmUpState()
    {
        if (Worker.joinable())
            Worker.join();
    }
};

TWarmUpState &State()
{
    static TWarmUpState state;
    return state;
}

} // namespace

bool StartH2EngineWarmUp()
{
    TWarmUpState &state = State();
    std::lock_guard lock(state.Lock);
    if (state.Tried)
        return state.Started;
    state.Tried = true;
    if (!QFileInfo::exists(SystemH2JarPath()))
        return false;
    try {
        CreateJavaVM();
    } catch (const std::exception &e) {
        qCDebug(lcDatabase).noquote() << "no H2 warm-up:" << GetExceptionMessage(e);
        return false;
    }
    state.Worker = std::thread([&state] {
        try {
            TJavaThreadAttachment attachment;
            RunWarmUp();
            state.Succeeded = true;
            qCDebug(lcDatabase) << "H2 engine warmed up";
        } catch (const std::exception &e) {
            qCDebug(lcDatabase).noquote() << "H2 warm-up failed:" << GetExceptionMessage(e);
            state.Succeeded = false;
        }
    });
    state.Started = true;
    return true;
}

bool WaitForH2EngineWarmUp()
{
    TWarmUpState &state = State();
    std::lock_guard lock(state.Lock);
    if (!state.Started)
        return false;
    if (state.Worker.joinable())
        state.Worker.join();
    return state.Succeeded;
}
