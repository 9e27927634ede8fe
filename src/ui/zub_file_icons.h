#pragma once

// File icons from the desktop's icon theme, found through the file's MIME
// type, and their conversion into bitmaps and PNG images. Pixmaps need a
// QGuiApplication.

#include <QIcon>
#include <QImage>
#include <QString>

struct TBitmap24;

// The icon of the file's type, judged by its name alone (the file need not
// exist). large is kept for callers; a QIcon serves every size.
QIcon GetShellIconByName(const QString &fileName, bool large);
// The icon of an icon or image file: index 0 is the file's icon in the size
// nearest to 32 (large) or 16 pixels; other indexes give a null icon.
QIcon ExtractIconFromFile(const QString &fileName, bool large, int index);
// The icon of the file's type, judged by name and content. With
// skipDefaultIcon a type that only has the icon of unknown files gives a
// null icon.
QIcon GetFileIcon(const QString &fileName, bool large, bool skipDefaultIcon);
// GetFileIcon drawn into a bitmap of 32 (large) or 16 pixels at 96 dots per
// inch, scaled with the screen's; an empty bitmap when there is no icon.
void FileIconToBitmap(TBitmap24 &bitmap, const QString &fileName, bool large, bool skipDefaultIcon);
// GetFileIcon as an image of 32 (large) or 16 pixels on white; a null image
// when there is no icon.
void FileIconToPng(QImage &png, const QString &fileName, bool large, bool skipDefaultIcon);
// GetShellIconByName as an image of the screen's large or small icon size.
void ShellIconToPng(QImage &png, const QString &fileName, bool large);
