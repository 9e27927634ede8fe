#pragma once

// Named pictures: every icon of the program is a PNG picture with a name
// ("imgSave", "ImgBauteil", "imgPrinter_64"). They are kept in one
// process-wide list, filled on first use from the image module (the program's
// built-in picture set); a theme file beside the program file can replace any
// of them by a PNG of the same name. Code everywhere asks for pictures by
// name, in any letter case; a name that is not in the list yields the
// picture "ImgError".
//
// The theme file is a binary Qt resource file (made with `rcc -binary`) whose
// root holds the replacing PNG files, named like the pictures they replace
// (letter case does not matter, a ".png" ending is allowed). It lies beside
// the program file and its name is the program's file name without its
// extension followed by "theme.rcc" (/opt/zub/zubviewer ->
// /opt/zub/zubviewertheme.rcc). A missing or unreadable theme file is ignored.

#include <QByteArray>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

// One picture of the list.
class TNamedPicture
{
public:
    explicit TNamedPicture(const QString &name);

    // The picture as PNG file data; empty when it was registered without one.
    QByteArray Data;
    // Built from Data on first demand and then kept (null while not built).
    QImage Picture;
    bool PictureBuilt = false;
    // The name in upper case, the lookup key.
    QString Key;
    // The name as registered.
    QString Name;

    // Picture, built from Data first when needed; null when Data holds no PNG.
    const QImage &GetPicture();
    // Replaces Data; Picture is built again on demand.
    void SetData(const QByteArray &data);
};

// The picture files of an image module: every "*.png" file of a folder (a
// resource folder such as the built-in ":/zub/pictures", or a folder on disk)
// is the picture named like the file without ".png".
class TFormImageModule
{
public:
    explicit TFormImageModule(const QString &folder);
    virtual ~TFormImageModule();
    TFormImageModule(const TFormImageModule &) = delete;
    TFormImageModule &operator=(const TFormImageModule &) = delete;

    // The names of the module's pictures, in the spelling of their files.
    QStringList PictureNames() const;
    // The PNG data of the picture of that name (any letter case); empty when
    // the module has none.
    virtual QByteArray GetPicture(const QString &name) const;

private:
    QHash<QString, QString> m_files; // upper-case name -> file path
    QStringList m_names;
};

// The program's image module: the module's pictures, each replaced by the
// picture of the same name in the theme file while that is loaded. The theme
// file is registered while the object exists.
class TfrmImageModule : public TFormImageModule
{
public:
    TfrmImageModule(const QString &folder, const QString &themeFileName);
    ~TfrmImageModule() override;

    bool HasTheme() const { return !m_themeRoot.isEmpty(); }
    // The theme's picture first, else the module's own.
    QByteArray GetPicture(const QString &name) const override;

private:
    QString m_themeFileName;
    QString m_themeRoot; // resource root while registered
    QHash<QString, QString> m_themeFiles; // upper-case name -> resource path
};

// The folder of the built-in pictures.
QString BuiltInPictureFolder();
// The theme file of the running program (see above); empty without an
// application object.
QString ThemeFileName();

// A list of named pictures; names are unique regardless of letter case. The
// list fills itself from its image module on its first query. All operations
// may be called from any thread.
class TNamedPictureList
{
public:
    // The process-wide list is made with the defaults: the built-in pictures
    // and the running program's theme file. An empty theme file name means
    // no theme.
    explicit TNamedPictureList(const QString &moduleFolder = BuiltInPictureFolder(),
        const QString &themeFileName = ThemeFileName());
    ~TNamedPictureList();
    TNamedPictureList(const TNamedPictureList &) = delete;
    TNamedPictureList &operator=(const TNamedPictureList &) = delete;

    // The picture of the name. With useFallback a name that is not in the
    // list gives "ImgError", and a QKException is raised when that is missing
    // too; without, a name that is not in the list gives a null image.
    QImage GetPicture(const QString &name, bool useFallback);
    // The named picture (with the fallback above); raises a QKException when
    // the entry holds no PNG.
    void GetNamedPng(const QString &name, QImage &png);
    bool HasNamedPicture(const QString &name);
    // Size of the named picture, or of "ImgError" for a name not in the list.
    int GetNamedPictureWidth(const QString &name);
    int GetNamedPictureHeight(const QString &name);

    // Replaces the picture of an existing name; other names and null images
    // are ignored.
    void SetNamedPng(const QString &name, const QImage &png);
    // Finds the entry by name or adds one; a picture that is not null replaces
    // the entry's data.
    void AddNamedPicture(const QString &name, const QImage &picture);

    // Counts the changes of the pictures (a picture added or replaced, the
    // list filled), so that what was drawn from them can tell it is stale.
    quint64 Revision() const { return m_revision.load(); }

    // The names in the spelling they were registered with, in list order.
    QStringList Names();
    int Count();

private:
    void FillIfEmpty();
    TNamedPicture *Find(const QString &name) const;
    TNamedPicture *FindWithFallback(const QString &name) const;
    TNamedPicture &FindOrAdd(const QString &name);

    QString m_moduleFolder;
    QString m_themeFileName;
    QRecursiveMutex m_mutex;
    bool m_filled = false;
    std::atomic<quint64> m_revision { 0 };
    std::vector<std::unique_ptr<TNamedPicture>> m_items;
    QHash<QString, TNamedPicture *> m_byKey;
};

// The process-wide list, created on first use and freed when the program ends.
TNamedPictureList &NamedPictureList();

// Queries and changes of the process-wide list.
void GetNamedPng(const QString &name, QImage &png);
void GetNamedPicture(const QString &name, QImage &picture);
// The named picture as an icon (needs a QGuiApplication).
QIcon GetNamedIcon(const QString &name);
bool HasNamedPicture(const QString &name);
int GetNamedPictureWidth(const QString &name);
int GetNamedPictureHeight(const QString &name);
void SetNamedPng(const QString &name, const QImage &png);
// Adds the picture under the name, replacing a picture of the same name.
void AddNamedPng(const QString &name, const QImage &png);
// The catalogue's own icons for assemblies and parts replace the standard
// ones ("ImgBaugruppe", "ImgBauteil").
void SetAssemblyPicture(const QImage &picture);
void SetPartPicture(const QImage &picture);

// The maker's logo pictures for the start screen and the About box.
class TfrmCIImageModule
{
public:
    TfrmCIImageModule();

    QImage ImageCILogo;
    QImage ImageQKLogo;
    QImage ImageQKLogoSmall;
    QImage ImageLogoLine;
    QImage ImageLogoLineFadeOut;

    // The one instance, created on first demand.
    static const TfrmCIImageModule &Instance();
};

QImage GetLogoPicture();
QImage GetSmallLogoPicture();
QImage GetLogoLinePicture();
