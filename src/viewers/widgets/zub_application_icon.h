#pragma once

// The application icon and the pictures the configuration names for the
// main window (the logos).

#include <QString>

class QLabel;
class TZubConfig;

// The label shows the picture of the key's file (prepared as for the
// drawing pool, transparency kept) and is visible exactly when it shows one.
void LoadConfiguredPicture(TZubConfig &config, const QString &key, QLabel *image);
// VIEWER\Icon (default Vandrel.ico in the program folder): true when the file
// exists and became the application icon.
bool LoadApplicationIcon(TZubConfig &config);
// The file's icon becomes the application's icon; every window that is no
// dialog and still shows the previous icon gets it too. Raises QKException
// when the file holds no icon.
void SetApplicationIcon(const QString &fileName);
