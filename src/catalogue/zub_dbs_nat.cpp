/*
 * Carries out the reads, writes, queries and transactions of the database object through one
 * exchangeable driver, which is created on demand from the configured database kind. Writes
 * announce themselves to a change handler, work on a stamped and shortened copy of the record, and
 * then reach the driver. Reads open a query, step through it past the rows a filter handler
 * rejects, and close it again. A query handle of 0 stands for a query without rows throughout,
 * which lets keys too long for their field be answered without asking the database. Transactions
 * are counted, so that nested callers share a single one in the driver.
 */
#include "catalogue/zub_dbs_nat.h"

#include "catalogue/catalogue_logging.h"
#include "model/zub_data_dictionary.h"
#include "catalogue/zub_dbs_driver_registry.h"
#include "model/zub_record.h"
#include "catalogue/zub_query_closer.h"
#include "catalogue/zub_sql_model.h"
#include "config/zub_config.h"

#include "foundation/core/zub_exception.h"
#include "foundation/core/zub_file_save.h"
#include "foundation/text/zub_date_texts.h"
#include "foundation/text/zub_format.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <set>

using namespace Qt::StringLiterals;

namespace
{
// Tables whose dictionary entry has this field get it filled on inserts and updates, see
// StampRecord.
const QString TimeStampField = u"T_STAMP"_s;

QString NoDatabaseText()
{
    return TranslateW(u"!!TZubDbs hat noch keine gültige Datenbank"_s);
}

QString KeyCountText()
{
    return TranslateW(u"!!Anzahl der Feldwerte entspricht nicht der Anzahl Feldnamen"_s);
}

// The table name the dictionary knows: without the prefix of a working copy.
QString DictionaryName(const QString &table, const QString &prefix)
{
    // Only the length of the prefix is cut, so the table name must really begin with it: with the
    // prefix "TMP_", "TMP_ADR" becomes "ADR".
    return prefix.isEmpty() ? table : table.mid(prefix.size());
}

// Raises the exception again, of the same kind, with the text appended.
// The record's text goes with the exception as its details: support needs
// it, the user's message box keeps it behind its details.
[[noreturn]] void RaiseWithText(const QKException &e, const QString &text)
{
    // Details that are already there stay in front. Callers build the text with a leading line
    // break, which is dropped here so that exactly one break separates the two parts.
    QString details = e.Details();
    if (!details.isEmpty())
        details += u"\r\n"_s;
    details += text.startsWith(u"\r\n"_s) ? text.mid(2) : text;
    // The database kind is kept because callers may catch it separately. Any other derived kind
    // leaves here as a plain QKException.
    if (dynamic_cast<const QKDBException *>(&e))
        throw QKDBException(e.WideMessage(), details);
    throw QKException(e.WideMessage(), details);
}

// A cut must not leave half of a surrogate pair behind.
void DropSplitSurrogate(QString &text, bool keepStart)
{
    // front() and back() must not be called on an empty text.
    if (text.isEmpty())
        return;
    // The broken half sits at the side of the cut: a leading half at the end when the start was
    // kept, a trailing half at the front when the end was kept.
    if (keepStart && text.back().isHighSurrogate())
        text.chop(1);
    else if (!keepStart && text.front().isLowSurrogate())
        text.remove(0, 1);
}
} // namespace

TZubDbsNat::TZubDbsNat() = default;

TZubDbsNat::~TZubDbsNat()
{
    // The driver goes first, while the configuration it reads is still here.
    m_driver.reset();
}

// --- driver and configuration ----------------------------------------------------

TZubDbsDataBase &TZubDbsNat::CurrentDriver() const
{
    // Unlike GetDriver, this never creates a driver. Methods that use it raise until some other
    // call has set one up.
    if (!m_driver)
        throw QKException(NoDatabaseText());
    return *m_driver;
}

TZubDbsDataBase &TZubDbsNat::GetDriver()
{
    if (!m_driver) {
        // SetDataBaseTyp does not raise for an unknown kind but leaves the driver empty, hence the
        // second test. Without a configuration GetConfig raises before that.
        SetDataBaseTyp(GetConfig().GetDatabaseType());
        if (!m_driver)
            throw QKException(NoDatabaseText());
    }
    return *m_driver;
}

QString TZubDbsNat::ConfiguredKind()
{
    // Works without a configuration too, so that availability and error texts can be asked for
    // before one is assigned.
    return m_config ? m_config->GetDatabaseType() : ZubDbsKind::Default.toString();
}

void TZubDbsNat::FreeDriver()
{
    m_driver.reset();
}

void TZubDbsNat::SetDataBaseTyp(const QString &kind)
{
    // The old driver is closed before it is dropped. If it is connected with a transaction open,
    // SetConnected raises after closing, and the old driver object and its kind stay in place.
    if (m_driver) {
        SetConnected(false);
        FreeDriver();
    }
    // Cleared before the lookup: an unknown kind, or a factory that returns nothing, ends with no
    // driver and no kind rather than with the old name.
    m_databaseKind.clear();
    const std::optional<TZubDbsDriverClass> driverClass
        = TZubDbsDriverRegistry::FindDriverClass(kind);
    if (!driverClass)
        return;
    m_driver = driverClass->Create();
    if (!m_driver)
        return;
    m_driver->SetDatabaseKind(kind);
    // The driver gets the address of the member m_driverConfig, not the configuration itself, so
    // that member has to outlive the driver.
    m_driver->SetConfig(m_config ? &m_driverConfig : nullptr);
    m_databaseKind = kind;
}

QString TZubDbsNat::GetDataBaseTyp()
{
    // FreeDriver leaves m_databaseKind as it was, so the name only counts while a driver exists.
    return m_driver ? m_databaseKind : QString();
}

TZubConfig &TZubDbsNat::GetConfig()
{
    if (!m_config)
        throw QKException(TranslateW(u"!!TZubDbs wurde kein Konfigurationsobjekt zugewiesen"_s));
    return *m_config;
}

// An existing driver is kept and merely told of the new configuration, even if that names another
// database kind. The kind is read again when GetDriver next has to create a driver, as on opening.
void TZubDbsNat::SetConfig(TZubConfig *config)
{
    m_config = config;
    // Updated before the driver is handed the pointer, so that the driver finds the new
    // configuration behind it at once.
    m_driverConfig.SetConfig(config);
    if (m_driver)
        m_driver->SetConfig(config ? &m_driverConfig : nullptr);
}

void TZubDbsNat::ReservedDriverCall1(int value)
{
    GetDriver().ReservedDriverCall1(value);
}

void TZubDbsNat::ReservedDriverCall2(int value)
{
    GetDriver().ReservedDriverCall2(value);
}

void TZubDbsNat::GetCachedQueries(QStringList &list)
{
    CurrentDriver().GetCachedQueries(list);
}

quint8 TZubDbsNat::GetCapabilities()
{
    return GetDriver().GetCapabilities();
}

int TZubDbsNat::GetDriverLimit(quint8 kind)
{
    return CurrentDriver().GetSizeLimit(kind);
}

qint64 TZubDbsNat::GetMaxBlobSize()
{
    return CurrentDriver().GetMaxBlobSize();
}

bool TZubDbsNat::IsStructureUpdating()
{
    return GetDriver().IsStructureUpdating();
}

void TZubDbsNat::SetStructureUpdating(bool value)
{
    // The flag lives in the driver, which opening replaces; SetConnectedEx therefore carries it
    // over to the new one.
    GetDriver().SetStructureUpdating(value);
}

// --- structure -----------------------------------------------------------------------

void TZubDbsNat::CreateTable(
    const TZubDataBaseTable &table, QStringList *errors, TZubCreateTableMode mode)
{
    GetDriver().CreateTableSimple(table, errors, mode);
}

void TZubDbsNat::UpdateTableStructure(const TZubDataBaseTable &table, QStringList *errors,
    double version, const QString &prefix, TZubCreateTableMode mode)
{
    GetDriver().CreateTableEx(table, errors, version, prefix, mode);
}

bool TZubDbsNat::GetFieldInfo(const QString &table, const QString &field, quint8 &fieldType,
    int &size, bool &caseInsensitive, bool inCharacters)
{
    return GetDriver().GetFieldInfo(table, field, fieldType, size, caseInsensitive, inCharacters);
}

bool TZubDbsNat::GetIndexes(const QString &table, QStringList &list)
{
    return GetDriver().GetIndexes(table, list);
}

bool TZubDbsNat::GetIndexNames(const QString &table, QStringList &list)
{
    // Asks the same question as GetIndexes, but raises where that method would create a driver.
    return CurrentDriver().GetIndexes(table, list);
}

// --- database kinds --------------------------------------------------------------------

void TZubDbsNat::GetDataBaseTypes(QStringList &keys, QStringList &captions, bool onlyEmbedded)
{
    // Both lists are filled in step: the caption at a position belongs to the key at the same
    // position.
    keys.clear();
    captions.clear();
    const QStringList kinds = TZubDbsDriverRegistry::KnownKinds();
    for (const QString &kind : kinds) {
        const bool embedded = kind == ZubDbsKind::H2;
        if (embedded) {
            // H2 is listed without condition when onlyEmbedded is false. When it is true, H2 needs
            // a configuration in authoring mode.
            if (!onlyEmbedded || (m_config && m_config->IsAuthoringMode())) {
                keys.append(kind);
                captions.append(TranslateW(TZubDbsDriverRegistry::KindCaption(kind)));
            }
            if (onlyEmbedded)
                return;
        } else {
            keys.append(kind);
            captions.append(TranslateW(TZubDbsDriverRegistry::KindCaption(kind)));
        }
    }
}

bool TZubDbsNat::IsDriverKindAvailable(const QString &kind)
{
    // Asks the registry only, so the current driver and its connection are left alone. An unknown
    // kind counts as not available.
    const std::optional<TZubDbsDriverClass> driverClass
        = TZubDbsDriverRegistry::FindDriverClass(kind);
    return driverClass && driverClass->IsDriverAvailable();
}

bool TZubDbsNat::IsDriverAvailable()
{
    return IsDriverKindAvailable(ConfiguredKind());
}

void TZubDbsNat::GetDriverKindError(const QString &kind, QString &text)
{
    text = TZubDbsDriverRegistry::KindError(kind);
}

void TZubDbsNat::GetDriverError(QString &text)
{
    GetDriverKindError(ConfiguredKind(), text);
}

void TZubDbsNat::Relogin(const QString &user, const QString &password)
{
    // Closing has to come first, as SetConnectedEx returns at once when the database is already
    // open. If this raises because of an open transaction, the old login stays stored.
    SetConnected(false);
    m_loginUser = user;
    m_loginPassword = password;
    m_askLogin = false;
    // The explicit login switches the login question off and the stored login is not used, so
    // exactly the given user and password are tried.
    SetConnectedEx(true, true, false);
}

bool TZubDbsNat::CanChangeStructure()
{
    return CurrentDriver().CanChangeStructure();
}

void TZubDbsNat::ShowDriverSettings()
{
    TZubDbsDataBase &driver = GetDriver();
    // The driver is given the current login first, so that its settings work with the user known
    // here even before the database was opened.
    driver.SetLogin(m_loginUser, m_loginPassword);
    const std::optional<TZubDbsDriverClass> entry
        = TZubDbsDriverRegistry::FindEntry(driver.DatabaseKind());
    // The settings function is optional in a registry entry; a kind without one shows nothing.
    if (entry && entry->ShowSettings)
        entry->ShowSettings(driver);
}

std::unique_ptr<QObject> TZubDbsNat::CreateDriverSettingsForm()
{
    TZubDbsDataBase &driver = GetDriver();
    const std::optional<TZubDbsDriverClass> entry
        = TZubDbsDriverRegistry::FindEntry(driver.DatabaseKind());
    // The caller owns the returned object and has to expect null, which means that this kind has
    // no settings form.
    if (entry && entry->CreateSettings)
        return entry->CreateSettings(driver);
    return nullptr;
}

// --- opening and closing -------------------------------------------------------------

bool TZubDbsNat::IsConnected()
{
    // Never creates a driver: without a configuration, a configuration file or a driver the answer
    // is simply false. This lets SetConnectedEx ask without side effects.
    return m_config && m_config->HasConfigFile() && m_driver && m_driver->IsConnected();
}

void TZubDbsNat::SetConnected(bool open)
{
    SetConnectedEx(open, false, false);
}

void TZubDbsNat::SetConnectedEx(bool open, bool explicitLogin, bool useStoredLogin)
{
    // Opening an open database or closing a closed one ends here, without a connect event. So does
    // any call made before a configuration file name is set.
    if (!m_config || m_config->GetConfigFileName().isEmpty() || IsConnected() == open)
        return;
    // Both values are taken before FreeDriver, because the flag would vanish with the old driver.
    // The level is needed further down to restore the nesting.
    const bool structureUpdating = m_driver && m_driver->IsStructureUpdating();
    const int level = m_transactionLevel;

    // Closing with a transaction open: its work is undone rather than
    // committed half done, and the caller hears of it below.
    bool discarded = false;
    QString rollbackError;
    if (open) {
        if (level > 0) {
            qCWarning(lcCatalogue) << "reopening the database at transaction level" << level
                                   << "- the work of the lost connection is gone";
        }
        // Opening starts with a fresh driver, built by GetDriver below, so a database kind changed
        // in the configuration takes effect. With the driver gone, SetDataBaseTyp also has no
        // reason to call back into SetConnected.
        FreeDriver();
    } else if (level > 0) {
        discarded = true;
        m_transactionLevel = 0;
        try {
            // The driver is called directly because Rollback of this class reaches it only at
            // level 1; from level 3 a single call would merely count down. A failure is remembered
            // and does not stop the closing.
            GetDriver().Rollback();
        } catch (const std::exception &e) {
            rollbackError = GetExceptionMessage(e);
        }
    }

    TZubDbsDataBase &driver = GetDriver();
    driver.SetStructureUpdating(structureUpdating);
    // The user is asked at most until a connection has succeeded once, and not at all when the
    // login was given explicitly.
    const bool askLogin = m_askLogin && !explicitLogin;
    try {
        driver.SetConnected(
            open, m_loginUser, m_loginPassword, askLogin, explicitLogin, useStoredLogin);
    } catch (...) {
        // After a failed opening there is no transaction left that outer callers could end. Their
        // later Commit or Rollback calls do nothing at level 0.
        if (open)
            m_transactionLevel = 0;
        // Listeners hear of a failed attempt as well, so they should ask IsConnected rather than
        // take the event as a success.
        FireConnectEvent();
        throw;
    }
    if (driver.IsConnected()) {
        if (open) {
            // The level must be 0 here, as StartTransaction only begins a transaction in the
            // driver from there. With a former level of 2 the loop runs twice: the first call
            // begins the transaction, the second only counts, and the pending Commit calls of the
            // outer callers match again.
            m_transactionLevel = 0;
            while (m_transactionLevel < level)
                StartTransaction();
        }
        m_askLogin = false;
    }
    FireConnectEvent();

    if (discarded) {
        QString message = TranslateW(
            u"!!Die Datenbank wurde mit einer offenen Transaktion geschlossen, deren Änderungen wurden verworfen."_s);
        if (!rollbackError.isEmpty())
            message += u"\r\n"_s + rollbackError;
        qCWarning(lcCatalogue) << "closed with transaction level" << level << "- rolled back";
        // Raised last, after closing and after the event: a caller that catches this has a closed
        // database, not a failed closing.
        throw QKDBException(message);
    }
}

void TZubDbsNat::FireConnectEvent()
{
    if (m_connectEventsEnabled && m_onConnect)
        m_onConnect(*this);
}

void TZubDbsNat::FireChangeEvent(quint8 kind, const QString &table, const QStringList *keyValues,
    const QStringList *keyNames, const TZubRecord *record)
{
    // The pointers are those of the calling method and may be null: inserts pass no keys, deletes
    // pass no record, and deleting a whole table passes neither.
    if (m_changeEventsEnabled && m_onChange)
        m_onChange(kind, table, keyValues, keyNames, record);
}

// --- transactions --------------------------------------------------------------------

void TZubDbsNat::StartTransaction()
{
    // Only the step from 0 to 1 reaches the driver. Code that starts a transaction inside another
    // one just raises the level and shares the outer one.
    const int before = m_transactionLevel;
    ++m_transactionLevel;
    if (before != 0)
        return;
    try {
        GetDriver().StartTransaction();
    } catch (...) {
        // A begin that failed leaves nothing for the caller to end.
        m_transactionLevel = before;
        throw;
    }
}

void TZubDbsNat::Commit()
{
    const int level = m_transactionLevel;
    // The level drops before the driver is called and stays down if the driver raises. A call at
    // level 0 does nothing, and the maximum keeps the count from going negative.
    m_transactionLevel = std::max(0, level - 1);
    if (level == 1)
        GetDriver().Commit();
}

void TZubDbsNat::Rollback()
{
    // At level 2 this undoes nothing yet, it only counts down. Inner code therefore has to pass
    // its exception on, as WriteKeyValue does, so that the outermost level rolls back too.
    const int level = m_transactionLevel;
    m_transactionLevel = std::max(0, level - 1);
    if (level == 1)
        GetDriver().Rollback();
}

// --- cutting values ----------------------------------------------------------------------

bool TZubDbsNat::TruncateValue(
    QString &value, const QString &table, bool keepStart, const QString &field)
{
    // The result tells whether the value was left whole. Empty values, unknown fields and types
    // without a length limit count as whole.
    if (value.isEmpty())
        return true;
    TZubDbsDataBase &driver = GetDriver();
    // Decides the unit of the field size: characters for a Unicode table, otherwise bytes if the
    // driver stores UTF-8.
    const bool inCharacters = driver.IsUnicodeTable(table);
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    if (!driver.GetFieldInfo(table, field, type, size, caseInsensitive, inCharacters))
        return true;
    if (size <= 0 || (type != FeldTyp::String && type != FeldTyp::Memo && type != FeldTyp::Boolean))
        return true;
    // A first cut by character count. It also bounds the work of the byte loop, which would
    // otherwise start from the full text.
    QString result = keepStart ? value.left(size) : value.right(size);
    DropSplitSurrogate(result, keepStart);
    if (driver.PersistStringType() == pstUTF8String && !inCharacters) {
        for (qsizetype bytes = result.toUtf8().size(); bytes > size;
             bytes = result.toUtf8().size()) {
            // One UTF-16 unit takes at most three bytes in UTF-8, so dropping a third of the
            // excess never drops too much. Ten letters "ä" are 20 bytes; for a size of 10 the loop
            // goes to 7 letters, then 6, then 5, which are 10 bytes. The minimum of 1 makes sure
            // that it ends.
            const qsizetype remove = std::max<qsizetype>(1, (bytes - size) / 3);
            result = keepStart ? result.left(result.size() - remove) : result.mid(remove);
            DropSplitSurrogate(result, keepStart);
        }
    }
    // The result is always the start or the end of the value, so equal lengths mean that nothing
    // was cut.
    const bool fits = result.size() == value.size();
    value = result;
    return fits;
}

bool TZubDbsNat::FitsFieldLength(const QString &value, const QString &table, const QString &field)
{
    // The cut is made on a copy because only its outcome matters here.
    QString copy = value;
    return TruncateValue(copy, table, true, field);
}

bool TZubDbsNat::TruncateToFieldLength(const QString &value, const QString &table, QString &result,
    bool keepStart, const QString &field)
{
    result = value;
    return TruncateValue(result, table, keepStart, field);
}

void TZubDbsNat::CutWithWarning(
    const QString &table, const QString &field, QStringList *errors, QString &value)
{
    const QString before = value;
    // The value is cut even when errors is null; the list only decides whether the user gets a
    // message.
    if (TruncateValue(value, table, true, field) || !errors)
        return;
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // Asked again in characters, since the message speaks of characters while the cut may have
    // counted bytes.
    GetDriver().GetFieldInfo(table, field, type, size, caseInsensitive, true);
    errors->append(WideFormat(
        TranslateW(
            u"!!Das Feld %s.%s kann nur Werte mit maximal %d Zeichen aufnehmen, der einzufügende Wert (\"%s\") wird abgeschnitten"_s),
        { table, field, size, before }));
}

void TZubDbsNat::CutRecord(TZubRecord &record, const QString &table, QStringList *errors)
{
    // Runs over every field, the time stamp included, so records have to be stamped before they
    // are cut.
    for (int i = 0; i < record.FieldCount(); ++i) {
        TZubField *field = record.GetField(i);
        QString value = field->Value();
        CutWithWarning(table, field->Name(), errors, value);
        field->SetValue(value);
    }
}

bool TZubDbsNat::KeyCanMatch(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues, bool like)
{
    // Some callers check the counts beforehand, but the smaller one keeps the access within both
    // lists in any case.
    const qsizetype count = std::min(keyNames.size(), keyValues.size());
    for (qsizetype i = 0; i < count; ++i) {
        QString probe = keyValues.at(i);
        if (like) {
            // The shortest text the pattern matches: without its runs.
            probe.remove(u'*').remove(u'%');
        }
        // A stored value is never longer than its field, so a longer key finds nothing. Without
        // this test the driver would get a value that does not fit the column.
        if (!FitsFieldLength(probe, table, keyNames.at(i))) {
            qCDebug(lcCatalogue) << "key value longer than" << table << keyNames.at(i)
                                 << "- no row can match";
            return false;
        }
    }
    return true;
}

void TZubDbsNat::CheckKeyCounts(
    const QStringList &keyNames, const QStringList &keyValues, const QString &context) const
{
    // Checked before any event or driver call, because names and values are paired by position.
    // The context goes in front of the message.
    if (keyNames.size() != keyValues.size())
        throw QKException(context + KeyCountText());
}

// --- time stamps ---------------------------------------------------------------------------

bool TZubDbsNat::HasTimeStampField(const QString &dictionaryTable)
{
    // Without a configuration or a dictionary nothing is known about the fields, so no stamp is
    // written.
    if (!m_config)
        return false;
    const IRefZubDataBaseDescription dictionary = m_config->GetDataBaseDescriptionRef();
    return dictionary && dictionary->GetDescription()->FindField(dictionaryTable, TimeStampField);
}

void TZubDbsNat::StampRecord(TZubRecord &record, const QString &dictionaryTable)
{
    // A stamp already in the record is replaced. Setting the field on a table that lacks it would
    // name an unknown column, hence the look into the dictionary.
    if (!m_noTimeStamp && HasTimeStampField(dictionaryTable))
        record.SetValue(TimeStampField, NowHexStamp());
}

// --- writes ----------------------------------------------------------------------------------

void TZubDbsNat::InsertRecord(
    const QString &table, TZubRecord &record, const QString &prefix, QStringList *errors)
{
    // The dictionary and the field lengths are looked up under the plain name, while the driver
    // gets the full table name together with its prefix.
    const QString dictionaryTable = DictionaryName(table, prefix);
    FireChangeEvent(ZubChangeKind::BeforeInsert, table, nullptr, nullptr, &record);
    // Stamping and cutting change only this copy. The caller's record keeps its full values, and
    // both events pass that record on.
    TZubRecord copy(record);
    StampRecord(copy, dictionaryTable);
    CutRecord(copy, dictionaryTable, errors);
    try {
        GetDriver().InsertRecord(table, copy, prefix);
    } catch (const QKException &e) {
        // The text shows the copy, that is the values as the driver got them, after the cut. The
        // event after the insert is not sent in this case.
        RaiseWithText(e, u"\r\n"_s + copy.AsText());
    }
    FireChangeEvent(ZubChangeKind::AfterInsert, table, nullptr, nullptr, &record);
}

void TZubDbsNat::InsertRecords(
    const QString &table, TZubRecords &records, const QString &prefix, QStringList *errors)
{
    // The first events for all records go out before anything is copied, so changes a handler
    // makes to the records are still stored.
    for (int i = 0; i < records.Count(); ++i)
        FireChangeEvent(ZubChangeKind::BeforeInsert, table, nullptr, nullptr, records.GetRecord(i));
    TZubRecords copies(records);
    const QString dictionaryTable = DictionaryName(table, prefix);
    for (int i = 0; i < copies.Count(); ++i) {
        StampRecord(*copies.GetRecord(i), dictionaryTable);
        CutRecord(*copies.GetRecord(i), table, errors);
    }
    try {
        // The records go to the driver in one call, so an error belongs to the whole batch and the
        // texts of all copies are attached.
        GetDriver().InsertRecords(table, copies, prefix);
    } catch (const QKException &e) {
        QString text;
        for (int i = 0; i < copies.Count(); ++i)
            text += u"\r\n"_s + copies.GetRecord(i)->AsText();
        RaiseWithText(e, text);
    }
    for (int i = 0; i < records.Count(); ++i)
        FireChangeEvent(ZubChangeKind::AfterInsert, table, nullptr, nullptr, records.GetRecord(i));
}

void TZubDbsNat::UpdateRecords(const QString &table, const QStringList &keyNames,
    QStringList *errors, const TZubRecord &record, const QStringList &keyValues, bool like)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    FireChangeEvent(ZubChangeKind::BeforeUpdate, table, &keyValues, &keyNames, &record);
    // An update never writes blobs.
    TZubRecord copy(record);
    if (m_config) {
        const IRefZubDataBaseDescription dictionary = m_config->GetDataBaseDescriptionRef();
        // Runs backwards because deleting a field moves the later ones up; a forward loop would
        // skip the field after each blob.
        for (int i = copy.FieldCount() - 1; i >= 0; --i) {
            const QString name = copy.GetField(i)->Name();
            if (dictionary->GetDescription()->IsBlobField(table, name))
                copy.DeleteField(name);
        }
    }
    StampRecord(copy, table);
    CutRecord(copy, table, errors);
    // Keys that cannot match save the driver call, but both events are still sent. The later event
    // therefore does not prove that a row was changed.
    if (KeyCanMatch(table, keyNames, keyValues, like))
        GetDriver().UpdateRecords(table, keyNames, like, copy, keyValues);
    FireChangeEvent(ZubChangeKind::AfterUpdate, table, &keyValues, &keyNames, &record);
}

void TZubDbsNat::UpdateRecordByLists(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    UpdateRecords(table, keyNames, errors, record, keyValues, false);
}

void TZubDbsNat::UpdateRecordLikeByLists(const QString &table, const QStringList &keyNames,
    QStringList *errors, TZubRecord &record, const QStringList &keyValues)
{
    UpdateRecords(table, keyNames, errors, record, keyValues, true);
}

void TZubDbsNat::DeleteWhereByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    FireChangeEvent(ZubChangeKind::BeforeDelete, table, &keyValues, &keyNames, nullptr);
    // As with updates, the events frame the attempt: they are sent even when no row can have this
    // key.
    if (KeyCanMatch(table, keyNames, keyValues, false))
        GetDriver().DeleteRecords(table, keyNames, keyValues);
    FireChangeEvent(ZubChangeKind::AfterDelete, table, &keyValues, &keyNames, nullptr);
}

void TZubDbsNat::DeleteWhereLikeByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    FireChangeEvent(ZubChangeKind::BeforeDelete, table, &keyValues, &keyNames, nullptr);
    // The same sequence for patterns, where the length test leaves the wildcards out of account.
    if (KeyCanMatch(table, keyNames, keyValues, true))
        GetDriver().DeleteRecordsLike(table, keyNames, keyValues);
    FireChangeEvent(ZubChangeKind::AfterDelete, table, &keyValues, &keyNames, nullptr);
}

void TZubDbsNat::DeleteAllRecords(const QString &table)
{
    // Null for the key lists tells the handler that all rows of the table are meant.
    FireChangeEvent(ZubChangeKind::BeforeDelete, table, nullptr, nullptr, nullptr);
    GetDriver().DeleteAllRecords(table);
    FireChangeEvent(ZubChangeKind::AfterDelete, table, nullptr, nullptr, nullptr);
}

// --- reads -----------------------------------------------------------------------------------

bool TZubDbsNat::RecordExistsByLists(
    const QString &table, const QStringList &keyNames, const QStringList &keyValues)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    // Answers without a query when the key is longer than its field.
    if (!KeyCanMatch(table, keyNames, keyValues, false))
        return false;
    return GetDriver().RecordExists(table, keyNames, keyValues);
}

int TZubDbsNat::AbfrageRecordCount(TZubQueryHandle query)
{
    // Handle 0 comes from the creating methods when a key cannot match, so it counts as a query
    // with no rows.
    return query == 0 ? 0 : GetDriver().AbfrageRecordCount(query);
}

int TZubDbsNat::GetRecordCount(const QString &table)
{
    return GetDriver().GetRecordCount(table);
}

bool TZubDbsNat::ReadRecordByLists(TZubRecord &record, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames)
{
    // Cleared first, so that a false result goes with an empty record and not with old values.
    record.Clear();
    const TZubQueryHandle query = CreateAbfrage(table, keyNames, QStringList(), keyValues);
    // The guard closes the query on the early return and on an exception as well.
    TZubQueryCloser guard(*this, query);
    // Also needed before the first row: with a filter handler set, this call moves on to the first
    // row the handler accepts.
    if (AbfrageEof(query))
        return false;
    GetDriver().AbfrageGetRecord(query, record);
    // Filling the record may mark it as changed; a record just read has no changes to store.
    record.SetUpdated(false);
    return true;
}

bool TZubDbsNat::SkipsRow(TZubQueryHandle query, bool skip)
{
    // The handler must be set, which both callers check. It answers by changing skip, and a
    // handler that leaves it alone keeps the default passed in.
    m_onFilterRecord(*this, GetDriver().AbfrageTableName(query), skip, query);
    return skip;
}

void TZubDbsNat::ReadRows(
    TZubRecords &records, TZubQueryHandle query, const QString &table, int maxCount)
{
    // This method takes over the query and closes it, so callers must not use the handle
    // afterwards. A maxCount of 0 or less means no limit, and only rows that are kept count
    // towards it.
    records.Clear();
    if (query == 0)
        return;
    TZubQueryCloser guard(*this, query);
    TZubDbsDataBase &driver = GetDriver();
    while (!AbfrageEof(query) && (maxCount <= 0 || records.Count() < maxCount)) {
        auto record = std::make_unique<TZubRecord>();
        driver.AbfrageGetRecord(query, *record);
        record->SetUpdated(false);
        const bool deleted = record->IsDeleted();
        bool skip = deleted;
        // AbfrageEof and AbfrageNext have already put this row to the handler, so it can be called
        // several times for one row and has to give the same answer each time.
        if (m_onFilterRecord)
            m_onFilterRecord(*this, table, skip, query);
        // A handler that answers only for its own rows cannot bring a
        // deleted row back.
        if (!skip && !deleted)
            records.Add(std::move(record));
        AbfrageNext(query);
    }
}

void TZubDbsNat::ReadRecordsByLists(TZubRecords &records, const QString &table,
    const QStringList &keyValues, const QStringList &keyNames)
{
    // Cleared before the query is created, so that an exception raised there does not leave old
    // rows behind.
    records.Clear();
    ReadRows(records, CreateAbfrage(table, keyNames, QStringList(), keyValues), table, 0);
}

void IZubDbs::ReadRecordsOfKeyList(TZubRecords &records, const QString &table,
    const QStringList &keyNames, const QList<QStringList> &keys, bool oneRowAKey, int)
{
    // The plain way, with one read for each key. Rows are appended to the list, which is not
    // cleared, and a key without a row adds nothing.
    for (const QStringList &key : keys) {
        if (oneRowAKey) {
            auto record = std::make_unique<TZubRecord>();
            if (ReadRecordByLists(*record, table, key, keyNames))
                records.Add(std::move(record));
            continue;
        }
        // ReadRecordsByLists clears its target, so each key needs its own list before the rows are
        // moved over.
        TZubRecords ofKey;
        ReadRecordsByLists(ofKey, table, key, keyNames);
        ofKey.MoveAllTo(records);
    }
}

void TZubDbsNat::ReadRecordsOfKeyList(TZubRecords &records, const QString &table,
    const QStringList &keyNames, const QList<QStringList> &keys, bool oneRowAKey, int keysPerSelect)
{
    // each key once, only those that can match
    QList<QStringList> asked;
    std::set<QStringList> seen;
    for (const QStringList &key : keys) {
        CheckKeyCounts(keyNames, key, QString());
        // A key that occurs twice is read once; the first occurrence fixes its place.
        if (KeyCanMatch(table, keyNames, key, false) && seen.insert(key).second)
            asked.append(key);
    }
    TZubDbsDataBase &driver = GetDriver();
    // At least 1, as a step of 0 would never end the loop. Five keys with two per select give
    // chunks of 2, 2 and 1.
    const qsizetype perSelect = std::max(keysPerSelect, 1);
    for (qsizetype first = 0; first < asked.size(); first += perSelect) {
        const QList<QStringList> chunk = asked.mid(first, perSelect);
        // A single key gains nothing from a key list, and the driver may return 0 itself. Both
        // cases go to the key-by-key way below.
        const TZubQueryHandle query = chunk.size() > 1 && !keyNames.isEmpty()
            ? driver.OpenKeyListQuery(table, keyNames, chunk)
            : 0;
        if (query == 0) {
            // The qualified name calls the base version; a plain call would come back to this
            // method without end.
            IZubDbs::ReadRecordsOfKeyList(records, table, keyNames, chunk, oneRowAKey, perSelect);
            continue;
        }
        if (!oneRowAKey) {
            // ReadRows clears its target, which would lose the rows of the earlier chunks.
            TZubRecords rows;
            ReadRows(rows, query, table, 0);
            rows.MoveAllTo(records);
            continue;
        }
        // as a read by key: the first row of a key, whatever it holds
        TZubQueryCloser guard(*this, query);
        // One set for each chunk is enough, because no key occurs in two chunks.
        std::set<QStringList> taken;
        while (!AbfrageEof(query)) {
            auto record = std::make_unique<TZubRecord>();
            driver.AbfrageGetRecord(query, *record);
            record->SetUpdated(false);
            QStringList key;
            // The select returns the rows of all its keys mixed, so the key of a row is rebuilt
            // from its own fields, in the order of keyNames.
            for (const QString &name : keyNames)
                key.append(record->ValueOrEmpty(name));
            if (taken.insert(key).second)
                records.Add(std::move(record));
            AbfrageNext(query);
        }
    }
}

void TZubDbsNat::ReadAllRecords(TZubRecords &records, const QString &table)
{
    records.Clear();
    ReadRows(records, CreateAbfrageSorted(table, QStringList(), 0), table, 0);
}

void TZubDbsNat::ReadRecordsLikeByLists(TZubRecords &records, const QString &table, int maxCount,
    const QStringList &keyValues, const QStringList &keyNames)
{
    records.Clear();
    // The limit goes to the driver with the query and also to ReadRows, which stops there in any
    // case.
    ReadRows(records, CreateAbfrageLike(table, keyNames, maxCount, keyValues), table, maxCount);
}

void TZubDbsNat::ReadRowsIgnoreCase(TZubRecords &records, const QString &table, bool upperCase,
    const QStringList &keyValues, const QStringList &keyNames, bool like)
{
    records.Clear();
    CheckKeyCounts(keyNames, keyValues, QString());
    // Needed here because the select built below goes straight to the driver, past the tests of
    // CreateAbfrage.
    if (!KeyCanMatch(table, keyNames, keyValues, like))
        return;
    TSqlSelect select;
    select.SetFromTable(table);
    // The function is applied to the field and to the value, so "Abc" and "ABC" meet as "ABC".
    // With upperCase false no function name is given.
    const QString function = upperCase ? u"upper"_s : QString();
    const QString op = like ? u"like"_s : u"="_s;
    for (qsizetype i = 0; i < keyNames.size(); ++i) {
        select.Where.AddFunctionComparison(
            u"and"_s, function, table, keyNames.at(i), op, function, keyValues.at(i));
    }
    ReadRows(records, CreateAbfrageSql(select), table, 0);
}

void TZubDbsNat::ReadRecordsIgnoreCaseByLists(TZubRecords &records, const QString &table,
    bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
{
    ReadRowsIgnoreCase(records, table, upperCase, keyValues, keyNames, false);
}

void TZubDbsNat::ReadRecordsLikeIgnoreCaseByLists(TZubRecords &records, const QString &table,
    bool upperCase, const QStringList &keyValues, const QStringList &keyNames)
{
    ReadRowsIgnoreCase(records, table, upperCase, keyValues, keyNames, true);
}

// --- blobs -------------------------------------------------------------------------------------

bool TZubDbsNat::ReadBlobToFile(const QString &table, const QStringList &keyNames,
    const QString &fileName, const QString &blobField, const QStringList &keyValues)
{
    // The content is collected in memory first, so the file is not touched when there is no row or
    // the blob cannot be read.
    QByteArray bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadWrite);
    if (!ReadBlobToStream(table, keyNames, stream, blobField, keyValues))
        return false;
    SaveFileOrRaise(fileName, bytes);
    return true;
}

bool TZubDbsNat::ReadBlobToStream(const QString &table, const QStringList &keyNames,
    QIODevice &stream, const QString &blobField, const QStringList &keyValues)
{
    const TZubQueryHandle query = CreateAbfrage(table, keyNames, QStringList(), keyValues);
    TZubQueryCloser guard(*this, query);
    if (AbfrageEof(query))
        return false;
    // Only the first row of the key is used, so the key should name one row. The result is that of
    // the driver.
    return GetDriver().ReadBlob(query, blobField, stream);
}

void TZubDbsNat::WriteBlobFromFile(const QString &table, const QStringList &keyNames,
    QStringList *errors, const QString &fileName, const QString &blobField,
    const QStringList &keyValues)
{
    // No change events are sent for blobs, neither here nor in WriteBlobFromStream.
    CheckKeyCounts(keyNames, keyValues, QString());
    if (!KeyCanMatch(table, keyNames, keyValues, false))
        return; // no row to write into
    TZubDbsDataBase &driver = GetDriver();
    const QFileInfo info(fileName);
    const bool exists = !fileName.isEmpty() && info.exists() && info.isFile();
    const qint64 size = exists ? info.size() : 0;
    const qint64 limit = driver.GetMaxBlobSize();
    // A file of exactly the maximum size is still accepted.
    if (exists && size > 0 && size <= limit) {
        driver.WriteBlobFromFile(table, keyNames, fileName, blobField, keyValues);
        return;
    }
    if (errors && !fileName.isEmpty()) {
        // A missing file has size 0 as well, so this test has to come first to give the right
        // message.
        if (!exists) {
            errors->append(TranslateW(u"!!Datei wurde nicht gefunden:"_s) + u' ' + fileName);
        } else if (size > limit) {
            errors->append(TranslateW(u"!!Datei ist zu groß:"_s) + u' ' + fileName + u'('
                + QString::number(size) + u" > "_s + QString::number(limit) + u')');
        } else {
            errors->append(TranslateW(u"!!Datei hat die Länge 0:"_s) + u' ' + fileName);
        }
    }
    // With no usable file the driver is still called, with an empty file name. A caller that
    // passes no file name gets this without a message.
    driver.WriteBlobFromFile(table, keyNames, QString(), blobField, keyValues);
}

void TZubDbsNat::WriteBlobFromStream(const QString &table, const QStringList &keyNames,
    const QString &prefix, QStringList *errors, QIODevice &stream, const QString &blobField,
    const QStringList &keyValues)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    if (!KeyCanMatch(table, keyNames, keyValues, false))
        return; // no row to write into
    TZubDbsDataBase &driver = GetDriver();
    const qint64 size = stream.size();
    const qint64 limit = driver.GetMaxBlobSize();
    if (size > 0 && size <= limit) {
        // The whole stream is stored, as its size was checked.
        if (!stream.isSequential())
            stream.seek(0);
        driver.WriteBlob(table, keyNames, keyValues, blobField, stream, prefix);
        return;
    }
    // Anything not above the limit ended up here because its size is 0 or less.
    if (errors) {
        errors->append(size > limit ? TranslateW(u"!!Stream ist zu lang"_s)
                                    : TranslateW(u"!!Stream hat die Länge 0"_s));
    }
    // In place of an unusable stream the driver gets an empty one, already open, as it is handed
    // over for reading.
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    driver.WriteBlob(table, keyNames, keyValues, blobField, empty, prefix);
}

// --- queries -----------------------------------------------------------------------------------

TZubQueryHandle TZubDbsNat::CreateAbfrageLike(
    const QString &table, const QStringList &keyNames, int maxCount, const QStringList &keyValues)
{
    CheckKeyCounts(keyNames, keyValues, QString());
    // Returning 0 instead of raising lets callers go on as with a query that has no rows.
    if (!KeyCanMatch(table, keyNames, keyValues, true))
        return 0;
    return GetDriver().CreateAbfrageLike(table, keyNames, keyValues, maxCount);
}

TZubQueryHandle TZubDbsNat::CreateAbfrageSorted(
    const QString &table, const QStringList &orderFields, int maxCount)
{
    return GetDriver().CreateAbfrageAll(table, orderFields, maxCount);
}

TZubQueryHandle TZubDbsNat::CreateAbfrageRange(const QString &table, const QStringList &rangeFields,
    int maxCount, const QStringList &orderFields, const QStringList &lowerValues,
    const QStringList &upperValues)
{
    // The driver expects the bounds before the sort fields, unlike this method. All of these are
    // string lists, so the compiler would not notice a swap.
    return GetDriver().CreateAbfrageRange(
        table, rangeFields, lowerValues, upperValues, orderFields, maxCount);
}

TZubQueryHandle TZubDbsNat::CreateAbfrage(const QString &table, const QStringList &keyNames,
    const QStringList &orderFields, const QStringList &keyValues)
{
    // The context names this method in the message, since many reads by key pass through here.
    CheckKeyCounts(keyNames, keyValues, u"TZubDbsNat.CreateAbfrage: "_s);
    if (!KeyCanMatch(table, keyNames, keyValues, false))
        return 0;
    return GetDriver().CreateAbfrage(table, keyNames, keyValues, orderFields);
}

TZubQueryHandle TZubDbsNat::CreateAbfrageSql(const TSqlSelect &select)
{
    // The select is built for the database kind of the existing driver, so this raises when there
    // is none rather than creating one.
    TZubDbsDataBase &driver = CurrentDriver();
    return driver.CreateAbfrageSql(driver.DatabaseKind(), select);
}

TZubQueryHandle TZubDbsNat::CreateAbfrageSqlString(
    const QString &sqlText, const QStringList &parameterNames, const QStringList &parameterValues)
{
    return CurrentDriver().CreateAbfrageSqlString(sqlText, parameterNames, parameterValues);
}

void TZubDbsNat::AbfrageNext(TZubQueryHandle query)
{
    if (query == 0)
        return;
    TZubDbsDataBase &driver = GetDriver();
    // Moves at least one row, then on over rejected rows. It stops at the first accepted row or at
    // the end.
    driver.AbfrageNext(query);
    while (m_onFilterRecord && !driver.AbfrageEof(query)) {
        if (!SkipsRow(query))
            break;
        driver.AbfrageNext(query);
    }
}

bool TZubDbsNat::AbfrageEof(TZubQueryHandle query)
{
    if (query == 0)
        return true;
    TZubDbsDataBase &driver = GetDriver();
    if (driver.AbfrageEof(query))
        return true;
    // The creating methods do not apply the filter, so the row a new query stands on is tested
    // here. Asking for the end can therefore move the query forward.
    if (m_onFilterRecord && SkipsRow(query))
        AbfrageNext(query);
    return driver.AbfrageEof(query);
}

void TZubDbsNat::AbfrageClose(TZubQueryHandle query)
{
    // Uses the driver only if it exists. Creating a new one just to close a query would be
    // pointless, and raising would disturb the clean-up of the query guards.
    if (query != 0 && m_driver)
        m_driver->AbfrageClose(query);
}

void TZubDbsNat::AbfrageGetRecord(TZubQueryHandle query, TZubRecord &record)
{
    if (query == 0) {
        // The record is emptied, so that values of an earlier row are not taken for those of this
        // query.
        record.Clear();
        return;
    }
    GetDriver().AbfrageGetRecord(query, record);
}

// --- more of the driver ----------------------------------------------------------------------

bool TZubDbsNat::HasDataBaseField(const QString &table, const QString &field)
{
    quint8 type = 0;
    int size = 0;
    bool caseInsensitive = false;
    // Only the result counts; type, size and case are required by the call and dropped.
    return GetDriver().GetFieldInfo(table, field, type, size, caseInsensitive, false);
}

bool TZubDbsNat::TableExists(const QString &table)
{
    return GetDriver().TableExists(table);
}

TQKPersistStringType TZubDbsNat::GetPersistStringType()
{
    return GetDriver().PersistStringType();
}

bool TZubDbsNat::IsSameDatabase(IZubDbs &other)
{
    return GetDriver().IsSameDatabase(other.GetDriver());
}

QString TZubDbsNat::GetPhysicalFieldName(const QString &field)
{
    // This and the following name and text conversions follow the rules of one driver, so they
    // raise without a driver instead of creating one.
    return CurrentDriver().FieldSqlName(field);
}

QString TZubDbsNat::GetPhysicalTableName(const QString &table)
{
    return CurrentDriver().GetPhysicalTableName(table);
}

QString TZubDbsNat::GetUnqualifiedTableName(const QString &table)
{
    return CurrentDriver().GetUnqualifiedTableName(table);
}

QString TZubDbsNat::EncodeLikePattern(const QString &value)
{
    return CurrentDriver().ToLikePattern(value);
}

QString TZubDbsNat::EncodeValue(const QString &value)
{
    return CurrentDriver().ToDbString(value);
}

QString TZubDbsNat::GetLikeEscape(const QString &op)
{
    return CurrentDriver().GetLikeEscape(op);
}

void TZubDbsNat::GetFieldValueByName(
    const IZubDataset *dataset, const QString &field, QString &result)
{
    GetDriver().GetFieldValueByName(dataset, field, result);
}

void TZubDbsNat::GetFieldValueByIndex(const IZubDataset *dataset, int index, QString &result)
{
    GetDriver().GetFieldValueByIndex(dataset, index, result);
}

bool TZubDbsNat::ReplaceTableByCopy(const QString &table, const QString &prefix)
{
    return CurrentDriver().ReplaceTableByCopy(table, prefix);
}
