/*
 * Switches a wizard's button panel between editing and running, and fills its file edit from a
 * text. Both button functions fetch their buttons before changing any caption or visibility, so a
 * false answer leaves those as they were.
 */
#include "exchange/widgets/zub_import_wizard_buttons.h"

#include "exchange/zub_import_checks.h"

#include "ui/widgets/zub_button_panel.h"
#include "ui/widgets/zub_multi_file_edit.h"
#include "ui/zub_translate.h"
#include "ui/widgets/zub_translated.h"

using namespace Qt::StringLiterals;

bool InitWizardButtons(TQKButtonPanel &panel)
{
    TQKControlButton *ende = panel.GetOrCreateButton(btEnde);
    TQKControlButton *schliessen = panel.GetOrCreateButton(btSchliessen);
    TQKControlButton *starten = panel.GetOrCreateButton(btStarten);
    TQKControlButton *weiter = panel.GetOrCreateButton(btWeiter);
    if (!ende || !schliessen || !starten || !weiter)
        return false;
    SetCaptionTranslated(ende, u"!!Abbruch"_s);
    SetCaptionTranslated(schliessen, u"!!Abbruch"_s);
    starten->setDefault(true);
    weiter->setDefault(true);
    panel.SetButtonVisible(btEnde, false);
    return true;
}

bool SetWizardRunning(TQKButtonPanel &panel, bool running)
{
    // The GetButton results below are used without a null test because this pass has found every
    // button.
    for (TQKButtonType type :
        { btSchliessen, btUebernehmen, btStarten, btWeiter, btZurueck, btEnde })
        if (!panel.GetOrCreateButton(type))
            return false;
    for (TQKButtonType type : { btSchliessen, btUebernehmen, btStarten, btWeiter, btZurueck })
        panel.SetButtonVisible(type, !running);
    panel.SetButtonVisible(btEnde, running);
    // Hiding a button does not change isEnabled, so the choice also works while a run hides both.
    // Exactly one of the two gets the default flag.
    TQKControlButton *starten = panel.GetButton(btStarten);
    const bool startDefault = starten->isEnabled();
    starten->setDefault(startDefault);
    panel.GetButton(btWeiter)->setDefault(!startDefault);
    panel.RequestLayout();
    return true;
}

void SetFilesFromText(const QString &text, TQKMultiFileEdit &edit)
{
    QStringList files;
    if (!text.isEmpty())
        SplitMultipleValues(text, files);
    edit.SetFiles(files);
}
