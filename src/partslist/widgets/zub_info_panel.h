#pragma once

// The search in the parts list: one search text per field of the level's
// layout; "Suche starten" selects the first row that matches all of them,
// "Weitersuchen" the next one.

#include "partslist/zub_stueck_filters.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class TZubConfig;

class TFormInfoPanel : public QDialog
{
    Q_OBJECT

public:
    // Start flag (true for a new search) and one text per search row;
    // returns found.
    using TSearchCallback = std::function<bool(bool start, const QStringList &texts)>;

    TFormInfoPanel(QWidget *owner, TSearchCallback callback);
    ~TFormInfoPanel() override;

    // The visible fields of the level in layout order; price and picture
    // fields get no editor.
    void LoadFields(TZubConfig *config, const QString &layoutName);
    // The same from a plain list (table, field, caption, data type).
    void AddField(const QString &table, const QString &field, const QString &caption,
        quint8 dataType);

    int FieldCount() const { return int(m_items.size()); }
    // Null for rows without an editor.
    TItemInfo *Item(int row) const { return m_items.at(size_t(row)).get(); }
    void SetSearchText(int row, const QString &text);
    // One text per row, empty for rows without an editor.
    QStringList SearchTexts() const;

    QPushButton *BtnGoTo() const { return m_btnGoTo; }
    QPushButton *BtnNext() const { return m_btnNext; }
    QTableWidget *GridSuche() const { return m_grid; }

    bool RunSearch(bool start);

private:
    void FitHeight();

    TSearchCallback m_callback;
    QTableWidget *m_grid = nullptr;
    QLabel *m_title = nullptr;
    QPushButton *m_btnGoTo = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnClose = nullptr;
    std::vector<std::unique_ptr<TItemInfo>> m_items;
};
