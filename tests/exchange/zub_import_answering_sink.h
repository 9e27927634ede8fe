#pragma once

// Stands in for the user of the import tests: while it lives it answers every
// message box with one button and keeps the texts it was shown.

#include "ui/zub_interaction.h"

#include <QString>
#include <QStringList>

namespace importtest
{

class TAnsweringUser : public IQKMessageSink
{
public:
    explicit TAnsweringUser(int answer = mrOk)
        : m_answer(answer)
    {
        SetMessageSink(this);
    }
    ~TAnsweringUser() override { SetMessageSink(nullptr); }
    TAnsweringUser(const TAnsweringUser &) = delete;
    TAnsweringUser &operator=(const TAnsweringUser &) = delete;

    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        shown.append(text);
        return m_answer;
    }
    QStringList shown;

private:
    int m_answer;
};

} // namespace importtest
