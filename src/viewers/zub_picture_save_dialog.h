#pragma once

// The save dialog of picture exports as the logic sees it: filters written
// as "description|mask" pairs joined with "|", a filter index counting from
// 1, a proposed file name, and a handler called whenever the user picks
// another filter. The viewers' window library installs the real dialog;
// without it (and in tests that install none) every dialog answers
// "cancelled" without showing anything.

#include <QString>

#include <functional>
#include <memory>

class IPictureSaveDialog
{
public:
    virtual ~IPictureSaveDialog() = default;

    virtual void SetTitle(const QString &title) = 0;
    virtual void SetFilter(const QString &filter) = 0;
    virtual QString Filter() const = 0;
    // Added to a name typed without an extension.
    virtual void SetDefaultExt(const QString &ext) = 0;
    virtual void SetFilterIndex(int index) = 0;
    virtual int FilterIndex() const = 0;
    // The proposed name before Execute, the chosen file (full path) after.
    virtual void SetFileName(const QString &fileName) = 0;
    virtual QString FileName() const = 0;
    virtual void SetTypeChangeHandler(std::function<void()> handler) = 0;
    // True when the user confirmed a file.
    virtual bool Execute() = 0;
};

using TPictureSaveDialogFactory = std::function<std::unique_ptr<IPictureSaveDialog>()>;
// An empty factory puts the default back.
void SetPictureSaveDialogFactory(TPictureSaveDialogFactory factory);
// A new dialog from the installed factory; never null.
std::unique_ptr<IPictureSaveDialog> CreatePictureSaveDialog();

// A dialog that keeps what it is given and is never shown: Execute answers
// false. The base of scripted dialogs.
class TPictureSaveDialogState : public IPictureSaveDialog
{
public:
    void SetTitle(const QString &title) override { m_title = title; }
    QString Title() const { return m_title; }
    void SetFilter(const QString &filter) override { m_filter = filter; }
    QString Filter() const override { return m_filter; }
    void SetDefaultExt(const QString &ext) override { m_defaultExt = ext; }
    QString DefaultExt() const { return m_defaultExt; }
    void SetFilterIndex(int index) override { m_filterIndex = index; }
    int FilterIndex() const override { return m_filterIndex; }
    void SetFileName(const QString &fileName) override { m_fileName = fileName; }
    QString FileName() const override { return m_fileName; }
    void SetTypeChangeHandler(std::function<void()> handler) override
    {
        m_typeChange = std::move(handler);
    }
    bool Execute() override { return false; }

protected:
    void TypeChanged()
    {
        if (m_typeChange)
            m_typeChange();
    }

private:
    QString m_title;
    QString m_filter;
    QString m_defaultExt;
    int m_filterIndex = 1;
    QString m_fileName;
    std::function<void()> m_typeChange;
};
