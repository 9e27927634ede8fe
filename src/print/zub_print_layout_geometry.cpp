/*
 * Moves the placement and look of layout nodes between memory, the stored configuration and the
 * texts shown to the user. Position, margins, alignment and frame are each kept as one text split
 * at ";" and read strictly by position, so the part order in SaveToConfig and the indexes in
 * LoadFromConfig must change together. The plain colour is one text split at ",", while page size,
 * second-row colour and picture use entries below their path. Margins and page size also follow
 * changes on an upper node: PropagateChange takes over what still matches the ancestor's old
 * value, then hands its own earlier state on for the children.
 */
#include "print/zub_print_layout_geometry.h"

#include "print/zub_print_layout_node.h"

#include "config/zub_config.h"
#include "config/zub_config_font.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_string_utils.h"
#include "ui/zub_translate.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace
{

// The parts of a stored text value split at ";" (an empty last part does
// not count), read by position. A part that is missing or not a number
// does not read.
class TStoredParts
{
public:
    // Splitting an empty text gives one empty part, which is dropped, so a missing entry has a
    // Count of 0. Just one trailing part goes: "a;b;" has two parts, "a;b;;" has three.
    explicit TStoredParts(const QString &text)
        : m_parts(text.split(u';'))
    {
        if (!m_parts.isEmpty() && m_parts.last().isEmpty())
            m_parts.removeLast();
    }
    qsizetype Count() const { return m_parts.size(); }
    // QStringList::value gives an empty text for an index past the end, so the number readers need
    // no range check and simply fail there.
    QString Text(qsizetype index) const { return m_parts.value(index); }
    // On failure the target keeps what it held, because the number goes through a local first;
    // LayoutTextToFloat alone would set its target to 0. The loaders rely on this to keep their
    // defaults.
    bool Float(qsizetype index, double &value) const
    {
        double read = 0;
        if (!LayoutTextToFloat(Text(index), read))
            return false;
        value = read;
        return true;
    }
    // Leaves the target untouched when the part is not a whole number; "2,00" does not read, as
    // toInt accepts no decimals.
    template <class T> bool Integer(qsizetype index, T &value) const
    {
        bool ok = false;
        const int read = Text(index).toInt(&ok);
        if (ok)
            value = T(read);
        return ok;
    }

private:
    QStringList m_parts;
};

// The frame loader compares with exactly "1", so this spelling is part of the stored format.
QString FlagText(bool on)
{
    return on ? u"1"_s : u"0"_s;
}

} // namespace

QString LayoutFloatToText(double value)
{
    // QString::number ignores the user's locale and writes no thousands separators, so the one "."
    // is the decimal point. Further decimals are lost: 12.346 is stored as "12,35" and loads as
    // 12.35.
    return QString::number(value, 'f', 2).replace(u'.', u',');
}

// Sets value to 0 when the text does not read, so a caller that wants to keep an earlier number
// must pass a temporary. "12,5" gives 12.5; "1,2,3" fails because two points are left after the
// replacement.
bool LayoutTextToFloat(const QString &text, double &value)
{
    value = 0;
    const QString trimmed = text.trimmed();
    // A "." has to be refused before the replacement below, which would make it look like a
    // decimal comma: "1.000" would otherwise read as 1.
    if (trimmed.isEmpty() || trimmed.contains(u'.'))
        return false;
    bool ok = false;
    const double read = QString(trimmed).replace(u',', u'.').toDouble(&ok);
    if (ok)
        value = read;
    return ok;
}

// --- position ------------------------------------------------------------------------------

TPrintPropertyPosition::TPrintPropertyPosition(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyPosition::Assign(const TPrintProperty &source)
{
    const auto *other = SameClass<TPrintPropertyPosition>(*this, source);
    // WrongSourceClass must not return, since other is null here and is used right after. The
    // margins, frame and picture properties depend on the same rule.
    if (!other)
        WrongSourceClass(source);
    Position.Assign(other->Position);
}

bool TPrintPropertyPosition::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyPosition *>(&other);
    return same && Position.IsEqual(same->Position);
}

// Starts from a free, empty position and fills it from the left. Reading stops at the first of the
// five leading parts that fails, and the parts before it stay: "10,00;20,00" gives X 10 and Y 20
// with a width and height of 0.
void TPrintPropertyPosition::LoadFromConfig(TZubConfig &config, const QString &path)
{
    TPrintPosition &p = Position;
    p.X = p.Y = p.Width = p.Height = p.HeightMax = p.HeightMin = 0;
    p.Placement = ppFree;
    p.AutoHeight = false;
    const TStoredParts parts(config.ReadString(path, QString()));
    if (!parts.Float(0, p.X) || !parts.Float(1, p.Y) || !parts.Float(2, p.Width)
        || !parts.Float(3, p.Height) || !parts.Integer(4, p.Placement))
        return;
    // AutoHeightAllowed is not stored; it must be set before loading, or the stored flag is
    // ignored and AutoHeight stays false.
    if (p.AutoHeightAllowed)
        p.AutoHeight = TextToBool(parts.Text(5));
    // Without auto height the maximum equals the height and the minimum is 0, whatever the last
    // two parts say. With a height of 20 and stored limits 40 and 10, auto height gives 40 and 10,
    // otherwise 20 and 0. The minimum is tried only when the maximum has read.
    p.HeightMax = p.Height;
    if (p.AutoHeight && parts.Float(6, p.HeightMax))
        parts.Float(7, p.HeightMin);
}

// Writes all eight parts, even the height limits that loading skips without auto height, so that
// the positions stay fixed.
void TPrintPropertyPosition::SaveToConfig(TZubConfig &config, const QString &path)
{
    const TPrintPosition &p = Position;
    config.WriteString(path,
        QStringList { LayoutFloatToText(p.X), LayoutFloatToText(p.Y), LayoutFloatToText(p.Width),
            LayoutFloatToText(p.Height), QString::number(p.Placement), FlagText(p.AutoHeight),
            LayoutFloatToText(p.HeightMax), LayoutFloatToText(p.HeightMin) }
            .join(u';'));
}

QString TPrintPropertyPosition::DisplayText() const
{
    // A docked node shows just its edge. ppFree and values not listed here fall through to the
    // coordinates and size.
    switch (Position.Placement) {
    case ppTop:
        return TranslateW(u"!!Oben"_s);
    case ppBottom:
        return TranslateW(u"!!Unten"_s);
    case ppLeft:
        return TranslateW(u"!!Links"_s);
    case ppRight:
        return TranslateW(u"!!Rechts"_s);
    default:
        break;
    }
    const int unit = MassSystem();
    const QString unitName = GetMassSystemUnitName(unit);
    const auto length
        = [&](double value) { return MassSystemLengthText(unit, value) + u' ' + unitName; };
    return u"x: "_s + length(Position.X) + u" y: "_s + length(Position.Y) + u' '
        + TranslateW(u"!!Breite"_s) + u": "_s + length(Position.Width) + u' '
        + TranslateW(u"!!Höhe"_s) + u": "_s + length(Position.Height);
}

// --- page margins ------------------------------------------------------------------------------

TPrintPropertyOffset::TPrintPropertyOffset(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // Copies the ancestor's margins so that a new node matches them; PropagateChange then
    // recognises them as inherited, because they equal the ancestor's old values.
    if (const auto *inherited = dynamic_cast<const TPrintPropertyOffset *>(FindInheritedProperty()))
        Offset.Assign(inherited->Offset);
}

void TPrintPropertyOffset::Assign(const TPrintProperty &source)
{
    const auto *other = SameClass<TPrintPropertyOffset>(*this, source);
    if (!other)
        WrongSourceClass(source);
    Offset.Assign(other->Offset);
}

bool TPrintPropertyOffset::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyOffset *>(&other);
    return same && Offset.IsEqual(same->Offset);
}

void TPrintPropertyOffset::PropagateChange(
    const TPrintProperty &newProperty, const TPrintProperty &oldProperty)
{
    // The copy must be taken before the margins change, because the children compare their own
    // values with what this node had until now.
    const std::unique_ptr<TPrintProperty> before = Clone();
    const auto *newValue = dynamic_cast<const TPrintPropertyOffset *>(&newProperty);
    const auto *oldValue = dynamic_cast<const TPrintPropertyOffset *>(&oldProperty);
    if (newValue && oldValue) {
        // Each margin is decided by itself and by exact comparison. If the ancestor goes from 10
        // to 15, a margin of 10 here becomes 15, while one of 12 counts as the node's own and
        // stays.
        const auto follow = [](double &own, double oldOne, double newOne) {
            if (own == oldOne)
                own = newOne;
        };
        follow(Offset.BackX, oldValue->Offset.BackX, newValue->Offset.BackX);
        follow(Offset.BackY, oldValue->Offset.BackY, newValue->Offset.BackY);
        follow(Offset.FrontX, oldValue->Offset.FrontX, newValue->Offset.FrontX);
        follow(Offset.FrontY, oldValue->Offset.FrontY, newValue->Offset.FrontY);
    }
    // Runs even when nothing changed here or the classes did not fit; the children then compare
    // against a state equal to the current one.
    PropagateToChildren(*before);
}

void TPrintPropertyOffset::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Drops the margins the constructor inherited, so an entry that is missing or breaks off
    // leaves the defaults of TPrintOffset for the rest.
    Offset = TPrintOffset();
    const TStoredParts parts(config.ReadString(path, QString()));
    // The && chain does the reading and stops at the first part that fails; its result is not
    // needed. "5,00;x;7,00;8,00" sets BackX to 5 and leaves the other three at their defaults.
    static_cast<void>(parts.Float(0, Offset.BackX) && parts.Float(1, Offset.BackY)
        && parts.Float(2, Offset.FrontX) && parts.Float(3, Offset.FrontY));
}

void TPrintPropertyOffset::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(path,
        QStringList { LayoutFloatToText(Offset.BackX), LayoutFloatToText(Offset.BackY),
            LayoutFloatToText(Offset.FrontX), LayoutFloatToText(Offset.FrontY) }
            .join(u';'));
}

QString TPrintPropertyOffset::DisplayText() const
{
    const int unit = MassSystem();
    const QString unitName = GetMassSystemUnitName(unit);
    const auto part = [&](const QString &label, double value) {
        return TranslateW(label) + u' ' + MassSystemLengthText(unit, value) + u' ' + unitName;
    };
    // the four margins apart from each other, as the alignment's are
    return QStringList { part(u"!!Vorderseite X:"_s, Offset.FrontX),
        part(u"!!Vorderseite Y:"_s, Offset.FrontY), part(u"!!Rückseite X:"_s, Offset.BackX),
        part(u"!!Rückseite Y:"_s, Offset.BackY) }
        .join(u"  "_s);
}

// --- alignment -----------------------------------------------------------------------------------

TPrintPropertyAlign::TPrintPropertyAlign(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // Gives the inner margins a known start of zero, independent of what TPrintPosition starts
    // with, so that NotStored holds for an untouched alignment.
    SetMargins(0, 0, 0, 0);
}

// The remainder by 3 is the column, but the engine numbers right before centre, so 1 and 2 swap.
// Align 5 has remainder 2 and gives 1, right; Align 7 has remainder 1 and gives 2, centre.
int TPrintPropertyAlign::GetHorzAlign() const
{
    switch (Align % 3) {
    case 1:
        return 2; // centre
    case 2:
        return 1; // right
    default:
        return 0;
    }
}

// The rows are 0 to 2, 3 to 5 and the rest, again with the last two codes swapped: Align 5 gives
// 2, middle, and Align 7 gives 1, bottom.
int TPrintPropertyAlign::GetVertAlign() const
{
    if (Align <= 2)
        return 0;
    return Align <= 5 ? 2 : 1;
}

// Asks for a margin above zero, unlike HasMarginValues. With a left margin of -2 and the others 0
// this is false.
bool TPrintPropertyAlign::HasMargins() const
{
    return Margins.X > 0 || Margins.Y > 0 || Margins.Width > 0 || Margins.Height > 0;
}

// Decides about storing, so negative margins count too; with the test of HasMargins, a single
// margin of -2 would not be written.
bool TPrintPropertyAlign::HasMarginValues() const
{
    return Margins.X != 0 || Margins.Y != 0 || Margins.Width != 0 || Margins.Height != 0;
}

// Touches just the four numbers; the placement and height settings that TPrintPosition also
// carries stay as they are.
void TPrintPropertyAlign::SetMargins(double left, double top, double right, double bottom)
{
    Margins.X = left;
    Margins.Y = top;
    Margins.Width = right;
    Margins.Height = bottom;
}

void TPrintPropertyAlign::Assign(const TPrintProperty &source)
{
    // A source that does not fit leaves the alignment unchanged, where position, margins, frame
    // and picture call WrongSourceClass.
    const auto *other = SameClass<TPrintPropertyAlign>(*this, source);
    if (!other)
        return;
    Align = other->Align;
    Margins.Assign(other->Margins);
}

bool TPrintPropertyAlign::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyAlign *>(&other);
    return same && same->Align == Align && Margins.IsEqual(same->Margins);
}

void TPrintPropertyAlign::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Margins start at zero and are filled up to the first part that fails, so "4;2,00" gives
    // Align 4 with a left margin of 2 and no others.
    SetMargins(0, 0, 0, 0);
    const TStoredParts parts(config.ReadString(path, QString()));
    static_cast<void>(parts.Integer(0, Align) && parts.Float(1, Margins.X)
        && parts.Float(2, Margins.Y) && parts.Float(3, Margins.Width)
        && parts.Float(4, Margins.Height));
}

void TPrintPropertyAlign::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(path,
        QStringList { QString::number(Align), LayoutFloatToText(Margins.X),
            LayoutFloatToText(Margins.Y), LayoutFloatToText(Margins.Width),
            LayoutFloatToText(Margins.Height) }
            .join(u';'));
}

QString TPrintPropertyAlign::DisplayText() const
{
    const int unit = MassSystem();
    const QString unitName = GetMassSystemUnitName(unit);
    const auto length
        = [&](double value) { return MassSystemLengthText(unit, value) + u' ' + unitName; };
    // The labels L, O, R and U follow the order left, top, right, bottom, so Width and Height
    // appear here as the right and bottom margin, not as a size.
    return TranslateW(GetAlignmentName(Align)) + u" + "_s + TranslateW(u"!!Rand: "_s)
        + TranslateW(u"!!L"_s) + u": "_s + length(Margins.X) + u' ' + TranslateW(u"!!O: "_s)
        + length(Margins.Y) + u' ' + TranslateW(u"!!R"_s) + u": "_s + length(Margins.Width) + u' '
        + TranslateW(u"!!U"_s) + u": "_s + length(Margins.Height);
}

// --- frame
// ----------------------------------------------------------------------------------------

TPrintPropertyFrame::TPrintPropertyFrame(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyFrame::Assign(const TPrintProperty &source)
{
    const auto *other = SameClass<TPrintPropertyFrame>(*this, source);
    if (!other)
        WrongSourceClass(source);
    Frame.Assign(other->Frame);
}

bool TPrintPropertyFrame::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyFrame *>(&other);
    return same && Frame.IsEqual(same->Frame);
}

bool TPrintPropertyFrame::NotStored() const
{
    // Compares with a freshly made side, so a change to the defaults of TPrintFrameSide also
    // changes which frames are written. LineWidth is not looked at.
    const TPrintFrameSide none;
    return Frame.Kind == fkNone && Frame.Left == none && Frame.Top == none && Frame.Right == none
        && Frame.Bottom == none;
}

void TPrintPropertyFrame::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Frame.Reset();
    Frame.LineWidth = 0;
    const TStoredParts parts(config.ReadString(path, QString()));
    // Reading sits in a lambda so that every early return still reaches MakeConsistent; a text
    // that breaks off must not leave a half-read frame unadjusted.
    const auto readAll = [&] {
        quint8 kind = 0;
        if (!parts.Integer(0, kind))
            return;
        // The kind goes in before the sides, so the stored sides have the last word over anything
        // SetKind does to them.
        Frame.SetKind(kind);
        qsizetype index = 1;
        // Each side takes two parts, drawn flag and width: left 1 and 2, top 3 and 4, right 5 and
        // 6, bottom 7 and 8. That leaves index 9 for the line width. If a width fails, the flag of
        // that side is already set and the later sides are not read.
        for (TPrintFrameSide *side : { &Frame.Left, &Frame.Top, &Frame.Right, &Frame.Bottom }) {
            side->Drawn = parts.Text(index) == u"1"_s;
            if (!parts.Integer(index + 1, side->Width))
                return;
            index += 2;
        }
        // With nine parts the line width is derived: a contour frame with a left width of 3 gets
        // 3, other kinds get 1. A nine-part text ending in ";" also lands there, because the empty
        // last part is not counted.
        if (parts.Count() >= 10)
            parts.Integer(9, Frame.LineWidth);
        else
            Frame.LineWidth = Frame.Kind == fkContour ? Frame.Left.Width : 1;
    };
    readAll();
    Frame.MakeConsistent();
}

void TPrintPropertyFrame::SaveToConfig(TZubConfig &config, const QString &path)
{
    // Saving can change the frame in memory, not just the stored text, since MakeConsistent works
    // on the member itself.
    Frame.MakeConsistent();
    QStringList parts { QString::number(Frame.Kind) };
    for (const TPrintFrameSide *side : { &Frame.Left, &Frame.Top, &Frame.Right, &Frame.Bottom }) {
        parts.append(FlagText(side->Drawn));
        parts.append(QString::number(side->Width));
    }
    parts.append(QString::number(Frame.LineWidth));
    config.WriteString(path, parts.join(u';'));
}

QString TPrintPropertyFrame::DisplayText() const
{
    switch (Frame.Kind) {
    case fkNone:
        return TranslateW(u"!!kein Rahmen"_s);
    case fkContour:
        return TranslateW(u"!!mit Rahmen"_s);
    case fkCustom:
        return TranslateW(u"!!Benutzerdefiniert"_s);
    default:
        return QString();
    }
}

// --- page size
// ---------------------------------------------------------------------------------------

TPrintPropertyPageSize::TPrintPropertyPageSize(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // Takes over just the paper kind; height and width of the ancestor are not copied, so they are
    // whatever PageSize holds after SetPaperType.
    if (const auto *inherited
        = dynamic_cast<const TPrintPropertyPageSize *>(FindInheritedProperty()))
        PageSize.SetPaperType(inherited->PageSize.GetPaperType());
}

void TPrintPropertyPageSize::Assign(const TPrintProperty &source)
{
    if (const auto *other = SameClass<TPrintPropertyPageSize>(*this, source))
        PageSize.Assign(other->PageSize);
}

bool TPrintPropertyPageSize::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyPageSize *>(&other);
    return same && PageSize.IsEqual(same->PageSize);
}

bool TPrintPropertyPageSize::NotStored() const
{
    // A node with no inherited property has nothing to fall back on, so its page size is written
    // even when it is the default.
    const TPrintProperty *inherited = FindInheritedProperty();
    return inherited && IsEqual(*inherited);
}

void TPrintPropertyPageSize::PropagateChange(
    const TPrintProperty &newProperty, const TPrintProperty &oldProperty)
{
    // Copied before the change, for the comparison in the children.
    const std::unique_ptr<TPrintProperty> before = Clone();
    const auto *newValue = dynamic_cast<const TPrintPropertyPageSize *>(&newProperty);
    const auto *oldValue = dynamic_cast<const TPrintPropertyPageSize *>(&oldProperty);
    // The page size follows as a whole or not at all, unlike the margins: a node that differs from
    // the ancestor in any point IsEqual compares keeps its own size.
    if (newValue && oldValue && PageSize.IsEqual(oldValue->PageSize))
        PageSize.Assign(newValue->PageSize);
    PropagateToChildren(*before);
}

void TPrintPropertyPageSize::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Height and width go in first, as 0 when missing, and the kind last, so SetPaperType has the
    // final word on the result. The default for a missing kind is asked after both size calls;
    // moving it could change what is read.
    PageSize.SetHeight(config.ReadFloat(TPrintConfigBaseObject::SubPath(path, u"Height"_s), 0));
    PageSize.SetWidth(config.ReadFloat(TPrintConfigBaseObject::SubPath(path, u"Width"_s), 0));
    PageSize.SetPaperType(quint8(config.ReadInteger(
        TPrintConfigBaseObject::SubPath(path, u"Typ"_s), PageSize.GetPaperType())));
}

void TPrintPropertyPageSize::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"Typ"_s), PageSize.GetPaperType());
    config.WriteFloat(TPrintConfigBaseObject::SubPath(path, u"Height"_s), PageSize.GetHeight());
    config.WriteFloat(TPrintConfigBaseObject::SubPath(path, u"Width"_s), PageSize.GetWidth());
}

QString TPrintPropertyPageSize::DisplayText() const
{
    return TranslateW(GetPaperTypeName(PageSize.GetPaperType()));
}

// --- colours
// ------------------------------------------------------------------------------------------

TPrintPropertyColor::TPrintPropertyColor(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyColor::Assign(const TPrintProperty &source)
{
    // The cast also accepts the second-row colour, so colour and transparency can be copied
    // between the two classes in either direction.
    if (const auto *other = dynamic_cast<const TPrintPropertyColor *>(&source)) {
        Transparent = other->Transparent;
        Color = other->Color;
    }
}

bool TPrintPropertyColor::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyColor *>(&other);
    return same && same->Transparent == Transparent && same->Color == Color;
}

QString TPrintPropertyColor::ColorText() const
{
    // The colour is a decimal number: white that is not transparent gives "0,16777215". The
    // separator is "," here, not the ";" of the other stored texts.
    return FlagText(Transparent) + u',' + QString::number(Color);
}

void TPrintPropertyColor::ReadColorText(const QString &text)
{
    const QStringList parts = text.split(u',');
    // Without a second part nothing changes, not even the transparency.
    if (parts.size() < 2)
        return;
    Transparent = TextToBool(parts.at(0));
    // The colour is read into a copy, so one that does not read keeps the old colour, although the
    // transparency from the same text has already been taken.
    int color = Color;
    if (StringToColor(parts.at(1).trimmed(), color))
        Color = color;
}

QString TPrintPropertyColor::ColorDisplayText() const
{
    // The colour is kept while transparent but not shown, so switching transparency off brings it
    // back.
    if (Transparent)
        return TranslateW(u"!!Transparent"_s);
    // The conversion is needed because a Windows colour has red in its lowest byte: 0x000000FF
    // shows as R:255 G:0 B:0.
    const QColor rgb = TColorToQColor(Color);
    return TranslateW(u"!!Farbe:"_s) + u" R:"_s + QString::number(rgb.red()) + u" G:"_s
        + QString::number(rgb.green()) + u" B:"_s + QString::number(rgb.blue());
}

void TPrintPropertyColor::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The current value serves as the default, so a missing entry is read back as what the
    // property already holds. That keeps a new property transparent, the state NotStored leaves
    // out.
    ReadColorText(config.ReadString(path, ColorText()));
}

void TPrintPropertyColor::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(path, ColorText());
}

QString TPrintPropertyColor::DisplayText() const
{
    return ColorDisplayText();
}

TPrintPropertyColorSecondRow::TPrintPropertyColorSecondRow(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyColorSecondRow::Assign(const TPrintProperty &source)
{
    TPrintPropertyColor::Assign(source);
    // A plain colour carries no IsActive, so copying from one changes the colour and leaves the
    // switch as it was.
    if (const auto *other = dynamic_cast<const TPrintPropertyColorSecondRow *>(&source))
        IsActive = other->IsActive;
}

bool TPrintPropertyColorSecondRow::IsEqual(const TPrintProperty &other) const
{
    const auto *second = dynamic_cast<const TPrintPropertyColorSecondRow *>(&other);
    // The switch counts just between two second-row colours; against a plain colour the base
    // comparison of transparency and colour decides alone.
    if (second && second->IsActive != IsActive)
        return false;
    return TPrintPropertyColor::IsEqual(other);
}

void TPrintPropertyColorSecondRow::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // A missing entry means inactive, which matches NotStored. The colour is read either way, so
    // it is ready when the switch is turned on.
    IsActive = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"IsActive"_s), false);
    ReadColorText(
        config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), ColorText()));
}

void TPrintPropertyColorSecondRow::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"IsActive"_s), IsActive);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), ColorText());
}

QString TPrintPropertyColorSecondRow::DisplayText() const
{
    return IsActive ? ColorDisplayText() : TranslateW(u"!!Nicht aktiv"_s);
}

// --- picture
// ------------------------------------------------------------------------------------------

TPrintPropertyGraphic::TPrintPropertyGraphic(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyGraphic::Assign(const TPrintProperty &source)
{
    const auto *other = SameClass<TPrintPropertyGraphic>(*this, source);
    if (!other)
        WrongSourceClass(source);
    FileName = other->FileName;
    Files.Assign(&other->Files);
    UserLanguage = other->UserLanguage;
    // The filter is copied and compared like the other members although it is not stored; loading
    // leaves it alone, so two pictures with equal entries can still differ in IsEqual.
    FileFilter = other->FileFilter;
    SourceTyp = other->SourceTyp;
}

bool TPrintPropertyGraphic::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyGraphic *>(&other);
    return same && same->FileName == FileName && Files.IsEqual(same->Files)
        && same->UserLanguage == UserLanguage && same->FileFilter == FileFilter
        && same->SourceTyp == SourceTyp;
}

void TPrintPropertyGraphic::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Each source type reads just its own entries, so values from an earlier load must go first.
    // UserLanguage stays 0 for sources other than gsFile, which makes IsSingleFile true for them.
    FileName.clear();
    Files.Assign(nullptr);
    UserLanguage = 0;
    // The old yes/no entry serves as the default for SourceTyp: a layout without SourceTyp but
    // with "Steuerdatei" set loads as gsControlFile. A stored SourceTyp wins over it.
    const quint8 older
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"Steuerdatei"_s), false)
        ? quint8(gsControlFile)
        : quint8(gsFile);
    SourceTyp
        = quint8(config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"SourceTyp"_s), older));
    switch (SourceTyp) {
    case gsFile:
        // Must be read before IsSingleFile is asked, as that tests this number.
        UserLanguage
            = config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), 0);
        if (IsSingleFile()) {
            // Older layouts keep the name at the key itself.
            FileName = config.ReadFileName(path, QString());
            // The name found at the key itself is the default here, so the "File" entry wins when
            // both exist.
            FileName
                = config.ReadFileName(TPrintConfigBaseObject::SubPath(path, u"File"_s), FileName);
        } else {
            const QString folder = TPrintConfigBaseObject::SubPath(path, u"Files"_s);
            // The sub-key names are the language codes, so whatever lies below "Files" becomes a
            // language of this picture.
            for (const QString &code : config.ReadSubKeys(folder))
                Files.SetText(code,
                    config.ReadFileName(TPrintConfigBaseObject::SubPath(folder, code), QString()));
        }
        break;
    case gsControlFile:
        // FileName is a name to look up here, not a path, hence ReadString instead of
        // ReadFileName; the same holds for the plug-in value.
        FileName = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"File"_s), QString());
        break;
    case gsPlugin:
        FileName
            = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"ApiValue"_s), QString());
        break;
    default:
        break;
    }
}

void TPrintPropertyGraphic::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"SourceTyp"_s), SourceTyp);
    switch (SourceTyp) {
    case gsFile:
        config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"UserLanguage"_s), UserLanguage);
        if (IsSingleFile()) {
            config.WriteFileName(TPrintConfigBaseObject::SubPath(path, u"File"_s), FileName);
        } else {
            const QString folder = TPrintConfigBaseObject::SubPath(path, u"Files"_s);
            // Loading takes in every sub-key it finds, so the old ones must go first; otherwise a
            // language removed from Files would come back with the next load.
            config.DeleteSubKeys(folder);
            for (int i = 0; i < Files.Count(); ++i)
                config.WriteFileName(TPrintConfigBaseObject::SubPath(folder, Files.GetLanguage(i)),
                    Files.GetTextAt(i));
        }
        break;
    case gsControlFile:
        config.WriteString(TPrintConfigBaseObject::SubPath(path, u"File"_s), FileName);
        break;
    case gsPlugin:
        config.WriteString(TPrintConfigBaseObject::SubPath(path, u"ApiValue"_s), FileName);
        break;
    default:
        break;
    }
}

QString TPrintPropertyGraphic::DisplayText() const
{
    if (SourceTyp == gsMainDrawing)
        return TranslateW(u"!!Zeichnung der Hauptbaugruppe"_s);
    // With one file per language, just the file for the viewer's language is shown, with its code
    // in brackets. If no owner or configuration can name the language, the code stays empty.
    if (SourceTyp != gsFile || IsSingleFile())
        return FileName;
    QString code;
    if (TPrintConfigBaseObject *owner = Owner()) {
        try {
            code = owner->Config().GetViewerLanguage();
        } catch (const QKException &) {
            // A node outside a layout list has no configuration to ask.
        }
    }
    return u"("_s + code + u") "_s + Files.GetText(code);
}
