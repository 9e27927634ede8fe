#include "viewers/3d/zub_cgm_model.h"

#include "viewers/zub_cgm_reader.h"
#include "viewers/zub_viewer_kinds.h"

#include <QFile>

#include <vector>

using namespace Qt::StringLiterals;

namespace
{

class TCgmNode : public I3DNode
{
public:
    explicit TCgmNode(const TCgmObject &object)
        : m_object(object)
    {
    }

    bool IsGroup() const override { return true; }
    QString Name() const override { return m_object.Name; }
    QString Id() const override { return m_object.Id; }
    // the attribute of that name; the section plays no part in a CGM
    QString CustomProperty(const QString &, const QString &key) const override
    {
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
    bool m_visible = true;
    I3DNode *m_parent = nullptr;
    QList<I3DNode *> m_children;
};

class TCgmModel : public I3DModel
{
public:
    explicit TCgmModel(const TCgmPicture &picture)
    {
        for (const TCgmObject &object : picture.Objects)
            m_nodes.push_back(std::make_unique<TCgmNode>(object));
        for (size_t i = 0; i < m_nodes.size(); ++i) {
            const int parent = picture.Objects[i].Parent;
            if (parent >= 0 && size_t(parent) < i) {
                m_nodes[i]->m_parent = m_nodes[size_t(parent)].get();
                m_nodes[size_t(parent)]->m_children.append(m_nodes[i].get());
            } else {
                m_roots.append(m_nodes[i].get());
            }
        }
    }

    T3DLoadState LoadState() const override { return T3DLoadState::Loaded; }
    int LoadError() const override { return 0; }
    QList<I3DNode *> RootGroups() const override { return m_roots; }
    void ClearSelection() override
    {
        m_selection.clear();
        m_path.clear();
    }
    void Select(I3DNode *node, const QString &path) override
    {
        if (node && !m_selection.contains(node))
            m_selection.append(node);
        m_path = path;
    }
    QList<I3DNode *> Selection() const override { return m_selection; }
    QString SelectionPath() const override { return m_path; }
    void SetAllVisible(bool visible) override
    {
        for (const auto &node : m_nodes)
            node->m_visible = visible;
    }
    // our reader offers what the CGM viewer offers from version 7.1 on:
    // hiding objects and the detail window
    QString ViewerVersion() const override { return u"7.1"_s; }

private:
    std::vector<std::unique_ptr<TCgmNode>> m_nodes;
    QList<I3DNode *> m_roots;
    QList<I3DNode *> m_selection;
    QString m_path;
};

} // namespace

std::unique_ptr<I3DModel> ReadCgmModel(const QByteArray &bytes)
{
    const TCgmMetafile metafile = ReadCgm(bytes);
    if (!metafile.Error.isEmpty())
        return nullptr;
    return std::make_unique<TCgmModel>(metafile.First);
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
