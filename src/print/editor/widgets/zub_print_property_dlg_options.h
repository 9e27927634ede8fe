#pragma once

// The small option dialogs of layout properties: a text's rotation, the fill
// character between texts, the page counter of a section, the booklet
// filler page, the drawing sizes a page prints for, and the paper size.

#include "print/editor/widgets/zub_print_property_dlg_base.h"

#include <QPoint>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class TPrintPropertyAutoPageSize;
class TPrintPropertyFillChar;
class TPrintPropertyFlagOption;
class TPrintPropertyPageCounter;
class TPrintPropertyPageSize;
class TQKFloatSpinEdit;
class TQKLabel;
class TQKRadioGroup;

// A radio group: a titled box of exclusive choices, -1 when none is chosen.
class TQKRadioGroup : public QWidget
{
    Q_OBJECT

public:
    TQKRadioGroup(const QString &caption, QWidget *parent);
    void SetItems(const QStringList &items);
    QStringList Items() const;
    int ItemIndex() const;
    void SetItemIndex(int index);
    QRadioButton *Button(int index) const;

Q_SIGNALS:
    void Clicked(int index);

private:
    QWidget *m_box;
    QList<QRadioButton *> m_buttons;
};

class TFormPrintPropertyDlgFlagOption : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgFlagOption();
    TQKRadioGroup *Rg_Rotate = nullptr;
    TQKLabel *Lb_Bsp = nullptr;
    void Load(TPrintPropertyFlagOption &property);
    static int Execute(const QPoint &point, TPrintPropertyFlagOption &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyFlagOption *m_property = nullptr;
};

class TFormPrintPropertyDlgFillChar : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgFillChar(int massSystem);
    QCheckBox *cb_FillChar = nullptr;
    QComboBox *ComboFillChar = nullptr;
    TQKFloatSpinEdit *EditSpace = nullptr;
    void Load(TPrintPropertyFillChar &property);
    // The OK button: writes back and closes with OK.
    void OKBtnClick() { ClickOk(); }
    static int Execute(const QPoint &point, TPrintPropertyFillChar &property, int massSystem);

protected:
    void WriteBack() override;

private:
    TPrintPropertyFillChar *m_property = nullptr;
};

class TFormPrintPropertyDlgPageCounter : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgPageCounter();
    QSpinBox *EditStartNum = nullptr;
    QCheckBox *cb_newPagecounter = nullptr;
    TQKRadioGroup *RG_PageNr = nullptr;
    void Load(TPrintPropertyPageCounter &property);
    // The five samples for the start number.
    static QStringList Samples(int start);
    static int Execute(const QPoint &point, TPrintPropertyPageCounter &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyPageCounter *m_property = nullptr;
};

class TFormPrintPropertyDlgBroschuerendruck : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyDlgBroschuerendruck();
    QCheckBox *cb_Active = nullptr;
    QSpinBox *ed_FolgeSeiten = nullptr;
    // Both variables are written only on OK.
    static int Execute(const QPoint &point, bool &active, qint32 &pagesFollowing);
};

class TFormPrintPropertyAutoPageSize : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    TFormPrintPropertyAutoPageSize();
    QComboBox *ComboFrom = nullptr;
    QComboBox *ComboTo = nullptr;
    void Load(TPrintPropertyAutoPageSize &property);
    static int Execute(const QPoint &point, TPrintPropertyAutoPageSize &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyAutoPageSize *m_property = nullptr;
};

class TFormPrintPropertyDlgPageSize : public TFormPrintPropertyDlgBase
{
    Q_OBJECT

public:
    explicit TFormPrintPropertyDlgPageSize(int massSystem);
    QComboBox *ComboTyp = nullptr;
    TQKFloatSpinEdit *EditWidth = nullptr;
    TQKFloatSpinEdit *EditHeight = nullptr;
    void Load(TPrintPropertyPageSize &property);
    // A kind chosen: its size into the edits (the typed one for kinds
    // without a fixed size).
    void KindChosen();
    static int Execute(const QPoint &point, TPrintPropertyPageSize &property);

protected:
    void WriteBack() override;

private:
    TPrintPropertyPageSize *m_property = nullptr;
};
