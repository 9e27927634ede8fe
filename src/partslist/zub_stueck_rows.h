#pragma once

// The rows of the parts grid beside the drawing (its column descriptions,
// TColDescriptions, are those the user settings keep widths for). The
// grid itself knows nothing of the catalogue: its owner fills the rows with
// one raw value and one display text (HTML) per column and describes the
// columns; the rows' order, selection and filters are worked out here.

#include "config/zub_user_settings.h"
#include "viewers/zub_image_pos_rec.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The fixed columns every parts grid starts with; the level's layout fields
// follow from FirstLayoutColumn on.
namespace PartsColumn
{
inline constexpr int Icons = 0;
inline constexpr int Notes = 1;
inline constexpr int KSach = 2;
inline constexpr int KSver = 3;
inline constexpr int KVari = 4;
inline constexpr int KVer = 5;
inline constexpr int KLfdnr = 6;
inline constexpr int KSeqnr = 7;
inline constexpr int KArt = 8;
inline constexpr int KMatnr = 9;
inline constexpr int KMver = 10;
inline constexpr int Status = 11;
inline constexpr int DocLinkFlag = 12;
inline constexpr int UpdatedFlag = 13;
inline constexpr int DocLinkText = 14;
inline constexpr int SchematicFlag = 15;
inline constexpr int SchematicText = 16;
inline constexpr int FirstLayoutColumn = 17;
} // namespace PartsColumn

// One row of the parts grid.
class TStueckRow
{
public:
    TStueckRow() = default;
    explicit TStueckRow(int columns) { Resize(columns); }

    QList<TImagePosRec> Icons;
    // One raw value per column (keys, sorting, filters, search).
    QStringList Values;
    // One display text per column (HTML as the grid shows it).
    QStringList Texts;
    bool IconsPending = false;
    // The row's equipment identifier (KATALOG.K_BMK) when the load read it.
    std::optional<QString> EquipmentId;
    bool Orderable = false;
    int LineCount = 1;
    bool DefaultColors = true;
    QColor Background = QColor(Qt::white);
    QColor TextColor = QColor(Qt::black);
    bool Bold = false;
    bool Italic = false;
    bool NotOnDrawing = false;
    bool Selected = false;
    QColor SelectionColor = QColor(Qt::white);
    int ClickedColumn = 0;

    // Grows (with empty texts) or shrinks both lists to the column count.
    void Resize(int columns);
    // The raw value or display text of a column; empty outside the lists.
    QString Value(int column) const
    {
        return column >= 0 && column < Values.size() ? Values.at(column) : QString();
    }
    QString Text(int column) const
    {
        return column >= 0 && column < Texts.size() ? Texts.at(column) : QString();
    }
    // The right edge of the last icon (its position plus its width); 0
    // without icons.
    int IconWidth() const;
};

using TStueckRowList = std::vector<std::unique_ptr<TStueckRow>>;
