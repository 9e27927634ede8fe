#pragma once

// What a print or PDF run needs of the progress dialog: a caption, a title,
// a bar with a maximum, a status text and a Cancel button. The widgets
// library registers the dialog at start-up; without one a run shows nothing
// and is never cancelled.

#include <QString>

#include <functional>
#include <memory>

class IPrintProgress
{
public:
    virtual ~IPrintProgress() = default;
    virtual void Start(const QString &caption, const QString &title, int max) = 0;
    virtual void SetPosition(int position, const QString &status) = 0;
    // Keeps the windows alive; true when the user cancelled.
    virtual bool CheckCancel() = 0;
};

using TPrintProgressFactory = std::function<std::unique_ptr<IPrintProgress>()>;
void SetPrintProgressFactory(TPrintProgressFactory factory);
// The registered dialog, else one that shows nothing.
std::unique_ptr<IPrintProgress> CreatePrintProgress();
