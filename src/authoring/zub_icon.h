#pragma once

// One row of table ICONS, the catalogue's additional graphics: a small
// picture addressed by its name (I_ICON) in I_DATA and, from database
// version 4.4, a picture for printing in I_DATAPRT. While the icon is edited
// its pictures live in temporary files that belong to the record; insert and
// update write them back after the row.

#include "catalogue/zub_datensatz.h"

#include <QString>

class TZubIcon : public TZubDatenSatz
{
public:
    TZubIcon();
    ~TZubIcon() override;

    // The current I_ICON.
    QString GetName() const;

    // Reads both pictures into new temporary files unless they were read or
    // set already; a row without picture data leaves that file empty.
    void LoadPictures(TZubDbsBase &database);
    // The temporary file of the picture (forPrint: the print picture); empty
    // when there is none.
    QString GetPictureFile(TZubDbsBase &database, bool forPrint);
    // A copy of the file becomes the picture of that kind; a missing file
    // removes the picture of that kind (the stored blob stays until a write
    // with a picture).
    void SetPictureFile(TZubDbsBase &database, const QString &file, bool forPrint);
    // Writes the loaded pictures into the row; a missing or empty file writes
    // nothing, so the stored picture of that kind stays.
    void WritePictures(TZubDbsBase &database);
    // Takes the other icon whole, with copies of its temporary files.
    void AssignIcon(TZubDbsBase *database, const TZubIcon &icon);
    void DeleteTempFiles();

    bool PicturesLoaded() const { return m_picturesLoaded; }
    bool PictureSet() const { return m_pictureSet; }
    bool Changed() const { return m_changed; }
    QString PictureFile() const { return m_pictureFile; }
    QString PrintPictureFile() const { return m_printPictureFile; }
    TZubDbsBase *Database() const { return m_database; }

    bool IsModified() const override;
    bool IsValidLanguage(TZubDbsBase &database, const QString &code) override;
    void UpdateReferences(TZubDbsBase &database) override;
    void DeleteReferences(TZubDbsBase &database) override;
    void Clear() override;
    void InitNew(TZubDbsBase &database) override;
    void Assign(TZubDbsBase *database, const TZubDatenSatz &other) override;
    void LoadFromRecord(TZubDbsBase &database, const TZubRecord &record, bool remember) override;
    void LoadByKeyValues(TZubDbsBase &database, std::initializer_list<QString> keyValues) override;
    void Insert(TZubDbsBase &database, QStringList *errorLines) override;
    void Delete(TZubDbsBase &database) override;
    void Update(TZubDbsBase &database, QStringList *errorSink) override;
    bool IsInUse(TZubDbsBase &database) override;
    bool IsValidKeyValue(const QString &field, const QString &value) override;
    // With the same loaded state the row comparison alone; otherwise both
    // load their pictures and the picture files are compared as well.
    bool IsEqual(const TZubDatenSatz &other) const override;
    void GetDisplayValues(
        TZubDbsBase &database, const TStuecklistenFelder &layout, QStringList &texts) override;

private:
    static bool HasPrintPicture(TZubDbsBase &database);
    static bool SamePictureFile(const QString &a, const QString &b);

    QString m_pictureFile;
    QString m_printPictureFile;
    bool m_changed = false;
    bool m_pictureSet = false;
    bool m_picturesLoaded = false;
    TZubDbsBase *m_database = nullptr;
};
