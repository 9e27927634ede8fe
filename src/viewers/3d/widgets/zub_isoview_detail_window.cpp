/*
 * Shows a second copy of a drawing in a tool window of its own, reduced to chosen objects. Load
 * must come first, because IsolateThese works on the nodes of this window's own model, which it
 * finds by id. Each isolation hides the rest, limits the painting and then zooms.
 */
#include "viewers/3d/widgets/zub_isoview_detail_window.h"

#include "viewers/3d/widgets/zub_isoview_gear.h"
#include "viewers/3d/zub_3d_gear_texts.h"

#include "ui/zub_translate.h"

#include <QBuffer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmIsoViewDetailWindow::TfrmIsoViewDetailWindow(QWidget *owner)
    : TQKForm(owner, Qt::Tool)
    , m_gear(new TQKIsoViewGear(this))
{
    setObjectName(u"frmIsoViewDetailWindow"_s);
    setModal(false);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_gear);
    m_gear->SetViewOptions(m_gear->GetViewOptions() & ~TQKImageView::voDefault);
    // large enough to show a part beside its neighbours, whatever the
    // bounds the viewer form gives
    setMinimumSize(ScaleValue(240), ScaleValue(180));
    LanguageChanged();
}

void TfrmIsoViewDetailWindow::LanguageChanged()
{
    setWindowTitle(TranslateW(u"!!Detailansicht"_s));
}

void TfrmIsoViewDetailWindow::Load(const QString &fileName, const QByteArray &data)
{
    if (data.isEmpty()) {
        m_gear->LoadFromFile(fileName);
    } else {
        // QBuffer needs a byte array it may write to, and that array must outlive the buffer; the
        // local copy gives both without touching the caller's data.
        QByteArray copy = data;
        QBuffer stream(&copy);
        stream.open(QIODevice::ReadOnly);
        m_gear->LoadFromStream(&stream, fileName);
    }
    m_loaded = m_gear->HasDocument();
}

void TfrmIsoViewDetailWindow::IsolateThese(const QStringList &ids)
{
    I3DModel *model = m_gear->Model();
    if (!m_loaded || !model)
        return;
    QList<I3DNode *> objects;
    const QList<I3DNode *> all = All3DNodes(*model);
    for (I3DNode *node : all) {
        // Nodes without an id are left out, so that an empty string among the ids cannot match all
        // of them.
        if (!node->Id().isEmpty() && ids.contains(node->Id()))
            objects.append(node);
    }
    IsolateObjects(objects);
    // the isolated objects alone fill the window, not cut-off pieces of the
    // sheet around them
    m_gear->SetPaintedObjects(objects);
    // With no object found the list is empty: the paint filter is then off and the zoom goes back
    // to 100.
    m_gear->ZoomToObjects(objects);
    m_gear->Refresh(false);
}

void TfrmIsoViewDetailWindow::SetParameter(const QString &name, const QString &value)
{
    m_gear->SetParam(name, value);
}

#include "moc_zub_isoview_detail_window.cpp"
