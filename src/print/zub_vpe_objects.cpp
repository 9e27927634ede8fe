/*
 * Stores drawing objects in two forms and keeps the memory use of long documents bounded. The text
 * form is one line of TAB-separated fields per object, with pictures copied beside it; the binary
 * form goes to a temporary spool file. Both forms carry no field names, so each reader must follow
 * its writer's order exactly. Access to a page's objects passes through TVPEPages::Use, which
 * loads the page if needed, marks it as the latest used and unloads the oldest ones beyond
 * ResidentPages. The bookmark tree at the end is independent of this and stays in memory.
 */
#include "print/zub_vpe_objects.h"

#include "print/zub_print_picture.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "ui/zub_translate.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryFile>

#include <algorithm>
#include <stdexcept>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Text form: fields joined by TAB, a line break inside a field stored as
// "|$§$|".

namespace
{

// Stands for a CR LF pair; a lone LF is not converted. A text that itself contains the mark reads
// back with a line break in its place.
const QString g_lineBreakMark = u"|$§$|"_s;

// Collects fields in call order; each method returns the writer itself so that a whole line can be
// built in one expression.
class TFieldWriter
{
public:
    TFieldWriter &Text(const QString &value)
    {
        QString field = value;
        m_fields.append(field.replace(u"\r\n"_s, g_lineBreakMark));
        return *this;
    }
    TFieldWriter &Int(int value) { return Text(QString::number(value)); }
    // True is written as -1. The reader accepts any non-zero number as true, and the words true
    // and false as well.
    TFieldWriter &Bool(bool value) { return Int(value ? -1 : 0); }
    TFieldWriter &Float(double value)
    {
        // Uses the decimal sign of the current locale, so 1.5 may be written as 1,5. The shortest
        // form still has enough digits to read back as the same value.
        return Text(QLocale().toString(value, 'g', QLocale::FloatingPointShortest));
    }
    QString Line() const { return m_fields.join(u'\t'); }

private:
    QStringList m_fields;
};

// Hands out the fields one by one, so the calls must come in the order in which the line was
// written. Past the end it gives empty text, which the other methods turn into 0 or false; a
// shorter line therefore loads without an error.
class TFieldReader
{
public:
    explicit TFieldReader(const QString &line)
        : m_fields(line.split(u'\t'))
    {
    }
    QString Text()
    {
        QString field = m_index < m_fields.size() ? m_fields.at(m_index) : QString();
        ++m_index;
        return field.replace(g_lineBreakMark, u"\r\n"_s);
    }
    // Text that is not a number gives 0.
    int Int() { return Text().trimmed().toInt(); }
    bool Bool()
    {
        const QString text = Text().trimmed();
        if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
        // An empty or unreadable field gives 0 and so false; -1 gives true.
        return text.toLongLong() != 0;
    }
    double Float()
    {
        const QString text = Text().trimmed();
        bool ok = false;
        const double value = QLocale().toDouble(text, &ok);
        // A number the current locale cannot read is tried again with a point as decimal sign,
        // which helps with lines written under another locale. If that fails too, the result is 0.
        return ok ? value : QLocale::c().toDouble(text);
    }

private:
    QStringList m_fields;
    int m_index = 0;
};

// A name of four numbers 0 to 998 and the extension that no file in the
// folder has yet.
QString NewPictureName(const QString &folder, const QString &extension)
{
    for (;;) {
        QString name;
        // Each number is padded to three digits: 7, 45, 998 and 0 with png give 007045998000.png.
        for (int i = 0; i < 4; ++i)
            name += QStringLiteral("%1").arg(int(QRandomGenerator::global()->bounded(999)), 3, 10, QChar(u'0'));
        name += u'.' + extension;
        // The name is merely checked, not reserved, so the caller has to create the file before it
        // asks for the next name.
        if (!QFileInfo::exists(folder + u'/' + name))
            return name;
    }
}

// Removes all slashes and backslashes at the end, because callers add their own slash. The root
// folder becomes an empty text, and the added slash makes it the root again.
QString FolderPath(const QString &folder)
{
    QString path = folder;
    while (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace

// Font height and pitch come from the caller, as they depend on the units of the device drawn on;
// the stored FontSize and Pitch are not used here. The other fields are passed on unscaled.
TMixedTextFormat TVPEWideStringTextObject::MixedFormat(qreal fontHeight, qreal pitch) const
{
    TMixedTextFormat format;
    format.FontName = FontName;
    format.FontHeight = fontHeight;
    format.Pitch = pitch;
    format.Bold = Bold;
    format.Italic = Italic;
    format.StrikeOut = StrikeOut;
    format.Underline = Underline;
    format.Color = ColorRefToColor(Color);
    format.LineAlignment = LineAlignment;
    format.HAlign = HAlign;
    format.VAlign = VAlign;
    format.Angle = Angle;
    format.WordWrap = WordWrap;
    format.LineSpacing = LineSpacing;
    return format;
}

// The order of these calls is the file format and must match LoadFromText. A new field belongs at
// the end of both: lines without it then load with 0, false or empty text instead of shifting the
// other values.
void TVPEWideStringTextObject::SaveToText(const QString &, QString &line) const
{
    line = TFieldWriter()
               .Text(Text)
               .Text(FontName)
               .Int(FontSize)
               .Int(Left)
               .Int(Top)
               .Int(Width)
               .Int(Height)
               .Int(LineAlignment)
               .Int(HAlign)
               .Int(VAlign)
               .Int(Color)
               .Bool(Bold)
               .Bool(Underline)
               .Bool(Italic)
               .Bool(StrikeOut)
               .Int(Pitch)
               .Int(Angle)
               .Bool(WordWrap)
               .Float(LineSpacing)
               .Line();
}

void TVPEWideStringTextObject::LoadFromText(const QString &, const QString &line)
{
    TFieldReader r(line);
    Text = r.Text();
    FontName = r.Text();
    FontSize = r.Int();
    Left = r.Int();
    Top = r.Int();
    Width = r.Int();
    Height = r.Int();
    // The three alignments are byte fields, so a number above 255 in the line would wrap around.
    LineAlignment = quint8(r.Int());
    HAlign = quint8(r.Int());
    VAlign = quint8(r.Int());
    Color = r.Int();
    Bold = r.Bool();
    Underline = r.Bool();
    Italic = r.Bool();
    StrikeOut = r.Bool();
    Pitch = r.Int();
    Angle = r.Int();
    WordWrap = r.Bool();
    LineSpacing = r.Float();
}

// Width and Height are sizes, so shifting the corner moves the whole text.
void TVPEWideStringTextObject::Move(int dx, int dy)
{
    Left += dx;
    Top += dy;
}

// The picture file is copied into the folder under a new name, and the line holds that name
// without a path. The folder can thus be moved as a whole, since LoadFromText puts its own folder
// in front.
void TVPEPictureObject::SaveToText(const QString &folder, QString &line) const
{
    const QString target = FolderPath(folder);
    // The remainder treats full turns such as 0, 360 and 720 as no turn, so these take the plain
    // file copy below and are not encoded again.
    if (Turn % 360 != 0) {
        // the text form has no turn: the copy is the turned picture
        const QString name = NewPictureName(target, u"png"_s);
        const QImage turned = TurnedPictureImage(FileName, Turn, PrintVectorDrawingPixels);
        if (!turned.isNull())
            turned.save(target + u'/' + name, "png");
        line = TFieldWriter().Text(name).Int(Left).Int(Top).Int(Width).Int(Height).Line();
        return;
    }
    // The extension is kept because the copy has the same bytes and thus the same format.
    const QString name = NewPictureName(target, QFileInfo(FileName).suffix());
    QFile::copy(FileName, target + u'/' + name);
    line = TFieldWriter().Text(name).Int(Left).Int(Top).Int(Width).Int(Height).Line();
}

// Turn is not read, because a turned picture was already saved in its turned form and must not be
// turned a second time.
void TVPEPictureObject::LoadFromText(const QString &folder, const QString &line)
{
    TFieldReader r(line);
    FileName = FolderPath(folder) + u'/' + r.Text();
    Left = r.Int();
    Top = r.Int();
    Width = r.Int();
    Height = r.Int();
}

void TVPEPictureObject::Move(int dx, int dy)
{
    Left += dx;
    Top += dy;
}

void TVPELineObject::SaveToText(const QString &, QString &line) const
{
    line = TFieldWriter().Int(X1).Int(Y1).Int(X2).Int(Y2).Int(PenWidth).Int(PenColor).Line();
}

void TVPELineObject::LoadFromText(const QString &, const QString &line)
{
    TFieldReader r(line);
    X1 = r.Int();
    Y1 = r.Int();
    X2 = r.Int();
    Y2 = r.Int();
    PenWidth = r.Int();
    PenColor = r.Int();
}

// Both ends are absolute positions, so both have to move; shifting one alone would change the
// line's length and slope.
void TVPELineObject::Move(int dx, int dy)
{
    X1 += dx;
    X2 += dx;
    Y1 += dy;
    Y2 += dy;
}

void TVPEBoxObject::SaveToText(const QString &, QString &line) const
{
    // Transparent is reduced to a yes or no field here: a value of 2 is written as -1 and loads as
    // 1. The binary form keeps the number itself.
    line = TFieldWriter()
               .Int(Left)
               .Int(Top)
               .Int(Right)
               .Int(Bottom)
               .Int(PenWidth)
               .Int(PenColor)
               .Bool(Transparent != 0)
               .Int(BrushColor)
               .Line();
}

void TVPEBoxObject::LoadFromText(const QString &, const QString &line)
{
    TFieldReader r(line);
    Left = r.Int();
    Top = r.Int();
    Right = r.Int();
    Bottom = r.Int();
    PenWidth = r.Int();
    PenColor = r.Int();
    Transparent = r.Bool() ? 1 : 0;
    BrushColor = r.Int();
}

void TVPEBoxObject::Move(int dx, int dy)
{
    Left += dx;
    Right += dx;
    Top += dy;
    Bottom += dy;
}

// ---------------------------------------------------------------------------
// Binary form of the page spool: a kind byte, then the fields.

namespace
{

// The first byte of each stored object. A new object type needs its own number here, a Store that
// writes it first and a case in TVPEObject::Restore. 0 is left free, so a kind that could not be
// read matches no case.
enum : quint8 { KindText = 1, KindPicture = 2, KindLine = 3, KindBox = 4 };

} // namespace

std::unique_ptr<TVPEObject> TVPEObject::Restore(QDataStream &in)
{
    quint8 kind = 0;
    in >> kind;
    std::unique_ptr<TVPEObject> object;
    switch (kind) {
    case KindText:
        object = std::make_unique<TVPEWideStringTextObject>();
        break;
    case KindPicture:
        object = std::make_unique<TVPEPictureObject>();
        break;
    case KindLine:
        object = std::make_unique<TVPELineObject>();
        break;
    case KindBox:
        object = std::make_unique<TVPEBoxObject>();
        break;
    default:
        // The record holds no length, so an unknown kind cannot be skipped; TVPEPages::Load treats
        // the null result as an unreadable spool.
        return nullptr;
    }
    // The kind byte is already consumed here, so RestoreFields starts with the first field. Read
    // errors show up in the stream's status, which Load checks after each object.
    object->RestoreFields(in);
    return object;
}

// The casts fix the stored width of each number; RestoreFields must read the same types in the
// same order, or all objects behind this one on the page would be misread.
void TVPEWideStringTextObject::Store(QDataStream &out) const
{
    out << quint8(KindText) << Text << FontName << qint32(FontSize) << qint32(Left)
        << qint32(Top) << qint32(Width) << qint32(Height) << LineAlignment << HAlign << VAlign
        << qint32(Color) << Bold << Underline << Italic << StrikeOut << qint32(Pitch)
        << qint32(Angle) << WordWrap << LineSpacing;
}

void TVPEWideStringTextObject::RestoreFields(QDataStream &in)
{
    // Read into locals of the stored type first and then assigned, so the width read does not
    // depend on the type of the members.
    qint32 fontSize, left, top, width, height, color, pitch, angle;
    in >> Text >> FontName >> fontSize >> left >> top >> width >> height >> LineAlignment
        >> HAlign >> VAlign >> color >> Bold >> Underline >> Italic >> StrikeOut >> pitch >> angle
        >> WordWrap >> LineSpacing;
    FontSize = fontSize;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    Color = color;
    Pitch = pitch;
    Angle = angle;
}

// The file's name is spooled and not its content. Turn takes 16 bits, which limits it to -32768 to
// 32767 degrees.
void TVPEPictureObject::Store(QDataStream &out) const
{
    out << quint8(KindPicture) << FileName << qint32(Left) << qint32(Top) << qint32(Width)
        << qint32(Height) << qint16(Turn);
}

void TVPEPictureObject::RestoreFields(QDataStream &in)
{
    qint32 left, top, width, height;
    // Must stay 16 bits wide as in Store: reading 32 would take two bytes from the next object.
    qint16 turn;
    in >> FileName >> left >> top >> width >> height >> turn;
    Left = left;
    Top = top;
    Width = width;
    Height = height;
    Turn = turn;
}

void TVPELineObject::Store(QDataStream &out) const
{
    out << quint8(KindLine) << qint32(X1) << qint32(Y1) << qint32(X2) << qint32(Y2)
        << qint32(PenWidth) << qint32(PenColor);
}

void TVPELineObject::RestoreFields(QDataStream &in)
{
    qint32 x1, y1, x2, y2, penWidth, penColor;
    in >> x1 >> y1 >> x2 >> y2 >> penWidth >> penColor;
    X1 = x1;
    Y1 = y1;
    X2 = x2;
    Y2 = y2;
    PenWidth = penWidth;
    PenColor = penColor;
}

void TVPEBoxObject::Store(QDataStream &out) const
{
    out << quint8(KindBox) << qint32(Left) << qint32(Top) << qint32(Right) << qint32(Bottom)
        << qint32(PenWidth) << qint32(PenColor) << qint32(Transparent) << qint32(BrushColor);
}

void TVPEBoxObject::RestoreFields(QDataStream &in)
{
    qint32 left, top, right, bottom, penWidth, penColor, transparent, brushColor;
    in >> left >> top >> right >> bottom >> penWidth >> penColor >> transparent >> brushColor;
    Left = left;
    Top = top;
    Right = right;
    Bottom = bottom;
    PenWidth = penWidth;
    PenColor = penColor;
    Transparent = transparent;
    BrushColor = brushColor;
}

// ---------------------------------------------------------------------------
// Pages

TVPEPage::~TVPEPage() = default;

void TVPEPage::Use() const
{
    // A page that belongs to no TVPEPages has no owner and simply keeps its objects in memory.
    if (m_owner)
        m_owner->Use(*this);
}

void TVPEPage::Add(std::unique_ptr<TVPEObject> object)
{
    if (!object)
        return;
    // The page has to be loaded before the object is appended. On an unloaded page the object
    // would land in an empty list, which the next Load clears.
    Use();
    m_objects.push_back(std::move(object));
    // Kept apart from the vector, because the vector is empty while the page is unloaded and the
    // number of objects must still be known.
    m_count = static_cast<int>(m_objects.size());
}

// Loads the page if necessary. The pointer stays valid just until the page is unloaded, which can
// happen once enough other pages have been used, so it must not be held while working through the
// document.
TVPEObject *TVPEPage::Item(int index) const
{
    if (index < 0 || index >= m_count)
        throw std::out_of_range("TVPEPage::Item");
    Use();
    return m_objects.at(size_t(index)).get();
}

// To be called after altering an object obtained from Item, while the page is still in memory; if
// it has been unloaded in between, the change is already lost. The flag matters just for objects
// that have a spool copy: with none, Unload writes the page anyway.
void TVPEPage::Changed()
{
    Use();
    m_rewrite = m_spooled > 0;
}

TVPEPages::TVPEPages() = default;

TVPEPages::~TVPEPages() = default;

// Pages are held by pointer, so the returned address stays valid when the list grows or is
// reordered. Use at the end lets the oldest page go if the new one exceeds the limit.
TVPEPage *TVPEPages::Add()
{
    m_pages.push_back(std::make_unique<TVPEPage>());
    TVPEPage *page = m_pages.back().get();
    page->m_owner = this;
    m_resident.push_back(page);
    Use(*page);
    return page;
}

void TVPEPages::Clear()
{
    // The resident list holds plain pointers to the pages, so it is emptied first. Dropping the
    // spool object also removes its temporary file.
    m_resident.clear();
    m_pages.clear();
    m_spool.reset();
}

void TVPEPages::Forget(const TVPEPage &page)
{
    m_resident.erase(std::remove(m_resident.begin(), m_resident.end(), &page), m_resident.end());
}

void TVPEPages::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    // Must come before the erase: a pointer left in the resident list would later make Use unload
    // a destroyed page. The page's bytes stay unused in the spool file until Clear.
    Forget(*m_pages[size_t(index)]);
    m_pages.erase(m_pages.begin() + index);
}

void TVPEPages::Exchange(int a, int b)
{
    // Just the owning pointers change places; the pages keep their addresses, so the resident list
    // needs no update.
    if (a >= 0 && a < Count() && b >= 0 && b < Count())
        std::swap(m_pages[a], m_pages[b]);
}

void TVPEPages::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    // The target is the index after the removal: with A B C D, moving 0 to 2 leaves B C D and
    // inserts at 2, giving B C A D. Thus the page ends up exactly at the given index, also for the
    // last place.
    std::unique_ptr<TVPEPage> page = std::move(m_pages[from]);
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, std::move(page));
}

// The file is created on first need, so a document whose pages all fit in memory does not make
// one.
QTemporaryFile &TVPEPages::Spool()
{
    if (!m_spool) {
        m_spool = std::make_unique<QTemporaryFile>(GetTempDir() + u"/zub_pages.XXXXXX"_s);
        if (!m_spool->open())
            throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' '
                + m_spool->fileTemplate() + u": "_s + m_spool->errorString());
    }
    return *m_spool;
}

// The resident list is ordered by use, oldest at the front. With pages 1, 2, 3 in it, using 1
// gives 2, 3, 1, and 2 is the next to go. Repeated use of the same page finds it at the back and
// moves nothing.
void TVPEPages::Use(const TVPEPage &page)
{
    if (!page.m_resident) {
        Load(page);
        m_resident.push_back(&page);
    } else if (m_resident.empty() || m_resident.back() != &page) {
        Forget(page);
        m_resident.push_back(&page);
    }
    while (int(m_resident.size()) > ResidentPages) {
        const TVPEPage *oldest = m_resident.front();
        // Taken off the list before it is written. Should Unload raise, the page still has its
        // objects and its resident flag, and the next Use puts it on the list again.
        m_resident.erase(m_resident.begin());
        Unload(*oldest);
    }
}

void TVPEPages::Unload(const TVPEPage &page)
{
    QTemporaryFile &spool = Spool();
    // A page that was only read since its last load has a valid copy in the file and is just
    // dropped. One with 40 spooled objects and 2 new ones is written again with all 42; its old
    // run stays in the file unused.
    if (page.m_rewrite || page.m_spooled < int(page.m_objects.size())) {
        // the whole page in one run: its record keeps no list of runs
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            for (const std::unique_ptr<TVPEObject> &object : page.m_objects)
                object->Store(out);
        }
        // The new run goes to the end. The seek is needed because Load uses the same file and
        // leaves the position elsewhere.
        const qint64 offset = spool.size();
        if (!spool.seek(offset) || spool.write(bytes) != bytes.size())
            throw QKException(TranslateW(u"!!Datei kann nicht erstellt werden:"_s) + u' '
                + spool.fileName() + u": "_s + spool.errorString());
        page.m_spoolOffset = offset;
        page.m_spoolLength = bytes.size();
        page.m_rewrite = false;
    }
    // Reached only after a successful write, so a full disk does not cost the page its objects.
    // m_count is left alone and still tells how many there are.
    page.m_objects.clear();
    page.m_objects.shrink_to_fit();
    page.m_spooled = 0;
    page.m_resident = false;
}

void TVPEPages::Load(const TVPEPage &page)
{
    page.m_objects.clear();
    page.m_objects.reserve(size_t(page.m_count));
    // A length of 0 means that the page was unloaded without ever having had an object, so there
    // is nothing to read.
    if (page.m_spoolLength > 0) {
        QTemporaryFile &spool = Spool();
        if (!spool.seek(page.m_spoolOffset))
            throw QKException(u"Seitenspeicher nicht lesbar: "_s + spool.fileName());
        const QByteArray bytes = spool.read(page.m_spoolLength);
        // A short read is caught here, before the bytes are taken apart.
        if (bytes.size() != page.m_spoolLength)
            throw QKException(u"Seitenspeicher nicht lesbar: "_s + spool.fileName());
        QDataStream in(bytes);
        // The run has no object count, so objects are read until its bytes are used up.
        while (!in.atEnd()) {
            std::unique_ptr<TVPEObject> object = TVPEObject::Restore(in);
            if (!object || in.status() != QDataStream::Ok)
                throw QKException(u"Seitenspeicher nicht lesbar: "_s + spool.fileName());
            page.m_objects.push_back(std::move(object));
        }
    }
    // Equal to the number of objects, which tells Unload that nothing is new. The resident flag is
    // set last: after an error above it is still false, and the next Use tries the load again.
    page.m_spooled = static_cast<int>(page.m_objects.size());
    page.m_resident = true;
}

// ---------------------------------------------------------------------------
// Bookmarks

TQKVPBookMark *TQKVPBookMark::AddChild(std::unique_ptr<TQKVPBookMark> child)
{
    // The parent takes ownership and gives back a plain pointer for adding further levels. The
    // child points back to this bookmark by address, so the parent must stay where it is while it
    // has children.
    if (!child)
        return nullptr;
    child->m_parent = this;
    m_children.push_back(std::move(child));
    return m_children.back().get();
}

TQKVPBookMark *TQKVPBookMark::AddChild(const QString &title, int pageNo)
{
    auto child = std::make_unique<TQKVPBookMark>();
    child->Title = title;
    // a long document keeps tens of thousands of titles until they are
    // written: each without the room its text was made in
    child->Title.squeeze();
    child->PageNo = pageNo;
    return AddChild(std::move(child));
}

// Destroys the whole tree below, so pointers returned by AddChild for it are no longer valid. The
// link to the parent is kept, and a cleared bookmark remains in its place.
void TQKVPBookMark::Clear()
{
    Title.clear();
    PageNo = 0;
    m_children.clear();
}
