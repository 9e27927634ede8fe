#pragma once

// The question which layout a print prints with: the built-in layout and the
// stored layouts of the print's kind in a list, the one picked last chosen.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QDialogButtonBox;

class TFormPrintLayoutChoice : public QDialog
{
    Q_OBJECT

public:
    TFormPrintLayoutChoice(QWidget *parent, const QStringList &names, int current);

    int Choice() const;

    QComboBox *LayoutCombo() const { return m_layout; }
    QDialogButtonBox *Buttons() const { return m_buttons; }

    // Shows the question (nothing without a user: current stays); the index
    // picked, -1 when cancelled.
    static int Ask(QWidget *owner, const QStringList &names, int current);

private:
    QComboBox *m_layout;
    QDialogButtonBox *m_buttons;
};
