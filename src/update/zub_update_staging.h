#pragma once

// The files an update writes into the catalogue's folders (documents with
// their companions and the pictures beside them) are kept aside until every
// table of the update has been imported: the import writes them into a
// staging folder of the update's own, laid out as the catalogue folder they
// belong into. Only then are they put in place, each replaced file kept
// until the update has committed, so that a failure at any step (a file that
// cannot be put in place, the database's commit) leaves the catalogue's
// files as they were.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TZubUpdateStaging
{
public:
    // staging: the update's own folder, emptied first (created when
    // missing); target: the catalogue folder the staged files belong into.
    TZubUpdateStaging(const QString &stagingFolder, const QString &targetFolder);
    // Takes back what was put in place and not kept, then removes the
    // staging folder.
    ~TZubUpdateStaging();
    TZubUpdateStaging(const TZubUpdateStaging &) = delete;
    TZubUpdateStaging &operator=(const TZubUpdateStaging &) = delete;

    // The folder the import writes into in place of the target.
    QString Folder() const { return m_staged; }
    const QString &Target() const { return m_target; }

    // Puts every staged file in place under the target, the files it
    // replaces kept aside. False, with every file already put in place taken
    // back and the file that failed named in error, when one cannot be.
    bool PutInPlace(QString *error);
    // The update has committed: the files it replaced are dropped.
    void Keep();
    // Takes back what PutInPlace put in place: the replaced files return,
    // the new ones go.
    void TakeBack();

private:
    QString m_root;
    QString m_staged;
    QString m_replaced;
    QString m_target;
    // the relative names put in place, and whether each replaced a file
    std::vector<std::pair<QString, bool>> m_placed;
};
