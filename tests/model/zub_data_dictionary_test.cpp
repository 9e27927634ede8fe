/*
 * Exercises the in-memory dictionary of tables, fields and indexes: lengths by class, lookups,
 * type configurations, captions, keys and deep copies. AddTable has to run before AddField and
 * AddIndex, because both raise when the table is unknown. AddField returns a pointer to the field
 * held by the description, and the tests keep it to see later length changes arrive. The tests
 * build their own descriptions or fields, so the one state they could pass on is the global text
 * hook, which the caption test sets and takes back.
 */
#include "model/zub_data_dictionary.h"

#include "foundation/core/zub_exception.h"
#include "ui/zub_translate.h"

#include "support/zub_test_support.h"

using namespace Qt::StringLiterals;

namespace
{

// A small dictionary: MAT with a key index, SPRACHE with its text number.
void AddSampleTables(TZubDataBaseDescription &description)
{
    description.AddTable(u"MAT"_s, u"!!Material"_s, TableFlag::BuiltIn | TableFlag::InFilter, 3);
    // The lower-case name is stored as M_MATNR, which the alias lookup further down depends on.
    // The last two arguments are the length class and the multilingual mark.
    description.AddField(u"MAT"_s, u"m_matnr"_s, u"!!Materialnummer"_s, 24, FeldTyp::String,
        FieldFlag::BuiltIn, 1, false);
    description.AddField(u"MAT"_s, u"M_VER"_s, u"!!Version"_s, 5, FeldTyp::String,
        FieldFlag::BuiltIn | FieldFlag::FixedSize, 6, false);
    description.AddField(u"MAT"_s, u"M_TEXTNR"_s, u"!!Benennung"_s, 80, FeldTyp::String,
        FieldFlag::BuiltIn, 2, true);
    description.AddIndex(u"MAT"_s, { u"M_MATNR"_s, u"M_VER"_s }, true);
    description.AddTable(u"SPRACHE"_s, u"!!Sprachtexte"_s, TableFlag::BuiltIn, 0);
    // The size 12 matters: UpdateLengths gives it to the multilingual fields of other tables.
    description.AddField(u"SPRACHE"_s, u"S_TEXTNR"_s, QString(), 12, FeldTyp::String,
        FieldFlag::BuiltIn | FieldFlag::FixedSize, 0, false);
}

} // namespace

TEST(DataDictionary, LengthOfClass_DefaultsOfAFreshDescription)
{
    const TZubDataBaseDescription description;
    // The position is the length class. If LengthClassCount grows past 12, a new default belongs
    // here too, or the loop reads beyond the array.
    const int defaults[] = { 50, 24, 50, 10, 10, 50, 5, 3, 5, 1, 38, 50 };
    for (int lengthClass = 0; lengthClass < LengthClassCount; ++lengthClass) {
        EXPECT_EQ(description.GetLengthOfClass(lengthClass), defaults[lengthClass]) << lengthClass;
        // -1 means that no length is configured, so GetLengthOfClass has to find its answer
        // elsewhere, here in the defaults.
        EXPECT_EQ(description.ConfiguredLengthOfClass(lengthClass), -1);
    }
    // The classes run from 0 to 11; the first number past them gives length 0 and raises nothing.
    EXPECT_EQ(description.GetLengthOfClass(12), 0);
    EXPECT_EQ(LengthClassValueNames[10], u"DefaultLenGUID");
}

TEST(DataDictionary, LengthOfClass_ConfiguredBeatsTheLongestField)
{
    TZubDataBaseDescription description;
    description.AddTable(u"T"_s, QString(), 6, 0);
    TZubDataBaseField *longField
        = description.AddField(u"T"_s, u"A"_s, QString(), 80, FeldTyp::String, 16, 2, false);
    // Neither a multilingual nor a fixed-size field counts.
    description.AddField(u"T"_s, u"B"_s, QString(), 200, FeldTyp::String, 16, 2, true);
    description.AddField(
        u"T"_s, u"C"_s, QString(), 300, FeldTyp::String, FieldFlag::FixedSize, 2, false);
    // Only A counts, so the class has length 80, above its default of 50; the 200 of B and the 300
    // of C are skipped.
    EXPECT_EQ(description.GetLengthOfClass(2), 80);

    description.SetLengthOfClass(2, 60);
    EXPECT_EQ(description.GetLengthOfClass(2), 60);
    EXPECT_EQ(longField->Size(), 60); // given to the fields of the class
    EXPECT_EQ(description.FindField(u"T"_s, u"B"_s)->Size(), 200); // but not to multilingual ones
    // A fixed-size field is left out when the longest one is sought, yet it does take a configured
    // length: C goes from 300 to 60.
    EXPECT_EQ(description.FindField(u"T"_s, u"C"_s)->Size(), 60);

    // Clear also drops the configured lengths, so a description that is filled again does not
    // inherit the 60.
    description.Clear();
    EXPECT_EQ(description.TableCount(), 0);
    EXPECT_EQ(description.ConfiguredLengthOfClass(2), -1);
}

TEST(DataDictionary, UpdateLengths_BooleansMultilingualAndClasses)
{
    TZubDataBaseDescription description;
    AddSampleTables(description);
    description.AddTable(u"USERTAB"_s, QString(), 6, 0);
    TZubDataBaseField *flag = description.AddField(
        u"USERTAB"_s, u"FLAG"_s, QString(), 10, FeldTyp::Boolean, 16, 0, false);
    TZubDataBaseField *name = description.AddField(
        u"USERTAB"_s, u"NAME"_s, QString(), 50, FeldTyp::String, 16, 0, true);
    TZubDataBaseField *part = description.AddField(
        u"USERTAB"_s, u"PART"_s, QString(), 30, FeldTyp::String, 16, 1, false);
    TZubDataBaseField *own = description.AddField(
        u"USERTAB"_s, u"OWN"_s, QString(), 77, FeldTyp::String, 16, 0, false);

    // The fields were added with sizes that do not fit their kind or class; this one call brings
    // them into line, and the pointers taken above stay valid across it.
    description.UpdateLengths();
    EXPECT_EQ(flag->Size(), 1);
    // The field was added with class 0 and size 10. Being Boolean moves it to class 9, whose
    // default length is 1.
    EXPECT_EQ(flag->LengthClass, 9);
    EXPECT_EQ(name->Size(), 12); // the size of SPRACHE.S_TEXTNR
    EXPECT_EQ(description.FindField(u"MAT"_s, u"M_TEXTNR"_s)->Size(), 12);
    EXPECT_EQ(part->Size(), 30); // the longest field of class 1
    // The longest field sets the size for the whole class across tables: M_MATNR had 24, PART has
    // 30, so M_MATNR grows to 30.
    EXPECT_EQ(description.FindField(u"MAT"_s, u"M_MATNR"_s)->Size(), 30);
    EXPECT_EQ(own->Size(), 77); // class 0 is left alone

    // Without SPRACHE a multilingual field gets the length of class 1.
    TZubDataBaseDescription bare;
    bare.AddTable(u"T"_s, QString(), 6, 0);
    TZubDataBaseField *text
        = bare.AddField(u"T"_s, u"X"_s, QString(), 50, FeldTyp::String, 16, 0, true);
    bare.UpdateLengths();
    // 24 is the default of class 1. X itself has class 0 and size 50, and neither plays a part
    // because it is multilingual.
    EXPECT_EQ(text->Size(), 24);
}

TEST(DataDictionary, Lookups)
{
    TZubDataBaseDescription description;
    AddSampleTables(description);
    EXPECT_NE(description.FindField(u"MAT"_s, u"m_matnr"_s), nullptr);
    // Table names are compared exactly, while field names match in either case, as the line above
    // shows.
    EXPECT_EQ(description.FindField(u"mat"_s, u"M_MATNR"_s), nullptr);
    EXPECT_EQ(description.FindFieldDotted(u"MAT.m_ver"_s)->Name(), u"M_VER"_s);
    // Without a dot there is nothing to split into table and field, so the answer is nullptr.
    EXPECT_EQ(description.FindFieldDotted(u"MATM_VER"_s), nullptr);
    EXPECT_TRUE(description.IsMultiLanguage(u"MAT"_s, u"M_TEXTNR"_s));
    // The questions about a field answer false for an unknown table or field, unlike AddField,
    // which raises for an unknown table.
    EXPECT_FALSE(description.IsMultiLanguage(u"NONE"_s, u"M_TEXTNR"_s));
    EXPECT_FALSE(description.IsEnumField(u"MAT"_s, u"NONE"_s));

    // Aliases come from the alias maps; user tables keep their names.
    TZubDataBaseTable *mat = description.FindTable(u"MAT"_s);
    EXPECT_EQ(mat->GetAlias(), u"TableMaterial"_s);
    EXPECT_EQ(description.FindTableByAlias(u"TableMaterial"_s), mat);
    EXPECT_EQ(mat->FindFieldByAlias(u"Material"_s)->Name(), u"M_MATNR"_s);
    // Valid positions run from 0 to FieldCount() - 1. GetField raises outside them, where the Find
    // methods return nullptr.
    EXPECT_THROW(mat->GetField(mat->FieldCount()), QKException) << "past the last field";
    EXPECT_THROW(mat->GetField(-1), QKException);
    EXPECT_TRUE(mat->UserOptions.UseInFilter); // table flag 8
    EXPECT_FALSE(mat->IsUserTable());
    TZubDataBaseTable *own = description.AddTable(u"OWN"_s, QString(), 6, 0);
    EXPECT_EQ(own->GetAlias(), u"OWN"_s);
    // The table was added with an empty caption, so its name stands in.
    EXPECT_EQ(own->GetCaption(), u"OWN"_s);
    EXPECT_TRUE(own->IsUserTable());
    EXPECT_FALSE(own->UserOptions.UseInFilter);

    // The old entry shows that GetKeyFields replaces the list. For an unknown table the list ends
    // up empty and does not keep the keys of the previous call.
    QStringList keys { u"stale"_s };
    description.GetKeyFields(u"MAT"_s, keys);
    EXPECT_EQ(keys, (QStringList { u"M_MATNR"_s, u"M_VER"_s }));
    description.GetKeyFields(u"NONE"_s, keys);
    EXPECT_TRUE(keys.isEmpty());
}

TEST(DataDictionary, FieldKinds)
{
    TZubDataBaseDescription description;
    description.AddTable(u"KAPITEL"_s, QString(), 1, 0);
    description.AddField(u"KAPITEL"_s, u"K_SPRACH"_s, QString(), 3, FeldTyp::String, 1, 7, false);
    description.AddField(u"KAPITEL"_s, u"K_TEXT"_s, QString(), 50, FeldTyp::Memo, 1, 0, false);
    description.AddField(
        u"KAPITEL"_s, u"K_PICS"_s, QString(), 50, FeldTyp::Zusatzgrafik, 1, 0, false);
    description.AddField(u"KAPITEL"_s, u"K_SET"_s, QString(), 50, FeldTyp::Aufzaehlungsliste,
        FieldFlag::Array, 0, false);
    description.AddField(u"KAPITEL"_s, u"K_DATA"_s, QString(), 0, FeldTyp::Blob, 1, 0, false);
    EXPECT_TRUE(description.IsLanguageField(u"KAPITEL"_s, u"K_SPRACH"_s));
    EXPECT_FALSE(description.IsLanguageField(u"KAPITEL"_s, u"K_TEXT"_s));
    EXPECT_FALSE(description.IsLanguageField(u"KAPITEL"_s, u"D_SPRACH"_s)); // not a field here
    EXPECT_EQ(description.CountMemoLikeFields(u"KAPITEL"_s), 3);
    // An unknown table counts as having no such fields; nothing is raised.
    EXPECT_EQ(description.CountMemoLikeFields(u"NONE"_s), 0);
    EXPECT_TRUE(description.HasBlobField(u"KAPITEL"_s));
    EXPECT_TRUE(description.IsBlobField(u"KAPITEL"_s, u"K_DATA"_s));
    EXPECT_TRUE(description.IsEnumField(u"KAPITEL"_s, u"K_SET"_s));
    EXPECT_TRUE(description.IsArrayField(u"KAPITEL"_s, u"K_SET"_s));
    EXPECT_TRUE(description.FindTable(u"KAPITEL"_s)->HasArrayField());
    EXPECT_FALSE(description.FindTable(u"KAPITEL"_s)->HasMultiLanguageField());
    EXPECT_EQ(GetFieldListSeparators(u"ENUM"_s, u"E_TOKEN"_s), u";,"_s);
    // Separators belong to a particular table and field. Elsewhere the string is empty, meaning
    // the field holds no list.
    EXPECT_EQ(GetFieldListSeparators(u"ENUM"_s, u"E_NAME"_s), QString());
    EXPECT_EQ(GetFieldTypeCaption(FeldTyp::Aufzaehlung), u"Aufzählung"_s);
    EXPECT_EQ(GetFieldTypeCaption(13), u"Unbekannt"_s);
}

TEST(DataDictionary, MissingTable_RaisesAndChangesNothing)
{
    TZubDataBaseDescription description;
    AddSampleTables(description);
    // Both actions have to raise with the same message. ADD_FAILURE does not leave the test, so
    // the second action still runs when the first one fails.
    for (const auto &action : std::initializer_list<std::function<void()>> {
             [&] { description.AddField(u"NONE"_s, u"X"_s, QString(), 1, 0, 16, 0, false); },
             [&] { description.AddIndex(u"NONE"_s, { u"X"_s }, true); } }) {
        try {
            action();
            ADD_FAILURE() << "no exception";
        } catch (const QKException &e) {
            EXPECT_EQ(e.WideMessage(), u"Table muß erstellt werden, noch nicht da"_s);
        }
    }
    // The two sample tables are still the only ones: a failed call must not create NONE on the
    // way.
    EXPECT_EQ(description.TableCount(), 2);
}

TEST(DataDictionary, TypeChange_ReplacesTheConfiguration)
{
    TZubDataBaseField field;
    EXPECT_EQ(field.Size(), 50);
    EXPECT_EQ(field.Flags, 16);
    // The dynamic_cast checks that the class of the configuration goes with the field type; a
    // fresh field starts with the one for formatted strings.
    EXPECT_NE(dynamic_cast<TFormatStringTypeConfig *>(field.TypeConfig()), nullptr);
    const TTypeConfig *before = field.TypeConfig();
    field.SetType(FeldTyp::String);
    EXPECT_EQ(field.TypeConfig(), before); // the same type keeps the object

    field.SetType(FeldTyp::Preis);
    auto *price = dynamic_cast<TPriceTypeConfig *>(field.TypeConfig());
    ASSERT_NE(price, nullptr);
    field.SetSize(12);
    // SetSize reaches into the price configuration as well: a size of 12 gives 12 - 3 = 9 places
    // before the decimal point.
    EXPECT_EQ(price->PricePreDecCount, 9);

    // Set to something other than the default, so that the way over Datum and back shows whether
    // the old settings survive. They do not: the last check finds the default true again. A
    // configuration pointer is therefore fetched anew after each change of type.
    price->PriceUseDefCurr = false;
    field.SetType(FeldTyp::Datum);
    auto *date = dynamic_cast<TDateTypeConfig *>(field.TypeConfig());
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(date->UseOsSettings);
    field.SetType(FeldTyp::Preis);
    EXPECT_TRUE(dynamic_cast<TPriceTypeConfig *>(field.TypeConfig())->PriceUseDefCurr);
}

TEST(DataDictionary, Captions)
{
    // The hook replaces the translation for the whole program. It strips the "!!" mark and puts
    // the current language in front, so a caption shows which language was in force when its text
    // was looked up. Texts without the mark pass through unchanged.
    SetTextHook([](const QString &source, quint8) {
        return source.startsWith(u"!!"_s) ? GetLanguage() + u':' + source.mid(2) : source;
    });
    TZubDataBaseField builtIn;
    builtIn.SetName(u"m_matnr"_s);
    builtIn.BuiltInCaption = u"!!Materialnummer"_s;
    // A built-in caption takes precedence, so this text must not show up.
    builtIn.UserCaption.SetText(u"EN"_s, u"ignored"_s);
    EXPECT_EQ(builtIn.GetCaption(u"EN"_s), u"EN:Materialnummer"_s);

    TZubDataBaseField user;
    user.SetName(u"FARBE"_s);
    user.UserCaption.SetText(u"EN"_s, u"Colour"_s);
    EXPECT_EQ(user.GetCaption(u"EN"_s), u"Colour"_s);
    EXPECT_EQ(user.GetCaption(u"FR"_s), u"FARBE"_s); // the name when empty
    EXPECT_EQ(user.GetCaptionWithName(u"EN"_s), u"Colour (FARBE)"_s);
    // With no caption to show, the name stands alone and is not repeated in brackets.
    EXPECT_EQ(user.GetCaptionWithName(u"FR"_s), u"FARBE"_s);
    TZubMultiSprache captions;
    // Each requested language gets an entry, with the same fallback as GetCaption, so FR holds the
    // name and not an empty text.
    user.GetCaptions(captions, { u"EN"_s, u"FR"_s });
    EXPECT_EQ(captions.Languages(), (QStringList { u"EN"_s, u"FR"_s }));
    EXPECT_EQ(captions.GetText(u"FR"_s), u"FARBE"_s);
    // The hook would outlive this test and change captions in later ones. The checks above are
    // EXPECT and not ASSERT, so a failure among them still reaches this line.
    SetTextHook({});
}

TEST(DataDictionary, PrimaryKey_FirstUniqueIndexBuiltInFirst)
{
    TZubDataBaseDescription description;
    TZubDataBaseTable *table = description.AddTable(u"T"_s, QString(), 6, 0);
    // Comes first but is not unique, so it must not be taken as the primary key.
    description.AddIndex(u"T"_s, { u"A"_s }, false);
    auto userIndex = std::make_unique<TZubDataBaseIndex>();
    userIndex->Fields = { u"B"_s, u"C"_s };
    userIndex->Unique = true;
    // The table takes over the index; the returned pointer serves to recognise it below.
    TZubDataBaseIndex *unique = table->AddUserIndex(std::move(userIndex));
    QStringList keys;
    table->GetPrimaryKeyFields(keys);
    EXPECT_EQ(keys, (QStringList { u"B"_s, u"C"_s }));
    EXPECT_EQ(table->IndexCount(), 2);
    // Positions run through the built-in indexes first and then the user ones: A is 0, the user
    // index 1.
    EXPECT_EQ(table->GetIndex(1), unique);
    EXPECT_TRUE(IsPrimaryIndex(unique, table));
    EXPECT_FALSE(IsPrimaryIndex(table->GetIndex(0), table));

    description.AddIndex(u"T"_s, { u"D"_s }, true); // a unique built-in index comes first
    table->GetPrimaryKeyFields(keys);
    EXPECT_EQ(keys, QStringList { u"D"_s });
}

TEST(DataDictionary, Assign_CopiesDeeply)
{
    TZubDataBaseDescription original;
    AddSampleTables(original);
    // The original gets a configured length, a type configuration, a user caption and a user
    // index, because each is a separate piece of state that a copy could miss or share.
    original.SetLengthOfClass(5, 120);
    TZubDataBaseField *price
        = original.AddField(u"MAT"_s, u"M_PREIS"_s, QString(), 12, FeldTyp::Preis, 16, 0, false);
    dynamic_cast<TPriceTypeConfig *>(price->TypeConfig())->PriceLandCode = u"AT"_s;
    price->UserCaption.SetText(u"DE"_s, u"Preis"_s);
    auto userIndex = std::make_unique<TZubDataBaseIndex>();
    userIndex->Fields = { u"M_PREIS"_s };
    original.FindTable(u"MAT"_s)->AddUserIndex(std::move(userIndex));

    TZubDataBaseDescription copy;
    copy.Assign(original);
    ASSERT_EQ(copy.TableCount(), original.TableCount());
    EXPECT_EQ(copy.ConfiguredLengthOfClass(5), 120);
    TZubDataBaseTable *copiedMat = copy.FindTable(u"MAT"_s);
    EXPECT_TRUE(copiedMat->SameAs(original.FindTable(u"MAT"_s), false));
    EXPECT_EQ(copiedMat->GetAlias(), u"TableMaterial"_s);
    EXPECT_EQ(copiedMat->Tag, 3);

    // Change everything in the copy; the original stays.
    TZubDataBaseField *copiedPrice = copy.FindField(u"MAT"_s, u"M_PREIS"_s);
    // Two fields sharing one configuration would let the change to CH below reach the original
    // too.
    ASSERT_NE(copiedPrice->TypeConfig(), price->TypeConfig());
    dynamic_cast<TPriceTypeConfig *>(copiedPrice->TypeConfig())->PriceLandCode = u"CH"_s;
    copiedPrice->UserCaption.SetText(u"DE"_s, u"Kosten"_s);
    copiedPrice->SetSize(20);
    copiedMat->GetUserIndex(0)->Fields.append(u"M_VER"_s);
    copiedMat->UserOptions.UseInUpdate = false;
    // Position 1 is SPRACHE. MAT stays, so copiedMat can still be used for the last comparison.
    copy.DeleteTable(1);

    EXPECT_EQ(dynamic_cast<TPriceTypeConfig *>(price->TypeConfig())->PriceLandCode, u"AT"_s);
    EXPECT_EQ(price->UserCaption.GetText(u"DE"_s), u"Preis"_s);
    EXPECT_EQ(price->Size(), 12);
    EXPECT_EQ(original.FindTable(u"MAT"_s)->GetUserIndex(0)->Fields, QStringList { u"M_PREIS"_s });
    EXPECT_TRUE(original.FindTable(u"MAT"_s)->UserOptions.UseInUpdate);
    EXPECT_EQ(original.TableCount(), 2);
    EXPECT_FALSE(copiedMat->SameAs(original.FindTable(u"MAT"_s), true));

    // The shared holder hands out one description.
    const IRefZubDataBaseDescription reference = std::make_shared<TRefZubDataBaseDescription>();
    // Filling through one call and counting through the next works only if both calls return the
    // same object.
    reference->GetDescription()->Assign(original);
    EXPECT_EQ(reference->GetDescription()->TableCount(), 2);
}
