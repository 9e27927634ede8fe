#pragma once

// Layout properties with stored forms of their own: the data-dependent
// control of a page template, the rules that keep assemblies out of a
// catalogue print, the boxes of a form field, and the settings a plug-in
// keeps with a layout root.

#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_values.h"

#include "model/zub_multi_sprache.h"

#include <memory>
#include <vector>

class TAPIPluginManager;

// A page template's data-dependent page control: a condition under which
// the page is not printed, and one under which alone it is printed. The
// layout names the condition keys; the provider decides whether they hold.
class TPrintPropertyPageDataFlow
    : public TPrintPropertyClass<TPrintPropertyPageDataFlow, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPageDataFlow";

    TPageDataFlowValue Value;

    TPrintPropertyPageDataFlow(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    void Assign(const TPrintProperty &source) override;
    // An object of another class counts as equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};

// One rule of the module filter.
class TPrintPropertyModuleFilterListElement
{
public:
    // 0 assemblies of a parts-list type, 1 without drawings, 2 without
    // parts-list entries.
    quint8 FilterFunction = 0;
    // The parts-list type of function 0.
    QString Value;
    bool ShowInDirectory = false;
    bool ShowInDirectoryIfValidChilds = false;
    bool UseSubModulesForPageNo = true;
    bool HideModule = false;
    bool HideChilds = true;

    void Assign(const TPrintPropertyModuleFilterListElement &other) { *this = other; }
    bool IsEqual(const TPrintPropertyModuleFilterListElement &other) const
    {
        return *this == other;
    }
    bool operator==(const TPrintPropertyModuleFilterListElement &) const = default;
    // The function's name, the type for function 0, and the five flags.
    QString DisplayText() const;
    void LoadFromConfig(TZubConfig &config, const QString &path);
    void SaveToConfig(TZubConfig &config, const QString &path) const;
};

// The rules that keep assemblies out of a catalogue print.
class TPrintPropertyModuleFilterList
    : public TPrintPropertyClass<TPrintPropertyModuleFilterList, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyModuleFilterList";

    TPrintPropertyModuleFilterList(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyModuleFilterList() override;

    // A new rule with the defaults, appended.
    TPrintPropertyModuleFilterListElement *AddRule();
    void DeleteRule(int index);
    void ExchangeRules(int i, int j);
    int GetRuleCount() const { return int(m_rules.size()); }
    TPrintPropertyModuleFilterListElement *GetRule(int index) const;

    void Assign(const TPrintProperty &source) override;
    // False for another class.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return m_rules.empty(); }
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    // Removes the rules stored before, then writes Typen\No0, No1, ...
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;

private:
    std::vector<std::unique_ptr<TPrintPropertyModuleFilterListElement>> m_rules;
};

// One character box of a form field: the widths of its four lines (0 none,
// 1 to 10 the pen width).
class TPrintPropertyFormularFieldElement
{
public:
    qint32 LineLeft = 1;
    qint32 LineRight = 1;
    qint32 LineTop = 0;
    qint32 LineBottom = 1;

    bool operator==(const TPrintPropertyFormularFieldElement &) const = default;
};

// The boxes of a form field: one per character, Width × Height each.
class TPrintPropertyFormularFieldStyle
    : public TPrintPropertyClass<TPrintPropertyFormularFieldStyle, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyFormularFieldStyle";

    // Tenth-millimetres.
    double Height = 80;
    double Width = 50;

    // One default box.
    TPrintPropertyFormularFieldStyle(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);
    ~TPrintPropertyFormularFieldStyle() override;

    void AddCell(std::unique_ptr<TPrintPropertyFormularFieldElement> cell);
    void DeleteCell(int index);
    int GetCellCount() const { return int(m_cells.size()); }
    TPrintPropertyFormularFieldElement *GetCell(int index) const;
    // n boxes with the default lines.
    void SetCellCount(int count);

    void Assign(const TPrintProperty &source) override;
    // False for another class.
    bool IsEqual(const TPrintProperty &other) const override;
    // Always written.
    bool NotStored() const override { return false; }
    // A stored style without boxes gets one default box.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;

private:
    std::vector<std::unique_ptr<TPrintPropertyFormularFieldElement>> m_cells;
};

// The settings a plug-in keeps with a layout root under its key; the
// plug-in shows, edits and receives them through the plug-in host.
class TPrintPropertyPlugin : public TPrintPropertyClass<TPrintPropertyPlugin, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyPlugin";

    // The source text the layout root gives with its notices.
    static constexpr QStringView RunSource = u"TPrintConfigBase";

    TZubMemoryConfig Settings;

    TPrintPropertyPlugin(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    // None without an owner or outside a program window.
    TAPIPluginManager *GetPluginManager() const;
    void NotifyRunStart(const QString &source);
    void NotifyRunEnd(const QString &source);

    void Assign(const TPrintProperty &source) override;
    // Two plug-in properties never compare equal.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return Settings.IsEmpty(); }
    // Non-empty settings only.
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    // Empty without the plug-in.
    QString DisplayText() const override;
    // 2 (nothing changed) without the plug-in.
    int DoEdit(const QPoint &screenPoint) override;
};

// Whether a parts-list section matches drawings and entries sheet by sheet:
// by the settings of the parts list (0), the sheet index (1) or the item
// number (2) held in Field ("TABLE.FIELD").
class TUseImageIndexValue
{
public:
    bool Enabled = false;
    quint8 Typ = 0;
    QString Field;

    bool operator==(const TUseImageIndexValue &) const = default;
};

class TPrintPropertyUseImageIndex
    : public TPrintPropertyClass<TPrintPropertyUseImageIndex, TPrintProperty>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintPropertyUseImageIndex";

    TUseImageIndexValue Value;

    TPrintPropertyUseImageIndex(
        const QString &key, TPrintConfigBaseObject *owner, const QString &displayName);

    void Assign(const TPrintProperty &source) override;
    // Typ only when enabled, Field only when Typ is not 0.
    bool IsEqual(const TPrintProperty &other) const override;
    bool NotStored() const override { return !Value.Enabled; }
    // A value not set on this node itself follows the ancestor's.
    void PropagateChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty) override;
    void LoadFromConfig(TZubConfig &config, const QString &path) override;
    void SaveToConfig(TZubConfig &config, const QString &path) override;
    QString DisplayText() const override;
};
