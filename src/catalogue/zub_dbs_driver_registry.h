#pragma once

// The database drivers by kind. Each driver registers its kind here when the
// program starts (the drivers live in a higher library than the database
// front, which finds them only through this registry); the settings dialogs
// of the drivers are registered by the windows library the same way. The
// front creates the driver of the configured kind from its entry.
//
// The kind list the program offers and the reason why a kind cannot run are
// fixed per kind, whether its driver is registered in this build or not.
// Used from the user-interface thread only.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;
class TZubDbsDataBase;

// The database kinds the program knows (DATABASE\TYP).
namespace ZubDbsKind
{
inline constexpr QStringView H2 = u"H2Database";
inline constexpr QStringView MSSQL = u"ADOMSSQL";
inline constexpr QStringView Oracle = u"OracleNative";
inline constexpr QStringView MySQL = u"MySQLNative";
// The kind used when DATABASE\TYP is not set.
inline constexpr QStringView Default = H2;
} // namespace ZubDbsKind

// The registered driver class of one kind.
class TZubDbsDriverClass
{
public:
    using TCreate = std::function<std::unique_ptr<TZubDbsDataBase>()>;
    using TIsAvailable = std::function<bool()>;
    using TShowSettings = std::function<void(TZubDbsDataBase &driver)>;
    using TCreateSettings = std::function<std::unique_ptr<QObject>(TZubDbsDataBase &driver)>;

    QString Kind;
    // Empty while only a settings dialog is registered for the kind.
    TCreate Create;
    // Whether the driver's prerequisites are installed, asked without a
    // driver. Empty: a fresh driver answers IsDriverAvailable.
    TIsAvailable IsAvailable;
    // The driver's settings dialog: shown modally, or created and not shown.
    TShowSettings ShowSettings;
    TCreateSettings CreateSettings;

    // False without Create.
    bool IsDriverAvailable() const;
};

class TZubDbsDriverRegistry
{
public:
    // Registers or replaces the driver of the kind (exact, case-sensitive).
    static void RegisterDriver(const QString &kind, TZubDbsDriverClass::TCreate create,
        TZubDbsDriverClass::TIsAvailable isAvailable = {});
    static void RegisterSettingsDialog(const QString &kind, TZubDbsDriverClass::TShowSettings show,
        TZubDbsDriverClass::TCreateSettings create);
    // Forgets the kind's driver and settings dialog.
    static void Unregister(const QString &kind);
    // The entry of a kind with a registered driver; none otherwise.
    static std::optional<TZubDbsDriverClass> FindDriverClass(const QString &kind);
    // The entry of a kind, also when only a settings dialog is registered.
    static std::optional<TZubDbsDriverClass> FindEntry(const QString &kind);
    static QStringList RegisteredKinds();

    // The kinds of the kind list, in its order.
    static QStringList KnownKinds();
    // The "!!" caption of a known kind; empty for any other.
    static QString KindCaption(const QString &kind);
    // The translated reason why a kind cannot run.
    static QString KindError(const QString &kind);
};
