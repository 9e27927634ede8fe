#pragma once

// The button states of an import wizard and its file list from a text:
// editing shows Schliessen, Uebernehmen, Starten, Weiter and Zurueck; a run
// shows Ende, which reads "Abbruch".

class QString;
class TQKButtonPanel;
class TQKMultiFileEdit;

// Ende and Schliessen read "!!Abbruch", Starten and Weiter are default
// buttons, Ende is hidden; false when a button is missing.
bool InitWizardButtons(TQKButtonPanel &panel);
// The buttons of editing or of a run; Starten is the default button while it
// is enabled, else Weiter; false when a button is missing.
bool SetWizardRunning(TQKButtonPanel &panel, bool running);
// The edit's files: none for an empty text, else every value of the
// multi-value text ("<a|b>" or a plain name).
void SetFilesFromText(const QString &text, TQKMultiFileEdit &edit);
