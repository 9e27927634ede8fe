#include "config/zub_config_xml.h"

#include "config/config_logging.h"
#include "config/zub_config_batch.h"
#include "config/zub_config_files.h"
#include "config/zub_config_hooks.h"
#include "config/zub_qkk_connector.h"
#include "foundation/archive/zub_compression.h"
#include "foundation/archive/zub_crypt.h"
#include "foundation/io/zub_text_files.h"
#include "ui/zub_interaction.h"
#include "ui/zub_translate.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace
{

QString EntryCannotBeAdded()
{
    return u"Entry cannot be added."_s;
}

bool IsNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// Characters after the first that an element name may hold.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_' || c == u'-' || c == u'.' || c == u':';
}

// Raises for a name that cannot be an element name.
void CheckName(const QString &name, const QString &key)
{
    if (name.contains(u' '))
        throw QKException(u"TZubConfigXML: Key darf keine Leerzeichen enthalten: "_s + key);
    if (name.contains(u'>'))
        throw QKException(u"TZubConfigXML: Key darf kein > Zeichen enthalten: "_s + key);
    if (name.contains(u'<'))
        throw QKException(u"TZubConfigXML: Key darf kein < Zeichen enthalten: "_s + key);
    const auto refuse = [&key](QChar c) {
        throw QKException(u"TZubConfigXML: Key darf kein "_s + c + u" Zeichen enthalten: "_s + key);
    };
    if (name.isEmpty() || !IsNameStart(name.at(0)))
        refuse(name.isEmpty() ? QChar() : name.at(0));
    // Any other character that XML does not allow in a name would make the
    // file unreadable.
    for (qsizetype i = 1; i < name.size(); ++i) {
        if (!IsNameChar(name.at(i)))
            refuse(name.at(i));
    }
}

QByteArray Skeleton(const QString &rootName)
{
    const QByteArray root = rootName.toUtf8();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<" + root + " Version=\"1.1\">\r\n</"
        + root + ">\r\n";
}

bool IsLineBreakNode(const QDomNode &node)
{
    return node.isText() && node.nodeValue() == u"\n";
}

} // namespace

TZubConfigXML::TZubConfigXML()
    : m_rootName(u"VANDREL"_s)
{
}

TZubConfigXML::~TZubConfigXML()
{
    if (m_cacheDepth > 0) {
        m_cacheDepth = 1;
        try {
            EndCaching();
        } catch (const std::exception &e) {
            qCWarning(lcConfig).noquote()
                << "pending change of" << m_fileName << "not written:" << GetExceptionMessage(e);
        }
    }
}

// --- files ----------------------------------------------------------------------

void TZubConfigXML::OpenFile(const QString &fileName)
{
    m_cacheDepth = 0;
    m_fileName = fileName;
    const QFileInfo info(fileName);
    if (info.exists())
        m_lastLoad = info.lastModified();
    else
        CreateNew(m_rootName);
    Reload();
}

void TZubConfigXML::CreateNew(const QString &rootName)
{
    CheckName(rootName, rootName);
    m_rootName = rootName;
    if (m_fileName.isEmpty() || QFileInfo::exists(m_fileName))
        return;
    const QString folder = QFileInfo(m_fileName).absolutePath();
    if (!QDir().mkpath(folder))
        throw QKException(u"Der Ordner \"%1\" kann nicht angelegt werden."_s.arg(folder));
    WriteFileBytes(Skeleton(rootName));
    m_lastLoad = QFileInfo(m_fileName).lastModified();
}

void TZubConfigXML::Reload()
{
    if (m_fileName.isEmpty())
        return;
    if (!QFileInfo::exists(m_fileName))
        CreateNew(m_rootName);
    LoadFile(m_fileName);
    m_lastLoad = QDateTime::currentDateTime();
}

void TZubConfigXML::LoadFile(const QString &fileName)
{
    m_errors.clear();
    m_loaded = true;
    QByteArray data;
    {
        std::unique_ptr<QFile> file = ConfigHooks().OpenLockedFile(fileName, QIODevice::ReadOnly);
        if (!m_password.isEmpty()) {
            QBuffer target(&data);
            target.open(QIODevice::WriteOnly);
            try {
                DecryptStream(file.get(), &target, m_password);
            } catch (const QKException &e) {
                qCDebug(lcConfig).noquote()
                    << "cannot decipher" << fileName << ':' << e.WideMessage();
                m_loaded = false;
                return;
            }
        } else {
            data = file->readAll();
            if (file->error() != QFileDevice::NoError)
                throw QKException(u"%1: %2"_s.arg(fileName, file->errorString()));
        }
    }
    {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        if (IsCompressedStream(&buffer))
            DecompressMemoryStream(&buffer, IsGzipStream(&buffer));
        StripUtf8Bom(&buffer);
        if (!HasXmlDeclaration(&buffer)) {
            qCDebug(lcConfig) << "not an XML file:" << fileName;
            m_loaded = false;
            return;
        }
    }

    QElapsedTimer timer;
    timer.start();
    const bool parsed = zubconfig::ParseDomDocument(
        data, fileName, m_document, m_doctype, m_attributeOrder, m_errors);
    m_parseTimeMs = timer.elapsed();
    m_pathCache.clear();
    if (parsed && m_errors.isEmpty())
        return;
    // The document read before stays: a partly read one must never be
    // written back over the file.
    m_loaded = false;
    if (m_showErrors) {
        m_errors.append(fileName);
        ConfigHooks().ShowErrorList(fileName, m_errors);
    }
    throw EZubConfigXMLParseError(
        TranslateW(u"!!Fehler in Datei:"_s) + u' ' + QFileInfo(fileName).fileName());
}

bool TZubConfigXML::IsReadOnly() const
{
    return m_fileName.isEmpty() || zubconfig::IsReadOnlyFile(m_fileName);
}

QByteArray TZubConfigXML::DocumentBytes() const
{
    return zubconfig::SerializeDomDocument(m_document, m_doctype, m_attributeOrder);
}

void TZubConfigXML::WriteFileBytes(const QByteArray &plain) const
{
    QByteArray data = plain;
    if (m_compressed) {
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadWrite);
        CompressMemoryStream(&buffer, ckZlibDefault);
    }
    if (!m_password.isEmpty()) {
        QBuffer source(&data);
        source.open(QIODevice::ReadOnly);
        QByteArray enciphered;
        QBuffer target(&enciphered);
        target.open(QIODevice::WriteOnly);
        EncryptStream(&source, &target, m_password);
        target.close();
        data = enciphered;
    }
    QString error;
    if (!zubconfig::ReplaceFileContent(m_fileName, data, true, error))
        throw QKException(
            u"Die Datei \"%1\" kann nicht geschrieben werden: %2"_s.arg(m_fileName, error));
}

void TZubConfigXML::Save()
{
    if (IsReadOnly())
        return;
    if (RootElement().isNull()) {
        qCDebug(lcConfig) << "no document to write to" << m_fileName;
        return;
    }
    // Every write of a project file is preceded by its backup copy.
    zubconfig::BackupProjectFile(m_fileName, -1);
    WriteFileBytes(DocumentBytes());
}

void TZubConfigXML::SaveOutsideBatch()
{
    if (!InCaching())
        Save();
}

void TZubConfigXML::CheckReload()
{
    if (InCaching() || m_fileName.isEmpty() || !m_lastLoad.isValid())
        return;
    if (m_lastLoad.msecsTo(QDateTime::currentDateTime()) > m_reloadIntervalMs)
        Reload();
}

void TZubConfigXML::BeginCaching()
{
    if (m_cacheDepth == 0)
        Reload();
    ++m_cacheDepth;
}

void TZubConfigXML::EndCaching()
{
    if (m_cacheDepth == 0)
        return;
    if (--m_cacheDepth > 0)
        return;
    Save();
}

// --- key paths ------------------------------------------------------------------

QStringList TZubConfigXML::KeyNames(const QString &key) const
{
    QString path = key;
    path.replace(u'/', u'\\');
    return path.split(u'\\', Qt::SkipEmptyParts);
}

QDomElement TZubConfigXML::Lookup(const QStringList &names)
{
    QDomElement node = RootElement();
    if (node.isNull()) {
        m_pathCache.clear();
        return node;
    }
    if (m_pathCache.empty() || m_pathCache.front().second != node) {
        m_pathCache.clear();
        m_pathCache.emplace_back(QString(), node);
    }
    // Cached elements serve as long as the names agree and each still hangs
    // below the one before.
    qsizetype depth = 0;
    while (depth < names.size() && size_t(depth + 1) < m_pathCache.size()) {
        const auto &entry = m_pathCache[size_t(depth + 1)];
        if (entry.first != names.at(depth) || entry.second.parentNode() != node)
            break;
        node = entry.second;
        ++depth;
    }
    m_pathCache.resize(size_t(depth + 1));
    for (; depth < names.size(); ++depth) {
        node = node.firstChildElement(names.at(depth));
        if (node.isNull())
            return node;
        m_pathCache.emplace_back(names.at(depth), node);
    }
    return node;
}

QDomElement TZubConfigXML::FindElement(const QString &key)
{
    return Lookup(KeyNames(key));
}

QDomElement TZubConfigXML::FindOrCreate(const QString &key)
{
    const QStringList names = KeyNames(key);
    QDomElement found = Lookup(names);
    if (!found.isNull() || RootElement().isNull())
        return found;
    for (const QString &name : names)
        CheckName(name, key);
    QDomElement node = RootElement();
    for (const QString &name : names) {
        QDomElement child = node.firstChildElement(name);
        if (child.isNull()) {
            if (!node.hasChildNodes())
                node.appendChild(m_document.createTextNode(u"\n"_s));
            child = m_document.createElement(name);
            node.appendChild(child);
            node.appendChild(m_document.createTextNode(u"\n"_s));
        }
        node = child;
    }
    m_pathCache.clear();
    return node;
}

void TZubConfigXML::RemoveElement(QDomElement element)
{
    m_pathCache.clear();
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    QDomNode parent = element.parentNode();
    if (element == RootElement()) {
        const QStringList names = m_attributeOrder.Names(element);
        for (const QString &name : names)
            element.removeAttribute(name);
        return;
    }
    const QDomNode before = element.previousSibling();
    if (IsLineBreakNode(before))
        parent.removeChild(before);
    parent.removeChild(element);
}

// --- values ---------------------------------------------------------------------

QString TZubConfigXML::ValueText(const QString &key)
{
    CheckReload();
    const QDomElement element = FindElement(key);
    return element.isNull() ? QString() : zubconfig::DomNodeText(element);
}

QString TZubConfigXML::ReadString(const QString &key, const QString &defaultValue)
{
    const QString text = ValueText(key);
    if (m_rawMode)
        return text.isEmpty() ? defaultValue : text;
    return zubconfig::StringValueOf(text, defaultValue);
}

bool TZubConfigXML::ReadRawData(const QString &key, int &type, QString &text)
{
    const QString value = ValueText(key);
    if (value.isEmpty())
        return false;
    if (m_rawMode) {
        type = cvtString;
        text = value;
        return true;
    }
    return zubconfig::SplitTypedValue(value, type, text);
}

void TZubConfigXML::WriteRawData(const QString &key, int type, const QString &text)
{
    const QChar letter = zubconfig::TypeLetter(type);
    if (letter.isNull())
        throw QKException(u"Unbekannter Typ in TZubConfigXML.WriteRawData"_s);
    WriteRaw(key, m_rawMode ? text : letter + text);
}

void TZubConfigXML::WriteRaw(const QString &key, const QString &text)
{
    QDomElement element = FindOrCreate(key);
    if (element.isNull()) {
        NotifyUser(EntryCannotBeAdded(), mtError);
        return;
    }
    QDomNode first = element.firstChild();
    if (first.isNull()) {
        element.appendChild(m_document.createTextNode(text));
    } else if (first.isText() || first.isCDATASection()) {
        if (first.nodeValue() != text)
            first.setNodeValue(text);
    } else {
        // The value goes before the sub-keys.
        element.insertBefore(m_document.createTextNode(text), first);
    }
    SaveOutsideBatch();
}

void TZubConfigXML::WriteString(const QString &key, const QString &value)
{
    WriteRawData(key, cvtString, value);
}

int TZubConfigXML::ReadInteger(const QString &key, int defaultValue)
{
    int type = -1;
    QString text;
    int value = defaultValue;
    if (ReadRawData(key, type, text) && (m_rawMode || type == cvtInteger))
        zubconfig::ParseIntegerValue(text, value);
    return value;
}

void TZubConfigXML::WriteInteger(const QString &key, int value)
{
    WriteRawData(key, cvtInteger, zubconfig::IntegerValueText(value));
}

bool TZubConfigXML::ReadBool(const QString &key, bool defaultValue)
{
    int type = -1;
    QString text;
    if (ReadRawData(key, type, text) && (m_rawMode || type == cvtBoolean))
        return zubconfig::BoolValueOf(text);
    return defaultValue;
}

void TZubConfigXML::WriteBool(const QString &key, bool value)
{
    WriteRawData(key, cvtBoolean, zubconfig::BoolValueText(value));
}

QStringList TZubConfigXML::ReadStrings(const QString &key)
{
    int type = -1;
    QString text;
    if (ReadRawData(key, type, text) && (m_rawMode || type == cvtStrings))
        return DecodeConfigList(text);
    return {};
}

void TZubConfigXML::WriteStrings(const QString &key, const QStringList &values)
{
    WriteRawData(key, cvtStrings, EncodeConfigList(values).mid(1));
}

// --- sub-keys -------------------------------------------------------------------

QStringList TZubConfigXML::ReadSubKeys(const QString &key)
{
    const QDomElement element = key == m_rootName ? RootElement() : FindElement(key);
    QStringList names;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        names.append(child.tagName());
    return names;
}

QStringList TZubConfigXML::ReadSubKeyValues(const QString &key)
{
    CheckReload();
    const QDomElement element = key == m_rootName ? RootElement() : FindElement(key);
    QStringList values;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        for (QDomNode node = child.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (!node.isText() && !node.isCDATASection())
                continue;
            const QString text = node.nodeValue();
            // Line breaks between elements are layout, not values.
            if (zubconfig::TrimControlsAndBlanks(text).isEmpty())
                continue;
            values.append(m_rawMode ? text : text.mid(1));
        }
    }
    return values;
}

void TZubConfigXML::WriteSubKeys(const QString &key, const QStringList &names)
{
    zubconfig::RunBetween([this] { BeginCaching(); }, [this] { EndCaching(); },
        [&] {
            for (const QString &name : names) {
                const QString path = QKKSubKeyPath(key, name);
                if (FindElement(path).isNull())
                    WriteRaw(path, QString());
            }
            const QDomElement element = FindElement(key);
            std::vector<QDomElement> surplus;
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                if (!names.contains(child.tagName()))
                    surplus.push_back(child);
            }
            for (const QDomElement &child : surplus)
                RemoveElement(child);
        });
}

void TZubConfigXML::DeleteKey(const QString &key)
{
    m_pathCache.clear();
    const QDomElement element = FindElement(key);
    if (element.isNull())
        return;
    RemoveElement(element);
    if (!InCaching()) {
        Save();
        Reload();
    }
}

bool TZubConfigXML::KeyExists(const QString &key)
{
    return !FindElement(key).isNull();
}

// --- attributes -------------------------------------------------------------------

QString TZubConfigXML::ReadAttribute(const QString &key, const QString &name)
{
    CheckReload();
    return FindElement(key).attribute(name);
}

int TZubConfigXML::ReadAttributeInteger(const QString &key, const QString &name, int defaultValue)
{
    int value = defaultValue;
    zubconfig::ParseIntegerValue(ReadAttribute(key, name), value);
    return value;
}

void TZubConfigXML::WriteAttribute(const QString &key, const QString &name, const QString &value)
{
    QDomElement element = FindOrCreate(key);
    if (element.isNull()) {
        NotifyUser(EntryCannotBeAdded(), mtError);
        return;
    }
    m_attributeOrder.Note(element, name);
    element.setAttribute(name, zubconfig::SanitizeAttributeValue(value));
    SaveOutsideBatch();
}

QStringList TZubConfigXML::ReadAttributes(const QString &key)
{
    CheckReload();
    const QDomElement element = FindElement(key);
    QStringList lines;
    for (const QString &name : m_attributeOrder.Names(element))
        lines.append(name + u'|' + element.attribute(name));
    return lines;
}

QString TZubConfigXML::GetAttrValue(const QDomAttr &attribute)
{
    if (attribute.hasChildNodes())
        return zubconfig::DomNodeText(attribute);
    QString text = attribute.value();
    zubconfig::ChopLoneTrailingLf(text);
    return text;
}

// --- copies -----------------------------------------------------------------------

void TZubConfigXML::CopyKeyRecursive(TZubConfigXML &source, const QString &key)
{
    int type = -1;
    QString text;
    if (source.ReadRawData(key, type, text))
        WriteRawData(key, type, text);
    const QDomElement from = source.FindElement(key);
    if (from.isNull())
        return;
    for (const QString &name : source.m_attributeOrder.Names(from))
        WriteAttribute(key, name, from.attribute(name));
    for (QDomElement child = from.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement())
        CopyKeyRecursive(source, QKKSubKeyPath(key, child.tagName()));
}

void TZubConfigXML::CopyKeyFrom(TZubConfigXML &source, const QString &key)
{
    const QDomElement element = FindElement(key);
    if (!element.isNull()) {
        std::vector<QDomElement> children;
        for (QDomElement child = element.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement())
            children.push_back(child);
        for (const QDomElement &child : children)
            RemoveElement(child);
        if (!children.empty())
            SaveOutsideBatch();
    }
    CopyKeyRecursive(source, key);
}
