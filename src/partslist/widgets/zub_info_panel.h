#pragma once

// The search in the parts list: one search text per visible field of the
// level's layout, each edited in place by an editor of the field's kind;
// "Suche starten" selects the first row that matches all of them,
// "Weitersuchen" the next one.

#include "partslist/zub_stueck_filters.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QStandardItemModel;
class TQKButtonPanel;
class TQKInplaceDelegate;
class TQKInplaceEditorBase;
class TQKTreeGridView;
class TVisObject;
class TZubConfig;
class TZubDbsBase;

class TFormInfoPanel : public QDialog
{
    Q_OBJECT

public:
    // Start flag (true for a new search) and one text per search row;
    // returns found.
    using TSearchCallback = std::function<bool(bool start, const QStringList &texts)>;

    TFormInfoPanel(QWidget *owner, TSearchCallback callback);
    ~TFormInfoPanel() override;

    // The services the typed editors read enumerations through; without a
    // database every field gets the text editor.
    void SetServices(TZubDbsBase *database, TVisObject *display, const QString &dataLanguage);

    // The visible fields of the level of that name, in layout order; price
    // and picture fields get no editor.
    void LoadFields(TZubConfig *config, const QString &layoutName);
    // One search row for a field of the data dictionary.
    void AddField(const QString &table, const TZubDataBaseField &field, const QString &caption);

    int FieldCount() const { return int(m_items.size()); }
    // Null for rows without an editor.
    TItemInfo *Item(int row) const { return m_items.at(size_t(row)).get(); }
    // The editor that edits the row; null without one.
    TQKInplaceEditorBase *EditorOfRow(int row) const;
    // Opens the row's editor in place.
    void EditRow(int row);
    void SetSearchText(int row, const QString &text);
    // One text per row, empty for rows without an editor.
    QStringList SearchTexts() const;

    QPushButton *BtnGoTo() const { return m_btnGoTo; }
    QPushButton *BtnNext() const { return m_btnNext; }
    TQKButtonPanel *ButtonPanel() const { return m_buttonPanel; }
    TQKTreeGridView *GridSuche() const { return m_grid; }

    bool RunSearch(bool start);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The editor of one kind, created once.
    struct TKindEditor;
    TKindEditor *EditorFor(const TItemInfo &item);
    void FitHeight();

    TSearchCallback m_callback;
    TZubDbsBase *m_database = nullptr;
    TVisObject *m_display = nullptr;
    QString m_dataLanguage;
    QLabel *m_title = nullptr;
    TQKTreeGridView *m_grid = nullptr;
    QStandardItemModel *m_model = nullptr;
    TQKInplaceDelegate *m_delegate = nullptr;
    QPushButton *m_btnGoTo = nullptr;
    QPushButton *m_btnNext = nullptr;
    TQKButtonPanel *m_buttonPanel = nullptr;
    std::vector<std::unique_ptr<TItemInfo>> m_items;
    std::vector<TKindEditor *> m_rowEditors;
    std::vector<std::unique_ptr<TKindEditor>> m_editors;
};
