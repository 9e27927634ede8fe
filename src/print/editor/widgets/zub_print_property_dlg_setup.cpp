#include "print/editor/widgets/zub_print_property_dlg_setup.h"

#include "print/widgets/zub_select_printer.h"
#include "print/zub_print_layout_objects.h"
#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_structure.h"

#include "foundation/core/zub_exception.h"
#include "foundation/io/zub_files.h"
#include "foundation/text/zub_base64.h"
#include "ui/widgets/zub_message_boxes.h"
#include "ui/zub_translate.h"

#include <QApplication>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFormPrintPropertyDlgSetup::TFormPrintPropertyDlgSetup()
    : TFormPrintPropertyDlgBase(
        u"FormPrintPropertyDlgSetup"_s, u"!!Druckereinstellungen..."_s, false)
{
    auto *group = new QGroupBox(u"!!Druckerauswahl"_s, Content);
    auto *form = new QFormLayout(group);
    ed_SetupName = new QLineEdit(group);
    ed_SetupName->setObjectName(u"ed_SetupName"_s);
    ed_SetupName->setMinimumWidth(ScaleValue(200));
    form->addRow(u"!!Name:"_s, ed_SetupName);
    ContentLayout->addWidget(group);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Btn_Setup = new QPushButton(u"!!Einstellungen"_s, this);
    Btn_Setup->setObjectName(u"Btn_Setup"_s);
    Btn_Setup->setDefault(true);
    BitBtn1 = new QPushButton(u"!!Abbruch"_s, this);
    BitBtn1->setObjectName(u"BitBtn1"_s);
    buttons->addWidget(Btn_Setup);
    buttons->addWidget(BitBtn1);
    ContentLayout->addLayout(buttons);
    connect(Btn_Setup, &QPushButton::clicked, this, [this] { BtnSetupClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { ClickCancel(); });
    EditSetupFile = [](const QString &fileName) {
        return TFormQKPrinterSetupFileDlg::EditPrinterSetupFile(fileName);
    };
}

void TFormPrintPropertyDlgSetup::Load(TPrintPropertySetup &property)
{
    m_property = &property;
    m_taken.clear();
    TPrintConfigBaseObject *setupNode = property.Owner();
    TPrintConfigBaseObject *device = setupNode ? setupNode->Owner() : nullptr;
    const bool pdf = dynamic_cast<TPrintPDFDevice *>(device) != nullptr;
    if (device) {
        for (int i = 0; i < device->GetChildCount(); ++i) {
            TPrintConfigBaseObject *child = device->GetChild(i);
            for (int p = 0; p < child->GetPropertyCount(); ++p) {
                if (auto *setup = dynamic_cast<TPrintPropertySetup *>(child->GetProperty(p));
                    setup && setup != &property)
                    m_taken << setup->DisplayText();
            }
        }
    }
    const bool hasData = !property.DataB64.trimmed().isEmpty();
    if (!property.Name.isEmpty() && hasData) {
        ed_SetupName->setText(property.Name);
        ed_SetupName->setEnabled(false);
    } else {
        ed_SetupName->setText(TranslateW(pdf ? u"!!PDF-Drucker1"_s : u"!!Papier-Drucker1"_s));
        ed_SetupName->setEnabled(true);
    }
}

void TFormPrintPropertyDlgSetup::BtnSetupClick()
{
    if (!m_property)
        return;
    if (ed_SetupName->isEnabled() && m_taken.contains(ed_SetupName->text())) {
        ShowInfo(TranslateW(u"!!Einstellung bereits vorhanden!"_s) + u"\r\n"_s
            + TranslateW(u"!!Bitte wählen Sie einen anderen Namen"_s));
        return;
    }
    // the name is taken over with the setup: Abbrechen leaves both as they were
    const QString fileName = MakeTempFileName(u"prs"_s);
    if (!m_property->DataB64.trimmed().isEmpty()) {
        try {
            Base64ToFile(m_property->DataB64, fileName);
        } catch (const QKException &) {
            // a stored setup that does not decode: the user starts afresh
        }
    }
    const int result = EditSetupFile ? EditSetupFile(fileName) : mrCancel;
    if (result == mrOk) {
        const QString dataBefore = m_property->DataB64;
        const QString nameBefore = m_property->Name;
        if (QFile::exists(fileName)) {
            try {
                m_property->DataB64 = FileToBase64(fileName);
            } catch (const QKException &e) {
                QFile::remove(fileName);
                ShowException(e);
                return;
            }
        }
        QFile::remove(fileName);
        m_property->Name = ed_SetupName->text();
        // confirmed as it was: nothing of the layout changed
        const bool changed = m_property->DataB64 != dataBefore || m_property->Name != nameBefore;
        done(changed ? mrOk : mrCancel);
        return;
    }
    QFile::remove(fileName);
}

int TFormPrintPropertyDlgSetup::Execute(const QPoint &, TPrintPropertySetup &property)
{
    QPointer<QWidget> foreground = QApplication::activeWindow();
    TFormPrintPropertyDlgSetup dialog;
    dialog.Load(property);
    const int result = dialog.RunModal();
    if (foreground)
        foreground->activateWindow();
    return result;
}
