// The address view offscreen without a database: every field is named by
// the caption in front of it, as a screen reader announces it.

#include "quotation/widgets/zub_address_select.h"

#include <QAccessible>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace
{

QString AccessibleName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name) : QString();
}

TEST(AddressViewLabels, EachRowNamesItsFirstField)
{
    TFormUserAddress view;
    const QList<std::pair<QLineEdit *, QString>> rows {
        { view.edtCustNo, u"Kundennummer"_s },
        { view.edtCompany, u"Firma"_s },
        { view.edtName, u"Name"_s },
        { view.edtAddressName, u"Name"_s },
        { view.edtContact, u"Kontakt / Abteilung"_s },
        { view.edtStreet, u"Straße"_s },
        { view.edtZipCode, u"PLZ / Ort / Land"_s },
        { view.edtPhone, u"Telefon / Fax"_s },
        { view.edtEMail, u"E-Mail"_s },
        { view.edtAdressId, u"Adress-ID"_s },
    };
    for (const auto &[edit, caption] : rows) {
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(AccessibleName(edit), caption) << edit->objectName().toStdString();
    }
}

} // namespace
