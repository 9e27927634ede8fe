#pragma once

// What a layout run needs around the layout structure in the tests: a
// layout root of its own kind, a text object that prints a data-bound text,
// a list object that prints rows of the provider one page at a time, and a
// provider with a row cursor whose state a page can save and restore.

#include "print_engine_texts.h"
#include "print_layout_test_nodes.h"

#include "print/zub_print_layout_page_objects.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_text_data.h"
#include "print/zub_vp_engine.h"

#include "catalogue/zub_vis_object.h"

namespace printtest
{

class TTestLayout : public TPrintNodeClass<TTestLayout, TPrintConfigBase>
{
public:
    static constexpr QStringView StaticClassName = u"TTestLayout";
    using TPrintNodeClass::TPrintNodeClass;
};

// The rows of a run: Total rows, Cursor the next one to print.
class TTestProvider : public TPrintDataObjectBase
{
public:
    class TState : public TPrintDataObjectDataStateObject
    {
    public:
        int Cursor = 0;
        bool IsSameState(const TPrintDataObjectDataStateObject &other) const override
        {
            const auto *state = dynamic_cast<const TState *>(&other);
            return state && state->Cursor == Cursor;
        }
    };

    TTestProvider() { SetVisObject(&Formatter); }

    // A formatter without catalogue: values print as they were filled.
    TVisObject Formatter;
    int Total = 0;
    int Cursor = 0;

    QString GetLanguageCode(const QString &spec) override
    {
        return spec.isEmpty() ? QStringLiteral("DE") : spec;
    }
    QString GetPrintLanguage() override { return QStringLiteral("DE"); }
    void FillTextFields(const std::vector<TPrintPropertyTextDataField *> &fields) override
    {
        for (TPrintPropertyTextDataField *field : fields) {
            if (field->ValueTyp == tdkFunction && field->Value == QStringLiteral("Page"))
                field->DbValue.SetText(GetPageNumberText(GetCurrentPage()));
            else if (field->ValueTyp == tdkFixedText)
                field->DbValue.SetText(field->Value);
            else
                field->DbValue.Clear();
        }
    }
    std::unique_ptr<TPrintDataObjectDataStateObject> NewDataState() override
    {
        return std::make_unique<TState>();
    }
    void SaveDataState(TPrintDataObjectDataStateObject &state) override
    {
        static_cast<TState &>(state).Cursor = Cursor;
    }
    void RestoreDataState(const TPrintDataObjectDataStateObject &state) override
    {
        Cursor = static_cast<const TState &>(state).Cursor;
    }
};

// Prints its data-bound text into its place on the page.
class TTestTextObject : public TPrintNodeClass<TTestTextObject, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestTextObject";

    explicit TTestTextObject(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Text(new TPrintPropertyTextData(QStringLiteral("Text"), this, QStringLiteral("!!Text")))
    {
    }

    bool Print() override
    {
        if (!IsPrintable())
            return false;
        BeginPlacement();
        TPrintDataObjectBase *provider = DataObject();
        std::vector<TPrintPropertyTextDataField *> fields;
        for (int i = 0; i < Text->GetFieldCount(); ++i)
            fields.push_back(Text->GetField(i));
        provider->FillTextFields(fields);
        const QString text
            = Text->ResolveText(provider->GetPrintLanguages(), provider->GetPrintLanguage());
        const TPrintRect rect = GetPaperRect();
        TQKVPEngine *engine = Engine();
        if (!FontFamily.isEmpty())
            engine->FontName = FontFamily;
        engine->WriteTextWithPictures(int(rect.Left), int(rect.Top), int(rect.Right),
            int(rect.Bottom), text, 0, 0, true, 1.0);
        CommitPlacement();
        return true;
    }

    // Sets a fixed text, or a function field with a format.
    void SetFixed(const QString &text)
    {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkFixedText;
        field->Value = text;
        Text->AddField(std::move(field));
    }
    void SetFunction(const QString &name, const QString &format)
    {
        auto field = std::make_unique<TPrintPropertyTextDataField>();
        field->ValueTyp = tdkFunction;
        field->Value = name;
        Text->AddField(std::move(field));
        Text->FormatString = format;
    }

    static inline QString FontFamily;
    TPrintPropertyTextData *Text;
};

// Prints PerPage rows of the provider per page.
class TTestRowsObject : public TPrintNodeClass<TTestRowsObject, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestRowsObject";

    explicit TTestRowsObject(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , PerPage(new TPrintPropertyInteger(QStringLiteral("PerPage"), this, QString()))
    {
        PerPage->Value = 1;
    }

    TTestProvider &Provider() { return static_cast<TTestProvider &>(*DataObject()); }
    bool HasMoreRows() override { return Provider().Cursor < Provider().Total; }
    void GetDataState(int &state, bool &complete, bool &hasData) override
    {
        if (Provider().Total > 0)
            hasData = true;
        if (Provider().Cursor < Provider().Total) {
            state = 2;
            complete = false;
        } else if (state == 0) {
            state = 1;
        }
    }
    bool Print() override
    {
        if (!IsPrintable() || !HasMoreRows())
            return false;
        BeginPlacement();
        const TPrintRect rect = GetPaperRect();
        QStringList lines;
        for (int i = 0; i < PerPage->Value && HasMoreRows(); ++i)
            lines << QStringLiteral("Row %1").arg(++Provider().Cursor);
        Engine()->WriteText(int(rect.Left), int(rect.Top), int(rect.Right), int(rect.Bottom),
            lines.join(QStringLiteral("\r\n")), 0, 0, false, 1.0);
        CommitPlacement();
        return true;
    }

    TPrintPropertyInteger *PerPage;
};

// A list that keeps its own place (as a table does with its rows): the
// provider's cursor does not move while it prints.
class TTestOwnListObject : public TPrintNodeClass<TTestOwnListObject, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestOwnListObject";
    using TPrintNodeClass::TPrintNodeClass;
    bool HasMoreRows() override { return Next < Count; }
    qint64 DataPosition() override { return Next; }
    void ResetSection() override { Next = 0; }
    bool Print() override
    {
        if (!HasMoreRows())
            return false;
        BeginPlacement();
        Engine()->WriteText(0, 0, 1000, 100, QStringLiteral("Item %1").arg(++Next), 0, 0, false, 1);
        CommitPlacement();
        return true;
    }
    int Count = 0;
    int Next = 0;
};

// A printer setup of an output device.
class TTestDevSetup : public TPrintNodeClass<TTestDevSetup, TPrintDeviceObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestDevSetup";
    explicit TTestDevSetup(TPrintConfigBaseObject *owner)
        : TPrintNodeClass(owner)
        , Setup(new TPrintPropertySetup(QStringLiteral("Setup"), this, QString()))
    {
    }
    TPrintPropertySetup *Setup;
};

// A drawing as the page prepares it: it reports its extent.
class TTestDrawingObject : public TPrintNodeClass<TTestDrawingObject, TPrintPageObject>
{
public:
    static constexpr QStringView StaticClassName = u"TTestDrawingObject";
    using TPrintNodeClass::TPrintNodeClass;
    void PreparePage() override
    {
        if (auto *page = FindAncestor<TPrintPage>())
            page->DrawingExtent = std::max(page->DrawingExtent, Extent);
    }
    bool Print() override
    {
        BeginPlacement();
        CommitPlacement();
        return true;
    }
    qint32 Extent = 0;
};

inline void RegisterRunTestClasses()
{
    RegisterTestClasses();
    RegisterPrintClass<TTestDevSetup>(1);
    RegisterPrintClass<TTestOwnListObject>(1);
    RegisterPrintClass<TTestDrawingObject>(1);
    RegisterPrintClass<TTestLayout>(1);
    RegisterPrintClass<TTestTextObject>(1);
    RegisterPrintClass<TTestRowsObject>(1);
}

} // namespace printtest
