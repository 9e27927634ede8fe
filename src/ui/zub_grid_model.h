#pragma once

// The item model of the program's string grid: a tree of rows, each with one
// text per column and, per cell, any further item data (colours, alignment,
// font, check state), plus the header sections with their captions, field
// types and alignment. A grid can also show any other model (a "virtual"
// grid whose texts are asked for when painted); the roles below are what the
// grid reads from it.

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Item data roles of the grid beyond Qt's.
enum TQKGridRole {
    // Bool, on column 0: the row's cells may hold several lines.
    GridMultiLineRole = Qt::UserRole + 0x5100,
    // Bool, on column 0: the row's texts are HTML texts ("<html>...</html>").
    GridHtmlRole,
    // Header data: the field type of the column (TQKSectionFieldType).
    GridFieldTypeRole,
};

// The kind of values a column holds; Boolean columns can show check boxes.
enum TQKSectionFieldType {
    sftText,
    sftNumber,
    sftFloating,
    sftDate,
    sftTime,
    sftDateTime,
    sftBool,
    sftCurrency,
    sftPicture,
    sftCustom,
};

struct TQKGridSection {
    QString Text;
    TQKSectionFieldType FieldType = sftText;
    // Horizontal alignment of the column's texts (of every cell without an
    // alignment of its own).
    Qt::Alignment Alignment = Qt::AlignLeft;
};

class TQKGridModel;
class TQKGridItem;

// Makes the texts of a row added without them (one per column), when they
// are first asked for.
using TQKGridRowTexts = std::function<QStringList(const TQKGridItem &row)>;

// One row of the grid. Changed only through its model.
class TQKGridItem
{
public:
    // The text of a column ("" for columns the row has no text for).
    QString Text(int column) const;
    // The item data of a cell; an invalid value when not set.
    QVariant Data(int column, int role) const;
    QStringList Texts() const;
    bool Enabled() const { return m_enabled; }
    // 0 for the rows at the top, 1 for their children, ...
    int Level() const;
    TQKGridItem *Parent() const { return m_parent; }
    int ChildCount() const { return int(m_children.size()); }
    TQKGridItem *Child(int row) const { return m_children.at(std::size_t(row)).get(); }
    // The row among its siblings.
    int Row() const { return m_row; }

private:
    friend class TQKGridModel;
    struct Cell {
        QString text;
        // (role, value), each role once; a cell holds few, so a flat list
        std::vector<std::pair<int, QVariant>> data;
        const QVariant *Find(int role) const;
        void Set(int role, const QVariant &value);
        void Remove(int role);
    };
    // a row added without its texts gets them from the model's maker here
    void MakeTexts() const;
    mutable std::vector<Cell> m_cells;
    // the maker while the row's texts are not made yet
    mutable const TQKGridRowTexts *m_makeTexts = nullptr;
    bool m_enabled = true;
    TQKGridItem *m_parent = nullptr;
    std::vector<std::unique_ptr<TQKGridItem>> m_children;
    int m_row = 0;
};

// < 0, 0 or > 0 as a sorts before, with or after b by the column.
using TQKGridCompare = std::function<int(const TQKGridItem &a, const TQKGridItem &b, int column)>;

class TQKGridModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TQKGridModel(QObject *parent = nullptr);
    ~TQKGridModel() override;

    // --- header sections (the columns)
    int ColumnCount() const { return int(m_sections.size()); }
    // New sections are empty text columns; rows keep their texts.
    void SetColumnCount(int count);
    // Appends a section; the column's index.
    int AddSection(const QString &text, TQKSectionFieldType type = sftText,
        Qt::Alignment alignment = Qt::AlignLeft);
    const TQKGridSection &Section(int column) const;
    void SetSection(int column, const TQKGridSection &section);

    // --- rows
    // Appends a row below the parent (the top when invalid); its index.
    QModelIndex AddRow(const QStringList &texts, const QModelIndex &parent = QModelIndex());
    QModelIndex InsertRow(
        int row, const QStringList &texts, const QModelIndex &parent = QModelIndex());
    // Appends many rows below the parent in one insertion, each with its
    // texts and the item data (role, value) of its first cell, as
    // setData on column 0 would give them; the first new row's index.
    QModelIndex AddRows(const QList<QStringList> &rows,
        const QList<QList<std::pair<int, QVariant>>> &firstCellData = {},
        const QModelIndex &parent = QModelIndex());
    // Appends rows whose texts are made by the row-text maker when first
    // asked for (a view draws only the rows it shows), each with the item
    // data of its first cell as AddRows gives it; the first new row's index.
    QModelIndex AddRowsMadeLater(const QList<QList<std::pair<int, QVariant>>> &firstCellData,
        const QModelIndex &parent = QModelIndex());
    // AddRowsMadeLater for rows whose first cells hold the same item data
    // and, each, a value of one more role of its own (values, one per row).
    QModelIndex AddRowsMadeLater(const QList<std::pair<int, QVariant>> &sharedFirstCellData,
        int ownRole, const QList<QVariant> &ownValues, const QModelIndex &parent = QModelIndex());
    // The maker of the rows AddRowsMadeLater adds; set before adding them.
    void SetRowTextsMaker(TQKGridRowTexts make) { m_rowTexts = std::move(make); }
    // Removes every row; the sections stay.
    void Clear();
    TQKGridItem *Item(const QModelIndex &index) const;
    QModelIndex IndexOf(const TQKGridItem *item, int column = 0) const;
    void SetText(const QModelIndex &index, const QString &text);
    void SetRowEnabled(const QModelIndex &index, bool enabled);
    // Makes the cells of the model editable (double click, F2).
    void SetEditable(bool editable) { m_editable = editable; }
    bool Editable() const { return m_editable; }

    // Sorting compares the column's texts in the user's locale unless a
    // comparison is set.
    void SetCompare(TQKGridCompare compare) { m_compare = std::move(compare); }

    // --- QAbstractItemModel
    QModelIndex index(
        int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(
        int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
        int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    TQKGridItem *ItemOrRoot(const QModelIndex &index) const;
    // Appends count rows made later, the first cell of row i filled by
    // fill(i, cell).
    template <class TFill>
    QModelIndex AppendRowsMadeLater(qsizetype count, const QModelIndex &parent, TFill &&fill);
    static void Renumber(TQKGridItem &parent, int from);
    void SortChildren(TQKGridItem &parent, int column, Qt::SortOrder order);

    std::unique_ptr<TQKGridItem> m_root;
    std::vector<TQKGridSection> m_sections;
    TQKGridCompare m_compare;
    TQKGridRowTexts m_rowTexts;
    bool m_editable = false;
};
