/*
 * Works out when the next catalogue update falls due and records when one was made. Load takes the
 * switch, unit and count from the configuration; IsDue then calls GetNextDue, which adds the
 * interval to what GetLastUpdate finds and keeps that date in m_lastUpdate. StoreUpdate writes the
 * present time to the user's registry and, for an empty suffix, today's date to the configuration,
 * where GetLastUpdate looks first.
 */
#include "config/zub_date_slice.h"

#include "config/zub_config_nat_intf.h"

#include "foundation/core/zub_clock.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_date_texts.h"
#include "platform/zub_registry_key.h"

using namespace Qt::StringLiterals;

namespace
{

const QString LastUpdateDateKey = u"Security\\CatalogLastUpdateDate"_s;
const QString CreateDateKey = u"Security\\CatalogCreateDate"_s;

// Dates are kept as plain calendar times: the seconds in the key store count
// from 1970-01-01 00:00 of the same calendar, without a time zone.
QDateTime PlainTime(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC);
}

// Takes the date and time fields as they stand and labels them UTC, so 1970-01-02 00:00 gives
// 86400 in any zone.
qint64 PlainSeconds(const QDateTime &time)
{
    return QDateTime(time.date(), time.time(), Qt::UTC).toSecsSinceEpoch();
}

QDateTime ZeroTime()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

} // namespace

TQKDateSlice::TQKDateSlice(IZubConfigNat *config)
    : m_config(config)
    , m_lastUpdate(ZeroTime())
{
}

void TQKDateSlice::Load(const QString &section)
{
    const QString base = section + u"\\DateSlice\\"_s;
    m_enabled = m_config->ReadBool(base + u"Enabled"_s, false);
    m_reset = m_config->ReadBool(base + u"Reset"_s, false);
    m_baseRange = m_config->ReadInteger(base + u"BaseRange"_s, brDays);
    m_range = m_config->ReadInteger(base + u"Range"_s, 1);
}

QString TQKDateSlice::RegistryKey(const QString &suffix)
{
    return u"SOFTWARE\\Vandrel\\Viewer"_s + suffix;
}

QDateTime TQKDateSlice::GetLastUpdate(const QString &suffix) const
{
    const QString stored
        = m_config->ReadString(LastUpdateDateKey, m_config->ReadString(CreateDateKey, QString()));
    if (!stored.isEmpty() && suffix.isEmpty()) {
        try {
            const QDate date = ParseDateText(stored, ZeroTime().date());
            return QDateTime(date, QTime(0, 0), Qt::UTC);
        } catch (const EConvertError &) {
            // A damaged date: the reminder counts from the earliest day.
            return ZeroTime();
        }
    }
    QString text;
    TRegistry registry(HKEY_CURRENT_USER);
    if (registry.OpenKeyReadOnly(RegistryKey(suffix)))
        registry.ReadString(LastUpdateValue, &text);
    // Missing or non-numeric text ends as 0, which is 1970-01-01; "86400" gives 1970-01-02.
    bool ok = false;
    qint64 seconds = text.trimmed().toLongLong(&ok);
    if (!ok)
        seconds = 0;
    return PlainTime(seconds);
}

QDateTime TQKDateSlice::GetNextDue(const QString &suffix)
{
    m_lastUpdate = GetLastUpdate(suffix);
    // Unknown units count as days. Three weeks add 21 days; one month after 31 January is the last
    // day of February.
    switch (m_baseRange) {
    case brWeeks:
        return m_lastUpdate.addDays(qint64(m_range) * 7);
    case brMonths:
        return m_lastUpdate.addMonths(m_range);
    default:
        return m_lastUpdate.addDays(m_range);
    }
}

bool TQKDateSlice::IsDue()
{
    if (!m_enabled)
        return false;
    const QDateTime due = GetNextDue(QString());
    return ClockNow().date() >= due.date();
}

void TQKDateSlice::StoreUpdate(const QString &suffix)
{
    // One reading of the clock serves both stores, so they describe the same moment.
    const QDateTime now = ClockNow();
    // Rounded to the nearest second.
    const qint64 seconds = PlainSeconds(now.addMSecs(500));
    TRegistry registry(HKEY_CURRENT_USER);
    const QString key
        = suffix.isEmpty() ? u"SOFTWARE\\Vandrel\\Viewer\\Update"_s : RegistryKey(suffix);
    if (registry.OpenKey(key, true))
        registry.WriteString(LastUpdateValue, QString::number(seconds));
    if (suffix.isEmpty()) {
        // The update must be closed on both paths, also when the write throws.
        m_config->BeginUpdate();
        try {
            m_config->WriteString(LastUpdateDateKey, FormatDateStamp(now.date()));
        } catch (...) {
            m_config->EndUpdate();
            throw;
        }
        m_config->EndUpdate();
    }
}
