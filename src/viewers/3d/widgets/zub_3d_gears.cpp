/*
 * Turns viewer events and view options into changes on the loaded 3D model, for two gears built on
 * the XVL gear. Picks arrive as text, are matched to nodes by name and end in a LinkClick.
 * Transparency is applied after a load and after an option change, with a flag that remembers
 * whether the present model's alphas are already changed.
 */
#include "viewers/3d/widgets/zub_3d_gears.h"

#include "viewers/3d/zub_3d_gear_texts.h"

// --- JT -----------------------------------------------------------------------------

TQKJTGear::TQKJTGear(QWidget *parent, TGearClass gearClass)
    : TQKXvlGearBase(parent, gearClass)
{
}

void TQKJTGear::PartsPicked(const QString &eventText)
{
    I3DModel *model = Model();
    if (!model || m_markingInProgress)
        return;
    m_markingInProgress = true;
    UnmarkAllLinks();
    m_markedBindings.clear();

    const QList<I3DNode *> all = All3DNodes(*model);
    QSet<QString> known;
    for (const I3DNode *node : all)
        known.insert(node->Name());
    const QStringList names = JtPickedNames(eventText, known);
    QList<I3DNode *> selected;
    // Several nodes can share a name: all of them are taken, each once, in the order of the picked
    // names, so the first name found decides the current object.
    for (const QString &name : names) {
        for (I3DNode *node : all) {
            if (node->Name() == name && !selected.contains(node))
                selected.append(node);
        }
    }
    if (GetViewOptions() & voSelectAssemblies) {
        for (I3DNode *&node : selected) {
            if (I3DNode *linked = m_binder.BoundAncestor(node))
                node = linked;
        }
    }
    model->ClearSelection();
    for (I3DNode *node : std::as_const(selected))
        model->Select(node, QString());
    m_currentObject = selected.isEmpty() ? nullptr : selected.first();
    TGearLink *link = SetCurrentLinkOf(m_currentObject);
    Q_EMIT LinkClick(link);
    m_markingInProgress = false;
}

// --- 3D composer --------------------------------------------------------------------

TQK3DViaGear::TQK3DViaGear(QWidget *parent)
    : TQKXvlGearBase(parent, TGearClass::Via3D)
{
}

void TQK3DViaGear::SetViewOptions(quint8 options)
{
    TQKXvlGearBase::SetViewOptions(options);
    ApplyTransparency();
}

void TQK3DViaGear::ModelLoaded()
{
    ApplyTransparency();
}

void TQK3DViaGear::ModelReleased()
{
    // The next model brings its own alphas, so the flag must be false again for ModelLoaded to
    // apply the option to it.
    m_semiTransparent = false;
}

void TQK3DViaGear::ApplyTransparency()
{
    const bool semiTransparent = GetViewOptions() & voSemiTransparency;
    I3DModel *model = Model();
    // Equal states mean nothing to do; without this test a second call would divide the alphas
    // twice.
    if (!model || semiTransparent == m_semiTransparent)
        return;
    const QList<I3DNode *> all = All3DNodes(*model);
    for (I3DNode *node : all) {
        const int alpha = node->Alpha();
        if (alpha >= 0)
            node->SetAlpha(ComposerAlpha(alpha, semiTransparent));
    }
    m_semiTransparent = semiTransparent;
}

#include "moc_zub_3d_gears.cpp"
