#pragma once

// The editor of additional-pictures fields: the value is an ordered list of
// icon names (comma text; semicolons separate too when read).
// TFormEditPictureList shows and orders the chosen names; TFormEditPictureField
// is the dialog with that list, the icon table to pick from and a preview of
// the pictures as the catalogue shows them. EditPictureFieldValue is what the
// picture edits of the generated inputs call.

#include "ui/widgets/zub_form.h"

#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QScrollArea;
class QToolButton;
class TFormEditIcons;

class TFormEditPictureList : public TZubForm
{
    Q_OBJECT

public:
    using TNotify = std::function<void(TFormEditPictureList *sender)>;
    using TMayAdd = std::function<void(TFormEditPictureList *sender, bool &allowed)>;

    explicit TFormEditPictureList(QWidget *owner = nullptr);
    ~TFormEditPictureList() override;

    QWidget *PanelMain = nullptr;
    QListWidget *ListNames = nullptr;
    QToolButton *ButtonAdd = nullptr;
    QToolButton *ButtonRemove = nullptr;
    QToolButton *ButtonDown = nullptr;
    QToolButton *ButtonUp = nullptr;
    QToolButton *ButtonDefaultOrder = nullptr;
    TNotify OnAddRequested;
    TMayAdd OnMayAdd;

    void SetField(const QString &table, const QString &field, const QStringList &names);
    void GetNames(QStringList &names) const;
    void AddNames(const QStringList &names);
    void SetOnChanged(TNotify handler) { m_onChanged = std::move(handler); }
    void EmbedInto(QWidget *parent) override;
    void DoIdle(bool &done) override;
    // The button states of an idle pass.
    void UpdateButtons();

    void MoveUp();
    void MoveDown();
    void RemoveSelected();
    // The names the field's picture configuration orders come first, in its
    // order; nothing changes without such a configuration.
    void DefaultOrder();
    // The configured order for a list of names (the tests give it directly).
    static QStringList OrderedByConfig(const QStringList &names, const QStringList &configured);

    const QString &Table() const { return m_table; }
    const QString &Field() const { return m_field; }

private:
    void ShowNames(const QStringList &names);
    void Changed();
    void Swap(int row, int other);

    QString m_table;
    QString m_field;
    TNotify m_onChanged;
};

class TFormEditPictureField : public TZubForm
{
    Q_OBJECT

public:
    explicit TFormEditPictureField(QWidget *owner = nullptr);
    ~TFormEditPictureField() override;

    TFormEditPictureList *PictureList = nullptr;
    TFormEditIcons *IconEditor = nullptr;
    QLabel *Title = nullptr;
    QScrollArea *PreviewBox = nullptr;
    QLabel *PreviewImage = nullptr;

    void SetField(const QString &table, const QString &field, const QStringList &names);
    void GetNames(QStringList &names) const;
    // Draws the names as the catalogue shows such a value.
    void UpdatePreview();
    const QImage &PreviewPng() const { return m_preview; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void PlacePreview();

    QImage m_preview;
};

// The names of a field value: commas and semicolons separate.
QStringList SplitPictureFieldValue(const QString &value);
// The comma text of the names.
QString JoinPictureFieldValue(const QStringList &names);
// Opens the dialog on the value; true on OK with the names' comma text in
// newValue (empty after Cancel).
bool EditPictureFieldValue(QWidget *owner, const QString &table, const QString &field,
    const QString &value, QString &newValue);
// Makes EditPictureFieldValue the dialog of the picture edits.
void RegisterPictureFieldEditor();
