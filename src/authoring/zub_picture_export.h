#pragma once

// Pictures stored in blob fields of the catalogue (the additional graphics of
// ICONS, the pictures of enumeration values in ENUM, the drawing data of the
// drawing pool) written to files: interactively through a save dialog in
// which the user picks folder, name and format, or without asking into a
// given folder under a free name (the table export uses that). A drawing
// exported interactively also gets its hotspots written beside it as a SEN
// file. Temporary files are deleted on every path.

#include "viewers/zub_picture_save_dialog.h"

#include <QString>

#include <memory>

class TQKErrorCascade;
class TZubDbs;

// The save dialog of the interactive export: title "Speichern", the filters
// of the picture's format, the filter index of the format and the proposed
// name (the name without folder and extension, "_" + the version when there
// is one, "." + the format). The file name's extension follows the chosen
// filter.
class TPicSaveDialogWrapper
{
public:
    TPicSaveDialogWrapper(const QString &name, const QString &format, const QString &givenExt,
        const QString &version,
        std::unique_ptr<IPictureSaveDialog> dialog = CreatePictureSaveDialog());

    bool Execute();
    // The chosen file's folder, its extension without the dot, its name
    // without folder and extension.
    QString GetFolder() const;
    QString GetExt() const;
    QString GetBaseName() const;
    QString GivenExt() const { return m_givenExt; }
    QString Format() const { return m_format; }
    IPictureSaveDialog &Dialog() { return *m_dialog; }

private:
    void TypeChanged();

    std::unique_ptr<IPictureSaveDialog> m_dialog;
    QString m_givenExt;
    QString m_format;
};

// A new temporary file with the extension (or "blob") receives the icon's
// picture or the pool drawing's data. True with the file's name; otherwise
// the file is deleted and fileName is empty.
bool ExtractPictureToTempFile(TZubDbs &db, const QString &name, const QString &version,
    QString &fileName, bool isIcon, const QString &ext, const QString &usage,
    const QString &language);

// The picture through the save dialog and the drawing converter (icons keep
// their transparency); a drawing gets its SEN file beside the written file.
// False when there is no picture, the user cancels or the conversion fails
// (its errors then go to errors, when given).
bool ExportPicture(TZubDbs &db, const QString &name, const QString &version,
    TQKErrorCascade *errors, bool isIcon, const QString &ext, const QString &usage,
    const QString &language);

// The icon export of the icon editor's own dialog: a JPEG, GIF or PNG icon is
// offered under its own format only and copied as it is. unknownFormat is
// set, and the result true, for other content. False without picture or when
// the user cancels.
bool ExportBlobPicture(
    IPictureSaveDialog &dialog, TZubDbs &db, const QString &iconName, bool &unknownFormat);
// ExportBlobPicture; an icon of another format goes through ExportPicture.
bool ExportIcon(
    IPictureSaveDialog &dialog, TZubDbs &db, const QString &iconName, TQKErrorCascade *errors);

// The lower-case extension of a vector or 3D viewer kind as it is; else the
// raster engine's format name of the file in lower case ("xxx" without one).
// False when the file cannot be loaded as a picture.
bool DetectPictureExt(const QString &ext, const QString &fileName, QString &format);

// Writes the blob of an ICONS row (I_ICON = name) or an ENUM row
// (E_NAME = enumName, E_TOKEN = name) into the folder under a free name made
// of the name and the picture's format. False only for other tables; true
// with an empty fileName when the row holds no picture.
bool ExportBlobToFolder(const QString &folder, TZubDbs &db, const QString &table, QString &fileName,
    const QString &blobField, const QString &enumName, const QString &name);
// The icon's screen picture, and from database version 4.4 its print picture.
bool ExportIconFiles(const QString &folder, TZubDbs &db, const QString &iconName,
    QString &printFileName, QString &fileName);
bool ExportEnumIconFile(const QString &folder, TZubDbs &db, const QString &token, QString &fileName,
    const QString &enumName);
