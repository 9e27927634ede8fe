#include "controls/zub_enum_edits.h"

#include "catalogue/zub_data_types.h"
#include "catalogue/zub_dbs.h"
#include "catalogue/zub_dbs_base.h"
#include "model/zub_record.h"
#include "catalogue/zub_vis_object.h"
#include "config/zub_config.h"
#include "foundation/containers/zub_sort.h"
#include "foundation/text/zub_string_utils.h"
#include "controls/controls_logging.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------
// Loading

namespace
{

struct TEnumRow {
    QString Token;
    QString Text;
};

void AddEntry(QStringList &items, QStringList &values, const QString &token, const QString &text,
    bool skipEmpty)
{
    if (token.isEmpty() || (text.isEmpty() && skipEmpty))
        return;
    items.append(text.isEmpty() ? token : text);
    values.append(token);
}

void AddEmptyEntry(QStringList &items, QStringList &values)
{
    items.insert(0, QString());
    values.insert(0, QString());
}

} // namespace

QString EnumLanguage(TZubDbsBase *database, const QString &language)
{
    if (!language.isEmpty() || !database)
        return language;
    try {
        return database->GetConfig().GetDataBaseSprache();
    } catch (const std::exception &e) {
        qCDebug(lcControls) << "no database language:" << e.what();
        return language;
    }
}

QString FieldEnumName(TZubDbsBase *database, const QString &table, const QString &field)
{
    if (!database || !database->IsConnected())
        return QString();
    QString name;
    const QString key = table + u'.' + field;
    if (auto *dbs = dynamic_cast<TZubDbs *>(database)) {
        dbs->GetFieldEnum(key, name);
    } else {
        TZubRecord link;
        if (database->ReadRecord(link, u"ENUMLINK"_s, { key }, { u"E_FELD"_s }))
            name = link.ValueOrEmpty(u"E_VALUE"_s);
    }
    return name;
}

void LoadEnumValues(TZubDbsBase *database, TVisObject *display, const QStringList &enumNames,
    const QString &language, QStringList &items, QStringList &values, bool skipEmpty, bool sorted)
{
    items.clear();
    values.clear();
    const QString lang = EnumLanguage(database, language);
    if (sorted || !display) {
        if (!database || !database->IsConnected())
            return;
        std::vector<TEnumRow> rows;
        for (const QString &name : enumNames) {
            TZubRecords records;
            ReadEnumRows(records, *database, name, lang);
            for (int i = 0; i < records.Count(); ++i) {
                const TZubRecord *record = records.GetRecord(i);
                const QString token = record->ValueOrEmpty(u"E_TOKEN"_s);
                const QString text = record->ValueOrEmpty(u"S_BENENN"_s);
                auto present = std::find_if(rows.begin(), rows.end(),
                    [&token](const TEnumRow &row) { return row.Token == token; });
                if (present == rows.end())
                    rows.push_back({ token, text });
                else if (present->Text != text)
                    present->Text += u", "_s + text;
            }
        }
        if (sorted) {
            std::stable_sort(rows.begin(), rows.end(), [](const TEnumRow &a, const TEnumRow &b) {
                const int byToken = CompareNaturalTexts(a.Token, b.Token);
                if (byToken != 0)
                    return byToken < 0;
                return CompareNaturalTexts(a.Text, b.Text) < 0;
            });
        }
        for (const TEnumRow &row : rows) {
            try {
                AddEntry(items, values, row.Token, row.Text, skipEmpty);
            } catch (const std::exception &e) {
                qCDebug(lcControls) << "enumeration entry skipped:" << e.what();
            }
        }
        if (!rows.empty())
            AddEmptyEntry(items, values);
        return;
    }
    QStringList tokens;
    QStringList texts;
    display->FillEnumValueLists(enumNames, tokens, texts, true, lang);
    for (int i = 0; i < tokens.size(); ++i)
        AddEntry(items, values, tokens.at(i), texts.value(i), skipEmpty);
    if (!items.isEmpty())
        AddEmptyEntry(items, values);
}

void LoadEnumValuesByName(TZubDbsBase *database, TVisObject *display, const QString &enumName,
    const QString &language, QStringList &items, QStringList &values, bool skipEmpty, bool sorted)
{
    LoadEnumValues(database, display, { enumName }, language, items, values, skipEmpty, sorted);
}

void LoadFieldEnumValues(TZubDbsBase *database, TVisObject *display, const QString &table,
    const QString &field, const QString &language, QStringList &items, QStringList &values,
    bool skipEmpty)
{
    items.clear();
    values.clear();
    const QString name = FieldEnumName(database, table, field);
    if (name.isEmpty())
        return;
    LoadEnumValuesByName(database, display, name, language, items, values, skipEmpty, false);
}

// ---------------------------------------------------------------------------
// Drawing

void DrawEnumEntry(QPainter &painter, const QRect &rect, const QPalette &palette,
    TEnumDisplayMode mode, const QString &token, const QString &text, int tokenColumnWidth,
    bool highlighted, bool enabled)
{
    const QPalette::ColorGroup group = enabled ? QPalette::Active : QPalette::Disabled;
    const QColor textBack = highlighted ? palette.color(group, QPalette::Highlight)
                                        : palette.color(group, QPalette::Base);
    const QColor textFore = highlighted ? palette.color(group, QPalette::HighlightedText)
                                        : palette.color(group, QPalette::Text);
    const QColor tokenBack = highlighted ? textBack : palette.color(group, QPalette::Button);
    const QColor tokenFore = highlighted ? textFore : palette.color(group, QPalette::ButtonText);
    const auto drawText
        = [&painter](QRect area, const QString &value, const QColor &back, const QColor &fore) {
              painter.fillRect(area, back);
              area.adjust(2, 0, -2, 0);
              painter.setPen(fore);
              painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, value);
          };
    switch (mode) {
    case edmToken:
        drawText(rect, token, textBack, textFore);
        break;
    case edmTokenColumnAndText: {
        QRect column = rect;
        column.setWidth(tokenColumnWidth);
        drawText(column, token, tokenBack, tokenFore);
        QRect rest = rect;
        rest.setLeft(rect.left() + tokenColumnWidth);
        painter.fillRect(rest, textBack);
        rest.setLeft(rest.left() + 4);
        drawText(rest, text, textBack, textFore);
        break;
    }
    case edmText:
    default:
        drawText(rect, text, textBack, textFore);
        break;
    }
}

namespace
{

// The list entries of an owner-drawn enumeration editor.
class TEnumEntryDelegate : public QStyledItemDelegate
{
public:
    using TSource
        = std::function<void(int row, QString &token, TEnumDisplayMode &mode, int &columnWidth)>;

    TEnumEntryDelegate(QObject *parent, TSource source)
        : QStyledItemDelegate(parent)
        , m_source(std::move(source))
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QString token;
        TEnumDisplayMode mode = edmText;
        int width = 0;
        m_source(index.row(), token, mode, width);
        const bool highlighted = option.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        painter->save();
        DrawEnumEntry(*painter, option.rect, option.palette, mode, token,
            index.data(Qt::DisplayRole).toString(), width, highlighted,
            option.state & QStyle::State_Enabled);
        painter->restore();
    }

private:
    TSource m_source;
};

int WidestText(const QFontMetrics &metrics, const QStringList &texts)
{
    int widest = 0;
    for (const QString &text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

} // namespace

// ---------------------------------------------------------------------------
// Combo box

TQKEnumComboBox::TQKEnumComboBox(QWidget *parent)
    : TQKComboEdit(parent)
{
    connect(this, &QComboBox::editTextChanged, this, [this] {
        if (!m_completing)
            CheckTypedText();
    });
}

void TQKEnumComboBox::SetOwnerDraw(bool ownerDraw)
{
    if (m_ownerDraw == ownerDraw)
        return;
    m_ownerDraw = ownerDraw;
    if (ownerDraw) {
        view()->setItemDelegate(new TEnumEntryDelegate(
            view(), [this](int row, QString &token, TEnumDisplayMode &mode, int &width) {
                token = GetToken(row);
                mode = ListDisplayMode;
                width = m_tokenColumnWidth;
            }));
    } else {
        view()->setItemDelegate(new QStyledItemDelegate(view()));
    }
    update();
}

void TQKEnumComboBox::Fill(const QStringList &items, const QStringList &values)
{
    const QSignalBlocker blocker(this);
    clear();
    addItems(items);
    m_tokens = values;
    m_tokenColumnWidth = 0;
    Measure();
}

void TQKEnumComboBox::LoadEnum(
    TZubDbsBase *database, TVisObject *display, const QString &enumName, const QString &language)
{
    QStringList items;
    QStringList values;
    LoadEnumValuesByName(
        database, display, enumName, language, items, values, SkipEmptyTexts, SortedLoad);
    Fill(items, values);
    if (count() > 0)
        setCurrentIndex(0);
    updateGeometry();
}

void TQKEnumComboBox::LoadFieldEnum(TZubDbsBase *database, TVisObject *display,
    const QString &table, const QString &field, const QString &language)
{
    QStringList items;
    QStringList values;
    LoadFieldEnumValues(database, display, table, field, language, items, values, SkipEmptyTexts);
    Fill(items, values);
    setCurrentIndex(-1);
}

void TQKEnumComboBox::Measure()
{
    if (m_tokenColumnWidth > 0)
        return;
    const QFontMetrics metrics(font());
    m_tokenColumnWidth = WidestText(metrics, m_tokens) + 4;
    if (!AutoDropDownWidth)
        return;
    QStringList texts;
    for (int i = 0; i < count(); ++i)
        texts.append(itemText(i));
    int width = m_tokenColumnWidth + WidestText(metrics, texts) + 12;
    if (count() > maxVisibleItems())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    view()->setMinimumWidth(width);
}

QString TQKEnumComboBox::GetValue() const
{
    const int index = currentIndex();
    return index > 0 ? m_tokens.value(index) : QString();
}

void TQKEnumComboBox::SetValue(const QString &token)
{
    if (!CanTakeValue())
        return;
    SelectFoundOrFirst(IndexOfToken(token));
}

void TQKEnumComboBox::DeleteItem(int index)
{
    if (index < 0 || index >= count())
        return;
    removeItem(index);
    m_tokens.removeAt(index);
}

void TQKEnumComboBox::InsertItem(int index, const QString &token, const QString &text)
{
    index = std::clamp(index, 0, int(m_tokens.size()));
    m_tokens.insert(index, token);
    insertItem(index, text);
    m_tokenColumnWidth = 0;
    Measure();
}

void TQKEnumComboBox::paintEvent(QPaintEvent *event)
{
    if (!m_ownerDraw || isEditable()) {
        TQKComboEdit::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const int index = currentIndex();
    if (index < 0)
        return;
    const QRect field
        = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    DrawEnumEntry(painter, field, palette(), EditDisplayMode, GetToken(index), itemText(index),
        m_tokenColumnWidth, hasFocus(), isEnabled());
}

void TQKEnumComboBox::keyPressEvent(QKeyEvent *event)
{
    TQKComboEdit::keyPressEvent(event);
    if (isEditable() && !event->text().isEmpty() && event->text().at(0).isPrint())
        Complete();
}

void TQKEnumComboBox::Complete()
{
    QLineEdit *edit = lineEdit();
    if (!edit)
        return;
    const QString prefix = edit->text().left(edit->cursorPosition());
    if (prefix.isEmpty())
        return;
    for (int i = 0; i < count(); ++i) {
        const QString text = itemText(i);
        if (text.size() > prefix.size() && text.startsWith(prefix, Qt::CaseInsensitive)) {
            m_completing = true;
            edit->setText(prefix + text.mid(prefix.size()));
            edit->setSelection(int(prefix.size()), int(text.size() - prefix.size()));
            m_completing = false;
            return;
        }
    }
}

void TQKEnumComboBox::CheckTypedText()
{
    QLineEdit *edit = lineEdit();
    if (!edit || edit->text().isEmpty())
        return;
    const QString pattern = edit->text() + u'*';
    for (int i = 0; i < count(); ++i) {
        if (MatchesMask(itemText(i), pattern, mcIgnoreCase, true))
            return;
    }
    if (count() > 0 && currentIndex() != 0) {
        const QSignalBlocker blocker(this);
        const QString typed = edit->text();
        setCurrentIndex(0);
        edit->setText(typed);
    }
}

// ---------------------------------------------------------------------------
// List box

TQKEnumListBox::TQKEnumListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void TQKEnumListBox::SetOwnerDraw(bool ownerDraw)
{
    if (m_ownerDraw == ownerDraw)
        return;
    m_ownerDraw = ownerDraw;
    if (ownerDraw) {
        setItemDelegate(new TEnumEntryDelegate(
            this, [this](int row, QString &token, TEnumDisplayMode &mode, int &width) {
                token = GetToken(row);
                mode = DisplayMode;
                width = m_tokenColumnWidth;
            }));
    } else {
        setItemDelegate(new QStyledItemDelegate(this));
    }
    viewport()->update();
}

void TQKEnumListBox::LoadFieldEnum(TZubDbsBase *database, TVisObject *display, const QString &table,
    const QString &field, const QString &language)
{
    QStringList items;
    QStringList values;
    LoadFieldEnumValues(database, display, table, field, language, items, values, SkipEmptyTexts);
    {
        const QSignalBlocker blocker(this);
        clear();
        addItems(items);
        m_tokens = values;
    }
    m_tokenColumnWidth = WidestText(fontMetrics(), m_tokens) + 4;
    setFixedHeight(count() == 0 ? 21 : std::min(count() * 16 + 4, MaxHeight));
}

QString TQKEnumListBox::GetValue() const
{
    const int index = currentRow();
    return index > 0 && currentItem() && currentItem()->isSelected() ? m_tokens.value(index)
                                                                     : QString();
}

void TQKEnumListBox::SetValue(const QString &token)
{
    if (!parentWidget())
        return;
    if (count() == 0) {
        setCurrentRow(-1);
        return;
    }
    const int index = IndexOfToken(token);
    setCurrentRow(index >= 0 ? index : 0);
}

QString TQKEnumListBox::GetDisplayText() const
{
    const QListWidgetItem *item = currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

#include "moc_zub_enum_edits.cpp"
