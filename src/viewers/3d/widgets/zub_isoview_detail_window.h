#pragma once

// The detail window of the CGM gear: a separate window showing the same
// drawing with everything hidden but the branches that lead to the marked
// or picked objects. The gear creates, places, shows and frees it.

#include "ui/widgets/zub_qkform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class TQKIsoViewGear;

class TfrmIsoViewDetailWindow : public TQKForm
{
    Q_OBJECT
public:
    explicit TfrmIsoViewDetailWindow(QWidget *owner);

    TQKIsoViewGear *Gear() const { return m_gear; }
    bool IsLoaded() const { return m_loaded; }

    // Loads the drawing: from the data when there is any (a drawing the
    // owner read from a stream), else from the file.
    void Load(const QString &fileName, const QByteArray &data = QByteArray());
    // Shows only the branches that lead to the objects of these ids: at
    // every level their siblings are hidden and they are shown; objects at
    // the top level stay as they are; the window zooms to them. Nothing
    // before the drawing is loaded.
    void IsolateThese(const QStringList &ids);
    void IsolateOne(const QString &id) { IsolateThese({ id }); }
    // Forwarded to the gear ("BGColorTop", "BGColorBottom").
    void SetParameter(const QString &name, const QString &value);

    void LanguageChanged() override;

private:
    TQKIsoViewGear *m_gear;
    bool m_loaded = false;
};
