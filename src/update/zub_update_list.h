#pragma once

// The list of the updates an update source offers: the tab-separated file
// update.txt, one update package per row after the header row (number,
// catalogue, date, description, package file, availability, kind, size, then
// extra values for the plug-ins). The update code downloads the file into a
// local folder and reads it here.

#include <QByteArrayList>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// The name of the list in its folder.
inline constexpr QStringView UpdateListFileName = u"update.txt";

// The kinds of update the program itself knows; other letters are passed on
// to the importer.
inline constexpr QStringView UpdateTypeData = u"D";
inline constexpr QStringView UpdateTypeProgram = u"A";
inline constexpr QStringView UpdateTypeConfig = u"C";

// One row of the update list.
class TZubUpdateItem
{
public:
    // Identifies the update; kept as text.
    QString Number;
    QString CatalogId;
    QDateTime Date;
    // The description shown to the user.
    QString Text;
    // The package's file name; see GetZipFileName.
    QString ZipFile;
    bool Available = false;
    QString UpdateType = UpdateTypeData.toString();
    // Shown as it stands.
    QString Size;
    // The values of the columns after the eighth, without trailing empty ones.
    QStringList Extras;
    // From the signed list (zub_update_signing.h): the package's SHA-256
    // (lower-case hex), may be installed again, needs administrator rights.
    QByteArray SignedSha256;
    bool SignedReinstall = false;
    bool SignedNeedAdmin = false;
    // the package's signed size in bytes; -1 where the row gives none
    qint64 SignedSize = -1;

    // The package's file name; when none is given it is made once from the
    // kind and the number ("update_<n>.zip", "progupd_<n>.zip",
    // "configup_<n>.zip") and kept. Empty for any other kind.
    QString GetZipFileName();
};

class TZubUpdates
{
public:
    TZubUpdates();
    ~TZubUpdates();
    TZubUpdates(const TZubUpdates &) = delete;
    TZubUpdates &operator=(const TZubUpdates &) = delete;

    // The folder that holds update.txt; %NAME% environment references are
    // expanded and trailing separators dropped when the list is read.
    QString Folder;

    // Clears the list and reads <Folder>/update.txt: every row after the
    // header becomes an item. False when the file is missing (empty list) and
    // when it has no row or fewer than 7 columns: a list in the wrong format.
    // An 8-digit date that is no calendar date raises EConvertError.
    bool Load();
    void Clear();

    int Count() const { return int(m_items.size()); }
    TZubUpdateItem &Items(int index) { return *m_items.at(size_t(index)); }
    const TZubUpdateItem &Items(int index) const { return *m_items.at(size_t(index)); }
    // The first item whose number equals the text exactly; -1 when none.
    int IndexOf(const QString &number) const;
    // One of the listed numbers names an item of kind "D".
    bool HasDataUpdate(const QStringList &numbers) const;
    // The path Load reads.
    QString ListFileName() const;

private:
    std::vector<std::unique_ptr<TZubUpdateItem>> m_items;
};

// The date of a cell of the date column: 8 digits "yyyymmdd" (the day part
// not "00") are that date and raise EConvertError when it does not exist;
// any other text is read in the user's date and time format; text that does
// not convert (and an empty cell) gives the current date and time.
QDateTime UpdateListDate(const QString &text);

// The eight column captions of the list, translated into the language
// (empty: the user's language).
QStringList GetUpdateListCaptions(const QString &language = QString());

namespace zubupdate
{

// Sort lists of texts, such as update numbers, in place in natural order:
// runs of digits compared by their value, other text without regard to case.
void SortNatural(QStringList &list);
// The same for 8-bit texts (Windows-1252).
void SortNaturalAnsi(QByteArrayList &list);

} // namespace zubupdate
