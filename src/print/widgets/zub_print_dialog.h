#pragma once

// The program's own print dialog: printer, "Eigenschaften…" (the paper and
// orientation of the printer through the page setup dialog), page range,
// copies, collate and printing to a file.

#include "print/zub_engine_routing.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFormQKPrintDialog : public QDialog
{
    Q_OBJECT

public:
    TFormQKPrintDialog(QWidget *parent, const TPrintDialogRequest &request,
        std::function<void(const QString &)> properties);

    TPrintDialogAnswer Answer() const;

    QComboBox *PrinterCombo() const { return m_printer; }
    QPushButton *PropertiesButton() const { return m_properties; }
    QRadioButton *RangeButton() const { return m_range; }
    QSpinBox *FromBox() const { return m_from; }
    QSpinBox *ToBox() const { return m_to; }
    QSpinBox *CopiesBox() const { return m_copies; }
    QCheckBox *CollateBox() const { return m_collate; }
    QCheckBox *ToFileBox() const { return m_toFile; }

private:
    QComboBox *m_printer;
    QPushButton *m_properties;
    QRadioButton *m_all;
    QRadioButton *m_range;
    QSpinBox *m_from;
    QSpinBox *m_to;
    QSpinBox *m_copies;
    QCheckBox *m_collate;
    QCheckBox *m_toFile;
};

// The dialog and the settings editor behind the print dialog's controller.
class TWidgetPrintDialogView : public IPrintDialogView
{
public:
    std::optional<TPrintDialogAnswer> Run(QWidget *owner, const TPrintDialogRequest &request,
        const std::function<void(const QString &)> &properties) override;
    bool EditSettings(QWidget *owner, const QString &printer, TPrinterSettings &settings) override;
};

// Edits paper and orientation of the settings in the page setup dialog;
// true when the user confirmed.
bool EditDevMode(QWidget *owner, const QString &printer, TPrinterSettings &settings);
