#pragma once

// The error list: operations over many objects (imports, conversions,
// loading a catalogue node, SQL) collect their errors, warnings and notes in
// a TQKErrorCascade and show them together at the end, in a message box with
// a "Details..." button that opens the error details window (a scrolling
// text of all entries the user can save as a log file).
//
// The program-wide list (GlobalErrorCascade) holds the entries of the last
// failing SQL statement: the database layer fills it before the exception
// travels up, and the code that shows the exception shows the list with it
// and clears it.
//
// This is the logic; the message box and the details window come from the
// widgets library, which installs them (InstallWidgetErrorDisplay). Until
// then, and whenever the program runs non-interactively, Show logs the
// message and every entry and asks nothing.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

// The kinds of an entry.
enum TQKErrorKind : quint8 {
    ekNone = 0,
    ekWarning = 1,
    ekError = 2,
    ekInfo = 3,
};

// One entry: a message ("!!" texts are translated when the entry is shown),
// the time it was filled, its kind and detail lines.
class TQKError
{
public:
    QString Message;
    QDateTime Time; // invalid until the entry is filled
    quint8 Kind = ekNone;
    QStringList Details;

    // Back to the empty entry.
    void Clear();
    void Assign(const TQKError &other) { *this = other; }
    // Clears the entry, sets message and kind, the time to now and copies the
    // lines (none when null).
    void SetWithLines(const QString &message, const QStringList *lines, quint8 kind);
    // The same; when both lists are given, one detail line
    // " <name> : <value>" per pair, as many as the shorter list has.
    void SetWithPairs(
        const QString &message, const QStringList *names, quint8 kind, const QStringList *values);
    void SetWithArrays(
        const QString &message, const QStringList &names, quint8 kind, const QStringList &values);

    // "!!Warnung", "!!Fehler", "!!Info" for kinds 1 to 3 (untranslated);
    // empty for every other kind.
    static QString KindText(quint8 kind);
    // Each detail line followed by one blank, all joined.
    QString DetailsText() const;
    // The entry as one text line: with a kind of 1 to 3
    //   "[<kind name>] yyyy-mm-dd hh:nn:ss | <message> <details>"
    // otherwise the same without the kind in brackets. The message is
    // translated into the language (English when none is given); the kind
    // name into the language, or the interface language when none is given.
    QString AsText(const QString &language) const;
};

class TQKErrorCascade
{
public:
    TQKErrorCascade() = default;

    int Count() const { return int(m_items.size()); }
    bool IsEmpty() const { return m_items.isEmpty(); }
    void Clear() { m_items.clear(); }
    // The entry; an index out of range raises the list's index error.
    const TQKError &Items(int index) const;
    TQKError &Items(int index);

    // Appends a new entry; its index.
    int Add(const QString &message, const QStringList *lines, quint8 kind);
    int AddPairs(
        const QString &message, const QStringList *names, quint8 kind, const QStringList *values);
    int AddArrays(
        const QString &message, const QStringList &names, quint8 kind, const QStringList &values);
    int AddError(const QString &message, const QStringList *lines = nullptr);
    int AddError(const QString &message, const QStringList *names, const QStringList *values);
    int AddErrorArrays(const QString &message, const QStringList &names, const QStringList &values);
    int AddWarning(const QString &message, const QStringList *lines = nullptr);
    // One entry per line, the line as message, no details.
    void AddLines(const QStringList &lines, quint8 kind);
    // Copies of the other list's entries, in order; nothing for null.
    void AddCascade(const TQKErrorCascade *other);
    void Assign(const TQKErrorCascade &other);

    int CountKind(quint8 kind) const;
    bool HasKind(quint8 kind) const { return CountKind(kind) > 0; }
    int ErrorCount() const { return CountKind(ekError); }
    int WarningCount() const { return CountKind(ekWarning); }
    bool HasErrors() const { return HasKind(ekError); }

    // Each entry's AsText in the language, in order.
    QStringList AsLines(const QString &language) const;

    // Shows the text (with an exception, CR LF and its message follow) in a
    // box with the icon of the kind (0 warning, 1 error, 2 information, 3
    // confirmation) and the buttons "Details..." and OK (the default); any
    // answer but OK opens the details window with the caption (the window's
    // own when empty), the folder and the default file name of its save
    // dialog.
    void Show(const QString &text, const std::exception *exception, const QString &caption,
        const QString &fileName, const QString &folder, int messageKind) const;

private:
    QList<TQKError> m_items;
};

// A temporary list of the lines (one entry each, of the kind) shown with the
// text, as an error box.
void ShowErrorLines(const QString &text, const QStringList &lines, quint8 kind);

// The program-wide list.
TQKErrorCascade &GlobalErrorCascade();

// How the list reaches the user; the widgets library implements it.
class IErrorCascadeDisplay
{
public:
    virtual ~IErrorCascadeDisplay() = default;
    // The box with "Details..." (answer 7) and OK (answer 1, the default);
    // the kind counts 0 warning, 1 error, 2 information, 3 confirmation.
    virtual int MessageWithDetails(const QString &message, int messageKind) = 0;
    // The details window, modal.
    virtual void ShowDetails(const TQKErrorCascade &list, const QString &folder,
        const QString &fileName, const QString &caption)
        = 0;
};

// Installs the display (not owned); null puts the default back, which logs
// the message and the entries and answers OK.
void SetErrorCascadeDisplay(IErrorCascadeDisplay *display);
IErrorCascadeDisplay &ErrorCascadeDisplay();
