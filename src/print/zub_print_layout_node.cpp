/*
 * Implements the tree of layout nodes: ownership, properties, copying, the print run and storage.
 * Children belong to their owner through unique_ptr, with m_owner pointing back, and both sides
 * must change together. Run steps go down to the children in order, while questions about context
 * climb towards the root until a node answers. Copying builds each node with NewInstance and fills
 * it with Assign; loading creates children by their stored class names and reads a node's
 * properties before its children. SaveLayoutBranch writes a subtree into a separate configuration
 * before it replaces the stored one.
 */
#include "print/zub_print_layout_node.h"

#include "print/zub_print_layout_properties.h"
#include "print/zub_print_layout_property.h"
#include "print/zub_print_layout_provider.h"
#include "print/zub_print_layout_registry.h"

#include "config/zub_config.h"
#include "config/zub_config_batch.h"
#include "foundation/core/zub_exception.h"
#include "foundation/text/zub_wide_strings.h"

#include <QCoreApplication>

#include <algorithm>
#include <typeinfo>

using namespace Qt::StringLiterals;

namespace
{

constexpr double UnboundedExtent = 1e12;

// Copies the values below the key through the configuration's own writes,
// so that a write variant receives them as it receives every other write.
void CopyBranch(TZubConfig &source, TZubConfig &target, const QString &key)
{
    int type = 0;
    QString text;
    if (source.ReadRawData(key, type, text))
        target.WriteRawData(key, type, text);
    for (const QString &name : source.ReadSubKeys(key))
        CopyBranch(source, target, TPrintConfigBaseObject::SubPath(key, name));
}

} // namespace

// --- owner and children ------------------------------------------------------------

TPrintConfigBaseObject::TPrintConfigBaseObject(TPrintConfigBaseObject *owner)
{
    // The owner now holds the node in a unique_ptr, so a node with an owner must come from new.
    // Only the pointer is stored here, as the derived part is not built yet.
    if (owner)
        owner->AdoptChild(this);
}

TPrintConfigBaseObject::~TPrintConfigBaseObject()
{
    // The children must not look for this node while it goes.
    for (const auto &child : m_children)
        child->m_owner = nullptr;
    m_children.clear();
    m_properties.clear();
    // Deleted directly, the node is still in its owner's list. It is taken out there, and
    // release() gives up the unique_ptr, which would otherwise delete this object a second time. A
    // node freed by its owner has no m_owner any more and skips this.
    if (m_owner)
        m_owner->ReleaseChild(this).release();
}

void TPrintConfigBaseObject::AdoptChild(TPrintConfigBaseObject *child)
{
    child->m_owner = this;
    m_children.emplace_back(child);
}

TPrintConfigBaseObject *TPrintConfigBaseObject::GetChild(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[std::size_t(index)].get();
}

int TPrintConfigBaseObject::IndexOfComponent(const TPrintConfigBaseObject *child) const
{
    const auto found = std::find_if(m_children.begin(), m_children.end(),
        [child](const auto &item) { return item.get() == child; });
    return found == m_children.end() ? -1 : int(found - m_children.begin());
}

void TPrintConfigBaseObject::ExchangeChildren(int i, int j)
{
    if (i == j || i < 0 || j < 0 || i >= GetChildCount() || j >= GetChildCount())
        return;
    std::swap(m_children[std::size_t(i)], m_children[std::size_t(j)]);
}

// Each child leaves the list before it is destroyed, so its destructor finds no owner and code
// running meanwhile does not meet it in the list.
void TPrintConfigBaseObject::ClearChildren()
{
    while (!m_children.empty())
        ReleaseChild(m_children.front().get()).reset();
}

std::unique_ptr<TPrintConfigBaseObject> TPrintConfigBaseObject::ReleaseChild(
    TPrintConfigBaseObject *child)
{
    const int index = IndexOfComponent(child);
    if (index < 0)
        return nullptr;
    std::unique_ptr<TPrintConfigBaseObject> released = std::move(m_children[std::size_t(index)]);
    m_children.erase(m_children.begin() + index);
    released->m_owner = nullptr;
    return released;
}

// --- properties ------------------------------------------------------------------------

TPrintProperty *TPrintConfigBaseObject::GetProperty(int index) const
{
    if (index < 0 || index >= GetPropertyCount())
        return nullptr;
    return m_properties[std::size_t(index)].get();
}

void TPrintConfigBaseObject::AdoptProperty(TPrintProperty *property)
{
    m_properties.emplace_back(property);
}

void TPrintConfigBaseObject::AddProperty(std::unique_ptr<TPrintProperty> property)
{
    property->SetOwner(this);
    m_properties.push_back(std::move(property));
}

// Searching from the end lets a property added later hide an earlier one with the same key. Loops
// over m_properties still visit both.
TPrintProperty *TPrintConfigBaseObject::FindProperty(const QString &key) const
{
    for (auto it = m_properties.rbegin(); it != m_properties.rend(); ++it) {
        if ((*it)->Key == key)
            return it->get();
    }
    return nullptr;
}

// The change stops at the first node on each branch that has the key; nodes below it are not
// asked.
void TPrintConfigBaseObject::PropagatePropertyChange(
    const TPrintProperty &newProperty, const TPrintProperty &oldProperty)
{
    if (TPrintProperty *own = FindProperty(newProperty.Key)) {
        own->PropagateChange(newProperty, oldProperty);
        return;
    }
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->PropagatePropertyChange(newProperty, oldProperty);
}

void TPrintConfigBaseObject::AssignProperties(const TPrintConfigBaseObject &source)
{
    for (const auto &property : source.m_properties) {
        if (TPrintProperty *own = FindProperty(property->Key))
            own->Assign(*property);
    }
}

bool TPrintConfigBaseObject::PropertiesEqual(
    const TPrintConfigBaseObject &a, const TPrintConfigBaseObject &b)
{
    if (a.GetPropertyCount() != b.GetPropertyCount())
        return false;
    // Properties are paired by position, not by key, so both nodes must have added theirs in the
    // same order.
    for (int i = 0; i < a.GetPropertyCount(); ++i) {
        if (!a.GetProperty(i)->IsEqual(*b.GetProperty(i)))
            return false;
    }
    return true;
}

// --- copies -------------------------------------------------------------------------------

void TPrintConfigBaseObject::Assign(const TPrintConfigBaseObject &source)
{
    // The children go first, so source must not be this node or lie below it: it would lose its
    // children or be freed before it is read. Any children made by the constructor are dropped too
    // and do not add to the cloned ones.
    ClearChildren();
    AssignProperties(source);
    for (int i = 0; i < source.GetChildCount(); ++i)
        source.GetChild(i)->Clone(this);
}

// A derived class that does not override this gets a plain base node, which the typeid checks in
// Clone and CloneUnowned catch.
TPrintConfigBaseObject *TPrintConfigBaseObject::NewInstance(TPrintConfigBaseObject *owner) const
{
    return new TPrintConfigBaseObject(owner);
}

TPrintConfigBaseObject *TPrintConfigBaseObject::Clone(TPrintConfigBaseObject *newOwner) const
{
    if (!newOwner)
        throw QKException(u"Programmfehler: Clone ohne Besitzer für "_s + ClassName());
    TPrintConfigBaseObject *copy = NewInstance(newOwner);
    // Without this check a copy of the wrong class would silently lose behaviour and properties.
    // Deleting it also removes it from newOwner's list, through the destructor.
    if (typeid(*copy) != typeid(*this)) {
        delete copy;
        throw QKException(u"Programmfehler: Die Klasse "_s + ClassName()
            + u" hat keinen eigenen virtuellen Konstruktor"_s);
    }
    copy->Assign(*this);
    return copy;
}

std::unique_ptr<TPrintConfigBaseObject> TPrintConfigBaseObject::CloneUnowned() const
{
    std::unique_ptr<TPrintConfigBaseObject> copy(NewInstance(nullptr));
    if (typeid(*copy) != typeid(*this)) {
        throw QKException(u"Programmfehler: Die Klasse "_s + ClassName()
            + u" hat keinen eigenen virtuellen Konstruktor"_s);
    }
    copy->Assign(*this);
    return copy;
}

// --- run context ----------------------------------------------------------------------------

TPrintDataObjectBase *TPrintConfigBaseObject::DataObject()
{
    // Climbs through GetParent, so a node set with SetParent is asked in place of the owner. The
    // climb ends at the first override that answers, or with null at the top.
    TPrintConfigBaseObject *parent = GetParent();
    return parent ? parent->DataObject() : nullptr;
}

TQKVPEngine *TPrintConfigBaseObject::Engine()
{
    TPrintConfigBaseObject *parent = GetParent();
    return parent ? parent->Engine() : nullptr;
}

TZubConfig &TPrintConfigBaseObject::Config()
{
    // Returns a reference, so there is no empty answer for the top: without a node that overrides
    // this, the climb ends in the exception.
    if (TPrintConfigBaseObject *parent = GetParent())
        return parent->Config();
    throw QKException(u"Kann kein gültiges ZubConfig-Object ermitteln"_s);
}

int TPrintConfigBaseObject::MassSystem()
{
    TPrintConfigBaseObject *parent = GetParent();
    return parent ? parent->MassSystem() : MassSystemCm;
}

bool TPrintConfigBaseObject::ActPageIsRight()
{
    if (TPrintConfigBaseObject *parent = GetParent())
        return parent->ActPageIsRight();
    throw QKException(u"TPrintConfigBaseObject.ActPageIsRight no valid Parent found"_s);
}

void TPrintConfigBaseObject::SetRegisteredName(const QString &) { }

bool TPrintConfigBaseObject::IsEqual(const TPrintConfigBaseObject &other) const
{
    if (typeid(*this) != typeid(other) || !PropertiesEqual(*this, other)
        || GetChildCount() != other.GetChildCount())
        return false;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (!GetChild(i)->IsEqual(*other.GetChild(i)))
            return false;
    }
    return true;
}

// --- the run ------------------------------------------------------------------------------------

void TPrintConfigBaseObject::PageMoved(int from, int to)
{
    // Run steps only pass through here; an override that still wants its children to take part has
    // to call this version or loop over them itself.
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->PageMoved(from, to);
}

void TPrintConfigBaseObject::BeginRun()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->BeginRun();
}

void TPrintConfigBaseObject::EndRun()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->EndRun();
}

void TPrintConfigBaseObject::AfterPass()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->AfterPass();
}

bool TPrintConfigBaseObject::Print()
{
    const auto cancelled = [this] {
        TPrintDataObjectBase *provider = DataObject();
        return provider && provider->IsCancelled();
    };
    if (cancelled())
        return false;
    bool printed = false;
    // Cancelling is checked again before each child. If the first of three printed and the run is
    // cancelled during the second, the third is left out and the result is still true.
    for (int i = 0; i < GetChildCount() && !cancelled(); ++i) {
        if (GetChild(i)->Print())
            printed = true;
        // Keeps the window alive; the progress dialog takes the user's
        // input itself (a cancel request reaches the provider through it).
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    return printed;
}

void TPrintConfigBaseObject::ResetSection()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->ResetSection();
}

void TPrintConfigBaseObject::PreparePage()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->PreparePage();
}

void TPrintConfigBaseObject::SkipPage()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->SkipPage();
}

void TPrintConfigBaseObject::GetDataState(int &state, bool &complete, bool &hasData)
{
    // The three references pass through all children in turn, so each can add to what earlier ones
    // found; this node contributes nothing itself.
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->GetDataState(state, complete, hasData);
}

void TPrintConfigBaseObject::Arrange()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->Arrange();
}

void TPrintConfigBaseObject::PlaceIn(TPrintLayoutManager *) { }

void TPrintConfigBaseObject::AdjustSize()
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->AdjustSize();
}

bool TPrintConfigBaseObject::HasMoreDrawings()
{
    return false;
}

bool TPrintConfigBaseObject::HasMoreRows()
{
    return false;
}

void TPrintConfigBaseObject::CopyFilesTo(
    const QString &folder, const TPrintCopyFilesCallback &callback)
{
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->CopyFilesTo(folder, callback);
}

void TPrintConfigBaseObject::PageFinished() { }

// --- editing questions ------------------------------------------------------------------------

void TPrintConfigBaseObject::GetPageDataFlowKeys(QStringList &keys)
{
    // Asks m_owner and not GetParent, so SetParent has no effect on this question.
    if (m_owner)
        m_owner->GetPageDataFlowKeys(keys);
}

void TPrintConfigBaseObject::GetPageDataFlowText(const QString &key, QString &text)
{
    // Cleared at each level, so a key that no node answers gives an empty text.
    text.clear();
    if (m_owner)
        m_owner->GetPageDataFlowText(key, text);
}

bool TPrintConfigBaseObject::AllowsHigherLevelLookup()
{
    return m_owner && m_owner->AllowsHigherLevelLookup();
}

void TPrintConfigBaseObject::GetDesignOrigin(TPrintPoint &point)
{
    if (TPrintConfigBaseObject *parent = GetParent())
        parent->GetDesignOrigin(point);
    else
        point = MakePrintPoint(0, 0);
}

void TPrintConfigBaseObject::GetPrintOrigin(TPrintPoint &point)
{
    if (TPrintConfigBaseObject *parent = GetParent())
        parent->GetPrintOrigin(point);
    else
        point = MakePrintPoint(0, 0);
}

void TPrintConfigBaseObject::GetDesignBounds(TPrintRect &rect)
{
    rect = MakePrintRect(-UnboundedExtent, -UnboundedExtent, UnboundedExtent, UnboundedExtent);
}

void TPrintConfigBaseObject::GetPrintBounds(TPrintRect &rect)
{
    // The virtual call makes an override of GetDesignBounds count for printing as well, unless
    // GetPrintBounds is overridden too.
    GetDesignBounds(rect);
}

int TPrintConfigBaseObject::GetDataContext()
{
    return m_owner ? m_owner->GetDataContext() : 0;
}

quint32 TPrintConfigBaseObject::GetDataFieldOptions(TPrintProperty *textProperty)
{
    return m_owner ? m_owner->GetDataFieldOptions(textProperty) : DefaultDataFieldOptions;
}

int TPrintConfigBaseObject::GetLayoutKind()
{
    return m_owner ? m_owner->GetLayoutKind() : -1;
}

bool TPrintConfigBaseObject::AcceptsChildClass(const QString &)
{
    return false;
}

bool TPrintConfigBaseObject::CanBeChildOf(TPrintConfigBaseObject *)
{
    return true;
}

quint32 TPrintConfigBaseObject::GetAllowedFieldKinds(TPrintProperty *textProperty)
{
    return m_owner ? m_owner->GetAllowedFieldKinds(textProperty) : 0;
}

bool TPrintConfigBaseObject::UsesField(const QString &field)
{
    // Everything is asked, also after a hit.
    bool used = false;
    for (const auto &property : m_properties) {
        if (property->UsesField(field))
            used = true;
    }
    for (int i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->UsesField(field))
            used = true;
    }
    return used;
}

void TPrintConfigBaseObject::ValidateFields(TZubConfig &config, TQKErrorCascade *errors)
{
    for (const auto &property : m_properties)
        property->ValidateFields(config, errors);
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->ValidateFields(config, errors);
}

void TPrintConfigBaseObject::NotifyDeleted(TPrintConfigBaseObject *node)
{
    // Counting down keeps the index valid when a child removes itself during the call: those still
    // to come lie before it and do not move.
    for (int i = GetChildCount() - 1; i >= 0; --i)
        GetChild(i)->NotifyDeleted(node);
}

QString TPrintConfigBaseObject::DisplayName()
{
    return ClassName();
}

// --- store --------------------------------------------------------------------------------------

QString TPrintConfigBaseObject::SubPath(const QString &path, const QString &name)
{
    return path + u'\\' + name;
}

QString TPrintConfigBaseObject::ChildPath(const QString &path, int index)
{
    return path + u"\\Objects\\o"_s + QString::number(index + 1);
}

void TPrintConfigBaseObject::LoadFromConfig(TZubConfig &config, const QString &path)
{
    for (const auto &property : m_properties) {
        if (property->Stored)
            property->LoadFromConfig(config, SubPath(path, property->Key));
    }
    for (int index = 0;; ++index) {
        const QString childPath = ChildPath(path, index);
        // The name is read by the parent because it decides which class to create. The first empty
        // name ends the loop: with o1, o2 and o4 stored, o4 is not reached.
        const QString name = config.ReadString(SubPath(childPath, u"ClassName"_s), QString());
        if (name.isEmpty())
            break;
        // An unknown class loads nothing; the following children close up.
        if (TPrintConfigBaseObject *child = CreatePrintObject(name, this))
            child->LoadFromConfig(config, childPath);
    }
}

void TPrintConfigBaseObject::SaveToConfig(TZubConfig &config, const QString &path)
{
    config.WriteString(SubPath(path, u"ClassName"_s), ClassName());
    for (const auto &property : m_properties) {
        if (property->Stored && !property->NotStored())
            property->SaveToConfig(config, SubPath(path, property->Key));
    }
    for (int i = 0; i < GetChildCount(); ++i)
        GetChild(i)->SaveToConfig(config, ChildPath(path, i));
}

// --- the list of layouts
// ---------------------------------------------------------------------------

TPrintConfigList::TPrintConfigList(TPrintConfigBaseObject *owner, TZubConfig *config)
    : TPrintNodeClass(owner)
    , m_config(config)
{
}

TZubConfig &TPrintConfigList::Config()
{
    // A list with its own configuration ends the climb here for the nodes below; otherwise it asks
    // upward like any other node. The pointer is not owned and must stay valid as long as it is
    // used.
    if (m_config)
        return *m_config;
    return TPrintConfigBaseObject::Config();
}

int TPrintConfigList::GetLayoutCount() const
{
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->IsLayoutRoot())
            ++count;
    }
    return count;
}

TPrintConfigBaseObject *TPrintConfigList::GetLayout(int index) const
{
    for (int i = 0; i < GetChildCount(); ++i) {
        TPrintConfigBaseObject *child = GetChild(i);
        // index counts down at layout roots only, since && skips the decrement for other children.
        // With roots A and B around another child, index 1 falls to 0 at A and matches B. A
        // negative index finds nothing.
        if (child->IsLayoutRoot() && index-- == 0)
            return child;
    }
    return nullptr;
}

QString TPrintConfigList::LayoutName(const TPrintConfigBaseObject &layout)
{
    // The cast gives null both when there is no such property and when it is of another type;
    // either way the name is empty.
    const auto *name = dynamic_cast<const TPrintPropertyString *>(layout.FindProperty(u"Name"_s));
    return name ? name->Value : QString();
}

void TPrintConfigList::SortLayouts()
{
    // Children that are not layout roots keep their places: positions holds the slots of the
    // layouts, and only these are filled anew.
    std::vector<int> positions;
    std::vector<TPrintConfigBaseObject *> layouts;
    for (int i = 0; i < GetChildCount(); ++i) {
        if (GetChild(i)->IsLayoutRoot()) {
            positions.push_back(i);
            layouts.push_back(GetChild(i));
        }
    }
    // Upper-case names compared ordinally; equal names keep their order.
    std::stable_sort(layouts.begin(), layouts.end(),
        [](auto *a, auto *b) { return WideCompareText(LayoutName(*a), LayoutName(*b)) < 0; });
    // The index is looked up each time because earlier exchanges move layouts. C, A, B in slots 0,
    // 2, 3: the first exchange gives A, C, B, the second A, B, C, and the third finds C in place
    // and does nothing.
    for (std::size_t k = 0; k < positions.size(); ++k)
        ExchangeChildren(positions[k], IndexOfComponent(layouts[k]));
}

void TPrintConfigList::LoadLayouts(TZubConfig &config)
{
    LoadFromConfig(config, RootKey.toString());
    SortLayouts();
}

void TPrintConfigList::SaveLayouts(TZubConfig &config)
{
    // Sorts the live list too, so an index used with GetLayout before saving may mean another
    // layout afterwards.
    SortLayouts();
    SaveLayoutBranch(*this, config, RootKey.toString());
}

void SaveLayoutBranch(TPrintConfigBaseObject &node, TZubConfig &config, const QString &key)
{
    // The new branch is built in a configuration of its own, in memory; the
    // stored branch is replaced only once it is complete.
    TZubConfigExe aside;
    aside.MountConfigFile(QString(), QString(), true);
    aside.SetBaseFolder(config.GetBaseFolder());
    // An exception from a node's save leaves the function here, before anything in config has been
    // replaced.
    zubconfig::InUpdate(aside, [&] { node.SaveToConfig(aside, key); });
    zubconfig::InUpdate(config, [&] {
        // Needed because SaveToConfig deletes nothing: after a list shrinks from five layouts to
        // three, the old o4 and o5 would be loaded again.
        config.DeleteSubKeys(key);
        CopyBranch(aside, config, key);
    });
}
