#pragma once

// CGM drawings as models of the CGM gear: every application structure of
// the first picture (grobject, layer, para, subpara) is a group with its
// name, its identifier and its attributes as custom properties, nested as in
// the file. The model keeps the picture itself: the gear draws its shapes,
// leaves out those of hidden objects, highlights an object's own shapes and
// finds the object under the mouse.

#include "viewers/3d/zub_3d_model.h"
#include "viewers/zub_cgm_reader.h"

#include <QByteArray>
#include <QPointF>
#include <QString>

#include <memory>
#include <vector>

class TCgmNode;

class TCgmModel : public I3DModel
{
public:
    explicit TCgmModel(TCgmPicture picture);
    ~TCgmModel() override;

    const TCgmPicture &Picture() const { return m_picture; }
    // The node of the application structure at the index of the picture's
    // objects; null outside them.
    I3DNode *NodeOfObject(int index) const;
    // The index of the node's structure, or -1 for a node of another model.
    int ObjectOfNode(const I3DNode *node) const;
    // Per structure: it and every structure around it are visible.
    std::vector<bool> ShownObjects() const;
    // The innermost shown grobject whose shapes (those of the layers and
    // paragraphs inside it included) or region lie under the VDC point,
    // within the tolerance (VDC units) of lines; -1 for none. Layers and
    // paragraphs are not picked themselves.
    int ObjectAt(const QPointF &vdc, double tolerance) const;

    T3DLoadState LoadState() const override { return T3DLoadState::Loaded; }
    int LoadError() const override { return 0; }
    QList<I3DNode *> RootGroups() const override { return m_roots; }
    void ClearSelection() override;
    void Select(I3DNode *node, const QString &path) override;
    QList<I3DNode *> Selection() const override { return m_selection; }
    QString SelectionPath() const override { return m_path; }
    void SetAllVisible(bool visible) override;
    // our reader offers what the CGM viewer offers from version 7.1 on:
    // hiding objects and the detail window
    QString ViewerVersion() const override;

private:
    TCgmPicture m_picture;
    std::vector<std::unique_ptr<TCgmNode>> m_nodes;
    QList<I3DNode *> m_roots;
    QList<I3DNode *> m_selection;
    QString m_path;
};

// Whether the shape lies under the VDC point: a filled area holding it, a
// line within the tolerance (VDC units), the box of a text or of a cell
// array holding it.
bool CgmShapeHit(const TCgmShape &shape, const QPointF &vdc, double tolerance);

// The model of the CGM data; null when it is no CGM with a picture.
std::unique_ptr<TCgmModel> ReadCgmModel(const QByteArray &bytes);
// The model of a CGM file; null when it cannot be read.
std::unique_ptr<I3DModel> OpenCgmModel(const QString &fileName);

// Registers OpenCgmModel as the model provider of CGM drawings.
void RegisterCgmModelProvider();
