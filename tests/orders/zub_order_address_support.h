#pragma once

// What the address tests share: the user file kept in the test's own folder,
// and an address with the fields the built-in mandatory rules ask for.

#include "orders/zub_order_address.h"

#include "config/zub_config_hooks.h"

#include <QString>

namespace ordertest
{

// Keeps the personal folder (and the user file in it) in the folder given
// while it lives.
class TPersonalFolder : public IZubConfigHooks
{
public:
    explicit TPersonalFolder(const QString &folder)
        : m_folder(folder)
    {
        SetConfigHooks(this);
    }
    ~TPersonalFolder() override { SetConfigHooks(nullptr); }
    QString PersonalDir(const QString &, bool) override { return m_folder; }

private:
    QString m_folder;
};

// Company, person, street, zip and city filled.
inline TZubBestAdress SampleAddress(int kind, const QString &name, const QString &city,
    const QString &street = QStringLiteral("Hauptstraße 1"),
    const QString &zip = QStringLiteral("50667"))
{
    TZubBestAdress address;
    address.Kind = quint8(kind);
    address.SetField(AdrName, name);
    address.SetField(AdrName2, QStringLiteral("Erika Muster"));
    address.SetField(AdrStreet, street);
    address.SetField(AdrZip, zip);
    address.SetField(AdrCity, city);
    return address;
}

} // namespace ordertest
