#pragma once

// The notes menu's archive commands: the user picks the zip file, the
// archive is written or read with a progress window that offers Cancel, and
// the outcome is shown at the end (the error list when there were errors or
// warnings). After an import the windows that mark objects with notes ask
// again.

class TZubForm;

// The save dialog ("Notes.zip"), then the export of every note.
void ExportNotesArchive(TZubForm *mainWindow);
// The open dialog, then the import of the archive's new notes.
void ImportNotesArchive(TZubForm *mainWindow);
