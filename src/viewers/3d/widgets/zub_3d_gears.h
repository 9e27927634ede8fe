#pragma once

// The JT, 3D composer (SMG) and CGM gears (the CGM one in a header of its
// own). They share the model machinery of the XVL gear (loading one model at
// a time, link bindings, marking, hotspot sources) and add what their
// viewers do differently.

#include "viewers/3d/widgets/zub_isoview_gear.h"
#include "viewers/3d/widgets/zub_xvl_gear.h"

#include <QSet>

// Both JT viewers (NewJT, JT): the part tree down to the import level with
// keys from a custom property, and selection events that name the picked
// parts.
class TQKJTGear : public TQKXvlGearBase
{
    Q_OBJECT
public:
    explicit TQKJTGear(QWidget *parent, TGearClass gearClass = TGearClass::NewJT);

    // A selection event of the viewer: "~"-separated items whose names from
    // the third item on are the picked parts. Selects the parts (with
    // select-complete their nearest linked ancestors) and reports the first
    // part's link.
    void PartsPicked(const QString &eventText);
};

// The 3D composer: semi-transparency divides every actor's alpha by 3 and
// multiplies it back.
class TQK3DViaGear : public TQKXvlGearBase
{
    Q_OBJECT
public:
    explicit TQK3DViaGear(QWidget *parent);

    void SetViewOptions(quint8 options) override;

protected:
    void ModelLoaded() override;
    void ModelReleased() override;

private:
    void ApplyTransparency();

    bool m_semiTransparent = false;
};
