#pragma once

// The editors of the catalogue's date fields ("Datum" and "Datum mit
// Uhrzeit"). Two pickers enter one value, two mask edits enter a search
// pattern with wildcards. All four exchange their value as a stamp text and
// take their display masks from the project's date configuration for one
// language:
//
//   TQKDateEdit            "yyyymmdd"
//   TQKDateTimeEdit        "yyyymmddhhnnss" (24-hour clock)
//   TQKSearchDateEdit      8 characters, each a digit or "?" (any digit)
//   TQKSearchDateTimeEdit  14 characters, each a digit or "?"
//
// The empty text stands for no value; a pattern made only of "?" is given
// back as the empty text. Callers create the editor, set its parent, call
// Configure, then SetValue with the stored value, and read GetValue when they
// save or search.

#include "controls/zub_date_time_picker.h"

#include <QLineEdit>
#include <QString>

#include <memory>

class TDateTypeConfig;
class TZubConfig;

// ---------------------------------------------------------------------------
// Pickers

// What the two pickers share: the configuration, the language, the stamp
// values and the "now" that an empty picker takes when the user starts to
// enter a value.
class TQKStampPicker : public TQKDateTimePicker
{
    Q_OBJECT

public:
    ~TQKStampPicker() override;

    // Reads the date configuration (nothing more without one) and takes the
    // language's masks and hint. Raises "Invalid date" when they cannot be
    // read or built.
    virtual void Configure(TZubConfig *config, const QString &language);
    QString Language() const { return m_language; }
    const TDateTypeConfig &DateConfig() const { return *m_config; }

    // The stamp; empty without a value.
    QString GetValue() const;
    // Shows the stamp; any text that is no valid stamp leaves the picker
    // without a value.
    void SetValue(const QString &text);
    // The shown text; empty without a value.
    QString GetDisplayText() const;

    // Spinning an empty picker starts from now.
    void stepBy(int steps) override;

protected:
    TQKStampPicker(bool withTime, QWidget *parent);

    // An empty picker becomes "now" before its calendar shows.
    void DropDown() override;
    // An empty picker becomes "now" before a key changes it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void StartFromNow();

    bool m_withTime;
    std::unique_ptr<TDateTypeConfig> m_config;
    QString m_language = QStringLiteral("DE");
};

class TQKDateEdit : public TQKStampPicker
{
    Q_OBJECT

public:
    explicit TQKDateEdit(QWidget *parent = nullptr);
};

class TQKDateTimeEdit : public TQKStampPicker
{
    Q_OBJECT

public:
    explicit TQKDateTimeEdit(QWidget *parent = nullptr);
};

// ---------------------------------------------------------------------------
// Search pattern edits

// Month (characters 5-6) and day (7-8) of a date pattern: each fails when
// its first digit cannot start a month or day ("2?" is no month, "4?" no
// day), for "13" to "19", "32" to "39" and "00"; a part starting with "?"
// passes. The year is not examined.
bool IsPlausibleSearchDate(const QString &pattern);
// Hour (characters 1-2) and minute (3-4) of a time pattern: the hour fails
// from "3?" and above "24", the minute from "6?"; seconds are not examined.
bool IsPlausibleSearchTime(const QString &pattern);

// An edit mask of the program's date masks ("99\.99\.9999") as a Qt input
// mask with the blank character: every position optional.
QString QtInputMask(const QString &editMask, QChar blank);

// What the two search edits share.
class TQKSearchStampEdit : public QLineEdit
{
    Q_OBJECT

public:
    ~TQKSearchStampEdit() override;

    // Clears the text; with a configuration takes the language's masks and
    // hint. Raises "Invalid date" when they cannot be read or built.
    void Configure(TZubConfig *config, const QString &language);
    QString Language() const { return m_language; }
    // "-", or "_" when the date separator is "-".
    QChar BlankChar() const { return m_blank; }

    // The pattern of the edit's text; raises "Search: Invalid ... control"
    // when the text does not fit the masks.
    QString GetValue() const;
    // Shows a pattern ("?" as blank positions).
    void SetValue(const QString &pattern);
    // The edit's text; empty while the pattern is empty.
    QString GetDisplayText() const;
    // The text of the mask edit, blank positions included.
    QString GetMaskText() const;
    // The pattern of a mask text.
    virtual QString MaskTextToValue(const QString &text) const = 0;

protected:
    TQKSearchStampEdit(bool withTime, QWidget *parent);

    // The date pattern (8 characters) of a date text.
    QString DateTextToPattern(const QString &text, const QString &failure) const;
    // The mask text of a date pattern (8 characters, blanks for "?").
    QString DatePatternToText(const QString &pattern) const;
    bool IsConfigured() const { return m_configured; }
    const TDateTypeConfig &DateConfig() const { return *m_config; }
    // Blank positions become "?"; an all-"?" pattern becomes empty.
    QString FinishPattern(const QString &pattern) const;

    // Refuses digits that would make an impossible month, day, hour or
    // minute.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_withTime;
    bool m_configured = false;
    std::unique_ptr<TDateTypeConfig> m_config;
    QString m_language = QStringLiteral("DE");
    QChar m_blank = u'-';
};

class TQKSearchDateEdit : public TQKSearchStampEdit
{
    Q_OBJECT

public:
    explicit TQKSearchDateEdit(QWidget *parent = nullptr);
    QString MaskTextToValue(const QString &text) const override;
};

class TQKSearchDateTimeEdit : public TQKSearchStampEdit
{
    Q_OBJECT

public:
    explicit TQKSearchDateTimeEdit(QWidget *parent = nullptr);
    QString MaskTextToValue(const QString &text) const override;
};
