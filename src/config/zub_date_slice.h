#pragma once

// TQKDateSlice: tells the main window when the catalogue is due for an
// update, a configured number of days, weeks or months after its last update.
// The settings are read from <section>\DateSlice; the last update is the
// project's "Security\CatalogLastUpdateDate" (or its creation date), else the
// "Lastupdate" value the program keeps in the user's key store.
//
// Dates come from the program's wall clock (ClockNow), so tests can set it.

#include <QDateTime>
#include <QString>

class IZubConfigNat;

class TQKDateSlice
{
public:
    // Interval units.
    enum { brDays = 0, brWeeks = 1, brMonths = 2 };

    // The configuration is not owned.
    explicit TQKDateSlice(IZubConfigNat *config);

    // Reads Enabled, Reset, BaseRange and Range below section\DateSlice.
    void Load(const QString &section);

    // The last update: the configured date when it exists and the suffix is
    // empty, else the key store's value (1970-01-01 when it has none).
    QDateTime GetLastUpdate(const QString &suffix) const;
    // The last update (kept in LastUpdate()) plus the interval.
    QDateTime GetNextDue(const QString &suffix);
    // Enabled and today is the due day or later (whole days compared).
    bool IsDue();
    // Stores the present moment as the last update.
    void StoreUpdate(const QString &suffix);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    // Handed to the update dialog.
    bool Reset() const { return m_reset; }
    int BaseRange() const { return m_baseRange; }
    void SetBaseRange(int baseRange) { m_baseRange = baseRange; }
    int Range() const { return m_range; }
    void SetRange(int range) { m_range = range; }
    QDateTime LastUpdate() const { return m_lastUpdate; }

    // The key store's key and value that hold the last update.
    static QString RegistryKey(const QString &suffix);
    static inline const QString LastUpdateValue = QStringLiteral("Lastupdate");

private:
    IZubConfigNat *m_config;
    bool m_enabled = false;
    bool m_reset = false;
    int m_baseRange = brDays;
    int m_range = 1;
    QDateTime m_lastUpdate;
};
