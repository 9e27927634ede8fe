#include "database/zub_h2_warm_up.h"

#include "database/database_logging.h"
#include "database/java/zub_java_bridge.h"
#include "database/java/zub_java_runtime.h"

#include "foundation/core/zub_exception.h"

#include <QByteArray>
#include <QFileInfo>

#include <atomic>
#include <mutex>
#include <thread>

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

// A local reference of the worker's environment, deleted with its holder.
class TLocal
{
public:
    TLocal(JNIEnv *env, jobject object)
        : m_env(env)
        , m_object(object)
    {
    }
    ~TLocal()
    {
        if (m_object != nullptr)
            m_env->DeleteLocalRef(m_object);
    }
    TLocal(const TLocal &) = delete;
    TLocal &operator=(const TLocal &) = delete;
    jobject Get() const { return m_object; }

private:
    JNIEnv *m_env;
    jobject m_object;
};

// The JDBC calls of the worker, bound on its own thread (the bridge's
// bindings belong to the main thread).
class TWarmUpCalls
{
public:
    explicit TWarmUpCalls(JNIEnv *env)
        : m_env(env)
    {
    }

    // False with the pending Java exception cleared.
    bool Ok()
    {
        if (!m_env->ExceptionCheck())
            return true;
        m_env->ExceptionClear();
        return false;
    }

    bool Bind()
    {
        m_driver = Class("org/h2/Driver");
        m_properties = Class("java/util/Properties");
        m_connectionClass = Class("java/sql/Connection");
        m_statementClass = Class("java/sql/Statement");
        m_resultClass = Class("java/sql/ResultSet");
        m_metaDataClass = Class("java/sql/DatabaseMetaData");
        m_preparedClass = Class("java/sql/PreparedStatement");
        m_resultMetaDataClass = Class("java/sql/ResultSetMetaData");
        if (!m_driver || !m_properties || !m_connectionClass || !m_statementClass || !m_resultClass
            || !m_metaDataClass || !m_preparedClass || !m_resultMetaDataClass)
            return false;
        m_load = m_env->GetStaticMethodID(m_driver, "load", "()Lorg/h2/Driver;");
        m_connect = m_env->GetMethodID(
            m_driver, "connect", "(Ljava/lang/String;Ljava/util/Properties;)Ljava/sql/Connection;");
        m_newProperties = m_env->GetMethodID(m_properties, "<init>", "()V");
        m_createStatement
            = m_env->GetMethodID(m_connectionClass, "createStatement", "()Ljava/sql/Statement;");
        m_getMetaData
            = m_env->GetMethodID(m_connectionClass, "getMetaData", "()Ljava/sql/DatabaseMetaData;");
        m_closeConnection = m_env->GetMethodID(m_connectionClass, "close", "()V");
        m_execute = m_env->GetMethodID(m_statementClass, "execute", "(Ljava/lang/String;)Z");
        m_executeQuery = m_env->GetMethodID(
            m_statementClass, "executeQuery", "(Ljava/lang/String;)Ljava/sql/ResultSet;");
        m_closeStatement = m_env->GetMethodID(m_statementClass, "close", "()V");
        m_next = m_env->GetMethodID(m_resultClass, "next", "()Z");
        m_getString = m_env->GetMethodID(m_resultClass, "getString", "(I)Ljava/lang/String;");
        m_closeResult = m_env->GetMethodID(m_resultClass, "close", "()V");
        m_getTables = m_env->GetMethodID(m_metaDataClass, "getTables",
            "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;[Ljava/lang/String;)"
            "Ljava/sql/ResultSet;");
        m_prepare = m_env->GetMethodID(m_connectionClass, "prepareStatement",
            "(Ljava/lang/String;)Ljava/sql/PreparedStatement;");
        m_setString = m_env->GetMethodID(m_preparedClass, "setString", "(ILjava/lang/String;)V");
        m_executePrepared
            = m_env->GetMethodID(m_preparedClass, "executeQuery", "()Ljava/sql/ResultSet;");
        m_resultMetaData
            = m_env->GetMethodID(m_resultClass, "getMetaData", "()Ljava/sql/ResultSetMetaData;");
        m_columnCount = m_env->GetMethodID(m_resultMetaDataClass, "getColumnCount", "()I");
        m_columnType = m_env->GetMethodID(m_resultMetaDataClass, "getColumnType", "(I)I");
        return Ok() && m_load && m_connect && m_newProperties && m_createStatement && m_getMetaData
            && m_closeConnection && m_execute && m_executeQuery && m_closeStatement && m_next
            && m_getString && m_closeResult && m_getTables && m_prepare && m_setString
            && m_executePrepared && m_resultMetaData && m_columnCount && m_columnType;
    }

    ~TWarmUpCalls()
    {
        for (jclass c : { m_driver, m_properties, m_connectionClass, m_statementClass,
                 m_resultClass, m_metaDataClass, m_preparedClass, m_resultMetaDataClass }) {
            if (c != nullptr)
                m_env->DeleteLocalRef(c);
        }
    }

    // A connection to url (a local reference), or null.
    jobject Connect(const char *url)
    {
        TLocal driver(m_env, m_env->CallStaticObjectMethod(m_driver, m_load));
        if (!Ok() || driver.Get() == nullptr)
            return nullptr;
        TLocal properties(m_env, m_env->NewObject(m_properties, m_newProperties));
        TLocal text(m_env, m_env->NewStringUTF(url));
        if (!Ok())
            return nullptr;
        jobject connection
            = m_env->CallObjectMethod(driver.Get(), m_connect, text.Get(), properties.Get());
        return Ok() ? connection : nullptr;
    }

    void Close(jobject connection)
    {
        m_env->CallVoidMethod(connection, m_closeConnection);
        Ok();
    }

    bool Execute(jobject connection, const char *sql)
    {
        TLocal statement(m_env, m_env->CallObjectMethod(connection, m_createStatement));
        if (!Ok() || statement.Get() == nullptr)
            return false;
        TLocal text(m_env, m_env->NewStringUTF(sql));
        m_env->CallBooleanMethod(statement.Get(), m_execute, text.Get());
        const bool ok = Ok();
        m_env->CallVoidMethod(statement.Get(), m_closeStatement);
        return Ok() && ok;
    }

    bool Query(jobject connection, const char *sql)
    {
        TLocal statement(m_env, m_env->CallObjectMethod(connection, m_createStatement));
        if (!Ok() || statement.Get() == nullptr)
            return false;
        TLocal text(m_env, m_env->NewStringUTF(sql));
        TLocal result(m_env, m_env->CallObjectMethod(statement.Get(), m_executeQuery, text.Get()));
        bool ok = Ok() && result.Get() != nullptr && ReadRows(result.Get());
        m_env->CallVoidMethod(statement.Get(), m_closeStatement);
        return Ok() && ok;
    }

    // A prepared query with one text parameter, its result's columns read as
    // the program reads a result's types.
    bool QueryPrepared(jobject connection, const char *sql, const char *parameter)
    {
        TLocal text(m_env, m_env->NewStringUTF(sql));
        TLocal statement(m_env, m_env->CallObjectMethod(connection, m_prepare, text.Get()));
        if (!Ok() || statement.Get() == nullptr)
            return false;
        TLocal value(m_env, m_env->NewStringUTF(parameter));
        m_env->CallVoidMethod(statement.Get(), m_setString, jint(1), value.Get());
        bool ok = Ok();
        TLocal result(
            m_env, ok ? m_env->CallObjectMethod(statement.Get(), m_executePrepared) : nullptr);
        ok = Ok() && ok && result.Get() != nullptr;
        if (ok) {
            TLocal columns(m_env, m_env->CallObjectMethod(result.Get(), m_resultMetaData));
            ok = Ok() && columns.Get() != nullptr;
            const jint count = ok ? m_env->CallIntMethod(columns.Get(), m_columnCount) : 0;
            ok = Ok() && ok;
            for (jint i = 1; ok && i <= count; ++i) {
                m_env->CallIntMethod(columns.Get(), m_columnType, i);
                ok = Ok();
            }
            ok = ok && ReadRows(result.Get());
        }
        m_env->CallVoidMethod(statement.Get(), m_closeStatement);
        return Ok() && ok;
    }

    // The table list of the database's metadata, as the linking of the
    // user tables reads it.
    bool ListTables(jobject connection)
    {
        TLocal metaData(m_env, m_env->CallObjectMethod(connection, m_getMetaData));
        if (!Ok() || metaData.Get() == nullptr)
            return false;
        TLocal pattern(m_env, m_env->NewStringUTF("%"));
        TLocal result(m_env,
            m_env->CallObjectMethod(
                metaData.Get(), m_getTables, nullptr, nullptr, pattern.Get(), nullptr));
        bool ok = Ok() && result.Get() != nullptr && ReadRows(result.Get());
        if (result.Get() != nullptr) {
            m_env->CallVoidMethod(result.Get(), m_closeResult);
            ok = Ok() && ok;
        }
        return ok;
    }

private:
    jclass Class(const char *name)
    {
        jclass found = m_env->FindClass(name);
        return Ok() ? found : nullptr;
    }

    // Every row's first column as a text, as the program reads its rows.
    bool ReadRows(jobject result)
    {
        while (true) {
            const jboolean more = m_env->CallBooleanMethod(result, m_next);
            if (!Ok())
                return false;
            if (!more)
                return true;
            TLocal value(m_env, m_env->CallObjectMethod(result, m_getString, jint(1)));
            if (!Ok())
                return false;
        }
    }

    JNIEnv *m_env;
    jclass m_driver = nullptr;
    jclass m_properties = nullptr;
    jclass m_connectionClass = nullptr;
    jclass m_statementClass = nullptr;
    jclass m_resultClass = nullptr;
    jclass m_metaDataClass = nullptr;
    jmethodID m_load = nullptr;
    jmethodID m_connect = nullptr;
    jmethodID m_newProperties = nullptr;
    jmethodID m_createStatement = nullptr;
    jmethodID m_getMetaData = nullptr;
    jmethodID m_closeConnection = nullptr;
    jmethodID m_execute = nullptr;
    jmethodID m_executeQuery = nullptr;
    jmethodID m_closeStatement = nullptr;
    jmethodID m_next = nullptr;
    jmethodID m_getString = nullptr;
    jmethodID m_closeResult = nullptr;
    jmethodID m_getTables = nullptr;
    jclass m_preparedClass = nullptr;
    jclass m_resultMetaDataClass = nullptr;
    jmethodID m_prepare = nullptr;
    jmethodID m_setString = nullptr;
    jmethodID m_executePrepared = nullptr;
    jmethodID m_resultMetaData = nullptr;
    jmethodID m_columnCount = nullptr;
    jmethodID m_columnType = nullptr;
};

// The worker's run: true when every statement ran.
bool RunWarmUp(JNIEnv *env)
{
    TWarmUpCalls calls(env);
    if (!calls.Bind())
        return false;
    jobject linked = calls.Connect(kLinkedUrl);
    if (linked == nullptr)
        return false;
    bool ok = true;
    for (const char *sql : kLinkedStatements)
        ok = ok && calls.Execute(linked, sql);
    if (jobject own = ok ? calls.Connect(kPrivateUrl) : nullptr) {
        for (const char *sql : kPrivateStatements)
            ok = ok && calls.Execute(own, sql);
        const QByteArray link
            = QByteArray("CREATE LOCAL TEMPORARY LINKED TABLE LINKED('org.h2.Driver', '")
            + kLinkedUrl + "', '', '', 'USERDATA')";
        ok = ok && calls.Execute(own, link.constData());
        for (const char *sql : kPrivateQueries)
            ok = ok && calls.Query(own, sql);
        ok = ok && calls.QueryPrepared(own, kPreparedQuery, "1");
        ok = ok && calls.ListTables(own);
        calls.Close(own);
        env->DeleteLocalRef(own);
    } else {
        ok = false;
    }
    calls.Close(linked);
    env->DeleteLocalRef(linked);
    return ok;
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
            state.Succeeded = RunWarmUp(attachment.Env());
            qCDebug(lcDatabase) << "H2 engine warmed up:" << state.Succeeded.load();
        } catch (const std::exception &) {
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
