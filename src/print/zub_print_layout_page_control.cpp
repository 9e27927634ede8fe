/*
 * Implements layout properties whose values need more than one entry in the configuration:
 * conditions, rule lists, boxes, plug-in settings and sheet matching. A property is handed over as
 * its base class, so Assign and IsEqual cast to their own type first, and Assign leaves the value
 * untouched when the cast fails. Loading replaces the value held before and reads missing entries
 * as defaults; saving writes the same key names below the given path, so a key must change in both
 * places. The plug-in property also talks to the plug-in manager, which it looks up through its
 * owner's layout root. The sheet matching property hands its changes on to child nodes.
 */
#include "print/zub_print_layout_page_control.h"

#include "print/zub_print_layout_node.h"
#include "print/zub_print_layout_structure.h"

#include "config/zub_config.h"
#include "foundation/containers/zub_maps.h"
#include "plugins/zub_plugin_manager.h"
#include "ui/zub_translate.h"

using namespace Qt::StringLiterals;

namespace
{

// The callers use the index for list access straight afterwards, so they rely on
// RaiseListIndexError not returning. Valid indexes run from 0 to size - 1; on an empty list even 0
// is refused.
template <class T> void CheckIndex(const std::vector<T> &list, int index)
{
    // The size is cast to int so that a negative index is compared as a signed number; compared as
    // unsigned it would turn into a huge value.
    if (index < 0 || index >= int(list.size()))
        RaiseListIndexError(index);
}

// Ends a configuration batch even when writing fails.
class TConfigBatch
{
public:
    explicit TConfigBatch(TZubConfig &config)
        : m_config(config)
    {
        // Begins in the constructor and ends in the destructor, so the length of the batch is the
        // scope of the object. It must therefore be a named variable; a temporary would end the
        // batch at the end of its own statement.
        m_config.BeginUpdate();
    }
    ~TConfigBatch() { m_config.EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TConfigBatch(const TConfigBatch &) = delete;
    TConfigBatch &operator=(const TConfigBatch &) = delete;

private:
    // Held by reference, so the configuration must outlive the batch.
    TZubConfig &m_config;
};

} // namespace

// --- page data flow ---------------------------------------------------------------------------

TPrintPropertyPageDataFlow::TPrintPropertyPageDataFlow(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyPageDataFlow::Assign(const TPrintProperty &source)
{
    if (const auto *other = dynamic_cast<const TPrintPropertyPageDataFlow *>(&source))
        Value.Assign(other->Value);
}

bool TPrintPropertyPageDataFlow::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyPageDataFlow *>(&other);
    // The null test has to come first, as same is only dereferenced when the cast succeeded.
    return !same || Value.IsEqual(same->Value);
}

bool TPrintPropertyPageDataFlow::NotStored() const
{
    // One condition is enough to make the value worth storing; only with both empty does it equal
    // what loading yields from missing entries.
    return Value.PageDoNotPrintCondition.isEmpty() && Value.PageDoOnlyPrintCondition.isEmpty();
}

void TPrintPropertyPageDataFlow::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Value.PageDoNotPrintCondition = config.ReadString(
        TPrintConfigBaseObject::SubPath(path, u"PageDoNotPrintCondition"_s), QString());
    Value.PageDoOnlyPrintCondition = config.ReadString(
        TPrintConfigBaseObject::SubPath(path, u"PageDoOnlyPrintCondition"_s), QString());
}

void TPrintPropertyPageDataFlow::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"PageDoNotPrintCondition"_s),
        Value.PageDoNotPrintCondition);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"PageDoOnlyPrintCondition"_s),
        Value.PageDoOnlyPrintCondition);
}

QString TPrintPropertyPageDataFlow::DisplayText() const
{
    // The owner turns a condition key into readable text. Without an owner the result is empty and
    // only the introducing phrase is shown.
    const auto keyName = [this](const QString &key) {
        QString text;
        if (TPrintConfigBaseObject *owner = Owner())
            owner->GetPageDataFlowText(key, text);
        return text;
    };
    QString text;
    if (!Value.PageDoNotPrintCondition.isEmpty())
        text = TranslateW(u"!!Bei dieser Bedingung die Seite nicht drucken:"_s) + u' '
            + keyName(Value.PageDoNotPrintCondition);
    if (!Value.PageDoOnlyPrintCondition.isEmpty()) {
        // The space separates the two phrases, so it is added only when the first condition has
        // already produced text.
        if (!text.isEmpty())
            text += u' ';
        text += TranslateW(u"!!Nur bei dieser Bedingung die Seite drucken:"_s) + u' '
            + keyName(Value.PageDoOnlyPrintCondition);
    }
    return text;
}

// --- module filter ----------------------------------------------------------------------------

QString TPrintPropertyModuleFilterListElement::DisplayText() const
{
    // The position in the array is the FilterFunction number, so the order must stay in step with
    // the meaning of the stored numbers.
    static const QStringView Names[]
        = { u"!!Stücklistentyp", u"!!ohne Zeichnungen", u"!!ohne Stücklisteneinträge" };
    // FilterFunction is unsigned, so the upper bound alone protects the array access. A stored
    // number of 3 or more gives an empty name, and the flags are still shown.
    QString text = FilterFunction < 3 ? TranslateW(Names[FilterFunction].toString()) : QString();
    if (FilterFunction == 0)
        text += u" ("_s + Value + u')';
    QStringList marks;
    // The marks follow this order, not the order of the declarations. A rule with default flags
    // gives blank, blank, blank, x, x, joined to " | | |x|x": only UseSubModulesForPageNo and
    // HideChilds are set.
    for (bool flag : { HideModule, ShowInDirectory, ShowInDirectoryIfValidChilds,
             UseSubModulesForPageNo, HideChilds })
        marks.append(flag ? u"x"_s : u" "_s);
    return text + u' ' + marks.join(u'|');
}

void TPrintPropertyModuleFilterListElement::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // The fallbacks here repeat the member initialisers of the class, so a rule with missing
    // entries loads like one fresh from AddRule. Change a default in both places.
    FilterFunction
        = quint8(config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"FilterFunction"_s), 0));
    Value = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), QString());
    ShowInDirectory
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"ShowInDirectory"_s), false);
    ShowInDirectoryIfValidChilds = config.ReadBool(
        TPrintConfigBaseObject::SubPath(path, u"ShowInDirectoryIfValidChilds"_s), false);
    UseSubModulesForPageNo
        = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"UseSubModulesForPageNo"_s), true);
    HideModule = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"HideModule"_s), false);
    HideChilds = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"HideChilds"_s), true);
}

void TPrintPropertyModuleFilterListElement::SaveToConfig(
    TZubConfig &config, const QString &path) const
{
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"FilterFunction"_s), FilterFunction);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Value"_s), Value);
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"ShowInDirectory"_s), ShowInDirectory);
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"ShowInDirectoryIfValidChilds"_s),
        ShowInDirectoryIfValidChilds);
    config.WriteBool(
        TPrintConfigBaseObject::SubPath(path, u"UseSubModulesForPageNo"_s), UseSubModulesForPageNo);
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"HideModule"_s), HideModule);
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"HideChilds"_s), HideChilds);
}

TPrintPropertyModuleFilterList::TPrintPropertyModuleFilterList(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

TPrintPropertyModuleFilterList::~TPrintPropertyModuleFilterList() = default;

// The list owns the rule, and the caller gets a plain pointer to fill it in. Since the vector
// holds pointers, that address stays valid when more rules are added or rules are exchanged; it
// ends with DeleteRule, Assign or LoadFromConfig.
TPrintPropertyModuleFilterListElement *TPrintPropertyModuleFilterList::AddRule()
{
    m_rules.push_back(std::make_unique<TPrintPropertyModuleFilterListElement>());
    return m_rules.back().get();
}

void TPrintPropertyModuleFilterList::DeleteRule(int index)
{
    CheckIndex(m_rules, index);
    m_rules.erase(m_rules.begin() + index);
}

void TPrintPropertyModuleFilterList::ExchangeRules(int i, int j)
{
    CheckIndex(m_rules, i);
    CheckIndex(m_rules, j);
    // Swaps the owning pointers, not the contents, so a pointer obtained from GetRule keeps
    // pointing to the same rule at its new position. Equal indexes change nothing.
    std::swap(m_rules[size_t(i)], m_rules[size_t(j)]);
}

TPrintPropertyModuleFilterListElement *TPrintPropertyModuleFilterList::GetRule(int index) const
{
    CheckIndex(m_rules, index);
    return m_rules[size_t(index)].get();
}

void TPrintPropertyModuleFilterList::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyModuleFilterList *>(&source);
    // Assigning a list to itself must stop here, because clearing m_rules below would destroy the
    // source before it is copied.
    if (!other || other == this)
        return;
    m_rules.clear();
    // Each rule is copied into a new object, so later edits in one list do not show in the other.
    for (const auto &rule : other->m_rules)
        m_rules.push_back(std::make_unique<TPrintPropertyModuleFilterListElement>(*rule));
}

bool TPrintPropertyModuleFilterList::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyModuleFilterList *>(&other);
    // The counts must agree before the loop, which indexes both lists with the same i. The
    // comparison goes by position: the same rules in another order are not equal.
    if (!same || GetRuleCount() != same->GetRuleCount())
        return false;
    for (size_t i = 0; i < m_rules.size(); ++i) {
        if (!m_rules[i]->IsEqual(*same->m_rules[i]))
            return false;
    }
    return true;
}

void TPrintPropertyModuleFilterList::LoadFromConfig(TZubConfig &config, const QString &path)
{
    m_rules.clear();
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Typen"_s);
    // The rules take the order in which ReadNumberedSubKeys delivers the names, and that order
    // becomes their index.
    for (const QString &name : ReadNumberedSubKeys(config, folder))
        AddRule()->LoadFromConfig(config, TPrintConfigBaseObject::SubPath(folder, name));
}

void TPrintPropertyModuleFilterList::SaveToConfig(TZubConfig &config, const QString &path)
{
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Typen"_s);
    // Without this a shortened list would grow back on loading: with three rules stored and one
    // left, only No0 is overwritten, and No1 and No2 would be read again.
    config.DeleteSubKeys(folder);
    for (int i = 0; i < GetRuleCount(); ++i)
        m_rules[size_t(i)]->SaveToConfig(
            config, TPrintConfigBaseObject::SubPath(folder, u"No"_s + QString::number(i)));
}

QString TPrintPropertyModuleFilterList::DisplayText() const
{
    QStringList forms;
    for (const auto &rule : m_rules)
        forms.append(rule->DisplayText());
    return forms.join(u"; "_s);
}

// --- form-field style -------------------------------------------------------------------------

TPrintPropertyFormularFieldStyle::TPrintPropertyFormularFieldStyle(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
    // A new style starts with one box, so GetCell(0) works before anything is loaded.
    SetCellCount(1);
}

TPrintPropertyFormularFieldStyle::~TPrintPropertyFormularFieldStyle() = default;

// Takes over ownership. The cell must not be null, since Assign, IsEqual and SaveToConfig
// dereference each entry without a test.
void TPrintPropertyFormularFieldStyle::AddCell(
    std::unique_ptr<TPrintPropertyFormularFieldElement> cell)
{
    m_cells.push_back(std::move(cell));
}

void TPrintPropertyFormularFieldStyle::DeleteCell(int index)
{
    CheckIndex(m_cells, index);
    m_cells.erase(m_cells.begin() + index);
}

TPrintPropertyFormularFieldElement *TPrintPropertyFormularFieldStyle::GetCell(int index) const
{
    CheckIndex(m_cells, index);
    return m_cells[size_t(index)].get();
}

// Starts afresh instead of resizing: line widths set before are lost, even when the count stays
// the same, and pointers from GetCell become invalid. A count of 0 or less leaves no boxes.
void TPrintPropertyFormularFieldStyle::SetCellCount(int count)
{
    m_cells.clear();
    for (int i = 0; i < count; ++i)
        m_cells.push_back(std::make_unique<TPrintPropertyFormularFieldElement>());
}

void TPrintPropertyFormularFieldStyle::Assign(const TPrintProperty &source)
{
    const auto *other = dynamic_cast<const TPrintPropertyFormularFieldStyle *>(&source);
    // As with the module filter, self-assignment would clear the boxes that are about to be
    // copied.
    if (!other || other == this)
        return;
    m_cells.clear();
    for (const auto &cell : other->m_cells)
        m_cells.push_back(std::make_unique<TPrintPropertyFormularFieldElement>(*cell));
    Width = other->Width;
    Height = other->Height;
}

bool TPrintPropertyFormularFieldStyle::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyFormularFieldStyle *>(&other);
    // Size and number of boxes are compared before the single boxes; equal counts also keep the
    // index below within both lists. Width and Height must match exactly, without a tolerance.
    if (!same || Width != same->Width || Height != same->Height
        || GetCellCount() != same->GetCellCount())
        return false;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (!(*m_cells[i] == *same->m_cells[i]))
            return false;
    }
    return true;
}

void TPrintPropertyFormularFieldStyle::LoadFromConfig(TZubConfig &config, const QString &path)
{
    m_cells.clear();
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
    for (const QString &name : ReadNumberedSubKeys(config, folder)) {
        const QString cellPath = TPrintConfigBaseObject::SubPath(folder, name);
        auto cell = std::make_unique<TPrintPropertyFormularFieldElement>();
        // Each line has a key of its own below the box, with the width in its entry Size.
        // SaveToConfig builds the same two levels.
        const auto size = [&](const QString &line, int fallback) {
            return config.ReadInteger(
                TPrintConfigBaseObject::SubPath(
                    TPrintConfigBaseObject::SubPath(cellPath, line), u"Size"_s),
                fallback);
        };
        // The fallbacks match the defaults of a new box: left, right and bottom drawn with width
        // 1, no top line.
        cell->LineLeft = size(u"LineLeft"_s, 1);
        cell->LineRight = size(u"LineRight"_s, 1);
        cell->LineTop = size(u"LineTop"_s, 0);
        cell->LineBottom = size(u"LineBottom"_s, 1);
        m_cells.push_back(std::move(cell));
    }
    // Covers a style that was never stored as well as one saved with no boxes.
    if (m_cells.empty())
        SetCellCount(1);
    Width = config.ReadFloat(TPrintConfigBaseObject::SubPath(path, u"Width"_s), 50);
    Height = config.ReadFloat(TPrintConfigBaseObject::SubPath(path, u"Height"_s), 80);
}

void TPrintPropertyFormularFieldStyle::SaveToConfig(TZubConfig &config, const QString &path)
{
    const QString folder = TPrintConfigBaseObject::SubPath(path, u"Fields"_s);
    for (int i = 0; i < GetCellCount(); ++i) {
        // The boxes are numbered from 1, so three boxes are stored as No1, No2 and No3, whereas
        // the module filter begins with No0.
        const QString cellPath
            = TPrintConfigBaseObject::SubPath(folder, u"No"_s + QString::number(i + 1));
        const TPrintPropertyFormularFieldElement &cell = *m_cells[size_t(i)];
        const auto size = [&](const QString &line, int value) {
            config.WriteInteger(TPrintConfigBaseObject::SubPath(
                                    TPrintConfigBaseObject::SubPath(cellPath, line), u"Size"_s),
                value);
        };
        size(u"LineLeft"_s, cell.LineLeft);
        size(u"LineRight"_s, cell.LineRight);
        size(u"LineTop"_s, cell.LineTop);
        size(u"LineBottom"_s, cell.LineBottom);
    }
    config.WriteFloat(TPrintConfigBaseObject::SubPath(path, u"Width"_s), Width);
    config.WriteFloat(TPrintConfigBaseObject::SubPath(path, u"Height"_s), Height);
}

QString TPrintPropertyFormularFieldStyle::DisplayText() const
{
    // Sketches the boxes in characters: an opening bar, then an underscore and a bar for each box.
    // Three boxes give "|_|_|_|" after the label.
    return TranslateW(u"!!Format:"_s) + u" |"_s + u"_|"_s.repeated(GetCellCount());
}

// --- plug-in settings -------------------------------------------------------------------------

TPrintPropertyPlugin::TPrintPropertyPlugin(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

// Looks the manager up anew on each call, going from the owner to its layout root. The result is
// null when there is no owner or when the root is not a TPrintConfigBase, so callers test it.
TAPIPluginManager *TPrintPropertyPlugin::GetPluginManager() const
{
    TPrintConfigBaseObject *owner = Owner();
    if (!owner)
        return nullptr;
    auto *root = dynamic_cast<TPrintConfigBase *>(TPrintPropertyObject::FindLayoutRoot(owner));
    return root ? root->GetPluginManager() : nullptr;
}

// Hands the settings to the manager under the property's key. The number tells the two notices
// apart, 1 for the start and 2 in NotifyRunEnd; without a manager the notice is dropped silently.
void TPrintPropertyPlugin::NotifyRunStart(const QString &source)
{
    if (TAPIPluginManager *manager = GetPluginManager())
        manager->StoreProperty(Key, Settings, 1, source);
}

void TPrintPropertyPlugin::NotifyRunEnd(const QString &source)
{
    if (TAPIPluginManager *manager = GetPluginManager())
        manager->StoreProperty(Key, Settings, 2, source);
}

void TPrintPropertyPlugin::Assign(const TPrintProperty &source)
{
    if (const auto *other = dynamic_cast<const TPrintPropertyPlugin *>(&source))
        Settings.Assign(other->Settings);
}

bool TPrintPropertyPlugin::IsEqual(const TPrintProperty &other) const
{
    // Compares addresses, not contents: only the very same object is equal, and two properties
    // holding identical settings still count as different.
    return &other == this;
}

void TPrintPropertyPlugin::LoadFromConfig(TZubConfig &config, const QString &path)
{
    // Cleared first, so that settings absent from the configuration do not survive from the
    // earlier value.
    Settings.Clear();
    for (const QString &name : config.ReadSubKeys(path)) {
        const QString value
            = config.ReadString(TPrintConfigBaseObject::SubPath(path, name), QString());
        // The read falls back to an empty string, so a missing value and an empty one look alike
        // here; both are left out.
        if (!value.isEmpty())
            Settings.WriteValue(name, value);
    }
}

void TPrintPropertyPlugin::SaveToConfig(TZubConfig &config, const QString &path)
{
    // Opened before the deletion so that removing the old entries and writing the new ones fall
    // into one batch, which closes when the method is left.
    const TConfigBatch batch(config);
    // Removes settings that have since been dropped or emptied; they would otherwise come back
    // with the next load.
    config.DeleteSubKeys(path);
    QStringList names;
    Settings.GetKeys(names);
    // The const view keeps the loop from detaching the Qt list.
    for (const QString &name : std::as_const(names)) {
        const QString value = Settings.ReadValue(name, QString());
        if (!value.isEmpty())
            config.WriteString(TPrintConfigBaseObject::SubPath(path, name), value);
    }
}

QString TPrintPropertyPlugin::DisplayText() const
{
    QString text;
    if (TAPIPluginManager *manager = GetPluginManager())
        manager->GetPropertyText(Key, Settings, text);
    return text;
}

// Passes the click position in screen coordinates and returns the manager's answer unchanged. The
// settings are handed over directly, not as a copy made here.
int TPrintPropertyPlugin::DoEdit(const QPoint &screenPoint)
{
    TAPIPluginManager *manager = GetPluginManager();
    if (!manager)
        return 2;
    return manager->EditProperty(screenPoint.x(), screenPoint.y(), Settings, Key);
}

// --- sheet matching ---------------------------------------------------------------------------

TPrintPropertyUseImageIndex::TPrintPropertyUseImageIndex(
    const QString &key, TPrintConfigBaseObject *owner, const QString &displayName)
    : TPrintPropertyClass(key, owner, displayName)
{
}

void TPrintPropertyUseImageIndex::Assign(const TPrintProperty &source)
{
    if (const auto *other = dynamic_cast<const TPrintPropertyUseImageIndex *>(&source))
        Value = other->Value;
}

bool TPrintPropertyUseImageIndex::IsEqual(const TPrintProperty &other) const
{
    const auto *same = dynamic_cast<const TPrintPropertyUseImageIndex *>(&other);
    if (!same)
        return false;
    if (Value.Enabled != same->Value.Enabled)
        return false;
    // When both are switched off, Typ and Field have no effect and are ignored: off with Typ 1
    // equals off with Typ 2.
    if (!Value.Enabled)
        return true;
    if (Value.Typ != same->Value.Typ)
        return false;
    // Field counts only for Typ 1 and 2. Two enabled values with Typ 0 are equal even when their
    // fields differ.
    return Value.Typ == 0 || Value.Field == same->Value.Field;
}

void TPrintPropertyUseImageIndex::PropagateChange(
    const TPrintProperty &newProperty, const TPrintProperty &oldProperty)
{
    // The copy must be taken before Value changes, because the children are given this node's
    // former value to work with.
    const std::unique_ptr<TPrintProperty> before = Clone();
    const auto *newValue = dynamic_cast<const TPrintPropertyUseImageIndex *>(&newProperty);
    const auto *oldValue = dynamic_cast<const TPrintPropertyUseImageIndex *>(&oldProperty);
    // Takes the new value only if this node still held the old one. The test uses the plain
    // comparison of all three members, not IsEqual, so a different Field counts as a setting of
    // its own even while switched off.
    if (newValue && oldValue && Value == oldValue->Value)
        Value = newValue->Value;
    // Runs even when this node kept its value or one of the casts failed.
    PropagateToChildren(*before);
}

void TPrintPropertyUseImageIndex::LoadFromConfig(TZubConfig &config, const QString &path)
{
    Value.Enabled = config.ReadBool(TPrintConfigBaseObject::SubPath(path, u"Enabled"_s), false);
    Value.Typ = quint8(config.ReadInteger(TPrintConfigBaseObject::SubPath(path, u"Typ"_s), 0));
    Value.Field = config.ReadString(TPrintConfigBaseObject::SubPath(path, u"Field"_s), QString());
}

void TPrintPropertyUseImageIndex::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteBool(TPrintConfigBaseObject::SubPath(path, u"Enabled"_s), Value.Enabled);
    config.WriteInteger(TPrintConfigBaseObject::SubPath(path, u"Typ"_s), Value.Typ);
    config.WriteString(TPrintConfigBaseObject::SubPath(path, u"Field"_s), Value.Field);
}

QString TPrintPropertyUseImageIndex::DisplayText() const
{
    // Shows only whether matching is on; Typ and Field do not appear in the text.
    return TranslateW(Value.Enabled ? u"!!wird verwendet"_s : u"!!wird nicht verwendet"_s);
}
