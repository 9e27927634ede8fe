#pragma once

// Owner-drawn selection boxes: TQKBaseSelect shows a short code and a
// description per entry and can put a caption before the text of its closed
// box; TQKSprachSelect is the language chooser built on it (codes are
// language codes, descriptions their names).

#include <QComboBox>
#include <QStringList>
#include <QStyledItemDelegate>

class TQKBaseSelect;

// Draws the entries of the open list: the code on silver (highlight when
// selected), then the description on the window colour.
class TQKBaseSelectDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit TQKBaseSelectDelegate(TQKBaseSelect *box);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TQKBaseSelect *m_box;
};

class TQKBaseSelect : public QComboBox
{
    Q_OBJECT

public:
    explicit TQKBaseSelect(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    // A different caption redraws the box.
    void SetCaption(const QString &caption);

    bool DrawLangWithText() const { return m_drawLangWithText; }
    void SetDrawLangWithText(bool on);

    // One description per entry, in the order of the entries.
    QStringList Descriptions;
    QString DescriptionAt(int index) const { return Descriptions.value(index); }

    // The entry at the selected index; empty when none is selected.
    void GetSelectedText(QString &text) const;
    // Selects the entry equal to the text; none when it is missing.
    void SelectText(const QString &text);

    // The text the closed box shows without DrawLangWithText: "Caption: text"
    // when a caption is set, else the text.
    QString ClosedText() const;

    // The font's text height; the drop-down holds min(entries, maxVisibleItems)
    // of them.
    int ItemHeight() const;
    int DropDownHeight() const;

    // Draws an entry the way the open list does (also the closed box with
    // DrawLangWithText).
    void DrawEntry(QPainter &painter, const QRect &rect, int index, bool selected) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showPopup() override;

private:
    QString m_caption;
    bool m_drawLangWithText = false;
};

class TQKSprachSelect : public TQKBaseSelect
{
    Q_OBJECT

public:
    explicit TQKSprachSelect(QWidget *parent = nullptr);

    // Replaces the entries and descriptions; a selected code still present
    // stays selected, otherwise nothing is selected.
    void SetLanguages(const QStringList &codes, const QStringList &descriptions);

    QString ActSprache() const;
    void SetActSprache(const QString &code) { SelectText(code); }
    int SprachCount() const { return count(); }
};
