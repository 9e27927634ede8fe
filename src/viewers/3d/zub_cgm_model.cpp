/*
 * Presents a CGM picture as a model tree and finds the object at a point. ReadCgmModel parses the
 * bytes and hands the picture to TCgmModel, which builds one node per picture object, at the same
 * index. Visibility lives in the nodes, shapes and regions in the picture, and ObjectAt brings the
 * two together by that index. Opening by file name works through Open3DModel once
 * RegisterCgmModelProvider has run.
 */
#include "viewers/3d/zub_cgm_model.h"

#include "viewers/zub_viewer_kinds.h"

#include <QFile>
#include <QPainterPathStroker>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

// One picture object as a tree node. It counts as a group even without children, so the link code
// never looks for an owner first. The parent and child pointers are plain ones; the model owns the
// nodes.
class TCgmNode : public I3DNode
{
public:
    TCgmNode(const TCgmObject &object, int index)
        : m_object(object)
        , m_index(index)
    {
    }

    bool IsGroup() const override { return true; }
    QString Name() const override { return m_object.Name; }
    QString Id() const override { return m_object.Id; }
    // the attribute of that name; the section plays no part in a CGM
    QString CustomProperty(const QString &, const QString &key) const override
    {
        // The key is lowered before the search, so an attribute is found only under a lower-case
        // name.
        const auto found = m_object.Attributes.find(key.toLower());
        return found == m_object.Attributes.end() ? QString() : found->second;
    }
    bool Visible() const override { return m_visible; }
    void SetVisible(bool visible) override { m_visible = visible; }
    QList<I3DNode *> Parents() const override
    {
        return m_parent ? QList<I3DNode *> { m_parent } : QList<I3DNode *>();
    }
    QList<I3DNode *> Children() const override { return m_children; }

    TCgmObject m_object;
    int m_index;
    bool m_visible = true;
    TCgmNode *m_parent = nullptr;
    QList<I3DNode *> m_children;
};

TCgmModel::TCgmModel(TCgmPicture picture)
    : m_picture(std::move(picture))
{
    for (size_t i = 0; i < m_picture.Objects.size(); ++i)
        m_nodes.push_back(std::make_unique<TCgmNode>(m_picture.Objects[i], int(i)));
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const int parent = m_picture.Objects[i].Parent;
        // Only an earlier object is accepted as parent, which rules out cycles and lets
        // ShownObjects work in a single pass. With the parents -1, 0 and 5, the first object
        // becomes a root, the second its child and the third another root.
        if (parent >= 0 && size_t(parent) < i) {
            m_nodes[i]->m_parent = m_nodes[size_t(parent)].get();
            m_nodes[size_t(parent)]->m_children.append(m_nodes[i].get());
        } else {
            m_roots.append(m_nodes[i].get());
        }
    }
}

// Defined after TCgmNode because unique_ptr needs the complete type to delete the nodes.
TCgmModel::~TCgmModel() = default;

I3DNode *TCgmModel::NodeOfObject(int index) const
{
    return index >= 0 && size_t(index) < m_nodes.size() ? m_nodes[size_t(index)].get() : nullptr;
}

// Compares addresses only, so a null pointer or a node of another model gives -1 without being
// read.
int TCgmModel::ObjectOfNode(const I3DNode *node) const
{
    for (const auto &own : m_nodes) {
        if (own.get() == node)
            return own->m_index;
    }
    return -1;
}

std::vector<bool> TCgmModel::ShownObjects() const
{
    // a parent always comes before its children
    std::vector<bool> shown(m_nodes.size(), true);
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const TCgmNode *parent = m_nodes[i]->m_parent;
        // A hidden parent hides its whole branch, while the children keep their own flag and
        // reappear with it.
        shown[i] = m_nodes[i]->m_visible && (!parent || shown[size_t(parent->m_index)]);
    }
    return shown;
}

int TCgmModel::ObjectAt(const QPointF &vdc, double tolerance) const
{
    const std::vector<bool> shown = ShownObjects();
    // only graphical objects are picked: a shape of a layer or a paragraph
    // stands for the grobject around it, if any
    const auto grobjectOf = [this, &shown](int object) {
        while (object >= 0 && size_t(object) < m_picture.Objects.size()) {
            if (!shown[size_t(object)])
                return -1;
            if (m_picture.Objects[size_t(object)].Type == u"grobject"_s)
                return object;
            object = m_picture.Objects[size_t(object)].Parent;
        }
        return -1;
    };
    // the topmost shape first: what is drawn last lies on top
    const std::vector<TCgmShape> &shapes = m_picture.Shapes;
    for (auto shape = shapes.rbegin(); shape != shapes.rend(); ++shape) {
        if (shape->Object < 0 || size_t(shape->Object) >= shown.size()
            || !shown[size_t(shape->Object)])
            continue;
        const int object = grobjectOf(shape->Object);
        if (object >= 0 && CgmShapeHit(*shape, vdc, tolerance))
            return object;
    }
    // then the regions a grobject declares, the innermost (latest) first
    for (int i = int(m_picture.Objects.size()) - 1; i >= 0; --i) {
        // The comparison with i accepts an object only if it is itself a visible grobject, not one
        // that merely lies inside another. The tolerance does not apply to regions.
        if (grobjectOf(i) == i && m_picture.Objects[size_t(i)].Region.contains(vdc))
            return i;
    }
    return -1;
}

void TCgmModel::ClearSelection()
{
    m_selection.clear();
    m_path.clear();
}

void TCgmModel::Select(I3DNode *node, const QString &path)
{
    if (node && !m_selection.contains(node))
        m_selection.append(node);
    // The path is replaced even when the node is null or already selected.
    m_path = path;
}

void TCgmModel::SetAllVisible(bool visible)
{
    for (const auto &node : m_nodes)
        node->m_visible = visible;
}

QString TCgmModel::ViewerVersion() const
{
    // IsoViewOffersHiding asks for 7.1 or later, so a lower text here would take hiding away from
    // CGM drawings.
    return u"7.1"_s;
}

bool CgmShapeHit(const TCgmShape &shape, const QPointF &vdc, double tolerance)
{
    switch (shape.Type) {
    case TCgmShape::Path: {
        if (shape.Filled && shape.Outline.contains(vdc))
            return true;
        // The enlarged bounding box rejects distant points before the costlier stroke is built.
        if (!shape.Outline.controlPointRect()
                 .adjusted(-tolerance, -tolerance, tolerance, tolerance)
                 .contains(vdc))
            return false;
        QPainterPathStroker stroker;
        // A stroke lies half on each side of the line, so a tolerance of 3 needs a width of 6 to
        // reach 3 units either way.
        stroker.setWidth(2 * tolerance);
        return stroker.createStroke(shape.Outline).contains(vdc);
    }
    case TCgmShape::Text: {
        // the box the string takes along its base and up vectors, about
        // six tenths of its height per character
        const double baseLength = std::hypot(shape.Base.x(), shape.Base.y());
        const double upLength = std::hypot(shape.Up.x(), shape.Up.y());
        // The lengths are divisors below, so a zero vector must leave here.
        if (baseLength <= 0 || upLength <= 0 || shape.String.isEmpty())
            return false;
        const QPointF base = shape.Base / baseLength;
        const QPointF up = shape.Up / upLength;
        // Without a box the width is estimated: height 10, expansion 1 and four characters give
        // 24. With HAlign 2 the text then runs from -12 to 12 around its anchor, with 3 from -24
        // to 0.
        const double width = shape.Box.isEmpty()
            ? shape.Height * 0.6 * shape.Expansion * double(shape.String.size())
            : shape.Box.width();
        const double height = shape.Box.isEmpty() ? shape.Height : shape.Box.height();
        double start = 0;
        if (shape.HAlign == 2)
            start = -width / 2;
        else if (shape.HAlign == 3)
            start = -width;
        double bottom = 0;
        if (shape.VAlign == 1 || shape.VAlign == 2)
            bottom = -height;
        else if (shape.VAlign == 3)
            bottom = -height / 2;
        const QPointF d = vdc - shape.At;
        // Projecting the offset onto the two unit vectors gives distances along and across the
        // text, so rotated text needs no separate case.
        const double along = d.x() * base.x() + d.y() * base.y();
        const double across = d.x() * up.x() + d.y() * up.y();
        return along >= start - tolerance && along <= start + width + tolerance
            && across >= bottom - tolerance && across <= bottom + height + tolerance;
    }
    case TCgmShape::Cells: {
        // P and Q are opposite corners, and the fourth follows from the parallelogram: P (0,0), R
        // (4,0) and Q (4,3) give (0,3). The tolerance is not used for cells.
        const QPointF s = shape.P + (shape.Q - shape.R);
        return QPolygonF({ shape.P, shape.R, shape.Q, s, shape.P })
            .containsPoint(vdc, Qt::OddEvenFill);
    }
    }
    return false;
}

std::unique_ptr<TCgmModel> ReadCgmModel(const QByteArray &bytes)
{
    TCgmMetafile metafile = ReadCgm(bytes);
    if (!metafile.Error.isEmpty())
        return nullptr;
    // Only the metafile's first picture becomes the model; it is moved, not copied.
    return std::make_unique<TCgmModel>(std::move(metafile.First));
}

std::unique_ptr<I3DModel> OpenCgmModel(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return ReadCgmModel(file.readAll());
}

void RegisterCgmModelProvider()
{
    Register3DModelProvider(vkCgm, &OpenCgmModel);
}
