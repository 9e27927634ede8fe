#include "print/zub_vpe_objects.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Text form: fields joined by TAB, a line break inside a field stored as
// "|$§$|".

namespace
{

const QString g_lineBreakMark = u"|$§$|"_s;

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
    TFieldWriter &Bool(bool value) { return Int(value ? -1 : 0); }
    TFieldWriter &Float(double value)
    {
        return Text(QLocale().toString(value, 'g', QLocale::FloatingPointShortest));
    }
    QString Line() const { return m_fields.join(u'\t'); }

private:
    QStringList m_fields;
};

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
    int Int() { return Text().trimmed().toInt(); }
    bool Bool()
    {
        const QString text = Text().trimmed();
        if (text.compare(u"true"_s, Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(u"false"_s, Qt::CaseInsensitive) == 0)
            return false;
        return text.toLongLong() != 0;
    }
    double Float()
    {
        const QString text = Text().trimmed();
        bool ok = false;
        const double value = QLocale().toDouble(text, &ok);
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
        for (int i = 0; i < 4; ++i)
            name += QStringLiteral("%1").arg(int(QRandomGenerator::global()->bounded(999)), 3, 10, QChar(u'0'));
        name += u'.' + extension;
        if (!QFileInfo::exists(folder + u'/' + name))
            return name;
    }
}

QString FolderPath(const QString &folder)
{
    QString path = folder;
    while (path.endsWith(u'/') || path.endsWith(u'\\'))
        path.chop(1);
    return path;
}

} // namespace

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

void TVPEWideStringTextObject::Move(int dx, int dy)
{
    Left += dx;
    Top += dy;
}

void TVPEPictureObject::SaveToText(const QString &folder, QString &line) const
{
    const QString target = FolderPath(folder);
    const QString name = NewPictureName(target, QFileInfo(FileName).suffix());
    QFile::copy(FileName, target + u'/' + name);
    line = TFieldWriter().Text(name).Int(Left).Int(Top).Int(Width).Int(Height).Line();
}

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

void TVPELineObject::Move(int dx, int dy)
{
    X1 += dx;
    X2 += dx;
    Y1 += dy;
    Y2 += dy;
}

void TVPEBoxObject::SaveToText(const QString &, QString &line) const
{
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
// Pages

void TVPEPage::Add(std::unique_ptr<TVPEObject> object)
{
    if (object)
        m_objects.push_back(std::move(object));
}

TVPEPage *TVPEPages::Add()
{
    m_pages.push_back(std::make_unique<TVPEPage>());
    return m_pages.back().get();
}

void TVPEPages::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_pages.erase(m_pages.begin() + index);
}

void TVPEPages::Exchange(int a, int b)
{
    if (a >= 0 && a < Count() && b >= 0 && b < Count())
        std::swap(m_pages[a], m_pages[b]);
}

void TVPEPages::Move(int from, int to)
{
    if (from < 0 || from >= Count() || to < 0 || to >= Count() || from == to)
        return;
    std::unique_ptr<TVPEPage> page = std::move(m_pages[from]);
    m_pages.erase(m_pages.begin() + from);
    m_pages.insert(m_pages.begin() + to, std::move(page));
}

// ---------------------------------------------------------------------------
// Bookmarks

TQKVPBookMark *TQKVPBookMark::AddChild(std::unique_ptr<TQKVPBookMark> child)
{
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
    child->PageNo = pageNo;
    return AddChild(std::move(child));
}

void TQKVPBookMark::Clear()
{
    Title.clear();
    PageNo = 0;
    m_children.clear();
}
