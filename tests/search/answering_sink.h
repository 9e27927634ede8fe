#pragma once

// A message sink for the tests of the search folder: answers every question
// with one button and keeps the texts it was shown.

#include "ui/zub_interaction.h"

#include <QString>
#include <QStringList>

namespace searchtest
{

class TAnsweringSink : public IQKMessageSink
{
public:
    explicit TAnsweringSink(int answer)
        : m_answer(answer)
    {
    }
    int Message(const QString &text, TMsgDlgType, TMsgDlgButtons, TMsgDlgBtn) override
    {
        Texts.append(text);
        return m_answer;
    }
    QStringList Texts;

private:
    int m_answer;
};

} // namespace searchtest
