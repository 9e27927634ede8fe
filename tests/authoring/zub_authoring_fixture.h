#pragma once

// A project file of its own for each test, opened through the configuration
// object with the program's default data dictionary; edit layouts are written
// into it as the configuration stores them. A message sink records what the
// boxes would have shown and answers from a script.

#include "model/zub_parts_list_layout.h"
#include "config/zub_config.h"
#include "config/zub_config_xml_fast.h"
#include "ui/zub_interaction.h"

#include "support/zub_test_files.h"
#include "support/zub_test_support.h"

#include <gtest/gtest.h>

#include <functional>

namespace authoringtest
{

using namespace Qt::StringLiterals;

// Names of the entries, in order.
inline QStringList Names(const TStuecklistenFelder &fields)
{
    QStringList names;
    for (int i = 0; i < fields.Count(); ++i)
        names.append(fields.GetFeld(i)->Name());
    return names;
}

// The names of the visible entries, in order.
inline QStringList VisibleNames(const TStuecklistenFelder &fields)
{
    QStringList names;
    for (int i = 0; i < fields.Count(); ++i) {
        if (fields.GetFeld(i)->Visible)
            names.append(fields.GetFeld(i)->Name());
    }
    return names;
}

class ProjectTest : public testing::Test
{
protected:
    // A fresh project of the version with the values (key, text), opened.
    void Open(const QString &version = u"6.1"_s,
        const QList<std::pair<QString, QString>> &values = {},
        const QList<std::pair<QString, int>> &integers = {})
    {
        m_path = zubtest::NewFolder() + u"/katalog.qkk"_s;
        {
            TZubConfigXMLFast project;
            project.OpenFile(m_path);
            project.BeginCache();
            project.WriteString(u"DATABASE\\Version"_s, version);
            for (const auto &[key, value] : values)
                project.WriteString(key, value);
            for (const auto &[key, value] : integers)
                project.WriteInteger(key, value);
            project.EndCache();
        }
        ASSERT_TRUE(config.OpenConfigFile(m_path, true));
        config.WriteStrings(u"DATABASE\\LANGUAGES"_s, { u"DE"_s, u"EN"_s });
    }

    // Stores a layout of the named fields at the key; the change is made to
    // each field after its name is set.
    void WriteLayout(const QString &key, const QStringList &names,
        const std::function<void(TStuecklistenFeld &)> &change = {})
    {
        TStuecklistenFelder layout;
        for (const QString &name : names) {
            auto field = std::make_unique<TStuecklistenFeld>();
            field->SetName(name);
            if (change)
                change(*field);
            layout.Add(std::move(field));
        }
        config.WriteStuecklistenFelder(key, layout);
    }

    TZubConfigExe config;
    QString m_path;
};

// Records every box and answers from a list (then with the default).
class TScriptedSink : public IQKMessageSink
{
public:
    TScriptedSink() { SetMessageSink(this); }
    ~TScriptedSink() override { SetMessageSink(nullptr); }

    int Message(const QString &text, TMsgDlgType kind, TMsgDlgButtons buttons,
        TMsgDlgBtn defaultButton) override
    {
        Texts.append(text);
        Kinds.append(kind);
        if (!Answers.isEmpty())
            return Answers.takeFirst();
        return NonInteractiveMessageAnswer(buttons, defaultButton);
    }

    QList<int> Answers;
    QStringList Texts;
    QList<TMsgDlgType> Kinds;
};

} // namespace authoringtest
