#pragma once

// Print layouts are trees of layout nodes: the list of all layouts, layout
// roots, sections, page templates, bands, page objects, table rows and
// cells, output devices. Every node owns its children (in print and storage
// order) and an ordered list of typed properties.
//
// A node is created with an owner that takes it over (like a Qt parent);
// a node created without owner belongs to its creator. Operations marked
// "children" below are passed to every child in order; those marked
// "parent" are asked of the parent node, with a fixed answer at the top.
//
// The tree is stored in the configuration: a node at path P writes
// P\ClassName, P\<key> for every stored property and its children at
// P\Objects\o1, P\Objects\o2, ...

#include "print/zub_print_layout_values.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TPrintDataObjectBase;
class TPrintLayoutManager;
class TPrintProperty;
class TQKErrorCascade;
class TQKVPEngine;
class TZubConfig;

// Receives the messages of CopyFilesTo (a translated text and a code).
using TPrintCopyFilesCallback = std::function<void(const QString &message, int code)>;

class TPrintConfigBaseObject
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfigBaseObject";
    // The option word of the field editor at the top of a layout.
    static constexpr quint32 DefaultDataFieldOptions = 0x1FFB;

    // With an owner, the owner takes the node over as its last child.
    explicit TPrintConfigBaseObject(TPrintConfigBaseObject *owner);
    // Frees the properties and the children; leaves the owner's list.
    virtual ~TPrintConfigBaseObject();
    TPrintConfigBaseObject(const TPrintConfigBaseObject &) = delete;
    TPrintConfigBaseObject &operator=(const TPrintConfigBaseObject &) = delete;

    // The class name under which the node is stored.
    virtual QString ClassName() const { return StaticClassName.toString(); }
    // Whether the node is a layout root (a child of the list of layouts).
    virtual bool IsLayoutRoot() const { return false; }

    // --- owner, parent, children --------------------------------------------------
    TPrintConfigBaseObject *Owner() const { return m_owner; }
    // Takes the owner's place for every question a node asks its parent
    // (a temporary node that works for another one).
    void SetParent(TPrintConfigBaseObject *parent) { m_parent = parent; }
    TPrintConfigBaseObject *GetParent() const { return m_parent ? m_parent : m_owner; }

    int GetChildCount() const { return int(m_children.size()); }
    // None when the index is out of range.
    TPrintConfigBaseObject *GetChild(int index) const;
    // The child's position, -1 when the node does not own it.
    int IndexOfComponent(const TPrintConfigBaseObject *child) const;
    // Exchanges two positions; nothing when i = j or an index is out of range.
    void ExchangeChildren(int i, int j);
    void ClearChildren();
    // Hands a child over to the caller (it no longer belongs to this node).
    std::unique_ptr<TPrintConfigBaseObject> ReleaseChild(TPrintConfigBaseObject *child);

    template <class T> int CountChildrenOfClass() const;
    // The n-th child of the class; none when there are fewer.
    template <class T> T *GetChildOfClass(int index) const;
    // The nearest node above (through GetParent) of the class.
    template <class T> T *FindAncestor() const;

    // --- properties ------------------------------------------------------------------
    int GetPropertyCount() const { return int(m_properties.size()); }
    TPrintProperty *GetProperty(int index) const;
    // Takes the property over (its owner becomes this node).
    void AddProperty(std::unique_ptr<TPrintProperty> property);
    // The property with exactly that key (letter case counts); the last one
    // when several have it.
    TPrintProperty *FindProperty(const QString &key) const;
    // The node's property of the same key takes the change; without one the
    // children are asked.
    void PropagatePropertyChange(
        const TPrintProperty &newProperty, const TPrintProperty &oldProperty);
    // Each property of the source gives its value to this node's property of
    // the same key.
    void AssignProperties(const TPrintConfigBaseObject &source);
    static bool PropertiesEqual(const TPrintConfigBaseObject &a, const TPrintConfigBaseObject &b);

    // --- copies ----------------------------------------------------------------------
    // Frees the children, takes the source's property values and clones its children.
    void Assign(const TPrintConfigBaseObject &source);
    // A copy of the whole subtree, owned by the new owner (which must be given).
    TPrintConfigBaseObject *Clone(TPrintConfigBaseObject *newOwner) const;
    // A copy of the whole subtree that belongs to the caller.
    std::unique_ptr<TPrintConfigBaseObject> CloneUnowned() const;

    // --- run context (parent) -----------------------------------------------------------
    virtual TPrintDataObjectBase *DataObject();
    virtual TQKVPEngine *Engine();
    // Raises "Kann kein gültiges ZubConfig-Object ermitteln" when no node
    // above knows a configuration.
    virtual TZubConfig &Config();
    // The layout's unit system; 0 (cm) at the top.
    virtual int MassSystem();
    // Raises "TPrintConfigBaseObject.ActPageIsRight no valid Parent found"
    // without a parent node.
    virtual bool ActPageIsRight();

    // --- registry --------------------------------------------------------------------------
    // The name the registry created the node under.
    virtual void SetRegisteredName(const QString &name);

    // --- comparison ---------------------------------------------------------------------------
    // Same class, equal properties, the same number of children, each equal.
    virtual bool IsEqual(const TPrintConfigBaseObject &other) const;

    // --- the run (children) -----------------------------------------------------------------
    virtual void PageMoved(int from, int to);
    virtual void BeginRun();
    virtual void EndRun();
    virtual void AfterPass();
    // Prints the children while the run is not cancelled; whether any printed.
    virtual bool Print();
    virtual void ResetSection();
    virtual void PreparePage();
    virtual void SkipPage();
    // State 0 none, 1 exhausted, 2 pending; callers start with 0, true, false.
    virtual void GetDataState(int &state, bool &complete, bool &hasData);
    virtual void Arrange();
    virtual void PlaceIn(TPrintLayoutManager *layoutManager);
    virtual void AdjustSize();
    virtual bool HasMoreData() { return HasMoreDrawings() || HasMoreRows(); }
    virtual bool HasMoreDrawings();
    virtual bool HasMoreRows();
    // How far an object with data of its own (rows of a table, drawings of a
    // list) has got; a repeated page that moves no object on and leaves the
    // provider where it was would repeat for ever. 0 for objects without.
    virtual qint64 DataPosition() { return 0; }
    virtual void CopyFilesTo(const QString &folder, const TPrintCopyFilesCallback &callback);
    virtual void PageFinished();

    // --- editing questions (owner) ----------------------------------------------------------
    virtual void GetPageDataFlowKeys(QStringList &keys);
    virtual void GetPageDataFlowText(const QString &key, QString &text);
    virtual bool AllowsHigherLevelLookup();
    virtual void GetDesignOrigin(TPrintPoint &point);
    virtual void GetPrintOrigin(TPrintPoint &point);
    // The unbounded rectangle.
    virtual void GetDesignBounds(TPrintRect &rect);
    virtual void GetPrintBounds(TPrintRect &rect);
    virtual int GetDataContext();
    virtual quint32 GetDataFieldOptions(TPrintProperty *textProperty);
    // 0 catalogue, 1 parts list, 2 order list; -1 at the top.
    virtual int GetLayoutKind();
    virtual bool AcceptsChildClass(const QString &className);
    virtual bool CanBeChildOf(TPrintConfigBaseObject *parent);
    virtual quint32 GetAllowedFieldKinds(TPrintProperty *textProperty);
    // Every property and every child is asked.
    virtual bool UsesField(const QString &field);
    // Every property and every child; what is dropped goes to the error list.
    virtual void ValidateFields(TZubConfig &config, TQKErrorCascade *errors);
    // Children, last first: a node is being removed from the layout.
    virtual void NotifyDeleted(TPrintConfigBaseObject *node);
    // The class name; nodes answer a translated kind word and their name.
    virtual QString DisplayName();

    // --- store ------------------------------------------------------------------------------
    // Adds the stored children to the ones the node has; unknown class
    // names are skipped with their subtree, a gap ends the children.
    virtual void LoadFromConfig(TZubConfig &config, const QString &path);
    // Writes the node without deleting anything below the path.
    virtual void SaveToConfig(TZubConfig &config, const QString &path);

    // The path of a child's branch: path\Objects\o<index + 1>.
    static QString ChildPath(const QString &path, int index);
    // The path of a value below a node or property: path\name.
    static QString SubPath(const QString &path, const QString &name);

protected:
    // A new node of the same class with the owner (the virtual constructor);
    // every class overrides it (TPrintNodeClass does).
    virtual TPrintConfigBaseObject *NewInstance(TPrintConfigBaseObject *owner) const;

private:
    friend class TPrintProperty;
    // Called by a property created with this node as owner.
    void AdoptProperty(TPrintProperty *property);
    void AdoptChild(TPrintConfigBaseObject *child);

    TPrintConfigBaseObject *m_owner = nullptr;
    TPrintConfigBaseObject *m_parent = nullptr;
    std::vector<std::unique_ptr<TPrintConfigBaseObject>> m_children;
    std::vector<std::unique_ptr<TPrintProperty>> m_properties;
};

// The class name and the virtual constructor of a node class:
//   class TPrintBand : public TPrintNodeClass<TPrintBand, TPrintConfigBaseObject>
// with a public static StaticClassName and a constructor taking the owner.
template <class Derived, class Base> class TPrintNodeClass : public Base
{
public:
    using Base::Base;
    QString ClassName() const override { return Derived::StaticClassName.toString(); }

protected:
    TPrintConfigBaseObject *NewInstance(TPrintConfigBaseObject *owner) const override
    {
        return new Derived(owner);
    }
};

// The list of all layouts of the program; its children are layout roots.
// Stored at "PRINT".
class TPrintConfigList : public TPrintNodeClass<TPrintConfigList, TPrintConfigBaseObject>
{
public:
    static constexpr QStringView StaticClassName = u"TPrintConfigList";
    static constexpr QStringView RootKey = u"PRINT";

    // The configuration stands for the program window that owns the list
    // and answers Config for the layouts below.
    explicit TPrintConfigList(TPrintConfigBaseObject *owner, TZubConfig *config = nullptr);

    TZubConfig &Config() override;

    int GetLayoutCount() const;
    // The index-th layout root; none out of range.
    TPrintConfigBaseObject *GetLayout(int index) const;

    // Loads the stored layouts (added to the ones the list has) and sorts them.
    void LoadLayouts(TZubConfig &config);
    // Sorts the layouts and replaces the stored "PRINT" branch by them. The
    // new branch is written aside first and swapped in only when every
    // layout was written: a failure raises and leaves the stored layouts as
    // they were.
    void SaveLayouts(TZubConfig &config);
    // Orders the layout roots by their names in upper case (ordinal); equal
    // names keep their order.
    void SortLayouts();

    // The "Name" of a layout root; empty without one.
    static QString LayoutName(const TPrintConfigBaseObject &layout);

private:
    TZubConfig *m_config = nullptr;
};

// Replaces the stored branch at the key by the node and its subtree; written
// aside first, so that a failure raises and leaves the stored branch as it was.
void SaveLayoutBranch(TPrintConfigBaseObject &node, TZubConfig &config, const QString &key);

// --- templates ----------------------------------------------------------------------

template <class T> int TPrintConfigBaseObject::CountChildrenOfClass() const
{
    int count = 0;
    for (const auto &child : m_children) {
        if (dynamic_cast<const T *>(child.get()))
            ++count;
    }
    return count;
}

template <class T> T *TPrintConfigBaseObject::GetChildOfClass(int index) const
{
    for (const auto &child : m_children) {
        if (auto *match = dynamic_cast<T *>(child.get())) {
            if (index == 0)
                return match;
            --index;
        }
    }
    return nullptr;
}

template <class T> T *TPrintConfigBaseObject::FindAncestor() const
{
    for (TPrintConfigBaseObject *node = GetParent(); node; node = node->GetParent()) {
        if (auto *match = dynamic_cast<T *>(node))
            return match;
    }
    return nullptr;
}
