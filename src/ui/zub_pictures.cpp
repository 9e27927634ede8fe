#include "ui/zub_pictures.h"

#include "ui/ui_logging.h"

#include "foundation/core/zub_exception.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPixmap>
#include <QResource>

#include <atomic>

using namespace Qt::StringLiterals;

// The built-in pictures are compiled into the ui library as the resource
// "zub_pictures"; a static library needs its resources initialised by name.
static void InitPictureResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(zub_pictures);
        return true;
    }();
    Q_UNUSED(done);
}

namespace
{

const QString kPngSuffix = u".png"_s;
const QString kErrorPicture = u"ImgError"_s;

// The picture name of a file name: without a ".png" ending (any case).
QString PictureNameOf(const QString &fileName)
{
    if (fileName.endsWith(kPngSuffix, Qt::CaseInsensitive))
        return fileName.left(fileName.size() - kPngSuffix.size());
    return fileName;
}

QString KeyOf(const QString &name)
{
    return name.toUpper();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcUi) << "picture file cannot be read:" << path << file.errorString();
        return {};
    }
    return file.readAll();
}

bool IsPngData(const QByteArray &data)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    return data.startsWith(signature) && !QImage::fromData(data, "PNG").isNull();
}

QByteArray EncodePng(const QImage &picture)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG"))
        throw QKException(u"The picture cannot be stored as PNG"_s);
    return data;
}

[[noreturn]] void RaiseNoPictures(const QString &name)
{
    throw QKException(u"TNamedPictureList.GetPicture: "_s + name + u" can not find any Pictures"_s);
}

} // namespace

// --- TNamedPicture ---------------------------------------------------------

TNamedPicture::TNamedPicture(const QString &name)
    : Key(KeyOf(name))
    , Name(name)
{
}

const QImage &TNamedPicture::GetPicture()
{
    if (!PictureBuilt) {
        Picture = Data.isEmpty() ? QImage() : QImage::fromData(Data, "PNG");
        PictureBuilt = true;
    }
    return Picture;
}

void TNamedPicture::SetData(const QByteArray &data)
{
    Data = data;
    Picture = QImage();
    PictureBuilt = false;
}

// --- TFormImageModule ------------------------------------------------------

TFormImageModule::TFormImageModule(const QString &folder)
{
    InitPictureResources();
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (!file.endsWith(kPngSuffix, Qt::CaseInsensitive))
            continue;
        const QString name = PictureNameOf(file);
        const QString key = KeyOf(name);
        if (name.isEmpty() || m_files.contains(key))
            continue;
        m_files.insert(key, dir.filePath(file));
        m_names.append(name);
    }
    if (m_names.isEmpty())
        qCWarning(lcUi) << "the image module" << folder << "holds no pictures";
}

TFormImageModule::~TFormImageModule() = default;

QStringList TFormImageModule::PictureNames() const
{
    return m_names;
}

QByteArray TFormImageModule::GetPicture(const QString &name) const
{
    const auto it = m_files.constFind(KeyOf(name));
    return it == m_files.cend() ? QByteArray() : ReadFile(it.value());
}

// --- TfrmImageModule -------------------------------------------------------

TfrmImageModule::TfrmImageModule(const QString &folder, const QString &themeFileName)
    : TFormImageModule(folder)
    , m_themeFileName(themeFileName)
{
    if (themeFileName.isEmpty() || !QFileInfo(themeFileName).isFile())
        return;
    static std::atomic<int> counter { 0 };
    const QString root = u"/zub-theme-%1"_s.arg(++counter);
    if (!QResource::registerResource(themeFileName, root)) {
        qCWarning(lcUi) << "the theme file is no resource file and is ignored:" << themeFileName;
        return;
    }
    m_themeRoot = root;
    const QDir dir(u":"_s + root);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    for (const QString &file : files) {
        const QString key = KeyOf(PictureNameOf(file));
        if (!m_themeFiles.contains(key))
            m_themeFiles.insert(key, dir.filePath(file));
    }
    qCDebug(lcUi) << "theme" << themeFileName << "with" << m_themeFiles.size() << "pictures";
}

TfrmImageModule::~TfrmImageModule()
{
    if (!m_themeRoot.isEmpty())
        QResource::unregisterResource(m_themeFileName, m_themeRoot);
}

QByteArray TfrmImageModule::GetPicture(const QString &name) const
{
    const auto it = m_themeFiles.constFind(KeyOf(name));
    if (it != m_themeFiles.cend()) {
        const QByteArray data = ReadFile(it.value());
        if (IsPngData(data))
            return data;
        qCWarning(lcUi) << "the theme's picture" << name << "is no PNG and is ignored";
    }
    return TFormImageModule::GetPicture(name);
}

QString BuiltInPictureFolder()
{
    return u":/zub/pictures"_s;
}

QString ThemeFileName()
{
    if (!QCoreApplication::instance())
        return {};
    const QFileInfo program(QCoreApplication::applicationFilePath());
    if (program.fileName().isEmpty())
        return {};
    return program.path() + u'/' + program.completeBaseName() + u"theme.rcc"_s;
}

// --- TNamedPictureList -----------------------------------------------------

TNamedPictureList::TNamedPictureList(const QString &moduleFolder, const QString &themeFileName)
    : m_moduleFolder(moduleFolder)
    , m_themeFileName(themeFileName)
{
}

TNamedPictureList::~TNamedPictureList() = default;

void TNamedPictureList::FillIfEmpty()
{
    if (m_filled)
        return;
    m_filled = true;
    const TfrmImageModule module(m_moduleFolder, m_themeFileName);
    const QStringList names = module.PictureNames();
    for (const QString &name : names) {
        const QByteArray data = module.GetPicture(name);
        TNamedPicture &entry = FindOrAdd(name);
        if (!data.isEmpty())
            entry.SetData(data);
    }
    ++m_revision;
    qCDebug(lcUi) << "named pictures:" << m_items.size() << "from" << m_moduleFolder;
}

TNamedPicture *TNamedPictureList::Find(const QString &name) const
{
    return m_byKey.value(KeyOf(name), nullptr);
}

TNamedPicture *TNamedPictureList::FindWithFallback(const QString &name) const
{
    if (TNamedPicture *entry = Find(name))
        return entry;
    if (TNamedPicture *error = Find(kErrorPicture))
        return error;
    RaiseNoPictures(name);
}

TNamedPicture &TNamedPictureList::FindOrAdd(const QString &name)
{
    if (TNamedPicture *entry = Find(name))
        return *entry;
    m_items.push_back(std::make_unique<TNamedPicture>(name));
    TNamedPicture *entry = m_items.back().get();
    m_byKey.insert(entry->Key, entry);
    return *entry;
}

QImage TNamedPictureList::GetPicture(const QString &name, bool useFallback)
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    TNamedPicture *entry = useFallback ? FindWithFallback(name) : Find(name);
    return entry ? entry->GetPicture() : QImage();
}

void TNamedPictureList::GetNamedPng(const QString &name, QImage &png)
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    TNamedPicture *entry = FindWithFallback(name);
    const QImage &picture = entry->GetPicture();
    if (picture.isNull())
        throw QKException(
            u"TNamedPictureList.GetPicture: "_s + entry->Name + u" holds no PNG picture"_s);
    png = picture;
}

bool TNamedPictureList::HasNamedPicture(const QString &name)
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    return Find(name) != nullptr;
}

int TNamedPictureList::GetNamedPictureWidth(const QString &name)
{
    return GetPicture(name, true).width();
}

int TNamedPictureList::GetNamedPictureHeight(const QString &name)
{
    return GetPicture(name, true).height();
}

void TNamedPictureList::SetNamedPng(const QString &name, const QImage &png)
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    if (!Find(name) || png.isNull())
        return;
    AddNamedPicture(name, png);
}

void TNamedPictureList::AddNamedPicture(const QString &name, const QImage &picture)
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    const QByteArray data = picture.isNull() ? QByteArray() : EncodePng(picture);
    TNamedPicture &entry = FindOrAdd(name);
    if (!data.isEmpty())
        entry.SetData(data);
    ++m_revision;
}

QStringList TNamedPictureList::Names()
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    QStringList names;
    names.reserve(qsizetype(m_items.size()));
    for (const auto &entry : m_items)
        names.append(entry->Name);
    return names;
}

int TNamedPictureList::Count()
{
    QMutexLocker lock(&m_mutex);
    FillIfEmpty();
    return int(m_items.size());
}

// --- the process-wide list -------------------------------------------------

TNamedPictureList &NamedPictureList()
{
    static TNamedPictureList list;
    return list;
}

void GetNamedPng(const QString &name, QImage &png)
{
    NamedPictureList().GetNamedPng(name, png);
}

void GetNamedPicture(const QString &name, QImage &picture)
{
    NamedPictureList().GetNamedPng(name, picture);
}

QIcon GetNamedIcon(const QString &name)
{
    QImage png;
    GetNamedPng(name, png);
    return QIcon(QPixmap::fromImage(png));
}

bool HasNamedPicture(const QString &name)
{
    return NamedPictureList().HasNamedPicture(name);
}

int GetNamedPictureWidth(const QString &name)
{
    return NamedPictureList().GetNamedPictureWidth(name);
}

int GetNamedPictureHeight(const QString &name)
{
    return NamedPictureList().GetNamedPictureHeight(name);
}

void SetNamedPng(const QString &name, const QImage &png)
{
    NamedPictureList().SetNamedPng(name, png);
}

void AddNamedPng(const QString &name, const QImage &png)
{
    NamedPictureList().AddNamedPicture(name, png);
}

void SetAssemblyPicture(const QImage &picture)
{
    NamedPictureList().AddNamedPicture(u"ImgBaugruppe"_s, picture);
}

void SetPartPicture(const QImage &picture)
{
    NamedPictureList().AddNamedPicture(u"ImgBauteil"_s, picture);
}

// --- logos -----------------------------------------------------------------

TfrmCIImageModule::TfrmCIImageModule()
{
    InitPictureResources();
    const auto load = [](const QString &name) {
        const QImage image(u":/zub/logos/"_s + name + kPngSuffix);
        if (image.isNull())
            qCWarning(lcUi) << "logo picture missing:" << name;
        return image;
    };
    ImageCILogo = load(u"ImageCILogo"_s);
    ImageQKLogo = load(u"ImageQKLogo"_s);
    ImageQKLogoSmall = load(u"ImageQKLogoSmall"_s);
    ImageLogoLine = load(u"ImageLogoLine"_s);
    ImageLogoLineFadeOut = load(u"ImageLogoLineFadeOut"_s);
}

const TfrmCIImageModule &TfrmCIImageModule::Instance()
{
    static const TfrmCIImageModule module;
    return module;
}

QImage GetLogoPicture()
{
    return TfrmCIImageModule::Instance().ImageCILogo;
}

QImage GetSmallLogoPicture()
{
    return TfrmCIImageModule::Instance().ImageQKLogoSmall;
}

QImage GetLogoLinePicture()
{
    return TfrmCIImageModule::Instance().ImageLogoLine;
}
