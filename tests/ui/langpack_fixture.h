#pragma once

// A program folder with copies of the language packs built for the tests, and
// a fixture that resets the process-wide translation state around each test.

#include "support/zub_test_support.h"
#include "ui/zub_language_packs.h"
#include "ui/zub_translate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <utility>

namespace langtest
{

using TCutFiles = QList<std::pair<QString, QByteArray>>;

// A built pack, "main/lang_de.so".
inline QString PackPath(const QString &name)
{
    return QString::fromUtf8(ZUB_TEST_LANGPACK_DIR) + QLatin1Char('/') + name;
}

// A fresh program folder with copies of the packs and the custom translation
// files (file name -> content) in its TRANSLATIONS_CUSTOM folder.
inline QString MakeProgramDir(const QStringList &packs, const TCutFiles &cutFiles = {})
{
    static int counter = 0;
    const QString dir
        = zubtest::ScratchDir() + QStringLiteral("/program") + QString::number(++counter);
    QDir().mkpath(dir);
    for (const QString &pack : packs) {
        const QString target = dir + QLatin1Char('/') + QFileInfo(pack).fileName();
        EXPECT_TRUE(QFile::copy(PackPath(pack), target)) << pack.toStdString();
    }
    if (!cutFiles.isEmpty()) {
        const QString custom = dir + QStringLiteral("/TRANSLATIONS_CUSTOM");
        QDir().mkpath(custom);
        for (const auto &[name, content] : cutFiles) {
            QFile file(custom + QLatin1Char('/') + name);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
    }
    return dir;
}

inline void ResetTranslation()
{
    SetLanguagePluginManager(nullptr);
    SetLanguage(QStringLiteral("DE"));
    if (GetTextNumbersShown())
        ToggleTextNumbers();
    SetTextHook({});
    SetPropertyHook({});
}

inline const QStringList &MainPacks()
{
    static const QStringList packs
        = { QStringLiteral("main/lang_de.so"), QStringLiteral("main/LANG_EN.SO"),
              QStringLiteral("main/lang_fr.so"), QStringLiteral("main/lang_it.so") };
    return packs;
}

class TranslationTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetTranslation(); }
    void TearDown() override { ResetTranslation(); }

    // Creates a manager over a program folder with the packs, collects its
    // load errors and makes it the one translation uses.
    TQKLPluginManager *LoadPacks(
        const QStringList &packs = MainPacks(), const TCutFiles &cutFiles = {})
    {
        m_manager = std::make_unique<TQKLPluginManager>();
        m_manager->SetProgramDir(MakeProgramDir(packs, cutFiles));
        m_manager->OnLoadError
            = [this](const QString &, const QString &message) { m_errors.append(message); };
        SetLanguagePluginManager(m_manager.get());
        return m_manager.get();
    }

    std::unique_ptr<TQKLPluginManager> m_manager;
    QStringList m_errors;
};

} // namespace langtest
