#pragma once

// The document view for a file: the view that fits the file's kind.

#include <QString>

class QWidget;
class TZubDokuForm;

TZubDokuForm *CreateDokuViewer(
    QWidget *owner, const QString &fileName, bool useBrowser, bool enciphered);
